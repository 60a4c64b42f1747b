/*
 * Checks the table of log factorials and the Poisson, binomial and hypergeometric distributions
 * computed from such logarithms. The table is global state whose size is set by the last build,
 * and the distribution calls leave it with two elements, which many tests check afterwards. Point
 * probabilities are returned, while the mean, variance and lower tail come back through reference
 * arguments, the tail being added to what the caller passed in. Results are compared with
 * reference values, with a plain term by term walk that must agree bit for bit, and with the error
 * numbers for refused arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <functional>

#include "platform/error.hpp"
#include "support/error_of.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "stats/distributions.hpp"
#include "stats/log_factorial.hpp"

namespace velmo {
namespace {

using test::ErrorOf;

// A build for n holds the logarithms of 0! to n!, so it has n + 1 elements: a build for 5 gives 6,
// the last being log 120. A smaller build shrinks the table, and reading past its new end is a
// subscript error.
TEST(LogFactorialTableTest, BuildsAndShrinks) {
  BuildLogFactorialTable(0);
  ASSERT_EQ(LogFactorialTableSize(), 1);
  EXPECT_EQ(LogFactorialTableElement(0), 0.0);
  BuildLogFactorialTable(5);
  ASSERT_EQ(LogFactorialTableSize(), 6);
  const double expected[] = {0, 0, std::log(2.0), std::log(6.0), std::log(24.0), std::log(120.0)};
  for (int i = 0; i <= 5; ++i) EXPECT_NEAR(LogFactorialTableElement(i), expected[i], 1e-14) << i;
  BuildLogFactorialTable(1);
  EXPECT_EQ(LogFactorialTableSize(), 2);
  EXPECT_EQ(ErrorOf([] { (void)LogFactorialTableElement(2); }), kErrSubscript);
  EXPECT_EQ(ErrorOf([] { BuildLogFactorialTable(-1); }), kErrSubscript);
  EXPECT_EQ(LogFactorialTableSize(), 2);  // a refused build leaves the table alone
  // Beyond the distributions' bound the table goes on with the same additions.
  BuildLogFactorialTable(40000);
  ASSERT_EQ(LogFactorialTableSize(), 40001);
  EXPECT_EQ(LogFactorialTableElement(32767), LogFactorial(32767));
  // Exact equality holds only if element 32768 is made by one more addition to the previous sum,
  // not by another formula.
  EXPECT_EQ(LogFactorialTableElement(32768), std::log(32768.0) + LogFactorial(32767));
  // lgamma(40001) is log 40000!. The wider tolerance leaves room for the rounding of some 40000
  // additions.
  EXPECT_NEAR(LogFactorialTableElement(40000), std::lgamma(40001.0), 1e-6);
  BuildLogFactorialTable(1);
  float mean = 0, variance = 0, lower = 0;
  // LogFactorial and the distributions stop at 32767, although the table itself can be built
  // further.
  EXPECT_EQ(ErrorOf([] { (void)LogFactorial(32768); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([&] { (void)ComputeBinomialDistribution(0.5, 1, 32768, mean, variance, lower); }), kErrOverflow);
  // A reset leaves no elements at all, unlike a build for 0, which leaves one.
  ResetProgramState();
  EXPECT_EQ(LogFactorialTableSize(), 0);
}

// The running sums behind the table are reused across builds; a build must hold exactly what a
// fresh loop of additions gives, whatever was built before.
TEST(LogFactorialTableTest, ReusedSumsEqualAFreshLoop) {
  BuildLogFactorialTable(32767);
  // The small build after the large one is the case of interest: the table must shrink while the
  // sums made for 32767 stay correct.
  BuildLogFactorialTable(100);
  double running = 0;
  for (int i = 2; i <= 32767; ++i) {
    // The terms are added in ascending order from 2, because another order could round differently
    // and break the exact comparison below.
    running = std::log(static_cast<double>(i)) + running;
    // The table now ends at element 100, but LogFactorial must still answer up to 32767.
    if (i <= 100) {
      ASSERT_EQ(LogFactorialTableElement(i), running) << i;
    }
    ASSERT_EQ(LogFactorial(i), running) << i;
  }
  BuildLogFactorialTable(1);
}

// Worked examples and cross-checks. Reference values: scipy 1.10 (Debian python3-scipy),
// stats.poisson.pmf(k, m) / .cdf(k - 1, m), stats.binom.pmf(k, n, p) / .cdf(k - 1, n, p),
// stats.hypergeom.pmf(k, N, K, n) / .cdf(k - 1, N, K, n); means and variances from .mean and .var.
TEST(DiscreteDistributionTest, PointProbabilityLowerTailMeanVariance) {
  RecordingHost rec;
  struct Case {
    // P uses m_or_p as the mean, and B uses it as the success probability with N trials. H ignores
    // it and draws n from a population of N that holds K marked items. In each kind k is the
    // observed count.
    char kind;
    double m_or_p;
    int K, N, k, n;
    // The lower tail leaves out k itself, so it is 0 when k is 0. For the binomial with p = 0.4, N
    // = 5 and k = 4, the point is 5 * 0.0256 * 0.6 = 0.0768 and the tail is 1 - 0.0768 - 0.01024 =
    // 0.91296.
    double point, lower, mean, variance;
    double tolerance;  // relative, for the single-precision sums
  } cases[] = {
      {'P', 1.8, 0, 0, 2, 0, 0.2677841989189702, 0.46283688702044234, 1.8, 1.8, 1e-6},
      {'P', 0.5, 0, 0, 0, 0, 0.6065306597126334, 0.0, 0.5, 0.5, 1e-6},
      {'P', 7.25, 0, 0, 11, 0, 0.05175202649180302, 0.8827879340910437, 7.25, 7.25, 1e-6},
      {'P', 100.0, 0, 0, 90, 0, 0.025038944623030353, 0.14634617469873273, 100, 100, 1e-5},
      {'P', 32600.0, 0, 0, 32767, 0, 0.0014379359930781267, 0.8218132160150944, 32600, 32600, 1e-4},
      {'P', 0.001, 0, 0, 3, 0, 1.665000833055625e-10, 0.9999999998334583, 0.001, 0.001, 1e-6},
      {'B', 0.4, 0, 5, 4, 0, 0.0768, 0.91296, 2, 1.2, 1e-6},
      {'B', 0.5, 0, 10, 0, 0, 0.0009765625, 0.0, 5, 2.5, 1e-6},
      {'B', 0.01, 0, 200, 3, 0, 0.18135533990908703, 0.6766786945356569, 2, 1.98, 1e-6},
      {'B', 0.5, 0, 32767, 16400, 0, 0.00433512687519947, 0.5701589907794774, 16383.5, 8191.75, 1e-4},
      {'B', 0.3, 0, 32767, 9800, 0, 0.004506623001814379, 0.3563651196381966, 9830.1, 6881.07, 1e-4},
      {'B', 0.999, 0, 32767, 32767, 0, 5.7856572349290324e-15, 0.9999999999999942, 32734.233, 32.734233, 1e-4},
      {'H', 0, 4, 40, 2, 6, 0.09207790786738157, 0.9003173213699529, 0.6, 0.4707692, 1e-6},
      {'H', 0, 10, 50, 3, 12, 0.27028632539455466, 0.5506571973994743, 2.4, 1.4889795918367348, 1e-6},
      {'H', 0, 16000, 32767, 9770, 20000, 0.009002354372362168, 0.532296286319667, 9765.923032319102, 1947.1410458918715, 1e-4},
      {'H', 0, 5, 32767, 1, 10000, 0.35565417853913234, 0.16191512132172534, 1.5259254737998595, 1.0601063322707684, 1e-5},
      {'H', 0, 300, 1000, 100, 333, 0.058335133581639, 0.47794956525119964, 99.9, 46.69, 1e-5},
  };
  for (const Case& c : cases) {
    // The -7 would show up if a call left the mean or variance unset. The tail must start at 0
    // because the calls add to it.
    float mean = -7, variance = -7, lower = 0;
    float point = 0;
    if (c.kind == 'P') point = ComputePoissonDistribution(c.m_or_p, c.k, mean, variance, lower);
    if (c.kind == 'B') point = ComputeBinomialDistribution(c.m_or_p, c.k, c.N, mean, variance, lower);
    if (c.kind == 'H') point = ComputeHypergeometricDistribution(c.K, c.N, c.k, c.n, mean, variance, lower);
    SCOPED_TRACE(testing::Message() << c.kind << " k=" << c.k << " N=" << c.N);
    EXPECT_NEAR(point, c.point, c.point * 1e-6);
    EXPECT_NEAR(lower, c.lower, c.lower * c.tolerance + 1e-30);
    EXPECT_NEAR(mean, c.mean, std::fabs(c.mean) * 1e-6);
    EXPECT_NEAR(variance, c.variance, std::fabs(c.variance) * 1e-6);
    EXPECT_EQ(LogFactorialTableSize(), 2);
  }
  // The lower tail is added to; each distribution sets the gauge to 50.
  float mean, variance, lower = 1;
  (void)ComputePoissonDistribution(1.8, 2, mean, variance, lower);
  // The starting 1 is kept and P[X < 2] = 0.4628369 is added to it.
  EXPECT_FLOAT_EQ(lower, 1.4628369f);
  EXPECT_EQ(rec.GaugeValues().back(), 50);
}

TEST(DiscreteDistributionTest, WorkedExamplesInSinglePrecision) {
  float mean, variance, lower = 0;
  EXPECT_FLOAT_EQ(ComputePoissonDistribution(1.8, 2, mean, variance, lower), 0.2677842f);
  EXPECT_FLOAT_EQ(lower, 0.4628369f);
  // The tail is cleared before each further call, or the sums of the distributions would pile up.
  lower = 0;
  EXPECT_FLOAT_EQ(ComputeBinomialDistribution(0.4, 4, 5, mean, variance, lower), 0.0768f);
  EXPECT_FLOAT_EQ(lower, 0.91296f);
  EXPECT_FLOAT_EQ(mean, 2.0f);
  EXPECT_FLOAT_EQ(variance, 1.2f);
  lower = 0;
  EXPECT_FLOAT_EQ(ComputeHypergeometricDistribution(4, 40, 2, 6, mean, variance, lower), 0.0920779f);
  EXPECT_FLOAT_EQ(lower, 0.9003173f);
  EXPECT_FLOAT_EQ(mean, 0.6f);
  // The mean is 6 * 4 / 40 = 0.6 and the variance is 0.6 * 0.9 * 34 / 39 = 0.4707692.
  EXPECT_FLOAT_EQ(variance, 0.4707692f);
}

// The walk leaves out exp where it gives exactly 0: on large counts whose far tails underflow
// (and terms in the subnormal range near the edge), the results equal the plain walk's bits.
TEST(DiscreteDistributionTest, UnderflowingTailsEqualThePlainWalk) {
  // Reference walk from k down to the lowest value, where x(i) gives the logarithm of the
  // probability of i. The term at k becomes the result and the later ones go into the lower tail.
  const auto plain = [](std::int32_t k, std::int32_t lowest, const std::function<double(std::int32_t)>& x,
                        float& lower) {
    double result = -1;
    for (std::int32_t i = k; i >= lowest; --i) {
      const double t = std::exp(x(i));
      if (i == k)
        result = t;
      else
        lower = static_cast<float>(static_cast<double>(lower) + t);
    }
    return static_cast<float>(result);
  };
  // LogFactorial does not depend on the current table size, so the reference can run after a
  // distribution call has shrunk the table.
  const auto lf = [](std::int32_t i) { return LogFactorial(i); };
  struct Binomial {
    double p;
    std::int32_t k, n;
  };
  // The cases start near the mode, far above it and far below it. With p = 0.5 and k = 0 the only
  // term is 2^-n: 2^-1050 is a subnormal double, and 2^-1075 is half the smallest one, right where
  // exp reaches 0.
  for (const Binomial& c : {Binomial{0.5, 16383, 32766}, Binomial{0.01, 30000, 32766}, Binomial{0.999, 100, 32000},
                            Binomial{0.3, 2500, 9000}, Binomial{0.5, 0, 1050}, Binomial{0.5, 0, 1075}}) {
    float mean, variance, lower = 0, expected_lower = 0;
    const float got = ComputeBinomialDistribution(c.p, c.k, c.n, mean, variance, lower);
    const double lp = std::log(c.p), lq = std::log(1 - c.p);
    const float expected = plain(c.k, 0, [&](std::int32_t i) {
      // The order of these operations matters too, since a regrouped sum could differ in its last
      // bits and fail the exact comparison.
      return lf(c.n) - lf(i) - lf(c.n - i) + i * lp + (c.n - i) * lq;
    }, expected_lower);
    EXPECT_EQ(got, expected) << c.p << " " << c.k << " " << c.n;
    EXPECT_EQ(lower, expected_lower) << c.p << " " << c.k << " " << c.n;
  }
  {
    float mean, variance, lower = 0, expected_lower = 0;
    const std::int32_t K = 16000, N = 32766, k = 5000, n = 10000;
    const float got = ComputeHypergeometricDistribution(K, N, k, n, mean, variance, lower);
    const float expected = plain(k, 0, [&](std::int32_t i) {
      // These are the logarithms of three binomial coefficients: the ways to draw the unmarked
      // items, plus the ways to draw the marked ones, minus the ways to draw any n from N.
      return (lf(N - K) - lf(n - i) - lf(N - K - n + i)) + (lf(K) - lf(i) - lf(K - i)) - (lf(N) - lf(n) - lf(N - n));
    }, expected_lower);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(lower, expected_lower);
  }
  // Seeded random cases on every side of the mode, with the walk stopping once the rest of the
  // falling tail lies below the single-precision sum's last place.
  std::mt19937 gen(36);
  for (int r = 0; r < 60; ++r) {
    // Even rounds stay at sizes up to 200, and odd rounds may go up to 32766, close to the limit
    // of the distributions.
    std::uniform_int_distribution<std::int32_t> size(1, r % 2 == 0 ? 200 : 32766);
    // N is at least 2 because the hypergeometric variance divides by N - 1.
    const std::int32_t N = std::max(2, size(gen));
    const std::int32_t K = std::uniform_int_distribution<std::int32_t>(0, N)(gen);
    const std::int32_t n = std::uniform_int_distribution<std::int32_t>(0, N)(gen);
    // k is drawn from the values that can occur. With N = 8, K = 5 and n = 6 they run from 8 - 5 =
    // 3 unmarked items, hence at least 3 marked, up to 5.
    const std::int32_t k = std::uniform_int_distribution<std::int32_t>(std::max(0, K + n - N), std::min(K, n))(gen);
    // Keeping p away from 0 and 1 keeps both logarithms finite and the binomial arguments
    // acceptable.
    const double p = std::uniform_real_distribution<double>(0.001, 0.999)(gen);
    SCOPED_TRACE(testing::Message() << "N " << N << " K " << K << " n " << n << " k " << k << " p " << p);
    float mean, variance, lower = 0, expected_lower = 0;
    float got = ComputeHypergeometricDistribution(K, N, k, n, mean, variance, lower);
    float expected = plain(k, std::max(0, K + n - N), [&](std::int32_t i) {
      return (lf(N - K) - lf(n - i) - lf(N - K - n + i)) + (lf(K) - lf(i) - lf(K - i)) - (lf(N) - lf(n) - lf(N - n));
    }, expected_lower);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(lower, expected_lower);
    lower = expected_lower = 0;
    // The same k is valid here because it is at most K, which is at most N.
    got = ComputeBinomialDistribution(p, k, N, mean, variance, lower);
    const double lp = std::log(p), lq = std::log(1 - p);
    expected = plain(k, 0, [&](std::int32_t i) { return lf(N) - lf(i) - lf(N - i) + i * lp + (N - i) * lq; },
                     expected_lower);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(lower, expected_lower);
    lower = expected_lower = 0;
    const double m = p * N;
    got = ComputePoissonDistribution(m, k, mean, variance, lower);
    expected = plain(k, 0, [&](std::int32_t i) { return i * std::log(m) - m - lf(i); }, expected_lower);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(lower, expected_lower);
  }
  {
    float mean, variance, lower = 0, expected_lower = 0;
    // The walk starts far above the mean of 3.5, so it crosses thousands of terms that are exactly
    // 0 before reaching those that make up the tail.
    const float got = ComputePoissonDistribution(3.5, 32000, mean, variance, lower);
    const float expected =
        plain(32000, 0, [&](std::int32_t i) { return i * std::log(3.5) - 3.5 - lf(i); }, expected_lower);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(lower, expected_lower);
  }
}

TEST(DiscreteDistributionTest, BelowTheSupportAndBadInput) {
  float mean, variance, lower = 0;
  // N = 8, K = 5, n = 6: the lowest value is 3.
  EXPECT_EQ(ComputeHypergeometricDistribution(5, 8, 1, 6, mean, variance, lower), -1.0f);
  EXPECT_EQ(lower, 0.0f);
  // The binomial treats a negative k in the same way, whereas the Poisson call in the table below
  // raises a subscript error for it.
  EXPECT_EQ(ComputeBinomialDistribution(0.5, -1, 4, mean, variance, lower), -1.0f);
  EXPECT_EQ(lower, 0.0f);
  EXPECT_EQ(LogFactorialTableSize(), 2);
  // Nothing lies below k = 0, so the caller's 0.25 must come back unchanged.
  lower = 0.25f;
  EXPECT_FLOAT_EQ(ComputePoissonDistribution(2.0, 0, mean, variance, lower), static_cast<float>(std::exp(-2.0)));
  EXPECT_EQ(lower, 0.25f);

  BuildLogFactorialTable(1);
  // Invalid parameters, counts out of range, counts above 32767 and a division by N - 1 = 0 each
  // have their own error number.
  struct Bad {
    const char* what;
    int error;
    std::function<void()> call;
  } bad[] = {
      {"m = 0", kErrInvalidCall, [&] { (void)ComputePoissonDistribution(0, 2, mean, variance, lower); }},
      {"m < 0", kErrInvalidCall, [&] { (void)ComputePoissonProbability(-1, 2); }},
      {"p = 0", kErrInvalidCall, [&] { (void)ComputeBinomialDistribution(0, 2, 5, mean, variance, lower); }},
      {"p = 1", kErrInvalidCall, [&] { (void)ComputeBinomialDistribution(1, 2, 5, mean, variance, lower); }},
      {"k > N", kErrSubscript, [&] { (void)ComputeBinomialDistribution(0.5, 6, 5, mean, variance, lower); }},
      {"N big", kErrOverflow, [&] { (void)ComputeBinomialDistribution(0.5, 6, 99999, mean, variance, lower); }},
      {"k big", kErrOverflow, [&] { (void)ComputePoissonDistribution(2, 99999, mean, variance, lower); }},
      {"k < 0", kErrSubscript, [&] { (void)ComputePoissonDistribution(2, -1, mean, variance, lower); }},
      {"N < 0", kErrSubscript, [&] { (void)ComputeBinomialDistribution(0.5, 0, -3, mean, variance, lower); }},
      {"k > K", kErrSubscript, [&] { (void)ComputeHypergeometricDistribution(4, 40, 5, 6, mean, variance, lower); }},
      {"k > n", kErrSubscript, [&] { (void)ComputeHypergeometricDistribution(4, 40, 3, 2, mean, variance, lower); }},
      {"n > N", kErrSubscript, [&] { (void)ComputeHypergeometricDistribution(4, 40, 1, 41, mean, variance, lower); }},
      {"K > N", kErrSubscript, [&] { (void)ComputeHypergeometricDistribution(41, 40, 1, 6, mean, variance, lower); }},
      {"N = 1", kErrDivisionByZero, [&] { (void)ComputeHypergeometricDistribution(1, 1, 1, 1, mean, variance, lower); }},
      {"hyper big", kErrOverflow, [&] { (void)ComputeHypergeometricDistribution(4, 40000, 1, 6, mean, variance, lower); }},
  };
  for (const Bad& b : bad) {
    // The calls capture this variable by reference, so clearing it here lets the last check detect
    // a refused call that had already added terms.
    lower = 0;
    EXPECT_EQ(ErrorOf(b.call), b.error) << b.what;
    EXPECT_EQ(LogFactorialTableSize(), 2) << b.what << ": no table built";
    EXPECT_EQ(lower, 0.0f) << b.what;
  }
}

TEST(DiscreteDistributionTest, PoissonProbabilityInDouble) {
  BuildLogFactorialTable(40);
  EXPECT_NEAR(ComputePoissonProbability(1.8, 2), 0.2677841989189702, 1e-16);
  EXPECT_DOUBLE_EQ(ComputePoissonProbability(3.5, 0), std::exp(-3.5));
  // The table built for 40 is back to two elements after the calls.
  EXPECT_EQ(LogFactorialTableSize(), 2);
  // The coalescent's repeated calls give bit for bit what a fresh table gives.
  for (int k : {0, 1, 7, 150, 32767}) {
    // Element k is read on the next line, so the table must reach k, and it has to be read before
    // the call under test can shrink the table again.
    BuildLogFactorialTable(k);
    const double fresh = std::exp(k * std::log(2.5) - 2.5 - LogFactorialTableElement(k));
    EXPECT_EQ(ComputePoissonProbability(2.5, k), fresh) << k;
  }
}

}  // namespace
}  // namespace velmo
