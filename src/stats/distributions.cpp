#include "stats/distributions.hpp"

#include <algorithm>
#include <cmath>

#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "stats/log_factorial.hpp"
#include "stats/term_walks.hpp"

namespace velmo {
namespace {

// The common walk: terms e^x(i) for i = k down to `lowest`, `exponent` giving x(i); the first is
// the result, the others are added to the lower tail one by one, each sum rounded to single
// precision. Terms that cannot change the rounded tail are left out (stats/term_walks.hpp);
// `magnitude` bounds the values the exponent handles.
template <class Exponent>
double WalkTerms(std::int32_t k, std::int32_t lowest, float& lower_tail, double magnitude, Exponent exponent) {
  double result = -1;
  NegligibleRest rest(magnitude);
  for (std::int32_t i = k; i >= lowest; --i) {
    const double x = exponent(i);
    const double t = ExpTerm(x);
    if (i == k) {
      result = t;
      (void)rest.After(x, t, 0);
    } else {
      lower_tail = static_cast<float>(static_cast<double>(lower_tail) + t);
      if (rest.After(x, t, GapAbove(lower_tail))) break;
    }
  }
  return result;
}

void StartTable(std::int32_t n) {
  BuildLogFactorialTable(n);
  host().SetGauge(50);
}

// The table built for n, read directly: every index the walks form lies within 0..n.
const double* TableFor(std::int32_t n) {
  if (LogFactorialTableSize() <= n) RaiseError(kErrSubscript);
  return LogFactorialTableData();
}

}  // namespace

float ComputePoissonDistribution(double m, std::int32_t k, float& mean, float& variance, float& lower_tail) {
  CheckLogFactorialIndex(k);
  if (!(m > 0) || !std::isfinite(m)) RaiseError(kErrInvalidCall);
  StartTable(k);
  const double* lf = TableFor(k);
  const double ln_m = std::log(m);
  const double magnitude = k * std::fabs(ln_m) + m + lf[k];
  const double result =
      WalkTerms(k, 0, lower_tail, magnitude, [&](std::int32_t i) { return i * ln_m - m - lf[i]; });
  mean = static_cast<float>(m);
  variance = static_cast<float>(m);
  BuildLogFactorialTable(1);
  return static_cast<float>(result);
}

double ComputePoissonProbability(double m, std::int32_t k) {
  CheckLogFactorialIndex(k);
  if (!(m > 0) || !std::isfinite(m)) RaiseError(kErrInvalidCall);
  const double p = std::exp(k * std::log(m) - m - LogFactorial(k));
  BuildLogFactorialTable(1);
  return p;
}

float ComputeBinomialDistribution(double p, std::int32_t k, std::int32_t n, float& mean, float& variance,
                                  float& lower_tail) {
  if (k > kMaxLogFactorialIndex) RaiseError(kErrOverflow);
  CheckLogFactorialIndex(n);
  if (!(p > 0 && p < 1)) RaiseError(kErrInvalidCall);
  if (k > n) RaiseError(kErrSubscript);
  StartTable(n);
  const double* lf = TableFor(n);
  const double ln_p = std::log(p), ln_q = std::log(1 - p);
  const double magnitude = 3 * lf[n] + n * (std::fabs(ln_p) + std::fabs(ln_q));
  const double result = WalkTerms(k, 0, lower_tail, magnitude, [&](std::int32_t i) {
    return lf[n] - lf[i] - lf[n - i] + i * ln_p + (n - i) * ln_q;
  });
  mean = static_cast<float>(n * p);
  variance = static_cast<float>(n * p * (1 - p));
  BuildLogFactorialTable(1);
  return static_cast<float>(result);
}

float ComputeHypergeometricDistribution(std::int32_t K, std::int32_t N, std::int32_t k, std::int32_t n,
                                        float& mean, float& variance, float& lower_tail) {
  for (const std::int32_t v : {K, N, k, n})
    if (v > kMaxLogFactorialIndex) RaiseError(kErrOverflow);
  CheckLogFactorialIndex(N);
  if (K < 0 || K > N || n < 0 || n > N || k > K || k > n) RaiseError(kErrSubscript);
  if (N < 2) RaiseError(kErrDivisionByZero);
  StartTable(N);
  const double* lf = TableFor(N);
  const std::int32_t lowest = std::max(0, K + n - N);
  const double result = WalkTerms(k, lowest, lower_tail, 9 * lf[N], [&](std::int32_t i) {
    return (lf[N - K] - lf[n - i] - lf[N - K - n + i]) + (lf[K] - lf[i] - lf[K - i]) -
           (lf[N] - lf[n] - lf[N - n]);
  });
  const double fraction = static_cast<double>(K) / N;
  mean = static_cast<float>(fraction * n);
  // The first factor is kept in single precision, as the report's variance always was.
  const float spread = static_cast<float>((1 - fraction) * fraction * n);
  variance = static_cast<float>(static_cast<double>(spread) * (N - n) / (N - 1));
  BuildLogFactorialTable(1);
  return static_cast<float>(result);
}

}  // namespace velmo
