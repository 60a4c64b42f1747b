#include "codon/range_sums.hpp"

#include "codon/change_counts.hpp"
#include "codon/codon_set1_classes.hpp"
#include "codon/site_syn_nonsyn.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"

namespace velmo {
namespace {

bool TwoSetMode() { return AnalysisOptionB % 10 == 0; }

// The per-site arrays are only read here; their const accessors skip the check for shared cells.
const SiteMatrix<float>& Counts() { return SiteSynNonsynCounts; }
const SiteMatrix<float>& Differences() { return SiteSynNonsynDifferences; }

// No gap or missing data at the site: in one-set mode in the chosen set, else in neither set.
bool FreeOfMissing(std::int32_t s, std::int16_t set, bool one_set) {
  if (one_set) return (set == 0 ? SiteClassSet1[s] : SiteClassSet2[s]) != 5;
  return SiteClassSet1[s] != 5 && SiteClassSet2[s] != 5;
}

}  // namespace

float SumPairwiseDifferencesOverRange(std::int32_t first, std::int32_t last, std::int16_t set, std::int16_t kind,
                                      float& between) {
  between = 0;
  const bool two_sets = TwoSetMode();
  if (kind == 3 || kind == 41) {
    double within = 0, across = 0;
    const Array1<double>& diversity = set == 0 ? SiteDiversitySet1 : SiteDiversitySet2;
    for (std::int32_t s = first; s <= last; ++s) {
      if (!FreeOfMissing(s, set, !two_sets)) continue;
      if (kind == 41 && SiteCodonPosition[s] <= 0) continue;
      within += diversity[s];
      if (two_sets) across += SiteDivergence[s];
    }
    between = static_cast<float>(across);
    return static_cast<float>(within);
  }
  int column = -1;
  int minus = -1;  // noncoding: silent minus synonymous
  switch (kind) {
    case 0:
    case 1:
    case 2:
      column = kind;
      break;
    case 4:
      column = 2;
      minus = 0;
      break;
    default:
      return 0;
  }
  float within = 0, across = 0;
  for (std::int32_t s = first; s <= last; ++s) {
    within += minus < 0 ? Differences()(s, column)
                        : Differences()(s, column) - Differences()(s, minus);
    if (two_sets)
      across += minus < 0 ? Differences()(s, column + 3)
                          : Differences()(s, column + 3) - Differences()(s, minus + 3);
  }
  between = across;
  return within;
}

float SumChangesByClassOverRange(std::int32_t first, std::int32_t last, std::int16_t set, std::int16_t kind,
                                 float& nonsynonymous) {
  nonsynonymous = 0;
  const Array1<std::int16_t>& changes = set == 0 ? CodonSiteClassSet1 : CodonSiteClassSet2;
  const Array1<std::int16_t>& classes = set == 0 ? SiteClassSet1 : SiteClassSet2;
  float total = 0;
  switch (kind) {
    case 1:
      for (std::int32_t s = first; s <= last; ++s) {
        if (!(Counts()(s, 0) > 0.0f || Counts()(s, 1) > 0.0f)) continue;
        const ChangeDigits d = CountChangeDigits(changes[s]);
        total += static_cast<float>(d.synonymous);
        nonsynonymous += static_cast<float>(d.nonsynonymous);
      }
      break;
    case 2:
      for (std::int32_t s = first; s <= last; ++s)
        if (Counts()(s, 2) > 0.0f && changes[s] == 0)
          total += static_cast<float>(MutationsOfSiteClass(classes[s]));
      break;
    case 3:
    case 4: {
      const bool one_set = AnalysisOptionB == 1;
      for (std::int32_t s = first; s <= last; ++s) {
        if (!FreeOfMissing(s, set, one_set)) continue;
        if (kind == 4 && SiteCodonPosition[s] == 0) continue;
        total += static_cast<float>(MutationsOfSiteClass(classes[s]));
      }
      break;
    }
    default:
      break;
  }
  return total;
}

float SumSynNonsynSitesOverRange(std::int32_t first, std::int32_t last, std::int16_t column) {
  float total = 0;
  for (std::int32_t s = first; s <= last; ++s) {
    const float v = Counts()(s, column);
    if (v >= 0.0f) total += v;
  }
  return total;
}

}  // namespace velmo
