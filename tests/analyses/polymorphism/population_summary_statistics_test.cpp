// The overview helpers: the G+C content by coding and noncoding sites, exact beyond single
// precision; Tajima's constants; the wording of Tajima's marks.
#include "analyses/polymorphism/population_summary_statistics.hpp"

#include "analyses/polymorphism/tajima_critical.hpp"
#include "polymorphism_fixture.hpp"

namespace velmo {
namespace {

class OverviewStatisticsTest : public test::PolymorphismTest {};

TEST_F(OverviewStatisticsTest, GCContentByKindOfSite) {
  // Site 1 noncoding, all G; site 2 noncoding G, G, A, A; site 3 coding with a gap; site 4 coding, all T.
  test::OpenForRun({"GGCT", "GGCT", "GA-T", "GACT"}, 24);
  SiteCodonPosition[3] = 2;
  SiteCodonPosition[4] = 3;
  ComputeRegionGCContent();
  EXPECT_EQ(test::ValuesOf(OverviewSiteMarks), (std::vector<std::int16_t>{10, 10, -2, 3}));
  EXPECT_EQ(test::ValuesOf(OverviewGCSiteCounts), (std::vector<float>{2, 1, 3}));
  EXPECT_EQ(test::ValuesOf(OverviewGCContent), (std::vector<float>{0.75f, 0, 0.5f}));

  test::OpenForRun({"A-G", "AC?"}, 24);
  ComputeRegionGCContent();
  EXPECT_EQ(test::ValuesOf(OverviewGCSiteCounts), (std::vector<float>{1, 0, 1}));
  EXPECT_EQ(test::ValuesOf(OverviewGCContent), (std::vector<float>{0, 0, 0}));
}

// 25 sequences x 2,000,000 sites, all G: 5e7 G nucleotides, beyond the 2^24 a single-precision
// sum holds exactly.
TEST_F(OverviewStatisticsTest, GCContentCountsExactly) {
  NumSites = 2000000;
  Set1Matrix.ReDim(NumSites, 25);
  Set1Matrix.Fill('G');
  Set1SequenceCount = AnalysisSampleSize = 25;
  SiteClassSet1.ReDim(NumSites);
  SiteCodonPosition.ReDim(NumSites);
  RegionStart = 1;
  RegionEnd = NumSites;
  for (long s = 1; s <= NumSites; s += 2) SiteClassSet1[s] = 1;  // every other site read base by base
  ComputeRegionGCContent();
  EXPECT_EQ(OverviewGCContent[3], 1.0f);
  EXPECT_EQ(OverviewGCSiteCounts[3], 2000000.0f);
}

TEST_F(OverviewStatisticsTest, TajimaConstantsAndD) {
  const TajimaConstants four = ComputeTajimaConstants(4);
  EXPECT_NEAR(four.a1, 1.8333333, 5e-8);
  EXPECT_NEAR(four.a2, 1.3611111, 5e-8);
  EXPECT_NEAR(four.e1, 0.0055096, 5e-8);
  EXPECT_NEAR(four.e2, 0.0026900, 5e-8);
  const TajimaConstants ten = ComputeTajimaConstants(10);
  EXPECT_NEAR(ten.a1, 2.8289683, 5e-8);
  EXPECT_NEAR(ten.a2, 1.5397677, 5e-8);
  EXPECT_EQ(ComputeTajimaDValue(3.0, 0, TajimaConstants{}), 0.0);  // S = 0: the constants are not used
  const double d = ComputeTajimaDValue(2.8, 5, ComputeTajimaConstants(5));
  EXPECT_EQ(d, static_cast<double>(static_cast<float>(d)));
  EXPECT_NEAR(d, 1.12397, 5e-6);
}

TEST_F(OverviewStatisticsTest, SignificanceWording) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "Not significant, P > 0.10"}, {"#", "Not significant, 0.10 > P > 0.05"}, {"*", "*, P < 0.05"},
      {"**", "**, P < 0.01"},           {"***", "***, P < 0.001"},                 {"n.d.", "Not determined"},
      {"x", ""}};
  for (const auto& [mark, text] : cases) EXPECT_EQ(SignificanceCodeToText(mark), text) << mark;
}

}  // namespace
}  // namespace velmo
