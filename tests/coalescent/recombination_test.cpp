#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "coalescent/coalescent_state.hpp"
#include "coalescent/genealogy.hpp"
#include "coalescent/recombination.hpp"
#include "coalescent/uniform_random.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

class RecombinationTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

TEST_F(RecombinationTest, FourSequencesFromSeedMinusOne) {
  CoalMatrix m;
  RecombinationCounts counts;
  const std::int32_t s = RunRecombinationCoalescent(100, 2, 0, 4, 5, -1, m, &counts);
  EXPECT_EQ(counts.recombinations, 2);
  EXPECT_EQ(counts.coalescences, 5);
  EXPECT_EQ(counts.stretch_starts, (std::vector<std::int32_t>{1, 21, 58}));
  EXPECT_EQ(s, 10);
  EXPECT_EQ(m.Sites(), 10);
}

TEST_F(RecombinationTest, ReplicateProperties) {
  struct Case {
    std::int32_t n, sites;
    double r;
    std::int32_t code;
    double theta_or_s;
  };
  const Case cases[] = {
      {2, 50, 5, 0, 3},  {6, 200, 0, 0, 4}, {10, 2000, 10, 0, 5}, {8, 300, 30, 1000, 25}, {5, 2, 3, 1000, 7},
  };
  for (const Case& c : cases) {
    std::int32_t seed = -static_cast<std::int32_t>(c.n + c.sites);
    for (int rep = 0; rep < 200; ++rep) {
      CoalMatrix m;
      RecombinationCounts counts;
      const std::int32_t s = RunRecombinationCoalescent(c.sites, c.r, c.code, c.n, c.theta_or_s, seed, m, &counts);
      seed = 1;
      if (c.r == 0) {
        ASSERT_EQ(counts.stretches, 1);
      }
      if (c.code >= 1000) {
        ASSERT_EQ(s, static_cast<std::int32_t>(c.theta_or_s));
      }
      ASSERT_EQ(m.Sites(), s);
      // Every stretch's tree is complete: each site is segregating, 1..n-1 derived copies.
      for (std::int32_t site = 1; site <= s; ++site) {
        std::int32_t ones = 0;
        for (std::int32_t i = 0; i < c.n; ++i) ones += m.At(site, i);
        ASSERT_GE(ones, 1);
        ASSERT_LE(ones, c.n - 1);
      }
      // Each recombination adds a chromosome; a coalescence removes one, or two when both carry only
      // stretches that reach their common ancestor there.
      ASSERT_LE(counts.coalescences, c.n - 1 + counts.recombinations);
    }
  }
}

// The uniforms per event: the waiting time, the type, then the event's own draws.
TEST_F(RecombinationTest, DrawOrderPerEvent) {
  std::vector<double> script{0.5, 0.99, 0.1, 0.6,   // a coalescence of chromosomes 0 and 1 (of 3)
                             0.5, 0.99, 0.2, 0.8};  // the last two
  std::size_t next = 0;
  SetUniformDrawHook([&](std::int32_t&) { return next < script.size() ? script[next++] : 0.5; });
  CoalMatrix m;
  RecombinationCounts counts;
  (void)RunRecombinationCoalescent(10, 1e-9, 1000, 3, 0, 1, m, &counts);
  EXPECT_EQ(counts.recombinations, 0);
  EXPECT_EQ(counts.coalescences, 2);
  EXPECT_EQ(next, script.size());
}

}  // namespace
}  // namespace velmo
