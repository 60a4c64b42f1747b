/*
 * Checks RunMannWhitneyUTest against small worked samples, a plain reference, outside reference
 * values and inputs that must raise. The plain reference pools both samples, takes the sorted
 * order from PlainHeapSortIndex, averages the ranks of ties and turns the rank sum of the smaller
 * sample into U and z. The test returns z and writes U, the larger of the two possible values,
 * through its last argument. Pooled data and ranks are indexed from 1, so their vectors carry a
 * spare element 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/error.hpp"
#include "stats/mann_whitney.hpp"

namespace velmo {
namespace {

Array1<double> Sample(std::initializer_list<double> values) {
  Array1<double> a(static_cast<long>(values.size()));
  long i = 1;
  for (double v : values) a[i++] = v;
  return a;
}

// The index heapsort exactly as the procedure describes it: strict comparisons, the right child
// only when strictly greater, the sifted entry moved down only below a strictly greater child.
std::vector<long> PlainHeapSortIndex(const std::vector<double>& v /* 1-based */, long n) {
  std::vector<long> index(static_cast<std::size_t>(n) + 1);
  for (long j = 1; j <= n; ++j) index[j] = j;
  // A single entry is already sorted. The loop below ends when ir drops to exactly 1, a value it
  // would step past if it started there.
  if (n == 1) return index;
  // Entries above n / 2 have no children, so heap building starts at n / 2 and works down. Once l
  // reaches 1, each pass moves the largest remaining entry behind the heap and shrinks it.
  long l = n / 2 + 1, ir = n;
  for (;;) {
    long taken;
    if (l > 1) {
      taken = index[--l];
    } else {
      taken = index[ir];
      index[ir] = index[1];
      if (--ir == 1) {
        index[1] = taken;
        break;
      }
    }
    const double q = v[taken];
    long i = l, j = l + l;
    while (j <= ir) {
      if (j < ir && v[index[j]] < v[index[j + 1]]) ++j;
      if (q < v[index[j]]) {
        index[i] = index[j];
        i = j;
        j <<= 1;
      } else {
        break;
      }
    }
    index[i] = taken;
  }
  return index;
}

// A plain transcription of the test's steps on top of the heapsort above.
double PlainMannWhitney(const std::vector<double>& x, const std::vector<double>& y, double& u) {
  const long n1 = static_cast<long>(x.size()), n2 = static_cast<long>(y.size()), n = n1 + n2;
  std::vector<double> pooled(1, 0.0);
  pooled.insert(pooled.end(), x.begin(), x.end());
  pooled.insert(pooled.end(), y.begin(), y.end());
  const std::vector<long> index = PlainHeapSortIndex(pooled, n);
  std::vector<double> sorted(n + 1), place(n + 1), rank(n + 1);
  for (long i = 1; i <= n; ++i) sorted[i] = pooled[index[i]];
  // The inverse of index: it leads from an observation back to its sorted position, where its rank
  // is stored.
  for (long i = 1; i <= n; ++i) place[index[i]] = i;
  std::vector<long> runs(1, 0);
  for (long i = 1; i <= n;) {
    long t = 1;
    while (i + t <= n && sorted[i + t] == sorted[i]) ++t;
    // Tied values share the mean of their positions: a run of three starting at position 2 gives
    // each the rank 2 + 2 / 2.0 = 3.
    for (long j = i; j < i + t; ++j) rank[j] = i + (t - 1) / 2.0;
    if (t >= 2) {
      // runs[t] counts the tied runs of length t and grows when a longer run turns up.
      if (static_cast<long>(runs.size()) <= t) runs.resize(t + 1, 0);
      ++runs[t];
    }
    i += t;
  }
  double tie = 0;
  for (long t = 2; t < static_cast<long>(runs.size()); ++t) tie += (double(t) * t * t - t) * runs[t];
  // With equal sizes x is ranked. When y is the smaller sample, offset skips the n1 values of x
  // that precede it in the pool.
  const bool first = n1 <= n2;
  const long ns = first ? n1 : n2, nl = first ? n2 : n1, offset = first ? 0 : n1;
  double r = 0;
  for (long i = 1; i <= ns; ++i) r += rank[static_cast<long>(place[offset + i])];
  // For {1, 2, 2} and {2, 3, 4} the ranks of x are 1, 3 and 3, so r = 7, u1 = 9 + 6 - 7 = 8 and u
  // = max(8, 1) = 8.
  const double u1 = double(ns) * nl + double(ns) * (ns + 1) / 2 - r;
  u = std::max(u1, double(ns) * nl - u1);
  const double prod = double(n1) * n2;
  // This must come before the division: when all values are equal the tie term cancels n^3 - n,
  // and z would be 0 / 0.
  if (u == prod / 2) return 0;
  return (u - prod / 2) / std::sqrt(prod / (double(n) * (n - 1)) * (double(n) * n * n - n - tie) / 12);
}

