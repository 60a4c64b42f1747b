// DNA Polymorphism with "Nuc. Diversity w/missing data" end to end (offscreen): the worked
// example, the window path that leaves the pairwise deletion out, and gap rule 2 set in
// Include/Exclude Sequences with a gap only in an excluded sequence. Goldens in
// tests/data/analyses/polymorphism/golden/.
#include <gtest/gtest.h>

#include "platform/text_file.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// Each test joins a script of dialog commands into one string, plays it through Run and then reads
// the reports that the script saved under Path. Run must come first, since the files exist only
// once the script has reached its save-text lines.
class PairwiseDeletionEndToEndTest : public test::EndToEndTest {
 protected:
  PairwiseDeletionEndToEndTest() : EndToEndTest("analyses/polymorphism") {}
};

TEST_F(PairwiseDeletionEndToEndTest, WorkedExampleAndTheWindowPath) {
  // Check3D3 is ticked in both halves. The first half also expects Check3D1 and Check1JC to be
  // disabled by it; the second adds Check3D2 with 5 in Text3 and Text4, which sends the run down
  // the window path.
  const auto r = Run(Open("pd/worked.fas") +
                     "menu MenuDnaPol\n"
                     "click Form9.Check3D3\n"
                     "expect-enabled Form9.Check3D1 0\n"
                     "expect-enabled Form9.Check1JC 0\n"
                     "click Form9.Command2\n"
                     "expect-caption zuvodadu.Panel3D2 \"DNA Polymorphism\"\n"
                     "save-text Form5.Text1 " + Path("worked.txt") + "\n"
                     "menu MenuDnaPol\n"
                     "click Form9.Check3D3\n"
                     "click Form9.Check3D2\n"
                     "set Form9.Text3 5\n"
                     "set Form9.Text4 5\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("window.txt") + "\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("worked.txt"), "pairwise_deletion_worked.txt");
  const std::string window = ReadWholeFile(Path("window.txt"));
  // The absent heading proves something only together with the next check, which shows that a
  // report was written at all; an empty file would pass this line alone.
  EXPECT_EQ(window.find("Pairwise Deletion"), std::string::npos);
  EXPECT_NE(window.find(" Number of polymorphic (segregating) sites, S: "), std::string::npos);
}

TEST_F(PairwiseDeletionEndToEndTest, GapRuleTwoLeavesOutASiteWithAnOutsideGap) {
  // The exclusion of sequence 4 and the gap rule are confirmed with Include_seqs.Command2 before
  // the analysis dialog opens, so the run starts with both in force.
  const auto r = Run(Open("pd/outside_gap.fas") +
                     "menu MenuIncluirSeqs\n"
                     "set Include_seqs.check3d1(4) 0\n"
                     "click Include_seqs.SSOption2\n"
                     "click Include_seqs.Command2\n"
                     "menu MenuDnaPol\n"
                     "click Form9.Check3D3\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("rule2.txt") + "\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("rule2.txt"), "pairwise_deletion_rule2.txt");
  const std::string text = ReadWholeFile(Path("rule2.txt"));
  EXPECT_NE(text.find(" Sites with alignment gaps or missing data in excluded sequences\r\n    were completly excluded\r\n"),
            std::string::npos);
  // The search is case-sensitive, so the "Average number of sites analyzed" line of the pairwise
  // part cannot satisfy it.
  EXPECT_NE(text.find("   Number of sites analyzed: 9.00"), std::string::npos);
}

}  // namespace
}  // namespace velmo
