/*
 * Builds two reports on population size, one from pairwise differences and one from segregating
 * sites, and the table that ends both. Each report sets AnalysisOptionB (11 or 12, 21 or 22),
 * gathers the region values, publishes its text and calls ShowMismatchTable, which picks its
 * formulas by that code. The size-change models read their parameters from shared globals, so
 * ReadParameters must run before them. The reports catch failures, show a message and leave
 * AnalysisFailed at 1.
 */
#include "analyses/polymorphism/size_changes.hpp"

#include <cmath>
#include <exception>
#include <vector>

#include "analyses/polymorphism/pairwise.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/mismatch_counts.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "shell/enabling.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"
#include "shell/run_helpers.hpp"
#include "stats/numeric.hpp"
#include "stats/region_scans.hpp"
#include "stats/regression.hpp"

namespace velmo {

std::int16_t MismatchMaxDifference = 0;
double ObservedVarianceOfK = 0;
double SizeChangeThetaInitial = 0;
double SizeChangeThetaFinal = 0;
double SizeChangeTime = 0;
// Working copies of theta initial and time for the expansion formula. They hold 0.0000001 where
// the entered value is not above 0, because the formula takes their logarithms; the text still
// prints the entered values.
double ExpansionThetaInitial = 0;
double ExpansionTau = 0;
Array1<double> SnTimePoints;

namespace {

// The expansion formula of one run: ln j! summed upward, and F_d of both thetas filled lazily in
// the order of d, so that an overflow comes at the same row as the formula written out.
struct ExpansionCache {
  // Entry j is ln j!, and the seed is ln 0! = 0.
  std::vector<double> log_factorial{0.0};
  std::vector<double> initial, final_;
  bool failed_shown = false;
};
ExpansionCache expansion;

// The single-precision running sums ln 1 + ... + ln m of Sn(t), added upward.
std::vector<float> sn_log_sums{0.0f};

const StateReset reset_size_changes([] {
  MismatchMaxDifference = 0;
  ObservedVarianceOfK = SizeChangeThetaInitial = SizeChangeThetaFinal = SizeChangeTime = 0;
  ExpansionThetaInitial = ExpansionTau = 0;
  SnTimePoints.Erase();
  expansion = {};
});

const std::string& NL() { return NewLine; }

// Extends the table up to m and returns ln m!; m must not be negative. From the seed alone, m = 3
// appends three sums, the last being ln 6, about 1.792.
float LogSum(std::int64_t m) {
  while (static_cast<std::int64_t>(sn_log_sums.size()) <= m) {
    const auto k = static_cast<double>(sn_log_sums.size());
    sn_log_sums.push_back(static_cast<float>(sn_log_sums.back() + std::log(k)));
  }
  return sn_log_sums[static_cast<std::size_t>(m)];
}

void NoPolymorphism(const char* what) {
  MsgBox("Input data file: " + DataFileShortName + NL() + NL() + "No polymorphisms in the data !" + NL() + what,
         MsgButtons::OK, MsgIcon::Information);
  AnalysisFailed = 1;
}

void ReadParameters() {
  SizeChangeThetaInitial = Val(Form9Choice.ThetaInitial);
  SizeChangeThetaFinal = Val(Form9Choice.ThetaFinal);
  SizeChangeTime = Val(Form9Choice.Tau);
}

bool GrowthDecline() { return Form9Choice.CodingAndNoncoding == 1; }

}  // namespace

// Works in logarithms so that theta^i cannot overflow on its own for a large i. The negated test
// also turns away a NaN. With theta = 1 the values for i = 0, 1, 2 are 0.5, 0.25 and 0.125.
double ComputeConstantSizeMismatchProb(double theta, std::int32_t i) {
  if (!(theta > 0)) RaiseError(kErrInvalidCall);
  return std::exp(i * std::log(theta) - (i + 1.0) * std::log(1 + theta));
}

// Starts from the constant-size value for theta final and adds the differences F(initial) -
// F(final) at i - j, weighted by tau^j / j! and scaled by exp(-tau (1 + 1 / theta final)). With
// tau near 0 only j = 0 counts, and the result tends to the value for theta initial.
float ComputeExpectedMismatchExpansion(std::int32_t i) {
  try {
    const double t0 = ExpansionThetaInitial, t1 = SizeChangeThetaFinal, tau = ExpansionTau;
    double total = 0;
    if (t1 > 0) {
      auto& lf = expansion.log_factorial;
      while (static_cast<std::int32_t>(lf.size()) <= i) lf.push_back(lf.back() + std::log(static_cast<double>(lf.size())));
      // The cached values belong to one pair of thetas, so the cache has to be emptied before
      // either changes; ReportMismatchDistribution does this at its start.
      while (static_cast<std::int32_t>(expansion.initial.size()) <= i) {
        const auto d = static_cast<std::int32_t>(expansion.initial.size());
        expansion.initial.push_back(ComputeConstantSizeMismatchProb(t0, d));
        expansion.final_.push_back(ComputeConstantSizeMismatchProb(t1, d));
      }
      for (std::int32_t j = 0; j <= i; ++j) {
        // tau must be above 0: at j = 0 a zero tau would give 0 times minus infinity, a NaN.
        const double weight = CheckFinite(std::exp(j * std::log(tau) - lf[static_cast<std::size_t>(j)]));
        total += weight * (expansion.initial[static_cast<std::size_t>(i - j)] - expansion.final_[static_cast<std::size_t>(i - j)]);
      }
      total = CheckFinite(total * std::exp(-(1 / t1 + 1) * tau));
    }
    return CSng(ComputeConstantSizeMismatchProb(t1, i) + total);
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    if (!expansion.failed_shown) {
      expansion.failed_shown = true;
      MsgBox("Error in Expansion Module. Value too big !", MsgButtons::OK, MsgIcon::Exclamation);
    }
    return 0;
  }
}

// The total equals the sum of the other two parts. For n = 10 and k = 2 the divisor is 1036 and
// the numerators are 1564, 1264 and 300, which gives about 1.510, 1.220 and 0.290.
ExpectedKVariances ComputeExpectedKVariancesNoRecombination(std::int64_t n, double k) {
  const std::int64_t d = 11 * n * n - 7 * n + 6;
  const auto nd = static_cast<double>(n);
  ExpectedKVariances v;
  v.total = Divide(3 * nd * (nd + 1) * k + 2 * (nd * nd + nd + 3) * k * k, static_cast<double>(d));
  v.stochastic = Divide((3 * nd * nd - 3 * nd + 2) * k + 2 * nd * (nd - 1) * k * k, static_cast<double>(d));
  v.sampling = Divide((6 * nd - 2) * k + 2 * (2 * nd + 3) * k * k, static_cast<double>(d));
  return v;
}

void ComputeObservedMismatchDistribution() {
  const std::int64_t n = AnalysisSampleSize;
  MismatchCounts.ReDim(0);
  MismatchMaxDifference = 0;
  const double pairs = static_cast<double>(n) * static_cast<double>(n - 1) / 2;
  PairwiseComparisonCount = CheckInt32(static_cast<long long>(pairs));
  const double k = RegionDiversitySum;
  double squares = 0;
  ForEachPairDifference(
      [&](std::int32_t, std::int32_t, std::uint32_t d) {
        // k is a double, so an unsigned d below k gives a negative difference instead of wrapping
        // around.
        squares += (d - k) * (d - k);
        if (static_cast<long long>(d) > MismatchMaxDifference) {
          // The array grows before the count is added, and the classes counted so far are
          // preserved; the largest difference has to fit in 16 bits.
          MismatchMaxDifference = CheckInt16(d);
          MismatchCounts.ReDimPreserve(d);
        }
        MismatchCounts[d] += 1;
      },
      [&](std::int32_t, std::int64_t done) {
        (void)RaiseGauge(static_cast<int>(Int(static_cast<double>(done) / PairwiseComparisonCount * 50)));
      });
  // The divisor is the number of pairs less 1. Two sequences make a single pair, which would
  // divide by 0, so the variance is set to 0.
  ObservedVarianceOfK = n == 2 ? 0.0 : squares / (pairs - 1);
}

void ReportMismatchDistribution() {
  try {
    expansion = {};
    AnalysisTitles(15) = "Pairwise No. of Differences";
    const bool growth = GrowthDecline();
    if (growth) {
      AnalysisOptionB = 12;
      ReadParameters();
      ExpansionTau = SizeChangeTime > 0 ? SizeChangeTime : 0.0000001;
      ExpansionThetaInitial = SizeChangeThetaInitial > 0 ? SizeChangeThetaInitial : 0.0000001;
    } else {
      AnalysisOptionB = 11;
    }
    const std::int32_t n = AnalysisSampleSize = Set1SequenceCount;
    const std::int32_t net = CountNetSitesAndDiversity(RegionStart, RegionEnd);
    const double k = RegionDiversitySum;
    const std::int32_t s = RegionPolymorphicSites;
    // Below, k is a divisor and also the theta of the constant-size model, so it must not be 0
    // from here on.
    if (k == 0) {
      NoPolymorphism("Can't compute the pairwise number of differences.");
      return;
    }
    ComputeObservedMismatchDistribution();

    const auto nd = static_cast<double>(n);
    const ExpectedKVariances none = ComputeExpectedKVariancesNoRecombination(n, k);
    const double free_total = Divide((nd + 1) * k, 3 * nd - 3);
    const double free_stochastic = k / 3;
    const double free_sampling = Divide(2 * k, 3 * nd - 3);
    const double pi = Divide(k, net);
    const double observed_cv = (1 + 1 / (4 * nd)) * Sqr(ObservedVarianceOfK) / k;
    const std::int32_t m = MismatchMaxDifference;
    const double pairs = nd * (nd - 1) / 2;
    const auto f = [&](std::int32_t d) { return MismatchCounts[d] / pairs; };
    // Sums the squared steps between neighbouring classes. Three pairs with 1, 1 and 2 differences
    // have frequencies 0, 2/3 and 1/3, so the loop gives 4/9 + 1/9 and the closing step adds 1/9.
    float r = 0;
    for (std::int32_t d = 1; d <= m; ++d) {
      const double step = f(d) - f(d - 1);
      r = static_cast<float>(r + step * step);
    }
    // The class after the largest difference is empty, so the fall from f(m) to 0 is the last
    // step.
    r = static_cast<float>(r + f(m) * f(m));
    double error = 0, expected_before = 0;
    for (std::int32_t d = 0; d < m; ++d) {
      const double e = ComputeConstantSizeMismatchProb(k, d);
      error += std::fabs(f(d) - e);
      expected_before += e;
    }
    // The last class takes all the expected probability left, so that the expected values add up
    // to 1. With k = 1 and m = 2 they are 0.5, 0.25 and 0.25.
    error += std::fabs(f(m) - (1 - expected_before));
    const float r2 = static_cast<float>(ComputeR2FromData(k));

    // Theta initial is the root of the variance in excess of k, and tau is what remains of k. With
    // k = 2, a variance of 3 gives 1 and 1; a variance of 11 gives 3 and a tau of -1, which is
    // raised to 0.
    EstimatedThetaInitial = ObservedVarianceOfK - k > 0 ? Sqr(ObservedVarianceOfK - k) : 0;
    EstimatedTau = k - EstimatedThetaInitial;
    if (EstimatedTau < 0) EstimatedTau = 0;
    EstimatedThetaFinal = 1000;

    const std::string& nl = NL();
    std::string t = FormatOutputHeader(net);
    t += nl + nl + " Number of polymorphic (segregating) sites, S: " + CStr(s);
    t += nl + nl + " Observed values:";
    t += nl + "    Nucleotide diversity, Pi: " + Format(pi, "0.00000");
    t += nl + "    Average Number of Pairwise Differences, k: " + Format(k, "0.000");
    t += nl + "    Observed variance of k: " + Format(ObservedVarianceOfK, "0.0000");
    t += nl + "    Observed C.V. of k: " + Format(observed_cv, "0.0000");
    t += nl + "    Raggedness statistic r: " + Format(r, "0.0000");
    t += nl + "    Mean Absolute Error, MAE: " + Format(error, "0.0000");
    t += nl + "    Quillet and Tarsel, R2 statistic: " + Format(r2, "0.0000");
    t += nl + nl + " Expected values:";
    t += nl + "    Expected Total variance of k (no recombination), V(k): " + Format(none.total, "0.000");
    t += nl + "       Expected C.V. of k (no recombination): " + Format(Sqr(none.total) / k, "0.0000");
    t += nl + "    Expected Stochastic variance of k (no recombination), Vst(k): " + Format(none.stochastic, "0.000");
    t += nl + "    Expected Sampling variance of k (no recombination), Vs(k): " + Format(none.sampling, "0.000");
    t += nl + nl + "    Expected Total variance of k (free recombination), V(k): " + Format(free_total, "0.000");
    t += nl + "       Expected C.V. of k (free recombination): " + Format(Sqr(free_total) / k, "0.0000");
    t += nl + "    Expected Stochastic variance of k (free recombination), Vst(k): " + Format(free_stochastic, "0.000");
    t += nl + "    Expected Sampling variance of k (free recombination), Vs(k): " + Format(free_sampling, "0.000");
    t += nl + nl + " Parameters Estimation by letting Theta Final as infinite ";
    t += nl + "    Estimate of Theta Initial: " + Format(EstimatedThetaInitial, "0.000");
    t += nl + "    Estimate of Tau: " + Format(EstimatedTau, "0.000");
    if (growth) {
      t += nl + nl + " ====  Expected Values for Population Size Changes  =====";
      t += nl + "    Theta Initial: " + Format(SizeChangeThetaInitial, "0.000");
      t += nl + "    Theta Final: " + Format(SizeChangeThetaFinal, "0.000");
      t += nl + "    Tau = 2ut: " + Format(SizeChangeTime, "0.000");
    } else {
      t += nl + nl + " ====  Expected Values for Constant Population Size  =====";
    }
    result_output().SetText(t);

    std::int32_t last = CheckInt16(static_cast<long long>(MismatchMaxDifference) + 10);
    // Keeps the largest difference plus 10, before the table is made longer below.
    AuxResultCount = static_cast<std::int16_t>(last);
    if (last < 20) last = 20;
    // A model tail still above 0.01 in the last row earns ten more rows. A largest difference of 7
    // gives 17, raised to 20; k = 5 has about 0.004 there and leaves it, while k = 10 has about
    // 0.014 and makes it 30.
    if (ComputeConstantSizeMismatchProb(k, last) > 0.01) last += 10;
    if (growth) {
      // With a size change the table runs at least to 25 plus the smaller of time and theta final:
      // time 8 and theta final 50 ask for class 33.
      const double smaller = SizeChangeTime >= SizeChangeThetaFinal ? SizeChangeThetaFinal : SizeChangeTime;
      if (25 + smaller > last) last = CheckInt32(static_cast<long long>(Int(25 + smaller)));
    }
    // The table reads a count for each class up to the last one, so the array is stretched first.
    MismatchCounts.ReDimPreserve(last);
    ShowMismatchTable(last);
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    MsgBox("Error computing the Pairwise number of Differences", MsgButtons::OK, MsgIcon::Exclamation);
  }
}

// Takes the equilibrium value a1 * theta final and adds the effect of the old theta, which fades
// as a sum of exponentials in t. For n = 2, thetas 1 and 10 with t = 2 give 10 - 9 exp(-1), about
// 6.689.
double ComputeExpectedSegregatingSitesSn(double t, std::int32_t n) {
  const double t0 = SizeChangeThetaInitial, t1 = SizeChangeThetaFinal;
  const float a1 = ComputeHarmonicA1(n);
  if (t / 2 == 0) return static_cast<float>(a1 * t0);
  float sum = 0;
  const float n_minus_1 = LogSum(n - 1);
  // Stopping at n / 2 keeps n - 2i at 0 or above, as LogSum needs.
  for (std::int64_t i = 1; i <= n / 2; ++i) {
    // For n = 2 the coefficient is exactly 1, so its logarithm stays 0 without rounding. Otherwise
    // the factorials are combined as logarithms, since they would overflow for large n. For n = 3
    // the one coefficient is 3 * 4 * 3 / 24 = 1.5.
    float li = 0;
    if (n != 2)
      li = static_cast<float>(std::log(4.0 * i - 1) + 2.0 * n_minus_1 + std::log(static_cast<double>(n)) -
                              LogSum(n - 2 * i) - LogSum(n + 2 * i - 1) - std::log(static_cast<double>(i)) -
                              std::log(2.0 * i - 1));
    const float exponent = static_cast<float>(li - (t / 2) * static_cast<double>(i) * static_cast<double>(2 * i - 1));
    sum = static_cast<float>(sum + std::exp(static_cast<double>(exponent)));
  }
  return static_cast<float>(a1 * t1 + (t0 - t1) * sum);
}

// Folding joins classes i and n - i, hence two terms; i must lie from 1 to n - 1. At i = n / 2
// both terms mean the same class, and the caller has to halve the result.
float ComputeExpectedFoldedFrequency(std::int32_t i, float a1) {
  const auto sum = static_cast<float>(1.0 / (AnalysisSampleSize - i) + 1.0 / i);
  return static_cast<float>(sum / a1);
}

// Mode 1 overwrites MismatchCounts, so it must not run while a spectrum there is still needed;
// mode 2 leaves that array alone.
void BuildSnTableAxes(std::int16_t mode) {
  if (mode == 1) {
    MismatchCounts.ReDim(12);
    const std::int32_t sizes[] = {2, 5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    for (int i = 0; i < 12; ++i) MismatchCounts[i + 1] = sizes[i];
  } else if (mode == 2) {
    SnTimePoints.ReDim(19);
    // Entry 1 stays 0; entries 2 to 11 run from 0.2 to 2.0, and the next loop goes on from 3 to 10
    // in steps of 1.
    for (int i = 2; i <= 11; ++i) SnTimePoints[i] = SnTimePoints[i - 1] + 0.2;
    for (int i = 12; i <= 19; ++i) SnTimePoints[i] = i - 9;
  }
}

void ReportSegregatingSitesAfterSizeChange() {
  try {
    AnalysisTitles(15) = "Segregating Sites";
    const bool growth = GrowthDecline();
    if (growth) {
      AnalysisOptionB = 22;
      ReadParameters();
    } else {
      AnalysisOptionB = 21;
    }
    const std::int32_t n = AnalysisSampleSize = Set1SequenceCount;
    const std::int32_t net = CountNetSitesAndDiversity(RegionStart, RegionEnd);
    const double k = RegionDiversitySum;
    const std::int32_t s = RegionPolymorphicSites;
    if (s == 0) {
      NoPolymorphism("Can't compute the polymorphism frequency spectrum.");
      return;
    }
    (void)RaiseGauge(1);
    // MismatchCounts has two uses here: sample sizes for the text after a size change, or the
    // folded spectrum that the table reads as observed counts.
    if (growth)
      BuildSnTableAxes(1);
    else
      ComputeFoldedSiteFrequencySpectrum();

    const std::string& nl = NL();
    std::string text = FormatOutputHeader(net);
    text += nl + " Number of polymorphic (segregating) sites, S: " + CStr(s) + nl;
    text += nl + " Nucleotide diversity, Pi: " + Format(Divide(k, net), "0.00000") + nl;
    text += " Average Number of Pairwise Differences, k: " + Format(k, "0.000");
    if (growth) {
      const double t0 = SizeChangeThetaInitial, t1 = SizeChangeThetaFinal, t = SizeChangeTime;
      text += nl + nl + "=================== Population Size Change ===================";
      text += nl + " Theta Initial: " + Format(t0, "0.000");
      text += nl + " Theta Final: " + Format(t1, "0.000");
      text += nl + " Time: " + Format(t, "0.000") + "N generations";
      const double sn = ComputeExpectedSegregatingSitesSn(t, n);
      text += nl + nl + " Expected Number of Segregating sites among " + CStr(n) + " sequences, Sn(t): " + Format(sn, "0.000");
      text += nl + "      Value of Sn(t)/a1 : " + Format(Divide(sn, ComputeHarmonicA1(n)), "0.000");
      const double s2 = ComputeExpectedSegregatingSitesSn(t, 2);
      text += nl + " Expected Number of Segregating sites among " + CStr(2) + " sequences, S2(t): " + Format(s2, "0.000");
      text += nl + "             (i.e. the average number of pairwise differences)";
      text += nl + "      Value of S2(t)/a1 : " + Format(Divide(s2, ComputeHarmonicA1(2)), "0.000");
      (void)RaiseGauge(10);
      text += nl + nl + " Expected number of segregating sites, Sn(t), and expected value of Sn(t)/a1";
      text += nl + "   among a sample of n DNA sequences after " + Format(t, "0.00") + "N generations:";
      text += nl + nl + "       n" + "\t" + "Sn(t)    Sn(t)/a1" + nl;
      for (int row = 1; row <= 12; ++row) {
        const std::int16_t m = CheckInt16(MismatchCounts[row]);
        const double snm = ComputeExpectedSegregatingSitesSn(t, m);
        text += FormatText(CStr(m), "@@@@@@@@") + "\t" + Format(snm, "0.000") + "     " +
                Format(Divide(snm, ComputeHarmonicA1(m)), "0.000") + nl;
        if (row == 8) (void)RaiseGauge(20);
      }
      (void)RaiseGauge(30);
      text += nl + " At equilibrium with theta = " + Format(t1, "0.000") + "  the expected number of segregating sites ";
      text += nl + "   among 2 sequences (=the average number of pairwise differences) is " + Format(t1, "0.000");
      text += nl + nl + " Note:  a1  is the sum of (1/i) from i=1 to n-1";
      text += nl + "________________________________________________________________________";
      text += nl + nl + " Table: ";
      text += nl + " Expected values of Sn(t)/a1 for samples of n=2 and n=" + CStr(n) + " DNA sequences";
      text += nl + "   after N generations.";
    }
    result_output().SetText(text);
    // A folded spectrum has classes 1 to n / 2, rounded down; a size change has one row for each
    // time point.
    const std::int32_t last = growth ? 19 : n / 2;
    BuildSnTableAxes(2);
    ShowMismatchTable(last);
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    MsgBox("Error computing Segregating sites in stable and expanding populations", MsgButtons::OK,
           MsgIcon::Exclamation);
  }
}

// Cuts one decimal from the mask for each further digit of the whole part: 0.25 prints as 0.25000,
// and 12.3456 keeps four decimals. Digits beyond the sixth cut no more, and a minus sign is not
// counted.
std::string FormatTableValue(double value) {
  const double whole = std::floor(std::fabs(value));
  int digits = 1;
  for (double v = whole; v >= 10; v /= 10) ++digits;
  if (digits > 6) digits = 6;
  return Format(value, std::string("0.00000").substr(0, static_cast<std::size_t>(8 - digits)));
}

void ShowMismatchTable(std::int32_t last) {
  if (last > 16350) {
    MsgBox("Output too big to be displayed on the screen !" + NL() + NL() + "There are " + CStr(last) + "rows !",
           MsgButtons::OK, MsgIcon::Exclamation);
    AnalysisFailed = 1;
    return;
  }
  const std::int16_t mode = AnalysisOptionB;
  const bool mismatch = mode == 11 || mode == 12;
  const std::int32_t n = AnalysisSampleSize;
  OutputHasGrid = 1;
  ResultGrid g;
  // The pairwise table starts at class 0 and so needs one row more than last; the others start at
  // 1.
  const std::int32_t data_rows = mismatch ? last + 1 : last;
  g.Resize(data_rows < MinGridRows ? MinGridRows + 1 : data_rows + 1, 3);
  g.width = 3800;
  g.fixed_cols = 1;
  g.col_widths = {1250, 1100, 1100};
  g.fixed_alignment = {3, 3, 3};
  g.col_alignment = {3, 3, 3};
  g.scroll_bars = data_rows < MinGridRows ? 0 : 2;
  if (mismatch) {
    g.Cell(0, 0) = "Differences";
    g.Cell(0, 1) = "Freq. Obs.";
    g.Cell(0, 2) = "Freq. Exp.";
  } else if (mode == 21) {
    g.Cell(0, 0) = "Segreg. i";
    g.Cell(0, 1) = "Freq. Obs.";
    g.Cell(0, 2) = "Freq. Exp.";
  } else {
    g.Cell(0, 0) = "Time (N gen)";
    g.Cell(0, 1) = "n = 2";
    g.Cell(0, 2) = "n = " + CStr(n);
  }
  GraphData.ReDim(2, mismatch ? last + 1 : last);
  // The product is formed in double because n (n - 1) passes the 32-bit range from 46,342
  // sequences on.
  const double denominator = mismatch ? static_cast<double>(n) * (n - 1) / 2 : RegionPolymorphicSites;
  float a1 = 0;
  if (mode == 21)
    for (std::int32_t i = 1; i < n; ++i) a1 = static_cast<float>(a1 + 1.0 / i);
  const double k = RegionDiversitySum;
  const std::string blanks(7, ' ');
  bool stopped = false;
  for (std::int32_t x = mismatch ? 0 : 1; x <= last; ++x) {
    const std::int32_t row = mismatch ? x + 1 : x;
    double y1 = 0;
    float y2 = 0;
    if (mode == 22) {
      const double time = SnTimePoints[x];
      g.Cell(row, 0) = FormatText(Format(time, "0.0"), "@@@@@") + blanks;
      GraphData(0, x) = static_cast<float>(time);
      y1 = ComputeExpectedSegregatingSitesSn(time, 2) / ComputeHarmonicA1(2);
      y2 = static_cast<float>(ComputeExpectedSegregatingSitesSn(time, CheckInt16(n)) / ComputeHarmonicA1(n));
    } else {
      g.Cell(row, 0) = FormatText(CStr(x), "@@@@@") + blanks;
      y1 = MismatchCounts[x] / denominator;
      if (mode == 11) y2 = static_cast<float>(ComputeConstantSizeMismatchProb(k, x));
      if (mode == 12) y2 = ComputeExpectedMismatchExpansion(x);
      if (mode == 21) {
        y2 = ComputeExpectedFoldedFrequency(x, a1);
        // For an even n the middle class pairs with itself and was counted twice. With n = 4 the
        // values 0.727 and 0.545 / 2 = 0.273 then add up to 1.
        if (x == last && n % 2 == 0) y2 = y2 / 2;
      }
    }
    GraphData(1, x) = static_cast<float>(y1);
    GraphData(2, x) = y2;
    g.Cell(row, 1) = FormatTableValue(y1) + "   ";
    g.Cell(row, 2) = FormatTableValue(y2);
    (void)RaiseGauge(static_cast<int>(Int(static_cast<double>(x + 1) / (last + 1) * 50 + 50)));
    // The expansion model sets this flag when it fails. The rows up to this one are still shown,
    // but the graph settings after the loop are then left unchanged.
    if (AnalysisFailed == 1) {
      stopped = true;
      break;
    }
  }
  result_output().SetGrid(g);
  if (stopped) return;
  GraphPointCount = last;
  SetToolbarState(57);
  GraphKind = 15;
}

}  // namespace velmo
