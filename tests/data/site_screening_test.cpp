// The site screening of the pairwise-deletion diversity: which file sequences are marked, which
// gap sites drop (once each, whoever outside the set holds the gap), and the compact copy.
#include "data/site_screening.hpp"

#include <gtest/gtest.h>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "seqsets/seqsets_fixture.hpp"

namespace velmo {
namespace {

class SiteScreeningTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
  static void Extract(std::int16_t set) {
    RegionStart = 1;
    RegionEnd = NumSites;
    AnalysisNumSites = NumSites;
    ChosenSet1 = set;
    ExtractSequenceSetForAnalysis(set);
    GapScreenSiteFlags.ReDim(NumSites);
  }
  RecordingHost host_;
};

TEST_F(SiteScreeningTest, MarksTheAnalysedSequencesAndDropsOutsideGapsOnce) {
  // Site 1 invariable; site 2 a gap inside the set only; site 3 gaps in the three sequences
  // outside the set (one excluded); site 4 variable. Gaps anywhere in the file exclude a site.
  test::OpenAlignment({"A-AA", "AAAC", "AAAA", "AA-A", "AA?A", "AA-A"});
  GapExclusionMode(1) = 2;
  ClassifySites();
  test::AppendSet("first", {1, 2, 3});
  SequenceIncluded(6) = false;
  Extract(0);
  MarkSequencesOfUsedSet();
  EXPECT_EQ(test::ValuesOf(MarkedSequences), (std::vector<std::int16_t>{1, 1, 1, 1, 1, 0}));

  Extract(1);
  MarkSequencesOfUsedSet();
  EXPECT_EQ(test::ValuesOf(MarkedSequences), (std::vector<std::int16_t>{1, 1, 1, 0, 0, 0}));
  std::int32_t dropped = 5;  // added to, never cleared
  MarkSitesForPairwiseDeletion(dropped);
  EXPECT_EQ(dropped, 6);
  EXPECT_EQ(test::ValuesOf(GapScreenSiteFlags), (std::vector<std::int16_t>{0, 1, 0, 1}));
  std::int32_t count = 2;
  BuildPairwiseDeletionSiteMatrix(count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(test::RowsOf(RetainedSiteMatrix, 3), (std::vector<std::string>{"-A", "AC", "AA"}));
  EXPECT_EQ(RetainedSiteClass[1], 5);
  EXPECT_EQ(RetainedSiteClass[2], 1);
}

TEST_F(SiteScreeningTest, NoFlaggedSiteLeavesOnlyIndexZero) {
  test::OpenAlignment({"ACGT", "ACGT"});
  Extract(0);
  std::int32_t count = 0;
  BuildPairwiseDeletionSiteMatrix(count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(RetainedSiteClass.Upper(), 0);
  EXPECT_EQ(RetainedSiteMatrix.Sites(), 0);
}

// The gene-flow screening: the included members of the populations' sets are marked, and a gap
// site of the file is flagged when a sequence outside them (included or not) has "-" or "?".
TEST_F(SiteScreeningTest, GeneFlowMarksPopulationsAndFlagsOutsideGaps) {
  test::OpenAlignment({"A-AA", "AAAC", "AAAA", "AA-A", "AA?A", "A-AA"});
  ClassifySites();
  test::AppendSet("first", {1, 2});
  test::AppendSet("second", {3, 4});
  test::AppendSet("other", {5, 6});
  SequenceIncluded(4) = false;
  RegionStart = 1;
  RegionEnd = NumSites;
  GapScreenSiteFlags.ReDim(NumSites);
  MarkSequencesOfIncludedPopulations({1, 2});
  EXPECT_EQ(test::ValuesOf(MarkedSequences), (std::vector<std::int16_t>{1, 1, 1, 0, 0, 0}));
  MarkGapSitesOutsideMarkedSequences();
  // Site 2: its gaps are in 1 (marked) and 6 (not); site 3: 4 (excluded) and 5 (outside).
  EXPECT_EQ(test::ValuesOf(GapScreenSiteFlags), (std::vector<std::int16_t>{0, 1, 1, 0}));
}

}  // namespace
}  // namespace velmo
