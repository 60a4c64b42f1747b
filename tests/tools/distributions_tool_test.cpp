// The discrete distributions without the window: the decimal normalisation, the checks of each
// tab in their order, the margins, the result texts, the report with its drawing, and the
// failure of the Ewens computation.
#include "tools/distributions_tool.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "coalescent/ewens_fu.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "tools/tools_fixture.hpp"

namespace velmo {
namespace {

using test::Refusal;

// Calls the OK handler with plain box texts. The window state and the last outcome stay in
// members, so a test can look at them after Ok returns and run several computations on the same
// state.
class DistributionsToolTest : public test::ToolsTest {
 protected:
  void TearDown() override {
    // Tests may point this global at a failing function; without the reset, later tests in the
    // same process would fail too.
    distribution_fu_fs = &ComputeFuFs;
    ToolsTest::TearDown();
  }
  // Runs OK on `tab` with the boxes; the message shown, if any.
  std::string Ok(DistributionBoxes& b, int tab, int last = 3) {
    // `last` is the box left most recently. Its default, 3, is the hypergeometric k.
    outcome = RunDistributionOk(b, tab, last, state);
    const auto m = TakeMessages();
    return m.empty() ? "" : m.back();
  }
  DistributionWindowState state;
  DistributionOutcome outcome = DistributionOutcome::Refused;
};

// Normalising accepts one separator at most, of either kind. "." and "" pass here because they
// hold no second separator; the range check refuses them later as not higher than 0.
TEST_F(DistributionsToolTest, NormalizeDecimal) {
  struct Case {
    const char* in;
    bool ok;
    const char* out;
  };
  for (const Case& c : {Case{"0,25", true, "0.25"}, Case{"0.2.5", false, ""}, Case{"0,2,5", false, ""},
                        Case{".", true, "."}, Case{"", true, ""}, Case{"12", true, "12"}}) {
    std::string t = c.in;
    EXPECT_EQ(NormalizeDistributionDecimal(t), c.ok) << c.in;
    // After a refusal the text is not compared, so only the return value counts there.
    if (c.ok) { EXPECT_EQ(t, c.out); }
  }
  int key = 'a';
  // The key comes back through the reference: 0 drops it, an unchanged code lets it through.
  FilterDistributionRealKey(key);
  EXPECT_EQ(key, 0);
  key = ',';
  FilterDistributionRealKey(key);
  EXPECT_EQ(key, ',');
}

// Each row changes the example boxes just enough to reach one check. Rows that break two rules
// show which check comes first: with n = 40000 and p = 2 the message is about p, and with 600
// sequences, 700 haplotypes and theta 0 it is about theta, then about the haplotypes once theta is
// valid.
TEST_F(DistributionsToolTest, EachTabChecksInItsOrder) {
  struct Case {
    int tab;
    std::vector<std::pair<int, const char*>> counts, decimals;  // box index, text
    const char* reason;                                          // "" accepted
  };
  // The limits are tested on both sides: 16000 + 16767 = 32767 is refused and 16000 + 16766 =
  // 32766 is computed; a sample of 500 is computed and 501 refused. In the example boxes the
  // binomial has n = 5, so k = 6 is too large, and the hypergeometric has k = 2, so K = 1 is too
  // small.
  const Case cases[] = {
      {0, {}, {{0, "0,25"}}, ""},
      {0, {}, {{0, "0.2.5"}}, "Invalid number"},
      {0, {}, {{0, "1"}}, "The p-value must be lower than 1"},
      {0, {}, {{0, "0"}}, "The p-value must be higher than 0"},
      {0, {}, {{0, "."}}, "The p-value must be higher than 0"},
      {0, {{7, "6"}}, {}, "Invalid number"},
      {0, {{7, "5"}}, {}, ""},
      {0, {{6, "40000"}}, {{0, "2"}}, "The p-value must be lower than 1"},  // the other checks first
      {0, {{6, "40000"}}, {}, "The total number of elements must be lower than 32767"},
      {0, {{6, "5a"}}, {}, "Invalid number"},  // pasted
      {1, {{2, ""}}, {}, "Missing data"},
      {1, {{1, "0"}}, {}, "Invalid number"},
      {1, {{2, "0"}}, {}, "Invalid number"},
      {1, {{1, "1"}}, {}, "Invalid number"},   // k > K
      {1, {{4, "37"}}, {}, "Invalid number"},  // n - k > N - K
      {1, {{1, "16000"}, {2, "16767"}}, {}, "The total number of elements must be lower than 32767"},
      {1, {{1, "16000"}, {2, "16766"}}, {}, ""},
      {2, {}, {{1, "0"}}, "The lambda value must be higher than 0"},
      {2, {{8, "40000"}}, {}, "The total number of elements must be lower than 32767"},
      {3, {{0, "600"}, {5, "700"}}, {{2, "0"}}, "Theta must be higher than 0"},
      {3, {{0, "600"}, {5, "700"}}, {}, "The total number of haplotypes must be equal or lower than the sample size"},
      {3, {{5, "0"}}, {}, "The minimum number of haplotypes is one"},
      {3, {{0, "501"}}, {}, "The sample size must be lower than 501"},
      {3, {{0, "1"}, {5, "1"}}, {}, "The minimum number of sequences is two"},
      {3, {{0, "500"}, {5, "1"}}, {}, ""},
  };
  for (const Case& c : cases) {
    // A fresh copy for every row, so no case depends on the one before.
    DistributionBoxes b = DistributionExampleBoxes();
    for (auto [i, t] : c.counts) b.counts[static_cast<std::size_t>(i)] = t;
    for (auto [i, t] : c.decimals) b.decimals[static_cast<std::size_t>(i)] = t;
    // The margins as the window keeps them (the boxes left one by one).
    // The margins as the window keeps them (the boxes left one by one; an emptied box is the
    // one OK is pressed in, by Enter, so it never became "0").
    int last = 3;
    for (auto [i, t] : c.counts)
      if (*t) UpdateDistributionMargins(b, last = i);
    // Puts a known text into the global report and keeps a copy, to show that a refusal leaves the
    // previous report alone.
    const std::string report = ReportText = "earlier";
    const std::string shown = Ok(b, c.tab, last);
    const std::string where = "tab " + std::to_string(c.tab) + ", " + c.reason;
    if (*c.reason) {
      EXPECT_EQ(shown, Refusal(c.reason)) << where;
      EXPECT_EQ(outcome, DistributionOutcome::Refused);
      // The reset covers the boxes of all four tabs, not only those of the tab where OK was
      // pressed.
      EXPECT_EQ(b.counts, DistributionExampleBoxes().counts) << "every box back to its example";
      EXPECT_EQ(b.decimals, DistributionExampleBoxes().decimals);
      EXPECT_EQ(ReportText, report);
    } else {
      EXPECT_EQ(shown, "") << where;
      EXPECT_EQ(outcome, DistributionOutcome::Computed) << where;
    }
    // Holds after refusals as well: this window reports them through its outcome, not through the
    // global flag.
    EXPECT_EQ(InputRejected, 0);
  }
}

// Shows which value gives way when a box is left. Changing k keeps n and recomputes n - k;
// changing n - k keeps k and recomputes n; changing K recomputes N.
TEST_F(DistributionsToolTest, MarginsFollowTheHypergeometricBoxes) {
  DistributionBoxes b = DistributionExampleBoxes();
  // n is 6 in the example, so k = 5 leaves n - k = 1. The first margin repeats k.
  b.counts[3] = "5";
  UpdateDistributionMargins(b, 3);
  EXPECT_EQ(b.counts[4], "1");
  EXPECT_EQ(b.margins, (std::array<std::string, 3>{"5", "40", "6"}));
  // k = 7 is more than n = 6. The update stores -1 without complaint, and it is OK that refuses
  // it.
  b.counts[3] = "7";
  UpdateDistributionMargins(b, 3);
  EXPECT_EQ(b.counts[4], "-1");
  EXPECT_EQ(Ok(b, kHypergeometricTab), Refusal("Invalid number"));
  // The refusal has put k back to 2, so n becomes 2 + 10 = 12.
  b.counts[4] = "10";
  UpdateDistributionMargins(b, 4);
  EXPECT_EQ(b.margins[2], "12");
  // An emptied box turns into "0" when it is left, which gives N = 0 + 36.
  b.counts[1] = "";
  UpdateDistributionMargins(b, 1);
  EXPECT_EQ(b.counts[1], "0");
  EXPECT_EQ(b.margins[1], "36");
  // A box that is not a whole number (pasted) leaves the margins as they were.
  b.counts[2] = "3x";
  UpdateDistributionMargins(b, 2);
  EXPECT_EQ(b.margins, (std::array<std::string, 3>{"2", "36", "12"}));
}

// Runs the four tabs with the example values on one state, then compares each report in full.
// Every tab keeps its own result text, while ReportText holds only the latest report.
TEST_F(DistributionsToolTest, ExampleTextsReportsAndProgress) {
  // Checked by hand: the binomial gives 5 * 0.4^4 * 0.6 = 0.0768, the hypergeometric mean is 6 * 4
  // / 40 = 0.6, and the Ewens mean for five sequences and theta 10 is 10/10 + 10/11 + 10/12 +
  // 10/13 + 10/14 = 4.226.
  const char* texts[4] = {
      " P [X = 4] = 0.076800\r\n P [X < 4] = 0.912960\r\n Expected value, E[X] = 2.000\r\n"
      " Variance, var [X] = 1.200   (SD = 1.095)",
      " P [X = 2] = 0.092078\r\n P [X < 2] = 0.900317\r\n Expected value, E[X] = 0.600\r\n"
      " Variance, var [X] = 0.471   (SD = 0.686)",
      " P [X = 2] = 0.267784\r\n P [X < 2] = 0.462837\r\n Expected value, E[X] = 1.800\r\n"
      " Variance, var [X] = 1.800   (SD = 1.342)",
      " P [NHap = 2] = 0.0208\r\n Strobeck's S statistic: 0.0218   (P [NHap <= 2])\r\n"
      " Expected value, E[NHap] = 4.226\r\n Fu's Fs statistic: 6.9078",
  };
  for (int tab = 0; tab < 4; ++tab) {
    // There is no window here to store the title of the selected tab, so the test does it before
    // pressing OK.
    AnalysisTitles[41] = kDistributionTabTitles[tab];
    DistributionBoxes b = DistributionExampleBoxes();
    host.Clear();
    EXPECT_EQ(Ok(b, tab), "");
    EXPECT_EQ(state.tab_results[static_cast<std::size_t>(tab)], texts[tab]);
    EXPECT_EQ(state.report_title, kDistributionTabTitles[tab]);
    EXPECT_EQ(host.StatusText(), kDistributionTabTitles[tab]);
    // The Ewens tab has no middle step; the other three also report 50.
    EXPECT_EQ(ProgressValues(), (tab == 3 ? std::vector<int>{10, 100} : std::vector<int>{10, 50, 100}));
  }
  // The loop ended on the Ewens tab, so this is its report.
  EXPECT_EQ(ReportText,
            "\r\n ====== Input Data ======\r\n\r\n Sample Size: 5\r\n NHap, Number of Haplotypes: 2\r\n"
            " Value of Theta: 10.000\r\n\r\n\r\n ======== Output ========\r\n\r\n" +
                state.tab_results[3]);
  DistributionBoxes b = DistributionExampleBoxes();
  // A decimal comma is accepted, and the box is rewritten with a point.
  b.decimals[0] = "0,4";
  ASSERT_EQ(Ok(b, kBinomialTab), "");
  EXPECT_EQ(b.decimals[0], "0.4");
  EXPECT_EQ(ReportText,
            "\r\n ====== Input Data ======\r\n\r\n Value of p: 0.400\r\n Value of n: 5\r\n Value of k: 4\r\n"
            "\r\n\r\n ======== Output ========\r\n\r\n" + std::string(texts[0]));
  b = DistributionExampleBoxes();
  ASSERT_EQ(Ok(b, kHypergeometricTab), "");
  // This tab's report shows the drawing where the others list their input values.
  EXPECT_EQ(ReportText, "\r\n ====== Input Data ======\r\n\r\n" + HypergeometricDrawing(b) +
                            "\r\n\r\n ======== Output ========\r\n\r\n" + texts[1]);
  ASSERT_EQ(Ok(b, kPoissonTab), "");
  EXPECT_EQ(ReportText, "\r\n ====== Input Data ======\r\n\r\n Value of lambda: 1.800\r\n Value of k: 2\r\n\r\n\r\n"
                        " ======== Output ========\r\n\r\n" + std::string(texts[2]));
}

TEST_F(DistributionsToolTest, EdgeValues) {
  // k = 0: no lower-tail line.
  for (auto [tab, box] : {std::pair{0, 7}, std::pair{1, 3}, std::pair{2, 8}}) {
    // The boxes used are the k of each tab. A result without the lower-tail line has three lines
    // and so two line breaks.
    DistributionBoxes b = DistributionExampleBoxes();
    b.counts[static_cast<std::size_t>(box)] = "0";
    UpdateDistributionMargins(b, box);
    ASSERT_EQ(Ok(b, tab, box), "") << tab;
    const std::string& t = state.tab_results[static_cast<std::size_t>(tab)];
    EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 2) << t;
    EXPECT_EQ(t.find("P [X <"), std::string::npos);
  }
  // Ewens k = 1: Fs undefined, three lines.
  DistributionBoxes b = DistributionExampleBoxes();
  // At least one haplotype is certain, so the odds inside the logarithm of Fs would divide by
  // zero.
  b.counts[5] = "1";
  ASSERT_EQ(Ok(b, kEwensTab, 5), "");
  EXPECT_EQ(state.tab_results[3].find("Fu's Fs"), std::string::npos);
  EXPECT_EQ(std::count(state.tab_results[3].begin(), state.tab_results[3].end(), '\n'), 2);
  // Ewens k = 5 of the Fu and Li values.
  b.counts[5] = "5";
  // With five sequences, five haplotypes is the maximum, so P [NHap >= 5] is also 0.4163 and Fs =
  // ln(0.4163 / 0.5837) = -0.338.
  ASSERT_EQ(Ok(b, kEwensTab, 5), "");
  EXPECT_EQ(state.tab_results[3],
            " P [NHap = 5] = 0.4163\r\n Strobeck's S statistic: 1.0000   (P [NHap <= 5])\r\n"
            " Expected value, E[NHap] = 4.226\r\n Fu's Fs statistic: -0.3382");
  // The hypergeometric k typed 007: the results say 7, the drawing keeps the text.
  b = DistributionExampleBoxes();
  // Raised from 4, as k may not exceed K.
  b.counts[1] = "8";
  b.counts[3] = "007";
  UpdateDistributionMargins(b, 3);
  // Leaving k = 7 with n = 6 has set n - k to -1; typing 4 gives a valid n of 11.
  b.counts[4] = "4";
  UpdateDistributionMargins(b, 4);
  ASSERT_EQ(Ok(b, kHypergeometricTab), "");
  EXPECT_EQ(state.tab_results[1].substr(0, 12), " P [X = 7] =");
  EXPECT_NE(ReportText.find(" P [X = 007] = "), std::string::npos);
  EXPECT_NE(ReportText.find("| 7|   | 4|"), std::string::npos) << ReportText;
  // The SD beside the variance is its square root.
  b = DistributionExampleBoxes();
  // One trial at p = 0.5 has variance 0.5 * 0.5 = 0.25, whose root is exactly 0.5.
  b.decimals[0] = "0.5";
  b.counts[6] = "1";
  b.counts[7] = "1";
  ASSERT_EQ(Ok(b, kBinomialTab, 7), "");
  EXPECT_NE(state.tab_results[0].find("var [X] = 0.250   (SD = 0.500)"), std::string::npos);
}

// Every cell of a drawing, totals included, is padded to one width: 1 for the table with N = 9, 2
// for N = 40, 5 for N = 32766. The label holds k as typed, so "20" and "007" push the whole
// drawing to the right, while the cells show k as a number.
TEST_F(DistributionsToolTest, DrawingWidths) {
  struct Case {
    std::array<const char*, 4> counts;  // K, N - K, k, n - k
    const char* drawing;
  };
  const Case cases[] = {
      {{"4", "5", "2", "3"},
       "               |4|   |5|\r\n               |2|   |3|\r\n P [X = 2] =  ___________\r\n"
       "                  |9|\r\n                  |5|"},
      {{"4", "36", "2", "4"},
       "               | 4|   |36|\r\n               | 2|   | 4|\r\n P [X = 2] =  _____________\r\n"
       "                  |40|\r\n                  | 6|"},
      {{"400", "36", "2", "4"},
       "               |400|   | 36|\r\n               |  2|   |  4|\r\n P [X = 2] =  _______________\r\n"
       "                   |436|\r\n                   |  6|"},
      {{"16000", "16766", "20", "4"},
       "                |16000|   |16766|\r\n                |   20|   |    4|\r\n"
       " P [X = 20] =  ___________________\r\n                     |32766|\r\n                     |   24|"},
      {{"8", "36", "007", "4"},
       "                 | 8|   |36|\r\n                 | 7|   | 4|\r\n P [X = 007] =  _____________\r\n"
       "                    |44|\r\n                    |11|"},
  };
  for (const Case& c : cases) {
    DistributionBoxes b = DistributionExampleBoxes();
    // The four values go into boxes 1 to 4; box 0 belongs to the Ewens tab.
    for (int i = 0; i < 4; ++i) b.counts[static_cast<std::size_t>(i + 1)] = c.counts[static_cast<std::size_t>(i)];
    UpdateDistributionMargins(b, 1);
    // Set directly, because an update for k would recompute n - k from the example's n of 6 and
    // overwrite the case's value.
    b.margins[2] = CStr(std::stol(b.counts[3]) + std::stol(b.counts[4]));
    EXPECT_EQ(HypergeometricDrawing(b), c.drawing) << c.counts[0];
  }
}

// Takes the place of ComputeFuFs: it shows the message box itself and returns the failure value,
// leaving both output arguments unset.
double FailingFs(std::int16_t, std::int16_t, double, double&, double&) {
  MsgBox("Error computing the Fs (Fu 1997) statistic.", MsgButtons::OK, MsgIcon::Exclamation);
  return kFuFsFailed;
}

// A failure differs from a refusal: the tab's result is emptied, while the earlier report and its
// title stay.
TEST_F(DistributionsToolTest, FailedEwensComputationPublishesNothing) {
  DistributionBoxes b = DistributionExampleBoxes();
  // A successful run first, so there is a result to be emptied and a report to be kept.
  ASSERT_EQ(Ok(b, kEwensTab), "");
  const std::string report = ReportText;
  state.report_title = "kept";
  distribution_fu_fs = &FailingFs;
  // Drops the progress and status of the first run, so the checks below see only the failing one.
  host.Clear();
  EXPECT_EQ(Ok(b, kEwensTab), "Error computing the Fs (Fu 1997) statistic.");
  EXPECT_EQ(outcome, DistributionOutcome::Failed);
  EXPECT_EQ(state.tab_results[3], "");
  EXPECT_EQ(ReportText, report);
  EXPECT_EQ(state.report_title, "kept");
  // Even when it fails, the run has to end the busy state, bring the progress to 100 and put the
  // title back in the status line.
  EXPECT_FALSE(host.Busy());
  EXPECT_EQ(ProgressValues(), (std::vector<int>{10, 100}));
  EXPECT_EQ(host.StatusText(), AnalysisTitles[41]);
}

}  // namespace
}  // namespace velmo
