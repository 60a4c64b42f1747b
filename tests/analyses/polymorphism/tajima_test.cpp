// Tajima's test: the critical table, the significance marks and the report lines.
#include "analyses/polymorphism/tajima_test.hpp"

#include <array>
#include <cmath>

#include "analyses/polymorphism/summary.hpp"
#include "analyses/polymorphism/tajima_critical.hpp"
#include "polymorphism_fixture.hpp"

namespace velmo {
namespace {

using test::Lines;

class TajimaTest : public test::PolymorphismTest {
 protected:
  // The critical table is filled before each test, because the row lookup and the significance
  // marks read from it.
  void SetUp() override {
    test::PolymorphismTest::SetUp();
    InitTajimaDCriticalTable();
  }
};

// The regularised incomplete beta function by its continued fraction.
double BetaFraction(double a, double b, double x) {
  // Each pass multiplies in two terms of the fraction, the even one and then the odd one, with c
  // and d carrying the ratios of successive numerators and denominators. There are 300 passes and
  // no convergence test, so the caller must choose the side on which the fraction converges
  // quickly.
  double c = 1, d = 1 - (a + b) * x / (a + 1);
  d = 1 / d;
  double h = d;
  for (int m = 1; m <= 300; ++m) {
    const double m2 = 2.0 * m;
    double aa = m * (b - m) * x / ((a + m2 - 1) * (a + m2));
    d = 1 / (1 + aa * d);
    c = 1 + aa / c;
    h *= d * c;
    aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1));
    d = 1 / (1 + aa * d);
    c = 1 + aa / c;
    h *= d * c;
  }
  return h;
}
// The ends are answered first, since log(0) would follow otherwise. Beyond (a + 1) / (a + b + 2)
// the fraction converges slowly, so the mirror identity I_x(a, b) = 1 - I_(1-x)(b, a) is used. The
// gamma functions are combined as logarithms to avoid overflow.
double IncompleteBeta(double a, double b, double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log(1 - x));
  if (x < (a + 1) / (a + b + 2)) return front * BetaFraction(a, b, x) / a;
  return 1 - front * BetaFraction(b, a, 1 - x) / b;
}

// The limits of D for n at the tail probabilities P/2 and 1 - P/2 under Tajima's beta rule.
std::array<double, 8> BetaRuleLimits(int n) {
  double a1 = 0, a2 = 0;
  for (int i = 1; i < n; ++i) {
    a1 += 1.0 / i;
    a2 += 1.0 / (double(i) * i);
  }
  const double b2 = 2.0 * (n * double(n) + n + 3) / (9.0 * n * (n - 1));
  const double c2 = b2 - (n + 2.0) / (a1 * n) + a2 / (a1 * a1);
  const double e2 = c2 / (a1 * a1 + a2);
  // D is smallest when every variant is a singleton, and largest when each site splits the sample
  // as evenly as n allows, hence the even and odd cases. For n = 4: a1 = 1.8333 and sqrt(e2) =
  // 0.05187, so dmin = (0.5 - 0.5455) / 0.05187 = -0.876 and dmx = 2.337.
  const double dmin = (2.0 / n - 1 / a1) / std::sqrt(e2);
  const double dmax = (n % 2 == 0 ? n / (2.0 * (n - 1)) : (n + 1) / (2.0 * n)) - 1 / a1;
  const double dmx = dmax / std::sqrt(e2);
  const double alpha = -(1 + dmin * dmx) * dmx / (dmx - dmin);
  const double beta = (1 + dmin * dmx) * dmin / (dmx - dmin);
  // Bisection on the rising distribution function, then a rescaling from 0..1 to dmin..dmx. The
  // shape named beta must come first: the mean is then beta / (alpha + beta) = -dmin / (dmx -
  // dmin), which maps to D = 0. Swapping the two would mirror the distribution.
  auto quantile = [&](double p) {
    double lo = 0, hi = 1;
    for (int i = 0; i < 100; ++i) {
      const double mid = (lo + hi) / 2;
      (IncompleteBeta(beta, alpha, mid) < p ? lo : hi) = mid;
    }
    return dmin + (dmx - dmin) * (lo + hi) / 2;
  };
  std::array<double, 8> out{};
  const double levels[] = {0.10, 0.05, 0.01, 0.001};
  // Lower and upper limits alternate from P = 0.10 to 0.001, in the order of table columns 1 to 8.
  for (int k = 0; k < 4; ++k) {
    out[static_cast<std::size_t>(2 * k)] = quantile(levels[k] / 2);
    out[static_cast<std::size_t>(2 * k + 1)] = quantile(1 - levels[k] / 2);
  }
  return out;
}

