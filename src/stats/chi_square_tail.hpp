#pragma once
// The upper-tail probability P(X >= x) of the chi-square distribution with df degrees of freedom.
#include <cstdint>

namespace velmo {

// Sums the classical series for the lower tail and subtracts it from 1 where that is reliable
// (x/2 up to 700 and a result of at least 0.001); elsewhere, for far tails and huge statistics,
// it gives the regularized upper incomplete gamma Q(df/2, x/2), computed in log space. The result
// always lies in [0, 1]. df = 0 gives 1. A negative (or NaN) x or a negative df raises error 5.
[[nodiscard]] double ComputeChiSquareUpperTail(double x, std::int32_t df);

// Q(a, x) = Gamma(a, x) / Gamma(a) for a > 0 and x >= 0.
[[nodiscard]] double RegularizedUpperGamma(double a, double x);

}  // namespace velmo
