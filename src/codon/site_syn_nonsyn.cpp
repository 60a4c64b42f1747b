/*
 * Computes, for each site, the average synonymous and nonsynonymous sites and differences that the
 * range sums later add up. Each codon is reduced to a tally of how many rows read each of the 64
 * codons; table values for codons and codon pairs are weighted by those tallies and divided by the
 * number of sequences or pairs. The two-set preparation then runs a pass over sites that adds the
 * noncoding values and forms the silent columns. Site classes, diversities and divergence must be
 * ready beforehand. The one-set preparation fills only the synonymous and nonsynonymous
 * differences of set 1 in the selected region.
 */
#include "codon/site_syn_nonsyn.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <new>
#include <string>

#include "codon/codon_reading.hpp"
#include "codon/codon_set_state.hpp"
#include "data/genetic_code.hpp"
#include "codon/pathway_changes.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"

namespace velmo {

// Columns: 0 synonymous sites, 1 nonsynonymous, 2 silent, 3 stop-codon mark. Negative values in
// columns 0 to 2 mark sites left out of the sums.
SiteMatrix<float> SiteSynNonsynCounts;
// Columns 0 to 2 hold synonymous, nonsynonymous and silent differences within set 1; columns 3 to
// 5 hold the same between the sets and exist only in two-set mode.
SiteMatrix<float> SiteSynNonsynDifferences;
std::int32_t Set2SampleSize = 0;

namespace {

const StateReset reset_site_arrays([] {
  SiteSynNonsynCounts.Erase();
  SiteSynNonsynDifferences.Erase();
  Set2SampleSize = 0;
});

constexpr std::int32_t kMaxRows = 32767;

// The codons of one set at one codon: how many rows read each codon (index 0 to 63).
struct CodonTally {
  std::array<std::int32_t, 64> count{};
  std::array<std::int8_t, 64> list{};  // the codons present, ascending
  int distinct = 0;
  bool stop = false;
};

// Reads rows 1..n of the set's matrix at the codon; a codon monomorphic in the set reads row 1
// only, which stands for every row.
void TallyCodons(const SiteMatrix<char>& m, std::int32_t n, const CodonSites& sites, bool monomorphic, CodonTally& t) {
  // The caller reuses one tally for codon after codon, so it is cleared first; with no rows it
  // stays empty.
  t = CodonTally{};
  if (n <= 0) return;
  if (n > kMaxRows) RaiseError(kErrOverflow);
  // The matrix is read below through plain pointers, so the row count has to be checked here.
  if (n > m.Sequences()) RaiseError(kErrSubscript);
  const char* c1 = m.Site(sites[1]);
  const char* c2 = m.Site(sites[2]);
  const char* c3 = m.Site(sites[3]);
  if (monomorphic) {
    // Row 1 is credited with all rows: for n = 12 its codon gets a count of 12.
    t.count[CodonCellOfRow(c1, c2, c3, 1)] = n;
  } else {
    for (long r = 1; r <= n; ++r) ++t.count[CodonCellOfRow(c1, c2, c3, r)];
  }
  for (int a = 0; a < 64; ++a)
    if (t.count[a] != 0) {
      t.list[t.distinct++] = static_cast<std::int8_t>(a);
      // Tally indexes run from 0 to 63 but AminoAcidOfCodon starts at 1, hence a + 1.
      if (AminoAcidOfCodon[a + 1] == '*') t.stop = true;
    }
}

using Sums = std::array<std::array<double, 2>, 4>;  // [position][0 synonymous, 1 nonsynonymous]

// Each row adds exactly 1 per position, split into a synonymous fraction and the rest. Six rows
// with fraction 0.5 and four with 0 add 3 and 7, which over 10 sequences become 0.3 and 0.7.
void AddSites(const CodonPairTables& tables, const CodonTally& t, Sums& sums) {
  for (int i = 0; i < t.distinct; ++i) {
    const int a = t.list[i];
    const double w = t.count[a];
    const CodonFractions& f = tables.Fractions(a);
    for (int p = 1; p <= 3; ++p) {
      sums[p][0] += w * static_cast<double>(f[p]);
      sums[p][1] += w * (1.0 - static_cast<double>(f[p]));
    }
  }
}

void AddChanges(const CodonChanges& ch, double w, Sums& sums) {
  for (int p = 1; p <= 3; ++p) {
    sums[p][0] += w * static_cast<double>(ch[p][0]);
    sums[p][1] += w * static_cast<double>(ch[p][1]);
  }
}

// Sum over the unordered pairs of rows with different codons, from the codon counts.
Sums WithinChanges(const CodonPairTables& tables, const CodonTally& t) {
  // Two codons read by 3 and 2 rows form 3 * 2 = 6 differing pairs. Five rows make 10 pairs in
  // all, so one change at a position averages 0.6; pairs with equal codons add nothing but stay in
  // the divisor.
  Sums sums{};
  for (int i = 0; i < t.distinct; ++i)
    for (int j = i + 1; j < t.distinct; ++j) {
      const int a = t.list[i], b = t.list[j];
      AddChanges(tables.Changes(a, b), static_cast<double>(t.count[a]) * t.count[b], sums);
    }
  return sums;
}

// Sum over every (set-1 row, set-2 row) pair with different codons.
Sums BetweenChanges(const CodonPairTables& tables, const CodonTally& t1, const CodonTally& t2) {
  Sums sums{};
  // Both lists are walked in full, since the two rows come from different sets and a pair (a, b)
  // is distinct from (b, a).
  for (int i = 0; i < t1.distinct; ++i)
    for (int j = 0; j < t2.distinct; ++j) {
      const int a = t1.list[i], b = t2.list[j];
      if (a != b) AddChanges(tables.Changes(a, b), static_cast<double>(t1.count[a]) * t2.count[b], sums);
    }
  return sums;
}

void StoreDifferences(const CodonSites& sites, const Sums& sums, double pairs, int column) {
  // A set of one sequence has no pairs; returning here avoids a division by zero and leaves the
  // cells untouched.
  if (pairs <= 0) return;
  for (int p = 1; p <= 3; ++p) {
    SiteSynNonsynDifferences(sites[p], column) = static_cast<float>(sums[p][0] / pairs);
    SiteSynNonsynDifferences(sites[p], column + 1) = static_cast<float>(sums[p][1] / pairs);
  }
}

bool AllMonomorphic(const Array1<std::int16_t>& classes, const CodonSites& sites) {
  return classes[sites[1]] == 0 && classes[sites[2]] == 0 && classes[sites[3]] == 0;
}

// The negative value does two jobs: SumSites skips it, and the codon pass recognises the codon as
// left out by it.
void MarkLeftOut(const CodonSites& sites) {
  for (int p = 1; p <= 3; ++p) {
    SiteSynNonsynCounts(sites[p], 0) = -1.0f;
    SiteSynNonsynCounts(sites[p], 1) = -1.0f;
  }
}


// The fraction of the walk done when the next codon starts at `first`, as the gauge reads it.
int GaugeAt(std::int32_t first, std::int32_t last, int scale, int offset) {
  // For first = 151, last = 300, scale 50 and offset 50 this gives floor(150 / 300 * 50) + 50 =
  // 75.
  return static_cast<int>(std::floor(static_cast<double>(first - 1) / static_cast<double>(last) * scale)) + offset;
}

// The failure is flagged and shown but not thrown on, so the caller continues with its next step.
void FailWith(const char* text) {
  AnalysisFailed = 1;
  MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation);
}

// The codon pass of the two-set preparation: for each codon the sites of set 1 and set 2, then
// the differences within set 1 and between the sets, from one read of the codon per set.
void TwoSetCodonPass(bool two_sets) {
  const CodonPairTables& tables = CurrentCodonPairTables();
  const std::int32_t last = AnalysisNumSites;
  const std::int32_t n1 = AnalysisSampleSize;
  const std::int32_t n2 = Set2SampleSize;
  const double sequences = static_cast<double>(n1) + static_cast<double>(n2);
  const double within_pairs = static_cast<double>(n1) * (static_cast<double>(n1) - 1.0) / 2.0;
  // The between-set divisor uses the full count of set 1, not n1; the tally used with it must
  // cover the same rows.
  const double between_pairs = static_cast<double>(Set1SequenceCount) * static_cast<double>(Set2SequenceCount);
  const int scale = two_sets ? 25 : 50;
  // Tells the handler below which half of the codon was being computed, and so which message to
  // show.
  bool sites_step = true;
  try {
    std::int32_t first = 1;
    AdvanceToFirstCodonPosition(0, first, last);
    CodonTally t1, t2;
    while (first <= last) {
      sites_step = true;
      CodonSites sites{};
      std::int16_t found = 0;
      const bool gap1 = NextCodonPositions(first, last, found, sites, 0) != 0;
      // Fewer than three positions means an incomplete codon at the end, which closes the pass.
      if (found < 3) break;
      const bool gap2 = two_sets && std::any_of(sites.begin() + 1, sites.end(), [](std::int32_t s) { return SiteClassSet2[s] == 5; });
      Sums site_sums{};
      const bool left1 = gap1;
      if (left1) {
        MarkLeftOut(sites);
      } else {
        TallyCodons(Set1Matrix, n1, sites, AllMonomorphic(SiteClassSet1, sites), t1);
        if (t1.stop)
          for (int p = 1; p <= 3; ++p) SiteSynNonsynCounts(sites[p], 3) = 1.0f;
        AddSites(tables, t1, site_sums);
      }
      bool left2 = false;
      if (two_sets) {
        // A gap in either set leaves the codon out for both. If only set 2 has the gap, the site
        // sums of set 1 are dropped, though a stop mark already written in column 3 stays.
        left2 = left1 || gap2;
        if (left2) {
          MarkLeftOut(sites);
        } else {
          TallyCodons(Set2Matrix, n2, sites, AllMonomorphic(SiteClassSet2, sites), t2);
          if (t2.stop)
            for (int p = 1; p <= 3; ++p) SiteSynNonsynCounts(sites[p], 3) = 1.0f;
          AddSites(tables, t2, site_sums);
        }
      }
      if (!left1 && !left2 && sequences > 0)
        for (int p = 1; p <= 3; ++p) {
          SiteSynNonsynCounts(sites[p], 0) = static_cast<float>(site_sums[p][0] / sequences);
          SiteSynNonsynCounts(sites[p], 1) = static_cast<float>(site_sums[p][1] / sequences);
        }
      sites_step = false;
      // Unmarked codons have passed through TallyCodons above, so t1, and t2 in two-set mode, hold
      // this codon's counts and can be reused for the differences.
      const bool marked = SiteSynNonsynCounts(sites[1], 0) < 0.0f;
      if (!marked && !AllMonomorphic(SiteClassSet1, sites))
        StoreDifferences(sites, WithinChanges(tables, t1), within_pairs, 0);
      // Codons whose three sites show no divergence are skipped, which spares the loop over codon
      // pairs.
      if (two_sets && !marked &&
          std::any_of(sites.begin() + 1, sites.end(), [](std::int32_t s) { return SiteDivergence[s] != 0.0; })) {
        // Tallies set 1 again when its count differs from n1, so that the weights match
        // between_pairs.
        if (Set1SequenceCount != n1) TallyCodons(Set1Matrix, Set1SequenceCount, sites, false, t1);
        StoreDifferences(sites, BetweenChanges(tables, t1, t2), between_pairs, 3);
      }
      (void)RaiseGauge(GaugeAt(first, last, scale, 50));
      if (two_sets) (void)RaiseGauge(GaugeAt(first, last, 25, 75));
    }
  } catch (const std::exception&) {
    FailWith(sites_step ? "Error computing the number of Synonymous sites in M3b"
                        : "Error computing the number of Synonymous Changes in M3b");
  }
}

}  // namespace

