#include <gtest/gtest.h>

#include <random>

#include "data/mismatch_counts.hpp"
#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "stats/region_scans.hpp"
#include "stats/set1_fixture.hpp"

namespace velmo {
namespace {

class RegionScanTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    test::LoadSet1(test::SixByFourteen());
  }
  void TearDown() override { ResetProgramState(); }
};

TEST_F(RegionScanTest, FixtureHasEveryClass) {
  const int expected[] = {0, 1, 2, 3, 4, 5, 5, 5, 0, 2, 1, 0, 2, 0};
  for (int s = 1; s <= 14; ++s) EXPECT_EQ(SiteClassSet1[s], expected[s - 1]) << s;
}

TEST_F(RegionScanTest, NetSitesKAndS) {
  struct {
    int first, last, net;
    double k;
    int s;
  } cases[] = {
      {1, 14, 11, 2.0 / 3 + 3 * 0.8 * 2.0 / 3 + 0.6 + 0.8, 7},
      {6, 6, 0, 0, 0},                 // one class-5 site
      {5, 4, 0, 0, 0},                 // empty
      {12, 12, 1, 0, 0},               // invariable
      {1, 1, 1, 0, 0},
      {4, 8, 2, 1.4, 2},
      {9, 7, -1, 0, 0},                // more reversed: the negative count, callers never pass it
  };
  for (const auto& c : cases) {
    RegionDiversitySum = -1;
    RegionPolymorphicSites = -1;
    EXPECT_EQ(CountNetSitesAndDiversity(c.first, c.last), c.net) << c.first << ".." << c.last;
    EXPECT_NEAR(RegionDiversitySum, c.k, 1e-12) << c.first << ".." << c.last;
    EXPECT_EQ(RegionPolymorphicSites, c.s) << c.first << ".." << c.last;
  }
  EXPECT_THROW((void)CountNetSitesAndDiversity(10, 15), RuntimeError);
  EXPECT_THROW((void)CountNetSitesAndDiversity(-1, 3), RuntimeError);
}

TEST_F(RegionScanTest, FoldedSpectrum) {
  RegionStart = 1;
  RegionEnd = 14;
  ComputeFoldedSiteFrequencySpectrum();
  // Sites 2 and 11 singletons; 3, 10, 13 two-variant 2:4; 4 (A4 C1 G1) gives 6 - 4 = 2; 5 (A3 C1 G1
  // T1) gives 6 - 3 = 3, which is half.
  ASSERT_EQ(MismatchCounts.Upper(), 3);
  EXPECT_EQ(MismatchCounts[0], 0);
  EXPECT_EQ(MismatchCounts[1], 2);
  EXPECT_EQ(MismatchCounts[2], 4);
  EXPECT_EQ(MismatchCounts[3], 1);
}

TEST_F(RegionScanTest, SpectrumIndexRule) {
  struct {
    std::vector<std::string> rows;
    int index;
  } cases[] = {
      {{"A", "A", "T", "T", "C"}, 2},  // n = 5, A2 T2 C1: n - m = 3 > half, so element m = 2
      {{"A", "A", "A", "T", "T"}, 2},  // A3 T2
      {{"A", "A", "T", "T"}, 2},       // n = 4, 2:2: n - m = 2 equals half
      {{"A", "C", "G", "T"}, 1},       // n = 4, four variants of one: 3 > 2, element m = 1
  };
  for (const auto& c : cases) {
    test::LoadSet1(c.rows);
    RegionStart = RegionEnd = 1;
    ComputeFoldedSiteFrequencySpectrum();
    for (long j = 0; j <= MismatchCounts.Upper(); ++j) EXPECT_EQ(MismatchCounts[j], j == c.index ? 1 : 0) << j;
  }
}

TEST_F(RegionScanTest, ExtraMutations) {
  EXPECT_EQ(CountExtraMutationsAtMultiStateSites(1, 14), 3);
  EXPECT_EQ(CountExtraMutationsAtMultiStateSites(4, 4), 1);
  EXPECT_EQ(CountExtraMutationsAtMultiStateSites(5, 5), 2);
  EXPECT_EQ(CountExtraMutationsAtMultiStateSites(6, 14), 0);
  // One four-variant and two three-variant sites.
  SiteClassSet1.ReDim(3);
  SiteClassSet1[1] = 4;
  SiteClassSet1[2] = SiteClassSet1[3] = 3;
  EXPECT_EQ(CountExtraMutationsAtMultiStateSites(1, 3), 4);
}

