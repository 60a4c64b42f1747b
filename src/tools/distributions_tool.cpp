/*
 * Takes the box texts of a four-tab distributions window through checking, computation and
 * reporting. A run first brings the hypergeometric margins up to date, because the check reads the
 * sample size from them. The check then normalises the decimal box of the active tab and returns
 * the first refusal code that applies, or -1. Only an accepted tab is computed, and its text goes
 * into the window state and, with the inputs, into the global ReportText. InputRejected carries a
 * refusal from the message to the run, which resets it and restores the example boxes.
 */
#include "tools/distributions_tool.hpp"

#include <algorithm>
#include <cmath>

#include "coalescent/ewens_fu.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/keys.hpp"
#include "shell/tool_reports.hpp"
#include "stats/distributions.hpp"
#include "tools/tool_refusal.hpp"

namespace velmo {

DistributionFuFs distribution_fu_fs = &ComputeFuFs;

namespace {

constexpr std::int32_t kElementLimit = 32767;
constexpr std::int32_t kEwensSampleLimit = 500;

// A count box for the computation: its text passed the check, so it is digits (or empty: 0).
std::int32_t Count(const DistributionBoxes& b, int i) {
  const std::string& t = b.counts[static_cast<std::size_t>(i)];
  std::int32_t v = 0;
  return t.empty() || !ReadWholeNumber(t, v) ? 0 : v;
}
// A margin that cannot be read as a whole number counts as 0.
std::int32_t Margin(const DistributionBoxes& b, int i) {
  std::int32_t v = 0;
  return ReadWholeNumber(b.margins[static_cast<std::size_t>(i)], v) ? v : 0;
}
double Decimal(const DistributionBoxes& b, int i) { return Val(b.decimals[static_cast<std::size_t>(i)]); }

// The boxes of each tab: its count boxes and its decimal box (-1 none).
struct TabBoxes {
  // Unused places hold 0, which is also the index of a real box, so only count_number tells how
  // many entries apply.
  std::array<int, 4> counts;
  int count_number;
  int decimal;
};
// The rows follow the tab constants: binomial n and k, the four hypergeometric counts, Poisson k,
// then Ewens n and k.
constexpr TabBoxes kTabBoxes[4] = {
    {{6, 7, 0, 0}, 2, 0},
    {{1, 2, 3, 4}, 4, -1},
    {{8, 0, 0, 0}, 1, 1},
    {{0, 5, 0, 0}, 2, 2},
};

// Text that the boxes' key filters could not have typed (pasted).
bool HoldsPastedText(const DistributionBoxes& b, int tab) {
  const TabBoxes& t = kTabBoxes[tab];
  for (int j = 0; j < t.count_number; ++j)
    if (!IsDigitsText(b.counts[static_cast<std::size_t>(t.counts[static_cast<std::size_t>(j)])])) return true;
  return t.decimal >= 0 && !IsDecimalKeysText(b.decimals[static_cast<std::size_t>(t.decimal)]);
}

// Normalises decimal box i in place; false when it holds two separators.
bool NormalizeBox(DistributionBoxes& b, int i) {
  // Works on a copy, so a refused text stays in the box as it was.
  std::string text = b.decimals[static_cast<std::size_t>(i)];
  if (!NormalizeDistributionDecimal(text)) return false;
  b.decimals[static_cast<std::size_t>(i)] = text;
  return true;
}

// The order of the tests decides which message appears when several apply. An empty p reads as 0
// and gives 25. Since k may not exceed n, the limit on n bounds k as well.
std::int16_t CheckBinomial(DistributionBoxes& b) {
  if (!NormalizeBox(b, 0)) return 27;
  const double p = Decimal(b, 0);
  if (p >= 1) return 26;
  if (p <= 0) return 25;
  if (Count(b, 7) > Count(b, 6)) return 27;
  if (Count(b, 6) >= kElementLimit) return 4;
  return -1;
}

// Both groups must be non-empty, and neither part of the sample may exceed its group. The last
// limit on K + NK therefore bounds the sample too; the sum is taken in 64 bits because each box
// may hold a large 32-bit number.
std::int16_t CheckHypergeometric(const DistributionBoxes& b) {
  const std::int32_t K = Count(b, 1), NK = Count(b, 2), k = Count(b, 3), nk = Count(b, 4);
  if (K == 0 || NK == 0) return 27;
  if (k > K) return 27;
  if (nk > NK) return 27;
  if (k > Margin(b, 2)) return 27;
  if (static_cast<long long>(K) + NK >= kElementLimit) return 4;
  return -1;
}

std::int16_t CheckPoisson(DistributionBoxes& b) {
  if (!NormalizeBox(b, 1)) return 27;
  if (Decimal(b, 1) <= 0) return 24;
  if (Count(b, 8) >= kElementLimit) return 4;
  return -1;
}

// k is compared with n before either is checked against its own limits, so n = 1 with k = 2 gives
// 10, while n = 1 with k = 1 reaches the last test and gives 2.
std::int16_t CheckEwens(DistributionBoxes& b) {
  if (!NormalizeBox(b, 2)) return 27;
  if (Decimal(b, 2) <= 0) return 13;
  const std::int32_t n = Count(b, 0), k = Count(b, 5);
  if (k > n) return 10;
  if (k < 1) return 12;
  if (n > kEwensSampleLimit) return 11;
  if (n < 2) return 2;
  return -1;
}

// The three lines of the binomial, hypergeometric and Poisson tabs (two when k is 0).
std::string MomentsText(std::int32_t k, float p, float lower_tail, float mean, float variance) {
  const double sd = std::sqrt(static_cast<double>(variance));
  std::string t = " P [X = " + CStr(k) + "] = " + Format(p, "0.000000");
  // For k = 0 there is no smaller value, so the line for the lower tail is left out.
  if (k > 0) t += NewLine + " P [X < " + CStr(k) + "] = " + Format(lower_tail, "0.000000");
  t += NewLine + " Expected value, E[X] = " + Format(mean, "0.000");
  t += NewLine + " Variance, var [X] = " + Format(variance, "0.000") + "   (SD = " + Format(sd, "0.000") + ")";
  return t;
}

}  // namespace

// The margins must agree with the counts: 2 is k, 40 is 4 + 36 and 6 is 2 + 4.
DistributionBoxes DistributionExampleBoxes() {
  DistributionBoxes b;
  b.counts = {"5", "4", "36", "2", "4", "2", "5", "4", "2"};
  b.decimals = {"0.4", "1.8", "10"};
  b.margins = {"2", "40", "6"};
  return b;
}

bool NormalizeDistributionDecimal(std::string& text) { return NormalizeDecimalText(text); }

void FilterDistributionRealKey(int& key) {
  DiscardRefusedKey(key, DecimalBoxKeyAccepted);
}

void UpdateDistributionMargins(DistributionBoxes& b, int index) {
  std::string& own = b.counts[static_cast<std::size_t>(index)];
  if (own.empty()) own = '0';
  std::int32_t K = 0, NK = 0, k = 0, nk = 0, n = 0;
  // The five numbers are read before anything is written, so a failed reading leaves the other
  // boxes and the margins untouched.
  if (!ReadWholeNumber(b.counts[1], K) || !ReadWholeNumber(b.counts[2], NK) || !ReadWholeNumber(b.counts[3], k) ||
      !ReadWholeNumber(b.counts[4], nk) || !ReadWholeNumber(b.margins[2], n))
    return;
  // Changing k keeps the sample size: with n = 6, k = 3 sets box 4 to 3. A k of 8 would put -2
  // there, and the check then refuses the tab with code 27 because k exceeds n.
  if (index == 3) b.counts[4] = CStr(static_cast<long long>(n) - k);
  if (index == 4) b.margins[2] = CStr(static_cast<long long>(k) + nk);
  b.margins[1] = CStr(static_cast<long long>(K) + NK);
  b.margins[0] = CStr(k);
}

std::int16_t CheckDistributionTab(DistributionBoxes& b, int tab) {
  // Count reads an empty box as 0, so missing hypergeometric data has to be caught before the
  // numeric tests.
  if (tab == kHypergeometricTab)
    for (int i = 1; i <= 4; ++i)
      if (b.counts[static_cast<std::size_t>(i)].empty()) return 0;
  // This must precede the numeric tests, since Count turns unreadable text into 0 and would hide
  // it.
  if (HoldsPastedText(b, tab)) return 27;
  switch (tab) {
    case kBinomialTab: return CheckBinomial(b);
    case kHypergeometricTab: return CheckHypergeometric(b);
    case kPoissonTab: return CheckPoisson(b);
    default: return CheckEwens(b);
  }
}

void ShowDistributionInputError(std::int16_t code) {
  switch (code) {
    case 0: ShowToolRefusal("Missing data"); break;
    case 2: ShowToolRefusal("The minimum number of sequences is two"); break;
    case 4: ShowToolRefusal("The total number of elements must be lower than 32767"); break;
    case 10: ShowToolRefusal("The total number of haplotypes must be equal or lower than the sample size"); break;
    case 11: ShowToolRefusal("The sample size must be lower than 501"); break;
    case 12: ShowToolRefusal("The minimum number of haplotypes is one"); break;
    case 13: ShowToolRefusal("Theta must be higher than 0"); break;
    case 24: ShowToolRefusal("The lambda value must be higher than 0"); break;
    case 25: ShowToolRefusal("The p-value must be higher than 0"); break;
    case 26: ShowToolRefusal("The p-value must be lower than 1"); break;
    // Code 27 has no case of its own and ends here.
    default: ShowToolRefusal("Invalid number"); break;
  }
}

std::string HypergeometricDrawing(const DistributionBoxes& b) {
  const std::string* cells[] = {&b.counts[1], &b.margins[0], &b.counts[2], &b.counts[4], &b.margins[1], &b.margins[2]};
  std::size_t w = 0;
  // The widest of the six texts sets a common cell width, so the boxes line up whatever the number
  // of digits.
  for (const std::string* c : cells) w = std::max(w, c->size());
  const std::size_t l = b.counts[3].size();
  const std::string mask(w, '@');
  // When all six texts are empty the mask is empty too, and the text is used as it is.
  const auto cell = [&mask](const std::string& x) { return mask.empty() ? x : FormatText(x, mask); };
  // The lower box moves right by one column from width 3 and by another from width 5, which keeps
  // it near the middle of the fraction bar.
  const std::string indent = std::string(l, ' ') + (w > 2 ? " " : "") + (w > 4 ? " " : "");
  const std::string top = std::string(14 + l, ' ');
  std::string t;
  t += top + "|" + cell(b.counts[1]) + "|   |" + cell(b.counts[2]) + "|" + NewLine;
  t += top + "|" + cell(b.margins[0]) + "|   |" + cell(b.counts[4]) + "|" + NewLine;
  t += " P [X = " + b.counts[3] + "] = " + " _________";
  // The bar has 9 + 2w characters and the row above it 7 + 2w, so it sticks out by one column on
  // each side: 13 against 11 for w = 2.
  for (std::size_t i = 0; i < w; ++i) t += "__";
  t += NewLine;
  t += std::string(17, ' ') + indent + "|" + cell(b.margins[1]) + "|" + NewLine;
  t += std::string(17, ' ') + indent + "|" + cell(b.margins[2]) + "|";
  return t;
}

DistributionOutcome RunDistributionOk(DistributionBoxes& b, int tab, int last_count_box,
                                      DistributionWindowState& state) {
  // The box that had the focus may not have been processed yet. Repeating the update is harmless,
  // as a second pass gives the same values.
  UpdateDistributionMargins(b, last_count_box);
  if (const std::int16_t code = CheckDistributionTab(b, tab); code >= 0) ShowDistributionInputError(code);
  // The flag, not the code, decides here. It is reset at once so that it cannot refuse the next
  // run, and returning before the busy indicator starts leaves nothing to switch off.
  if (InputRejected != 0) {
    InputRejected = 0;
    b = DistributionExampleBoxes();
    return DistributionOutcome::Refused;
  }
  host().SetStatusText("Computing...");
  SetBusyIndicator(1);
  SetGaugePercent(10);

  // A reference into the window state, so each branch below replaces the stored text of its own
  // tab only.
  std::string& text = state.tab_results[static_cast<std::size_t>(tab)];
  std::string input;
  bool failed = false;
  float mean = 0, variance = 0, lower_tail = 0;
  switch (tab) {
    case kBinomialTab: {
      const std::int32_t n = Count(b, 6), k = Count(b, 7);
      const double p = Decimal(b, 0);
      const float pk = ComputeBinomialDistribution(p, k, n, mean, variance, lower_tail);
      text = MomentsText(k, pk, lower_tail, mean, variance);
      input = " Value of p: " + Format(p, "0.000") + NewLine + " Value of n: " + Format(n, "0") + NewLine +
              " Value of k: " + Format(k, "0") + NewLine;
      break;
    }
    case kHypergeometricTab: {
      // The function takes totals, while the boxes hold the two parts: the example values 4, 36, 2
      // and 4 become K = 4, N = 40, k = 2 and n = 6.
      const std::int32_t K = Count(b, 1), N = K + Count(b, 2), k = Count(b, 3), n = k + Count(b, 4);
      const float pk = ComputeHypergeometricDistribution(K, N, k, n, mean, variance, lower_tail);
      text = MomentsText(k, pk, lower_tail, mean, variance);
      input = HypergeometricDrawing(b);
      break;
    }
    case kPoissonTab: {
      const std::int32_t k = Count(b, 8);
      const double lambda = Decimal(b, 1);
      const float pk = ComputePoissonDistribution(lambda, k, mean, variance, lower_tail);
      text = MomentsText(k, pk, lower_tail, mean, variance);
      input = " Value of lambda: " + Format(lambda, "0.000") + NewLine + " Value of k: " + Format(k, "0") + NewLine;
      break;
    }
    default: {
      const double theta = Decimal(b, 2);
      // The narrowing is exact because CheckEwens has limited n to 500 and k to n.
      const auto n = static_cast<std::int16_t>(Count(b, 0)), k = static_cast<std::int16_t>(Count(b, 5));
      double p_le = 0, p_eq = 0;
      const double fs = distribution_fu_fs(n, k, theta, p_le, p_eq);
      // Leaves the switch without returning, so the progress display below is still closed.
      if (fs == kFuFsFailed) {
        failed = true;
        text.clear();
        break;
      }
      const double expected = ComputeExpectedHaplotypeNumber(n, theta);
      text = " P [NHap = " + CStr(k) + "] = " + Format(p_eq, "0.0000") + NewLine + " Strobeck's S statistic: " +
             Format(p_le, "0.0000") + "   (P [NHap <= " + CStr(k) + "])" + NewLine +
             " Expected value, E[NHap] = " + Format(expected, "0.000");
      // An undefined Fs drops only its own line; the probabilities and the expected value are
      // still reported.
      if (fs != kFuFsUndefined) text += NewLine + " Fu's Fs statistic: " + Format(fs, "0.0000");
      input = " Sample Size: " + Format(n, "0") + NewLine + " NHap, Number of Haplotypes: " + Format(k, "0") +
              NewLine + " Value of Theta: " + Format(theta, "0.000") + NewLine;
      break;
    }
  }
  // After a failure ReportText and its title keep their previous values, so the two still belong
  // together.
  if (!failed) {
    ReportText = NewLine + " ====== Input Data ======" + NewLine + NewLine + input + NewLine + NewLine +
                 " ======== Output ========" + NewLine + NewLine + text;
    state.report_title = kDistributionTabTitles[tab];
    if (OutputLogActive == 1) LogDialogResult(OutputLogFileNumber);
  }
  // Reached by both the failed and the computed outcome, so the indicator started above is
  // switched off in either case.
  SetGaugePercent(100);
  SetBusyIndicator(0);
  host().SetStatusText(AnalysisTitles[41]);
  return failed ? DistributionOutcome::Failed : DistributionOutcome::Computed;
}

}  // namespace velmo
