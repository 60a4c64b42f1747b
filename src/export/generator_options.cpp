#include "export/generator_options.hpp"

#include "data/data_model.hpp"

namespace velmo {

std::string GeneratorOptionsCaption(std::int16_t code) {
  if (code == 1026) return "Filtered Positions Data File. Options";
  if (code == 26) return "Remove Positions. Options";
  if (code == 21) return "Polymorphic Sites File. Options";
  const long k = code % 1000;
  return (k >= 0 && k <= AnalysisTitles.Upper() ? AnalysisTitles(k) : std::string()) + ". Options";
}

int GeneratorHelpContext(std::int16_t code) { return 10000 + code % 1000; }

}  // namespace velmo
