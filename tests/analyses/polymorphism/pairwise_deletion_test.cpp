// Nucleotide diversity with pairwise deletion: the worked example, gap-free and invariable
// regions, sites with one valid sequence, gap rule 2 with its dropped sites, pairs that share no
// site (beyond 16 bits), the average over the counted pairs, and the screening's frees.
#include "analyses/polymorphism/pairwise_deletion.hpp"

#include "data/site_screening.hpp"
#include "data/sequence_sets.hpp"
#include "polymorphism_fixture.hpp"

namespace velmo {
namespace {

using test::Lines;

class PairwiseDeletionTest : public test::PolymorphismTest {
 protected:
  static std::string Value(const std::string& label) {
    for (const std::string& l : Lines(Text()))
      if (l.rfind(label, 0) == 0) return l.substr(label.size());
    return "<none>";
  }
  static void Compute() {
    ASSERT_TRUE(ComputePiPairwiseDeletion());
    ComputePiAtIndividualSites();
    ASSERT_EQ(AnalysisFailed, 0);
  }
  // The rows with sequences 1 to `in_set` as set 1 under gap rule 2.
  static void OpenRuleTwo(const std::vector<std::string>& rows, int in_set) {
    test::OpenAlignment(rows);
    GapExclusionMode(1) = 2;
    ClassifySites();
    std::vector<int> members;
    for (int i = 1; i <= in_set; ++i) members.push_back(i);
    test::AppendSet("set", members);
    DataFileShortName = "/data/test.fas";
    AnalysisCode = 2;
    AnalysisNumSites = NumSites;
    RegionStart = 1;
    RegionEnd = NumSites;
    ChosenSet1 = 1;
    ExtractSequenceSetForAnalysis(1);
  }
};

TEST_F(PairwiseDeletionTest, WorkedExample) {
  test::OpenForRun({"ACGTACGTAC", "ACGTACGTAT", "AC-TACGAAC"}, 2);
  Compute();
  EXPECT_NE(Text().find("(excluding sites with gaps / missing data): 9\r\n"), std::string::npos);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"   Number of pairwise comparisons: ", "3"},   {"   Average number of sites analyzed: ", "9.33"},
      {"   Nucleotide diversity, Pi: ", "0.14444"},   {"   Number of sites analyzed: ", "10.00"},
      {"   Number of polymorphic sites, S: ", "2"},   {"   Theta-W, per sequence: ", "1.33333"},
      {"   Theta-W, per site: ", "0.13333"},
  };
  for (const auto& [label, value] : expected) EXPECT_EQ(Value(label), value) << label;
  const std::vector<std::string> l = Lines(Text());
  const std::vector<std::string> tail(l.end() - 17, l.end());
  const std::vector<std::string> want = {
      " Pairwise Deletion option:",
      " Sites with alignment gaps or missing data were considered",
      "",
      " Analysis in Pairwise Comparisons",
      " Gaps/missing information were excluded ONLY in pairwise comparisons",
      "   Number of pairwise comparisons: 3",
      "   Average number of sites analyzed: 9.33",
      "   Average number of differences: 1.333",
      "   Nucleotide diversity, Pi: 0.14444",
      "",
      " Analysis at Individual Sites",
      "   Number of sites analyzed: 10.00",
      "   Number of polymorphic sites, S: 2",
      "   Average number of differences: 1.333",
      "   Nucleotide diversity, Pi: 0.13333",
      "   Theta-W, per sequence: 1.33333",
      "   Theta-W, per site: 0.13333",
  };
  EXPECT_EQ(tail, want);
  EXPECT_EQ(RetainedSiteClass.Upper(), 1);  // freed after the report
}

TEST_F(PairwiseDeletionTest, GapFreeAndInvariableRegions) {
  test::OpenForRun(test::Alignment(5, 40, {{1, 3, 'T'}, {2, 3, 'T'}, {4, 17, 'G'}, {5, 31, 'C'}}), 2);
  Compute();
  EXPECT_EQ(Value("   Average number of sites analyzed: "), "40.00");
  EXPECT_EQ(Value("   Number of sites analyzed: "), "40.00");
  EXPECT_DOUBLE_EQ(LastPairwiseDeletion.pi, (6.0 + 4 + 4) / 10 / 40);
  const auto lines = Lines(Text());
  std::vector<std::string> pis;
  for (const auto& l : lines)
    if (l.rfind("   Nucleotide diversity, Pi: ", 0) == 0) pis.push_back(l);
  ASSERT_EQ(pis.size(), 2u);
  EXPECT_EQ(pis[0], pis[1]);

  test::OpenForRun(test::Alignment(4, 12, {}), 2);
  Compute();
  EXPECT_EQ(Value("   Number of pairwise comparisons: "), "6");
  EXPECT_EQ(Value("   Average number of sites analyzed: "), "12.00");
  EXPECT_EQ(Value("   Nucleotide diversity, Pi: "), "0.00000");
  EXPECT_EQ(Value("   Number of sites analyzed: "), "12.00");
  EXPECT_EQ(Value("   Number of polymorphic sites, S: "), "0");
}

