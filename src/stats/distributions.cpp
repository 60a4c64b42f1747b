#include "stats/distributions.hpp"

#include <algorithm>
#include <cmath>

#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "stats/log_factorial.hpp"

namespace velmo {
namespace {

// Below this exponent exp gives exactly 0 in double precision (its smallest subnormal result
// lies near e^-745.13), so the walk adds 0 without calling it: far tails of large counts cost a
// few additions a term, and every sum stays the same to the bit.
constexpr double kExpGivesZeroBelow = -746.0;

// The common walk: terms e^x(i) for i = k down to `lowest`, `exponent` giving x(i); the first is
// the result, the others are added to the lower tail one by one, each sum rounded to single
// precision.
template <class Exponent>
double WalkTerms(std::int32_t k, std::int32_t lowest, float& lower_tail, Exponent exponent) {
  double result = -1;
  for (std::int32_t i = k; i >= lowest; --i) {
    const double x = exponent(i);
    const double t = x < kExpGivesZeroBelow ? 0.0 : std::exp(x);
    if (i == k)
      result = t;
    else
      lower_tail = static_cast<float>(static_cast<double>(lower_tail) + t);
  }
  return result;
}

void StartTable(std::int32_t n) {
  BuildLogFactorialTable(n);
  host().SetGauge(50);
}

double LF(std::int32_t i) { return LogFactorialTableElement(i); }

}  // namespace

float ComputePoissonDistribution(double m, std::int32_t k, float& mean, float& variance, float& lower_tail) {
  CheckLogFactorialIndex(k);
  if (!(m > 0) || !std::isfinite(m)) RaiseError(kErrInvalidCall);
  StartTable(k);
  const double ln_m = std::log(m);
  const double result =
      WalkTerms(k, 0, lower_tail, [&](std::int32_t i) { return i * ln_m - m - LF(i); });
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
  const double ln_p = std::log(p), ln_q = std::log(1 - p);
  const double result = WalkTerms(k, 0, lower_tail, [&](std::int32_t i) {
    return LF(n) - LF(i) - LF(n - i) + i * ln_p + (n - i) * ln_q;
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
  const std::int32_t lowest = std::max(0, K + n - N);
  const double result = WalkTerms(k, lowest, lower_tail, [&](std::int32_t i) {
    return (LF(N - K) - LF(n - i) - LF(N - K - n + i)) + (LF(K) - LF(i) - LF(K - i)) -
           (LF(N) - LF(n) - LF(N - n));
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
