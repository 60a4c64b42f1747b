#include "analyses/preferred/pref_walks.hpp"

#include <algorithm>
#include <utility>

#include "analyses/preferred/pref_classify.hpp"
#include "codon/codon_reading.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/host.hpp"

namespace velmo {
namespace {

bool GapOrMissing(char c) { return c == '-' || c == '?'; }

// Resets the coding part of the run state with a derived-count table of `columns` columns and
// empties the change rows (the codon walk starts every run), and makes the open file's genetic
// code current with no stop codon met.
void StartCodonWalk(std::int32_t columns) {
  PrefCodingState& st = PrefCodons.coding;
  st = {};
  PrefCodons.change_rows.clear();
  for (auto& row : st.PrefDerivedCountTable) row.assign(static_cast<std::size_t>(columns), 0);
  SetGeneticCode(FileGeneticCode(1));
  BuildCodonDegeneracyTable();
  StopCodonFound.ReDim(2);
}

// The codon walk shared by both designs: every complete codon of the region is counted, and a
// codon without gaps (in the sample, or in the close outgroup when `close_gaps`) and with at most
// one two-variant site goes to `classify` with its number of invariable sites.
// How far ahead of the walk the rows of sequence 1 are fetched: far enough to cover the time
// a row takes to arrive from memory, near enough to stay in the cache until it is read.
constexpr std::int32_t kSitesAhead = 24;

template <class Classify>
void WalkRegionCodons(bool close_gaps, Classify&& classify) {
  PrefCodingState& st = PrefCodons.coding;
  const std::int32_t last = RegionEnd;
  std::int32_t first = RegionStart;
  AdvanceToFirstCodonPosition(0, first, last);
  const double span = static_cast<double>(last) + 1 - first;
  std::int32_t j = first;
  std::int64_t gauge_check = j;  // the first site at which the gauge's percentage is worked out again
  const SiteMatrix<char>& sample = Set1Matrix;
  while (j <= last) {
    // Sequence 1 is read at every codon site, and its cells lie one site's row apart: the rows
    // of the sites a few codons on are asked for now, so that they are there when reached.
    for (std::int32_t k = 0; k < 3; ++k)
      __builtin_prefetch(sample.Site(std::min<long>(static_cast<long>(j) + kSitesAhead + k, last)) + 1);
    std::int16_t found = 0;
    PrefSiteTriple sites{};
    const bool set1_gap = CollectCodonSitePositions(j, last, found, sites) == 1;
    if (found == 3) {
      ++st.PrefCodonCount;
      std::int16_t invariable = 0;
      int segregating = 0;
      bool multiple = false, gap = set1_gap;
      for (int i = 1; i <= 3; ++i) {
        const std::int32_t s = sites[static_cast<std::size_t>(i)];
        const std::int16_t c = SiteClassSet1[s];
        invariable = static_cast<std::int16_t>(invariable + (c == 0 ? 1 : 0));
        segregating += c == 1 || c == 2 ? 1 : 0;
        multiple = multiple || c == 3 || c == 4;
        if (close_gaps && GapOrMissing(std::as_const(Set2Matrix)(s, 1))) gap = true;
      }
      if (gap) {
        ++st.PrefGapCodonCount;
        AppendTriple(st.PrefGapCodonSites, sites);
      } else if (multiple || segregating > 1) {
        ++st.PrefMultipleCodonCount;
        AppendTriple(st.PrefMultipleCodonSites, sites);
      } else {
        classify(invariable, sites);
      }
    }
    if (j >= gauge_check) {
      (void)RaiseGauge(static_cast<int>(Int((static_cast<double>(j) - first) / span * 100)));
      // The percentage reaches the gauge's next value no sooner than that share of the span
      // (less two sites for the rounding of the division): until then it could raise nothing.
      gauge_check = first + static_cast<std::int64_t>((GaugePercent() + 1.0) * span / 100) - 2;
    }
  }
}

void StartNoncodingWalk() { PrefCodons.noncoding = {}; }

PrefChangeRow NoncodingRow(std::int32_t site, char ancestral, char derived, float frequency, std::int16_t status) {
  PrefChangeRow row;
  row.noncoding = true;
  row.sites = {site, 0, 0};
  row.ancestral = {ancestral, 0, 0};
  row.derived = {derived, 0, 0};
  row.frequency = frequency;
  row.status = status;
  row.change_class = kPrefNoncoding;
  return row;
}

float Frequency(std::int32_t carriers) {
  return CSng(static_cast<double>(carriers) / static_cast<double>(Set1SequenceCount));
}

}  // namespace

void AnalysePrefCodonsOneOutgroup() {
  StartCodonWalk(Set1SequenceCount);
  PrefCodingState& st = PrefCodons.coding;
  WalkRegionCodons(false, [&](std::int16_t m, const PrefSiteTriple& sites) {
    ClassifyPolymorphicCodonOneOutgroup(m, sites);
    if (m == 3) ++st.PrefMonomorphicClassCounts[static_cast<std::size_t>(CodonPreferenceClass(CodonOfSet1(sites)))];
  });
  st.PrefAnalysedCodonCount += st.PrefMonomorphicCodonCount;
}

void AnalysePrefCodonsTwoOutgroups() {
  StartCodonWalk(Set1SequenceCount + 1);
  WalkRegionCodons(true, [](std::int16_t m, const PrefSiteTriple& sites) { ClassifyCodonTwoOutgroups(m, sites); });
}

void AnalyseNoncodingSitesOneOutgroup() {
  StartNoncodingWalk();
  PrefNoncodingState& st = PrefCodons.noncoding;
  const SiteMatrix<char>& sample = Set1Matrix;
  const SiteMatrix<char>& outgroup = Set2Matrix;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    if (SiteCodonPosition[s] != 0) continue;
    ++st.PrefNoncodingSiteCount;
    switch (SiteClassSet1[s]) {
      case 0: ++st.PrefNoncodingMonomorphicCount; break;
      case 5: ++st.PrefNoncodingGapCount; break;
      case 3: case 4:
        ++st.PrefNoncodingMultipleCount;
        st.PrefNoncodingMultipleSites.push_back(s);
        break;
      case 1: case 2: {
        const char a = sample(s, 1), b = FirstDifferingBase(s), o = outgroup(s, 1);
        if (GapOrMissing(o)) {
          ++st.PrefNoncodingOutgroupGapCount;
          st.PrefNoncodingOutgroupGapSites.push_back(s);
        } else if (o != a && o != b) {
          ++st.PrefNoncodingOutgroupMismatchCount;
          st.PrefNoncodingOutgroupMismatchSites.push_back(s);
        } else {
          ++st.PrefNoncodingPolymorphicCount;
          const char derived = o == a ? b : a;
          AddPrefChangeRow(NoncodingRow(s, o, derived, Frequency(CountSequencesWithBase(derived, s)), kPrefPolymorphic));
        }
        break;
      }
      default: break;
    }
  }
}

