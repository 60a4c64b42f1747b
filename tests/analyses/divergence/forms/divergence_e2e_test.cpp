// DNA Divergence Between Populations end to end through the main window (offscreen): the menu
// item, the two-set options dialog, the report in the text window and the table in the grid
// window, compared byte for byte with golden files in tests/data/divergence/golden/
// (VELMO_UPDATE_GOLDEN=1 rewrites them). The header's file line depends on where the checkout lies
// and is masked.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <regex>

#include "data/run_state.hpp"
#include "dialogs/forms/form11b.hpp"
#include "platform/host.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/script.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// Writes each session as a text script for the main window, runs it, and then examines the saved
// reports and grids and the globals the run leaves behind. RunWith() supplies the lines of one
// dialog run. Tests that call Start() can pass several scripts to Continue(), each with its own
// log, and check state in between; the others hand one script to Run(), whose log is run.log.
// Where a message is expected, its answer is queued before the click that raises it.
class DivergenceEndToEndTest : public test::EndToEndTest {
 protected:
  DivergenceEndToEndTest() : EndToEndTest("divergence") {}
  // The dialog opened, its box values set, OK clicked, the report saved.
  std::string RunWith(const std::string& settings, const std::string& report) const {
    // The click is appended straight after the settings, so each setting must end with its own
    // newline. An empty string runs the dialog with the values it opens with.
    return "menu MenuDnaDiverg2\n" + settings + "click Form11b.Command2\nsave-text Form5.Text1 " + Path(report) + "\n";
  }
};

TEST_F(DivergenceEndToEndTest, DefaultsAndJukesCantor) {
  Start();
  const auto r = Continue(Open("populations.nex") +
                              "menu MenuDnaDiverg2\n"
                              "expect-caption Form11b \"DNA Divergence between populations. Options\"\n"
                              "expect-caption Form11b.Label4 \"Population #1:\"\n"
                              "expect-caption Form11b.Label5 \"Population #2:\"\n"
                              "expect-caption Form11b.Text1(1) 1\nexpect-caption Form11b.Text2(1) 40\n"
                              "expect-enabled Form11b.Text3 0\nexpect-enabled Form11b.Text4 0\n"
                              "save-list Form11b.Combo1 " + Path("sets1.txt") + "\n"
                              "save-list Form11b.Combo2 " + Path("sets2.txt") + "\n"
                              "click Form11b.Command2\n"
                              "save-text Form5.Text1 " + Path("defaults.txt") + "\n"
                              "expect-enabled salvar 1\nexpect-enabled printout 1\n"
                              "expect-caption zuvodadu.Panel3D2 \"DNA Divergence Between Populations\"\n"
                              "expect-caption zuvodadu.gauge1 \"For Help, press F1\"\n",
                          "defaults.log");
  // The script's log is added to the failure text, so a failing step can be found without running
  // the test again by hand.
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("defaults.log"));
  // Without a sliding window there is only the text report; the sliding window test below gets a
  // second window for its grid.
  EXPECT_EQ(OpenOutputWindowCount, 1);
  EXPECT_EQ(AnalysisCode, 0);
  EXPECT_FALSE(ui::IsLoaded<Form11b>());
  // The star marks the selected entry: the dialog opens with the first set against the second, not
  // a set against itself.
  EXPECT_EQ(ReadWholeFile(Path("sets1.txt")), "* pop1  (n = 5)\n  pop2  (n = 4)\n");
  EXPECT_EQ(ReadWholeFile(Path("sets2.txt")), "  pop1  (n = 5)\n* pop2  (n = 4)\n");
  ExpectReportGolden(Path("defaults.txt"), "defaults.txt");

  // The first run uses the file left open by the script above. The queued Yes answers the question
  // of menu del before the next file is opened. Combo1 takes list positions counted from 0, so 2
  // selects the third set of saturated.nex.
  const auto jc = Continue(RunWith("set Form11b.Check3D1 1\n", "jc.txt") + "answer Yes\nmenu del\n" +
                               Open("saturated.nex") + RunWith("set Form11b.Check3D1 1\n", "saturated.txt") +
                               RunWith("set Form11b.Combo1 2\nset Form11b.Check3D1 1\n", "all_saturated.txt"),
                           "jc.log");
  ASSERT_SCRIPT_OK(jc) << "\n" << ReadWholeFile(Path("jc.log"));
  ExpectReportGolden(Path("jc.txt"), "jukes_cantor.txt");
  ExpectReportGolden(Path("saturated.txt"), "saturated.txt");
  ExpectReportGolden(Path("all_saturated.txt"), "all_saturated.txt");
  const std::string all = ReadWholeFile(Path("all_saturated.txt"));
  // The Jukes-Cantor correction takes the logarithm of 1 - 4p/3, which has no value once p reaches
  // 0.75: p = 0.8 gives -0.067. The report must then say so in words instead of printing a number.
  EXPECT_NE(all.find("Pi(1)JC: not determined"), std::string::npos);
  EXPECT_NE(all.find("Dxy(JC): not determined"), std::string::npos);
}

