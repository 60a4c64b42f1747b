/*
 * Estimates Pi and Theta-W without discarding a whole site because one analysed sequence lacks
 * data there. ComputePiPairwiseDeletion flags the usable sites, has RetainedSiteMatrix built,
 * turns it into bit planes and averages the differences per compared site over the pairs.
 * ComputePiAtIndividualSites then reads the same matrix column by column through
 * ComputeSitePairwiseDifferences, and shrinks it. The order is fixed, because the second part
 * relies on the matrix, RetainedSiteClass and CompletelyExcludedSiteCount left by the first. Both
 * start from the region length, so sites absent from the matrix but not dropped still count as
 * compared.
 */
#include "analyses/polymorphism/pairwise_deletion.hpp"

#include <exception>
#include <utility>
#include <vector>

#include "data/nucleotide_code.hpp"
#include "data/site_screening.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/byte_words.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"
#include "stats/numeric.hpp"
#include "stats/region_scans.hpp"

namespace velmo {

std::int32_t CompletelyExcludedSiteCount = 0;
PairwiseDeletionResult LastPairwiseDeletion;

namespace {

const StateReset reset_pairwise_deletion([] {
  CompletelyExcludedSiteCount = 0;
  LastPairwiseDeletion = {};
});

void FailPairwiseDeletion() {
  AnalysisFailed = 1;
  MsgBox("Input data file: " + DataFileShortName + kCr + kCr + "Error Computing Pi (Pairwise Deletion)" + kCr,
         MsgButtons::OK, MsgIcon::Exclamation);
}

// The retained sites of every sequence as bit planes, one bit per site: missing data, and the two
// bits of the nucleotide code. A pair's missing sites and differences are then word-wise OR, XOR
// and popcounts.
struct SequencePlanes {
  std::size_t words = 0;
  std::vector<std::uint64_t> missing, low, high;  // sequence-major, `words` per sequence