void PreparePairwiseSynNonsynArraysTwoSets() {
  UncorrectedDivergenceFlag = 0;
  CurrentSetSelector = 0;
  AnalysisSampleSize = Set1SequenceCount;
  // With option 1 set 2 has size 0, so the site averages divide by the rows of set 1 alone.
  Set2SampleSize = AnalysisOptionB == 1 ? 0 : Set2SequenceCount;
  const bool two_sets = AnalysisOptionB % 10 == 0;
  const std::int32_t last = AnalysisNumSites;
  SiteSynNonsynCounts.ReDim(last, 3);
  SiteSynNonsynDifferences.ReDim(last, two_sets ? 5 : 2);
  // Has to come before the loop over sites, which adds the synonymous columns written here into
  // the silent ones.
  TwoSetCodonPass(two_sets);
  try {
    for (std::int32_t s = 1; s <= last; ++s) {
      const bool missing = SiteClassSet1[s] == 5 || (two_sets && SiteClassSet2[s] == 5);
      if (SiteCodonPosition[s] == 0) {
        // A noncoding site counts as one whole silent site; with missing data it gets a negative
        // value that the sums skip.
        SiteSynNonsynCounts(s, 2) = missing ? -5.0f : 1.0f;
        if (!missing) {
          SiteSynNonsynDifferences(s, 2) = static_cast<float>(SiteDiversitySet1[s]);
          if (two_sets) SiteSynNonsynDifferences(s, 5) = static_cast<float>(SiteDivergence[s]);
        }
      }
      // Silent is noncoding plus synonymous: a noncoding site keeps its 1, a coding site with 0.3
      // synonymous sites gets 0.3, and a codon marked -1 carries -1 over and stays out of the
      // sums.
      SiteSynNonsynCounts(s, 2) += SiteSynNonsynCounts(s, 0);
      SiteSynNonsynDifferences(s, 2) += SiteSynNonsynDifferences(s, 0);
      if (two_sets) SiteSynNonsynDifferences(s, 5) += SiteSynNonsynDifferences(s, 3);
    }
  } catch (const std::exception&) {
    FailWith("Error computing the number of Synonymous Changes in M3b");
  }
  DivergenceGeneticCode = FileGeneticCode[FileSlot()];
  GeneticCodeSnapshot = DivergenceGeneticCode;
}

