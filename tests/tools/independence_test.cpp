// The tests of independence without the window: the checks in their order, the totals, the
// result texts of the three tabs, the report and the progress of a run.
#include "tools/independence.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "data/run_state.hpp"
#include "tools/tools_fixture.hpp"

namespace velmo {
namespace {

using test::Refusal;

// Runs four-cell tables through RunIndependenceTests and compares the boxes, the shared ReportText
// and the recording host with exact texts and numbers. The fixture resets the program state around
// each test, but within a test boxes, report and recorded events carry over from one run to the
// next. TakeMessages hands out only messages not yet taken, so a loop can judge each run alone.
// Two further tests call the totals update and the number format directly.
class IndependenceTest : public test::ToolsTest {
 protected:
  // Only the cells are replaced: the totals stay those of the example table (28, 12, 16, 15, 13)
  // until something recomputes them.
  static IndependenceBoxes Table(const char* a, const char* b, const char* c, const char* d) {
    IndependenceBoxes t = IndependenceExampleBoxes();
    t.cells = {a, b, c, d};
    return t;
  }
};

TEST_F(IndependenceTest, ChecksInTheirOrder) {
  struct Case {
    IndependenceBoxes table;
    const char* reason;  // nullptr: accepted
  };
  // Some rows break two rules at once to fix which reason wins: 99999 0 5 0 has an empty second
  // column and a total of 100004, yet the margin is reported. 0 5 5 0 passes because zeros are
  // allowed while every margin is 5. The size limit is strict: 32767 is refused, 32766 accepted.
  const Case cases[] = {
      {Table("", "0", "0", "0"), "Missing data"},          // an empty cell before the margins
      {Table("2", "13", "", "3"), "Missing data"},
      {Table("0", "0", "5", "7"), "This table can not be computed"},
      {Table("99999", "0", "5", "0"), "This table can not be computed"},  // the margin before the size
      {Table("0", "5", "5", "0"), nullptr},
      {Table("10000", "10000", "10000", "2767"), "The total must be lower than 32767"},
      {Table("10000", "10000", "10000", "2766"), nullptr},
      {Table("2", "1 3", "10", "3"), "Invalid number"},  // pasted text
      {Table("2", "-3", "10", "3"), "Invalid number"},
      {Table("2", "1.5", "10", "3"), "Invalid number"},
  };
  for (const Case& c : cases) {
    IndependenceBoxes boxes = c.table;
    // A marker text: a refusal must leave it standing, an accepted table must replace it.
    ReportText = "earlier";
    const bool ran = RunIndependenceTests(boxes);
    EXPECT_EQ(ran, c.reason == nullptr) << c.table.cells[0] << " " << c.table.cells[1];
    EXPECT_EQ(InputRejected, 0);
    if (c.reason) {
      EXPECT_EQ(TakeMessages(), std::vector<std::string>{Refusal(c.reason)});
      EXPECT_EQ(ReportText, "earlier");
      // The totals here are the example's and do not fit the cells, so a recalculation before the
      // refusal would show.
      EXPECT_EQ(boxes.totals, c.table.totals) << "a refusal changes nothing";
      EXPECT_TRUE(boxes.fisher.empty());
    } else {
      EXPECT_TRUE(TakeMessages().empty());
      EXPECT_NE(ReportText, "earlier");
    }
  }
  // This looks at the last event of the whole loop, so the last row of cases must stay a refusal.
  EXPECT_EQ(host.events.back().kind, HostEvent::Message) << "a refusal ends before any status";
}

TEST_F(IndependenceTest, TotalsFollowTheCellsUnlessOneIsNotWhole) {
  IndependenceBoxes b = IndependenceExampleBoxes();
  EXPECT_EQ(b.totals, (std::array<std::string, 5>{"28", "12", "16", "15", "13"}));
  // The update writes an empty cell back as 0, while a run refuses it as missing data. The totals
  // are N, the two columns, then the two rows: 2 0 10 3 gives 15, 12, 3, 2, 13.
  b.cells[1] = "";
  UpdateIndependenceTotals(b);
  EXPECT_EQ(b.cells[1], "0");
  EXPECT_EQ(b.totals, (std::array<std::string, 5>{"15", "12", "3", "2", "13"}));
  b.cells[2] = "1x";
  UpdateIndependenceTotals(b);
  EXPECT_EQ(b.totals, (std::array<std::string, 5>{"15", "12", "3", "2", "13"}));
}

TEST_F(IndependenceTest, ExampleTableTextsReportAndProgress) {
  IndependenceBoxes b = Table("002", "13", "10", "03");
  // Blanked so that the values expected below can only come from the run itself.
  b.totals = {"", "", "", "", ""};
  ASSERT_TRUE(RunIndependenceTests(b));
  EXPECT_EQ(b.totals, (std::array<std::string, 5>{"28", "12", "16", "15", "13"}));
  // One tail is (30030 + 1170 + 13) / 30421755 = 0.001026; the opposite tail adds 17745 + 455,
  // giving 0.001624.
  EXPECT_EQ(b.fisher, "One-tailed test, P-value: 0.001026**\r\nTwo-tailed test, P-value: 0.001624**\r\n");
  // 28 * 124^2 / (15 * 13 * 12 * 16) = 11.499; the correction takes N/2 = 14 off the 124, and
  // 110^2 gives 9.049.
  EXPECT_EQ(b.chi_square,
            "Chi-square value: 11.499\r\n      P-value: 0.00070***\r\n"
            "Chi-square with Yates' correction: 9.049\r\n      P-value: 0.00263**");
  EXPECT_EQ(b.g_test,
            "G value: 12.417\r\n      P-value: 0.00043***\r\nG with Williams' correction: 11.765\r\n"
            "      P-value: 0.00060***\r\nG with Yates' correction: 9.581\r\n      P-value: 0.00197**");
  // The cells as typed, leading zeros kept; the totals as rewritten.
  EXPECT_EQ(ReportText,
            "\r\n ====== Input Tabla ======\r\n\r\n"
            "    002     13  |    15\r\n"
            "     10     03  |    13\r\n"
            "  ______________________\r\n"
            "     12     16  |    28\r\n\r\n\r\n ======== Output ========\r\n\r\nFisher's Exact test\r\n" +
                b.fisher + "\r\nChi-Squared test\r\n" + b.chi_square + "\r\n\r\nG-test\r\n" + b.g_test);
  EXPECT_EQ(ProgressValues(), (std::vector<int>{20, 40, 60, 75, 90, 100}));
  EXPECT_EQ(host.StatusText(), "Tests of Independence");
  EXPECT_FALSE(host.Busy());
  // Twice the same.
  IndependenceBoxes again = b;
  // Copied because the second run writes the same global; equality also shows that the report is
  // replaced, not appended to.
  const std::string report = ReportText;
  ASSERT_TRUE(RunIndependenceTests(again));
  EXPECT_EQ(ReportText, report);
  EXPECT_EQ(again.g_test, b.g_test);
}

TEST_F(IndependenceTest, ZeroCellLeavesTheGTabEmptyAndIndependenceGivesZero) {
  IndependenceBoxes b = Table("0", "5", "5", "0");
  ASSERT_TRUE(RunIndependenceTests(b));
  // Of the C(10,5) = 252 arrangements, one is this extreme in each direction: 1/252 and 2/252.
  EXPECT_EQ(b.fisher, "One-tailed test, P-value: 0.003968**\r\nTwo-tailed test, P-value: 0.007937**\r\n");
  EXPECT_EQ(b.chi_square,
            "Chi-square value: 10.000\r\n      P-value: 0.00157**\r\n"
            "Chi-square with Yates' correction: 6.400\r\n      P-value: 0.01141*");
  EXPECT_EQ(b.g_test, "");
  // The last 8 characters are the heading and its line break, so the heading stays in the report
  // with nothing after it.
  EXPECT_EQ(ReportText.substr(ReportText.size() - 8), "G-test\r\n");
  // Without the G tests the steps 75 and 90 are missing. ProgressValues keeps no mark of what was
  // already read, so it is checked before the second run.
  EXPECT_EQ(ProgressValues(), (std::vector<int>{20, 40, 60, 100}));

  // In exact independence Yates' corrections stay at 0 (they never pass independence).
  b = Table("3", "3", "3", "3");
  ASSERT_TRUE(RunIndependenceTests(b));
  EXPECT_EQ(b.fisher,
            "One-tailed test, P-value: 0.716450  (not significant)\r\n"
            "Two-tailed test, P-value: 1.000000  (not significant)\r\n");
  const std::string zero = "0.00000\r\n      P-value: 1.00000  (not significant)";
  EXPECT_EQ(b.chi_square, "Chi-square value: " + zero + "\r\nChi-square with Yates' correction: " + zero);
  EXPECT_EQ(b.g_test, "G value: " + zero + "\r\nG with Williams' correction: " + zero +
                          "\r\nG with Yates' correction: " + zero);
}

// Where |ad - bc| <= N/2 Yates' shift brings the table to independence: G with the correction is
// 0 and its P 1, as the corrected chi-square's are (the shifted cells in single precision used
// to leave a residue, 10 11 10 10 printing "0.00000" with P 0.99907).
TEST_F(IndependenceTest, YatesShiftToIndependenceGivesZeroG) {
  const std::string zero = "G with Yates' correction: 0.00000\r\n      P-value: 1.00000  (not significant)";
  // The first table has |100 - 110| = 10 against N/2 = 20.5, the last |3 - 4| = 1 against 4.
  const char* const tables[][4] = {{"10", "11", "10", "10"}, {"7", "8", "6", "7"},     {"20", "21", "19", "20"},
                                   {"13", "9", "12", "9"},   {"40", "41", "39", "40"}, {"1", "2", "2", "3"}};
  for (const auto& t : tables) {
    IndependenceBoxes b = Table(t[0], t[1], t[2], t[3]);
    ASSERT_TRUE(RunIndependenceTests(b));
    // The corrected G is the last block of the text, so the comparison runs to its end and also
    // catches trailing text.
    EXPECT_EQ(b.g_test.substr(b.g_test.rfind("G with Yates")), zero) << t[0] << " " << t[1] << " " << t[2] << " " << t[3];
    EXPECT_NE(b.chi_square.find("Chi-square with Yates' correction: 0.00000\r\n      P-value: 1.00000"), std::string::npos);
  }
}

TEST_F(IndependenceTest, StatisticMaskChangesAboveOneHundredth) {
  EXPECT_EQ(FormatIndependenceStatistic(0.01f), "0.01000");
  EXPECT_EQ(FormatIndependenceStatistic(0.0099f), "0.00990");
  // The very next float above 0.01 already gets three decimals, while 0.01 itself keeps five: the
  // comparison is strict and made in single precision.
  EXPECT_EQ(FormatIndependenceStatistic(std::nextafter(0.01f, 1.0f)), "0.010");
  EXPECT_EQ(FormatIndependenceStatistic(0.0123f), "0.012");
  EXPECT_EQ(FormatIndependenceStatistic(0.0f), "0.00000");
}

}  // namespace
}  // namespace velmo
