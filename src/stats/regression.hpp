#pragma once
// The R2 statistic of population growth from the singletons of set 1, and the least-squares line.
#include "platform/array.hpp"

namespace velmo {

// R2 over RegionStart..RegionEnd for the AnalysisSampleSize sequences of set 1, with k the
// region's average number of differences and S = RegionPolymorphicSites from the region scan
// just before. On an error (S = 0 among them) it shows "Error computing the Kimbo and Tarsel R2
// Test.", sets AnalysisFailed and returns 0.
[[nodiscard]] double ComputeR2FromData(double k);

// The running sums of the least-squares line, added point by point in the order of the points.
struct LinearRegressionSums {
  long n = 0;
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  void Add(double x, double y) {
    ++n;
    sx += x;
    sy += y;
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
  }
};
// The slope b of y = a + bx over the points of the sums, with the intercept in `a` and Student's t
// of the slope in `t` (0 when its standard error is 0). On an error (no point, or two points with
// different x) it shows "Error computing Regresion statistics.", sets AnalysisFailed and returns
// 0; the outputs keep what was written before the failure.
[[nodiscard]] double ComputeLinearRegression(const LinearRegressionSums& sums, double& a, double& t);

}  // namespace velmo
