// Codon Usage Bias end to end through the main window (offscreen): the menu item, the single-set
// options dialog of code 23, the grid of one row per sequence, the report and the codon usage
// table window, compared with golden files in tests/data/analyses/codonusage/golden/
// (VELMO_UPDATE_GOLDEN=1 rewrites them); the click on a "CU Table" cell, the refusals, a failure
// in the middle of the run. four-worked.txt beside four.nex works its indices out by hand.
#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "analyses/codonusage/codon_usage_run.hpp"
#include "data/run_state.hpp"
#include "shell/run_helpers.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/form.hpp"
#include "shell/forms/output_forms.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// A test calls Start once and Continue one or more times; a later Continue finds the windows as
// the earlier one left them, which the click test relies on. What a script cannot compare is read
// from the window objects afterwards.
class CodonUsageEndToEndTest : public test::EndToEndTest {
 protected:
  CodonUsageEndToEndTest() : EndToEndTest("analyses/codonusage") {}
  // The hook is global, so a test that ended early would otherwise hand its throwing function to
  // the next one.
  void TearDown() override {
    codon_usage_after_sequence = nullptr;
    EndToEndTest::TearDown();
  }
  // The ASSERT leaves this helper alone, not the test that called it: the golden comparisons after
  // it still run. The message carries the script line, the reason and the whole log.
  void Expect(const ui::ScriptResult& r, const std::string& log) {
    ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path(log));
  }
  // The script lines that save the three windows as `tag`-*.
  [[nodiscard]] std::string SaveAll(const std::string& tag) const {
    // This only builds text; the files appear when the script runs. Three windows give four files,
    // since Form10b is saved as a grid and as a panel.
    return "save-text Form5.Text1 " + Path(tag + "-report.txt") + "\n" + "save-grid Form10.Grid1 " +
           Path(tag + "-grid.tsv") + "\n" + "save-grid Form10b.Grid1 " + Path(tag + "-table.tsv") + "\n" +
           "save-text Form10b.Panel3D1 " + Path(tag + "-panel.txt") + "\n";
  }
  // Needs a finished script that held the lines of SaveAll with the same tag.
  void ExpectAll(const std::string& tag) const {
    ExpectReportGolden(Path(tag + "-report.txt"), tag + "-report.txt");
    ExpectGolden(Path(tag + "-grid.tsv"), tag + "-grid.tsv");
    ExpectGolden(Path(tag + "-table.tsv"), tag + "-table.tsv");
    ExpectGolden(Path(tag + "-panel.txt"), tag + "-panel.txt");
  }
  // Rows 1 to n of the grid's "CU Table" column show the plain marker, row `selected` the other.
  static void ExpectMarkers(int n, int selected) {
    // Pictures are compared by cache key, so the cells must share the very pictures that Form6
    // holds. The row after the last sequence must exist and have no picture, which is key 0.
    const ByteGrid& grid = ui::The<Form10>().Grid1;
    const Form6& pictures = ui::The<Form6>();
    for (int r = 1; r <= n; ++r)
      EXPECT_EQ(grid.CellPictureKey(r, 1),
                (r == selected ? pictures.SelectedMarker() : pictures.PlainMarker()).cacheKey()) << r;
    EXPECT_EQ(grid.CellPictureKey(n + 1, 1), 0);
  }
  // A NEXUS file of wholly coding rows (named s1, s2, ...) and an optional SETS block.
  std::string WriteNexus(const std::string& name, const std::vector<std::string>& rows,
                         const std::string& sets = "") const {
    // The first row sets NCHAR for the whole file, so there must be at least one row and all must
    // have the same length, a multiple of 3.
    const std::size_t sites = rows.front().size();
    // Binary mode keeps the written line ends as they are; text mode on Windows would add a second
    // carriage return.
    std::ofstream out(Path(name), std::ios::binary);
    out << "#NEXUS\r\nBEGIN DATA;\r\nDIMENSIONS NTAX=" << rows.size() << " NCHAR=" << sites
        << ";\r\nFORMAT DATATYPE=DNA MISSING=? GAP=-;\r\nMATRIX\r\n";
    for (std::size_t i = 0; i < rows.size(); ++i) out << "s" << i + 1 << " " << rows[i] << "\r\n";
    // For 24 sites this writes 1-22\3, 2-23\3 and 3-24\3, so that each site gets a codon position
    // and none is noncoding.
    out << ";\r\nEND;\r\n" << sets << "BEGIN CODONS;\r\n   CODONPOSSET * UNTITLED = \r\n      1: 1-" << sites - 2
        << "\\3,\r\n      2: 2-" << sites - 1 << "\\3,\r\n      3: 3-" << sites << "\\3;\r\nEND;\r\n";
    // The stream closes on return, so the file is complete before a script opens it.
    return Path(name);
  }
  // The path is given ahead of the menu item that asks for it, as the scripts here also do with
  // their answers to message boxes.
  [[nodiscard]] static std::string OpenPath(const std::string& path) {
    return "file " + path + "\nmenu leer\nclick Form1.Command1\n";
  }
};

