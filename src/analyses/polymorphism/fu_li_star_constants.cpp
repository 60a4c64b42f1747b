/*
 * Evaluates the closed-form variance coefficients of both statistics from n and the two harmonic
 * sums, forming each v before its u because the u expression subtracts it.
 */
#include "analyses/polymorphism/fu_li_star_constants.hpp"

#include <cmath>

#include "platform/convert.hpp"

namespace velmo {

double ComputeFuLiStarStatistics(std::int32_t n, double a1, double a2, double& uD, double& vD, double& uF) {
  const std::int64_t m = n;
  const double nd = static_cast<double>(n);
  const double denominator = a1 * a1 + a2;
  vD = Divide(Divide(a2, a1 * a1) - (2 / nd) * (1 + Divide(1, a1) - a1 + a1 / nd) - 1 / (nd * nd), denominator);
  // A v this small is set to zero before uD is formed, so uD subtracts the same value that the
  // caller receives in vD.
  if (std::abs(vD) < 1e-12) vD = 0;
  uD = Divide(Divide(static_cast<double>(m - 1), nd) - Divide(1, a1), a1) - vD;
  const double cubic = static_cast<double>(2 * m * m * m + 110 * m * m - 255 * m + 153);
  const double vF = Divide(Divide(cubic, static_cast<double>(9 * m * m * (m - 1))) +
                               static_cast<double>(2 * (m - 1)) * a1 / (nd * nd) - 8 * a2 / nd,
                           denominator);
  const double quadratic = static_cast<double>(4 * m * m + 19 * m + 3);
  uF = Divide(Divide(quadratic - static_cast<double>(12 * (m + 1)) * (a1 + 1 / nd),
                     static_cast<double>(3 * m * (m - 1))),
              a1) -
       vF;
  return vF;
}

}  // namespace velmo
