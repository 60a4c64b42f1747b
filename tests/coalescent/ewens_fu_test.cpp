#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "coalescent/ewens_fu.hpp"
#include "platform/recording_host.hpp"

namespace velmo {
namespace {

TEST(EwensFu, FiveGenesThetaTen) {
  RecordingHost host;
  double le = -1, eq = -1;
  // P(K = 1..5) from P(K <= k) differences.
  const double p[] = {1.0 / 1001, 0.0208125, 0.145688, 0.416250, 0.416250};
  double previous = 0;
  for (std::int16_t k = 1; k <= 5; ++k) {
    (void)ComputeFuFs(5, k, 10.0, le, eq);
    EXPECT_NEAR(eq, p[k - 1], 5e-7) << k;
    EXPECT_NEAR(le - previous, eq, 1e-15) << k;
    previous = le;
  }
  EXPECT_NEAR(le, 1.0, 1e-15);
  EXPECT_NEAR(ComputeFuFs(5, 2, 10.0, le, eq), std::log(1000.0), 1e-12);
  EXPECT_NEAR(le, 0.0218115, 5e-8);
  EXPECT_NEAR(eq, 0.0208125, 5e-8);
  EXPECT_NEAR(ComputeFuFs(5, 5, 10.0, le, eq), -0.338185, 5e-7);
  EXPECT_NEAR(ComputeExpectedHaplotypeNumber(5, 10.0), 4.22594, 5e-6);
  EXPECT_EQ(ComputeExpectedHaplotypeNumber(1, 10.0), 1.0);
  EXPECT_TRUE(host.Messages().empty());
}

// Exact values from tests/data/coalescent/ewens_exact.tsv (ewens_exact.py: unsigned Stirling
// numbers of the first kind with Python's fractions).
TEST(EwensFu, MatchesExactSums) {
  std::ifstream in(std::string(VELMO_TEST_DATA_DIR "/coalescent/ewens_exact.tsv"));
  ASSERT_TRUE(in);
  std::string line;
  std::getline(in, line);
  int cases = 0;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    int n, k;
    double theta, p_eq, p_le, fs;
    f >> n >> theta >> k >> p_eq >> p_le >> fs;
    double le = 0, eq = 0;
    const double got = ComputeFuFs(static_cast<std::int16_t>(n), static_cast<std::int16_t>(k), theta, le, eq);
    EXPECT_NEAR(eq, p_eq, 1e-12 * p_eq) << line;
    EXPECT_NEAR(le, p_le, 1e-12) << line;
    EXPECT_NEAR(got, fs, 1e-8 * std::abs(fs)) << line;
    ++cases;
  }
  EXPECT_EQ(cases, 3);
}

TEST(EwensFu, UndefinedAndFailedResults) {
  RecordingHost host;
  double le = 0.5, eq = 0.5;
  EXPECT_EQ(ComputeFuFs(7, 1, 2.0, le, eq), kFuFsUndefined);  // q = 0
  EXPECT_NEAR(le, eq, 1e-15 * eq);  // the sum holds the term to 15 significant digits
  EXPECT_GT(eq, 0);
  EXPECT_EQ(ComputeFuFs(1, 1, 2.0, le, eq), kFuFsUndefined);
  EXPECT_DOUBLE_EQ(eq, 1.0);
  EXPECT_EQ(ComputeFuFs(7, 0, 2.0, le, eq), kFuFsUndefined);
  EXPECT_EQ(le, 0);
  EXPECT_EQ(eq, 0);
  EXPECT_TRUE(host.Messages().empty());

  for (double theta : {0.0, -1.5}) {
    le = 0.25, eq = 0.75;
    EXPECT_EQ(ComputeFuFs(5, 3, theta, le, eq), kFuFsFailed);
    EXPECT_EQ(le, 0.25);
    EXPECT_EQ(eq, 0.75);
  }
  ASSERT_EQ(host.Messages().size(), 2u);
  EXPECT_EQ(host.Messages()[0].text, "Error computing the Fs (Fu 1997) statistic.");
  EXPECT_EQ(host.Messages()[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(host.Messages()[0].title, "Velmo");
}

TEST(EwensFu, CallsAreIndependentOfEarlierTheta) {
  double le1, eq1, le2, eq2;
  const double first = ComputeFuFs(30, 8, 4.0, le1, eq1);
  (void)ComputeFuFs(30, 8, 0.3, le2, eq2);
  EXPECT_EQ(ComputeFuFs(30, 8, 4.0, le2, eq2), first);
  EXPECT_EQ(le2, le1);
  EXPECT_EQ(eq2, eq1);
}

TEST(EwensFu, UpperTailTakesItsFirstTerm) {
  double le, eq;
  const double fs = ComputeFuFs(40, 40, 0.5, le, eq);  // every gene its own haplotype: P tiny
  ASSERT_GT(eq, 0);
  ASSERT_LT(eq, 1e-13);
  EXPECT_NEAR(fs, std::log(eq) - std::log(le - eq), 1e-9);
  EXPECT_LT(fs, -30);
}

// The sum is exact in units of 1e-28 after rounding each term to 15 significant digits.
TEST(EwensFu, DecimalThresholds) {
  struct Case {
    std::vector<double> terms;
    double expected;  // kFuFsUndefined or the Fs
  };
  const double lower = std::log(1 - 5e-14) - std::log(5e-14);
  const double nines = 0.999999999999999;
  const Case cases[] = {
      {{5e-14, 0.3}, lower},                                  // q below 1e-13 but not 0
      {{1e-13, 0.3}, std::log(1 - 1e-13) - std::log(1e-13)},  // q at 1e-13: the general rule
      {{1e-30, 1e-30, 0.5}, kFuFsUndefined},                  // every earlier term below the last unit
      {{nines, 5e-14}, std::log(5e-14) - std::log(nines)},    // fifteen nines: the first term of the tail
      {{nines, 0.0}, kFuFsUndefined},
      {{nines, 2e-13}, kFuFsUndefined},
      {{0.99999999999999, 1e-15}, std::log(1e-14) - std::log(0.99999999999999)},  // below fifteen nines
  };
  for (const Case& c : cases) {
    double le = 0, eq = 0;
    const double fs = FuFsFromProbabilities(c.terms, le, eq);
    if (c.expected == kFuFsUndefined)
      EXPECT_EQ(fs, kFuFsUndefined) << c.terms[0];
    else
      EXPECT_NEAR(fs, c.expected, 1e-9 * std::abs(c.expected)) << c.terms[0];
    EXPECT_EQ(eq, c.terms.back());
  }
  double le = 0, eq = 0;
  (void)FuFsFromProbabilities({1e-30, 1e-30, 0.5}, le, eq);
  EXPECT_EQ(le, 0.5);  // the tiny terms vanish in the decimal sum
}

// Each term is taken to 15 significant digits as printf's "%.14e" rounds it: the exact value
// to the nearest, a tie to the even digit. Terms from 1e-13 up keep all 15 digits in the sum.
TEST(EwensFu, TermsAreRoundedAsPrintfRoundsThem) {
  std::vector<double> terms = {
      0.1000213623046875,     // a tie, 7 odd: up
      0.09418487548828125,    // a tie, 2 even: down
      9.999999999999995e-05,  // rounds up to the next power of ten
      0.9999999999999994, 1e-13, 0.30000000000000004, 2.86102294921875e-06, 1.0,
  };
  std::mt19937_64 rng(2026);
  for (int i = 0; i < 20000; ++i) {
    const double unit = std::ldexp(static_cast<double>(rng() >> 11), -53);
    terms.push_back(unit * std::pow(10.0, -static_cast<double>(rng() % 13)));
    // m / 2^k with k up to 52: many of these end in a 5 at the sixteenth digit.
    const int k = 4 + static_cast<int>(rng() % 49);
    terms.push_back(std::ldexp(static_cast<double>(rng() % (std::uint64_t{1} << k) | 1), -k));
  }
  int checked = 0;
  for (const double x : terms) {
    if (!(x >= 1e-13 && x <= 1)) continue;
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", x);
    double le = 0, eq = 0;
    (void)FuFsFromProbabilities({x}, le, eq);
    EXPECT_EQ(le, std::strtod(text, nullptr)) << text;
    ++checked;
  }
  EXPECT_GT(checked, 30000);
}

// A term x in units of 1e-28, worked out plainly: x as printf's "%.14e" writes it, that decimal
// number to the nearest unit (halves to even).
__int128 PlainUnits(double x) {
  if (!(x > 0)) return 0;
  char text[40];
  std::snprintf(text, sizeof text, "%.14e", x);
  __int128 mantissa = 0;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') mantissa = mantissa * 10 + (*p - '0');
  const int shift = std::atoi(p + 1) - 14 + 28;  // x = mantissa 10^(shift - 28)
  __int128 units = mantissa;
  if (shift >= 0) {
    for (int i = 0; i < shift; ++i) units *= 10;
  } else if (shift < -20) {
    units = 0;  // the mantissa is below 10^15: under half a unit
  } else {
    __int128 divisor = 1;
    for (int i = 0; i < -shift; ++i) divisor *= 10;
    units = mantissa / divisor;
    const __int128 rest = mantissa % divisor;
    if (2 * rest > divisor || (2 * rest == divisor && units % 2 != 0)) ++units;
  }
  return units;
}

// The sum P(K <= k) of the terms worked out plainly: their units added, the sum read back by
// strtod.
double PlainDecimalSum(const std::vector<double>& terms) {
  __int128 units = 0;
  for (const double x : terms) units += PlainUnits(x);
  std::string digits;
  for (; units > 0; units /= 10) digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(units % 10)));
  return digits.empty() ? 0.0 : std::strtod((digits + "e-28").c_str(), nullptr);
}

// Terms of every size the sum meets, from below half a unit to above one: random values at every
// power of ten, halves of the fifteenth digit (m / 2^k, many of them exact ties), the doubles next
// to a power of ten and next to a half of the fifteenth digit, and Ewens terms of samples up to
// 500. The sum of each term alone, and of random runs of them (sums from one unit to about
// 10^6), equals the plain one.
TEST(EwensFu, DecimalSumOfEveryTermSize) {
  std::vector<double> terms = {5e-30, 9e-30, 1e-29, 4.9999999999999e-29, 5e-29, 1.5e-28, 2.5e-28, 1e-24, 1e-14,
                               1.00000000000000005e-14, 1e-8, 0.5, 1.0, 1.0000000000000002, 123456.78901234567};
  std::mt19937_64 rng(3939);
  for (int i = 0; i < 40000; ++i) {
    const double unit = std::ldexp(static_cast<double>(rng() >> 11), -53);
    terms.push_back(unit * std::pow(10.0, -static_cast<double>(rng() % 31)));
    const int k = 24 + static_cast<int>(rng() % 100);
    terms.push_back(std::ldexp(static_cast<double>(rng() % (std::uint64_t{1} << 40) | 1), -k));
  }
  for (int e = -30; e <= 5; ++e) {
    const double power = std::pow(10.0, e);
    for (double x = power, lower = power, upper = power; x == power; x = 0) {
      for (int step = 0; step < 3; ++step) {
        lower = std::nextafter(lower, 0.0);
        upper = std::nextafter(upper, 2 * power);
        terms.push_back(lower);
        terms.push_back(upper);
      }
      terms.push_back(power);
    }
    for (int i = 0; i < 200; ++i) {
      // (d + 1/2) 10^(e - 14): a half of the fifteenth digit, and its neighbours.
      const double d = 100000000000000.0 + static_cast<double>(rng() % 900000000000000);
      const double half = (d + 0.5) * std::pow(10.0, e - 14);
      terms.push_back(half);
      terms.push_back(std::nextafter(half, 0.0));
      terms.push_back(std::nextafter(half, 1e300));
    }
  }
  for (const int n : {2, 7, 100, 500}) {
    for (const double theta : {0.01, 1.0, 12.6, 80.0}) {
      double le = 0, eq = 0;
      for (std::int16_t k = 1; k <= n; k = static_cast<std::int16_t>(k < 10 ? k + 1 : k * 3 / 2)) {
        (void)ComputeFuFs(static_cast<std::int16_t>(n), k, theta, le, eq);
        terms.push_back(eq);
      }
    }
  }
  for (const double x : terms) {
    double le = -1, eq = -1;
    (void)FuFsFromProbabilities({x}, le, eq);
    ASSERT_EQ(le, PlainDecimalSum({x})) << std::hexfloat << x;
  }
  for (int i = 0; i < 20000; ++i) {
    std::vector<double> run;
    for (int j = 1 + static_cast<int>(rng() % 6); j > 0; --j) run.push_back(terms[rng() % terms.size()]);
    double le = -1, eq = -1;
    (void)FuFsFromProbabilities(run, le, eq);
    ASSERT_EQ(le, PlainDecimalSum(run)) << std::hexfloat << run[0];
  }
}

// P(K = 1..k) by the recursion written plainly, one cell after another, with the closed forms of
// P(m, 1) and P(m, m) from running log sums (the same terms added in the same order).
std::vector<double> PlainEwensTerms(double theta, int n, int k) {
  if (k == 1 || n <= 1) {
    std::vector<double> terms(static_cast<std::size_t>(k), 0.0);
    terms[0] = EwensProbSingleAllele(theta, n);
    return terms;
  }
  const int width = std::min(k, n);
  const double lt = std::log(theta);
  std::vector<double> row(static_cast<std::size_t>(width) + 2, 0.0), next = row;
  double sum_log_theta = 0, middle = 0;
  for (int m = 1; m <= n; ++m) {
    sum_log_theta += std::log(theta + (m - 1));
    if (m >= 3) middle += std::log(static_cast<double>(m - 1));
    for (int c = 2; c <= std::min(m - 1, width); ++c) {
      const double denominator = m + theta - 1;
      next[static_cast<std::size_t>(c)] = row[static_cast<std::size_t>(c)] * (m - 1) / denominator +
                                          theta / denominator * row[static_cast<std::size_t>(c) - 1];
    }
    next[1] = std::exp(lt + middle - sum_log_theta);
    if (m >= 2 && m <= width) next[static_cast<std::size_t>(m)] = std::exp(m * lt - sum_log_theta);
    row.swap(next);
  }
  std::vector<double> terms(row.begin() + 1, row.begin() + 1 + width);
  terms.resize(static_cast<std::size_t>(k), 0.0);
  return terms;
}

// Fs, P(K <= k) and P(K = k) equal, bit for bit, those of the plainly computed terms, for each
// number of cells the table computes at once that this processor offers: samples of 1 to 500
// genes, k from 1 to n (every remainder of the row length by two and by four), theta from
// 1e-6 to 1e6.
TEST(EwensFu, TableEqualsThePlainRecursion) {
  RecordingHost host;
  struct WidestAgain {
    ~WidestAgain() { (void)LimitEwensTableLanes(4); }
  } widest_again;
  int cases = 0;
  for (const int lanes : {2, 4}) {
    if (LimitEwensTableLanes(lanes) != lanes) continue;
    for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 33, 100, 101, 257, 499, 500}) {
      for (const int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, n / 2, n - 3, n - 2, n - 1, n}) {
        if (k < 1 || k > n) continue;
        for (const double theta : {1e-6, 0.01, 0.3, 1.0, 2.5, 12.6, 25.0, 99.5, 500.0, 1e6}) {
          const std::vector<double> terms = PlainEwensTerms(theta, n, k);
          double want_le = 0, want_eq = 0, le = 0, eq = 0;
          const double want = FuFsFromProbabilities(terms, want_le, want_eq);
          const double got = ComputeFuFs(static_cast<std::int16_t>(n), static_cast<std::int16_t>(k), theta, le, eq);
          ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want))
              << lanes << " lanes: " << n << " " << k << " " << theta;
          ASSERT_EQ(le, want_le) << lanes << " lanes: " << n << " " << k << " " << theta;
          ASSERT_EQ(std::bit_cast<std::uint64_t>(eq), std::bit_cast<std::uint64_t>(want_eq))
              << lanes << " lanes: " << n << " " << k << " " << theta;
          ++cases;
        }
      }
    }
  }
  EXPECT_GT(cases, 1500);
  EXPECT_TRUE(host.Messages().empty());
}

}  // namespace
}  // namespace velmo
