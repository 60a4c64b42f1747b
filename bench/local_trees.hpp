#pragma once
// Long alignments with coalescent-like linkage for the linkage-disequilibrium and recombination
// benchmarks, written straight into the analysed set 1 (region 1..sites, the site classes and
// diversities a run leaves): n sequences share one genealogy along the sites, a Kingman tree
// whose branches carry the mutations (a branch drawn by its length; its leaves take the derived
// base), and between two segregating sites the tree changes by a Poisson number of prune-and-
// regraft moves (the pruned lineage re-joins the tree above its cut, on a lineage alive at that
// time). Without moves every pair of sites is compatible; with about one move per site,
// disequilibrium decays along the alignment and incompatible pairs are common. A share of the
// other sites carry a few gaps (class 5). Fixed seed: the same arguments give the same set.
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"

namespace velmo::bench {

class LocalTree {
 public:
  LocalTree(int n, std::mt19937_64& rng) : n_(n), rng_(rng), parent_(2 * n - 1, -1), time_(2 * n - 1, 0.0) {
    std::vector<int> lineages;
    for (int q = 0; q < n; ++q) lineages.push_back(q);
    double t = 0;
    for (int next = n; lineages.size() > 1; ++next) {
      const double k = static_cast<double>(lineages.size());
      t += std::exponential_distribution<double>(k * (k - 1) / 2)(rng_);
      for (int c = 0; c < 2; ++c) {
        const std::size_t pick = rng_() % lineages.size();
        parent_[static_cast<std::size_t>(lineages[pick])] = next;
        lineages.erase(lineages.begin() + static_cast<long>(pick));
      }
      time_[static_cast<std::size_t>(next)] = t;
      lineages.push_back(next);
    }
    root_ = 2 * n - 2;
  }

  // The leaves under a branch drawn by length: marks[q] = 1 for the derived sequences.
  void MutationLeaves(std::vector<char>& marks) {
    const int v = BranchByLength();
    marks.assign(static_cast<std::size_t>(n_), 0);
    for (int q = 0; q < n_; ++q) {
      int u = q;
      while (u != -1 && u != v) u = parent_[static_cast<std::size_t>(u)];
      if (u == v) marks[static_cast<std::size_t>(q)] = 1;
    }
  }

  // One prune-and-regraft move: the branch above v is cut at a time within it; the pruned lineage
  // climbs for an exponential time and joins a lineage alive there (or the root's line above it).
  void Move() {
    const int v = BranchByLength();
    const int p = parent_[static_cast<std::size_t>(v)];
    const double cut = time_[static_cast<std::size_t>(v)] +
                       Uniform() * (time_[static_cast<std::size_t>(p)] - time_[static_cast<std::size_t>(v)]);
    // Remove p: its other child takes its place.
    int sibling = -1;
    for (int u = 0; u < 2 * n_ - 1; ++u)
      if (u != v && parent_[static_cast<std::size_t>(u)] == p) sibling = u;
    const int grand = parent_[static_cast<std::size_t>(p)];
    parent_[static_cast<std::size_t>(sibling)] = grand;
    if (p == root_) root_ = sibling;
    parent_[static_cast<std::size_t>(p)] = -1;
    const double join = cut + std::exponential_distribution<double>(1.0)(rng_);
    std::vector<int> alive;
    for (int u = 0; u < 2 * n_ - 1; ++u) {
      if (u == p || (parent_[static_cast<std::size_t>(u)] == -1 && u != root_)) continue;
      int up = u;  // the pruned lineage's own nodes are not candidates
      while (up != -1 && up != v) up = parent_[static_cast<std::size_t>(up)];
      if (up == v) continue;
      const double top = u == root_ ? 1e300 : time_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(u)])];
      if (time_[static_cast<std::size_t>(u)] <= join && join < top) alive.push_back(u);
    }
    if (alive.empty()) alive.push_back(root_);
    const int u = alive[rng_() % alive.size()];
    const double at = std::max(join, time_[static_cast<std::size_t>(u)]);
    parent_[static_cast<std::size_t>(p)] = parent_[static_cast<std::size_t>(u)];
    parent_[static_cast<std::size_t>(u)] = p;
    parent_[static_cast<std::size_t>(v)] = p;
    time_[static_cast<std::size_t>(p)] = at;
    if (u == root_) root_ = p;
  }

 private:
  double Uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
  int BranchByLength() {
    double total = 0;
    for (int u = 0; u < 2 * n_ - 1; ++u)
      if (u != root_ && parent_[static_cast<std::size_t>(u)] != -1)
        total += time_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(u)])] - time_[static_cast<std::size_t>(u)];
    double x = Uniform() * total;
    int last = 0;
    for (int u = 0; u < 2 * n_ - 1; ++u) {
      if (u == root_ || parent_[static_cast<std::size_t>(u)] == -1) continue;
      last = u;
      x -= time_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(u)])] - time_[static_cast<std::size_t>(u)];
      if (x < 0) return u;
    }
    return last;
  }

  int n_;
  std::mt19937_64& rng_;
  std::vector<int> parent_;
  std::vector<double> time_;
  int root_ = 0;
};

