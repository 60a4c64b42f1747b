#include "codon/codon_reading.hpp"

#include "codon/codon_walk.hpp"
#include "data/genetic_code.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "platform/error.hpp"

namespace velmo {

void AdvanceToFirstCodonPosition(std::int16_t slot, std::int32_t& site, std::int32_t last) {
  if (slot != 0) return;
  while (site < last && SiteCodonPosition[site] != 1) ++site;
}

std::int32_t NextCodonPositions(std::int32_t& first, std::int32_t last, std::int16_t& found, CodonSites& sites,
                                std::int16_t set) {
  found = static_cast<std::int16_t>(GatherCodonSites(SiteCodonPosition, first, last, found, sites, [](std::int32_t) {}));
  if (found < 3) return 0;
  const Array1<std::int16_t>& classes = set == 0 ? SiteClassSet1 : SiteClassSet2;
  for (int p = 1; p <= 3; ++p)
    if (classes[sites[p]] == 5) return 1;
  return 0;
}

std::int32_t CollectCodonSitePositions(std::int32_t& site, std::int32_t last, std::int16_t& found,
                                       CodonSites& sites) {
  return NextCodonPositions(site, last, found, sites, 0);
}

std::string BuildCodonStringFromSets(const CodonSites& sites, std::int32_t row, std::int16_t set) {
  const SiteMatrix<char>& m = set == 0 ? Set1Matrix : Set2Matrix;
  return {m(sites[1], row), m(sites[2], row), m(sites[3], row)};
}

std::string ExtractCodonString(const CodonSites& sites, std::int32_t row) {
  return BuildCodonStringFromSets(sites, row, 0);
}

int CodonCellOfRow(const char* c1, const char* c2, const char* c3, long row) {
  return CodonIndexOfBases(c1[row], c2[row], c3[row]) - 1;
}

}  // namespace velmo
