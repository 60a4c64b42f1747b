/*
 * Builds random genealogies, drops mutations on them and derives the simulated sample and its
 * pairwise differences, all in the shared Coal* state. For n genes, nodes 0 to n-1 are the leaves,
 * n to 2n-2 the joins in order of time, and 2n-2 is the root, so a child has a lower number than
 * its parent. A tree replicate needs allocation, topology, times and mutations in that order
 * before differences, labels or matrix. Free recombination skips the tree and fills the matrix
 * site by site. The random steps advance CoalSeed, so reordering draws changes the results for a
 * given seed.
 */
#include "coalescent/genealogy.hpp"

#include <bit>
#include <cmath>
#include <string>
#include <unordered_map>

#include "coalescent/coalescent_state.hpp"
#include "coalescent/uniform_random.hpp"
#include "data/run_state.hpp"
#include "platform/byte_words.hpp"
#include "platform/convert.hpp"
#include "stats/numeric.hpp"

namespace velmo {
namespace {

// Maps a uniform u in [0, 1) to an index 0 to k-1: u = 0.74 with k = 5 gives 3. A u of exactly 1
// would give k, one past the end.
std::int32_t Floor(double u, std::int32_t k) { return static_cast<std::int32_t>(std::floor(u * k)); }

// Leaves below each node, children before parents.
std::vector<std::int32_t> LeafCounts() {
  const std::int32_t n = CoalSampleSize;
  std::vector<std::int32_t> c(static_cast<std::size_t>(2 * n - 1), 1);
  // Ascending order works because both children of node j have numbers below j and are already
  // counted.
  for (std::int32_t j = n; j <= 2 * n - 2; ++j) c[j] = c[CoalTree[j].first] + c[CoalTree[j].second];
  return c;
}

// Lists the leaves below a node with those of its first child ahead of those of its second;
// ComputeTreePairwiseDifferences relies on that order. The explicit stack avoids recursion, which
// could go n - 1 levels deep in a lopsided tree.
void AppendLeavesBelow(std::int32_t node, std::vector<std::int32_t>& out) {
  const std::int32_t n = CoalSampleSize;
  std::vector<std::int32_t> stack{node};
  while (!stack.empty()) {
    const std::int32_t x = stack.back();
    stack.pop_back();
    if (x < n) {
      out.push_back(x);
    } else {
      // Second is pushed before first so that first is popped, and therefore listed, first.
      stack.push_back(CoalTree[x].second);
      stack.push_back(CoalTree[x].first);
    }
  }
}

// Finds the representative of x's group, pointing visited nodes at their grandparents on the way
// so that later searches are shorter.
std::int32_t FindRoot(std::vector<std::int32_t>& up, std::int32_t x) {
  while (up[x] != x) {
    up[x] = up[up[x]];
    x = up[x];
  }
  return x;
}

}  // namespace

void AllocateCoalescentGenealogy() {
  const auto nodes = static_cast<std::size_t>(2 * CoalSampleSize - 1);
  CoalTree.assign(nodes, CoalLinks{});
  CoalNodeTime.assign(nodes, 0.0);
  CoalBranchMutations.assign(nodes, 0);
}

// Joins two random lineages at a time until the root remains. With n = 3 and draws 0 and 1, leaves
// 0 and 1 join as node 3 and the active list becomes 2, 3; these then join as root 4.
void BuildRandomCoalescentTopology() {
  const std::int32_t n = CoalSampleSize;
  std::vector<std::int32_t> active(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) active[i] = i;
  std::int32_t k = n;
  std::int32_t j = n;
  while (k >= 2) {
    const std::int32_t c = Floor(DrawUniformRandom(CoalSeed), k);
    CoalTree[j].first = active[c];
    CoalTree[active[c]].parent = j;
    k = k - 1;
    // Fills the gap with the last active lineage. As k is already reduced, the second draw cannot
    // pick the same lineage again.
    active[c] = active[k];
    const std::int32_t f = Floor(DrawUniformRandom(CoalSeed), k);
    CoalTree[j].second = active[f];
    CoalTree[active[f]].parent = j;
    // The new node takes the slot of its second child, so slots 0 to k-1 stay filled.
    active[f] = j;
    j = j + 1;
  }
}

// While k lineages remain, the wait is exponential with mean 2 / (k(k-1)): 1 for two lineages, 1/3
// for three. Leaves keep the time 0 set by AllocateCoalescentGenealogy.
void DrawCoalescenceTimes() {
  const std::int32_t n = CoalSampleSize;
  double t = 0;
  std::int32_t j = n;
  for (std::int32_t k = n; k >= 2; --k, ++j) {
    // 1 - u keeps the logarithm finite when the draw is 0.
    t = t + (-2 * std::log(1 - DrawUniformRandom(CoalSeed))) / (k * (k - 1));
    CoalNodeTime[j] = t;
  }
}

void PlacePoissonMutationsOnTree() {
  CoalReplicateS = 0;
  // Stops one short of the root, which has no branch above it.
  const std::int32_t last = 2 * CoalSampleSize - 3;
  for (std::int32_t i = 0; i <= last; ++i) {
    const double length = CoalNodeTime[CoalTree[i].parent] - CoalNodeTime[i];
    // The mean is theta * length / 2. For two genes with theta 12 and a join at time 1, each
    // branch expects 6 mutations, 12 in all.
    const std::int32_t m = CLng(DrawPoissonDeviate(CoalTheta * length / 2, CoalSeed));
    CoalBranchMutations[i] = m;
    CoalReplicateS = CheckInt32(static_cast<long long>(CoalReplicateS) + m);
  }
}

void PlaceFixedMutationsOnTree() {
  const std::int32_t n = CoalSampleSize;
  // Each join ends two branches and starts one, so it adds its time once; the root starts none and
  // adds its time twice. With joins at 0.2 and 1 for n = 3, the total is 2 + 0.2 = 2.2, equal to
  // the branches 0.2 + 0.2 + 0.8 + 1.
  double total = 2 * CoalNodeTime[2 * n - 2];
  for (std::int32_t i = n; i <= 2 * n - 3; ++i) total = total + CoalNodeTime[i];
  // The loop below adds to the counts, so those of the previous replicate must be cleared first.
  CoalBranchMutations.assign(static_cast<std::size_t>(2 * n - 1), 0);
  for (std::int32_t m = 0; m < CoalFixedS; ++m) CoalBranchMutations[PickBranchByLength(total)] += 1;
}

// Decides whether the full table of pairs is filled in or just the average, which is much cheaper
// to get.
bool CoalescentPairTableNeeded() { return CoalBaseCode() == kCoalRaggedness || InternalMode == 41; }

void ComputeTreePairwiseDifferences() {
  // The leaves in depth-first order make every subtree one stretch of `order`; each pair meets at
  // exactly one ancestor, between its two children's stretches, so every pair is visited once.
  // up[x] counts the mutations from x to the root, and a pair's differences are the mutations on
  // the two paths below their meeting node.
  const std::int32_t n = CoalSampleSize;
  const std::int32_t root = 2 * n - 2;
  CoalPairwiseDifferences.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0);
  const std::vector<std::int32_t> count = LeafCounts();
  // Scratch kept between replicates: the sample size is fixed for a run.
  static std::vector<std::int32_t> order, start;
  static std::vector<long long> up;
  order.clear();
  AppendLeavesBelow(root, order);
  start.assign(static_cast<std::size_t>(2 * n - 1), 0);
  up.assign(static_cast<std::size_t>(2 * n - 1), 0);
  // Goes from the root down, so start and up of v are final before its children use them; both are
  // 0 at the root.
  for (std::int32_t v = root; v >= n; --v) {
    const std::int32_t f = CoalTree[v].first;
    const std::int32_t s = CoalTree[v].second;
    start[f] = start[v];
    // The second child's stretch begins right after the leaves of the first, as AppendLeavesBelow
    // lists them.
    start[s] = start[v] + count[f];
    up[f] = up[v] + CoalBranchMutations[f];
    up[s] = up[v] + CoalBranchMutations[s];
  }
  long long total = 0;
  for (std::int32_t v = n; v <= root; ++v) {
    const std::int32_t f = CoalTree[v].first;
    const std::int32_t s = CoalTree[v].second;
    for (std::int32_t x = start[f]; x < start[f] + count[f]; ++x) {
      const std::int32_t a = order[x];
      for (std::int32_t y = start[s]; y < start[s] + count[s]; ++y) {
        const std::int32_t b = order[y];
        // The mutations above the meeting node are in both counts and drop out: with 5, 4 and 2 at
        // the node, the pair differs by 5 + 4 - 4 = 5.
        const long long d = up[a] + up[b] - 2 * up[v];
        // Stored with the smaller leaf as row, so just the upper triangle is filled.
        const std::size_t at = a < b ? static_cast<std::size_t>(a) * n + b : static_cast<std::size_t>(b) * n + a;
        CoalPairwiseDifferences[at] = CheckInt32(d);
        total += d;
      }
    }
  }
  CoalReplicatePi = static_cast<double>(total) / CoalPairCount;
  // Accumulates over replicates, so exactly one of the difference functions may run for each
  // replicate.
  CoalPiSum = CoalPiSum + CoalReplicatePi;
}

