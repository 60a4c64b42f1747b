#pragma once
// Run state of the coalescent simulations: the run's parameters, the genealogy of the current
// replicate, its sample matrix and pairwise differences. Set by the driver and the samplers; read
// by the statistics. Counts are held in 32 bits throughout.
#include <cstdint>
#include <vector>

namespace velmo {

// Statistic codes of a replicate (plus kCoalFixedSOffset when the number of segregating sites is
// given).
enum CoalStatistic : std::int32_t {
  kCoalTajimaD = 0,
  kCoalRaggedness = 1,
  kCoalPi = 2,
  kCoalThetaW = 3,
  kCoalHd = 4,
  kCoalFuFs = 5,
  kCoalZnS = 6,
  kCoalRnS = 7,
  kCoalRa = 8,
  kCoalRm = 9,
  kCoalHaplotypes = 10,
  kCoalZa = 11,
  kCoalFuLiDStar = 12,
  kCoalFuLiFStar = 13,
  kCoalFuLiD = 14,
  kCoalFuLiF = 15,
  kCoalR2 = 16,
  kCoalZZ = 17,
  kCoalFayWuH = 18,
  kCoalWallB = 19,
  kCoalWallQ = 20,
  kCoalTajimaDm = 21,
};
inline constexpr std::int32_t kCoalFixedSOffset = 1000;
// The value of a linkage statistic that is undefined for the replicate (S < 2).
inline constexpr float kCoalUndefined = 12345678.0F;

enum CoalRecombination : std::int32_t { kCoalNoRecombination = 0, kCoalFreeRecombination = 1, kCoalIntermediate = 2 };

// Derived (1) or ancestral (0) allele per segregating site 1..S and sequence 0..n-1; site 0 exists
// and holds 0. The cells of one site are contiguous.
class CoalMatrix {
 public:
  void Reset(std::int32_t sites, std::int32_t n) {
    sites_ = sites;
    n_ = n;
    cells_.assign(static_cast<std::size_t>(sites + 1) * static_cast<std::size_t>(n), 0);
  }
  [[nodiscard]] std::int32_t Sites() const { return sites_; }
  [[nodiscard]] std::int32_t Sequences() const { return n_; }
  [[nodiscard]] std::uint8_t& At(std::int32_t site, std::int32_t seq) {
    return cells_[static_cast<std::size_t>(site) * static_cast<std::size_t>(n_) + static_cast<std::size_t>(seq)];
  }
  [[nodiscard]] std::uint8_t At(std::int32_t site, std::int32_t seq) const {
    return cells_[static_cast<std::size_t>(site) * static_cast<std::size_t>(n_) + static_cast<std::size_t>(seq)];
  }
  [[nodiscard]] const std::uint8_t* Site(std::int32_t site) const {
    return cells_.data() + static_cast<std::size_t>(site) * static_cast<std::size_t>(n_);
  }
  [[nodiscard]] std::uint8_t* Site(std::int32_t site) {
    return cells_.data() + static_cast<std::size_t>(site) * static_cast<std::size_t>(n_);
  }

 private:
  std::int32_t sites_ = 0;
  std::int32_t n_ = 0;
  std::vector<std::uint8_t> cells_;
};

struct CoalLinks {
  std::int32_t parent = 0;
  std::int32_t first = 0;
  std::int32_t second = 0;
};

// Run parameters.
extern std::int32_t CoalSampleSize;
extern std::int32_t CoalSeed;
extern double CoalTheta;
extern std::int32_t CoalFixedS;
extern std::int32_t CoalStatisticCode;
extern std::int32_t CoalSiteCount;
extern std::int32_t CoalRecombinationMode;
extern double CoalRecombinationR;
extern std::int32_t CoalHaplotypeLimit;

// Genealogy of the current replicate without recombination: nodes 0..n-1 are the leaves, n..2n-2
// the ancestors in creation order, 2n-2 the root; a parent has a higher number than its children.
extern std::vector<CoalLinks> CoalTree;
extern std::vector<double> CoalNodeTime;
extern std::vector<std::int32_t> CoalBranchMutations;

// Per-replicate results.
extern std::int32_t CoalReplicateS;
extern CoalMatrix CoalSampleMatrix;
// Entry i * n + j for i < j: differences between sequences i and j (filled when a statistic needs
// the pairs; see genealogy.hpp).
extern std::vector<std::int32_t> CoalPairwiseDifferences;
extern double CoalReplicatePi;
extern double CoalPiSum;
extern double CoalPairCount;

[[nodiscard]] inline bool CoalFixedSGiven() { return CoalStatisticCode >= kCoalFixedSOffset; }
[[nodiscard]] inline std::int32_t CoalBaseCode() { return CoalStatisticCode % kCoalFixedSOffset; }

}  // namespace velmo
