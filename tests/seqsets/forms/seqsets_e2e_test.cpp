// End to end through the main window: sets defined in Define Sequence Sets, a sequence excluded
// in Include / Exclude Sequences, Data Information, and the analysed sets extracted from the
// result, under each gap rule. Fixture tests/data/seqsets/seqsets6.fas: 6 sequences of 12 sites, the only
// gap in sequence 2 at site 5; sites 1 and 8 differ between sequences 1-3 and 4-6, sites 3 and 7
// vary in both.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "platform/clock.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/script.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/forms/include_seqs_form.hpp"
#include "seqsets/forms/seqsets_forms.hpp"
#include "seqsets/site_summaries.hpp"
#include "forms_fixture.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

class SeqsetsEndToEndTest : public test::EndToEndTest {
 protected:
  SeqsetsEndToEndTest() : EndToEndTest("seqsets") {}
  void SetUp() override {
    EndToEndTest::SetUp();
    Start();
  }
  void Run(const std::string& script, const std::string& log) {
    const ui::ScriptResult r = Continue(script, log);
    ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path(log));
  }
};

std::vector<int> FileRowsOfWorkingAlignment() {
  std::vector<int> rows;
  for (std::int32_t r = 1; r <= NumSequences; ++r)
    for (std::int32_t k = 1; k <= FileNumSequences; ++k) {
      bool same = true;
      for (std::int32_t s = 1; s <= NumSites && same; ++s) same = SequenceMatrix(s, r) == FileSequenceMatrix(s, k);
      if (same) {
        rows.push_back(k);
        break;
      }
    }
  return rows;
}