TEST(MannWhitneyTest, WorkedExamples) {
  struct {
    Array1<double> x, y;
    double u, z;
  } cases[] = {
      {Sample({1, 2, 3}), Sample({4, 5, 6}), 9.0, 1.9640},
      {Sample({4, 5, 6}), Sample({1, 2, 3}), 9.0, 1.9640},
      {Sample({1, 2, 2}), Sample({2, 3, 4}), 8.0, 1.6231},
      {Sample({1, 2, 3, 4}), Sample({2, 5}), 5.5, 0.7045},
      {Sample({4, 2, 3, 1}), Sample({5, 2}), 5.5, 0.7045},
      {Sample({5, 5}), Sample({5, 5, 5}), 3.0, 0.0},
  };
  for (const auto& c : cases) {
    double u = -1;
    const double z = RunMannWhitneyUTest(c.x, c.y, u);
    EXPECT_EQ(u, c.u);
    EXPECT_NEAR(z, c.z, 5e-5);
  }
  // 16-bit samples, as the codon-preference analysis passes them.
  Array1<std::int16_t> a(3), b(3);
  for (int i = 1; i <= 3; ++i) a[i] = static_cast<std::int16_t>(i), b[i] = static_cast<std::int16_t>(i + 3);
  double u = 0;
  EXPECT_NEAR(RunMannWhitneyUTest(a, b, u), 1.9640, 5e-5);
  EXPECT_EQ(u, 9.0);
}

TEST(MannWhitneyTest, MatchesThePlainProcedureOnRandomSamples) {
  std::mt19937 rng(11);
  for (int round = 0; round < 400; ++round) {
    const long n1 = 1 + static_cast<long>(rng() % 25), n2 = 1 + static_cast<long>(rng() % 25);
    // Few distinct values force many ties. In odd rounds the 0.5 added to y leaves ties only
    // within a sample, never across the two.
    const int spread = 1 + static_cast<int>(rng() % 8);
    std::vector<double> x(n1), y(n2);
    Array1<double> ax(n1), ay(n2);
    for (long i = 0; i < n1; ++i) ax[i + 1] = x[i] = static_cast<double>(rng() % spread);
    for (long i = 0; i < n2; ++i) ay[i + 1] = y[i] = static_cast<double>(rng() % spread) + (round % 2 ? 0.5 : 0);
    if (n1 + n2 < 2) continue;
    double u_plain = 0, u = 0;
    const double z_plain = PlainMannWhitney(x, y, u_plain);
    const double z = RunMannWhitneyUTest(ax, ay, u);
    ASSERT_EQ(u, u_plain) << round;
    // Exact equality holds only if both versions round alike, so reordering the arithmetic of
    // either one can break this.
    ASSERT_EQ(z, z_plain) << round;
    ASSERT_GE(z, 0.0);
    double u_swapped = 0;
    ASSERT_EQ(RunMannWhitneyUTest(ay, ax, u_swapped), z);
    ASSERT_EQ(u_swapped, u);
  }
}

// Samples made by the same generator in the test and in the reference script:
// x = (1103515245 x + 12345) mod 2^31 from the seed, value = offset + (x >> 16) mod m.
Array1<double> Generated(std::uint64_t seed, long n, int mod, int offset) {
  Array1<double> a(n);
  std::uint64_t x = seed;
  for (long i = 1; i <= n; ++i) {
    // x stays below 2^31, so the product fits in 64 bits. Seed 1 gives 1103527590, whose upper
    // bits are 16838; with mod 50 and offset 1 the first value is 38 + 1 = 39.
    x = (1103515245 * x + 12345) % 2147483648ULL;
    a[i] = offset + static_cast<double>((x >> 16) % mod);
  }
  return a;
}

// Reference values: scipy 1.10 mannwhitneyu(x, y, use_continuity=False, method="asymptotic");
// U = max(statistic, N1 N2 - statistic), |z| = norm.isf(pvalue / 2). The samples from 1,024 values
// on would overflow 32-bit products; runs of tied values exceed 1,290 in the largest ones.
TEST(MannWhitneyTest, LargeTiedSamplesAgreeWithIndependentTest) {
  struct {
    long n1, n2;
    std::uint64_t seed1, seed2;
    int mod1, mod2, offset1, offset2;
    double u, z;
  } cases[] = {
      {1024, 1024, 1, 2, 50, 50, 1, 2, 537107.5, 0.9582586342379221},
      {100000, 100000, 3, 4, 50, 50, 1, 1, 5028543348.0, 2.2113953993545223},
      {1023, 2000, 5, 6, 10, 12, 1, 1, 1187126.5, 7.255017952726918},
      {30, 25, 7, 8, 5, 5, 1, 1, 393.0, 0.3125336569747888},
  };
  for (const auto& c : cases) {
    double u = 0;
    const double z = RunMannWhitneyUTest(Generated(c.seed1, c.n1, c.mod1, c.offset1),
                                         Generated(c.seed2, c.n2, c.mod2, c.offset2), u);
    EXPECT_EQ(u, c.u) << c.n1;
    // The tolerance scales with z, while U is compared exactly because it is a multiple of one
    // half.
    EXPECT_NEAR(z, c.z, 1e-8 * c.z) << c.n1;
  }
}

TEST(MannWhitneyTest, BadSamplesRaise) {
  double u = 0;
  Array1<double> empty(0), never;
  EXPECT_THROW((void)RunMannWhitneyUTest(empty, Sample({1, 2}), u), RuntimeError);
  EXPECT_THROW((void)RunMannWhitneyUTest(Sample({1, 2}), never, u), RuntimeError);
  // NaN compares false with every number, so it has no place in a ranking.
  EXPECT_THROW((void)RunMannWhitneyUTest(Sample({1, NAN}), Sample({1, 2}), u), RuntimeError);
  // Here 6 is half of 3 * 4, the balanced case, which yields 0 instead of an error.
  EXPECT_EQ(ComputeMannWhitneyZ(6, 3, 4, 0), 0);
}

}  // namespace
}  // namespace velmo