  // The word count rounds up: 64 sites need one word, 65 need two. Sequences are numbered from 1,
  // so the first group of words in each plane stays unused. The initialisers build on one another,
  // so `words` must stay declared before the vectors, and `missing` before `low` and `high`.
  SequencePlanes(std::int32_t sites, std::int32_t n)
      : words((static_cast<std::size_t>(sites) + 63) / 64),
        missing(words * static_cast<std::size_t>(n + 1)),
        low(missing.size()),
        high(missing.size()) {
    const SiteMatrix<char>& m = RetainedSiteMatrix;
    for (std::int32_t r = 1; r <= sites; ++r) {
      const char* column = std::as_const(m).Site(r);
      const std::size_t word = static_cast<std::size_t>(r - 1) / 64;
      const std::uint64_t bit = std::uint64_t{1} << ((r - 1) % 64);
      for (std::int32_t i = 1; i <= n; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * words + word;
        // The stored alignment holds only A, C, G, T, "-" and "?".
        const int code = EncodeNucleotide(column[i]);
        if (code == 5) {
          missing[at] |= bit;
          continue;
        }
        if (code & 1) low[at] |= bit;
        if (code & 2) high[at] |= bit;
      }
    }
  }
};

}  // namespace

bool ComputePiPairwiseDeletion() {
  try {
    const std::int64_t len = static_cast<std::int64_t>(RegionEnd) - RegionStart + 1;
    const std::int32_t n = Set1SequenceCount;
    GapScreenSiteFlags.ReDim(NumSites);
    std::int32_t dropped = 0;
    std::int32_t retained = 0;
    if (GapExclusionMode(1) == 2) {
      MarkSequencesOfUsedSet();
      MarkSitesForPairwiseDeletion(dropped);
    } else {
      // Outside rule 2 nothing is dropped. Sites of class 0 are invariable and add no difference,
      // so they need no column in the matrix; the region length accounts for them later.
      for (std::int32_t s = RegionStart; s <= RegionEnd; ++s)
        if (SiteClassSet1[s] != 0) GapScreenSiteFlags[s] = 1;
    }
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s)
      if (GapScreenSiteFlags[s] == 1) ++retained;
    CompletelyExcludedSiteCount = dropped;
    // Must come before SequencePlanes, which reads columns 1 to `retained` of RetainedSiteMatrix.
    // The matrix is left in place at the end for ComputePiAtIndividualSites.
    BuildPairwiseDeletionSiteMatrix(retained);
    const double all_pairs = static_cast<double>(n) * (n - 1) / 2;
    PairwiseComparisonCount = static_cast<std::int32_t>(static_cast<std::int64_t>(all_pairs));

    // Pairs in order a < b; each adds its D / (L - E) to the sum of Pi in that order.
    const std::int64_t excluded = dropped;
    std::int64_t sum_compared = 0, sum_differences = 0, empty = 0;
    double sum_pi = 0;
    {
      // The planes live only in this inner block, so their memory is released before the report is
      // built.
      const SequencePlanes planes(retained, n);
      const std::size_t w = planes.words;
      std::int64_t done = 0;
      for (std::int32_t a = 1; a < n; ++a) {
        const std::uint64_t* ma = planes.missing.data() + static_cast<std::size_t>(a) * w;
        const std::uint64_t* la = planes.low.data() + static_cast<std::size_t>(a) * w;
        const std::uint64_t* ha = planes.high.data() + static_cast<std::size_t>(a) * w;
        for (std::int32_t b = a + 1; b <= n; ++b) {
          const std::uint64_t* mb = planes.missing.data() + static_cast<std::size_t>(b) * w;
          const std::uint64_t* lb = planes.low.data() + static_cast<std::size_t>(b) * w;
          const std::uint64_t* hb = planes.high.data() + static_cast<std::size_t>(b) * w;
          // `how` is a template argument, so the way of counting bits is chosen outside the word
          // loop and not again for each word.
          const auto [skipped, d] = WithBitCounts([&]<BitCounts how>() {
            std::int64_t missing = 0, differing = 0;
            for (std::size_t k = 0; k < w; ++k) {
              const std::uint64_t m = ma[k] | mb[k];
              missing += CountSetBitsBy<how>(m);
              // OR joins the two code bits, so codes 1 and 2, which differ in both, count as one
              // difference. A missing site left its code bits at zero, which would look like a
              // difference against some nucleotides without the mask.
              differing += CountSetBitsBy<how>(((la[k] ^ lb[k]) | (ha[k] ^ hb[k])) & ~m);
            }
            return std::pair{missing, differing};
          });
          // Starting from the region length counts the sites that have no column. With a region of
          // 100, 3 sites missing in the pair and 2 dropped, l = 97 and the pair is compared over
          // 95 sites.
          const std::int64_t l = len - skipped;
          sum_differences += d;
          // Nothing was compared, so the division below would be by zero; the pair is left out of
          // the divisor of the averages too.
          if (l == excluded) {
            ++empty;
          } else {
            sum_compared += l - excluded;
            sum_pi += static_cast<double>(d) / static_cast<double>(l - excluded);
          }
        }
        done += n - a;
        if (all_pairs > 0) (void)RaiseGauge(static_cast<int>(80.0 * static_cast<double>(done) / all_pairs));
      }
    }
    PairwiseDeletionResult result;
    result.empty_pairs = empty;
    result.pairs = static_cast<std::int64_t>(static_cast<std::int64_t>(all_pairs)) - empty;
    if (result.pairs != 0) {
      const auto p = static_cast<double>(result.pairs);
      // Pi is the mean of the pairs' own ratios, not the ratio of the two averages printed beside
      // it. Pairs with 1 difference in 10 sites and 0 in 30 give 0.05, whereas 0.5 / 20 would give
      // 0.025.
      result.pi = sum_pi / p;
      result.average_sites = static_cast<double>(sum_compared) / p;
      result.average_differences = static_cast<double>(sum_differences) / p;
    }
    LastPairwiseDeletion = result;

    const std::int32_t net = CountNetSitesAndDiversity(RegionStart, RegionEnd);
    std::string t = FormatOutputHeader(net);
    t += NewLine + " Pairwise Deletion option:";
    t += NewLine + " Sites with alignment gaps or missing data were considered";
    if (GapExclusionMode(1) == 2) {
      t += NewLine + " Sites with alignment gaps or missing data in excluded sequences";
      t += NewLine + "    were completly excluded";
    }
    t += NewLine;
    t += NewLine + " Analysis in Pairwise Comparisons";
    t += NewLine + " Gaps/missing information were excluded ONLY in pairwise comparisons";
    t += NewLine + "   Number of pairwise comparisons: " + CStr(static_cast<long long>(result.pairs));
    t += NewLine + "   Average number of sites analyzed: " + Format(result.average_sites, "0.00");
    t += NewLine + "   Average number of differences: " + Format(result.average_differences, "0.000");
    t += NewLine + "   Nucleotide diversity, Pi: " + Format(result.pi, "0.00000");
    result_output().SetText(t);
    return true;
  } catch (const std::exception&) {
    FailPairwiseDeletion();
    return false;
  }
}