// 20,000 four-variant sites are valid data: 40,000 extra mutations, no message.
TEST_F(RegionScanTest, ManyFourVariantSitesDoNotOverflow) {
  RecordingHost rec;
  SiteClassSet1.ReDim(20000);
  SiteClassSet1.Fill(4);
  EXPECT_EQ(CountExtraMutationsAtMultiStateSites(1, 20000), 40000);
  EXPECT_TRUE(rec.Messages().empty());
  EXPECT_EQ(AnalysisFailed, 0);
  // A region outside the prepared arrays is the routine's own failure.
  EXPECT_EQ(CountExtraMutationsAtMultiStateSites(1, 20001), 0);
  ASSERT_EQ(rec.Messages().size(), 1u);
  EXPECT_EQ(rec.Messages()[0].text, "Error computing Pi (Finite Sites Model)");
  EXPECT_EQ(rec.Messages()[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(AnalysisFailed, 1);
}

TEST_F(RegionScanTest, SingletonNucleotides) {
  // Site 4: A A... sequence 2 alone C, sequence 3 alone G.
  std::int16_t a = 9, t = 8, c = 0, g = 0;
  EXPECT_EQ(CountSingletonNucleotidesAtSite(4, a, t, c, g), 2);
  EXPECT_EQ(a, 9);
  EXPECT_EQ(t, 8);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(g, 3);
  // Site 5: C, G and T singletons; site 7 (class 5) still counts the characters it is given.
  a = t = c = g = 0;
  EXPECT_EQ(CountSingletonNucleotidesAtSite(5, a, t, c, g), 3);
  EXPECT_EQ(t, 4);
  a = t = c = g = 0;
  EXPECT_EQ(CountSingletonNucleotidesAtSite(7, a, t, c, g), 1);
  EXPECT_EQ(g, 2);
  // The same loop over fewer rows: among rows 1..3 at site 3 (A A C), C is a singleton in row 3.
  a = t = c = g = 0;
  EXPECT_EQ(CountSingletonNucleotidesInRows(3, 3, a, t, c, g), 1);
  EXPECT_EQ(c, 3);
  // A site where sequence 3 alone carries G and sequence 5 alone carries C.
  test::LoadSet1({"A", "A", "G", "A", "C", "A"});
  a = 7, t = 7, c = 0, g = 0;
  EXPECT_EQ(CountSingletonNucleotidesAtSite(1, a, t, c, g), 2);
  EXPECT_EQ(c, 5);
  EXPECT_EQ(g, 3);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(t, 7);
  EXPECT_THROW((void)CountSingletonNucleotidesInRows(1, 7, a, t, c, g), RuntimeError);
  EXPECT_THROW((void)CountSingletonNucleotidesInRows(2, 6, a, t, c, g), RuntimeError);
}

// The scans against a plain count on random sets.
TEST_F(RegionScanTest, MatchesPlainCountsOnRandomSets) {
  std::mt19937 rng(3);
  const char alphabet[] = "AAAACGT-?";
  for (int round = 0; round < 50; ++round) {
    const int n = 2 + static_cast<int>(rng() % 9), sites = 1 + static_cast<int>(rng() % 30);
    std::vector<std::string> rows(n, std::string(sites, 'A'));
    for (auto& r : rows)
      for (auto& ch : r) ch = alphabet[rng() % (round % 2 ? 9 : 7)];
    test::LoadSet1(rows);
    const int first = 1 + static_cast<int>(rng() % sites), last = first + static_cast<int>(rng() % (sites - first + 1));
    long net = 0, s = 0, extra = 0;
    double k = 0;
    for (int site = first; site <= last; ++site) {
      if (SiteClassSet1[site] == 5) continue;
      ++net;
      k += SiteDiversitySet1[site];
      if (SiteDiversitySet1[site] > 0) ++s;
      extra += SiteClassSet1[site] == 4 ? 2 : SiteClassSet1[site] == 3 ? 1 : 0;
    }
    ASSERT_EQ(CountNetSitesAndDiversity(first, last), net);
    ASSERT_EQ(RegionDiversitySum, k);
    ASSERT_EQ(RegionPolymorphicSites, s);
    ASSERT_EQ(CountExtraMutationsAtMultiStateSites(first, last), extra);
  }
}

}  // namespace
}  // namespace velmo
