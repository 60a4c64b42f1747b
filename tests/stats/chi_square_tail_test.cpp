#include <gtest/gtest.h>

#include <cmath>

#include "platform/error.hpp"
#include "platform/format.hpp"
#include "support/error_of.hpp"
#include "stats/chi_square_tail.hpp"

namespace velmo {
namespace {

TEST(ChiSquareTailTest, SeriesFigures) {
  struct {
    double x;
    int df;
    const char* p;
  } cases[] = {{3.841, 1, "0.0500137"}, {2, 2, "0.3678795"}, {7.815, 3, "0.0499940"}, {0, 1, "1.0000000"},
               {0, 2, "1.0000000"},     {0, 7, "1.0000000"}};
  for (const auto& c : cases)
    EXPECT_EQ(Format(ComputeChiSquareUpperTail(c.x, static_cast<std::int16_t>(c.df)), "0.0000000"), c.p)
        << c.x << " " << c.df;
}

// The far tail no longer comes from the series (which overstated it: 0.0000082 at x = 20, 3.3e-7
// against 4.3e-8 at x = 30), nor does a huge statistic turn into 1.
TEST(ChiSquareTailTest, FarTailsAndHugeStatistics) {
  EXPECT_EQ(Format(ComputeChiSquareUpperTail(20, 1), "0.0000000"), "0.0000077");
  EXPECT_NEAR(ComputeChiSquareUpperTail(30, 1), 4.3204630578274955e-08, 1e-16);
  EXPECT_NEAR(ComputeChiSquareUpperTail(1500, 1500), 0.4951441933357679, 1e-9);
  EXPECT_NEAR(ComputeChiSquareUpperTail(2100, 2000), 0.05867111137731806, 1e-10);
  for (double x : {1416.79, 1490.0, 1500.0, 1e4, 1e5, 1e300}) {
    const double p = ComputeChiSquareUpperTail(x, 1);
    EXPECT_GE(p, 0.0) << x;
    EXPECT_LT(p, 1e-300) << x;
  }
  EXPECT_EQ(ComputeChiSquareUpperTail(1.0 / 0.0, 3), 0.0);
}

TEST(ChiSquareTailTest, NoDegreeOfFreedomAndBadInput) {
  // A chi-square with no degree of freedom is 0 with certainty.
  for (double x : {0.0, 0.5, 30.0, 5000.0}) EXPECT_EQ(ComputeChiSquareUpperTail(x, 0), 1.0) << x;
  for (double x : {-1e-9, -3.0, static_cast<double>(NAN)})
    EXPECT_EQ(test::ErrorOf([&] { (void)ComputeChiSquareUpperTail(x, 1); }), kErrInvalidCall) << x;
  EXPECT_EQ(test::ErrorOf([] { (void)ComputeChiSquareUpperTail(2, -2); }), kErrInvalidCall);
}

// Where the series is kept (x/2 up to 700 and a tail from 0.001) it agrees to 1e-6 absolute;
// elsewhere to 1e-9 relative. Where the reference underflows to 0 the value here is at most a
// denormal number.
TEST(ChiSquareTailTest, AgreesWithIndependentTail) {
  struct {
    double x;
    int df;
    double p;
  } reference[] = {
#include "chi_square_reference.inc"
  };
  ASSERT_GT(std::size(reference), 200u);
  for (const auto& r : reference) {
    const double p = ComputeChiSquareUpperTail(r.x, static_cast<std::int16_t>(r.df));
    ASSERT_GE(p, 0.0);
    ASSERT_LE(p, 1.0);
    if (r.x / 2 <= 700 && r.p >= 0.9e-3)
      EXPECT_NEAR(p, r.p, 1e-6) << r.x << " df " << r.df;
    else if (r.p == 0)
      EXPECT_LT(p, 1e-300) << r.x << " df " << r.df;
    else
      EXPECT_NEAR(p, r.p, 1e-9 * r.p) << r.x << " df " << r.df;
  }
}

TEST(ChiSquareTailTest, IncompleteGammaIdentities) {
  // Q(1, x) = e^-x and Q(1/2, x) = erfc(sqrt x).
  for (double x : {0.001, 0.3, 1.0, 2.5, 10.0, 80.0, 600.0}) {
    EXPECT_NEAR(RegularizedUpperGamma(1, x), std::exp(-x), 1e-14 * std::exp(-x) + 1e-300) << x;
    EXPECT_NEAR(RegularizedUpperGamma(0.5, x), std::erfc(std::sqrt(x)), 1e-12 * std::erfc(std::sqrt(x)) + 1e-300)
        << x;
  }
  EXPECT_EQ(RegularizedUpperGamma(3, 0), 1.0);
}

}  // namespace
}  // namespace velmo