double ComputeSitePairwiseDifferences(std::int32_t r, double& theta, std::int32_t& segregating) {
  theta = 0;
  segregating = 0;
  const std::int32_t n = Set1SequenceCount;
  const char* column = std::as_const(RetainedSiteMatrix).Site(r);
  std::int32_t missing = 0, counts[4] = {0, 0, 0, 0};
  for (std::int32_t i = 1; i <= n; ++i) {
    switch (column[i]) {
      case 'A': ++counts[0]; break;
      case 'T': ++counts[1]; break;
      case 'C': ++counts[2]; break;
      case 'G': ++counts[3]; break;
      case '-':
      case '?': ++missing; break;
      default: break;
    }
  }
  // -1 tells the caller to take the site out of the divisor, unlike the 0 of a monomorphic site,
  // which stays in. Past this line m is at least 2, so m - 1 cannot be zero.
  if (missing >= n - 1) return -1;
  const std::int32_t m = n - missing;
  for (std::int32_t c : counts)
    if (c == m) return 0;
  double squares = 0;
  for (std::int32_t c : counts)
    if (c > 0) {
      const double f = static_cast<double>(c) / m;
      squares += f * f;
    }
  theta = 1.0 / ComputeHarmonicA1Double(m);
  segregating = 1;
  // For A, A, A, T and a gap, m = 4 and the squares sum to 0.5625 + 0.0625 = 0.625, so the result
  // is 4/3 * 0.375 = 0.5: 3 of the 6 valid pairs differ. Theta is 1/(1 + 1/2 + 1/3) = 0.545.
  return static_cast<double>(m) / (m - 1) * (1 - squares);
}

void ComputePiAtIndividualSites() {
  try {
    const std::int32_t k = static_cast<std::int32_t>(RetainedSiteClass.Upper());
    double sites = static_cast<double>(RegionEnd) - RegionStart + 1;
    double sum_pi = 0, sum_theta = 0;
    std::int64_t segregating_sites = 0;
    for (std::int32_t r = 1; r <= k; ++r) {
      double theta = 0;
      std::int32_t segregating = 0;
      const double pi = ComputeSitePairwiseDifferences(r, theta, segregating);
      if (pi == -1) {
        sites -= 1;
      } else {
        sum_pi += pi;
        sum_theta += theta;
        segregating_sites += segregating;
      }
      (void)RaiseGauge(static_cast<int>(80.0 + 20.0 * r / k));
    }
    // In a region of 100 with one site short of two valid sequences and 2 dropped sites, the
    // divisor is 97.
    sites -= CompletelyExcludedSiteCount;
    const double pi = sites > 0 ? sum_pi / sites : 0.0;
    const double theta_site = sites > 0 ? sum_theta / sites : 0.0;
    std::string t = NewLine;
    t += NewLine + " Analysis at Individual Sites";
    t += NewLine + "   Number of sites analyzed: " + Format(sites, "0.00");
    t += NewLine + "   Number of polymorphic sites, S: " + CStr(static_cast<long long>(segregating_sites));
    t += NewLine + "   Average number of differences: " + Format(sum_pi, "0.000");
    t += NewLine + "   Nucleotide diversity, Pi: " + Format(pi, "0.00000");
    t += NewLine + "   Theta-W, per sequence: " + Format(sum_theta, "0.00000");
    t += NewLine + "   Theta-W, per site: " + Format(theta_site, "0.00000");
    AppendOutputText(t);
    // Shrinking the arrays gives up the screening, so ComputePiPairwiseDeletion has to run again
    // before another call.
    RetainedSiteMatrix.ReDim(1, 1);
    RetainedSiteClass.ReDim(1);
  } catch (const std::exception&) {
    FailPairwiseDeletion();
  }
}

// Reads the file's own matrix, so `site` is a file position and not a retained-site number as in
// ComputeSitePairwiseDifferences.
std::int16_t IsSiteMissingInMarkedSequences(std::int32_t site) {
  const char* column = std::as_const(FileSequenceMatrix).Site(site);
  for (std::int32_t j = 1; j <= FileNumSequences; ++j)
    if (MarkedSequences[j] == 1 && column[j] == '?') return 1;
  return 0;
}

}  // namespace velmo