// The program state after each part: the two sets, the working alignment, and sets 1 and 2
// extracted with every per-site summary, against values counted by hand from the fixture.
void ExpectState(std::int16_t rule) {
  ASSERT_EQ(SequenceSets.Upper(), 2);
  EXPECT_EQ(SequenceSets(1).nombre(), "popA");
  EXPECT_EQ(SequenceSets(2).nombre(), "popB");
  EXPECT_EQ(test::Members(1), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(test::Members(2), (std::vector<std::int32_t>{4, 5, 6}));
  EXPECT_EQ(SequenceSets(1).active(), 1);
  EXPECT_EQ(SequenceSets(2).active(), 1);
  EXPECT_EQ(NumSequences, 5);
  EXPECT_EQ(FileRowsOfWorkingAlignment(), (std::vector<int>{1, 3, 4, 5, 6}));
  EXPECT_EQ(GapExclusionMode(1), rule);
  EXPECT_EQ(SiteClass(5), rule == 1 ? 1 : 5);

  test::SummariseSets12();
  EXPECT_EQ(test::RowsOf(Set1Matrix, Set1SequenceCount), (std::vector<std::string>{"ACGTACGTACGT", "ACTTACGTACGA"}));
  EXPECT_EQ(test::RowsOf(Set2Matrix, Set2SequenceCount),
            (std::vector<std::string>{"GCGTACGCACGT", "GCGTACACACGT", "GCTACCGCACGT"}));
  const std::int16_t g = rule == 1 ? 0 : 5;  // site 5 of each set
  EXPECT_EQ(test::ValuesOf(SiteClassSet1), (std::vector<std::int16_t>{0, 0, 1, 0, g, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(test::ValuesOf(SiteClassSet2),
            (std::vector<std::int16_t>{0, 0, 1, 1, static_cast<std::int16_t>(rule == 1 ? 1 : 5), 0, 1, 0, 0, 0, 0, 0}));
  const double t = 2 / 3.0, third = 1 / 3.0;
  const std::vector<double> div1 = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  const std::vector<double> div2 = {0, 0, t, t, rule == 1 ? t : 0, 0, t, 0, 0, 0, 0, 0};
  const std::vector<double> between = {1, 0, 0.5, third, rule == 1 ? third : 0, 0, third, 1, 0, 0, 0, 0.5};
  for (long s = 1; s <= 12; ++s) {
    const auto i = static_cast<std::size_t>(s - 1);
    EXPECT_NEAR(SiteDiversitySet1(s), div1[i], 1e-12) << "site " << s;
    EXPECT_NEAR(SiteDiversitySet2(s), div2[i], 1e-12) << "site " << s;
    EXPECT_NEAR(SiteDivergence(s), between[i], 1e-12) << "site " << s;
  }
}

TEST_F(SeqsetsEndToEndTest, SetsInclusionAndTheAnalysedSets) {
  const std::string fixture = Fixture("seqsets6.fas");
  Run("file " + fixture + "\n"
      "menu leer\n"
      "click Form1.Command1\n"
      // Define two sets, refusing a NEXUS word and a second popA.
      "menu MenuDefinePopulations\n"
      "set GeneFlowOpt1.List1 0 | 1 | 2\n"
      "click GeneFlowOpt1.Command1\n" +
      test::kDefinePopAAndPopB +
      "click GeneFlowOpt1.SSCommand1\n"
      // Exclude sequence 2.
      "menu MenuIncluirSeqs\n"
      "set Include_seqs.check3d1(2) 0\n"
      "click Include_seqs.Command2\n"
      "menu DataInformacion\n"
      "save-grid Form1.Grid1 " + Path("info.tsv") + "\n"
      "click Form1.Command1\n"
      // The excluded sequence is marked; a third set is cancelled with everything else.
      "menu MenuDefinePopulations\n"
      "save-list GeneFlowOpt1.List1 " + Path("all.txt") + "\n"
      "set GeneFlowOpt1.Combo1 popA\n"
      "save-list GeneFlowOpt1.List2 " + Path("popA.txt") + "\n"
      "set GeneFlowOpt1.Combo1 0\n"
      "click GeneFlowOpt1.Command3\n"
      "set DialogGF.Text1 popC\n"
      "click DialogGF.OKButton\n"
      "click GeneFlowOpt1.Command6\n",
      "part1.log");
  ExpectGolden(Path("info.tsv"), "info_sets_excluded.tsv");
  const std::string e = "seq2                   (E)\n";
  EXPECT_NE(ReadWholeFile(Path("all.txt")).find("  " + e), std::string::npos);
  EXPECT_EQ(ReadWholeFile(Path("popA.txt")),
            "  seq1                \n  seq2                   (E)\n  seq3                \n");
  ExpectState(1);

  // Reopened, the dialog shows sequence 2 unchecked.
  {
    Include_seqs& d = ui::The<Include_seqs>();
    EXPECT_EQ(d.check3d1(2).Value(), 0);
    EXPECT_EQ(d.check3d1(1).Value(), 1);
    d.Unload();
  }
  Run("menu MenuIncluirSeqs\n"
      "set Include_seqs.SSOption2 1\n"
      "click Include_seqs.Command2\n",
      "part2.log");
  ExpectState(2);
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// A NEXUS file: its sets are in the list, and the file can be updated in place only while every
// sequence is included.
TEST_F(SeqsetsEndToEndTest, NexusUpdateOnlyWithEverySequenceIncluded) {
  const std::string fixture = Fixture("sets4.nex");
  Run("file " + fixture + "\n"
      "menu leer\n"
      "click Form1.Command1\n"
      "expect-enabled MenuUpdateNEXUS 1\n"
      "menu MenuIncluirSeqs\n"
      "save-list Include_seqs.Combo1 " + Path("combo.txt") + "\n"
      "set Include_seqs.Combo1 second\n"
      "click Include_seqs.Command2\n"
      "expect-enabled MenuUpdateNEXUS 0\n"
      "menu MenuIncluirSeqs\n"
      "click Include_seqs.cmdall\n"
      "click Include_seqs.Command2\n"
      "expect-enabled MenuUpdateNEXUS 1\n",
      "nexus.log");
  EXPECT_EQ(ReadWholeFile(Path("combo.txt")), "* Select Sequence Sets...\n  first\n  second\n");
  ASSERT_EQ(SequenceSets.Upper(), 2);
  EXPECT_EQ(test::Members(2), (std::vector<std::int32_t>{3, 4}));
  EXPECT_EQ(NumSequences, 4);
}

}  // namespace
}  // namespace velmo
