// The tools against scipy 1.10.1: tests/data/tools/scipy_values.tsv, written once by
// scipy_crosscheck.py beside it (the calls are listed there).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "stats/chi_square_tail.hpp"
#include "stats/distributions.hpp"
#include "stats/fisher_exact.hpp"
#include "stats/log_factorial.hpp"
#include "stats/tables_2x2.hpp"
#include "tools/tools_fixture.hpp"

namespace velmo {
namespace {

class ScipyCrosscheckTest : public test::ToolsTest {
 protected:
  static std::vector<std::vector<std::string>> Rows(const std::string& kind) {
    std::ifstream in(std::string(VELMO_TEST_DATA_DIR "/tools/scipy_values.tsv"));
    EXPECT_TRUE(in);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> f;
      std::istringstream fields(line);
      for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
      if (f[0] == kind) rows.push_back(f);
    }
    return rows;
  }
};

// Every statistic to its printed decimals (three above 0.01) and every P to its five or six.
TEST_F(ScipyCrosscheckTest, TablesOfIndependence) {
  const auto rows = Rows("table");
  ASSERT_EQ(rows.size(), 18u);
  for (const auto& f : rows) {
    const std::int32_t a = std::stoi(f[1]), b = std::stoi(f[2]), c = std::stoi(f[3]), d = std::stoi(f[4]);
    const std::string table = f[1] + " " + f[2] + " " + f[3] + " " + f[4];
    BuildLogFactorialTable(a + b + c + d);
    double one = 0;
    const float two = ComputeFisherExactTest2x2(a, b, c, d, one);
    BuildLogFactorialTable(1);
    EXPECT_NEAR(one, std::stod(f[5]), 5e-7) << table;
    // scipy's two-sided P sums every table no more probable than the observed one; the program
    // walks the opposite tail while it stays at or below the one-tailed P. Where the two rules
    // give different sums (0, 8, 3, 12) only the one-tailed P is compared.
    if (f[7] == "1") { EXPECT_NEAR(two, std::stod(f[6]), 5e-7) << table; }
    const auto statistic = [&](float ours, const std::string& theirs, double slack) {
      EXPECT_NEAR(ours, std::stod(theirs), 5e-4 + slack) << table;
    };
    statistic(ComputeChiSquare2x2(a, b, c, d), f[8], 0);
    EXPECT_NEAR(ComputeChiSquareUpperTail(ComputeChiSquare2x2(a, b, c, d), 1), std::stod(f[9]), 5e-6) << table;
    statistic(ComputeChiSquareYates2x2(a, b, c, d), f[10], 0);
    EXPECT_NEAR(ComputeChiSquareUpperTail(ComputeChiSquareYates2x2(a, b, c, d), 1), std::stod(f[11]), 5e-6);
    if (f[12] == "-") continue;
    float williams = 0;
    const float g = ComputeGTestWilliams2x2(a, b, c, d, williams);
    statistic(g, f[12], 0);
    EXPECT_NEAR(ComputeChiSquareUpperTail(g, 1), std::stod(f[13]), 5e-6) << table;
    statistic(williams, f[14], 0);
    EXPECT_NEAR(ComputeChiSquareUpperTail(williams, 1), std::stod(f[15]), 5e-6) << table;
    // G with Yates' correction is summed in single precision: within 0.5 on the largest table,
    // and its P within 1e-4 (the single sums move the statistic in its fourth decimal).
    const ShiftedTable2x2 s = ShiftTableTowardsIndependence2x2(a, b, c, d);
    const float gy = ComputeGTest2x2(s.a, s.b, s.c, s.d);
    EXPECT_NEAR(gy, std::stod(f[16]), a + b + c + d > 10000 ? 0.5 : 5e-4) << table;
    EXPECT_NEAR(ComputeChiSquareUpperTail(gy, 1), std::stod(f[17]), 1e-4) << table;
  }
}

// P to 1e-6, the lower tail (summed in single precision) to 1e-4, mean and variance to the
// printed decimals.
TEST_F(ScipyCrosscheckTest, Distributions) {
  struct Got {
    float p, mean, variance, lower;
  };
  const auto check = [](const Got& g, const std::vector<std::string>& f, std::size_t at) {
    EXPECT_NEAR(g.p, std::stod(f[at]), 1e-6) << f[1];
    EXPECT_NEAR(g.lower, std::stod(f[at + 1]), 1e-4) << f[1];
    EXPECT_NEAR(g.mean, std::stod(f[at + 2]), 5e-4) << f[1];
    EXPECT_NEAR(g.variance, std::stod(f[at + 3]), 5e-4) << f[1];
  };
  std::size_t n = 0;
  for (const auto& f : Rows("binomial")) {
    Got g{};
    g.p = ComputeBinomialDistribution(std::stod(f[1]), std::stoi(f[3]), std::stoi(f[2]), g.mean, g.variance, g.lower);
    check(g, f, 4);
    ++n;
  }
  for (const auto& f : Rows("hypergeometric")) {
    Got g{};
    const std::int32_t N = std::stoi(f[1]), K = std::stoi(f[2]), sample = std::stoi(f[3]), k = std::stoi(f[4]);
    g.p = ComputeHypergeometricDistribution(K, N, k, sample, g.mean, g.variance, g.lower);
    check(g, f, 5);
    ++n;
  }
  for (const auto& f : Rows("poisson")) {
    Got g{};
    g.p = ComputePoissonDistribution(std::stod(f[1]), std::stoi(f[2]), g.mean, g.variance, g.lower);
    check(g, f, 3);
    ++n;
  }
  EXPECT_EQ(n, 8u);
}

}  // namespace
}  // namespace velmo
