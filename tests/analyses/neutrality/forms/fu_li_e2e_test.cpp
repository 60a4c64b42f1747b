// Fu and Li's tests without an outgroup end to end through the main window (offscreen): the menu
// item, the single-set options dialog, the report and the window table compared with golden files
// in tests/data/analyses/neutrality/golden/ (VELMO_UPDATE_GOLDEN=1 rewrites them), the values
// against libsequence, the refusals and a sample of 5,000 sequences.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>

#include "analyses/neutrality/neutrality_fixture.hpp"
#include "data/run_state.hpp"
#include "platform/format.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/help.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// Each test builds a script of one command per line, lets Run play it in the application, and then
// checks the files that the script saved.
class FuLiEndToEndTest : public test::EndToEndTest {
 protected:
  FuLiEndToEndTest() : EndToEndTest("analyses/neutrality") {}
  // The header's file line depends on where the checkout lies and is masked.
  static std::string After(const std::string& text, const std::string& prefix) {
    // Gives the value printed between a label and the end of its line. A label that is absent
    // yields a marker that cannot equal a formatted number, so the comparison fails with a
    // readable text. If no carriage return follows, e is npos and substr simply runs to the end.
    const auto p = text.find(prefix);
    if (p == std::string::npos) return "<missing>";
    const auto e = text.find('\r', p);
    return text.substr(p + prefix.size(), e - p - prefix.size());
  }
  // A FASTA file of rows named s1, s2, ...
  void WriteFasta(const std::string& path, const std::vector<std::string>& rows) const {
    // Binary mode keeps the line ends as written on every platform. Each sequence goes on one
    // line, and the names count from 1.
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < rows.size(); ++i) out << ">s" << i + 1 << "\n" << rows[i] << "\n";
  }
};

TEST_F(FuLiEndToEndTest, FixtureAInBothModes) {
  // One session makes two runs, first with the preselected option and then with the other one.
  // Each report is saved before the next run. Opening the dialogs again at the end, from another
  // menu item as well, shows that the choice is shared between them and remembered.
  const auto r = Run(Open("fuli-a-12x300.fas") +
                     "menu MenuFuLi\n"
                     "expect-caption Form9 \"Fu and Li's Tests. Options\"\n"
                     "expect-value Form9.Option3D1 1\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("mutations.txt") + "\n"
                     "expect-enabled salvar 1\n"
                     "expect-enabled printout 1\n"
                     "expect-caption zuvodadu.Panel3D2 \"Fu and Li's Tests\"\n"
                     "expect-caption zuvodadu.gauge1 \"For Help, press F1\"\n"
                     "menu MenuFuLi\n"
                     "set Form9.Option3D2 1\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("segregating.txt") + "\n"
                     // The next dialogs preselect the counting mode of the last run.
                     "menu MenuTajimaTest\n"
                     "expect-value Form9.Option3D2 1\n"
                     "click Form9.Command1\n"
                     "menu MenuFuLi\n"
                     "expect-value Form9.Option3D2 1\n"
                     "click Form9.Command1\n");
  // The checks below read files that the script saves, so a script that broke off has to end the
  // test here. The message names the failing script line and adds the run log.
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("mutations.txt"), "fuli_a_mutations.txt");
  ExpectReportGolden(Path("segregating.txt"), "fuli_a_segregating.txt");
  // D* and F* as libsequence gives them (expected.tsv), at the printed five decimals.
  const std::string text = ReadWholeFile(Path("mutations.txt"));
  // The golden files only show that the output has not changed. These rows compare it with
  // independently computed values. A fixture name that matches no row adds no checks, so it must
  // agree with the table.
  for (const test::Expected& e : test::ExpectedValues()) {
    if (e.fixture != "fuli-a-12x300.fas") continue;
    if (e.statistic == "D*") {
      // Both sides are compared as text after formatting, so no tolerance is needed, but the value
      // must round to the same five decimals.
      EXPECT_EQ(After(text, " Fu and Li's D* test statistic: "), Format(e.value, "0.00000"));
    } else if (e.statistic == "F*") {
      EXPECT_EQ(After(text, " Fu and Li's F* test statistic: "), Format(e.value, "0.00000"));
    }
  }
  // Only the labels particular to this counting mode are looked up. The numbers beside them are
  // covered by the golden file.
  const std::string seg = ReadWholeFile(Path("segregating.txt"));
  EXPECT_NE(seg.find(" Total number of singleton segregating sites, Eta(s): "), std::string::npos);
  EXPECT_NE(seg.find(" Theta estimated from S: "), std::string::npos);
  EXPECT_NE(seg.find(" Calculation using the total number of segregating sites"), std::string::npos);
}

