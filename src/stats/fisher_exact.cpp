#include "stats/fisher_exact.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/error.hpp"
#include "stats/failure.hpp"
#include "stats/log_factorial.hpp"
#include "stats/term_walks.hpp"

namespace velmo {
namespace {

// Steps of the outer tail's walk, from its extreme, whose terms are certainly 0: exp gives 0 for
// them, and skipping them leaves its sum and its stopping test as they are. Between the extreme
// and the mode the exact log-probabilities do not decrease, so once a computed exponent lies
// well below the bound (farther than the rounding of the table and of the sums can move it),
// every step before it is below the bound too; a binary search over the steps up to the mode
// finds such a step. `exponent(t)` is the exponent after t steps, `mode_steps` the steps to the
// mode, `error` a bound on the distance of a computed exponent from the exact one.
template <class Exponent>
long ZeroStepsFromExtreme(long mode_steps, double error, Exponent exponent) {
  constexpr double kBelow = kExpGivesZeroBelow - 1;
  if (mode_steps < 1 || !(error < 0.25) || !(exponent(0) < kBelow)) return 0;
  long lo = 0, hi = mode_steps + 1;  // exponent(lo) below the bound, hi past the searched steps
  while (hi - lo > 1) {
    const long mid = lo + (hi - lo) / 2;
    if (exponent(mid) < kBelow)
      lo = mid;
    else
      hi = mid;
  }
  return lo + 1;
}

constexpr long kLargeTable = 1000;

// lf holds ln i! for 0 <= i < size.
float FisherExact(const double* lf, long size, long a, long b, long c, long d, double& one_tailed) {
  if (a < 0 || b < 0 || c < 0 || d < 0) RaiseError(kErrSubscript);
  const long n = a + b + c + d;
  if (n >= size) RaiseError(kErrSubscript);
  const double k = lf[a + c] + lf[b + d] + lf[a + b] + lf[c + d];
  auto exponent = [&](long x, long y, long z, long w) { return k - lf[x] - lf[y] - lf[z] - lf[w] - lf[n]; };
  // Every partial sum of an exponent lies within this bound; the table's elements each carry at
  // most the rounding of their n additions, and nine of them make an exponent.
  const double magnitude = k + 5 * lf[n];
  const double error = (9.0 * static_cast<double>(n) * lf[n] + 4 * magnitude) * std::numeric_limits<double>::epsilon();

  // Small tables (the many of a linkage scan) walk a few steps: the tests that shorten a walk, the
  // search and the batches below would only cost them time.
  const bool large = n >= kLargeTable;

  // The observed tail: from the observed table towards the extreme in its direction. The terms
  // fall away from the mode, so the walk ends once the rest cannot change the sum.
  const bool negative = a * d < b * c;
  const long h = negative ? std::min(a, d) : -std::min(b, c);
  const long s = h > 0 ? 1 : (h < 0 ? -1 : 0);
  double p1 = 0;
  NegligibleRest rest(magnitude);
  for (long j = 0;; j += s) {
    const double x = exponent(a - j, b + j, c + j, d - j);
    const double t = ExpTerm(x);
    p1 += t;
    if (j == h || (large && rest.After(x, t, GapAbove(p1)))) break;
  }
  one_tailed = p1;

  // The other tail, from its extreme inwards. Each step moves one unit of a and d to b and c
  // (step = -1) or the other way (step = +1).
  long x, y, z, w, step;
  if (negative) {
    if (b < c) {
      x = a + b, y = 0, z = c - b, w = d + b;
    } else {
      x = a + c, y = b - c, z = 0, w = d + c;
    }
    step = -1;
  } else {
    if (a < d) {
      x = 0, y = a + b, z = a + c, w = d - a;
    } else {
      x = a - d, y = b + d, z = c + d, w = 0;
    }
    step = 1;
  }
  double q = 0;
  const auto add_while_within = [&](double p) {
    if (!(q + p <= p1 || std::fabs(q + p - p1) < 1e-13)) return false;
    q += p;
    x += step, y -= step, z -= step, w += step;
    return true;
  };
  if (!large) {
    while (x >= 0 && y >= 0 && z >= 0 && w >= 0)
      if (!add_while_within(ExpTerm(exponent(x, y, z, w)))) break;
    return static_cast<float>(std::min(1.0, p1 + q));
  }
  // The mode of the first cell, floor((a + b + 1)(a + c + 1) / (n + 2)), lies between the two
  // extremes; the walk moves the first cell towards it.
  const long mode = static_cast<long>((static_cast<long long>(a + b + 1) * (a + c + 1)) / (n + 2));
  const long skipped = ZeroStepsFromExtreme(step * (mode - x), error, [&](long t) {
    return exponent(x + step * t, y - step * t, z - step * t, w + step * t);
  });
  x += step * skipped, y -= step * skipped, z -= step * skipped, w += step * skipped;
  // The terms go in batches: their exponents first, then their exponentials, which do not wait
  // for one another; the sum and its stopping test then take them one by one, so the terms after
  // the stop are never used. The batches start short and grow.
  constexpr long kBatch = 16;
  long batch = 1;
  for (bool going = true; going && x >= 0 && y >= 0 && z >= 0 && w >= 0;) {
    // The steps left before a cell would go below 0.
    const long count = std::min(batch, 1 + (step < 0 ? std::min(x, w) : std::min(y, z)));
    batch = std::min(2 * batch, kBatch);
    double p[kBatch];
    for (long i = 0; i < count; ++i) p[i] = exponent(x + step * i, y - step * i, z - step * i, w + step * i);
    for (long i = 0; i < count; ++i) p[i] = ExpTerm(p[i]);
    for (long i = 0; i < count && going; ++i) going = add_while_within(p[i]);
  }
  return static_cast<float>(std::min(1.0, p1 + q));
}

}  // namespace

float ComputeFisherExactTest2x2(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, double& one_tailed) {
  try {
    return FisherExact(LogFactorialTableData(), LogFactorialTableSize(), a, b, c, d, one_tailed);
  } catch (const std::exception&) {
    ReportStatisticsFailure("Error computing Fisher Exact test");
    return 0;
  }
}

float ComputeFisherExactTest2x2FromSums(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                                        double& one_tailed) {
  try {
    const long n = static_cast<long>(a) + b + c + d;
    if (n > kMaxLogFactorialIndex) RaiseError(kErrSubscript);
    const std::int32_t through = static_cast<std::int32_t>(std::max(n, 0L));
    return FisherExact(LogFactorialSumsThrough(through), through + 1L, a, b, c, d, one_tailed);
  } catch (const std::exception&) {
    ReportStatisticsFailure("Error computing Fisher Exact test");
    return 0;
  }
}

}  // namespace velmo
