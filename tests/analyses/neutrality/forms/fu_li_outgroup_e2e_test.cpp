// Fu and Li's tests with an outgroup and Fay and Wu's H end to end through the two-set options
// dialog (offscreen): the report and the window table compared with golden files in
// tests/data/analyses/neutrality/golden/ (VELMO_UPDATE_GOLDEN=1 rewrites them), the values
// against libsequence, the hand fixture, the refusals and 20,000 four-state sites.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "analyses/neutrality/neutrality_fixture.hpp"
#include "data/run_state.hpp"
#include "platform/format.hpp"
#include "platform/text_file.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// A test builds one script as a string and hands it to Run, which plays it through the program and
// leaves run.log. Files named with Path are written by the script and read back by the test
// afterwards, so the checks on values work on the saved report text and not on the live windows.
class FuLiOutgroupEndToEndTest : public test::EndToEndTest {
 protected:
  FuLiOutgroupEndToEndTest() : EndToEndTest("analyses/neutrality") {}
  // Returns what follows the first occurrence of prefix up to the next carriage return, so a
  // prefix must be written with its exact leading space and closing ": ". A prefix that does not
  // occur gives "<missing>", which makes the comparison fail with a readable value instead of an
  // exception. On a last line without a line break the rest of the text is returned, because
  // substr cuts an oversized count.
  static std::string After(const std::string& text, const std::string& prefix) {
    const auto p = text.find(prefix);
    if (p == std::string::npos) return "<missing>";
    const auto e = text.find('\r', p);
    return text.substr(p + prefix.size(), e - p - prefix.size());
  }
  // Sets 1 (intraspecific) and 2 (interspecific) of a file whose sets are ingroup, outgroup.
  static std::string Choose(int mode) {
    // The combo boxes count from 0, so 0 and 1 are the first and second set. Mode 0 sets no option
    // button and takes the one the dialog shows. The dialog keeps the last choice, so in one
    // script mode 0 has to come before mode 1.
    return std::string("menu MenuFuLiOutgroupNew\n"
                       "expect-caption Form11b \"Fu and Li's tests with an outgroup. Options\"\n"
                       "set Form11b.Combo1 0\n"
                       "set Form11b.Combo2 1\n") +
           (mode == 1 ? "set Form11b.Option3D2 1\n" : "");
  }
};

// Both modes run in one session. The last opening of the dialog only checks that Option3D2 is
// still chosen after the second run, and then leaves through Command1.
TEST_F(FuLiOutgroupEndToEndTest, FixtureBInBothModes) {
  const auto r = Run(Open("fuli-b.nex") + Choose(0) +
                     "click Form11b.Command2\n"
                     "save-text Form5.Text1 " + Path("mutations.txt") + "\n"
                     "expect-enabled salvar 1\n"
                     "expect-enabled printout 1\n"
                     "expect-caption zuvodadu.Panel3D2 \"Fu and Li's Tests with an Outgroup\"\n"
                     "expect-caption zuvodadu.gauge1 \"For Help, press F1\"\n" +
                     Choose(1) +
                     "click Form11b.Command2\n"
                     "save-text Form5.Text1 " + Path("segregating.txt") + "\n"
                     "menu MenuFuLiOutgroupNew\n"
                     "expect-value Form11b.Option3D2 1\n"
                     "click Form11b.Command1\n");
  // A failed script ends the test here, since the files read below may not have been written. The
  // log is added to the message to show the step that failed.
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("mutations.txt"), "fuli_b_mutations.txt");
  ExpectReportGolden(Path("segregating.txt"), "fuli_b_segregating.txt");
  for (const char* file : {"mutations.txt", "segregating.txt"}) {
    const std::string text = ReadWholeFile(Path(file));
    // The 36 lines without the gap note and the two lines of ambiguous positions, then the closing
    // line break.
    EXPECT_EQ(test::Lines(text).size(), 34u) << file;
    // The three statistics are the same in both modes for this fixture, so one set of numbers
    // serves both files. The golden files hold what differs between the reports.
    EXPECT_EQ(After(text, " Fu and Li's D test statistic, FL-D: "), "0.05217") << file;
    EXPECT_EQ(After(text, " Fu and Li's F test statistic, FL-F: "), "0.06110") << file;
    EXPECT_EQ(After(text, " Fay and Wu's H test statistic, FW-H: "), "-3.73333") << file;
  }
}