TEST_F(TajimaTest, PrintedRowsAsStored) {
  const std::vector<std::vector<float>> printed = {
      {4, -0.876f, 2.081f, -0.876f, 2.232f, -0.876f, 2.324f, -0.876f, 2.336f},
      {5, -1.255f, 1.737f, -1.269f, 1.834f, -1.275f, 1.901f, -1.276f, 1.913f},
      {10, -1.559f, 1.719f, -1.733f, 1.975f, -1.967f, 2.362f, -2.105f, 2.640f},
      {13, -1.580f, 1.708f, -1.779f, 1.976f, -2.069f, 2.403f, -2.257f, 2.741f},
      {22, -1.584f, 1.711f, -1.804f, 2.005f, -2.153f, 2.512f, -2.434f, 2.973f},
      {50, -1.570f, 1.723f, -1.800f, 2.044f, -2.178f, 2.627f, -2.505f, 3.212f},
      {100, -1.555f, 1.735f, -1.781f, 2.073f, -2.160f, 2.704f, -2.495f, 3.366f},
      {1000, -1.505f, 1.772f, -1.715f, 2.150f, -2.062f, 2.887f, -2.369f, 3.722f}};
  // Column 0, the sample size, is compared as well, so a lookup that lands on a neighbouring row
  // fails at once.
  for (const auto& row : printed) {
    const long r = TajimaDCriticalRow(static_cast<std::int32_t>(row[0]));
    for (long c = 0; c <= 8; ++c) EXPECT_EQ(TajimaDCriticalTable(r, c), row[static_cast<std::size_t>(c)]) << row[0] << " " << c;
  }
}

TEST_F(TajimaTest, EveryOtherCellFollowsTheBetaRule) {
  for (long r = 4; r <= 76; ++r) {
    const int n = static_cast<int>(TajimaDCriticalTable(r, 0));
    const auto rule = BetaRuleLimits(n);
    for (long c = 1; c <= 8; ++c) {
      if ((n == 13 && c == 7) || (n == 22 && c == 5)) continue;  // the two cells kept from the published table
      // The tolerance allows for limits stored to three decimals.
      EXPECT_NEAR(TajimaDCriticalTable(r, c), rule[static_cast<std::size_t>(c - 1)], 0.0011) << n << " " << c;
    }
  }
  // Shows that the exception in the loop is needed: this cell lies well off the rule. Index 6 is
  // column 7, as the array starts at 0.
  EXPECT_GT(std::abs(TajimaDCriticalTable(13, 7) - BetaRuleLimits(13)[6]), 0.005);
}

TEST_F(TajimaTest, RowsOfSampleSizes) {
  // A size between two rows takes the nearer one, 52 going to 50 and 53 to 55, and a tie such as
  // 105 goes up to 110. Sizes from 1001 to 1200 still use the row for 1000. Row 0 means that no
  // limits apply, below 4 and above 1200.
  const std::pair<int, int> cases[] = {{3, 0},     {4, 4},      {50, 50},   {51, 50},  {52, 50},  {53, 55},
                                       {54, 55},   {105, 110},  {225, 250}, {550, 600}, {700, 800}, {900, 1000},
                                       {1000, 1000}, {1001, 1000}, {1200, 1000}, {1201, 0}};
  for (const auto& [n, size] : cases) {
    const long r = TajimaDCriticalRow(n);
    EXPECT_EQ(r == 0 ? 0 : static_cast<int>(TajimaDCriticalTable(r, 0)), size) << n;
  }
}

// A mark needs D strictly outside the limits, and the strictest level passed decides. For n = 10,
// -2.0 lies beyond -1.967 but not beyond -2.105, which gives two stars. For n = 4 the lower limits
// are all -0.876, so -0.877 goes straight to three.
TEST_F(TajimaTest, Marks) {
  struct Case {
    std::int32_t n;
    double d;
    const char* mark;
  } cases[] = {
      {10, static_cast<double>(1.975f), "#"},  // equal to a stored limit: inside it
      {10, 1.72, "#"},
      {10, static_cast<double>(1.719f), ""},
      {10, -1.8, "*"},
      {10, -2.0, "**"},
      {10, 2.7, "***"},
      {4, -0.877, "***"},
      {4, 0, ""},
      {1200, 0, ""},
      {3, 0, "n.d."},
      {1201, -9, "n.d."},
  };
  for (const Case& c : cases) {
    Set1SequenceCount = c.n;
    EXPECT_EQ(TajimaDSignificanceMark(c.d), c.mark) << c.n << " " << c.d;
  }
  // D = 0 must lie inside the limits for every size that has a row.
  for (std::int32_t n = 4; n <= 1200; ++n) {
    Set1SequenceCount = n;
    ASSERT_EQ(TajimaDSignificanceMark(0), "") << n;
  }
}

