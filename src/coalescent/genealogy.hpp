#pragma once
// The genealogy of one replicate without recombination (topology, node times, mutations on the
// branches), the sample matrix it implies, and the free-recombination sampler. Every draw goes to
// DrawUniformRandom on CoalSeed, in the order: topology, times, mutations, then the site order.
#include <cstdint>
#include <vector>

namespace velmo {

// Sizes the genealogy for CoalSampleSize sequences (2n - 1 nodes, zero-filled).
void AllocateCoalescentGenealogy();

void BuildRandomCoalescentTopology();
void DrawCoalescenceTimes();
// Theta given: a Poisson number of mutations per branch (mean CoalTheta x length / 2); sets
// CoalReplicateS.
void PlacePoissonMutationsOnTree();
// S given: CoalFixedS mutations spread over the branches by length.
void PlaceFixedMutationsOnTree();

// Whether the replicate's statistic reads the table of pairwise differences: the raggedness (from
// the mismatch distribution) and l* of the internal mode. The others need k alone, which the
// one-pass routines below give without the table.
[[nodiscard]] bool CoalescentPairTableNeeded();

// The pairwise differences from the tree: the whole table CoalPairwiseDifferences, then
// CoalReplicatePi (added to CoalPiSum).
void ComputeTreePairwiseDifferences();
// CoalReplicatePi alone (added to CoalPiSum), in one pass over the branches: the sum over branches
// of mutations x c x (n - c), c the leaves below, is the same integer total as the table's.
void ComputeTreeAverageDifferences();
// The haplotype of each sequence without the table: the index of the first sequence joined to it
// by branches without mutations.
[[nodiscard]] std::vector<std::int32_t> TreeHaplotypeLabels();

// The 0/1 sample matrix from the tree, branch by branch in node order; for the statistics that
// read neighbouring sites (codes 8, 11, 17, 19, 20) the sites are then put in position order.
void BuildSimulatedSampleMatrix();
// Places sites 1..S at distinct random positions of CoalSiteCount sites (of S sites when S is the
// larger, so that the draw always ends) and puts the matrix in position order.
void ShuffleSimulatedSitePositions(std::int32_t s);

// Free recombination: S (drawn from theta x a_n when theta is given) independent sites, each with
// a class drawn by DrawNeutralFrequencyClass and that many random carriers; then the pairwise
// differences as the statistic needs them (ComputeReplicateMatrixDifferences).
void SimulateFreeRecombinationSample();
void AssignMutantToRandomSequences(std::int32_t k, std::int32_t site);
// The pairwise differences of matrix sites 1..S (rows packed in 64-bit words), CoalReplicatePi
// (added to CoalPiSum).
void ComputeMatrixPairwiseDifferences(std::int32_t s);
// CoalReplicatePi alone (added to CoalPiSum) from matrix sites 1..S in one pass over the cells: the
// sum over sites of c x (n - c), c the derived copies, is the same integer total as the table's.
void ComputeMatrixAverageDifferences(std::int32_t s);
// The table and k when CoalescentPairTableNeeded, else k alone.
void ComputeReplicateMatrixDifferences(std::int32_t s);
// The haplotype of each sequence from the matrix rows: the index of the first identical row.
[[nodiscard]] std::vector<std::int32_t> MatrixHaplotypeLabels(std::int32_t s);

// Tree queries.
[[nodiscard]] double ComputeTotalTreeLength();
[[nodiscard]] double SumChildNodeValues(const std::vector<std::int32_t>& values);
[[nodiscard]] bool HasCladeOfSize(std::int32_t q);

}  // namespace velmo
