#include "stats/mann_whitney.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "platform/convert.hpp"
#include "platform/error.hpp"

namespace velmo {
namespace {

// Counts of runs of equal values per run length t, and the tie term: the sum over t from 2 up of
// (t^3 - t) times the count of length t.
class TieRuns {
 public:
  void Add(long t) {
    if (t < 2) return;
    if (static_cast<long>(counts_.size()) <= t) counts_.resize(static_cast<std::size_t>(t) + 1, 0);
    ++counts_[static_cast<std::size_t>(t)];
  }
  [[nodiscard]] double Term() const {
    double term = 0;
    for (std::size_t t = 2; t < counts_.size(); ++t) {
      const double dt = static_cast<double>(t);
      term += (dt * dt * dt - dt) * counts_[t];
    }
    return term;
  }

 private:
  std::vector<std::int32_t> counts_;
};

// Copies a sample (positions 1..upper) to `to` and sorts it there; a NaN raises error 5.
double* SortedCopy(const Array1<double>& sample, double* to) {
  const long n = sample.Upper();
  const double* from = sample.data() + 1;
  for (long i = 0; i < n; ++i) {
    if (std::isnan(from[i])) RaiseError(kErrInvalidCall);
    to[i] = from[i];
  }
  std::sort(to, to + n);
  return to + n;
}

}  // namespace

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

// The pooled sample is never built: each sample is sorted on its own and the two are walked
// together run by run of equal values. Every value of a run gets the run's mid-rank, so a
// sample's rank sum is the sum over runs of (its values in the run) x (mid-rank), which is exact
// in double precision (half-integers far below 2^53) and so equals the sum taken value by value.
double RunMannWhitneyUTest(const Array1<double>& sample1, const Array1<double>& sample2, double& u) {
  const long n1 = sample1.Upper(), n2 = sample2.Upper();
  if (n1 < 1 || n2 < 1) RaiseError(kErrDivisionByZero);
  // Both sorted samples share one working array: x = [0, n1), y = [n1, n1 + n2).
  std::vector<double> work(static_cast<std::size_t>(CheckInt32(static_cast<long long>(n1) + n2)));
  const std::span<const double> x(work.data(), SortedCopy(sample1, work.data()));
  const std::span<const double> y(x.data() + x.size(), SortedCopy(sample2, work.data() + n1));

  TieRuns runs;
  double rank_sum1 = 0, rank_sum2 = 0;
  std::size_t i = 0, j = 0;
  long position = 1;  // the first sorted position of the next run
  while (i < x.size() || j < y.size()) {
    const double value = j == y.size() || (i < x.size() && x[i] < y[j]) ? x[i] : y[j];
    long in1 = 0, in2 = 0;
    while (i < x.size() && x[i] == value) ++i, ++in1;
    while (j < y.size() && y[j] == value) ++j, ++in2;
    const long t = in1 + in2;
    const double rank = static_cast<double>(position) + static_cast<double>(t - 1) / 2;
    rank_sum1 += static_cast<double>(in1) * rank;
    rank_sum2 += static_cast<double>(in2) * rank;
    runs.Add(t);
    position += t;
  }

  // The ranks of the smaller sample (the first one when both have the same size).
  const bool first_is_summed = n1 <= n2;
  const long ns = first_is_summed ? n1 : n2, nl = first_is_summed ? n2 : n1;
  const double rank_sum = first_is_summed ? rank_sum1 : rank_sum2;
  const double product = static_cast<double>(ns) * static_cast<double>(nl);
  const double u1 = product + static_cast<double>(ns) * static_cast<double>(ns + 1) / 2 - rank_sum;
  const double u2 = product - u1;
  u = u1 >= u2 ? u1 : u2;
  return ComputeMannWhitneyZ(u, static_cast<std::int32_t>(n1), static_cast<std::int32_t>(n2), runs.Term());
}

double RunMannWhitneyUTest(const Array1<std::int16_t>& sample1, const Array1<std::int16_t>& sample2, double& u) {
  Array1<double> x(sample1.Upper()), y(sample2.Upper());
  for (long i = 1; i <= sample1.Upper(); ++i) x[i] = sample1[i];
  for (long i = 1; i <= sample2.Upper(); ++i) y[i] = sample2[i];
  return RunMannWhitneyUTest(x, y, u);
}

}  // namespace velmo
