/*
 * Checks how a finished report reaches a file, the printer and the session log. The routines take
 * their input from shared globals: AnalysisCode selects the title, ReportText holds the body, and
 * a title passed as an argument replaces the one from the table. Dialog answers are queued before
 * the call that uses them, and the written files are then read back and compared as bytes.
 */
#include "shell/tool_reports.hpp"

#include <gtest/gtest.h>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/printer.hpp"
#include "platform/text_file.hpp"
#include "shell/session_log.hpp"
#include "support/data_fixture.hpp"
#include "support/output_fixture.hpp"

namespace velmo {
namespace {

class ToolReportsTest : public test::OutputFixture {};

TEST_F(ToolReportsTest, SavedReportMatchesGoldenWithOrWithoutADataFile) {
  AnalysisCode = 40;
  ReportText = " Fisher's exact test\r\n P = 0.0312";
  hooks.QueueSavePath(Path("tool.out"));
  SaveDialogResult();
  ExpectGolden("tool-report.out", ReadWholeFile(Path("tool.out")));
  EXPECT_EQ(DataFilePath, Path("tool.out"));
  // The same report is saved again with a data file open, and the bytes must not change.
  test::OpenFileOf(4);
  hooks.QueueSavePath(Path("tool2.out"));
  SaveDialogResult();
  EXPECT_EQ(ReadWholeFile(Path("tool2.out")), Golden("tool-report.out"));
  EXPECT_TRUE(recording_host.Messages().empty());
}

// A window whose title follows its active tab passes the title its report was computed under.
TEST_F(ToolReportsTest, PrintAndSaveUnderTheReportsOwnTitle) {
  AnalysisCode = 41;
  // The table and the argument name different distributions, so a report that fell back on the
  // table would show Poisson and fail.
  AnalysisTitles[41] = "Poisson Distribution";
  ReportText = " P [X = 4] = 0.076800";
  hooks.QueueSavePath(Path("titled.out"));
  SaveDialogResult("Binomial Distribution");
  const std::string file = ReadWholeFile(Path("titled.out"));
  EXPECT_NE(file.find("\r\n Binomial Distribution\r\n ---------------------\r\n"), std::string::npos);
  EXPECT_EQ(file.find("Poisson"), std::string::npos);
  RecordingPrinter p;
  PrintDialogResult("Binomial Distribution");
  std::string printed;
  for (const auto& line : p.placed) printed += line.text + "\n";
  EXPECT_NE(printed.find("Binomial Distribution"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Poisson"), std::string::npos);
}

TEST_F(ToolReportsTest, EmptyReportGivesTitleBlockAndAnEmptyLine) {
  AnalysisCode = 41;
  ReportText.clear();
  hooks.QueueSavePath(Path("empty.out"));
  SaveDialogResult();
  const std::string file = ReadWholeFile(Path("empty.out"));
  // The title is underlined with as many dashes as it has characters, here 22, and the empty
  // report adds just one line end after the underline's own.
  const std::string tail = "\r\n\r\n Discrete Distributions\r\n ----------------------\r\n\r\n";
  // Without this check a file shorter than the tail would make the unsigned subtraction below wrap
  // around.
  ASSERT_GT(file.size(), tail.size());
  EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
}

TEST_F(ToolReportsTest, OneLogEntryPerComputationNoneFromPrintOrSave) {
  hooks.QueueSavePath(Path("session.out"));
  recording_host.QueueAnswer(MsgResult::OK);
  OpenSessionLog();
  AnalysisCode = 19;
  ReportText = " run 1";
  LogDialogResult(OutputLogFileNumber);
  ReportText = " run 2";
  LogDialogResult(OutputLogFileNumber);
  {
    RecordingPrinter p;
    PrintDialogResult();
  }
  hooks.QueueSavePath(Path("tool.out"));
  SaveDialogResult();
  const std::string log = ReadWholeFile(Path("session.out"));
  // Each logged run writes the title once, so two runs give 2. An entry made by the print or the
  // save would raise the count.
  std::size_t titles = 0;
  for (std::size_t p = log.find(" Coalescent Simulations\r\n"); p != std::string::npos;
       p = log.find(" Coalescent Simulations\r\n", p + 1))
    ++titles;
  EXPECT_EQ(titles, 2u);
  // Saving to the log's own file fails with the tool's message and leaves the log as it was.
  recording_host.Clear();
  hooks.QueueSavePath(Path("session.out"));
  SaveDialogResult();
  // This has to be an ASSERT because the next line reads element 0.
  ASSERT_EQ(recording_host.Messages().size(), 1u);
  EXPECT_EQ(recording_host.Messages()[0].text, "Can't save the output on the file: " + Path("session.out"));
  EXPECT_EQ(ReadWholeFile(Path("session.out")), log);
}

}  // namespace
}  // namespace velmo
