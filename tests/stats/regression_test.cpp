#include <gtest/gtest.h>

#include <cmath>

#include "data/run_state.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "stats/region_scans.hpp"
#include "stats/regression.hpp"
#include "stats/set1_fixture.hpp"

namespace velmo {
namespace {

class RegressionTest : public testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

// R2 after the region scan, as its caller runs them.
double R2Over(const std::vector<std::string>& rows) {
  test::LoadSet1(rows);
  RegionStart = 1;
  RegionEnd = static_cast<std::int32_t>(rows[0].size());
  (void)CountNetSitesAndDiversity(RegionStart, RegionEnd);
  return ComputeR2FromData(RegionDiversitySum);
}

TEST_F(RegressionTest, R2WorkedExamples) {
  // n = 4: singletons in sequence 4 and in sequence 1, and a 2:2 site. U = (1, 0, 0, 1), S = 3.
  EXPECT_NEAR(R2Over({"ACA", "AAA", "AAG", "GAG"}), 0.2003084, 5e-8);
  EXPECT_NEAR(RegionDiversitySum, 1.6666667, 5e-8);
  // n = 3, one three-variant site: U = 1 each, 2/3 after the correction.
  EXPECT_NEAR(R2Over({"A", "C", "G"}), 0.1666667, 5e-8);
  // n = 2, two singleton sites: T = 4, U = 2 each.
  EXPECT_NEAR(R2Over({"AA", "CC"}), 0.5, 1e-12);
  EXPECT_EQ(AnalysisFailed, 0);
}

// On the 6 x 14 fixture: the singletons at sites 2, 11 (sequence 1), 4 (2 and 3) and 5 (2, 3 and
// 4) count; sequence 2's G at site 7 and sequence 6's T at site 8 (both class 5) do not.
TEST_F(RegressionTest, R2SixByFourteenFixture) {
  const double r2 = R2Over(test::SixByFourteen());
  const double u[] = {2, 2, 2, 1, 0, 0};
  const double k = RegionDiversitySum;
  double spread = 0;
  for (double x : u) spread += (x - k / 2) * (x - k / 2);
  EXPECT_EQ(RegionPolymorphicSites, 7);
  EXPECT_DOUBLE_EQ(r2, std::sqrt(spread / 6) / 7);
}

TEST_F(RegressionTest, R2WithoutSegregatingSitesFails) {
  RecordingHost rec;
  EXPECT_EQ(R2Over({"AC", "AC", "AC"}), 0);
  EXPECT_EQ(AnalysisFailed, 1);
  ASSERT_EQ(rec.Messages().size(), 1u);
  EXPECT_EQ(rec.Messages()[0].text, "Error computing the Kimbo and Tarsel R2 Test.");
  EXPECT_EQ(rec.Messages()[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(rec.Messages()[0].title, "Velmo");
}

// The sums of the points (x[i], y[i]) in order.
LinearRegressionSums Sums(std::initializer_list<double> x, std::initializer_list<double> y) {
  LinearRegressionSums s;
  for (auto i = x.begin(), j = y.begin(); i != x.end() && j != y.end(); ++i, ++j) s.Add(*i, *j);
  return s;
}

TEST_F(RegressionTest, LinearRegressionCases) {
  struct {
    LinearRegressionSums sums;
    double b, a, t;
  } cases[] = {
      {Sums({1, 2, 3}, {2, 4, 7}), 2.5, -0.6666667, 8.660254},
      {Sums({1, 2, 3, 4}, {3, 5, 7, 9}), 2, 1, 0},  // a perfect fit: s^2 = 0, t = 0
      {Sums({2, 2, 2}, {1, 5, 6}), 0, 4, 0},        // all x equal
      {Sums({2, 2}, {1, 5}), 0, 3, 0},              // two points with equal x
  };
  for (const auto& c : cases) {
    double a = -99, t = -99;
    EXPECT_NEAR(ComputeLinearRegression(c.sums, a, t), c.b, 1e-12);
    EXPECT_NEAR(a, c.a, 5e-8);
    EXPECT_NEAR(t, c.t, 5e-7);
  }
  EXPECT_EQ(AnalysisFailed, 0);
}

TEST_F(RegressionTest, LinearRegressionFailures) {
  struct {
    const char* what;
    LinearRegressionSums sums;
    double a_after;
  } cases[] = {
      {"two points", Sums({1, 2}, {1, 3}), -1},  // the intercept is written first
      {"empty", LinearRegressionSums{}, -99},
  };
  for (const auto& c : cases) {
    RecordingHost rec;
    AnalysisFailed = 0;
    double a = -99, t = -99;
    EXPECT_EQ(ComputeLinearRegression(c.sums, a, t), 0) << c.what;
    EXPECT_EQ(AnalysisFailed, 1) << c.what;
    EXPECT_EQ(a, c.a_after) << c.what;
    EXPECT_EQ(t, -99) << c.what;
    ASSERT_EQ(rec.Messages().size(), 1u) << c.what;
    EXPECT_EQ(rec.Messages()[0].text, "Error computing Regresion statistics.");
  }
}

}  // namespace
}  // namespace velmo
