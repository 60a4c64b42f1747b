/*
 * Computes chi-square and G statistics for a 2 x 2 table of counts, plain or with a correction.
 * The chi-square routines and the shifting of cells share one helper, which forms cross products
 * and margin totals in 64 bits and rejects overflow and empty margins before any division. The G
 * with Yates' correction shifts the cells first and then hands them to the real-valued G routine.
 */
#include "stats/tables_2x2.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/convert.hpp"
#include "platform/error.hpp"

namespace velmo {
namespace {

// The integer quantities of a table, each checked against the 32-bit range.
struct Margins {
  std::int32_t ad, bc, diff, n, rows, cols;
};

// Each value is narrowed through CheckInt32, so a table can be refused for its products although
// its cells are modest: row totals of 50000 and 50000 give 2500000000, above 2147483647.
Margins MarginsOf(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  using ll = long long;
  Margins m{};
  m.ad = CheckInt32(ll{a} * d);
  m.bc = CheckInt32(ll{b} * c);
  m.diff = CheckInt32(ll{m.ad} - m.bc);
  m.n = CheckInt32(ll{a} + b + c + d);
  const std::int32_t r1 = CheckInt32(ll{a} + b), r2 = CheckInt32(ll{c} + d);
  const std::int32_t c1 = CheckInt32(ll{a} + c), c2 = CheckInt32(ll{b} + d);
  if (r1 == 0 || r2 == 0 || c1 == 0 || c2 == 0) RaiseError(kErrDivisionByZero);
  m.rows = CheckInt32(ll{r1} * r2);
  m.cols = CheckInt32(ll{c1} * c2);
  return m;
}

double XLogX(double x) { return x * Log(x); }

}  // namespace

float ComputeChiSquare2x2(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  const Margins m = MarginsOf(a, b, c, d);
  const double diff = m.diff;
  // In double the squared difference cannot overflow. For 10, 20, 30, 40 diff is -200, n 100, rows
  // 2100 and cols 2400, so the result is 4000000 / 2100 / 2400, about 0.794.
  return static_cast<float>(diff * diff * m.n / m.rows / m.cols);
}

float ComputeChiSquareYates2x2(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  const Margins m = MarginsOf(a, b, c, d);
  const double term = std::max(0.0, std::fabs(static_cast<double>(m.diff)) - m.n / 2.0);
  // Each step is rounded to single precision before the next division; merging the steps could
  // change the last digits.
  float chi = static_cast<float>(term * term * m.n);
  chi = static_cast<float>(chi / static_cast<double>(m.rows));
  return static_cast<float>(chi / static_cast<double>(m.cols));
}

float ComputeGTestWilliams2x2(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, float& g_williams) {
  if (a <= 0 || b <= 0 || c <= 0 || d <= 0) RaiseError(kErrInvalidCall);
  using ll = long long;
  const double n = CheckInt32(ll{a} + b + c + d);
  const double ab = CheckInt32(ll{a} + b), cd = CheckInt32(ll{c} + d);
  const double ac = CheckInt32(ll{a} + c), bd = CheckInt32(ll{b} + d);
  double g = 2 * (XLogX(a) + XLogX(b) + XLogX(c) + XLogX(d) + XLogX(n) - XLogX(ab) - XLogX(ac) - XLogX(bd) -
                  XLogX(cd));
  g = std::max(0.0, g);
  const double six_n = CheckInt32(6 * static_cast<ll>(n));
  // With positive cells each bracket is at least 3, so q is above 1 and the corrected value never
  // exceeds g.
  const double q = 1 + (n / cd + n / ab - 1) * (n / bd + n / ac - 1) / six_n;
  g_williams = static_cast<float>(g / q);
  return static_cast<float>(g);
}

float ComputeGTest2x2(float a, float b, float c, float d) {
  // Written as a negation so that a NaN cell is refused too.
  if (!(a > 0 && b > 0 && c > 0 && d > 0)) RaiseError(kErrInvalidCall);
  // A table in exact independence has G = 0; its sums in single precision would leave a small
  // positive residue, whose P-value is then below 1. (The products of two floats are exact.)
  if (static_cast<double>(a) * d == static_cast<double>(b) * c) return 0.0f;
  const float n = a + b + c + d;
  const float positive = static_cast<float>(XLogX(a) + XLogX(b) + XLogX(c) + XLogX(d) + XLogX(n));
  const float difference = static_cast<float>(static_cast<double>(positive) - XLogX(a + b) - XLogX(a + c) -
                                              XLogX(b + d) - XLogX(c + d));
  const float g = static_cast<float>(CheckFinite(2.0 * difference));
  return g < 0 ? 0.0f : g;
}

ShiftedTable2x2 ShiftTableTowardsIndependence2x2(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  const Margins m = MarginsOf(a, b, c, d);
  // Moving the cells by s keeps the row and column totals and changes ad - bc by s * n. For 10,
  // 20, 30, 40 the shift is min(0.5, 2), giving 10.5, 19.5, 29.5, 40.5 and a difference of -150
  // instead of -200.
  const double shift = std::min(0.5, std::fabs(static_cast<double>(m.diff)) / m.n);
  const double s = m.diff < 0 ? shift : -shift;
  return {static_cast<float>(a + s), static_cast<float>(b - s), static_cast<float>(c - s), static_cast<float>(d + s)};
}

float ComputeGTestYates2x2(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  if (a <= 0 || b <= 0 || c <= 0 || d <= 0) RaiseError(kErrInvalidCall);
  const Margins m = MarginsOf(a, b, c, d);
  if (2.0 * std::fabs(static_cast<double>(m.diff)) <= m.n) return 0.0f;
  const ShiftedTable2x2 s = ShiftTableTowardsIndependence2x2(a, b, c, d);
  return ComputeGTest2x2(s.a, s.b, s.c, s.d);
}

}  // namespace velmo
