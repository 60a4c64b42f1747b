/*
 * Pins down the numeric helpers one by one: harmonic sums, the Jukes-Cantor correction, the
 * decimal count read from a number's text, and the quick logarithm. The tests share no state and
 * mix tables of expected values with comparisons against a direct computation. Several helpers
 * hand back a second result through a reference argument, which is checked next to the returned
 * one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/error.hpp"
#include "platform/format.hpp"
#include "support/error_of.hpp"
#include "stats/numeric.hpp"

namespace velmo {
namespace {

TEST(HarmonicSumTest, WholeSampleSizes) {
  struct {
    int n;
    double a1;
  } cases[] = {{-5, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1.5}, {4, 11.0 / 6}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(ComputeHarmonicA1Double(c.n), c.a1) << c.n;
    // The float form must be the double sum rounded once at the end; adding up in float could
    // drift from it.
    EXPECT_EQ(ComputeHarmonicA1(c.n), static_cast<float>(ComputeHarmonicA1Double(c.n))) << c.n;
  }
  EXPECT_EQ(ComputeHarmonicA1(4), 1.8333334f);
  // Repeated calls (served from the running sums) equal a fresh loop, in either order of sizes.
  for (int n : {70000, 5000, 32767, 2, 65536, 65537}) {
    // The terms are added from 1 / 1 downwards in size. Floating-point sums depend on order, and
    // the comparison below is exact.
    double fresh = 0;
    for (int i = 1; i <= n - 1; ++i) fresh += 1.0 / i;
    EXPECT_EQ(ComputeHarmonicA1Double(n), fresh) << n;
  }
}

TEST(HarmonicSumTest, FractionalSampleSizes) {
  struct {
    double n, a1, a2;
  } cases[] = {{4.5, 1 + 0.5 + 1.0 / 3 + 0.5 / 4, 1 + 0.25 + 1.0 / 9 + 0.5 / 16},
               {4.0, 11.0 / 6, 1 + 0.25 + 1.0 / 9},
               {1.5, 0.5, 0.5},
               {0.25, 0.25, 0.25},
               {2.0, 1, 1},
               {2.75, 1.375, 1.1875}};
  for (const auto& c : cases) {
    double a2 = -1;
    EXPECT_DOUBLE_EQ(ComputeHarmonicSumsFractional(c.n, a2), c.a1) << c.n;
    EXPECT_DOUBLE_EQ(a2, c.a2) << c.n;
  }
  double a2 = 0;
  EXPECT_EQ(Format(ComputeHarmonicSumsFractional(4.5, a2), "0.0000000"), "1.9583333");
  EXPECT_EQ(Format(a2, "0.0000000"), "1.3923611");
  // Both finite values lie outside the signed 32-bit range, and the third is infinity.
  for (double bad : {3e9, -3e9, 1.0 / 0.0})
    EXPECT_EQ(test::ErrorOf([&] { (void)ComputeHarmonicSumsFractional(bad, a2); }), kErrOverflow) << bad;
}

TEST(JukesCantorTest, CorrectionAndNotApplicable) {
  struct {
    double p, result, left;
  } cases[] = {{0, 0, 0}, {0.1, 0.1073256, 0.1333333}, {0.75, 5, 1}, {0.9, 5, 1.2}, {-0.1, -0.0938724, -0.1333333}};
  for (const auto& c : cases) {
    // The call overwrites its argument with 4p / 3, so each case works on a copy. For 0.75 that is
    // 1, where the logarithm of 1 - 4p / 3 no longer exists and the result is 5.
    double p = c.p;
    const double d = CorrectJukesCantor(p);
    EXPECT_NEAR(d, c.result, 1e-4) << c.p;
    EXPECT_NEAR(p, c.left, 1e-7) << c.p;
  }
  double p = 0.1;
  EXPECT_EQ(Format(CorrectJukesCantor(p), "0.0000000"), "0.1073256");
}

// Short texts give 17 minus the position of the separator, a point or a comma: "123.5" gives 17 -
// 4 = 13. Without one, the position just past the end counts, so "250" also gives 13. The 19 and
// 20 character texts use their own length in place of 17.
TEST(LastSignificantDecimalTest, Cases) {
  struct {
    std::string text;
    int decimals;
  } cases[] = {{"0.001", 15},
               {"123.5", 13},
               {"250", 13},
               {"0.5", 15},
               {"12,25", 14},
               {"7", 15},
               {"", 16},
               {"1.2345678901234E-05", 17},    // 19 characters, separator at 2
               {"1.23456789012345E-05", 18},   // 20 characters, separator at 2
               {"12345678901234567", 0},       // 17 characters, no separator
               {"0.123456789012345", 15},      // 17 characters
               {"1234567890123456", 0},        // 16 characters, no separator
               {"1.5E-05", 15},
               {"." + std::string(40000, '1'), 0}};
  for (const auto& c : cases) {
    // This text has 40,001 characters, more than a signed 16-bit number can hold.
    if (c.text.size() > 30000) {
      EXPECT_EQ(test::ErrorOf([&] { (void)GetLastSignificantDecimal(c.text); }), kErrOverflow);
      continue;
    }
    EXPECT_EQ(GetLastSignificantDecimal(c.text), c.decimals) << c.text;
  }
  // The HKA solver reads the text of a double written by the runtime's general conversion.
  ASSERT_EQ(CStr(1.5e-7), "1.5E-07");
  EXPECT_EQ(GetLastSignificantDecimal(CStr(1.5e-7)), 15);
  EXPECT_EQ(GetLastSignificantDecimal(CStr(1.0 / 3)), 15);  // "0.333333333333333": 17 characters
}

// The quick logarithm stays within its stated error of std::log over the whole range of normal
// numbers, is 0 at 1, and its two-lane form gives the same bits lane by lane.
TEST(NumericTest, QuickLogIsWithinItsError) {
  std::vector<double> values = {1.0, std::nextafter(1.0, 0.0), std::nextafter(1.0, 2.0), 0.5, 2.0, 0.75, 1e-300,
                                std::numeric_limits<double>::min(), std::numeric_limits<double>::max(), 0x1p-53};
  std::mt19937_64 gen(20261216);
  for (int i = 0; i < 200000; ++i) {
    // Drawing the exponent spreads the values evenly over all magnitudes, and the limit of 1020
    // keeps them normal numbers.
    const double v = std::pow(2.0, std::uniform_real_distribution<double>(-1020.0, 1020.0)(gen));
    values.push_back(v);
    values.push_back(1.0 - std::uniform_real_distribution<double>(0.0, 1.0)(gen));  // the distances' arguments
  }
  for (int i = 0; i < 128; ++i) {  // the ends of every step of the table
    const double step = 1.0 + i / 128.0;
    values.push_back(step);
    values.push_back(std::nextafter(step, 0.0));
  }
  EXPECT_EQ(QuickLog(1.0), 0.0);
  // Neighbouring values form the two lanes, so a wide-range number is mostly paired with one
  // between 0 and 1.
  for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
    for (const double x : {values[i], values[i + 1]}) {
      const double exact = std::log(x);
      // The bound is absolute near 1, where the logarithm vanishes, and grows with it elsewhere:
      // at 2^1020 the logarithm is about 707.
      ASSERT_LE(std::fabs(QuickLog(x) - exact), kQuickLogError * (1.0 + std::fabs(exact))) << x;
    }
    const Double2 both = QuickLog2(Double2{values[i], values[i + 1]});
    const double lanes[2] = {both[0], both[1]};
    const double one_by_one[2] = {QuickLog(values[i]), QuickLog(values[i + 1])};
    // Comparing bytes also tells 0.0 from -0.0, which == treats as equal.
    ASSERT_EQ(std::memcmp(lanes, one_by_one, sizeof lanes), 0) << values[i] << " " << values[i + 1];
  }
}

}  // namespace
}  // namespace velmo
