/*
 * Estimates nucleotide diversity at synonymous, nonsynonymous and silent sites of set 1 from pair
 * differences divided by pair site numbers. ComputeSynonymousSitesPerSequence comes first, because
 * both diversity steps read the per-sequence sites and CodingSitesAnalysed.
 * CountSynonymousPairwiseDifferences then fills the pair arrays and runs its diversity step.
 * CountNoncodingPairwiseDifferences adds to the synonymous pair array in place, so the synonymous
 * means have to be taken before it runs. The loops over pairs advance a running index in the same
 * i < j order, which ties each array entry to its two sequences.
 */
#include "codon/synonymous.hpp"

#include <cmath>
#include <array>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "codon/codon_reading.hpp"
#include "codon/codon_set1_classes.hpp"
#include "codon/codon_set_state.hpp"
#include "codon/codon_walk.hpp"
#include "data/genetic_code.hpp"
#include "codon/pathway_changes.hpp"
#include "codon/set_classification.hpp"
#include "codon/site_syn_nonsyn.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"

namespace velmo {

Array1<float> SynonymousSitesPerSequence;
std::int32_t CodingSitesAnalysed = 0;
std::int32_t NoncodingSitesAnalysed = 0;
std::vector<float> PairSynonymousDifferences;
std::vector<float> PairNonsynonymousDifferences;
float PiSynonymous = 0, PiSynonymousJC = 0, PiNonsynonymous = 0, PiNonsynonymousJC = 0, PiSilent = 0, PiSilentJC = 0;
std::int16_t PiSynonymousJCNotApplicable = 0, PiNonsynonymousJCNotApplicable = 0, PiSilentJCNotApplicable = 0;
std::int16_t SynStopCodonFound = 0;

namespace {

const StateReset reset_synonymous([] { ClearSynonymousResults(); });

bool HasCodingRegions() { return FileCodingRegionsDefined[FileSlot()] > 0; }

// std::bad_alloc carries no runtime number, so it is matched to kErrOutOfMemory here; an exception
// that is neither that nor a RuntimeError matches no number.
bool IsErrorNumber(const std::exception& e, int number) {
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return number == kErrOutOfMemory;
  const auto* r = dynamic_cast<const RuntimeError*>(&e);
  return r != nullptr && r->number() == number;
}

void Fail(const std::string& text, MsgIcon icon) {
  AnalysisFailed = 1;
  MsgBox(text, MsgButtons::OK, icon);
}

// Number of pairs i < j, for example 10 for n = 5. The factors are widened before multiplying,
// since n(n - 1) passes the 32-bit range from about 46,000 sequences on.
std::size_t PairCount(std::int32_t n) {
  return n < 2 ? 0 : static_cast<std::size_t>(n) * static_cast<std::size_t>(n - 1) / 2;
}

// Walks the complete codons of RegionStart..RegionEnd; a codon with class 5 in set 1 at one of
// its sites is a gap codon.
template <class OnCodon>
void WalkRegionCodons(OnCodon&& on_codon) {
  // Gap codons are passed on with a flag rather than dropped, because the site count tallies them
  // in CodonsWithGaps while the difference count skips them.
  WalkCodons(
      SiteCodonPosition, RegionStart, RegionEnd,
      [&](const CodonSites& sites, std::int32_t next) {
        bool gap = false;
        for (int p = 1; p <= 3; ++p) gap |= SiteClassSet1[sites[p]] == 5;
        on_codon(sites, gap, next);
        return true;
      },
      [](std::int32_t) {});
}

// The mean of D/L over the pairs with L > 0, and of the Jukes and Cantor distance over those of
// them where it applies.
struct PairMeans {
  // The two means have separate counts, since a pair can enter the plain mean and still be left
  // out of the corrected one.
  double sum = 0, jc_sum = 0;
  long count = 0, jc_count = 0;
  bool not_applicable = false;
  // With d = 3 and l = 20, q is 0.15, p is 0.2 and the corrected distance is -0.75 ln(0.8), about
  // 0.167.
  void Add(float d, float l) {
    // Written as a negated test so that a NaN site number is skipped along with zero and negative
    // ones.
    if (!(l > 0.0f)) return;
    const double q = static_cast<double>(d) / static_cast<double>(l);
    sum += q;
    ++count;
    const double p = 4.0 / 3.0 * q;
    // From q = 0.75 on, the logarithm has no finite value. The pair stays in the plain mean,
    // leaves the corrected one, and the flag records that this happened.
    if (p >= 1.0) {
      not_applicable = true;
      return;
    }
    jc_sum += -0.75 * std::log(1.0 - p);
    ++jc_count;
  }
  [[nodiscard]] float Mean() const { return count == 0 ? 0.0f : static_cast<float>(sum / count); }
  [[nodiscard]] float JcMean() const { return jc_count == 0 ? 0.0f : static_cast<float>(jc_sum / jc_count); }
};

// Moves the gauge through a span of ten above base: base 60, i = 2 and n = 5 give 65. The test on
// n keeps the divisor n - 1 from being zero.
void RaiseRowGauge(int base, std::int32_t i, std::int32_t n) {
  if (n > 1) (void)RaiseGauge(static_cast<int>(std::floor(base + 10.0 * i / (n - 1))));
}

}  // namespace

void ClearSynonymousResults() {
  SynonymousSitesPerSequence.ReDim(1);
  CodingSitesAnalysed = 0;
  NoncodingSitesAnalysed = 0;
  // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
  std::vector<float>().swap(PairSynonymousDifferences);
  std::vector<float>().swap(PairNonsynonymousDifferences);
  PiSynonymous = PiSynonymousJC = PiNonsynonymous = PiNonsynonymousJC = PiSilent = PiSilentJC = 0;
  PiSynonymousJCNotApplicable = PiNonsynonymousJCNotApplicable = PiSilentJCNotApplicable = 0;
  SynStopCodonFound = 0;
  CodonsWithGaps = 0;
}

// Only the arrays go; the Pi values, site totals and flags stay readable. The diversity steps
// index these arrays, so they cannot run again until the arrays are refilled.
void ReleaseSynonymousArrays() {
  std::vector<float>().swap(PairSynonymousDifferences);
  std::vector<float>().swap(PairNonsynonymousDifferences);
  SynonymousSitesPerSequence.ReDim(1);
}

// Tallies, for each sequence, how often each degeneracy digit occurs at first and third codon
// positions, then turns the tallies into a weighted sum of synonymous sites. Codons with a gap in
// the set are left out for all sequences, so one CodingSitesAnalysed holds for every pair.
void ComputeSynonymousSitesPerSequence() {
  try {
    CodingSitesAnalysed = 0;
    NoncodingSitesAnalysed = 0;
    PiSynonymous = PiSynonymousJC = PiNonsynonymous = PiNonsynonymousJC = PiSilent = PiSilentJC = 0;
    SynStopCodonFound = 0;
    CodonsWithGaps = 0;
    // The genetic code has to be current before the degeneracy table is built, and both before the
    // codons are read below.
    SetGeneticCode(FileGeneticCode[FileSlot()]);
    BuildCodonDegeneracyTable();
    if (ChosenSet1 == 0) {
      CodonSiteClassSet1 = CodonSiteClass;
    } else {
      CurrentSetSelector = 0;
      CodonSiteClassSet1.ReDim(NumSites);
      WalkCodonsClassifyChanges(0);
    }
    PreparePairwiseSynNonsynArraysOneSet();
    // Zeroed again because the walk below counts up from it; a value left by the preparation steps
    // would be added to the tally.
    CodonsWithGaps = 0;

    const std::int32_t n = Set1SequenceCount;
    SynonymousSitesPerSequence.ReDim(n);
    // Sequences are numbered from 1, so row 0 stays idle. The second index is the degeneracy
    // digit, 0 to 4.
    std::vector<std::array<std::int32_t, 5>> k(static_cast<std::size_t>(n) + 1);
    std::int32_t codons = 0;
    WalkRegionCodons([&](const CodonSites& sites, bool gap, std::int32_t) {
      if (gap) {
        ++CodonsWithGaps;
        return;
      }
      ++codons;
      const char* c1 = std::as_const(Set1Matrix).Site(sites[1]);
      const char* c2 = std::as_const(Set1Matrix).Site(sites[2]);
      const char* c3 = std::as_const(Set1Matrix).Site(sites[3]);
      for (std::int32_t j = 1; j <= n; ++j) {
        // The lookup tables are indexed one above the cell number, hence cell + 1 in both reads.
        const int cell = CodonCellOfRow(c1, c2, c3, j);
        if (AminoAcidOfCodon[cell + 1] == '*') SynStopCodonFound = 1;
        const auto& digits = CodonDegeneracy[cell + 1];
        auto& kj = k[static_cast<std::size_t>(j)];
        // Offsets 0 and 2 are the first and third codon positions; the second is not looked up and
        // adds no synonymous sites.
        for (int pos : {0, 2}) {
          const int digit = digits[static_cast<std::size_t>(pos)] - '0';
          // The range test keeps any character outside '0' to '4' from indexing past the five
          // tallies.
          if (digit >= 0 && digit <= 4) ++kj[static_cast<std::size_t>(digit)];
        }
        ++kj[0];
      }
    });
    CodingSitesAnalysed = 3 * codons;
    for (std::int32_t j = 1; j <= n; ++j) {
      const auto& kj = k[static_cast<std::size_t>(j)];
      // Digits 4, 3, 2 and 1 weigh 1, 2/3, 1/3 and 1/2, and digit 0 adds nothing. Tallies of 10,
      // 3, 6 and 2 for digits 4 to 1 give 10 + 2 + 2 + 1 = 15 sites.
      SynonymousSitesPerSequence[j] =
          static_cast<float>(kj[4] + (2.0 * kj[3]) / 3.0 + kj[2] / 3.0 + kj[1] / 2.0);
      (void)RaiseGauge(static_cast<int>(std::floor(20.0 * j / n)));
    }
  } catch (const std::exception&) {
    Fail("Error computing the number of Synonymous sites", MsgIcon::Exclamation);
  }
}

// Sums table values over the codons in which two sequences differ. Codons are first reduced to the
// polymorphic ones and copied out per sequence, so the loop over pairs compares two contiguous
// byte runs instead of reading the site matrix again.
void CountSynonymousPairwiseDifferences() {
  try {
    const std::int32_t n = Set1SequenceCount;
    PairSynonymousDifferences.assign(PairCount(n), 0.0f);
    PairNonsynonymousDifferences.assign(PairCount(n), 0.0f);
    // The polymorphic codons, each sequence's codons at them as one block per sequence.
    std::vector<CodonSites> polymorphic;
    WalkRegionCodons([&](const CodonSites& sites, bool gap, std::int32_t) {
      if (gap) return;
      // A codon with class 0 at all three sites is alike in the whole set and would add zero to
      // every pair.
      if (SiteClassSet1[sites[1]] == 0 && SiteClassSet1[sites[2]] == 0 && SiteClassSet1[sites[3]] == 0) return;
      polymorphic.push_back(sites);
    });
    const std::size_t codons = polymorphic.size();
    // Sequence j starts at (j - 1) * codons: with 4 codons, the third codon of sequence 3 is at 2
    // * 4 + 2 = 10.
    std::vector<std::uint8_t> block(codons * static_cast<std::size_t>(n));
    for (std::size_t c = 0; c < codons; ++c) {
      const CodonSites& sites = polymorphic[c];
      const char* c1 = std::as_const(Set1Matrix).Site(sites[1]);
      const char* c2 = std::as_const(Set1Matrix).Site(sites[2]);
      const char* c3 = std::as_const(Set1Matrix).Site(sites[3]);
      for (std::int32_t j = 1; j <= n; ++j)
        block[static_cast<std::size_t>(j - 1) * codons + c] = static_cast<std::uint8_t>(CodonCellOfRow(c1, c2, c3, j));
    }
    const CodonPairTables& tables = CurrentCodonPairTables();
    // Agrees with PairPlace without computing it each time: for n = 4, pair (2,3) is the fourth
    // visited and has place 3.
    std::size_t place = 0;
    for (std::int32_t i = 1; i < n; ++i) {
      const std::uint8_t* a = block.data() + static_cast<std::size_t>(i - 1) * codons;
      for (std::int32_t j = i + 1; j <= n; ++j, ++place) {
        const std::uint8_t* b = block.data() + static_cast<std::size_t>(j - 1) * codons;
        float syn = 0, non = 0;
        for (std::size_t c = 0; c < codons; ++c)
          if (a[c] != b[c]) {
            syn += tables.Synonymous(a[c], b[c]);
            non += tables.Nonsynonymous(a[c], b[c]);
          }
        PairSynonymousDifferences[place] = syn;
        PairNonsynonymousDifferences[place] = non;
      }
      (void)RaiseGauge(static_cast<int>(std::floor(20.0 + 40.0 * i / (n - 1))));
    }
    // Called inside the try, so an exception raised there is reported by the handlers below.
    ComputeSynonymousNonsynonymousDiversity();
  } catch (const std::exception& e) {
    if (IsErrorNumber(e, kErrOutOfMemory))
      Fail("           Out of memory !!!" + NewLine + NewLine +
               "I can't estimate nucleotide diversity (by Jukes and Cantor) in synonymous and nonsynonymous sites. "
               "Try to reduce the number of programs running, or try to increase the RAM or virtual memory.",
           MsgIcon::Critical);
    else
      Fail("Error computing Synonymous substitutions", MsgIcon::Exclamation);
  }
}

// Takes the mean of the two sequences' synonymous sites as the pair's site number and gives the
// rest of the coding sites to the nonsynonymous side. With 300 coding sites and sequences of 70
// and 74, the pair has 72 and 228; differences of 6 and 5.7 then give 0.083 and 0.025.
void ComputeSynonymousNonsynonymousDiversity() {
  PiSynonymousJCNotApplicable = 0;
  PiNonsynonymousJCNotApplicable = 0;
  const std::int32_t n = Set1SequenceCount;
  const auto coding = static_cast<float>(CodingSitesAnalysed);
  PairMeans syn, non;
  std::size_t place = 0;
  for (std::int32_t i = 1; i < n; ++i) {
    for (std::int32_t j = i + 1; j <= n; ++j, ++place) {
      const float ls = (SynonymousSitesPerSequence[i] + SynonymousSitesPerSequence[j]) / 2.0f;
      syn.Add(PairSynonymousDifferences[place], ls);
      non.Add(PairNonsynonymousDifferences[place], coding - ls);
    }
    RaiseRowGauge(60, i, n);
  }
  PiSynonymous = syn.Mean();
  PiSynonymousJC = syn.JcMean();
  PiSynonymousJCNotApplicable = syn.not_applicable ? 1 : 0;
  PiNonsynonymous = non.Mean();
  PiNonsynonymousJC = non.JcMean();
  PiNonsynonymousJCNotApplicable = non.not_applicable ? 1 : 0;
}

// Adds one difference for every noncoding site at which a pair differs. With coding regions the
// array already holds the synonymous differences and becomes the silent total, so this runs once
// per synonymous count; a second run would add the noncoding part twice.
void CountNoncodingPairwiseDifferences() {
  try {
    const std::int32_t n = Set1SequenceCount;
    // Without coding regions the silent total consists of noncoding differences alone and has to
    // start from zero.
    if (!HasCodingRegions()) PairSynonymousDifferences.assign(PairCount(n), 0.0f);
    // A size that does not fit the present n would break the pair indexing, so the array is then
    // replaced by zeros.
    if (PairSynonymousDifferences.size() != PairCount(n)) PairSynonymousDifferences.assign(PairCount(n), 0.0f);
    NoncodingSitesAnalysed = 0;
    std::vector<std::int32_t> polymorphic;
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
      if (SiteCodonPosition[s] != 0) continue;
      const std::int16_t c = SiteClassSet1[s];
      if (c == 5) continue;
      // Counted before the test for polymorphism, since unvarying sites belong to the number of
      // sites the differences are divided by.
      ++NoncodingSitesAnalysed;
      if (c >= 1 && c <= 4) polymorphic.push_back(s);
    }
    const std::size_t sites = polymorphic.size();
    std::vector<char> block(sites * static_cast<std::size_t>(n));
    for (std::size_t k = 0; k < sites; ++k) {
      const char* column = std::as_const(Set1Matrix).Site(polymorphic[k]);
      for (std::int32_t j = 1; j <= n; ++j) block[static_cast<std::size_t>(j - 1) * sites + k] = column[j];
    }
    std::size_t place = 0;
    for (std::int32_t i = 1; i < n; ++i) {
      const char* a = block.data() + static_cast<std::size_t>(i - 1) * sites;
      for (std::int32_t j = i + 1; j <= n; ++j, ++place) {
        const char* b = block.data() + static_cast<std::size_t>(j - 1) * sites;
        std::int32_t differ = 0;
        for (std::size_t k = 0; k < sites; ++k) differ += a[k] != b[k] ? 1 : 0;
        if (differ != 0) PairSynonymousDifferences[place] += static_cast<float>(differ);
      }
      (void)RaiseGauge(static_cast<int>(std::floor(70.0 + 20.0 * i / (n - 1))));
    }
    ComputeNoncodingDiversity();
  } catch (const std::exception& e) {
    if (IsErrorNumber(e, kErrOutOfMemory))
      Fail("           Out of memory !!!" + NewLine + NewLine +
               "I can't estimate nucleotide diversity (by Jukes and Cantor) in noncoding regions. Try to reduce the "
               "number of programs running, or try to increase the RAM or virtual memory.",
           MsgIcon::Critical);
    else
      Fail("Error computing substitutions in noncoding regions", MsgIcon::Exclamation);
  }
}

// The site number has to match what the pair array holds: mean synonymous plus noncoding sites
// with coding regions, noncoding sites alone without. Sequences of 70 and 74 synonymous sites and
// 128 noncoding sites give 200, so 10 differences count as 0.05. If no pair has sites, the results
// are 0.
void ComputeNoncodingDiversity() {
  PiSilent = PiSilentJC = 0;
  PiSilentJCNotApplicable = 0;
  const std::int32_t n = Set1SequenceCount;
  const bool coding = HasCodingRegions();
  const auto noncoding = static_cast<float>(NoncodingSitesAnalysed);
  PairMeans silent;
  std::size_t place = 0;
  for (std::int32_t i = 1; i < n; ++i) {
    for (std::int32_t j = i + 1; j <= n; ++j, ++place) {
      const float l = coding ? (SynonymousSitesPerSequence[i] + SynonymousSitesPerSequence[j]) / 2.0f + noncoding
                             : noncoding;
      silent.Add(PairSynonymousDifferences[place], l);
    }
    RaiseRowGauge(90, i, n);
  }
  PiSilent = silent.Mean();
  PiSilentJC = silent.JcMean();
  PiSilentJCNotApplicable = silent.not_applicable ? 1 : 0;
}

}  // namespace velmo