// Gets the same average without the pair table: a mutation above c of n leaves separates c(n - c)
// pairs, for example 3 * 7 = 21 when n = 10. The product is widened before multiplying so that it
// cannot overflow 32 bits.
void ComputeTreeAverageDifferences() {
  const std::int32_t n = CoalSampleSize;
  const std::vector<std::int32_t> c = LeafCounts();
  long long total = 0;
  for (std::int32_t i = 0; i <= 2 * n - 3; ++i) {
    total += static_cast<long long>(CoalBranchMutations[i]) * c[i] * (n - c[i]);
  }
  CoalReplicatePi = static_cast<double>(total) / CoalPairCount;
  CoalPiSum = CoalPiSum + CoalReplicatePi;
}

// Leaves share a haplotype when no mutation lies on the path between them, so nodes joined by
// mutation-free branches are merged into groups. A label is the lowest leaf of the group: if
// leaves 0 and 2 of three are alike, the labels are 0, 1, 0.
std::vector<std::int32_t> TreeHaplotypeLabels() {
  const std::int32_t n = CoalSampleSize;
  std::vector<std::int32_t> up(static_cast<std::size_t>(2 * n - 1));
  for (std::size_t i = 0; i < up.size(); ++i) up[i] = static_cast<std::int32_t>(i);
  for (std::int32_t i = 0; i <= 2 * n - 3; ++i) {
    if (CoalBranchMutations[i] == 0) up[FindRoot(up, i)] = FindRoot(up, CoalTree[i].parent);
  }
  std::vector<std::int32_t> first(up.size(), -1);
  std::vector<std::int32_t> labels(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t r = FindRoot(up, k);
    if (first[r] < 0) first[r] = k;
    labels[k] = first[r];
  }
  return labels;
}

