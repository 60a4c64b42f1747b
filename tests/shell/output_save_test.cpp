/*
 * Saves outputs to files in a test folder and compares the bytes written, the messages shown and
 * the state left behind. A test fills the windows and their open flags in global state and queues
 * a path for the save dialog; SaveCurrentOutput then writes the parts that are open, with row
 * ranges and cell spacing that depend on the output kind. Other tests make the save fail and check
 * that an existing file keeps its content, that one message names the path and that the busy state
 * ends.
 */
#include "shell/output_save.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/startup_tables.hpp"
#include "platform/output_file.hpp"
#include "platform/paths.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "shell/session_log.hpp"
#include "support/output_fixture.hpp"

namespace velmo {
namespace {

class OutputSaveTest : public test::OutputFixture {
 protected:
  // Saves the current output to `name` in the test folder and returns the file's bytes.
  std::string SaveAs(const std::string& name) {
    // The path has to be queued first, as the save asks for it while it runs. After a failed save
    // the function returns what the file held before, which lets a test compare the old content.
    hooks.QueueSavePath(Path(name));
    SaveCurrentOutput();
    return FileExists(Path(name)) ? ReadWholeFile(Path(name)) : std::string("<no file>");
  }
  std::string OnlyMessage() {
    const auto m = recording_host.Messages();
    return m.size() == 1 ? m[0].text : "<" + std::to_string(m.size()) + " messages>";
  }
  // The body after the banner, title block and text: what the grid writers wrote.
  static std::string After(const std::string& file, const std::string& marker) {
    const auto p = file.find(marker);
    return p == std::string::npos ? "<marker missing>" : file.substr(p + marker.size());
  }
};

TEST_F(OutputSaveTest, Kind2MatchesGolden) {
  PublishKind2(3);
  ExpectGolden("kind2-saved.out", SaveAs("kind2.out"));
  ASSERT_EQ(hooks.asked.size(), 1u);
  EXPECT_EQ(hooks.asked[0].title, "Save Output on File");
  EXPECT_EQ(hooks.asked[0].filter, "Output Files (*.out) |*.out |All Files (*.*) |*.*");
  EXPECT_EQ(hooks.asked[0].initial_name, "*.out");
  // A completed save makes its path the current DataFilePath; the cancel test checks the opposite.
  EXPECT_EQ(DataFilePath, Path("kind2.out"));
  EXPECT_FALSE(recording_host.Busy());
  EXPECT_TRUE(recording_host.Messages().empty());
}

TEST_F(OutputSaveTest, VovAvezizBlockComesFirstWithCarriageReturns) {
  DataFileShortName = "/data/test.fas";
  OutputKind = 18;
  TextOutputOpen = GridOutputOpen = OutputHasGrid = 1;
  windows.text = "\r\n report\r\n";
  windows.result.emplace(4, 3);
  windows.result->SetRow(0, {"", "Site", "Type"});
  windows.result->SetRow(1, {"1", "12", "Polymorphic"});
  windows.result->SetRow(2, {"2", "40", "Fixed Difference"});
  windows.result->SetRow(3, {"3", "77", "Polymorphic"});
  windows.result->tag = "3";
  ExpectGolden("kind18.dsf", SaveAs("vov.dsf"));
  // Kind 18 offers the dsf type ahead of the general one, in the start name as well as in the
  // filter.
  EXPECT_EQ(hooks.asked[0].initial_name, "*.dsf");
  EXPECT_EQ(hooks.asked[0].filter, "VOV Aveziz Data Files (*.dsf) |*.dsf|Output Files (*.out) |*.out|All Files (*.*) |*.*");
}

TEST_F(OutputSaveTest, CancelChangesNothing) {
  PublishKind2();
  DataFilePath = "/data/test.fas";
  // An empty optional stands for a cancelled dialog: the path stays, nothing reaches the host and
  // no refresh is made.
  hooks.QueueSavePath(std::nullopt);
  SaveCurrentOutput();
  EXPECT_EQ(DataFilePath, "/data/test.fas");
  EXPECT_TRUE(recording_host.events.empty());
  EXPECT_EQ(hooks.refreshes, 0);
}

TEST_F(OutputSaveTest, FailedSaveKeepsTheOldFileAndEndsTheBusyState) {
  PublishKind2(50);
  WriteWholeFile(Path("keep.out"), "the user's file\r\n");
  FailOutputWritesAfter(600);  // past the banner, inside the grid
  hooks.QueueSavePath(Path("keep.out"));
  SaveCurrentOutput();
  EXPECT_EQ(ReadWholeFile(Path("keep.out")), "the user's file\r\n");
  // One entry in the folder means that keep.out is alone: a save that stops halfway leaves no
  // partial or temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1);
  EXPECT_EQ(OnlyMessage(), "Can't save the output on the file: " + Path("keep.out"));
  EXPECT_EQ(recording_host.Messages()[0].icon, MsgIcon::Exclamation);
  EXPECT_FALSE(recording_host.Busy());
  EXPECT_EQ(hooks.status_shown, 1);
}

TEST_F(OutputSaveTest, FailureMessagesByCause) {
  PublishKind2();
  WriteWholeFile(Path("readonly.out"), "x");
  std::filesystem::permissions(Path("readonly.out"), std::filesystem::perms::owner_read);
  std::filesystem::create_directories(dir_ / "folder");
  // The extra line needs both the log flag and a failure on a file that exists but can't be
  // written; a folder gets the plain message even with the flag set.
  const std::string using_it = "\r\nVelmo is using this file to save all the output";
  struct Case {
    std::string path;
    bool log_open;
    bool using_line;
  } cases[] = {
      {Path("readonly.out"), false, false},
      {Path("readonly.out"), true, true},
      {Path("folder"), true, false},
      {Path("missing/x.out"), false, false},
  };
  for (const auto& c : cases) {
    recording_host.Clear();
    OutputLogActive = c.log_open ? 1 : 0;
    hooks.QueueSavePath(c.path);
    SaveCurrentOutput();
    EXPECT_EQ(OnlyMessage(), "Can't save the output on the file: " + c.path + (c.using_line ? using_it : "")) << c.path;
    EXPECT_FALSE(recording_host.Busy());
  }
  EXPECT_EQ(ReadWholeFile(Path("readonly.out")), "x");
}

TEST_F(OutputSaveTest, SavingIntoTheLogsOwnFileLeavesTheLogIntact) {
  PublishKind2();
  hooks.QueueSavePath(Path("session.out"));
  recording_host.QueueAnswer(MsgResult::OK);
  OpenSessionLog();
  ASSERT_EQ(OutputLogActive, 1);
  const std::string before = ReadWholeFile(Path("session.out"));
  recording_host.Clear();
  hooks.QueueSavePath(Path("session.out"));
  SaveCurrentOutput();
  EXPECT_EQ(OnlyMessage(), "Can't save the output on the file: " + Path("session.out") +
                               "\r\nVelmo is using this file to save all the output");
  EXPECT_EQ(OutputLogActive, 1);
  EXPECT_EQ(ReadWholeFile(Path("session.out")), before);
  // Appending after the refusal shows that the log's file number is still usable, which equal
  // content alone would not.
  AppendOutputToSessionLog(OutputLogFileNumber);
  EXPECT_NE(ReadWholeFile(Path("session.out")).find(" DNA Polymorphism\r\n"), std::string::npos);
}

TEST_F(OutputSaveTest, GridLayoutsByKind) {
  // Kind 17: rows from Tag (its leading number), one blank between cells; the second grid with its
  // own header and rows from 1.
  OutputKind = 17;
  GridOutputOpen = OutputHasGrid = PolDivOutputOpen = 1;
  windows.result.emplace(6, 3);
  for (long r = 0; r < 6; ++r) windows.result->SetRow(r, {"r" + std::to_string(r), "a", "b"});
  // The leading 3 of the tag sets the end: rows 1 and 2 are written, row 0 gives way to the fixed
  // heading, and rows 3 to 5 stay out though the grid holds them.
  windows.result->tag = "3 rows";
  windows.poldiv.emplace(3, 2);
  windows.poldiv->SetRow(0, {"h0", "h1"});
  windows.poldiv->SetRow(1, {"Exon", "12"});
  windows.poldiv->SetRow(2, {"Intron", "7"});
  std::string file = SaveAs("k17.out");
  // The second grid puts two blanks between its cells, and its row 0 (h0, h1) gives way to a fixed
  // heading too. The 74 dashes part the two grids.
  EXPECT_EQ(After(file, "ThetaT  Theta(S) K(JC-Tot) K(JC-Sil)\r\n"),
            " \r\nr1 a b\r\nr2 a b\r\n\r\n" + std::string(74, '-') + "\r\n\r\n" + std::string(20, ' ') +
                "Region  SitesT  SilSites NSynSites   Mut(Tot)  SilMut   NSynMut\r\n\r\nExon  12\r\nIntron  7\r\n");

  // Kind 23: n rows whatever the grid holds beyond them, the 82-character rule, and the codon
  // table in groups of four rows under its window caption.
  ResetProgramState();
  // The marker searched for below is the dash line under the title, so the name tables are filled
  // again after the reset.
  InitAnalysisNamesAndPrinterFont();
  OutputKind = 23;
  GridOutputOpen = OutputHasGrid = PolDivOutputOpen = 1;
  // The sample size, not the 21 grid rows, limits the table: 2 gives the lines for seq1 and seq2.
  AnalysisSampleSize = 2;
  windows.result.emplace(21, 2);
  windows.result->SetRow(1, {"seq1", "1.0"});
  windows.result->SetRow(2, {"seq2", "2.0"});
  windows.poldiv.emplace(16, 2);
  for (long r = 0; r < 16; ++r) windows.poldiv->SetRow(r, {"UUU-F", std::to_string(r)});
  windows.poldiv->caption = "Codon Usage Table of: seq1";
  file = SaveAs("k23.out");
  std::string want = "\r\n" + std::string(82, '-') + "\r\n\r\n" +
                     "Sequence_Name         ENC     CBI    SChi2   G+Cn    G+C2    G+C3s   G+Cc    G+C\r\n \r\n" +
                     "seq1  1.0\r\nseq2  2.0\r\n\r\n" + std::string(82, '-') + "\r\n\r\nCodon Usage Table of: seq1\r\n\r\n";
  for (long r = 0; r < 16; ++r) {
    want += "UUU-F    " + std::to_string(r) + "\r\n";
    // True for r = 3, 7, 11 and 15, which puts a blank line after each group of four. For r below
    // 3 the remainder is negative, not zero, so no line is added.
    if ((r - 3) % 4 == 0) want += "\r\n";
  }
  EXPECT_EQ(After(file, " -----------\r\n"), want);

  // Kind 29: the second grid's header row first, cells joined without a separator.
  ResetProgramState();
  InitAnalysisNamesAndPrinterFont();
  OutputKind = 29;
  PolDivOutputOpen = 1;
  windows.poldiv.emplace(2, 3);
  windows.poldiv->SetRow(0, {"Frequency ", "Unpreferred ", "Preferred "});
  windows.poldiv->SetRow(1, {"1", "2", "3"});
  file = SaveAs("k29.out");
  // Here row 0 of the grid is the heading itself. The blanks in the heading come from the cells,
  // and the values, which have none, run together as 123.
  EXPECT_EQ(After(file, "Substitutions\r\n " + std::string(50, '-') + "\r\n"),
            "\r\n\r\nFrequency Unpreferred Preferred \r\n123\r\n");
}

TEST_F(OutputSaveTest, PermutationGridFields) {
  OutputKind = 28;
  PermutationOutputOpen = 1;
  windows.permutation.emplace(5, 8);
  // The long name is cut to 17 characters plus a blank to keep the 18-character column, while the
  // nine digits of 123456789 are written in full. Rows 3 and 4 of the grid are not filled and
  // leave no lines.
  windows.permutation->SetRow(1, {"Population_with_a_long_name", "B", "0.5", "0.25", "0.1", "0.2", "123456789", "x"});
  windows.permutation->SetRow(2, {"C", "D", "1", "2", "3", "4", "5", "6"});
  const std::string file = SaveAs("k28.out");
  const std::string head = " Population 1      Population 2          Hs        Ks        Kxy       Gst     GammaSt     Fst";
  EXPECT_EQ(After(file, "Differentiation\r\n " + std::string(37, '-') + "\r\n"),
            "\r\n\r\n" + std::string(87, '-') + "\r\n\r\n" + head + "\r\n  \r\n" +
                " Population_with_a B                  0.5       0.25       0.1       0.2  123456789         x\r\n" +
                " C                 D                  1          2         3         4         5         6\r\n");
}

TEST_F(OutputSaveTest, ClosedWindowsAndBadRowCounts) {
  // The text window closed: banner, title and grid only.
  PublishKind2(1);
  // The input file line belongs to the text window, so it goes missing with it while the headings
  // of the grid remain.
  TextOutputOpen = 0;
  std::string file = SaveAs("no-text.out");
  EXPECT_EQ(file.find("Input Data File"), std::string::npos);
  EXPECT_NE(file.find("     Window  Midpoint"), std::string::npos);
  // The grid window closed: no grid.
  TextOutputOpen = 1;
  GridOutputOpen = 0;
  file = SaveAs("no-grid.out");
  EXPECT_EQ(file.find("Midpoint"), std::string::npos);
  // A grid without data rows writes its rule and header only; the blank rows that pad a short
  // table in its window are not written.
  GridOutputOpen = 1;
  windows.result.emplace(1, 5);
  file = SaveAs("header-only.out");
  EXPECT_EQ(After(file, "S\r\n"), " \r\n");
  windows.result.emplace(3, 5);
  file = SaveAs("padded.out");
  EXPECT_EQ(After(file, "S\r\n"), " \r\n");
  // A row count beyond the grid fails the save with its message, reading nothing outside the grid.
  OutputKind = 17;
  // The tag asks for 9 rows of a grid that has 3. The save has to fail as a whole and leave the
  // earlier content in place.
  windows.result->tag = "9";
  recording_host.Clear();
  WriteWholeFile(Path("tag.out"), "old");
  EXPECT_EQ(SaveAs("tag.out"), "old");
  EXPECT_EQ(OnlyMessage(), "Can't save the output on the file: " + Path("tag.out"));
}

}  // namespace
}  // namespace velmo