// Covers RegionStart to RegionEnd, not the whole alignment, and writes difference columns 0 and 1
// only. Nothing is caught here, so an error raised by a tally reaches the caller.
void PreparePairwiseSynNonsynArraysOneSet() {
  CurrentSetSelector = 0;
  SiteSynNonsynCounts.ReDim(AnalysisNumSites, 3);
  SiteSynNonsynDifferences.ReDim(AnalysisNumSites, 2);
  const CodonPairTables& tables = CurrentCodonPairTables();
  const std::int32_t n = Set1SequenceCount;
  const double pairs = static_cast<double>(n) * (static_cast<double>(n) - 1.0) / 2.0;
  const int scale = AnalysisOptionB % 10 == 0 ? 25 : 50;
  const std::int32_t last = RegionEnd;
  std::int32_t first = RegionStart;
  AdvanceToFirstCodonPosition(0, first, last);
  CodonTally t;
  while (first <= last) {
    CodonSites sites{};
    std::int16_t found = 0;
    const bool gap = NextCodonPositions(first, last, found, sites, 0) != 0;
    if (found < 3) break;
    // Gapped and monomorphic codons are passed over, and their difference cells keep the values
    // ReDim left.
    if (!gap && !AllMonomorphic(SiteClassSet1, sites)) {
      TallyCodons(Set1Matrix, n, sites, false, t);
      StoreDifferences(sites, WithinChanges(tables, t), pairs, 0);
    }
    (void)RaiseGauge(GaugeAt(first, last, scale, 50));
  }
}

}  // namespace velmo
