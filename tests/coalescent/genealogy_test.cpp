/*
 * Checks the random genealogies and the samples of 0s and 1s made from them. A replicate is built
 * in a fixed order: topology, node times, mutations on the branches, then the pairwise differences
 * or the sample matrix. Each step reads the global state left by the one before, and all draw from
 * one random sequence, so a changed order or number of draws also changes the expected numbers.
 * Some tests compare with worked values, others compare tree and matrix with each other or count
 * draws through a hook.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "coalescent/coalescent_state.hpp"
#include "coalescent/genealogy.hpp"
#include "coalescent/uniform_random.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

class GenealogyTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }

  // The sample size must be set before the allocation, which takes its size from the global state.
  // For n = 4 the pair count is 4 x 3 / 2 = 6.
  static void Start(std::int32_t n, std::int32_t seed, std::int32_t code = 0) {
    CoalSampleSize = n;
    CoalSeed = seed;
    CoalStatisticCode = code;
    CoalSiteCount = 1000;
    CoalPairCount = n * (n - 1) / 2.0;
    AllocateCoalescentGenealogy();
  }
  // The table is flat, with one row of n entries per sequence: for n = 4 the pair (2, 3) is entry
  // 11.
  static std::int32_t Diff(std::int32_t i, std::int32_t j) {
    return CoalPairwiseDifferences[static_cast<std::size_t>(i) * CoalSampleSize + j];
  }
  // Sites count from 1 and sequences from 0; character i belongs to sequence i.
  static std::string Column(std::int32_t site) {
    std::string s;
    for (std::int32_t i = 0; i < CoalSampleSize; ++i) s += static_cast<char>('0' + CoalSampleMatrix.At(site, i));
    return s;
  }
};

TEST_F(GenealogyTest, FourSequencesFromSeedMinusOne) {
  Start(4, -1);
  BuildRandomCoalescentTopology();
  struct Node {
    std::int32_t node, first, second;
    double time;
  };
  DrawCoalescenceTimes();
  // Nodes 0 to 3 are the sequences, 4 and 5 join them in pairs, and 6 is the root.
  const Node nodes[] = {{4, 1, 0, 0.0458586032}, {5, 3, 2, 0.1337742281}, {6, 4, 5, 3.4984714233}};
  for (const Node& e : nodes) {
    EXPECT_EQ(CoalTree[e.node].first, e.first) << e.node;
    EXPECT_EQ(CoalTree[e.node].second, e.second) << e.node;
    EXPECT_EQ(CoalTree[e.first].parent, e.node);
    EXPECT_EQ(CoalTree[e.second].parent, e.node);
    // The times are written to ten decimals, so the tolerance is half a unit of the last one.
    EXPECT_NEAR(CoalNodeTime[e.node], e.time, 5e-11) << e.node;
  }
  CoalTheta = 5;
  PlacePoissonMutationsOnTree();
  // Entry i counts the mutations on the branch above node i. The root has no such branch, so six
  // entries are enough.
  const std::vector<std::int32_t> branches(CoalBranchMutations.begin(), CoalBranchMutations.begin() + 6);
  EXPECT_EQ(branches, (std::vector<std::int32_t>{0, 0, 1, 0, 15, 12}));
  EXPECT_EQ(CoalReplicateS, 28);
  ComputeTreePairwiseDifferences();
  struct Pair {
    std::int32_t i, j, d;
  };
  // A difference is the sum along the path between two sequences: for 0 and 2 it is 0 + 15 + 12 +
  // 1 = 28.
  for (const Pair& p : {Pair{0, 1, 0}, Pair{0, 2, 28}, Pair{0, 3, 27}, Pair{1, 2, 28}, Pair{1, 3, 27}, Pair{2, 3, 1}}) {
    EXPECT_EQ(Diff(p.i, p.j), p.d) << p.i << p.j;
  }
  // The mean over the six pairs: (0 + 28 + 27 + 28 + 27 + 1) / 6 = 18.5.
  EXPECT_EQ(CoalReplicatePi, 18.5);
  BuildSimulatedSampleMatrix();
  ASSERT_EQ(CoalSampleMatrix.Sites(), 28);
  // Column 0 holds no site. The others follow the branches in node order: 1 site for sequence 2,
  // 15 for node 4, 12 for node 5.
  EXPECT_EQ(Column(0), "0000");
  EXPECT_EQ(Column(1), "0010");
  for (std::int32_t s = 2; s <= 16; ++s) EXPECT_EQ(Column(s), "1100") << s;
  for (std::int32_t s = 17; s <= 28; ++s) EXPECT_EQ(Column(s), "0011") << s;
}

// On random replicates of each code, the tree and the matrix agree on every pair, the one-pass
// averages of the tree and of the matrix and the haplotype groups agree with the table, and a
// shuffle keeps the columns.
TEST_F(GenealogyTest, TreeAndMatrixAgree) {
  for (std::int32_t code = 0; code <= 21; ++code) {
    const std::int32_t n = 2 + code % 9;
    Start(n, -(code + 11), code);
    CoalTheta = 0.5 + code % 5;
    for (int rep = 0; rep < 1000; ++rep) {
      BuildRandomCoalescentTopology();
      DrawCoalescenceTimes();
      PlacePoissonMutationsOnTree();
      ComputeTreeAverageDifferences();
      // Kept because the next call writes its own mean to the same global; the two must be exactly
      // equal.
      const double fast = CoalReplicatePi;
      ComputeTreePairwiseDifferences();
      ASSERT_EQ(fast, CoalReplicatePi);
      const std::vector<std::int32_t> tree = CoalPairwiseDifferences;
      const std::vector<std::int32_t> tree_labels = TreeHaplotypeLabels();
      CoalStatisticCode = 6;  // unshuffled
      BuildSimulatedSampleMatrix();
      std::vector<std::string> before;
      for (std::int32_t s = 1; s <= CoalReplicateS; ++s) before.push_back(Column(s));
      ComputeMatrixPairwiseDifferences(CoalReplicateS);
      ASSERT_EQ(tree, CoalPairwiseDifferences) << code << " " << rep;
      ComputeMatrixAverageDifferences(CoalReplicateS);
      ASSERT_EQ(fast, CoalReplicatePi) << code << " " << rep;
      ASSERT_EQ(tree_labels, MatrixHaplotypeLabels(CoalReplicateS));
      // The real code returns only now, as the build above needed unshuffled columns to compare
      // with the tree.
      CoalStatisticCode = code;
      ShuffleSimulatedSitePositions(CoalReplicateS);
      std::vector<std::string> after;
      for (std::int32_t s = 1; s <= CoalReplicateS; ++s) after.push_back(Column(s));
      // Sorting removes the order but keeps repeated columns, so a lost or doubled site would
      // show.
      std::sort(before.begin(), before.end());
      std::sort(after.begin(), after.end());
      ASSERT_EQ(before, after);
    }
  }
}

TEST_F(GenealogyTest, FixedSegregatingSites) {
  Start(6, -5, 1000 + 11);
  CoalFixedS = 1500;  // more than the 1000 sites: the positions are drawn among S
  for (int rep = 0; rep < 20; ++rep) {
    BuildRandomCoalescentTopology();
    DrawCoalescenceTimes();
    PlaceFixedMutationsOnTree();
    std::int32_t sum = 0;
    for (std::int32_t m : CoalBranchMutations) sum += m;
    ASSERT_EQ(sum, 1500);
    BuildSimulatedSampleMatrix();
    ASSERT_EQ(CoalSampleMatrix.Sites(), 1500);
  }
}

TEST_F(GenealogyTest, FreeRecombinationCarriers) {
  Start(8, -9);
  CoalTheta = 4;
  for (int rep = 0; rep < 200; ++rep) {
    SimulateFreeRecombinationSample();
    ASSERT_EQ(CoalFixedS, CoalReplicateS);
    for (std::int32_t s = 1; s <= CoalReplicateS; ++s) {
      const std::string c = Column(s);
      const auto ones = std::count(c.begin(), c.end(), '1');
      // Every site must segregate: of 8 sequences, 1 to 7 carry the mutation.
      ASSERT_GE(ones, 1);
      ASSERT_LE(ones, 7);
    }
  }
  // k = n / 2 takes the first branch: k draws, not n - k.
  std::int32_t draws = 0;
  // A constant draw also shows that each pick is made among the sequences left: redrawing until a
  // new one came up would never end.
  SetUniformDrawHook([&](std::int32_t&) {
    ++draws;
    return 0.3;
  });
  CoalSampleMatrix.Reset(1, 8);
  AssignMutantToRandomSequences(4, 1);
  EXPECT_EQ(draws, 4);
  AssignMutantToRandomSequences(6, 1);
  // The count runs on from 4: six carriers of eight take only 8 - 6 = 2 more draws.
  EXPECT_EQ(draws, 6);
  const std::string column = Column(1);
  EXPECT_EQ(std::count(column.begin(), column.end(), '1'), 6);
}

// The uniforms of a replicate: 2 per coalescence for the topology, one per node time, then the
// mutations, then one per site for the positions.
TEST_F(GenealogyTest, DrawOrderOfAReplicate) {
  Start(5, 1, 11);
  std::vector<char> phases;
  char phase = 'T';
  std::int32_t calls = 0;
  SetUniformDrawHook([&](std::int32_t&) {
    phases.push_back(phase);
    ++calls;
    return std::fmod(calls * 0.6180339887, 1.0);
  });
  BuildRandomCoalescentTopology();
  // Five sequences need four coalescences, hence 4 x 2 = 8 draws here and 4 more for the times.
  EXPECT_EQ(calls, 8);
  phase = 't';
  DrawCoalescenceTimes();
  EXPECT_EQ(calls, 12);
  phase = 'm';
  // A large theta makes sure that there are several sites to place.
  CoalTheta = 40;
  PlacePoissonMutationsOnTree();
  const std::int32_t after_mutations = calls;
  phase = 's';
  BuildSimulatedSampleMatrix();
  ASSERT_GT(CoalReplicateS, 1);
  EXPECT_GE(calls - after_mutations, CoalReplicateS);
  EXPECT_TRUE(std::is_sorted(phases.begin(), phases.end(), [](char a, char b) {
    const std::string order = "Ttms";
    return order.find(a) < order.find(b);
  }));
}

TEST_F(GenealogyTest, TreeQueries) {
  Start(4, -1);
  BuildRandomCoalescentTopology();
  DrawCoalescenceTimes();
  double branches = 0;
  // Sums each branch from node to parent, leaving out the root, node 6: about 7.1766 for this
  // tree.
  for (std::int32_t i = 0; i <= 5; ++i) branches += CoalNodeTime[CoalTree[i].parent] - CoalNodeTime[i];
  EXPECT_NEAR(ComputeTotalTreeLength(), branches, 1e-12);
  const std::vector<std::int32_t> values{0, 0, 1, 0, 15, 12, 0};
  // The children of the root are nodes 4 and 5: 15 + 12 = 27.
  EXPECT_EQ(SumChildNodeValues(values), 27);
  EXPECT_TRUE(HasCladeOfSize(2));  // node 5 holds sequences 2 and 3
  // A single sequence does not count as a clade.
  EXPECT_FALSE(HasCladeOfSize(1));
}

}  // namespace
}  // namespace velmo