// One sample for the report: the size, the number of segregating sites, k, and the line expected
// for D.
struct TestCase {
  std::int32_t n, s;
  double k;
  const char* d_line;
};

TEST_F(TajimaTest, ReportLines) {
  const TestCase cases[] = {
      {10, 5, 1.0, " Tajima's D: -1.74110     Statistical significance: *, P < 0.05"},
      {10, 10, 6.5, " Tajima's D: 3.71804     Statistical significance: ***, P < 0.001"},
      {4, 3, 1.5, " Tajima's D: -0.75445     Statistical significance: Not significant, P > 0.10"},
      {1300, 12, 1.0, " Tajima's D: -0.72366     Statistical significance: Not determined"},
  };
  for (const TestCase& c : cases) {
    // Emptied in each round, because the report adds to the existing text and the line indices
    // below count from its start.
    result_output().SetText("");
    Set1SequenceCount = c.n;
    RegionPolymorphicSites = c.s;
    MutationCountEta = static_cast<float>(c.s);
    RegionDiversitySum = c.k;
    NetSites = 100;
    NucleotideDiversityPi = c.k / 100;
    WriteTajimaTest(false);
    const auto lines = Lines(Text());
    ASSERT_EQ(lines.size(), 10u);
    // With 1300 sequences D is still computed and printed; only its significance is left
    // undetermined.
    EXPECT_EQ(lines[7], c.d_line) << c.n;
    EXPECT_EQ(lines[9], " Calculation using the total number of segregating sites");
  }
  result_output().SetText("");
  Set1SequenceCount = 10;
  RegionPolymorphicSites = 5;
  RegionDiversitySum = 1.0;
  NucleotideDiversityPi = 0.01;
  NetSites = 100;
  WriteTajimaTest(false);
  EXPECT_EQ(Lines(Text()), (std::vector<std::string>{"", "", " Average number of nucleotide differences, k: 1.00000",
                                                     "    Nucleotide diversity, Pi: 0.01000",
                                                     " Theta (per sequence) from S, Theta-W: 1.76743",
                                                     "    Theta (per site) from S, Theta-W: 0.01767", "",
                                                     " Tajima's D: -1.74110     Statistical significance: *, P < 0.05",
                                                     "", " Calculation using the total number of segregating sites"}));
}

TEST_F(TajimaTest, TotalNumberOfMutationsReplacesS) {
  Set1SequenceCount = 10;
  RegionPolymorphicSites = 5;
  MutationCountEta = 7;
  RegionDiversitySum = 1.0;
  NetSites = 100;
  WriteTajimaTest(true);
  // The report overwrites the shared count with Eta, so whatever reads it afterwards sees 7 and
  // not 5. The labels for theta switch from S to Eta along with it.
  EXPECT_EQ(RegionPolymorphicSites, 7);
  const auto lines = Lines(Text());
  EXPECT_EQ(lines[4].rfind(" Theta (per sequence) from Eta: ", 0), 0u);
  EXPECT_EQ(lines[5].rfind("    Theta (per site) from Eta: ", 0), 0u);
  EXPECT_EQ(lines.back(), " Calculation using the total number of mutations");
}

TEST_F(TajimaTest, NoPolymorphismIsANoticeNotAFailure) {
  DataFileShortName = "/data/none.fas";
  Set1SequenceCount = 6;
  RegionPolymorphicSites = 0;
  // Placeholder text shows that the report leaves earlier output untouched when S = 0. D would be
  // 0 / 0 there, so only an information message appears and the failure flag stays clear.
  result_output().SetText("summary");
  WriteTajimaTest(false);
  EXPECT_EQ(Text(), "summary");
  EXPECT_EQ(AnalysisFailed, 0);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].text,
            "Input data file: /data/none.fas\r\rNo polymorphisms in the data\rCan't compute Tajima's test");
  EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Information);
}

}  // namespace
}  // namespace velmo
