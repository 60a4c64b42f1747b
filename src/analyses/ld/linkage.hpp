#pragma once
// Linkage disequilibrium between the two-variant sites of the analysed set 1 over the selected
// region: the major and minor nucleotide of each site, D, D', R and R^2 of every pair of
// entering sites with the distance between them, Fisher's exact test and the chi-square test with
// the Bonferroni-type level, the summary statistics ZnS, Za, ZZ and Wall's B and Q, the pair table
// (grid window, a file for more than 16290 pairs, or none) and the regressions on distance.
//
// The run results live in data/run_state (LdSitesAnalyzed, PairwiseComparisonCount, the four
// significance counters, PairwiseOutputMode, ...). The computation leaves its summary block as
// the whole text of the text window; the run procedure puts the report head in front of it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "stats/regression.hpp"

namespace velmo {

// SiteVariantPair(s) = major then minor nucleotide of set 1 for every site of class 1 or 2 of
// the whole alignment (sequence 1's nucleotide is the major one on a tie). The caller sizes
// SiteVariantPair to 0..NumSites first.
void FindSiteVariantPairs();

// Whether a site of this class of set 1 enters a linkage run: two variants, and not a singleton
// when only parsimony-informative sites count (AnalysisOptionB 1).
[[nodiscard]] bool EntersLinkageRun(std::int16_t site_class);

// D and r of two two-variant sites from their 2 x 2 table of n sequences: n_AB carry the first
// nucleotide of both sites, n_Ab the first of site 1 and the second of site 2, and so on. D in
// single precision, r from it over the square root of the four nucleotide frequencies' product.
struct TwoSiteLinkage {
  std::int64_t difference = 0;  // n_AB n_ab - n_Ab n_aB, D's numerator
  float d = 0, r = 0;
  double p_A = 0, p_a = 0, p_B = 0, p_b = 0;  // the frequencies of the first and second nucleotides
};
[[nodiscard]] TwoSiteLinkage ComputeTwoSiteLinkage(std::int64_t n_AB, std::int64_t n_Ab, std::int64_t n_aB,
                                                   std::int64_t n_ab, std::int32_t n);

// The upper chi-square bound (returned) and the lower bound for a level alpha, from the table of
// one-degree-of-freedom quantiles around it.
[[nodiscard]] float ChiSquareCriticalForAlpha(double alpha, float& lower);

// The Bonferroni-type level of one pair among `pairs`: 1 - 0.95^(1/pairs).
[[nodiscard]] double LdBonferroniLevel(std::int32_t pairs);
// Whether a chi-square value gets the letter "B" at the level alpha_b: above 35 always, above the
// upper bound of the level, or between the bounds when its upper-tail probability is at most
// alpha_b (the tail is computed only there).
[[nodiscard]] bool IsChiSquareBonferroniSignificant(float chi_square, double alpha_b);

// The whole computation (AnalysisOptionA: tests 0 none, 1 Fisher, 2 chi-square, 3 both;
// AnalysisOptionB: 1 informative sites only). With the table in a file, `file` is the open
// table file afterwards; the run procedure completes and closes it. Every failure is handled
// here: its message, AnalysisFailed 1 and, when the run must end at once, LargeOutputDeclined 1
// with the output windows closed.
void ComputeLinkageDisequilibrium(std::int16_t& file);

// The running sums of the four regressions on distance (kilobases): |D|, |D'|, |D'| of the pairs
// with |D'| below 1, and R^2, added pair by pair in pair order.
struct LdRegressionSums {
  LinearRegressionSums d, d_prime, d_prime_partial, r2;
  void Add(double distance_kb, double abs_d, double abs_d_prime, double r_squared) {
    d.Add(distance_kb, abs_d);
    d_prime.Add(distance_kb, abs_d_prime);
    if (abs_d_prime != 1) d_prime_partial.Add(distance_kb, abs_d_prime);
    r2.Add(distance_kb, r_squared);
  }
};
// The regression text that closes the summary block (empty below three pairs); writes
// LdRegressionCoefficients rows 1 to 4 (intercept, slope) of the lines it computes.
[[nodiscard]] std::string FormatLdRegressionOnDistance(const LdRegressionSums& sums);

// The cells of a pair row: a value of D, D' or R in six characters (a blank or the minus sign,
// then three decimals); Fisher's P with its mark and "B" or a blank; the chi-square with its
// mark and "B" or nothing.
[[nodiscard]] std::string FormatLdValueCell(float value);
[[nodiscard]] std::string FormatLdFisherCell(float p, bool bonferroni);
[[nodiscard]] std::string FormatLdChiSquareCell(float chi_square, bool bonferroni);

// The significance block of the report head for AnalysisOptionA (empty without a test).
[[nodiscard]] std::string FormatLdSignificanceBlock();
// The report head of a run: the header of the net sites, the sites considered, the counts and
// the significance block, followed by its line break.
[[nodiscard]] std::string FormatLdSummaryHead(std::int32_t net_sites);

// What tests replace: Fisher's test of the pairs, and a call made before the run's structures
// are allocated (it may throw std::bad_alloc). Empty: the statistics library and nothing.
struct LdHooks {
  std::function<float(std::int32_t, std::int32_t, std::int32_t, std::int32_t, double&)> fisher;
  std::function<void()> before_allocation;
  // The regression sums in the code built for the baseline processor even where the processor
  // has 256-bit vectors (both give the same sums).
  bool baseline_sums = false;
  // The pair tables a run keeps before it forgets them all (0: its own bound), and the tables it
  // holds as each row starts, after any forgetting.
  std::size_t kept_tables = 0;
  std::function<void(std::size_t)> tables_held;
};
extern LdHooks ld_hooks;

}  // namespace velmo