void BuildSimulatedSampleMatrix() {
  const std::int32_t n = CoalSampleSize;
  const std::int32_t s = CoalFixedSGiven() ? CoalFixedS : CoalReplicateS;
  CoalSampleMatrix.Reset(s, n);
  std::int32_t done = 0;
  std::vector<std::int32_t> below;
  for (std::int32_t j = 0; j <= 2 * n - 3; ++j) {
    const std::int32_t m = CoalBranchMutations[j];
    if (m <= 0) continue;
    below.clear();
    AppendLeavesBelow(j, below);
    // Sites count from 1. Every mutation of a branch gives an identical column, with ones for the
    // leaves below it; the other cells are not written and must already be 0.
    for (std::int32_t site = done + 1; site <= done + m; ++site) {
      std::uint8_t* cells = CoalSampleMatrix.Site(site);
      for (std::int32_t k : below) cells[k] = 1;
    }
    done += m;
  }
  const std::int32_t code = CoalBaseCode();
  const bool positional = code == kCoalRa || code == kCoalZa || code == kCoalZZ || code == kCoalWallB || code == kCoalWallQ;
  // Columns come out grouped by branch, which matters just to statistics that use site order. The
  // others skip the shuffle and its draws from CoalSeed.
  if (positional && s > 1) ShuffleSimulatedSitePositions(s);
}

