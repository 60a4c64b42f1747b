// Gene Conversion end to end through the main window (offscreen): the menu item, the two-set
// options dialog, the report in the text window and the grid of informative sites or the Psi
// profile, compared byte for byte with golden files in tests/data/gene_conversion/golden/
// (VELMO_UPDATE_GOLDEN=1 rewrites them). The header's file line is masked.
//
// conv40.nex, worked by hand (columns set 1 | set 2, every other site all A):
//   sites 5, 15  GAAAA|GGGGAA  s1 G: own 1/5, other 4/6 -> converted; the A of set 1 close.
//   site 10      AAAAC|AAAAAA  s5 C is rare but absent from set 2: nothing; s1 A: other 1 -> no close.
//   sites 12, 13 "-" and "?" of s1: gap sites of set 1; the "-" lowers s1's distance, the "?" not.
//   site 20      ATAAA|TTTTAA  s2 T: own 1/5, other 4/6 -> converted (a run of one site);
//   site 22      ACCAA|AAAAAA  s2 C: own 2/5 > 1/5, other 0 -> closes s2's run: withdrawn.
//   site 25      TTTTT|CCCCCC  a fixed difference: closes s1's run 5-15 (distance 11 - 1 = 10).
//   sites 30, 38 GGGAA|GAAAAA  t1 G: own 1/6, other 3/5 -> converted; open at site 40: t1 30-38,
//                distance 9 (t3's "-" at 35 is not t1's).
//   G = 40 - 3 gap sites (12, 13, 35) = 37.
//   Weights: 5 and 15 with s1 counted as A: set 1 A 5, set 2 G 4 A 2: G gives f2 = 2/3 with
//   e1(G) = 0.2, so 0.5 x 2/3 = 0.33333. Site 25: 1.00000. Sites 30 and 38 with t1 counted as A:
//   set 1 G 3 A 2, set 2 A 6: G gives f1 = 0.6 >= 3 e2(G) = 0.5, so 0.30000. Without the converted
//   rows all four would weigh 0 (e1(G) = 0.36 at 5 and 15, e2(G) = 0.31 at 30 and 38). Site 20,
//   its run withdrawn: A 4 T 1 | T 4 A 2, e1(T) = 0.36 and e2(A) = 0.44 are above 0.2: weight 0.
//   Psi = (2 x 0.33333 + 1 + 2 x 0.3) / 37 = 0.06126; 5 sites with information.
#include <gtest/gtest.h>

#include "data/run_state.hpp"
#include "dialogs/forms/form11b.hpp"
#include "platform/host.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/script.hpp"
#include "shell/forms/output_forms.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

class GeneConversionEndToEndTest : public test::EndToEndTest {
 protected:
  GeneConversionEndToEndTest() : EndToEndTest("gene_conversion") {}
  // The dialog opened, its settings made, OK clicked, the report (and the grid) saved.
  std::string RunWith(const std::string& settings, const std::string& name, bool grid = true) const {
    return "menu MenuGeneConversionNew\n" + settings + "click Form11b.Command2\nsave-text Form5.Text1 " +
           Path(name + ".txt") + "\n" + (grid ? "save-grid Form10.Grid1 " + Path(name + ".tsv") + "\n" : "");
  }
  void ExpectRun(const std::string& name) const {
    ExpectReportGolden(Path(name + ".txt"), name + ".txt");
    ExpectReportGolden(Path(name + ".tsv"), name + ".tsv");
  }
};

bool StartsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

constexpr const char* kWindow = "click Form11b.Check3D2\nset Form11b.Text3 10\nset Form11b.Text4 5\n";

