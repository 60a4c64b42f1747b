/*
 * Prints outputs and a tool report to a recording printer and checks where each line landed. The
 * print calls take no printer: the one created last in the test receives the lines, and the
 * content comes from the open windows and the report text in global state. Printer, content and
 * the answer to an expected question must therefore be in place before the call. The record of
 * page, position and text is then compared with a golden file or with the page rules.
 */
#include "shell/output_print.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/printer.hpp"
#include "shell/page_writer.hpp"
#include "shell/tool_reports.hpp"
#include "support/output_fixture.hpp"

namespace velmo {
namespace {

class OutputPrintTest : public test::OutputFixture {
 protected:
  // The record as text: page, x, y and the line.
  static std::string Layout(const RecordingPrinter& p) {
    std::ostringstream out;
    char pos[64];
    for (const auto& l : p.placed) {
      // Two decimals hide rounding in the last digits, and the bar makes the leading blanks of a
      // line visible in the golden file.
      std::snprintf(pos, sizeof pos, "%d %.2f %.2f |", l.page, l.x, l.y);
      out << pos << l.text << "\n";
    }
    return out.str();
  }
  // Every line inside the page, 0.5 cm from the left edge; each page's first line at 1.5 cm (page
  // 1) or 1.0 cm.
  static void ExpectPlacement(const RecordingPrinter& p) {
    // Starting at 0 makes the first line count as a page change, so page 1 is checked too; pages
    // must then rise by exactly one, which rules out an empty page in between.
    int page = 0;
    for (const auto& l : p.placed) {
      EXPECT_DOUBLE_EQ(l.x, 0.5) << l.text;
      EXPECT_LE(l.y + p.line_height_cm, p.page_height_cm + 1e-9) << l.text;
      if (l.page != page) {
        EXPECT_EQ(l.page, page + 1);
        EXPECT_DOUBLE_EQ(l.y, page == 0 ? 1.5 : 1.0) << "page " << l.page;
        page = l.page;
      }
    }
    EXPECT_TRUE(p.ended);
    EXPECT_FALSE(p.killed);
  }
  void LongOutput() {
    // 249 rows are enough to bring up the question about large outputs. The published text is
    // replaced by 400 numbered lines, so that lost or repeated lines show in the count.
    PublishKind2(249);
    windows.text.clear();
    for (int i = 1; i <= 400; ++i) windows.text += " text line " + std::to_string(i) + "\r\n";
  }
  static long Count(const RecordingPrinter& p, const std::string& prefix) {
    long n = 0;
    for (const auto& l : p.placed) n += l.text.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
};

TEST_F(OutputPrintTest, SmallOutputMatchesGolden) {
  RecordingPrinter p;
  PublishKind2(3);
  PrintCurrentOutput();
  ExpectPlacement(p);
  EXPECT_TRUE(recording_host.Messages().empty());
  ExpectGolden("print-layout.txt", Layout(p));
}

TEST_F(OutputPrintTest, LongTextAndGridContinueAcrossPages) {
  for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
    recording_host.Clear();
    RecordingPrinter p;
    LongOutput();
    recording_host.QueueAnswer(answer);
    PrintCurrentOutput();
    const auto m = recording_host.Messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "Output too big. There are 249 rows of data !!!\r\nDo you want to print only the final results?");
    EXPECT_EQ(m[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(m[0].icon, MsgIcon::Question);
    EXPECT_EQ(m[0].default_button, 1);
    ExpectPlacement(p);
    EXPECT_EQ(Count(p, " text line "), 400);
    // Windows are 4 sites wide and move by 2, so row k starts at 2k - 1: the first is 1-4 and row
    // 249 is 497-500. After Yes the text is still printed in full, but the grid rows are gone.
    EXPECT_EQ(Count(p, " 1-4  2  "), answer == MsgResult::No ? 1 : 0);
    EXPECT_EQ(PrintFinalResultsOnly, answer == MsgResult::Yes ? 1 : 0);
    if (answer == MsgResult::No) {
      EXPECT_EQ(Count(p, " 497-500  498  "), 1);
      // A grid row starts a new page exactly when the position before it was past the limit.
      const double limit = (27.0 * 567 - 850) / 567;
      // The first line holding a single blank is taken as the start of the grid rows. The limit
      // comes to about 25.5 cm (27 less 850 / 567), and the check works both ways: no early break
      // and no late one.
      bool in_grid = false;
      for (std::size_t i = 1; i < p.placed.size(); ++i) {
        const auto& l = p.placed[i];
        if (l.text == " ") in_grid = true;
        if (!in_grid || l.text == " ") continue;
        const auto& before = p.placed[i - 1];
        const bool past = before.y + p.line_height_cm > limit;
        EXPECT_EQ(l.page != before.page, past) << l.text;
      }
    }
    EXPECT_GT(p.Page(), 2);
  }
}

// The page limit comes from the paper's height, not from the printable area's: with margins of
// 0.5 cm (printable 28.7 cm of 29.7) rows break past 28.2 cm, with margins of 2 cm (25.7 cm) only
// the bottom of the printable area breaks them.
TEST_F(OutputPrintTest, PageLimitIsTakenFromThePaperHeight) {
  RecordingPrinter p;
  p.paper_height_cm = 29.7;
  for (double printable : {28.7, 25.7}) {
    p.page_height_cm = printable;
    EXPECT_FLOAT_EQ(PageWriter(p).PageLimit(), (static_cast<float>(29.7 * 567) - 850.0f) / 567.0f);
  }
}

TEST_F(OutputPrintTest, QuestionOnlyAboveTwoHundredRows) {
  // The two counts lie on either side of the boundary: 199 rows print without a question, 200
  // already bring it.
  for (long rows : {199L, 200L}) {
    recording_host.Clear();
    RecordingPrinter p;
    PublishKind2(rows);
    recording_host.QueueAnswer(MsgResult::No);
    PrintCurrentOutput();
    const auto m = recording_host.Messages();
    if (rows == 199) {
      EXPECT_TRUE(m.empty());
    } else {
      ASSERT_EQ(m.size(), 1u);
      EXPECT_EQ(m[0].text.substr(0, 40), "Output too big. There are 200 rows of da");
    }
  }
}

TEST_F(OutputPrintTest, PrinterFailuresAbortTheJob) {
  PublishKind2(3);
  {
    PrintCurrentOutput();  // no printer installed
    const auto m = recording_host.Messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "Printer Error ");
    EXPECT_EQ(m[0].title, "Velmo");
  }
  recording_host.Clear();
  {
    RecordingPrinter p;
    p.page_height_cm = 1.2;  // not one line below the 1.0 cm top of a new page
    PrintCurrentOutput();
    // A job that can't place a line is killed, not ended, and gives one message, the same as with
    // no printer.
    EXPECT_TRUE(p.killed);
    EXPECT_FALSE(p.ended);
    ASSERT_EQ(recording_host.Messages().size(), 1u);
    EXPECT_EQ(recording_host.Messages()[0].text, "Printer Error ");
  }
}

TEST_F(OutputPrintTest, SecondGridSeparatorFollowsTheResultGrid) {
  RecordingPrinter p;
  OutputKind = 29;
  PolDivOutputOpen = 1;
  windows.poldiv.emplace(2, 2);
  windows.poldiv->SetRow(0, {"Frequency ", "Unpreferred "});
  windows.poldiv->SetRow(1, {"1", "2"});
  PrintCurrentOutput();
  EXPECT_EQ(Count(p, " Frequency Unpreferred "), 1);
  EXPECT_EQ(Count(p, " 12"), 1);
  EXPECT_EQ(Count(p, std::string(74, '-')), 1);
  RecordingPrinter q;
  // Only the result grid is new here. With it the second grid puts two blanks between its cells (1
  // 2), where alone it joins them (12).
  OutputHasGrid = GridOutputOpen = 1;
  windows.result.emplace(2, 2);
  windows.result->SetRow(1, {"a", "b"});
  PrintCurrentOutput();
  EXPECT_EQ(Count(q, " Frequency   Unpreferred "), 1);
  EXPECT_EQ(Count(q, " 1  2"), 1);
}

TEST_F(OutputPrintTest, ToolReportPrintsBannerTitleAndReport) {
  RecordingPrinter p;
  AnalysisCode = 19;
  ReportText.clear();
  for (int i = 1; i <= 150; ++i) ReportText += " replicate " + std::to_string(i) + "\r\n";
  PrintDialogResult();
  ExpectPlacement(p);
  // Guards the fixed positions read next: a blank line first, the banner second and the title
  // sixth.
  ASSERT_GE(p.placed.size(), 8u);
  EXPECT_EQ(p.placed[0].text, "");
  EXPECT_EQ(p.placed[1].text.substr(0, 19), " Velmo  Ver. 1.00.0");
  EXPECT_EQ(p.placed[5].text, " Coalescent Simulations");
  EXPECT_EQ(Count(p, " replicate "), 150);
}

}  // namespace
}  // namespace velmo
