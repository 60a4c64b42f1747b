#include "data/genetic_code_names.hpp"

namespace velmo {

SiteMatrix<std::string> GeneticCodeNames;
std::int16_t GeneticCodeCount = 0;

}  // namespace velmo