// The dialog is accepted untouched after its values have been checked, so the golden files belong
// to exactly these defaults.
TEST_F(CodonUsageEndToEndTest, DefaultsOnFourSequences) {
  Start();
  const auto r = Continue(Open("four.nex") +
                              "menu MenuCodonUsage\n"
                              "expect-caption Form9 \"Codon Usage. Options\"\n"
                              "expect-value Form9.Text6 50\n"
                              "expect-value Form9.Option3D1 1\n"
                              "expect-value Form9.Check3D1 0\n"
                              "check-text Form9\n"
                              "click Form9.Command2\n" +
                              SaveAll("defaults") +
                              "expect-caption Form10b \"Codon Usage Table of: codon_usage_sequence\"\n"
                              "expect-enabled salvar 1\n"
                              "expect-enabled printout 1\n"
                              "check-text Form10\n"
                              "check-text Form10b\n"
                              "check-text Form5\n",
                          "defaults.log");
  Expect(r, "defaults.log");
  ExpectAll("defaults");
  EXPECT_EQ(OpenOutputWindowCount, 3);
  EXPECT_FALSE(ui::The<Form10>().Grid1.VerticalScrollBarShown());
  // Four sequences do not fill the grid, so it keeps its minimum number of rows plus the heading
  // row.
  EXPECT_EQ(ui::The<Form10>().Grid1.Rows(), MinGridRows + 1);
  // Without a click, the table window belongs to the first sequence, and so does the selected
  // marker.
  ExpectMarkers(4, 1);
}

// The percentage is typed with a decimal comma. The windows are saved between the two runs, so the
// subset files show the first run, and the second, made after a change in the gaps window, is
// compared by its report.
TEST_F(CodonUsageEndToEndTest, AllSequencesWithYatesAt42Comma5) {
  Start();
  const auto r = Continue(Open("four.nex") +
                              "menu MenuCodonUsage\n"
                              "set Form9.Option3D2 1\n"
                              "click Form9.Check3D1\n"
                              "set Form9.Text6 42,5\n"
                              "click Form9.Command2\n" +
                              SaveAll("subset") +
                              "menu MenuGapsSeqSets\nclick Form17.Panel3d2\nclick Form17.Command2\n"
                              "menu MenuCodonUsage\n"
                              "set Form9.Option3D2 1\n"
                              "click Form9.Check3D1\n"
                              "set Form9.Text6 42,5\n"
                              "click Form9.Command2\n"
                              "save-text Form5.Text1 " + Path("dataset-report.txt") + "\n",
                          "subset.log");
  Expect(r, "subset.log");
  ExpectAll("subset");
  // The stored choice has a point where the comma was typed.
  EXPECT_EQ(Form9Choice.GcPercentage, "42.5");
  ExpectReportGolden(Path("dataset-report.txt"), "dataset-report.txt");
}

TEST_F(CodonUsageEndToEndTest, ClickShowsTheTableOfAnotherSequence) {
  Start();
  // A click on row 3 in the marker column must bring up the third sequence; its name in the
  // caption keeps the blanks that pad it.
  const auto r = Continue(Open("four.nex") +
                              "menu MenuCodonUsage\n"
                              "click Form9.Command2\n"
                              "click Form10.Grid1 3 1\n"
                              "expect-caption Form10b \"Codon Usage Table of: third               \"\n"
                              "save-grid Form10b.Grid1 " + Path("third-table.tsv") + "\n"
                              "save-text Form10b.Panel3D1 " + Path("third-panel.txt") + "\n",
                          "click.log");
  Expect(r, "click.log");
  ExpectGolden(Path("third-table.tsv"), "third-table.tsv");
  ExpectGolden(Path("third-panel.txt"), "third-panel.txt");
  EXPECT_EQ(ui::The<Form10>().Grid1.Row(), 3);
  // The click was in column 1, yet the current cell must end in column 4 of the same row.
  EXPECT_EQ(ui::The<Form10>().Grid1.Col(), 4);
  ExpectMarkers(4, 3);
  // A row after the last sequence only brings the table forward.
  const auto r2 = Continue("click Form10.Grid1 10 1\n"
                           "expect-caption Form10b \"Codon Usage Table of: third               \"\n"
                           "close Form10\nclose Form5\nclose Form10b\n"
                           "expect-enabled salvar 0\nexpect-enabled printout 0\n",
                           "after.log");
  // With the three output windows closed, the count is back at 0 and saving and printing are
  // disabled again.
  Expect(r2, "after.log");
  EXPECT_EQ(OpenOutputWindowCount, 0);
}

