#pragma once
// Yardstick passes shared by the benchmarks that compare an analysis with one read of its data.
#include <array>

#include "data/analysed_sets.hpp"

namespace velmo::bench {

// Every cell of both analysed set matrices read once, counted by its character.
inline std::array<long, 256> CountCellsOfBothSets() {
  std::array<long, 256> counts{};
  for (const SiteMatrix<char>* m : {&Set1Matrix, &Set2Matrix})
    for (long site = 1; site <= m->Sites(); ++site) {
      const char* c = m->Site(site);
      for (long q = 1; q <= m->Sequences(); ++q) ++counts[static_cast<unsigned char>(c[q])];
    }
  return counts;
}

}  // namespace velmo::bench