TEST_F(FuLiEndToEndTest, SlidingWindow) {
  // The window fields are filled in after Check3D2 is clicked. Report and table are saved from the
  // same run, so the two golden files describe the same windows.
  const auto r = Run(Open("fuli-a-12x300.fas") +
                     "menu MenuFuLi\n"
                     "click Form9.Check3D2\n"
                     "set Form9.Text3 100\n"
                     "set Form9.Text4 25\n"
                     "check-text Form9\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("window.txt") + "\n"
                     "save-grid Form10.Grid1 " + Path("window.tsv") + "\n"
                     "check-text Form10\n"
                     "expect-enabled salvar 1\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("window.txt"), "fuli_a_window.txt");
  ExpectReportGolden(Path("window.tsv"), "fuli_a_window.tsv");
  const std::string text = ReadWholeFile(Path("window.txt"));
  const std::string legend = "   #, P<0.10;  *, P<0.05;  **, P<0.02";
  // Guards the subtraction in the next line, which would wrap around for a text shorter than the
  // legend and make substr throw.
  ASSERT_GE(text.size(), legend.size());
  // Compares the tail rather than searching, so the legend has to be the very last text of the
  // report.
  EXPECT_EQ(text.substr(text.size() - legend.size()), legend);
}

// One gapped fixture, with gap sites left out of the window length and counted in it.
TEST_F(FuLiEndToEndTest, GappedWindowsInBothGapModes) {
  // Both runs use the same file and the same window settings, 60 and 20, which are entered again
  // for the second run. Only the choice made in Form17 between them differs, so differences
  // between the two tables come from the gap mode.
  const auto r = Run(Open("gapped-12x300.fas") +
                     "menu MenuFuLi\n"
                     "click Form9.Check3D2\n"
                     "set Form9.Text3 60\n"
                     "set Form9.Text4 20\n"
                     "click Form9.Command2\n"
                     "save-grid Form10.Grid1 " + Path("skipped.tsv") + "\n"
                     "menu MenuGapsSW\n"
                     "click Form17.SSOption2\n"
                     "click Form17.Command2\n"
                     "menu MenuFuLi\n"
                     "click Form9.Check3D2\n"
                     "set Form9.Text3 60\n"
                     "set Form9.Text4 20\n"
                     "click Form9.Command2\n"
                     "save-grid Form10.Grid1 " + Path("counted.tsv") + "\n"
                     "save-text Form5.Text1 " + Path("counted.txt") + "\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("skipped.tsv"), "gapped_skipped.tsv");
  ExpectReportGolden(Path("counted.tsv"), "gapped_counted.tsv");
  // The report states the mode as well, so that a saved result can be read without knowing the
  // setting.
  EXPECT_NE(ReadWholeFile(Path("counted.txt")).find(" Sites with alignment gaps were counted in the window length"),
            std::string::npos);
}

// 5,000 sequences (rule L1): the report appears, the significance is not determined and there is
// no Fs; the window legend notes "n.d.".
TEST_F(FuLiEndToEndTest, FiveThousandSequences) {
  // The sample is generated for the test and not kept among the fixtures, so the script loads it
  // by its full path with the file and menu commands instead of Open.
  WriteFasta(Path("l1.fas"), test::RuleFixture("rule L1", false));
  const auto r = Run("file " + Path("l1.fas") + "\nmenu leer\nclick Form1.Command1\n"
                     "menu MenuFuLi\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("l1.txt") + "\n"
                     "menu MenuFuLi\n"
                     "click Form9.Check3D2\n"
                     "set Form9.Text3 10\n"
                     "set Form9.Text4 10\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("l1_window.txt") + "\n"
                     "save-grid Form10.Grid1 " + Path("l1_window.tsv") + "\n"
                     "check-text Form10\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  const std::string text = ReadWholeFile(Path("l1.txt"));
  for (const test::Expected& e : test::ExpectedValues()) {
    // The outgroup has to be compared too, because this report uses none and a row computed with
    // one would give other values under the same statistic's name.
    if (e.fixture != "rule L1-5000x40" || e.outgroup != "none") continue;
    if (e.statistic == "D*") {
      EXPECT_EQ(After(text, " Fu and Li's D* test statistic: "), Format(e.value, "0.00000"));
    } else if (e.statistic == "F*") {
      EXPECT_EQ(After(text, " Fu and Li's F* test statistic: "), Format(e.value, "0.00000"));
    }
  }
  // Counts the full phrase, and exactly two are expected, in line with the two statistics D* and
  // F*. A single search would not notice if one of them still got a significance level.
  std::size_t nd = 0;
  for (auto p = text.find("     Statistical significance: Not determined"); p != std::string::npos;
       p = text.find("     Statistical significance: Not determined", p + 1))
    ++nd;
  EXPECT_EQ(nd, 2u);
  EXPECT_NE(text.find(" Number of Haplotypes, h: "), std::string::npos);
  // The haplotype count is still given for this sample size, but the two statistics must be
  // missing altogether, label included.
  EXPECT_EQ(text.find(" Fu's Fs statistic: "), std::string::npos);
  EXPECT_EQ(text.find(" Strobeck's S statistic: "), std::string::npos);
  const std::string window = ReadWholeFile(Path("l1_window.txt"));
  // The legend has an additional first entry here, which the smaller sample in the sliding window
  // test does not show. The table is then checked for the mark that this entry explains.
  EXPECT_NE(window.find("   n.d., not determined;  #, P<0.10;  *, P<0.05;  **, P<0.02"), std::string::npos);
  EXPECT_NE(ReadWholeFile(Path("l1_window.tsv")).find("n.d."), std::string::npos);
}

TEST_F(FuLiEndToEndTest, Refusals) {
  // The answer is queued before the click, because the message box opens while the click is being
  // handled. After the refusal the script goes on in Form9 without the menu, so the dialog has to
  // stay open with its fields usable. The corrected selection, with small windows over sites 1 to
  // 30, must then run in the same dialog.
  const auto r = Run(Open("taxsets.nex") +
                     "menu MenuFuLi\n"
                     "set Form9.Combo1 2\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "expect-message \"Invalid Selection !\\r\\n\\r\\nAt least 4 sequences are needed for the present analysis\"\n"
                     "expect-caption zuvodadu.gauge1 \"For Help, press F1\"\n"
                     "expect-enabled salvar 0\n"
                     "set Form9.Combo1 0\n"
                     "click Form9.Check3D2\n"
                     "set Form9.Text3 2\n"
                     "set Form9.Text4 1\n"
                     "set Form9.Text1 1\n"
                     "set Form9.Text2 30\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("ran.txt") + "\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  // Shows that the second attempt produced a report and that the refusal left nothing behind that
  // blocks it.
  EXPECT_NE(ReadWholeFile(Path("ran.txt")).find(" Fu and Li's D* test statistic: "), std::string::npos);
}

TEST_F(FuLiEndToEndTest, TooManyWindows) {
  // A long generated alignment with the smallest settings, 1 and 1, brings the number of windows
  // over the limit. The refusal must leave saving disabled, and the dialog must still respond to
  // Command1 afterwards.
  WriteFasta(Path("long.fas"), test::RuleFixture("rule L4", false));
  const auto r = Run("file " + Path("long.fas") + "\nmenu leer\nclick Form1.Command1\n"
                     "menu MenuFuLi\n"
                     "click Form9.Check3D2\n"
                     "set Form9.Text3 1\n"
                     "set Form9.Text4 1\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "expect-message There are too many windows to analyze\n"
                     "expect-enabled salvar 0\n"
                     "click Form9.Command1\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
}

TEST(FuLiHelp, TopicsOfBothTestsSayWhichCriticalValuesAreSimulated) {
  // Needs no window or script, since the help topics are looked up directly by their context
  // number.
  for (int context : {10011, 10012}) {
    const ui::HelpTopicText* topic = ui::FindHelpTopic(context);
    // Ends the test before the pointer is used if a topic is missing. The context number in the
    // message tells which one.
    ASSERT_NE(topic, nullptr) << context;
    // The wording is matched literally, so a rewritten help text has to keep this phrase in both
    // topics.
    EXPECT_NE(topic->body.find("simulation, not published values"), std::string::npos) << context;
  }
}

}  // namespace
}  // namespace velmo
