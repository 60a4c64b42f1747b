#pragma once
// What the stages of a gene-flow run share: the gauge of a stage, the costs by which the stages
// over pairs of sequences move it, the guard that turns a stage's failure into its status, and
// two small rules of the formulas.
#include <algorithm>
#include <cmath>

#include "analyses/geneflow/geneflow_engine.hpp"

namespace velmo {

// The gauge of a stage by the share of its work done. A stage counts its work before it starts,
// in the units it then advances by, so that the gauge moves with the processor time spent.
class StageGauge {
 public:
  StageGauge(GeneFlowProgress& progress, double work) : progress_(progress), work_(work) {}
  void Advance(double work) {
    done_ += work;
    if (work_ > 0) progress_.Raise(100.0 * std::min(done_ / work_, 1.0));
  }
  void Finish() { progress_.Raise(100); }

 private:
  GeneFlowProgress& progress_;
  double work_, done_ = 0;
};

// What one pair of sequences costs in each kind of pass over pairs, in units of a pair whose
// difference is read and summed, as measured at 32,767 distinct sequences x 1,000 sites: a pass
// that turns each difference into its Jukes and Cantor distance (a logarithm, taken or not as
// 4d/3L falls) costs 6 to 15 times one that only sums, so the stages that mix the kinds move
// their gauges by these costs, not by the pairs alone.
namespace pair_cost {
inline constexpr double kSummed = 1;        // a difference summed (Kxy, Fst, the pooled pairs)
inline constexpr double kLookedUp = 1.5;    // a difference and what it indexes: the tables of the
                                            // means (Ks*, Zs, Zs*) or both nearest distances (Snn)
inline constexpr double kJukesCantor = 10;  // a difference turned into its Jukes and Cantor distance
}  // namespace pair_cost

// Inside a handler: whether the error being handled is a failed allocation, which ends the run
// with the out-of-memory message rather than a stage's status.
[[nodiscard]] bool OutOfMemoryInFlight();

// Runs one stage: false when it failed (the run then ends with the stage's status), except for a
// failed allocation, which goes on to the caller as it is.
template <typename Stage>
[[nodiscard]] bool Completes(Stage&& stage) {
  try {
    stage();
    return true;
  } catch (...) {
    if (OutOfMemoryInFlight()) throw;
    return false;
  }
}

// m(m - 1)/2 as the divisor of a mean over pairs.
[[nodiscard]] inline double PairCount(double m) { return m * (m - 1) / 2; }

// The Jukes and Cantor distance of d differences over L sites, when it exists (4d/(3L) < 1).
[[nodiscard]] inline bool JukesCantorTerm(double d, double L, double& term) {
  const double p = 4 * d / (3 * L);
  if (!(p < 1)) return false;
  term = -(3.0 / 4.0) * std::log(1 - p);
  return true;
}

// The identity assignment 0..n (position p holds sequence p).
[[nodiscard]] std::vector<long> IdentityOrder(long n);

}  // namespace velmo