TEST_F(CodonUsageEndToEndTest, TwentyFiveSequencesScroll) {
  std::vector<std::string> rows(25, "ATGTTTTTCCTGGGTGGTAAATGG");
  // The eighth row codes for the same amino acids with other codons (TTC becomes TTT, one GGT
  // becomes GGC), so it can be told from its 24 equal neighbours in the golden grid.
  rows[7] = "ATGTTTTTTCTGGGCGGTAAATGG";
  Start();
  const auto r = Continue(OpenPath(WriteNexus("many.nex", rows)) + "menu MenuCodonUsage\nclick Form9.Command2\n"
                              "save-grid Form10.Grid1 " + Path("many-grid.tsv") + "\ncheck-text Form10\n",
                          "many.log");
  Expect(r, "many.log");
  // 25 sequences and the heading row: past the minimum the grid grows with the data, and the
  // scroll bar appears.
  EXPECT_EQ(ui::The<Form10>().Grid1.Rows(), 26);
  EXPECT_TRUE(ui::The<Form10>().Grid1.VerticalScrollBarShown());
  ExpectGolden(Path("many-grid.tsv"), "many-grid.tsv");
}

TEST_F(CodonUsageEndToEndTest, NamesCutToTheColumnKeepTheirCharactersWhole) {
  // Nine two-byte letters: a cut of 15 bytes ends inside the eighth, so the cell keeps seven and
  // a blank; a name of single bytes keeps its first 15.
  const std::string e = "\xc3\xa9";
  // Written out here because WriteNexus names its rows s1, s2 and so on, and this test is about
  // names. The temporary stream closes at the end of the statement, before the script runs.
  std::ofstream(Path("utf8.nex"), std::ios::binary)
      << "#NEXUS\r\nBEGIN DATA;\r\nDIMENSIONS NTAX=2 NCHAR=24;\r\nFORMAT DATATYPE=DNA MISSING=? GAP=-;\r\n"
         "MATRIX\r\n" << e + e + e + e + e + e + e + e + e << " ATGTTTTTCCTGGGTGGTAAATGG\r\n"
      << "abcdefghijklmnopq ATGTTTTTTCTGGGCGGTAAATGG\r\n;\r\nEND;\r\nBEGIN CODONS;\r\n"
         "   CODONPOSSET * UNTITLED = \r\n      1: 1-22\\3,\r\n      2: 2-23\\3,\r\n      3: 3-24\\3;\r\nEND;\r\n";
  Start();
  const auto r = Continue(OpenPath(Path("utf8.nex")) + "menu MenuCodonUsage\nclick Form9.Command2\ncheck-text Form10\n",
                          "utf8.log");
  EXPECT_SCRIPT_OK(r);
  const ByteGrid& grid = ui::The<Form10>().Grid1;
  // Seven letters are 14 bytes, and the blank brings the cell to the same 15 bytes as the next
  // one.
  EXPECT_EQ(grid.TextMatrix(1, 0), e + e + e + e + e + e + e + " ");
  EXPECT_EQ(grid.TextMatrix(2, 0), "abcdefghijklmno");
}

TEST_F(CodonUsageEndToEndTest, OneSequenceSetAndSequencesWithoutCodons) {
  // s2 has no complete codon; s3 and s4 (the second run) have none either.
  const std::vector<std::string> rows = {"ATGTTTTTCCTGGGTGGT", "A-G??T---C?GGG-GG?", "------------------",
                                         "??????????????????"};
  // The sets are picked by their order in the block: 1 is s1 alone, 2 is s3 and s4. The middle run
  // leaves the list untouched.
  const std::string path = WriteNexus("gaps.nex", rows, "BEGIN SETS;\r\n   TaxSet one = 1;\r\n   TaxSet empty = 3-4;\r\nEND;\r\n");
  Start();
  // A save follows each run at once, before the next run replaces the output.
  const auto r = Continue(OpenPath(path) +
                              "menu MenuCodonUsage\nset Form9.Combo1 1\nclick Form9.Command2\n"
                              "save-text Form5.Text1 " + Path("one-report.txt") + "\n"
                              "menu MenuCodonUsage\nclick Form9.Command2\n"
                              "save-grid Form10.Grid1 " + Path("gaps-grid.tsv") + "\n"
                              "menu MenuCodonUsage\nset Form9.Combo1 2\nclick Form9.Command2\n"
                              "save-text Form5.Text1 " + Path("empty-report.txt") + "\n",
                          "sets.log");
  Expect(r, "sets.log");
  ExpectReportGolden(Path("one-report.txt"), "one-report.txt");
  ExpectGolden(Path("gaps-grid.tsv"), "gaps-grid.tsv");
  ExpectReportGolden(Path("empty-report.txt"), "empty-report.txt");
}

