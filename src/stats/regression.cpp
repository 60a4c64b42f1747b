/*
 * Computes R2 by giving each sequence its own singleton count and measuring how far those counts
 * spread around k / 2, and fits a line from sums gathered beforehand. The public functions wrap
 * the internal ones, turning an exception into a reported failure and a result of 0. R2 takes its
 * region, sample size and S from shared run state.
 */
#include "stats/regression.hpp"

#include <exception>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "stats/failure.hpp"
#include "stats/region_scans.hpp"

namespace velmo {
namespace {

double R2FromData(double k) {
  const std::int32_t n = AnalysisSampleSize;
  if (n < 0) RaiseError(kErrSubscript);
  std::vector<float> u(static_cast<std::size_t>(n) + 1, 0.0f);
  std::int32_t total = 0;
  std::int16_t three_variant = 0, four_variant = 0;
  for (std::int32_t site = RegionStart; site <= RegionEnd; ++site) {
    const std::int16_t cls = SiteClassSet1[site];
    if (cls != 1 && cls != 3 && cls != 4) continue;
    // Zeroed for each site because the singleton count writes only the outputs it finds; a 0 left
    // here means no carrier, as rows start at 1.
    std::int16_t carrier[4] = {0, 0, 0, 0};
    total = CheckInt32(static_cast<long long>(total) +
                       CountSingletonNucleotidesAtSite(site, carrier[0], carrier[1], carrier[2], carrier[3]));
    for (const std::int16_t row : carrier)
      if (row > 0) u[static_cast<std::size_t>(row)] += 1;
    if (cls == 3) three_variant = CheckInt16(three_variant + 1);
    if (cls == 4) four_variant = CheckInt16(four_variant + 1);
  }
  if (n == 2) {
    u[1] = u[2] = static_cast<float>(total / 2.0);
  } else if (n == 3) {
    // With three sequences a three-variant site makes every row a singleton, adding 3 where only 2
    // mutations are needed. Taking a third off each row leaves 2/3 apiece, 2 in all. The
    // four-sequence case likewise leaves 3/4 apiece, 3 in all.
    for (int i = 1; i <= 3; ++i) u[static_cast<std::size_t>(i)] = static_cast<float>(u[static_cast<std::size_t>(i)] - three_variant / 3.0);
  } else if (n == 4) {
    for (int i = 1; i <= 4; ++i) u[static_cast<std::size_t>(i)] = static_cast<float>(u[static_cast<std::size_t>(i)] - four_variant / 4.0);
  }
  double spread = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    const double d = u[static_cast<std::size_t>(i)] - k / 2;
    spread += d * d;
  }
  return CheckFinite(Divide(Sqr(Divide(spread, n)), RegionPolymorphicSites));
}

double LinearRegression(const LinearRegressionSums& s, double& a, double& t) {
  const long n = s.n;
  if (n < 0) RaiseError(kErrSubscript);
  const double sx = s.sx, sy = s.sy, sxx = s.sxx, syy = s.syy, sxy = s.sxy;
  const double ssx = sxx - Divide(sx * sx, n);
  const double ssy = syy - Divide(sy * sy, n);
  const double spxy = sxy - Divide(sx * sy, n);
  // When all x are equal the slope is taken as 0, so the intercept becomes the mean of y and t
  // ends as 0.
  const double b = ssx != 0 ? Divide(spxy, ssx) : 0;
  a = CheckFinite(Divide(sy, n) - Divide(sx, n) * b);
  double se = 0;
  if (ssx != 0) {
    // Residual variance on n - 2 degrees of freedom. Points (1,2), (2,4), (3,5) give ssx = 2, spxy
    // = 3, b = 1.5 and s2 = (4.667 - 4.5) / 1 = 0.167. The intercept is already written, so it
    // survives a failure here.
    const double s2 = Divide(ssy - Divide(spxy * spxy, ssx), static_cast<double>(n - 2));
    // Rounding can push s2 slightly below 0 when the points lie on a line; the standard error then
    // counts as 0.
    se = s2 >= 0 ? Sqr(Divide(s2, ssx)) : 0;
  }
  t = se != 0 ? Divide(b, se) : 0;
  return b;
}

}  // namespace

double ComputeR2FromData(double k) {
  try {
    return R2FromData(k);
  } catch (const std::exception&) {
    ReportStatisticsFailure("Error computing the Kimbo and Tarsel R2 Test.");
    return 0;
  }
}

double ComputeLinearRegression(const LinearRegressionSums& sums, double& a, double& t) {
  try {
    return LinearRegression(sums, a, t);
  } catch (const std::exception&) {
    ReportStatisticsFailure("Error computing Regresion statistics.");
    return 0;
  }
}

}  // namespace velmo
