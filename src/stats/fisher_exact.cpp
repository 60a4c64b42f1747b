#include "stats/fisher_exact.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/error.hpp"
#include "stats/failure.hpp"
#include "stats/log_factorial.hpp"

namespace velmo {
namespace {

float FisherExact(long a, long b, long c, long d, double& one_tailed) {
  if (a < 0 || b < 0 || c < 0 || d < 0) RaiseError(kErrSubscript);
  const long n = a + b + c + d;
  if (n >= LogFactorialTableSize()) RaiseError(kErrSubscript);
  const double* lf = LogFactorialTableData();
  const double k = lf[a + c] + lf[b + d] + lf[a + b] + lf[c + d];
  auto probability = [&](long x, long y, long z, long w) {
    return std::exp(k - lf[x] - lf[y] - lf[z] - lf[w] - lf[n]);
  };

  // The observed tail: from the observed table towards the extreme in its direction.
  const bool negative = a * d < b * c;
  const long h = negative ? std::min(a, d) : -std::min(b, c);
  const long s = h > 0 ? 1 : (h < 0 ? -1 : 0);
  double p1 = 0;
  for (long j = 0;; j += s) {
    p1 += probability(a - j, b + j, c + j, d - j);
    if (j == h) break;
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
  while (x >= 0 && y >= 0 && z >= 0 && w >= 0) {
    const double p = probability(x, y, z, w);
    if (!(q + p <= p1 || std::fabs(q + p - p1) < 1e-13)) break;
    q += p;
    x += step, y -= step, z -= step, w += step;
  }
  return static_cast<float>(std::min(1.0, p1 + q));
}

}  // namespace

float ComputeFisherExactTest2x2(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, double& one_tailed) {
  try {
    return FisherExact(a, b, c, d, one_tailed);
  } catch (const std::exception&) {
    ReportStatisticsFailure("Error computing Fisher Exact test");
    return 0;
  }
}

}  // namespace velmo