TEST_F(CodonUsageEndToEndTest, OutOfMemoryInTheRunPublishesNothing) {
  Start();
  // The session file is opened before the failure, so that the end of the test can tell whether
  // the broken run wrote to it.
  const auto r = Continue(Open("four.nex") + "file " + Path("session.out") + "\nanswer OK\nmenu MenuSendAllOutput\n",
                          "open.log");
  Expect(r, "open.log");
  // Throwing at the second of four sequences stops the run when part of its work is already done.
  codon_usage_after_sequence = [](std::int32_t s) {
    if (s == 2) throw std::bad_alloc();
  };
  const auto r2 = Continue("menu MenuCodonUsage\nanswer OK\nclick Form9.Command2\n"
                           "expect-message \"           Out of memory !!!\\r\\n\\r\\nI can't compute.\"\n"
                           "expect-enabled salvar 0\n"
                           "expect-caption zuvodadu.gauge1 \"For Help, press F1\"\n",
                           "oom.log");
  Expect(r2, "oom.log");
  // No output window may be loaded and both output variables must be 0, as if the run had not been
  // started.
  EXPECT_FALSE(ui::IsLoaded<Form10>());
  EXPECT_FALSE(ui::IsLoaded<Form10b>());
  EXPECT_FALSE(ui::IsLoaded<Form5>());
  EXPECT_EQ(OpenOutputWindowCount, 0);
  EXPECT_EQ(OutputKind, 0);
  EXPECT_NE(ReadWholeFile(Path("oom.log")).find("message [Velmo] critical OK:"), std::string::npos)
      << ReadWholeFile(Path("oom.log"));
  // Removed before the program is driven further.
  codon_usage_after_sequence = nullptr;
  // The session file is closed first, so that what is read back is its complete text.
  const auto r3 = Continue("menu MenuCloseOutput\n", "close.log");
  Expect(r3, "close.log");
  EXPECT_EQ(ReadWholeFile(Path("session.out")).find("Codon Usage"), std::string::npos);
}

TEST_F(CodonUsageEndToEndTest, Refusals) {
  // The doubled backslashes leave \r\n spelled out in the script, where the expected message
  // stands on one line.
  const std::string lead = "Invalid Selection \\r\\n\\r\\n";
  // The limits themselves are refused: 0 and 100 for the percentage, 0 and 61 for a range whose
  // last valid site is 60.
  const struct {
    const char* box;
    const char* value;
    std::string message;
  } cases[] = {
      {"Text6", "0", lead + "The A+T percentage must be higher than 0"},
      {"Text6", "100", lead + "The A+T percentage must be lower than 100"},
      {"Text6", "1.2.3", lead + "Wrong Number"},
      {"Text1", "0", lead + "Wrong Range"},
      {"Text2", "61", lead + "Wrong Range"},
      {"Text1", "40", lead + "Wrong Range"},  // From > To (30)
      {"Text1", "", lead + "Missing data"},
  };
  // All cases share one script. After each refusal the same dialog is given valid values and
  // accepted, which shows that it stayed open and that the refusal does not block the next click.
  std::string script = Open("four.nex");
  for (const auto& c : cases) {
    script += "menu MenuCodonUsage\n";
    // 40 alone would lie within 1 to 60, so To is lowered to 30 first to make From the larger one.
    if (std::string(c.value) == "40") script += "set Form9.Text2 30\n";
    // The quotes let the empty value of the last case be passed as a value.
    script += std::string("set Form9.") + c.box + " \"" + c.value + "\"\nanswer OK\nclick Form9.Command2\n" +
              "expect-message \"" + c.message + "\"\n" + "check-text Form9\n" +
              "set Form9.Text6 50\nset Form9.Text1 1\nset Form9.Text2 60\nclick Form9.Command2\n" +
              "expect-enabled salvar 1\n";
  }
  Start();
  const auto r = Continue(script, "refusals.log");
  Expect(r, "refusals.log");
}

}  // namespace
}  // namespace velmo