TEST_F(DivergenceEndToEndTest, SlidingWindowInBothGapModes) {
  Start();
  // Check3D2 is clicked first because the dialog opens with Text3 and Text4 disabled, as the
  // defaults test checks.
  const std::string window = "click Form11b.Check3D2\nset Form11b.Text3 50\nset Form11b.Text4 20\n";
  const auto r = Continue(Open("gaps.nex") + RunWith(window + "set Form11b.Check3D1 1\n", "excluding.txt") +
                              "save-grid Form10.Grid1 " + Path("excluding.tsv") + "\n",
                          "window.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("window.log"));
  EXPECT_EQ(OpenOutputWindowCount, 2);
  EXPECT_EQ(GraphKind, 2);
  EXPECT_GT(GraphPointCount, 0);
  // Saving stays enabled while either output window is open: closing Form5 leaves it on, and
  // closing Form10 as well turns it off. The gap mode is then changed in Form17 before the same
  // window settings run a second time.
  const auto r2 = Continue("expect-enabled grafics 1\ncheck-text Form10\n"
                           "close Form5\nexpect-enabled salvar 1\nclose Form10\nexpect-enabled salvar 0\n"
                           "menu MenuGapsSW\nclick Form17.SSOption2\nclick Form17.Command2\n" +
                               RunWith(window, "including.txt") + "save-grid Form10.Grid1 " + Path("including.tsv") +
                               "\n",
                           "window2.log");
  ASSERT_SCRIPT_OK(r2) << "\n" << ReadWholeFile(Path("window2.log"));
  ExpectReportGolden(Path("excluding.txt"), "window_excluding.txt");
  ExpectReportGolden(Path("excluding.tsv"), "window_excluding.tsv");
  ExpectReportGolden(Path("including.txt"), "window_including.txt");
  ExpectReportGolden(Path("including.tsv"), "window_including.tsv");
  // The correction was ticked for this run, yet the report of a sliding window run must not
  // mention it.
  EXPECT_EQ(ReadWholeFile(Path("excluding.txt")).find("Jukes"), std::string::npos);
}

TEST_F(DivergenceEndToEndTest, RefusalsThenARun) {
  // The doubled backslashes leave \r\n as escapes for the script to read. The quotation stays open
  // here; each use adds its own reason and the closing quote.
  const std::string invalid = "expect-message \"Invalid Selection \\r\\n\\r\\n";
  // An invalid entry leaves the dialog open with the typed values, so one opening of the menu
  // serves all the attempts. In turn they are a start beyond the end (500 to 100), an empty end,
  // an empty window length, a step longer than the window (20 against 10) and a window longer than
  // the region (30 against 20 sites). The last attempt, over sites 1 to 300, must still give the
  // normal report.
  const auto r = Run(Open("gaps.nex") +
                     "menu MenuDnaDiverg2\n"
                     "set Form11b.Combo1 1\nset Form11b.Text1(1) 500\nset Form11b.Text2(1) 100\n"
                     "answer OK\nclick Form11b.Command2\n" + invalid + "Invalid range\"\n"
                     "expect-caption Form11b.Text1(1) 500\nexpect-caption Form11b.Text2(1) 100\n"
                     "expect-value Form11b.Combo1 \"pop1  (n = 4)\"\n"
                     "set Form11b.Text1(1) 1\nset Form11b.Text2(1) \"\"\n"
                     "answer OK\nclick Form11b.Command2\n" + invalid + "Missing data\"\n"
                     "set Form11b.Text1(1) 1\nset Form11b.Text2(1) 20\nclick Form11b.Check3D2\n"
                     "set Form11b.Text3 \"\"\n"
                     "answer OK\nclick Form11b.Command2\n" + invalid + "Missing data\"\n"
                     "set Form11b.Text2(1) 300\nclick Form11b.Check3D2\nset Form11b.Text3 10\nset Form11b.Text4 20\n"
                     "answer OK\nclick Form11b.Command2\n" + invalid + "Invalid sliding window range\"\n"
                     "set Form11b.Text2(1) 20\nclick Form11b.Check3D2\nset Form11b.Text3 30\nset Form11b.Text4 5\n"
                     "answer OK\nclick Form11b.Command2\n" + invalid + "Invalid sliding window range\"\n"
                     "set Form11b.Text1(1) 1\nset Form11b.Text2(1) 300\n"
                     "click Form11b.Command2\n"
                     "save-text Form5.Text1 " + Path("after.txt") + "\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("after.txt"), "gaps_defaults.txt");
}

TEST_F(DivergenceEndToEndTest, TooManyWindows) {
  // Four sequences of 16,350 sites in two sets.
  std::string nexus = "#NEXUS\nBEGIN DATA;\n   DIMENSIONS NTAX=4 NCHAR=16350;\n   FORMAT DATATYPE=DNA;\nMATRIX\n";
  for (int k = 1; k <= 4; ++k) {
    std::string row(16350, 'A');
    // Each sequence gets one C of its own, at index k * 1000, which is site 1001, 2001, 3001 or
    // 4001 counted from 1.
    row[static_cast<std::size_t>(k * 1000)] = 'C';
    nexus += 's' + std::to_string(k) + "   " + row + "\n";
  }
  nexus += ";\nEND;\nBEGIN SETS;\n   TAXSET p = 1-2;\n   TAXSET q = 3-4;\nEND;\n";
  WriteWholeFile(Path("long.nex"), nexus);
  // Length 1 and step 1 make one window per site, so 16350 sites are refused. Ending the region at
  // 16349 in the same dialog, still open, takes off just one window and is accepted.
  const auto r = Run("file " + Path("long.nex") + "\nmenu leer\nclick Form1.Command1\n"
                     "menu MenuDnaDiverg2\nclick Form11b.Check3D2\nset Form11b.Text3 1\nset Form11b.Text4 1\n"
                     "answer OK\nclick Form11b.Command2\n"
                     "expect-message \"There are too many windows to analyze. Try to increase the step size (Sliding window).\"\n"
                     "set Form11b.Text2(1) 16349\nclick Form11b.Check3D2\nset Form11b.Text3 1\nset Form11b.Text4 1\n"
                     "click Form11b.Command2\nsave-grid Form10.Grid1 " + Path("long.tsv") + "\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const std::string grid = ReadWholeFile(Path("long.tsv"));
  // The 16349 windows and the header line make 16350 lines.
  EXPECT_EQ(std::count(grid.begin(), grid.end(), '\n'), 16350);
}

// A set whose members are all excluded: the analysis refuses it; nothing stays on screen.
TEST_F(DivergenceEndToEndTest, SetsTheAnalysisRefuses) {
  Start();
  // Sequences 6 to 9 are the four of pop2, after the five of pop1. Switching them off leaves the
  // set in the list with n = 0, so it can still be chosen and the refusal comes only after OK.
  const auto r = Continue(Open("populations.nex") +
                              "menu MenuIncluirSeqs\n"
                              "set Include_seqs.check3d1(6) 0\nset Include_seqs.check3d1(7) 0\n"
                              "set Include_seqs.check3d1(8) 0\nset Include_seqs.check3d1(9) 0\n"
                              "click Include_seqs.Command2\n"
                              "menu MenuDnaDiverg2\n"
                              "expect-value Form11b.Combo2 \"pop2  (n = 0)\"\n"
                              "answer OK\nclick Form11b.Command2\n"
                              "expect-message \"There is only one population with included sequences. Can't compute the "
                              "DNA Divegence between populations.\"\n"
                              "expect-enabled salvar 0\n",
                          "refused.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("refused.log"));
  // Unlike an invalid entry, a refusal by the analysis closes the dialog. The busy state and
  // AnalysisCode are reset, while AnalysisFailed stays at 1 to tell the refusal from a finished
  // run.
  EXPECT_FALSE(ui::IsLoaded<Form11b>());
  EXPECT_EQ(OpenOutputWindowCount, 0);
  EXPECT_FALSE(host().Busy());
  EXPECT_EQ(AnalysisCode, 0);
  EXPECT_EQ(AnalysisFailed, 1);
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search goes on one character after the last hit, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(DivergenceEndToEndTest, SessionLogTakesACompletedRunOnce) {
  // The second attempt starts at site 0 and is refused as an invalid range; Command1 then closes
  // the dialog that this leaves open. The counts of 1 below show that it wrote neither a header
  // nor results to the log.
  const auto r = Run("file " + Path("session.out") + "\n"
                     "answer OK\n"
                     "menu MenuSendAllOutput\n"
                     "expect-message All Output (except graphs) will be saved on file: \n" +
                     Open("populations.nex") + RunWith("", "report.txt") +
                     "menu MenuDnaDiverg2\nset Form11b.Text1(1) 0\nanswer OK\nclick Form11b.Command2\n"
                     "expect-message Invalid range\nclick Form11b.Command1\n"
                     "menu MenuCloseOutput\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const std::string log = ReadWholeFile(Path("session.out"));
  EXPECT_EQ(Count(log, " Input Data File: "), 1u);
  EXPECT_EQ(Count(log, "   Shared Mutations: 10"), 1u);
}

}  // namespace
}  // namespace velmo
