// Population Size Changes end to end (offscreen) on mm5.fas (its figures worked by hand in
// population_summary_e2e_test.cpp and size_changes_test.cpp): the mismatch distribution and the segregating
// sites under both models with their tables, the proposals of the next dialog, the checks of the
// parameter boxes, and a fixture whose only differences lie at gap sites. Goldens in
// tests/data/analyses/polymorphism/golden/.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/text_file.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// The scripts drive one dialog, Form9, in which SSOption1 stands for the mismatch distribution and
// SSOption2 for the segregating sites, while Option3D2 selects the model that takes the three
// Text5 boxes: theta initial, theta final and tau.
class SizeChangesEndToEndTest : public test::EndToEndTest {
 protected:
  SizeChangesEndToEndTest() : EndToEndTest("analyses/polymorphism") {}
  // Counts line feeds, so a last row without one would not be counted; the row totals below rely
  // on every row of a saved grid ending in a line feed.
  static long Lines(const std::string& text) { return static_cast<long>(std::count(text.begin(), text.end(), '\n')); }
};

TEST_F(SizeChangesEndToEndTest, MismatchAndSegregatingSitesOnMm5) {
  // Four runs in one session, because the dialog carries state from one to the next: its caption
  // names the analysis that ran last, and the Text5 boxes are checked for proposed values (1000
  // for theta final, later 0.6 for tau) before a run uses them. Each grid is saved right after its
  // own run, as the next run fills the same Form10.Grid1.
  const auto r = Run(Open("sizes/mm5.fas") +
                     "menu MenuPairwise\n"
                     "expect-caption Form9 \"Population Size Changes. Options\"\n"
                     "expect-value Form9.SSOption1 1\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("mismatch.txt") + "\n"
                     "save-grid Form10.Grid1 " + Path("mismatch.tsv") + "\n"
                     "expect-enabled grafics 1\n"
                     "menu MenuPairwise\n"
                     "expect-caption Form9 \"Pairwise No. of Differences. Options\"\n"
                     "click Form9.Option3D2\n"
                     "expect-value Form9.Text5(1) 1000\n"
                     "set Form9.Text5(0) 2\n"
                     "set Form9.Text5(1) 200\n"
                     "set Form9.Text5(2) 5\n"
                     "click Form9.Command2\n"
                     "save-grid Form10.Grid1 " + Path("growth.tsv") + "\n"
                     "menu MenuPairwise\n"
                     "click Form9.SSOption2\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("frequencies.txt") + "\n"
                     "save-grid Form10.Grid1 " + Path("frequencies.tsv") + "\n"
                     "menu MenuPairwise\n"
                     "expect-caption Form9 \"Segregating Sites. Options\"\n"
                     "click Form9.SSOption2\n"
                     "click Form9.Option3D2\n"
                     "expect-value Form9.Text5(2) 0.6\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("sn.txt") + "\n"
                     "save-grid Form10.Grid1 " + Path("sn.tsv") + "\n");
  // A failed script stops the test here, as the files read below may then not have been written.
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("mismatch.txt"), "sizes_mismatch.txt");
  ExpectReportGolden(Path("mismatch.tsv"), "sizes_mismatch.tsv");
  ExpectReportGolden(Path("frequencies.txt"), "sizes_frequencies.txt");
  ExpectReportGolden(Path("frequencies.tsv"), "sizes_frequencies.tsv");
  ExpectReportGolden(Path("sn.txt"), "sizes_sn.txt");
  ExpectReportGolden(Path("sn.tsv"), "sizes_sn.tsv");
  // The ten pairs of mm5.fas differ at 0, 1, 4 or 5 sites (2, 2, 4 and 2 pairs, in sum 28, hence k
  // = 2.8), so the table runs well past the largest observed class.
  EXPECT_EQ(Lines(ReadWholeFile(Path("mismatch.tsv"))), 22);  // the header and classes 0 to 20
  // The growth run has no golden file; only the length of its table is checked, one header and 31
  // classes.
  EXPECT_EQ(Lines(ReadWholeFile(Path("growth.tsv"))), 32);    // classes 0 to 30
}

TEST_F(SizeChangesEndToEndTest, ParameterChecks) {
  // Each "answer OK" stands before the click that raises the message box, so that the reply is
  // ready when the box opens. A refused run leaves the dialog open, which is why the script goes
  // on without the menu item; after an accepted run it has to open the dialog again. The values
  // lie on both sides of the limits: (201, 201) is refused and (200, 300) passes, since only the
  // smaller of theta final and tau counts; 100001 is refused and 100000 passes. The SSOption
  // checks show that a refusal keeps the chosen analysis.
  const auto r = Run(Open("sizes/mm5.fas") +
                     "menu MenuPairwise\n"
                     "click Form9.Option3D2\n"
                     "set Form9.Text5(1) 201\nset Form9.Text5(2) 201\n"
                     "answer OK\nclick Form9.Command2\n"
                     "expect-message The minimum value of (theta final, tau) must be lower than 200\n"
                     "click Form9.Option3D2\n"
                     "set Form9.Text5(1) 0\nset Form9.Text5(2) 5\n"
                     "answer OK\nclick Form9.Command2\n"
                     "expect-message The value of Theta final must be higher than 0\n"
                     "click Form9.Option3D2\n"
                     "set Form9.Text5(0) 1,5\nset Form9.Text5(1) 200\nset Form9.Text5(2) 300\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("comma.txt") + "\n"
                     "menu MenuPairwise\n"
                     "click Form9.Option3D2\n"
                     "set Form9.Text5(1) 1,2,3\n"
                     "answer OK\nclick Form9.Command2\n"
                     "expect-message Invalid Selection\n"
                     "expect-value Form9.SSOption1 1\n"
                     "click Form9.SSOption2\n"
                     "click Form9.Option3D2\n"
                     "set Form9.Text5(0) 100001\n"
                     "answer OK\nclick Form9.Command2\n"
                     "expect-message The maximum value of Theta initial must be 100000\n"
                     "expect-value Form9.SSOption2 1\n"
                     "click Form9.Option3D2\n"
                     "set Form9.Text5(0) 100000\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("passed.txt") + "\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  // The upper limit of theta initial is inclusive, in line with the message "must be 100000".
  EXPECT_NE(ReadWholeFile(Path("passed.txt")).find(" Theta Initial: 100000.000"), std::string::npos);
  // "1,5" was written back as "1.5" and read as such; (200, 300) passed.
  EXPECT_NE(ReadWholeFile(Path("comma.txt")).find("    Theta Initial: 1.500\r\n    Theta Final: 200.000"), std::string::npos);
}

TEST_F(SizeChangesEndToEndTest, DifferencesOnlyAtGapSitesPublishNothing) {
  // Sites 2 and 3 each hold a gap or missing data, so the C/G difference at site 2 does not count;
  // sites 1 and 4 are complete but invariable. The temporary stream is closed at the end of this
  // statement, so the file is complete before the script opens it.
  std::ofstream(Path("gaps.fas"), std::ios::binary) << ">a\nAC-T\n>b\nAG?T\n>c\nA-AT\n";
  // The disabled salvar item shows that the refused run left no report to save.
  const auto r = Run("file " + Path("gaps.fas") + "\nmenu leer\nclick Form1.Command1\n"
                     "menu MenuPairwise\n"
                     "answer OK\nclick Form9.Command2\n"
                     "expect-message No polymorphisms in the data !\n"
                     "expect-enabled salvar 0\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
}

}  // namespace
}  // namespace velmo