void ShuffleSimulatedSitePositions(std::int32_t s) {
  // More segregating sites than sites: the positions are drawn among S sites instead.
  const std::int32_t sites = s > CoalSiteCount ? s : CoalSiteCount;
  std::vector<std::int32_t> at(static_cast<std::size_t>(sites) + 1, 0);  // old site at a position
  for (std::int32_t v = 1; v <= s; ++v) {
    std::int32_t candidate = 0;
    // Redraws until the position is free. This ends because there are at least as many positions
    // as mutations.
    do {
      candidate = Floor(DrawUniformRandom(CoalSeed), sites) + 1;
    } while (at[candidate] != 0);
    at[candidate] = v;
  }
  // The columns are rewritten in place below, so the source has to be a copy.
  CoalMatrix old = CoalSampleMatrix;
  const std::int32_t n = CoalSampleMatrix.Sequences();
  std::int32_t v = 0;
  // Keeps the order and drops the positions: if sites 1, 2, 3 land on 7, 2, 9, the new columns are
  // the old 2, 1, 3.
  for (std::int32_t p = 1; p <= sites; ++p) {
    if (at[p] == 0) continue;
    ++v;
    const std::uint8_t* from = old.Site(at[p]);
    std::copy(from, from + n, CoalSampleMatrix.Site(v));
  }
}

void SimulateFreeRecombinationSample() {
  const std::int32_t n = CoalSampleSize;
  const float an = ComputeHarmonicA1(n);
  // Without a given S, the number of sites is drawn for this replicate and stored in CoalFixedS,
  // where the code below picks it up.
  if (!CoalFixedSGiven()) CoalFixedS = CLng(DrawPoissonDeviate(an * CoalTheta, CoalSeed));
  const std::int32_t s = CoalFixedS;
  CoalReplicateS = s;
  CoalSampleMatrix.Reset(s, n);
  for (std::int32_t d = 1; d <= s; ++d) {
    const std::int16_t k = DrawNeutralFrequencyClass(an);
    AssignMutantToRandomSequences(k, d);
  }
  ComputeReplicateMatrixDifferences(s);
}

void AssignMutantToRandomSequences(std::int32_t k, std::int32_t site) {
  const std::int32_t n = CoalSampleSize;
  std::vector<std::int32_t> pool(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) pool[i] = i;
  std::uint8_t* cells = CoalSampleMatrix.Site(site);
  // Draws whichever group is smaller. For n = 10 and k = 8 the column starts as all ones, j runs
  // over 10 and 9, and two cells are cleared. In the other case the column must already be zero.
  const bool few = n / 2.0 >= k;
  if (!few) std::fill(cells, cells + n, 1);
  const std::int32_t stop = few ? n - k + 1 : k + 1;
  for (std::int32_t j = n; j >= stop; --j) {
    const std::int32_t g = Floor(DrawUniformRandom(CoalSeed), j);
    cells[pool[g]] = few ? 1 : 0;
    // Moves the last candidate into the drawn slot, so no sequence is drawn twice.
    pool[g] = pool[j - 1];
  }
}

namespace {

// Turns site columns into one row of bits per sequence, 64 sites to a word: site 65 is bit 0 of
// word 1. Bits beyond s stay 0, so whole words can be compared; s = 0 gives no words.
std::vector<std::uint64_t> PackRows(std::int32_t s, std::int32_t n, std::int32_t& words) {
  words = (s + 63) / 64;
  std::vector<std::uint64_t> rows(static_cast<std::size_t>(n) * static_cast<std::size_t>(words), 0);
  for (std::int32_t site = 1; site <= s; ++site) {
    const std::uint8_t* cells = CoalSampleMatrix.Site(site);
    const std::int32_t w = (site - 1) / 64;
    const std::uint64_t bit = std::uint64_t{1} << ((site - 1) % 64);
    for (std::int32_t i = 0; i < n; ++i) {
      if (cells[i]) rows[static_cast<std::size_t>(i) * words + w] |= bit;
    }
  }
  return rows;
}

}  // namespace

