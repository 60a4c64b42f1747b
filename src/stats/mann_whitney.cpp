#include "stats/mann_whitney.hpp"

#include <cmath>
#include <vector>

#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "stats/index_sort.hpp"

namespace velmo {

double ComputeTieCorrectionTerm(const Array1<double>& sorted) {
  const long n = sorted.Upper();
  const double* v = sorted.data();
  // Runs counted per size, then summed by increasing size.
  std::vector<std::int32_t> runs_of_size(1, 0);
  long i = 1;
  while (i <= n) {
    long t = 1;
    while (i + t <= n && v[i + t] == v[i]) ++t;
    if (t >= 2) {
      if (static_cast<long>(runs_of_size.size()) <= t) runs_of_size.resize(static_cast<std::size_t>(t) + 1, 0);
      ++runs_of_size[static_cast<std::size_t>(t)];
    }
    i += t;
  }
  double term = 0;
  for (std::size_t t = 2; t < runs_of_size.size(); ++t) {
    const double dt = static_cast<double>(t);
    term += (dt * dt * dt - dt) * runs_of_size[t];
  }
  return term;
}

double ComputeMannWhitneyZ(double u, std::int32_t n1, std::int32_t n2, double tie_term) {
  const long long product = static_cast<long long>(n1) * n2;
  const double half = static_cast<double>(product) / 2;
  if (u == half) return 0;
  const long long n = static_cast<long long>(n1) + n2;
  const double dn = static_cast<double>(n);
  const double pairs = static_cast<double>(n * (n - 1));
  const double variance = Divide(static_cast<double>(product), pairs) * (dn * dn * dn - dn - tie_term) / 12;
  return CheckFinite(Divide(u - half, Sqr(variance)));
}

double RunMannWhitneyUTest(const Array1<double>& sample1, const Array1<double>& sample2, double& u) {
  const long n1 = sample1.Upper(), n2 = sample2.Upper();
  if (n1 < 1 || n2 < 1) RaiseError(kErrDivisionByZero);
  const long n = CheckInt32(static_cast<long long>(n1) + n2);
  Array1<double> pooled(n), places(n), ranks(n);
  for (long i = 1; i <= n1; ++i) pooled[i] = sample1.data()[i];
  for (long i = 1; i <= n2; ++i) pooled[n1 + i] = sample2.data()[i];
  for (long i = 1; i <= n; ++i)
    if (std::isnan(pooled.data()[i])) RaiseError(kErrInvalidCall);

  SortPooledSample(static_cast<double>(n), pooled, places);
  const double tie_term = ComputeTieCorrectionTerm(pooled);

  // Mid-ranks: every position of a run of equal values gets the mean of the positions it spans.
  const double* v = pooled.data();
  double* r = ranks.data();
  for (long i = 1; i <= n;) {
    long t = 1;
    while (i + t <= n && v[i + t] == v[i]) ++t;
    const double rank = static_cast<double>(i) + static_cast<double>(t - 1) / 2;
    for (long j = i; j < i + t; ++j) r[j] = rank;
    i += t;
  }

  // The ranks of the smaller sample (the first one when both have the same size).
  const bool first_is_summed = n1 <= n2;
  const long offset = first_is_summed ? 0 : n1;
  const long ns = first_is_summed ? n1 : n2, nl = first_is_summed ? n2 : n1;
  double rank_sum = 0;
  for (long i = 1; i <= ns; ++i) rank_sum += r[static_cast<long>(places.data()[offset + i])];

  const double product = static_cast<double>(ns) * static_cast<double>(nl);
  const double u1 = product + static_cast<double>(ns) * static_cast<double>(ns + 1) / 2 - rank_sum;
  const double u2 = product - u1;
  u = u1 >= u2 ? u1 : u2;
  return ComputeMannWhitneyZ(u, static_cast<std::int32_t>(n1), static_cast<std::int32_t>(n2), tie_term);
}

double RunMannWhitneyUTest(const Array1<std::int16_t>& sample1, const Array1<std::int16_t>& sample2, double& u) {
  Array1<double> x(sample1.Upper()), y(sample2.Upper());
  for (long i = 1; i <= sample1.Upper(); ++i) x[i] = sample1[i];
  for (long i = 1; i <= sample2.Upper(); ++i) y[i] = sample2[i];
  return RunMannWhitneyUTest(x, y, u);
}

}  // namespace velmo