// Check3D2 turns the window analysis on before its two numbers, 100 and 50, are entered. The run
// then gives a report in Form5 and a table in Form10, and both are compared.
TEST_F(FuLiOutgroupEndToEndTest, SlidingWindow) {
  const auto r = Run(Open("fuli-b.nex") + Choose(0) +
                     "click Form11b.Check3D2\n"
                     "set Form11b.Text3 100\n"
                     "set Form11b.Text4 50\n"
                     "check-text Form11b\n"
                     "click Form11b.Command2\n"
                     "save-text Form5.Text1 " + Path("window.txt") + "\n"
                     "save-grid Form10.Grid1 " + Path("window.tsv") + "\n"
                     "check-text Form10\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("window.txt"), "fuli_b_window.txt");
  ExpectReportGolden(Path("window.tsv"), "fuli_b_window.tsv");
  // 11 windows, padded to MinGridRows + 1 rows.
  const std::string grid = ReadWholeFile(Path("window.tsv"));
  // One line break is counted for each grid row, so the number stays 21 although just 11 windows
  // hold values. It changes with MinGridRows and not with the number of windows while these fit in
  // the padding.
  EXPECT_EQ(std::count(grid.begin(), grid.end(), '\n'), 21);
  EXPECT_EQ(GraphKind, 0);  // the state was reset after the script
}

// The hand fixture (its sites are worked out in outgroup_tests_test.cpp), then with the gaps of
// the whole file excluded in every subset.
TEST_F(FuLiOutgroupEndToEndTest, HandFixtureAndGapExclusion) {
  // The order matters: the first report is saved before the gap option is changed in Form17, and
  // the options dialog is opened again afterwards so that the second run works with the new
  // setting.
  const auto r = Run(Open("hand.nex") + Choose(0) +
                     "click Form11b.Command2\n"
                     "save-text Form5.Text1 " + Path("hand.txt") + "\n"
                     "menu MenuGapsSeqSets\n"
                     "click Form17.SSOption2\n"
                     "click Form17.Command2\n" +
                     Choose(0) +
                     "click Form11b.Command2\n"
                     "save-text Form5.Text1 " + Path("hand_gaps.txt") + "\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("hand.txt"), "hand.txt");
  const std::string gaps = ReadWholeFile(Path("hand_gaps.txt"));
  EXPECT_NE(gaps.find(" Sites with alignment gaps in the complete data file have been excluded\r\n"), std::string::npos);
  EXPECT_EQ(After(gaps, " Total sites (excluding alignment gaps): "), "4");
}

// Checks how a long list of positions is wrapped. The first line has room for 13 numbers after its
// label, each following line takes up to 14 behind an indent of 11 spaces, so 30 sites give 13 +
// 14 + 3.
TEST_F(FuLiOutgroupEndToEndTest, ThirtyAmbiguousSites) {
  const auto r = Run(Open("ambiguous.nex") + Choose(0) + "click Form11b.Command2\n"
                     "save-text Form5.Text1 " + Path("ambiguous.txt") + "\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const std::string text = ReadWholeFile(Path("ambiguous.txt"));
  EXPECT_NE(text.find("   Site Positions:  1 2 3 4 5 6 7 8 9 10 11 12 13\r\n"
                      "           14 15 16 17 18 19 20 21 22 23 24 25 26 27\r\n"
                      "           28 29 30\r\n"),
            std::string::npos)
      << text;
}

// Three attempts in one session: a first set that is too small, the set of exactly three
// sequences, which is the smallest accepted, and the same set chosen on both sides, which is
// accepted too. The answer line stands before the click because the message box appears while the
// click is still being carried out. After the refusal salvar has to be disabled, as there is no
// report to save.
TEST_F(FuLiOutgroupEndToEndTest, RefusalsAndSmallSets) {
  const auto r = Run(Open("small.nex") +
                     "menu MenuFuLiOutgroupNew\n"
                     "set Form11b.Combo1 0\n"
                     "set Form11b.Combo2 2\n"
                     "answer OK\n"
                     "click Form11b.Command2\n"
                     "expect-message Three or more sequences are needed in the intraspecific data to compute the Fu and "
                     "Li tests with outgroup.\n"
                     "expect-enabled salvar 0\n"
                     "expect-caption zuvodadu.gauge1 \"For Help, press F1\"\n"
                     "menu MenuFuLiOutgroupNew\n"
                     "set Form11b.Combo1 1\n"
                     "set Form11b.Combo2 2\n"
                     "click Form11b.Command2\n"
                     "save-text Form5.Text1 " + Path("three.txt") + "\n"
                     "menu MenuFuLiOutgroupNew\n"
                     "set Form11b.Combo1 1\n"
                     "set Form11b.Combo2 1\n"
                     "click Form11b.Command2\n"
                     "save-text Form5.Text1 " + Path("same.txt") + "\n");
  const std::string log = ReadWholeFile(Path("run.log"));
  ASSERT_SCRIPT_OK(r) << "\n" << log;
  EXPECT_EQ(log.find("M12"), std::string::npos);
  EXPECT_NE(ReadWholeFile(Path("three.txt")).find("    Number of sequences: 3"), std::string::npos);
  EXPECT_NE(ReadWholeFile(Path("same.txt")).find(" Interspecific Data: three"), std::string::npos);
}

// With sequence 4 excluded the set "none" has no included member: both sets empty, then one.
TEST_F(FuLiOutgroupEndToEndTest, EmptySets) {
  // Sequence 4 has to be excluded before the options dialog is opened. Index 3 is the set left
  // without members: chosen twice it gives the message about 0 sequences, and paired with set 1
  // the one about a single population.
  const auto r = Run(Open("small.nex") +
                     "menu MenuIncluirSeqs\n"
                     "set Include_seqs.check3d1(4) 0\n"
                     "click Include_seqs.Command2\n"
                     "menu MenuFuLiOutgroupNew\n"
                     "set Form11b.Combo1 3\n"
                     "set Form11b.Combo2 3\n"
                     "answer OK\n"
                     "click Form11b.Command2\n"
                     "expect-message There are 0 included sequences. Can't compute the Fu and Li tests with outgroup.\n"
                     "expect-enabled salvar 0\n"
                     "menu MenuFuLiOutgroupNew\n"
                     "set Form11b.Combo1 1\n"
                     "set Form11b.Combo2 3\n"
                     "answer OK\n"
                     "click Form11b.Command2\n"
                     "expect-message There is only one population with included sequences. Can't compute the Fu and Li tests "
                     "with outgroup.\n"
                     "expect-enabled salvar 0\n"
                     "expect-caption zuvodadu.gauge1 \"For Help, press F1\"\n");
  const std::string log = ReadWholeFile(Path("run.log"));
  ASSERT_SCRIPT_OK(r) << "\n" << log;
  EXPECT_EQ(log.find("M12"), std::string::npos);
}

// 8 sequences and 20,000 four-state sites (rule L4, outgroup last): more than 16,383 four-state
// sites and 60,000 singletons of one frequency.
TEST_F(FuLiOutgroupEndToEndTest, TwentyThousandFourStateSites) {
  const std::vector<std::string> rows = test::RuleFixture("rule L4", true);
  {
    // The inner block closes the stream before the script opens the file, so that all buffered
    // rows are on disk by then. Binary mode keeps the line ends as written on every platform.
    std::ofstream out(Path("l4.nex"), std::ios::binary);
    out << "#NEXUS\nBEGIN DATA;\n   DIMENSIONS NTAX=9 NCHAR=20000;\n   FORMAT DATATYPE=DNA MISSING=? GAP=-;\nMATRIX\n";
    for (std::size_t i = 0; i < rows.size(); ++i) out << "s" << i + 1 << "   " << rows[i] << "\n";
    out << ";\nEND;\nBEGIN SETS;\n   TAXSET ingroup = 1-8;\n   TAXSET outgroup = 9;\nEND;\n";
  }
  // The fixture is generated in the output folder and not stored with the test data, so the steps
  // for opening a file are spelled out here in place of Open.
  const auto r = Run("file " + Path("l4.nex") + "\nmenu leer\nclick Form1.Command1\n" + Choose(0) +
                     "click Form11b.Command2\n"
                     "save-text Form5.Text1 " + Path("l4.txt") + "\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const std::string text = ReadWholeFile(Path("l4.txt"));
  // The expected values come from a table shared by several fixtures, so rows of another fixture
  // or outgroup are skipped, and so are statistics other than these three. The number is formatted
  // with five decimals as in the report, and the two texts are compared.
  for (const test::Expected& e : test::ExpectedValues()) {
    if (e.fixture != "rule L4-8x20000" || e.outgroup != "outgroup") continue;
    if (e.statistic == "D") {
      EXPECT_EQ(After(text, " Fu and Li's D test statistic, FL-D: "), Format(e.value, "0.00000"));
    } else if (e.statistic == "F") {
      EXPECT_EQ(After(text, " Fu and Li's F test statistic, FL-F: "), Format(e.value, "0.00000"));
    } else if (e.statistic == "H (total number of mutations)") {
      EXPECT_EQ(After(text, " Fay and Wu's H test statistic, FW-H: "), Format(e.value, "0.00000"));
    }
  }
  // A site with four states needs at least three mutations, so 20,000 sites give 3 x 20,000 =
  // 60,000.
  EXPECT_EQ(After(text, " Total number of mutations, Eta: "), "60000");
}

}  // namespace
}  // namespace velmo
