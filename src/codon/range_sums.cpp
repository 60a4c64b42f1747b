#include "codon/range_sums.hpp"

#include <array>
#include <cstddef>

#include "codon/change_counts.hpp"
#include "codon/codon_set1_classes.hpp"
#include "codon/site_reads.hpp"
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

// The changes counted by every change code from 0 to 999 (longer and negative codes are read
// digit by digit).
constexpr int kTabledCodes = 1000;
constexpr auto kChangeDigitsOfCode = [] {
  std::array<ChangeDigits, kTabledCodes> table{};
  for (int code = 0; code < kTabledCodes; ++code) table[static_cast<std::size_t>(code)] = CountChangeDigits(code);
  return table;
}();
ChangeDigits ChangeDigitsOf(int code) {
  return code >= 0 && code < kTabledCodes ? kChangeDigitsOfCode[static_cast<std::size_t>(code)]
                                          : CountChangeDigits(code);
}

// The scans, each on the arrays in place or checked (see codon/site_reads.hpp). Every sum adds
// its sites in order, in single precision. The counts of changes and mutations skip the sites
// that add 0: their sums start at 0 and never fall, so adding 0 leaves them as they are.
template <class Differences>
float SumDifferences(const Differences& differences, std::int32_t first, std::int32_t last, int column, int minus,
                     bool two_sets, float& between) {
  float within = 0, across = 0;
  for (std::int32_t s = first; s <= last; ++s) {
    within += minus < 0 ? differences(s, column) : differences(s, column) - differences(s, minus);
    if (two_sets)
      across += minus < 0 ? differences(s, column + 3) : differences(s, column + 3) - differences(s, minus + 3);
  }
  between = across;
  return within;
}

// The changes a site's code counts where the site has synonymous or nonsynonymous sites, and the
// mutations of a site with silent sites and no code. In place every cell is read and the tests
// are combined without a branch, since which of them holds changes from codon to codon; checked,
// a cell is read only where the test before it has not settled the answer.
ChangeDigits CodedChangesAt(const InPlaceMatrix<float>& counts, const InPlaceArray<const std::int16_t>& changes,
                            std::int32_t s) {
  const bool counted = static_cast<int>(counts(s, 0) > 0.0f) | static_cast<int>(counts(s, 1) > 0.0f);
  const ChangeDigits d = ChangeDigitsOf(changes[s]);
  return counted ? d : ChangeDigits{};
}
ChangeDigits CodedChangesAt(const SiteMatrix<float>& counts, const Array1<std::int16_t>& changes, std::int32_t s) {
  if (!(counts(s, 0) > 0.0f || counts(s, 1) > 0.0f)) return {};
  return ChangeDigitsOf(changes[s]);
}
int UncodedMutationsAt(const InPlaceMatrix<float>& counts, const InPlaceArray<const std::int16_t>& changes,
                       const InPlaceArray<const std::int16_t>& classes, std::int32_t s) {
  const bool uncoded = static_cast<int>(counts(s, 2) > 0.0f) & static_cast<int>(changes[s] == 0);
  const int mutations = MutationsOfSiteClass(classes[s]);
  return uncoded ? mutations : 0;
}
int UncodedMutationsAt(const SiteMatrix<float>& counts, const Array1<std::int16_t>& changes,
                       const Array1<std::int16_t>& classes, std::int32_t s) {
  return counts(s, 2) > 0.0f && changes[s] == 0 ? MutationsOfSiteClass(classes[s]) : 0;
}

template <class Counts, class Changes>
float SumCodedChanges(const Counts& counts, const Changes& changes, std::int32_t first, std::int32_t last,
                      float& nonsynonymous) {
  float total = 0;
  for (std::int32_t s = first; s <= last; ++s) {
    const ChangeDigits d = CodedChangesAt(counts, changes, s);
    if (d.synonymous != 0) total += static_cast<float>(d.synonymous);
    if (d.nonsynonymous != 0) nonsynonymous += static_cast<float>(d.nonsynonymous);
  }
  return total;
}

template <class Counts, class Changes, class Classes>
float SumUncodedMutations(const Counts& counts, const Changes& changes, const Classes& classes, std::int32_t first,
                          std::int32_t last) {
  float total = 0;
  for (std::int32_t s = first; s <= last; ++s) {
    const int mutations = UncodedMutationsAt(counts, changes, classes, s);
    if (mutations != 0) total += static_cast<float>(mutations);
  }
  return total;
}

template <class Counts>
float SumSites(const Counts& counts, std::int32_t first, std::int32_t last, int column) {
  float total = 0;
  for (std::int32_t s = first; s <= last; ++s) {
    const float v = counts(s, column);
    if (v >= 0.0f) total += v;
  }
  return total;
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
  if (RangeInside(Differences(), first, last, two_sets ? column + 3 : column))
    return SumDifferences(InPlace(Differences()), first, last, column, minus, two_sets, between);
  return SumDifferences(Differences(), first, last, column, minus, two_sets, between);
}

float SumChangesByClassOverRange(std::int32_t first, std::int32_t last, std::int16_t set, std::int16_t kind,
                                 float& nonsynonymous) {
  nonsynonymous = 0;
  const Array1<std::int16_t>& changes = set == 0 ? CodonSiteClassSet1 : CodonSiteClassSet2;
  const Array1<std::int16_t>& classes = set == 0 ? SiteClassSet1 : SiteClassSet2;
  float total = 0;
  switch (kind) {
    case 1:
      if (RangeInside(Counts(), first, last, 1) && RangeInside(changes, first, last)) {
        float added = 0;
        total = SumCodedChanges(InPlace(Counts()), InPlace(changes), first, last, added);
        nonsynonymous = added;
      } else {
        total = SumCodedChanges(Counts(), changes, first, last, nonsynonymous);
      }
      break;
    case 2:
      if (RangeInside(Counts(), first, last, 2) && RangeInside(changes, first, last) &&
          RangeInside(classes, first, last))
        total = SumUncodedMutations(InPlace(Counts()), InPlace(changes), InPlace(classes), first, last);
      else
        total = SumUncodedMutations(Counts(), changes, classes, first, last);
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
  if (RangeInside(Counts(), first, last, column)) return SumSites(InPlace(Counts()), first, last, column);
  return SumSites(Counts(), first, last, column);
}

}  // namespace velmo