void ComputeMatrixPairwiseDifferences(std::int32_t s) {
  const std::int32_t n = CoalSampleSize;
  std::int32_t words = 0;
  const std::vector<std::uint64_t> rows = PackRows(s, n, words);
  CoalPairwiseDifferences.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0);
  const long long total = WithBitCounts([&]<BitCounts how>() {
    long long sum = 0;
    for (std::int32_t i = 0; i <= n - 2; ++i) {
      const std::uint64_t* a = rows.data() + static_cast<std::size_t>(i) * words;
      for (std::int32_t j = i + 1; j <= n - 1; ++j) {
        const std::uint64_t* b = rows.data() + static_cast<std::size_t>(j) * words;
        std::int32_t d = 0;
        // XOR leaves a 1 at each site where the two sequences differ, so the bit count is their
        // number of differences.
        for (std::int32_t w = 0; w < words; ++w) d += static_cast<std::int32_t>(CountSetBitsBy<how>(a[w] ^ b[w]));
        CoalPairwiseDifferences[static_cast<std::size_t>(i) * n + j] = d;
        sum += d;
      }
    }
    return sum;
  });
  CoalReplicatePi = static_cast<double>(total) / CoalPairCount;
  CoalPiSum = CoalPiSum + CoalReplicatePi;
}

void ComputeMatrixAverageDifferences(std::int32_t s) {
  const std::int32_t n = CoalSampleSize;
  long long total = 0;
  for (std::int32_t site = 1; site <= s; ++site) {
    const std::uint8_t* cells = CoalSampleMatrix.Site(site);
    std::int32_t c = 0;
    for (std::int32_t i = 0; i < n; ++i) c += cells[i];
    total += static_cast<long long>(c) * (n - c);
  }
  CoalReplicatePi = static_cast<double>(total) / CoalPairCount;
  CoalPiSum = CoalPiSum + CoalReplicatePi;
}

void ComputeReplicateMatrixDifferences(std::int32_t s) {
  if (CoalescentPairTableNeeded()) {
    ComputeMatrixPairwiseDifferences(s);
  } else {
    ComputeMatrixAverageDifferences(s);
  }
}

std::vector<std::int32_t> MatrixHaplotypeLabels(std::int32_t s) {
  const std::int32_t n = CoalSampleMatrix.Sequences();
  std::int32_t words = 0;
  const std::vector<std::uint64_t> rows = PackRows(s, n, words);
  std::unordered_map<std::string, std::int32_t> first;
  std::vector<std::int32_t> labels(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    std::string key(reinterpret_cast<const char*>(rows.data() + static_cast<std::size_t>(i) * words),
                    static_cast<std::size_t>(words) * sizeof(std::uint64_t));
    // emplace keeps an existing entry, so a repeated row gets the index of the first sequence like
    // it. With s = 0 all keys are empty and every label is 0.
    labels[i] = first.emplace(std::move(key), i).first->second;
  }
  return labels;
}

double ComputeTotalTreeLength() {
  const std::int32_t n = CoalSampleSize;
  if (n < 2) return 0;
  double total = 0;
  // While i lineages exist, the tree grows by i times the interval between successive joins. For
  // joins at 0.2 and 1 this gives 2 * 0.8 + 3 * 0.2 = 2.2; at i = n the lower end is leaf n - 1,
  // at time 0.
  for (std::int32_t i = 2; i <= n; ++i) total += i * (CoalNodeTime[2 * n - i] - CoalNodeTime[2 * n - i - 1]);
  return total;
}

double SumChildNodeValues(const std::vector<std::int32_t>& values) {
  const CoalLinks& root = CoalTree[2 * CoalSampleSize - 2];
  return static_cast<double>(values[root.first]) + values[root.second];
}

// Node 2n - 3 is the newest join before the root and so always one of the root's two children.
// Climbing from each leaf ends there or at the root, which counts the leaves on that side; n - q
// is accepted too, because then the other side holds q.
bool HasCladeOfSize(std::int32_t q) {
  const std::int32_t n = CoalSampleSize;
  std::int32_t count = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    std::int32_t x = k;
    while (x < 2 * n - 3) x = CoalTree[x].parent;
    if (x == 2 * n - 3) ++count;
  }
  return count == q || count == n - q;
}

}  // namespace velmo