TEST_F(PairwiseDeletionTest, SitesWithOneValidSequence) {
  // Site 2: one valid sequence (left out of both parts); site 3: missing data, one base (pi 0).
  test::OpenForRun({"AAAA", "A-?A", "A?AT"}, 2);
  Compute();
  EXPECT_EQ(Value("   Number of sites analyzed: "), "3.00");
  EXPECT_EQ(Value("   Number of polymorphic sites, S: "), "1");
  // Pairs compare 2, 2 and 3 sites.
  EXPECT_EQ(Value("   Average number of sites analyzed: "), "2.33");
  double theta = 0;
  std::int32_t flag = 0;
  GapScreenSiteFlags.ReDim(NumSites);
  ASSERT_TRUE(ComputePiPairwiseDeletion());
  EXPECT_EQ(ComputeSitePairwiseDifferences(1, theta, flag), -1);
  EXPECT_EQ(ComputeSitePairwiseDifferences(2, theta, flag), 0);
  EXPECT_EQ(flag, 0);
}

TEST_F(PairwiseDeletionTest, GapRuleTwoDropsSitesWithOutsideGaps) {
  // Site 1: gaps in three sequences outside the set (E + 1, not 3); site 4: a gap inside the set
  // only (kept). Sequence 1 and 2 share no site but the dropped one.
  OpenRuleTwo({"AACG??", "A???GT", "AACGGA", "-ACGGT", "-ACGGT", "-ACGGT"}, 3);
  ASSERT_EQ(SiteClassSet1[1], 5);
  Compute();
  EXPECT_EQ(CompletelyExcludedSiteCount, 1);
  EXPECT_NE(Text().find(" Sites with alignment gaps or missing data in excluded sequences\r\n    were completly excluded\r\n"),
            std::string::npos);
  EXPECT_EQ(LastPairwiseDeletion.empty_pairs, 1);
  EXPECT_EQ(Value("   Number of pairwise comparisons: "), "2");
  // The counted pairs compare 3 and 2 sites: the average is 2.50 (not (1 + 4 + 3) / 2 - 1).
  EXPECT_EQ(Value("   Average number of sites analyzed: "), "2.50");
  EXPECT_EQ(Value("   Nucleotide diversity, Pi: "), "0.25000");
  // Individual sites: the six sites less E; every kept site has two valid sequences or more.
  EXPECT_EQ(Value("   Number of sites analyzed: "), "5.00");
}

TEST_F(PairwiseDeletionTest, NoPairSharesASite) {
  test::OpenForRun({"AC??", "??GT"}, 2);
  Compute();
  EXPECT_EQ(Value("   Number of pairwise comparisons: "), "0");
  EXPECT_EQ(Value("   Average number of sites analyzed: "), "0.00");
  EXPECT_EQ(Value("   Nucleotide diversity, Pi: "), "0.00000");
}

// 400 sequences in two halves covering sites 1-50 and 51-100: 40,000 pairs share no site.
TEST_F(PairwiseDeletionTest, ManyPairsWithoutACommonSite) {
  std::vector<std::string> rows;
  for (int i = 0; i < 400; ++i) {
    std::string r(100, '?');
    for (int s = 0; s < 50; ++s) r[static_cast<std::size_t>(i < 200 ? s : s + 50)] = "ACGT"[(s + i) % 4];
    rows.push_back(r);
  }
  test::OpenForRun(rows, 2);
  Compute();
  EXPECT_EQ(Value("   Number of pairwise comparisons: "), "39800");
  EXPECT_EQ(LastPairwiseDeletion.empty_pairs, 40000);
}

TEST_F(PairwiseDeletionTest, MissingInMarkedSequences) {
  test::OpenAlignment({"A-A", "A-A", "A?A"});
  MarkedSequences.ReDim(3);
  MarkedSequences[1] = MarkedSequences[2] = 1;
  EXPECT_EQ(IsSiteMissingInMarkedSequences(2), 0);  // "-" in the marked ones, "?" only outside
  MarkedSequences[3] = 1;
  EXPECT_EQ(IsSiteMissingInMarkedSequences(2), 1);
  EXPECT_EQ(IsSiteMissingInMarkedSequences(1), 0);
}

}  // namespace
}  // namespace velmo
