/*
 * Holds the genetic code names and looks up a display name, guarding against a table not yet
 * filled.
 */
#include "data/genetic_code_names.hpp"

namespace velmo {

SiteMatrix<std::string> GeneticCodeNames;
std::int16_t GeneticCodeCount = 0;

std::string GeneticCodeNameOf(std::int16_t code) {
  if (code < 1 || GeneticCodeNames.Sites() < code || GeneticCodeNames.Sequences() < 1) return "";
  return GeneticCodeNames(code, 1);
}

}  // namespace velmo
