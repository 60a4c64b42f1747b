// The singletons of the region for the overview's D* and F*, by mutations and by segregating
// sites.
#include "analyses/neutrality/intraspecific_overview.hpp"

#include "data/run_state.hpp"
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
