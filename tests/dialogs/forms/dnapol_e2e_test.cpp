// DNA Polymorphism and Tajima's Test end to end through the main window (offscreen): the menu
// item, the options dialog, the report in the text window and the table in the grid window,
// compared byte for byte with golden files in tests/data/dialogs/golden/ (VELMO_UPDATE_GOLDEN=1
// rewrites them); the refusals, the session log, the status panel and the gap settings. The
// header's file line depends on where the checkout lies and is masked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "data/run_state.hpp"
#include "dialogs/forms/form9.hpp"
#include "platform/clock.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/script.hpp"
#include "shell/forms/output_forms.hpp"
#include "shell/result_output.hpp"
#include <QCoreApplication>
#include "support/end_to_end.hpp"
#include "support/pdf_tools.hpp"

namespace velmo {
namespace {

// The header's file line depends on where the checkout lies and is masked.
class DnaPolEndToEndTest : public test::EndToEndTest {
 protected:
  DnaPolEndToEndTest() : EndToEndTest("dialogs") {}
};

TEST_F(DnaPolEndToEndTest, DnaPolymorphismWithDefaultsAndWithItsOptions) {
  const auto r = Run(Open("classes.fas") +
                     "menu MenuDnaPol\n"
                     "expect-caption Form9 \"DNA Polymorphism. Options\"\n"
                     "expect-caption Form9.Text1 1\n"
                     "expect-caption Form9.Text2 80\n"
                     "expect-caption Form9.Text3 41\n"
                     "expect-caption Form9.Text4 11\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("defaults.txt") + "\n"
                     "expect-enabled salvar 1\n"
                     "expect-enabled printout 1\n"
                     "expect-caption zuvodadu.Panel3D2 \"DNA Polymorphism\"\n"
                     "expect-caption zuvodadu.gauge1 \"For Help, press F1\"\n"
                     "close Form5\n"
                     "expect-enabled salvar 0\n"
                     "expect-enabled printout 0\n"
                     "expect-caption zuvodadu.Panel3D2 \"\"\n"
                     "menu MenuDnaPol\n"
                     "set Form9.Check3D1 1\n"
                     "set Form9.Check1JC 1\n"
                     "expect-enabled Form9.Check3D3 0\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("options.txt") + "\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("defaults.txt"), "dnapol_defaults.txt");
  ExpectReportGolden(Path("options.txt"), "dnapol_options.txt");
}

TEST_F(DnaPolEndToEndTest, SlidingWindowsOfPiAndOfD) {
  const auto r = Run(Open("thousand.fas") +
                     "menu MenuDnaPol\n"
                     "click Form9.Check3D2\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("window.txt") + "\n"
                     "save-grid Form10.Grid1 " + Path("window.tsv") + "\n"
                     "expect-caption zuvodadu.Panel3D2 \"DNA Polymorphism\"\n"
                     "close Form5\n"
                     "expect-enabled salvar 1\n"
                     "expect-caption zuvodadu.Panel3D2 \"DNA Polymorphism\"\n"
                     "close Form10\n"
                     "expect-enabled salvar 0\n"
                     "expect-caption zuvodadu.Panel3D2 \"\"\n"
                     "menu MenuTajimaTest\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("tajima.txt") + "\n"
                     "menu MenuTajimaTest\n"
                     "click Form9.Check3D2\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("tajima_window.txt") + "\n"
                     "save-grid Form10.Grid1 " + Path("tajima_window.tsv") + "\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("window.txt"), "dnapol_window.txt");
  ExpectReportGolden(Path("window.tsv"), "dnapol_window.tsv");
  ExpectReportGolden(Path("tajima.txt"), "tajima.txt");
  ExpectReportGolden(Path("tajima_window.txt"), "tajima_window.txt");
  ExpectReportGolden(Path("tajima_window.tsv"), "tajima_window.tsv");
  // 37 windows, 1-100 to 901-1000, after the header row.
  const std::string grid = ReadWholeFile(Path("window.tsv"));
  EXPECT_EQ(std::count(grid.begin(), grid.end(), '\n'), 38);
}

// The 37 windows do not fit in the grid window, which scrolls.
TEST_F(DnaPolEndToEndTest, TheWindowGridScrollsWhenItsRowsDoNotFit) {
  Start();
  const auto r = Continue(Open("thousand.fas") + "menu MenuDnaPol\nclick Form9.Check3D2\nclick Form9.Command2\n",
                          "scroll.log");
  ASSERT_SCRIPT_OK(r);
  QCoreApplication::processEvents();
  EXPECT_EQ(ui::The<Form10>().Grid1.Rows(), 38);
  EXPECT_TRUE(ui::The<Form10>().Grid1.VerticalScrollBarShown());
}

TEST_F(DnaPolEndToEndTest, RefusalsThenARun) {
  const auto r = Run(Open("classes.fas") +
                     "menu MenuDnaPol\n"
                     "set Form9.Text1 50\n"
                     "set Form9.Text2 10\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "expect-message Invalid Selection\n"
                     "save-text Form9.Text1 " + Path("kept.txt") + "\n"
                     "set Form9.Text1 1\n"
                     "set Form9.Text2 80\n"
                     "click Form9.Check3D2\n"
                     "set Form9.Text3 20\n"
                     "set Form9.Text4 21\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "expect-message Invalid Selection\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("after.txt") + "\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  EXPECT_EQ(ReadWholeFile(Path("kept.txt")), "50");  // a region from 50 to 10 stays stored
  ExpectReportGolden(Path("after.txt"), "dnapol_defaults.txt");
}

TEST_F(DnaPolEndToEndTest, GapAndMutationSettingsReachTheDialogAndTheReport) {
  const auto r = Run(Open("thousand.fas") +
                     "menu MenuGapsSW\n"
                     "click Form17.SSOption2\n"
                     "click Form17.Command2\n"
                     "menu MenuSSMutations\n"
                     "click Form17.SSOption2\n"
                     "click Form17.Command2\n"
                     "menu MenuTajimaTest\n"
                     "save-text Form9.Label7(3) " + Path("label.txt") + "\n"
                     "click Form9.Check3D2\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("report.txt") + "\n"
                     "menu MenuGapsSeqSets\n"
                     "click Form17.Command2\n"
                     "expect-enabled salvar 1\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  EXPECT_EQ(ReadWholeFile(Path("label.txt")), " Including sites with gaps ");
  const std::string report = ReadWholeFile(Path("report.txt"));
  EXPECT_NE(report.find(" Sites with alignment gaps were counted in the window length (and slide)"), std::string::npos);
  // "Segregating sites" was preselected from the setting.
  EXPECT_NE(report.find(" Calculation using the total number of segregating sites"), std::string::npos);
}

// Refusals that clear the stored region (From below 1, an empty box) or only the window (length
// 0): " Invalid Selection " alone, the dialog laid out anew with the region of the file and the
// window box off, and its next OK runs.
TEST_F(DnaPolEndToEndTest, RefusedBoxesShowTheFileAgainAndTheNextOkRuns) {
  const struct {
    const char* name;
    const char* input;
  } cases[] = {
      {"region 0 to 10", "set Form9.Text1 0\nset Form9.Text2 10\n"},
      {"an empty box", "set Form9.Text2 \"\"\n"},
      {"window length 0", "click Form9.Check3D2\nset Form9.Text3 0\n"},
  };
  for (const auto& c : cases) {
    const auto r = Run(Open("classes.fas") + "menu MenuDnaPol\n" + c.input +
                       "answer OK\n"
                       "click Form9.Command2\n"
                       "expect-caption Form9.Text1 1\n"
                       "expect-caption Form9.Text2 80\n"
                       "expect-enabled Form9.Text3 0\n"
                       "click Form9.Command2\n"
                       "save-text Form5.Text1 " + Path("after.txt") + "\n");
    const std::string log = ReadWholeFile(Path("run.log"));
    EXPECT_TRUE(r.ok) << c.name << ": line " << r.line << ": " << r.reason << "\n" << log;
    EXPECT_NE(log.find("message [Velmo] warning OK:  Invalid Selection  -> OK"), std::string::npos) << c.name;
    ExpectReportGolden(Path("after.txt"), "dnapol_defaults.txt");
  }
}

// Opens a data file the test wrote into its own folder.
std::string OpenWritten(const std::string& path) { return "file " + path + "\nmenu leer\nclick Form1.Command1\n"; }

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// With the session log open, a completed run appends its whole output once (text, and the grid
// of a window run); a refused run and a failed run append nothing.
TEST_F(DnaPolEndToEndTest, SessionLogTakesEachCompletedRunOnce) {
  const auto r = Run("file " + Path("session.out") + "\n"
                     "answer OK\n"
                     "menu MenuSendAllOutput\n"
                     "expect-message All Output (except graphs) will be saved on file: \n" +
                     Open("classes.fas") +
                     "menu MenuDnaPol\n"
                     "click Form9.Command2\n"
                     "menu MenuTajimaTest\n"
                     "click Form9.Check3D2\n"
                     "click Form9.Command2\n"
                     // The status names the run, not the log's "Writing..." of its grid.
                     "expect-caption zuvodadu.Panel3D2 \"Tajima's Test\"\n"
                     "expect-caption zuvodadu.gauge1 \"For Help, press F1\"\n"
                     "menu MenuDnaPol\n"
                     "set Form9.Text1 0\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "expect-message Invalid Selection\n"
                     "click Form9.Command1\n"
                     "answer Yes\n"
                     "menu del\n" +
                     Open("saturated.fas") +
                     "menu MenuDnaPol\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "expect-message Error computing Tajima's Variances : \n"
                     "expect-enabled salvar 0\n"
                     "expect-caption zuvodadu.Panel3D2 \"\"\n"
                     "menu MenuCloseOutput\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("session.out"), "session.out");
  const std::string log = ReadWholeFile(Path("session.out"));
  EXPECT_EQ(Count(log, std::string(38, '<') + std::string(38, '>')), 2u);
  EXPECT_EQ(Count(log, " Input Data File: "), 2u);
}

// A window table shorter than MinGridRows is padded with blank rows to fill its window; those rows
// are for the screen only. genes.nex in windows of 30 sites, step 10: thirteen windows, which the
// grid shows in 21 rows; saving, the session log and printing write the thirteen, and the printout
// takes one page.
TEST_F(DnaPolEndToEndTest, PaddingRowsOfAWindowTableStayOnTheScreen) {
  Start();
  const auto r = Continue("file " + Path("session.out") + "\nanswer OK\nmenu MenuSendAllOutput\n" +
                              Open("../poldiv/genes.nex") +
                              "menu MenuDnaPol\nclick Form9.Check3D2\nset Form9.Text3 30\nset Form9.Text4 10\n"
                              "click Form9.Command2\nfile " + Path("saved.out") + "\nmenu salvar\n"
                              "print " + Path("printed.pdf") + "\nmenu printout\nmenu MenuCloseOutput\n",
                          "padding.log");
  ASSERT_SCRIPT_OK(r);
  const ByteGrid& grid = ui::The<Form10>().Grid1;
  ASSERT_EQ(grid.Rows(), 21);
  EXPECT_EQ(grid.Bytes(14, 0), "");
  const std::string last_window = grid.Bytes(13, 0);
  ASSERT_FALSE(last_window.empty());
  ExpectReportGolden(Path("saved.out"), "genes_window_saved.out");
  ExpectReportGolden(Path("session.out"), "genes_window_session.out");
  EXPECT_EQ(test::PdfPageCount(Path("printed.pdf")), 1);
  EXPECT_NE(test::PdfText(Path("printed.pdf")).find(last_window), std::string::npos) << last_window;
}

// A set of one sequence for DNA Polymorphism and a set of three for Tajima's Test are refused
// with the minimum; the dialog comes back (still the one modal show) with the set chosen and the
// busy state off, and the next OK with a larger set runs.
TEST_F(DnaPolEndToEndTest, SetsBelowTheMinimumAreRefusedAndTheDialogComesBack) {
  const auto r = Run(Open("taxsets.nex") +
                     "menu MenuDnaPol\n"
                     "save-list Form9.Combo1 " + Path("sets.txt") + "\n"
                     "set Form9.Combo1 1\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "expect-message \"Invalid Selection !\\r\\n\\r\\nAt least 2 sequences are needed for the present analysis\"\n"
                     "save-list Form9.Combo1 " + Path("one.txt") + "\n"
                     "expect-caption zuvodadu.gauge1 \"For Help, press F1\"\n"
                     "expect-caption zuvodadu.Panel3D2 \"\"\n"
                     "set Form9.Combo1 3\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("five.txt") + "\n"
                     "menu MenuTajimaTest\n"
                     "set Form9.Combo1 2\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "expect-message \"Invalid Selection !\\r\\n\\r\\nAt least 4 sequences are needed for the present analysis\"\n"
                     "save-list Form9.Combo1 " + Path("three.txt") + "\n"
                     "expect-caption zuvodadu.gauge1 \"For Help, press F1\"\n"
                     // The refused run had already reset the output of the one before.
                     "expect-enabled salvar 0\n"
                     "set Form9.Combo1 3\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("tajima_five.txt") + "\n");
  const std::string log = ReadWholeFile(Path("run.log"));
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << log;
  EXPECT_EQ(ReadWholeFile(Path("sets.txt")),
            "* All Included Sequences  (n = 6)\n  one  (n = 1)\n  three  (n = 3)\n  five  (n = 5)\n");
  EXPECT_NE(ReadWholeFile(Path("one.txt")).find("* one  (n = 1)"), std::string::npos);
  EXPECT_NE(ReadWholeFile(Path("three.txt")).find("* three  (n = 3)"), std::string::npos);
  ExpectReportGolden(Path("five.txt"), "taxsets_five.txt");
  ExpectReportGolden(Path("tajima_five.txt"), "taxsets_tajima_five.txt");
  // Each dialog was shown modal once and its modal show ended only after its run: the refusal
  // hid it and showed it again inside the same show.
  EXPECT_EQ(Count(log, "show Form9 modal"), 2u);
  EXPECT_EQ(Count(log, "end modal Form9"), 2u);
  for (const char* refusal : {"At least 2 sequences", "At least 4 sequences"}) {
    const auto refused = log.find(refusal);
    ASSERT_NE(refused, std::string::npos) << log;
    const auto shown_again = log.find("    show Form9\n", refused);
    const auto ended = log.find("end modal Form9", refused);
    ASSERT_NE(ended, std::string::npos) << log;
    EXPECT_LT(shown_again, ended) << refusal;
  }
}

// A sequence set without members (empty_set.nex: "TAXSET single = ;" beside a coding region) is
// refused at the dialog by the analyses without a minimum of their own, as a set too small is:
// the one-sequence message, the dialog shown again, and the next OK on a set with members runs.
TEST_F(DnaPolEndToEndTest, ASetWithoutMembersIsRefusedAtTheDialog) {
  const std::string refused = "expect-message \"Invalid Selection !\\r\\n\\r\\nAt least 1 sequence is needed for the present "
                              "analysis\"\n";
  const auto r = Run(Open("empty_set.nex") +
                     "menu MenuPolisite\n"
                     "save-list Form9.Combo1 " + Path("sets.txt") + "\n"
                     "set Form9.Combo1 2\n"
                     "answer OK\nclick Form9.Command2\n" + refused +
                     "expect-enabled salvar 0\n"
                     "expect-caption zuvodadu.gauge1 \"For Help, press F1\"\n"
                     "set Form9.Combo1 1\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("popA.txt") + "\n"
                     "invoke MenuMultiBlock\n"
                     "set Form9.Combo1 2\n"
                     "answer OK\nclick Form9.Command2\n" + refused +
                     "click Form9.Command1\n");
  const std::string log = ReadWholeFile(Path("run.log"));
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << log;
  EXPECT_EQ(ReadWholeFile(Path("sets.txt")),
            "* All Included Sequences  (n = 4)\n  popA  (n = 2)\n  single  (n = 0)\n");
  EXPECT_EQ(log.find("Error computing"), std::string::npos) << log;
  EXPECT_NE(ReadWholeFile(Path("popA.txt")).find("Number of sequences used: 2"), std::string::npos);
}

// Tajima's Test on data without polymorphism: the information message with its CR separators,
// and the header and the summary published.
TEST_F(DnaPolEndToEndTest, TajimaWithoutPolymorphismPublishesTheSummary) {
  const auto r = Run(Open("identical.fas") +
                     "menu MenuTajimaTest\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "expect-message \"\\r\\rNo polymorphisms in the data\\rCan't compute Tajima's test\"\n"
                     "save-text Form5.Text1 " + Path("none.txt") + "\n"
                     "expect-enabled salvar 1\n"
                     "expect-caption zuvodadu.Panel3D2 \"Tajima's Test\"\n");
  const std::string log = ReadWholeFile(Path("run.log"));
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << log;
  EXPECT_NE(log.find("message [Velmo] information OK: Input data file: "), std::string::npos) << log;
  ExpectReportGolden(Path("none.txt"), "tajima_none.txt");
}

// 16,350 windows are refused with the too-many-windows message (the region stays stored);
// 16,349 pass, and the ten windows of the run fill a grid padded to 20 data rows.
TEST_F(DnaPolEndToEndTest, TooManyWindowsThenTheLargestCountThatRuns) {
  std::string rows[4];
  for (auto& row : rows) {
    row.reserve(16350);
    for (int s = 0; s < 16350; ++s) row += "ACGT"[s % 4];
  }
  rows[1][4] = 'T';          // site 5, in the first window only
  rows[2][8000] = 'C';       // in every window
  rows[3][16345] = 'G';      // site 16346, in the last windows
  rows[1][16348] = 'G';      // site 16349, in the last window only
  std::string fasta;
  for (int i = 0; i < 4; ++i) fasta += ">s" + std::to_string(i + 1) + "\r\n" + rows[i] + "\r\n";
  WriteWholeFile(Path("long.fas"), fasta);
  const auto r = Run(OpenWritten(Path("long.fas")) +
                     "menu MenuDnaPol\n"
                     "click Form9.Check3D2\n"
                     "set Form9.Text3 16340\n"
                     "set Form9.Text4 1\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "expect-message \" Invalid Selection \\r\\n\\r\\n There are too many windows to analyze. Try to "
                     "increase the step size (Sliding window)\"\n"
                     "expect-caption Form9.Text2 16350\n"
                     "click Form9.Check3D2\n"
                     "set Form9.Text2 16349\n"
                     "set Form9.Text3 16340\n"
                     "set Form9.Text4 1\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("long.txt") + "\n"
                     "save-grid Form10.Grid1 " + Path("long.tsv") + "\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("long.txt"), "long_window.txt");
  ExpectReportGolden(Path("long.tsv"), "long_window.tsv");
  const std::string grid = ReadWholeFile(Path("long.tsv"));
  EXPECT_EQ(std::count(grid.begin(), grid.end(), '\n'), 21);  // the header row and 20 rows
  EXPECT_NE(grid.find("10-16349\t"), std::string::npos) << grid;
}

// The main window refuses the commands on a file with too few sequences before any dialog opens.
TEST_F(DnaPolEndToEndTest, FileLevelGuardsRefuseBeforeTheDialog) {
  const struct {
    const char* file;
    const char* item;
    const char* sentence;
  } cases[] = {
      {"../shell/one.fas", "MenuDnaPol", "Only one sequence in the Data File. Can't compute DNA Polymorphism."},
      {"../shell/three.fas", "MenuTajimaTest", "Four or more sequences are needed to compute the Tajima's Test."},
  };
  for (const auto& c : cases) {
    const auto r = Run(Open(c.file) + "answer OK\nmenu " + c.item + "\nexpect-message \"\\r\\n\\r\\n" + c.sentence +
                       "\"\nexpect-enabled salvar 0\n");
    const std::string log = ReadWholeFile(Path("run.log"));
    EXPECT_TRUE(r.ok) << c.item << " line " << r.line << ": " << r.reason << "\n" << log;
    EXPECT_NE(log.find("message [Velmo] information OK: Input data file: "), std::string::npos) << log;
    EXPECT_EQ(log.find("load Form9"), std::string::npos) << log;
  }
}

// Tajima's Test with each count of the frame on data where Eta > S; the choice of "Segregating
// sites" is what the next dialog offers.
TEST_F(DnaPolEndToEndTest, TajimaWithSegregatingSitesIsOfferedAgain) {
  const auto r = Run(Open("classes.fas") +
                     "menu MenuTajimaTest\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("mutations.txt") + "\n"
                     "menu MenuTajimaTest\n"
                     "click Form9.Option3D2\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("segregating.txt") + "\n"
                     "menu MenuTajimaTest\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("again.txt") + "\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("mutations.txt"), "tajima_classes_mutations.txt");
  ExpectReportGolden(Path("segregating.txt"), "tajima_classes_segregating.txt");
  EXPECT_EQ(ReadWholeFile(Path("again.txt")), ReadWholeFile(Path("segregating.txt")));
}

// A gap only in an excluded sequence: the site counts while gaps are excluded by the set's own
// sequences, and no longer once gaps anywhere in the file exclude it; the change of rule closes
// the output windows.
TEST_F(DnaPolEndToEndTest, ChangingTheGapRuleReclassifiesTheSitesAndClosesTheOutput) {
  const auto r = Run(Open("classes.fas") +
                     "menu MenuIncluirSeqs\n"
                     "set Include_seqs.check3d1(5) 0\n"
                     "click Include_seqs.Command2\n"
                     "menu MenuDnaPol\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("own.txt") + "\n"
                     "menu MenuGapsSeqSets\n"
                     "click Form17.Panel3d2\n"
                     "click Form17.Command2\n"
                     "expect-enabled salvar 0\n"
                     "expect-caption zuvodadu.Panel3D2 \"\"\n"
                     "menu MenuDnaPol\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("all.txt") + "\n");
  const std::string log = ReadWholeFile(Path("run.log"));
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << log;
  const std::string sites = " Total number of sites (excluding sites with gaps / missing data): ";
  const std::string own = ReadWholeFile(Path("own.txt"));
  const std::string all = ReadWholeFile(Path("all.txt"));
  EXPECT_NE(own.find("Number of sequences used: 9"), std::string::npos) << own;
  EXPECT_NE(own.find(sites + "79\r\n"), std::string::npos) << own;
  EXPECT_NE(all.find(sites + "78\r\n"), std::string::npos) << all;
  // The output of the first run was unloaded by the change, before the second run.
  const auto changed = log.find("click Form17.Command2");
  EXPECT_LT(log.find("unload Form5", changed), log.find("menu MenuDnaPol", changed)) << log;
}

}  // namespace
}  // namespace velmo
