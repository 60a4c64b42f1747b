#pragma once
// Walks that add up probabilities e^x of a log-concave run (hypergeometric, binomial and Poisson
// terms, x made from the log-factorial table) may leave out the terms that cannot change their
// sum, and still give the same sum to the bit:
// - below kExpGivesZeroBelow exp gives exactly 0 (its smallest subnormal result lies near
//   e^-745.13), so the term is 0 without calling it;
// - once the exponents fall, they keep falling (the run is log-concave), so when a term is below
//   an eighth of the gap from the sum to the next value above it, every later term is too, and
//   each of them leaves the rounded sum as it is: the walk can stop there.
// The computed exponents differ from the exact ones by rounding, a few units in the last place of
// the largest magnitude they handle; a fall counts only when it is well beyond that.
#include <cmath>
#include <limits>

namespace velmo {

inline constexpr double kExpGivesZeroBelow = -746.0;

// e^x, with 0 where exp gives exactly 0.
inline double ExpTerm(double x) { return x < kExpGivesZeroBelow ? 0.0 : std::exp(x); }

// A lower bound on the distance from a non-negative sum to the next value above it in its own
// precision (a unit in its last place is at least the sum times 2^-53 in double, 2^-24 in single;
// 0 where that underflows, which only makes the test stricter).
inline double GapAbove(double sum) { return sum * 0x1p-53; }
inline double GapAbove(float sum) { return static_cast<double>(sum) * 0x1p-24; }

// Follows the exponents of one walk in order. `magnitude` bounds every value the exponent's
// computation handles (table elements, products, partial sums).
class NegligibleRest {
 public:
  explicit NegligibleRest(double magnitude) noexcept
      : slack_(64.0 * std::fabs(magnitude) * std::numeric_limits<double>::epsilon()) {}

  // Called after the term t = ExpTerm(x) has been added to a sum, with the sum's GapAbove: true
  // when no later term of the walk can change that sum.
  bool After(double x, double t, double gap) noexcept {
    const bool falling = started_ && previous_ - x >= slack_;
    started_ = true;
    previous_ = x;
    return falling && t * 8 <= gap;
  }

 private:
  double slack_;
  double previous_ = 0;
  bool started_ = false;
};

}  // namespace velmo
