// The singletons of the region for the overview's D* and F*, by mutations and by segregating
// sites.
#include "analyses/neutrality/population_summary.hpp"

#include "data/run_state.hpp"
#include "shell/result_output.hpp"
#include "analyses/polymorphism/polymorphism_fixture.hpp"

namespace velmo {
namespace {

class RegionSingletonsTest : public test::PolymorphismTest {};

TEST_F(RegionSingletonsTest, MutationsAndSegregatingSites) {
  struct Case {
    std::vector<std::string> column;  // one site, one base per sequence
    std::int32_t mutations, segregating;
  } cases[] = {
      {{"A", "A", "C", "C"}, 0, 0},                // shared variants only
      {{"A", "A", "A", "A", "G", "C"}, 2, 1},      // two singletons at one site
      {{"A", "A", "C", "C", "G", "G"}, 0, 0},      // three shared variants
      {{"A", "C", "G", "T"}, 3, 1},                // four bases in four sequences: three mutations
      {{"A", "A", "C", "G", "T"}, 3, 1},
      {{"A", "-", "C", "G", "T"}, 0, 0},           // gaps: nothing
  };
  for (const Case& c : cases) {
    test::OpenForRun(c.column, 24);
    AnalysisSampleSize = Set1SequenceCount;
    UseSegregatingSites = 0;
    EXPECT_EQ(CountRegionMutationsAndSingletons(), c.mutations) << c.column.size();
    UseSegregatingSites = 1;
    EXPECT_EQ(CountRegionMutationsAndSingletons(), c.segregating) << c.column.size();
  }
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// 1,300 sequences: n^3 passes 32 bits, and the sampling variance of Pi still publishes its lines;
// Tajima's D is not determined above 1,200 sequences and there is no Fs above 500.
TEST_F(RegionSingletonsTest, OverviewOfManySequences) {
  std::vector<test::Change> changes;
  for (int q = 1; q <= 1300; q += 3) changes.push_back({q, 1 + q % 7, 'T'});
  test::OpenForRun(test::Alignment(1300, 8, changes), 24);
  AnalysisSampleSize = Set1SequenceCount;
  WriteIntraspecificOverview();
  ASSERT_EQ(AnalysisFailed, 0);
  const std::string t = result_output().Text();
  EXPECT_NE(t.find("\r\n    Sampling variance of Pi: "), std::string::npos);
  EXPECT_NE(t.find("\r\n       Standard deviation of Pi: "), std::string::npos);
  EXPECT_NE(t.find(" Tajima's D: "), std::string::npos);
  EXPECT_NE(t.find("     Statistical significance: Not determined"), std::string::npos);
  EXPECT_EQ(t.find("Fu's Fs"), std::string::npos);
  EXPECT_EQ(t.find("Strobeck"), std::string::npos);
}

}  // namespace
}  // namespace velmo
