#include "stats/chi_square_tail.hpp"

#include <cmath>
#include <limits>

#include "platform/error.hpp"

namespace velmo {
namespace {

constexpr double kPi = 3.1415926535;  // the series' own ten-decimal constant
constexpr double kEpsilon = 1e-16;
constexpr int kMaxIterations = 1000000;

// ln(x^a e^-x / Gamma(a)): the common factor of both expansions.
double LogPrefactor(double a, double x) { return a * std::log(x) - x - std::lgamma(a); }

// P(a, x) by its power series; used where x < a + 1, where Q is not small.
double LowerGammaSeries(double a, double x) {
  double term = 1 / a, sum = term;
  for (int n = 1; n < kMaxIterations; ++n) {
    term *= x / (a + n);
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * kEpsilon) break;
  }
  return std::exp(LogPrefactor(a, x) + std::log(sum));
}

// Q(a, x) by its continued fraction (modified Lentz); used where x >= a + 1.
double UpperGammaFraction(double a, double x) {
  constexpr double tiny = std::numeric_limits<double>::min() / kEpsilon;
  double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
  for (int i = 1; i < kMaxIterations; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < kEpsilon) break;
  }
  return std::exp(LogPrefactor(a, x) + std::log(h));
}

// The classical series: the lower tail summed until a term falls to 1e-6 of the sum.
double SeriesUpperTail(double x, std::int32_t df) {
  double v = std::exp(-x / 2);
  if (df % 2 == 1) v = v * std::sqrt((x + x) / kPi);
  for (std::int32_t k = df; k >= 2; k -= 2) v = x * v / k;
  double term = v, b = df;
  while (term > v * 1e-6) {
    b += 2;
    term = x * term / b;
    v += term;
  }
  return 1 - v;
}

}  // namespace

double RegularizedUpperGamma(double a, double x) {
  if (!(a > 0) || !(x >= 0)) RaiseError(kErrInvalidCall);
  if (x == 0) return 1;
  if (std::isinf(x)) return 0;
  const double q = x < a + 1 ? 1 - LowerGammaSeries(a, x) : UpperGammaFraction(a, x);
  return q < 0 ? 0 : (q > 1 ? 1 : q);
}

double ComputeChiSquareUpperTail(double x, std::int32_t df) {
  if (!(x >= 0) || df < 0) RaiseError(kErrInvalidCall);
  if (df == 0) return 1;
  if (x / 2 <= 700) {
    const double series = SeriesUpperTail(x, df);
    if (series >= 1e-3) return series;
  }
  return RegularizedUpperGamma(df / 2.0, x / 2);
}

}  // namespace velmo