void AnalyseNoncodingSitesTwoOutgroups() {
  StartNoncodingWalk();
  PrefNoncodingState& st = PrefCodons.noncoding;
  const SiteMatrix<char>& sample = Set1Matrix;
  const SiteMatrix<char>& close = Set2Matrix;
  const SiteMatrix<char>& distant = Set3Matrix;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    if (SiteCodonPosition[s] != 0) continue;
    ++st.PrefNoncodingSiteCount;
    const std::int16_t cls = SiteClassSet1[s];
    const char S = sample(s, 1), C = close(s, 1), D = distant(s, 1);
    if (GapOrMissing(C) || cls == 5) {
      ++st.PrefNoncodingGapCount;
    } else if (cls == 3 || cls == 4) {
      ++st.PrefNoncodingMultipleCount;
      st.PrefNoncodingMultipleSites.push_back(s);
    } else if (cls == 1 || cls == 2) {
      const char bx = S, by = FirstDifferingBase(s);
      char o = 0;
      if ((D == bx && C == by) || (D == by && C == bx)) {
        ++st.PrefNoncodingAncestralPolyCount;
        st.PrefNoncodingAncestralPolySites.push_back(s);
      } else if (D == bx || D == by) {
        o = D;
      } else if (C == bx || C == by) {
        o = C;
      } else {
        ++st.PrefNoncodingAmbiguousPolyCount;
        st.PrefNoncodingAmbiguousPolySites.push_back(s);
      }
      if (o != 0) {
        ++st.PrefNoncodingPolymorphicCount;
        const char derived = o == bx ? by : bx;
        AddPrefChangeRow(NoncodingRow(s, o, derived, Frequency(CountSequencesWithBase(derived, s)), kPrefPolymorphic));
      }
    } else if (S == C) {
      ++st.PrefNoncodingMonomorphicCount;
    } else if (D == C) {
      AddPrefChangeRow(NoncodingRow(s, C, S, CSng(1.0), kPrefFixed));
      ++st.PrefNoncodingFixedCount;
    } else if (D == S) {
      ++st.PrefNoncodingMonomorphicCount;
    } else {
      ++st.PrefNoncodingAmbiguousFixedCount;
      st.PrefNoncodingAmbiguousFixedSites.push_back(s);
    }
  }
}

}  // namespace velmo
