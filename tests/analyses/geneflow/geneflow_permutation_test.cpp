// The permutation test of the gene-flow engine: its P values, the values of a replicate against
// the members' pairs taken one by one, and the run's generator and reassignments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analyses/geneflow/geneflow_engine.hpp"
#include "analyses/geneflow/geneflow_entry.hpp"
#include "analyses/geneflow/geneflow_fixture.hpp"
#include "platform/format.hpp"

namespace velmo {
namespace {

using test::Matrix;
using test::Populations;

// Draws for the permutation test that do not depend on the program's generator: a fixed cycle.
UniformDraw CycleDraws() {
  auto k = std::make_shared<int>(0);
  return [k](std::int32_t& seed) {
    if (seed < 0) {
      *k = 0;
      seed = 1;
    }
    static const double cycle[] = {0.47, 0.25, 0.93, 0.05, 0.61, 0.38, 0.77};
    return cycle[(*k)++ % 7];
  };
}

TEST(GeneFlowPermutationTest, PValues) {
  const struct {
    std::vector<std::string> rows;
    std::vector<int> sizes;
    std::int16_t gaps;
    double nperm;
    std::vector<double> expected;  // -1: only checked to lie in {0, 1/nperm, ..., 1}
  } cases[] = {
      // The worked example: every reassignment gives the observed values, Snn's tie included.
      {test::StarRows(), {3, 3}, 1, 100, {1, 1, 1, 1, 1, 1}},
      // Populations of two: Hs, Ks*, Zs and Zs* are 0 throughout, so P = 1.
      {{"AA", "AG", "GA", "GG"}, {2, 2}, 1, 20, {1, -1, 1, 1, 1, -1}},
      // Gap modes 2 and 3 have no Snn.
      {{"AA-", "AGA", "GAA", "GGA", "GGC"}, {2, 3}, 2, 2, {-1, -1, -1, -1, -1}},
      {{"AA-", "AGA", "GAA", "GGA", "GGC"}, {2, 3}, 3, 2, {-1, -1, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    GeneFlow_class e;
    e.Ran1 = CycleDraws();
    PopulationArray p = Populations(c.sizes);
    test::RecordingProgress progress;
    const std::int32_t seed = -5;
    ASSERT_EQ(e.GENEFLOW(c.gaps, 3, Matrix(c.rows), p, c.nperm, seed, progress), 0);
    EXPECT_EQ(seed, -5);
    EXPECT_EQ(e.Seed(), 1);
    ASSERT_EQ(e.PermutationPValues().size(), c.expected.size());
    const int codes[] = {kHs, kKs, kKsStar, kZs, kZsStar, kSnn};
    for (std::size_t k = 0; k < c.expected.size(); ++k) {
      const double pv = e.getProb(codes[k]);
      if (c.expected[k] >= 0) {
        EXPECT_EQ(pv, c.expected[k]) << e.sta2str(codes[k]);
      } else {
        EXPECT_EQ(pv * c.nperm, std::round(pv * c.nperm));
        EXPECT_GE(pv, 0);
        EXPECT_LE(pv, 1);
      }
    }
    if (c.gaps != 1) { EXPECT_EQ(e.getProb(kSnn), 0); }
    EXPECT_EQ(progress.captions[4], "Computing Gene Flow (5/6) ...");
    EXPECT_EQ(progress.captions[3], "Computing Gene Flow (4/6) ...");
  }
}

// A replicate reads the differences by haplotype, each pair of the members' haplotypes from the
// row of the lower one: in every width of cell, with haplotypes shared within a population and
// across populations and two haplotypes of one sequence whose nearest neighbours are of other
// haplotypes, every value under a reassignment is that of the members' pairs taken one by one
// (the means of whole numbers to the bit, those of logarithms within rounding).
TEST(GeneFlowPermutationTest, ReplicateValuesInEveryWidth) {
  std::mt19937 rng(64);
  for (const long d : {255L, 256L, 70000L}) {
    const std::string same(static_cast<std::size_t>(d), 'A');
    std::string one = same, two = same;
    one[0] = 'C';
    two[1] = 'T';
    const std::string far(static_cast<std::size_t>(d), 'G');
    GeneFlow_class e;
    e.Ran1 = NewRan1();
    const std::vector<int> sizes = {4, 3, 3};
    PopulationArray pops = Populations(sizes);
    test::RecordingProgress progress;
    const std::int32_t seed = -111295;
    ASSERT_EQ(e.GENEFLOW(1, static_cast<double>(d), Matrix({two, far, same, one, two, same, two, same, two, same}), pops, 2,
                         seed, progress),
              0)
        << d;
    const PairwiseData& p = e.Pairs();
    ASSERT_EQ(p.HaplotypeCount(), 4);
    const long n = p.n();
    const std::vector<int> codes = {kHs, kKs, kKsStar, kZs, kZsStar, kSnn};
    std::vector<long> order(static_cast<std::size_t>(n + 1));
    for (long k = 0; k <= n; ++k) order[static_cast<std::size_t>(k)] = k;
    for (int round = 0; round < 12; ++round) {
      SCOPED_TRACE(std::to_string(d) + " sites, reassignment " + std::to_string(round));
      std::vector<double> values;
      e.ComputePermutedValues(codes, order, pops, values);
      ASSERT_EQ(values.size(), codes.size());
      double hs = 0, ks = 0, ks_star = 0, zs = 0, zs_star = 0, snn = 0;
      for (std::size_t i = 1; i < pops.size(); ++i) {
        const long b = static_cast<long>(pops[i].begin()), m = static_cast<long>(pops[i].Nseqs());
        const std::vector<long> members(order.begin() + b, order.begin() + b + m);
        double sum[4] = {};
        for (long x = 0; x < m; ++x) {
          double w = 0;
          for (long y = 0; y < m; ++y) {
            const long a = members[static_cast<std::size_t>(x)], c = members[static_cast<std::size_t>(y)];
            if (y != x && p.Differences(a, c) == p.NearestDistance(a)) w += 1;
            if (y <= x) continue;
            sum[0] += p.Differences(a, c);
            sum[1] += p.LogDifferences(a, c);
            sum[2] += p.DifferenceRank(a, c);
            sum[3] += p.LogDifferenceRank(a, c);
          }
          snn += w / p.NearestCount(members[static_cast<std::size_t>(x)]);
        }
        const double pairs = static_cast<double>(m * (m - 1) / 2);
        const double v = static_cast<double>(m - 2) / static_cast<double>(n - 6);
        hs += v * e.ComputeSubsetHaplotypeDiversity(members);
        ks += static_cast<double>(m) / static_cast<double>(n) * (sum[0] / pairs);
        ks_star += v * (sum[1] / pairs);
        zs += v * (sum[2] / pairs);
        zs_star += v * (sum[3] / pairs);
      }
      EXPECT_EQ(values[0], hs);
      EXPECT_EQ(values[1], ks);
      EXPECT_DOUBLE_EQ(values[2], ks_star);
      EXPECT_EQ(values[3], zs);
      EXPECT_DOUBLE_EQ(values[4], zs_star);
      EXPECT_EQ(values[5], snn / static_cast<double>(n));
      std::shuffle(order.begin() + 1, order.end(), rng);
    }
  }
}

// Snn counts the replicates at least as large as the observed value, the others those at most as
// large; a value equal to the observed one but for its last bit counts for both.
TEST(GeneFlowPermutationTest, WhichReplicatesCount) {
  const double snn = 0.4, ks = 2.0;
  const struct {
    int code;
    double value, observed;
    bool counts;
  } cases[] = {
      {kSnn, snn, snn, true},
      {kSnn, std::nextafter(snn, 0.0), snn, true},
      {kSnn, 0.39, snn, false},
      {kSnn, 0.5, snn, true},
      {kSnn, 0, 0, true},
      {kKs, ks, ks, true},
      {kKs, std::nextafter(ks, 3.0), ks, true},
      {kKs, 2.001, ks, false},
      {kKs, 1.5, ks, true},
      {kHs, 0, 0, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CountsTowardsPValue(c.code, c.value, c.observed), c.counts) << c.code << " " << c.value;
}

// The run's generator: pinned draws, the seed set to 1 after a restart, and a negative seed
// restarting the same stream.
TEST(GeneFlowRan1Test, PinnedDraws) {
  const struct {
    std::int32_t seed;
    const char* draws[3];
  } cases[] = {{-111295, {"0.472006", "0.254713", "0.931418"}}, {-1, {"0.390043", "0.171148", "0.642384"}}};
  for (const auto& c : cases) {
    UniformDraw ran1 = NewRan1();
    std::int32_t seed = c.seed;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(Format(ran1(seed), "0.000000"), c.draws[k]) << c.seed << " draw " << k;
      EXPECT_EQ(seed, 1);
    }
    seed = c.seed;
    EXPECT_EQ(Format(ran1(seed), "0.000000"), c.draws[0]);
  }
}

// The shuffle of seed -111295: (1, 2, 3, 4) becomes (1, 3, 4, 2), then (3, 2, 4, 1); six
// sequences become (6, 5, 1, 4, 2, 3).
TEST(GeneFlowRan1Test, Reassignments) {
  const struct {
    std::vector<long> start;
    std::vector<std::vector<long>> after;
  } cases[] = {{{0, 1, 2, 3, 4}, {{0, 1, 3, 4, 2}, {0, 3, 2, 4, 1}}}, {{0, 1, 2, 3, 4, 5, 6}, {{0, 6, 5, 1, 4, 2, 3}}}};
  for (const auto& c : cases) {
    GeneFlow_class e;
    e.Ran1 = NewRan1();
    std::vector<long> order = c.start;
    std::int32_t seed = -111295;
    for (const auto& expected : c.after) {
      e.ShuffleSequenceAssignment(order, seed);
      EXPECT_EQ(order, expected);
    }
  }
}

// The same seed gives the same P values; the seed of the run is the caller's, untouched.
TEST(GeneFlowRan1Test, SeedReproducesPValues) {
  const std::vector<std::string> rows = {"AAGA", "AAGC", "ACGA", "TAGA", "AAGA", "TTCC", "TTCA", "GTCC", "TACC"};
  std::vector<double> first;
  for (int run = 0; run < 2; ++run) {
    GeneFlow_class e;
    e.Ran1 = NewRan1();
    PopulationArray p = Populations({4, 5});
    test::RecordingProgress progress;
    const std::int32_t seed = -12345;
    ASSERT_EQ(e.GENEFLOW(1, 4, Matrix(rows), p, 200, seed, progress), 0);
    if (run == 0) first = e.PermutationPValues();
    else EXPECT_EQ(e.PermutationPValues(), first);
    EXPECT_EQ(seed, -12345);
  }
}

}  // namespace
}  // namespace velmo