TEST_F(GeneConversionEndToEndTest, TheExampleOverTheWholeRegion) {
  Start();
  const auto r = Continue(Open("conv5x5.nex") +
                              "menu MenuGeneConversionNew\n"
                              "expect-caption Form11b \"Gene Conversion. Options\"\n"
                              "expect-caption Form11b.Label4 \"Population #1:\"\n"
                              "expect-caption Form11b.Label5 \"Population #2:\"\n"
                              "expect-caption Form11b.Text3 16\nexpect-caption Form11b.Text4 4\n"
                              "check-text Form11b\n"
                              "click Form11b.Command2\n"
                              "save-text Form5.Text1 " + Path("example.txt") + "\n"
                              "save-grid Form10.Grid1 " + Path("example.tsv") + "\n"
                              "expect-caption Form5 \"Output: Gene Conversion\"\n"
                              "expect-enabled salvar 1\nexpect-enabled printout 1\nexpect-enabled grafics 0\n"
                              "expect-caption zuvodadu.Panel3D2 \"Gene Conversion\"\n"
                              "check-text Form5\ncheck-text Form10\n",
                          "example.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("example.log"));
  EXPECT_FALSE(ui::IsLoaded<Form11b>());
  EXPECT_EQ(OpenOutputWindowCount, 2);
  EXPECT_EQ(AnalysisCode, 0);
  EXPECT_FALSE(host().Busy());
  EXPECT_EQ(ui::The<Form10>().Grid1.Rows(), 21);
  EXPECT_FALSE(ui::The<Form10>().Grid1.VerticalScrollBarShown());
  EXPECT_FALSE(ui::The<Form10>().Command3.Visible());
  ExpectRun("example");
  EXPECT_PRED2(StartsWith, ReadWholeFile(Path("example.tsv")), "Site\tPsi\n10\t0.90000\n20\t0.90000\n\t\n");
}

TEST_F(GeneConversionEndToEndTest, TractsWithdrawalsAndGaps) {
  const auto r = Run(Open("conv40.nex") + RunWith("", "conv40") + "check-text Form10\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectRun("conv40");
  const std::string text = ReadWholeFile(Path("conv40.txt"));
  EXPECT_NE(text.find(" Total sites (excluding alignment gaps): 37\r\n"), std::string::npos);
  EXPECT_NE(text.find("Line: s1 (population 1). Tract located between sites: 5-15\r\n"
                      "           Nucleotide distance (excluding gaps): 10\r\n"
                      "     Line: t1 (population 2). Tract located between sites: 30-38\r\n"
                      "           Nucleotide distance (excluding gaps): 9\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("Psi: 0.06126\r\n Number of sites with information: 5"), std::string::npos);
  EXPECT_PRED2(StartsWith, ReadWholeFile(Path("conv40.tsv")),
            "Site\tPsi\n5\t0.33333\n15\t0.33333\n25\t1.00000\n30\t0.30000\n38\t0.30000\n");
}

TEST_F(GeneConversionEndToEndTest, SlidingWindowInBothGapModes) {
  Start();
  const auto r = Continue(Open("conv40.nex") + RunWith(kWindow, "window_excluding") +
                              "expect-enabled grafics 1\ncheck-text Form10\n",
                          "window.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("window.log"));
  EXPECT_EQ(OpenOutputWindowCount, 2);
  EXPECT_EQ(GraphKind, 4);
  EXPECT_EQ(GraphPointCount, 7);
  EXPECT_EQ(ui::The<Form10>().Grid1.Rows(), 21);
  EXPECT_TRUE(ui::The<Form10>().Command3.Visible());
  const auto r2 = Continue("menu MenuGapsSW\nclick Form17.SSOption2\nclick Form17.Command2\n" +
                               RunWith(kWindow, "window_including"),
                           "window2.log");
  ASSERT_SCRIPT_OK(r2) << "\n" << ReadWholeFile(Path("window2.log"));
  ExpectRun("window_excluding");
  ExpectRun("window_including");
  EXPECT_PRED2(StartsWith, ReadWholeFile(Path("window_excluding.tsv")),
            "Window\tMidpoint\tPsi\n1-10\t5\t0.03333\n6-17\t10\t0.03333\n11-22\t17\t0.03333\n18-27\t22\t0.10000\n"
            "23-32\t27\t0.13000\n28-38\t32\t0.06000\n33-40\t37\t0.04286\n");
  EXPECT_PRED2(StartsWith, ReadWholeFile(Path("window_including.tsv")),
            "Window\tMidpoint\tPsi\n1-10\t5\t0.03333\n6-15\t9\t0.04167\n11-20\t16\t0.04167\n16-25\t20\t0.10000\n"
            "21-30\t25\t0.13000\n26-35\t30\t0.03333\n31-40\t36\t0.03333\n");
}

TEST_F(GeneConversionEndToEndTest, SampleSizes) {
  Start();
  std::string script = Open("sizes.nex") +
                       "menu MenuIncluirSeqs\nset Include_seqs.check3d1(10) 0\nset Include_seqs.check3d1(11) 0\n"
                       "click Include_seqs.Command2\n";
  // Sets by list index: three 0, five 1, fourA 2, fourB 3, two 4, ten 5, gone 6.
  const auto sets = [](int a, int b) {
    return "set Form11b.Combo1 " + std::to_string(a) + "\nset Form11b.Combo2 " + std::to_string(b) + "\n";
  };
  script += RunWith(sets(0, 1), "three_five", false) + RunWith(sets(1, 0), "five_three", false);
  for (const auto& [a, b] : {std::pair{2, 3}, std::pair{4, 5}, std::pair{6, 5}})
    script += "menu MenuGeneConversionNew\n" + sets(a, b) +
              "answer OK\nclick Form11b.Command2\n"
              "expect-message \"At least three sequences must be included from one population, and five from the "
              "other, to identify gene conversion tracts and to estimate the parameter Psi.\"\n"
              "expect-enabled salvar 0\n";
  const auto r = Continue(script, "sizes.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("sizes.log"));
  EXPECT_NE(ReadWholeFile(Path("three_five.txt")).find("   Number of sequences: 3\r\n Population 2: five"),
            std::string::npos);
  EXPECT_NE(ReadWholeFile(Path("five_three.txt")).find(" Population 2: three\r\n   Number of sequences: 3"),
            std::string::npos);
  EXPECT_EQ(OpenOutputWindowCount, 0);
  EXPECT_FALSE(ui::IsLoaded<Form5>());
  EXPECT_FALSE(ui::IsLoaded<Form11b>());
  EXPECT_FALSE(host().Busy());
  EXPECT_EQ(AnalysisCode, 0);
}

TEST_F(GeneConversionEndToEndTest, DegenerateRuns) {
  Start();
  const auto r = Continue(Open("conv40.nex") + RunWith("set Form11b.Combo2 0\n", "same_set", false) +
                              "expect-caption Form5 \"Output: Gene Conversion\"\n",
                          "same.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("same.log"));
  EXPECT_EQ(OpenOutputWindowCount, 1);
  EXPECT_FALSE(ui::IsLoaded<Form10>());
  const auto r2 = Continue(RunWith("set Form11b.Text1(1) 12\nset Form11b.Text2(1) 13\n", "gap_region", false) +
                               "menu MenuGapsSeqSets\nclick Form17.Panel3d2\nclick Form17.Command2\n" +
                               RunWith("set Form11b.Text1(1) 1\nset Form11b.Text2(1) 40\n", "whole_file_gaps", false),
                           "gaps.log");
  ASSERT_SCRIPT_OK(r2) << "\n" << ReadWholeFile(Path("gaps.log"));
  ExpectReportGolden(Path("same_set.txt"), "same_set.txt");
  ExpectReportGolden(Path("gap_region.txt"), "gap_region.txt");
  ExpectReportGolden(Path("whole_file_gaps.txt"), "whole_file_gaps.txt");
  const std::string same = ReadWholeFile(Path("same_set.txt"));
  EXPECT_NE(same.find("identified:  0\r\n\r\n Average number of informative nucleotide sites per site, Psi: 0.00000\r\n"
                      " Number of sites with information: 0"),
            std::string::npos);
  const std::string gap = ReadWholeFile(Path("gap_region.txt"));
  EXPECT_NE(gap.find(" Total sites (excluding alignment gaps): 0\r\n"), std::string::npos);
  EXPECT_NE(gap.find("Psi: 0.00000"), std::string::npos);
  const std::string whole = ReadWholeFile(Path("whole_file_gaps.txt"));
  EXPECT_NE(whole.find(" Total sites (excluding alignment gaps): 37\r\n"
                       " Sites with alignment gaps in the complete data file have been excluded\r\n"),
            std::string::npos);
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A published run goes to the session log once; a refused one adds nothing.
TEST_F(GeneConversionEndToEndTest, SessionLogTakesAPublishedRunOnce) {
  const auto r = Run("file " + Path("session.out") + "\nanswer OK\nmenu MenuSendAllOutput\n"
                     "expect-message All Output (except graphs) will be saved on file: \n" +
                     Open("sizes.nex") + RunWith("set Form11b.Combo1 0\nset Form11b.Combo2 1\n", "logged", false) +
                     "menu MenuGeneConversionNew\nset Form11b.Combo1 2\nset Form11b.Combo2 3\n"
                     "answer OK\nclick Form11b.Command2\nexpect-message At least three sequences\n"
                     "menu MenuCloseOutput\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const std::string log = ReadWholeFile(Path("session.out"));
  EXPECT_EQ(Count(log, " Input Data File: "), 1u);
  EXPECT_EQ(Count(log, " Population 1: three"), 1u);
  EXPECT_EQ(Count(log, " Population 1: fourA"), 0u);
}

}  // namespace
}  // namespace velmo