// n sequences x `sites` sites with `segregating` two-variant sites; `moves` is the mean number of
// tree changes between two segregating sites; one in `gap_every` other sites has gaps.
inline void PrepareLocalTreeSet(int n, long sites, long segregating, double moves, long gap_every = 5000) {
  std::mt19937_64 rng(20261216);
  Set1SequenceCount = n;
  AnalysisSampleSize = n;
  Set1Matrix.ReDim(sites, n);
  SiteClassSet1.ReDim(sites);
  SiteDiversitySet1.ReDim(sites);
  std::vector<long> positions;
  {
    std::vector<char> taken(static_cast<std::size_t>(sites) + 1, 0);
    while (static_cast<long>(positions.size()) < segregating) {
      const long s = 1 + static_cast<long>(rng() % static_cast<unsigned long>(sites));
      if (!taken[static_cast<std::size_t>(s)]) {
        taken[static_cast<std::size_t>(s)] = 1;
        positions.push_back(s);
      }
    }
    std::sort(positions.begin(), positions.end());
  }
  LocalTree tree(n, rng);
  std::poisson_distribution<int> changes(moves);
  std::vector<char> derived;
  const char bases[] = "ACGT";
  std::size_t next = 0;
  for (long s = 1; s <= sites; ++s) {
    char* column = Set1Matrix.Site(s);
    const char ancestral = bases[rng() % 4];
    if (next < positions.size() && positions[next] == s) {
      ++next;
      if (moves > 0)
        for (int k = changes(rng); k > 0; --k) tree.Move();
      tree.MutationLeaves(derived);
      const char other = bases[(static_cast<int>(ancestral == 'A' ? 0 : ancestral == 'C' ? 1 : ancestral == 'G' ? 2 : 3) +
                                1 + static_cast<int>(rng() % 3)) % 4];
      long m = 0;
      for (int q = 1; q <= n; ++q) {
        column[q] = derived[static_cast<std::size_t>(q - 1)] ? other : ancestral;
        m += derived[static_cast<std::size_t>(q - 1)];
      }
      const long minor = std::min(m, n - m);
      SiteClassSet1(s) = minor == 1 ? 1 : 2;
      const double f = static_cast<double>(m) / n;
      SiteDiversitySet1(s) = n / (n - 1.0) * (1 - f * f - (1 - f) * (1 - f));
      continue;
    }
    for (int q = 1; q <= n; ++q) column[q] = ancestral;
    SiteClassSet1(s) = 0;
    SiteDiversitySet1(s) = 0;
    if (gap_every > 0 && rng() % static_cast<unsigned long>(gap_every) == 0) {
      const int g = 1 + static_cast<int>(rng() % 3);
      for (int k = 0; k < g; ++k) column[1 + rng() % static_cast<unsigned long>(n)] = '-';
      long gapped = 0;
      for (int q = 1; q <= n; ++q) gapped += column[q] == '-';
      SiteClassSet1(s) = 5;
      SiteDiversitySet1(s) = static_cast<double>(gapped);
    }
  }
  NumSites = static_cast<std::int32_t>(sites);
  AnalysisNumSites = NumSites;
  RegionStart = 1;
  RegionEnd = NumSites;
}

}  // namespace velmo::bench
