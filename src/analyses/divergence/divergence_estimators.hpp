#pragma once
// Estimators of DNA divergence between the analysed sets 1 and 2 over the selected region: the
// region scan (net sites L, polymorphic sites, Pi of each set, Dxy, Da, the average numbers of
// differences and the pooled k), the mutation classes (fixed differences, mutations private to
// each set, shared mutations) and the Jukes and Cantor estimates with their sampling variances.
//
// The Jukes-Cantor stage keeps no pairwise matrix: the variable sites are copied once into one
// row of bytes per sequence, every pair is compared there, and per sequence only the sums of its
// distances within its set and to the other set are kept; the variance and covariance sums follow
// from them in O(n1 + n2).
#include <cstdint>
#include <vector>

namespace velmo {

struct RegionDivergence {
  std::int32_t net_sites = 0;  // L
  std::int32_t polymorphic1 = 0, polymorphic2 = 0;
  std::int32_t variable = 0;   // m: net sites with SiteDivergence > 0
  double pi1 = 0, pi2 = 0, dxy = 0, da = 0;
  double k1 = 0, k2 = 0, between_k = 0;  // L Pi1, L Pi2, L Dxy
  double kt = 0;                         // the pooled sample's average number of differences
};
// Reads RegionStart, RegionEnd, the classes and diversities of both sets, SiteDivergence and the
// two set sizes; raises the gauge over the region.
[[nodiscard]] RegionDivergence ScanRegionDivergence();

struct MutationCounts {
  std::int64_t fixed = 0, private1 = 0, private2 = 0, shared = 0;
};
// Over the net sites of the region, from per-site nucleotide counts of the two sets.
[[nodiscard]] MutationCounts CountFixedAndSharedMutations();

// The Jukes-Cantor pass over the pairs, with what the variances need.
struct JukesCantorSums {
  std::int32_t n1 = 0, n2 = 0;
  float pi1 = 0, pi2 = 0, dxy = 0;     // the means over the admitted pairs (0 when none)
  std::int64_t pairs1 = 0, pairs2 = 0, pairs_between = 0;        // admitted pairs
  std::int64_t left_out1 = 0, left_out2 = 0, left_out_between = 0;  // pairs with q >= 1
  // With the value 1.0 for every pair left out, as the distances enter the sums:
  double g1 = 0, g2 = 0;         // the sums of x(a, b)^2 over the pairs a < b of each set
  double r1 = 0, r2 = 0;         // the sums over a of (the sum over b <> a of x(a, b))^2
  double z = 0;                  // the sum of z(a, k)^2 over the between-set pairs
  double rows = 0, cols = 0;     // the sums of the squared row and column sums of z
  double sx = 0, sy = 0;         // the triple sums of the covariances
};
// Reads the sites of the region that are net sites with SiteDivergence > 0 (m of them), Set1Matrix,
// Set2Matrix and the set sizes; q = 4 d / (3 L) in single precision for L = `net_sites`.
[[nodiscard]] JukesCantorSums SumJukesCantorDistances(std::int32_t net_sites);

// The sampling variances and covariances from the sums (n as real numbers, the means as given).
[[nodiscard]] double JukesCantorVariancePi(double n, double mean, double g, double r);
[[nodiscard]] double JukesCantorVarianceDxy(const JukesCantorSums& s);
// The covariance of Dxy(JC) with Pi(1)JC (`with_set1`) or with Pi(2)JC.
[[nodiscard]] double JukesCantorCovarianceDxy(const JukesCantorSums& s, bool with_set1);

struct JukesCantorEstimates {
  float pi1 = 0, pi2 = 0, dxy = 0, da = 0;
  double var_pi1 = 0, var_pi2 = 0, var_dxy = 0, var_da = 0;
  // A pair left out of the quantity's mean: its standard deviation is not determined.
  bool var_pi1_determined = true, var_pi2_determined = true, var_dxy_determined = true, var_da_determined = true;
};
// The estimates and variances of a pass; negative or undefined variances become 0.
[[nodiscard]] JukesCantorEstimates EstimateJukesCantor(const JukesCantorSums& s);

}  // namespace velmo
