#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "coalescent/coalescent_state.hpp"
#include "coalescent/uniform_random.hpp"
#include "platform/error.hpp"
#include "platform/state.hpp"
#include "stats/numeric.hpp"

namespace velmo {
namespace {

class UniformRandomTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

// A scripted source of uniforms that counts what it hands out.
struct Script {
  std::vector<double> values;
  std::size_t next = 0;
  double operator()(std::int32_t&) { return values.at(next++); }
};

TEST_F(UniformRandomTest, PinnedStreams) {
  struct Case {
    std::int32_t seed;
    std::vector<double> first;
  };
  const Case cases[] = {
      {-1, {0.390042510994, 0.171148414016, 0.642383905529, 0.868852241925, 0.170567043041}},
      {-111295, {0.472005828541, 0.254712615090, 0.931417736177}},
  };
  for (const Case& c : cases) {
    UniformRandom g;
    std::int32_t seed = c.seed;
    for (double expected : c.first) {
      EXPECT_NEAR(g.Draw(seed), expected, 5e-13) << c.seed;
      EXPECT_EQ(seed, 1);
    }
  }
}

TEST_F(UniformRandomTest, NegativeSeedRestartsAndOthersContinue) {
  UniformRandom g;
  std::int32_t seed = -7;
  std::vector<double> first;
  for (int i = 0; i < 6; ++i) first.push_back(g.Draw(seed));
  seed = -7;  // mid-stream restart
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g.Draw(seed), first[i]) << i;
  // A non-negative seed continues the stream: the same as going on with 1.
  UniformRandom h;
  std::int32_t a = -7, b = -7;
  (void)g.Draw(a);
  (void)h.Draw(b);
  a = 5;
  EXPECT_EQ(g.Draw(a), h.Draw(b));
  EXPECT_EQ(a, 5);
}

TEST_F(UniformRandomTest, TableValueOfOneIsCapped) {
  UniformRandom g;
  std::int32_t seed = -1;
  (void)g.Draw(seed);
  for (int slot = 1; slot <= UniformRandom::kTableSize; ++slot) g.SetTableEntry(slot, 1.0);
  EXPECT_EQ(g.Draw(seed), UniformRandom::kLargestDraw);
  EXPECT_TRUE(std::isfinite(std::log(1 - g.Draw(seed))));
}

TEST_F(UniformRandomTest, SeedBeyondTheFirstStepOverflows) {
  UniformRandom g;
  std::int32_t seed = -2147428874;
  EXPECT_NO_THROW((void)g.Draw(seed));
  seed = -2147428875;
  try {
    (void)g.Draw(seed);
    ADD_FAILURE();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kErrOverflow);
  }
}

TEST_F(UniformRandomTest, PoissonOfMeanThree) {
  std::int32_t seed = -1;
  const double expected[] = {2, 3, 3, 7, 6, 3, 2, 4};
  for (double e : expected) EXPECT_EQ(DrawPoissonDeviate(3.0, seed), e);
}

// The rejection branch on scripted uniforms, mean 20: a trial whose deviate is negative draws
// again; a trial at e = 20 has t = 0.9 (1 + y^2) and is rejected by u = 0.9999; the next is taken
// with u = 0.
TEST_F(UniformRandomTest, PoissonRejectionBranch) {
  UniformRandom g;
  Script script{{0.55, 0.01, 0.9999, 0.9, 0.0}};
  std::int32_t seed = 1;
  const double e = g.Poisson(20.0, seed, [&](std::int32_t& s) { return script(s); });
  EXPECT_EQ(e, std::floor(std::sqrt(40.0) * std::tan(3.1415926535 * 0.9) + 20));
  EXPECT_EQ(e, 17);
  EXPECT_EQ(script.next, 5U);
}

TEST_F(UniformRandomTest, PoissonCacheKeyIsSinglePrecision) {
  // Two means with one single-precision value share the constants cached for the first: the
  // product exp(-2) stops at once under exp(-2), and goes on once under exp(-m2) < exp(-2).
  const double m1 = 2.0;
  const double m2 = std::nextafter(2.0, 3.0);
  ASSERT_EQ(static_cast<float>(m1), static_cast<float>(m2));
  ASSERT_LT(std::exp(-m2), std::exp(-m1));
  std::int32_t seed = 1;
  auto run = [&](UniformRandom& g, double mean) {
    Script s{{std::exp(-m1), 0.5}};
    return g.Poisson(mean, seed, [&](std::int32_t& v) { return s(v); });
  };
  UniformRandom cached;
  EXPECT_EQ(run(cached, m1), 0);
  EXPECT_EQ(run(cached, m2), 0);
  UniformRandom fresh;
  EXPECT_EQ(run(fresh, m2), 1);
}

TEST_F(UniformRandomTest, LogGammaSeries) {
  EXPECT_NEAR(LogGamma(3), 0.693147180447, 5e-13);
  EXPECT_NEAR(LogGamma(10.5), 13.9406252192, 5e-11);
  EXPECT_NE(LogGamma(1), 0.0);
  EXPECT_NEAR(LogGamma(1), 0.0, 1e-10);
}

TEST_F(UniformRandomTest, NeutralFrequencyClass) {
  struct Case {
    double an;
    std::int32_t n;
    double u;
    std::int16_t expected;
  };
  const Case cases[] = {
      {1.0, 2, 0.0, 1},
      {1.0, 2, 0.999999999999, 1},
      {1.5, 3, 0.6, 1},               // target 0.9 <= 1
      {1.5, 3, 0.7, 2},               // target 1.05 > 1
      // The single-precision a_4 lies above the double sum 1 + 1/2 + 1/3: the largest uniform
      // passes every partial sum and the last class is taken.
      {ComputeHarmonicA1(4), 4, 0.999999999999, 3},
  };
  for (const Case& c : cases) {
    SetUniformDrawHook([&](std::int32_t&) { return c.u; });
    std::int32_t seed = 1;
    EXPECT_EQ(DrawNeutralFrequencyClass(c.an, c.n, seed), c.expected) << c.n << " " << c.u;
  }
  SetUniformDrawHook({});
  // n = 2 on the real stream.
  CoalSampleSize = 2;
  CoalSeed = -3;
  for (int i = 0; i < 50; ++i) EXPECT_EQ(DrawNeutralFrequencyClass(1.0), 1);
}

TEST_F(UniformRandomTest, StateResetUnseeds) {
  std::int32_t seed = -1;
  const double first = DrawUniformRandom(seed);
  ResetProgramState();
  std::int32_t positive = 1;  // never seeded: the first draw seeds from 1
  UniformRandom fresh;
  std::int32_t same = 1;
  EXPECT_EQ(DrawUniformRandom(positive), fresh.Draw(same));
  seed = -1;
  EXPECT_EQ(DrawUniformRandom(seed), first);
}

}  // namespace
}  // namespace velmo
