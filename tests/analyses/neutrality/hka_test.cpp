// The HKA test without the windows: the equations and their admissible solutions, the report
// and table of each solution state, the counting of the loci from two sets, the run's refusals
// and the OK road of the direct-mode dialog.
//
// Reference values: no packaged program runs the HKA test, so the equations of Hudson, Kreitman
// and Aguade (1987) were solved independently. The dialog's defaults were solved in exact
// rationals (Python 3 fractions: the three estimating equations by elimination, theta(1) from
// the resulting quadratic with a 60-digit square root), the chi-square tails are erfc(sqrt(x/2))
// of the single-rounded X-square (Debian's python3-scipy 1.10.1, scipy.stats.chi2.sf(x, 1), by
// tests/data/hka/chi_square_scipy.py).
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>
#include <regex>

#include "analyses/neutrality/hka.hpp"
#include "analyses/neutrality/hka_direct.hpp"
#include "analyses/polymorphism/polymorphism_fixture.hpp"
#include "codon/codon_fixture.hpp"
#include "data/sequence_sets.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"
#include "platform/format.hpp"
#include "shell/two_set_runs.hpp"
#include "stats/chi_square_tail.hpp"
#include "stats/numeric.hpp"

namespace velmo {
namespace {

struct Locus {
  double s, l, d, m;
  std::int16_t n;
  float f = 1.0f;
};

class HkaTest : public test::PolymorphismTest {
 protected:
  // The direct-mode state of two loci, solved.
  static void Solve(const Locus& one, const Locus& two) {
    AnalysisCode = 10;
    HkaLocusCount = 2;
    HkaDirectValues = {};
    const Locus* loci[2] = {&one, &two};
    for (std::size_t i = 0; i < 2; ++i) {
      HkaDirectValues.segregating_sites[i] = loci[i]->s;
      HkaDirectValues.polymorphism_sites[i] = loci[i]->l;
      HkaDirectValues.differences[i] = loci[i]->d;
      HkaDirectValues.divergence_sites[i] = loci[i]->m;
      HkaDirectValues.sample_size[i] = loci[i]->n;
      HkaDirectValues.factor[i] = loci[i]->f;
    }
    RunHKATest(0, 0);
  }
  static double Rel(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-300); }
};

const Locus kDefault1{9, 414, 210, 4052, 81};
const Locus kDefault2{8, 79, 18, 324, 81};

TEST_F(HkaTest, QuadraticRoots) {
  struct Case {
    double a, b, c, plus, minus;
  };
  const Case cases[] = {
      {1, 0, 1, -1, -1},      // negative discriminant
      {0, 2, -4, 2, 2},       // A = 0: the single root -C/B
      {0, 0, 5, 0, 0},        // A = B = 0
      {1, -4, 4, 2, 2},       // a double root
      {1, -3, 2, 2, 1},       // two roots
      {-1, 3, -2, 1, 2},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(QuadraticRootPlus(c.a, c.b, c.c), c.plus) << c.a << " " << c.b << " " << c.c;
    EXPECT_DOUBLE_EQ(QuadraticRootMinus(c.a, c.b, c.c), c.minus) << c.a << " " << c.b << " " << c.c;
  }
  EXPECT_DOUBLE_EQ(HkaRoundingTolerance(123.456), 2e-12);  // d = 13
  EXPECT_EQ(HkaRoundingTolerance(123456789012345.0), 0.0);  // d = 1
}

TEST_F(HkaTest, DefaultsAgainstTheExactSolution) {
  Solve(kDefault1, kDefault2);
  ASSERT_EQ(AnalysisFailed, 0);
  // The other root (T -2.065, theta(1) -0.0969) is not admissible; the one found is in slot 1.
  ASSERT_EQ(HkaSolutionCount, 1);
  EXPECT_LT(Rel(HkaDivergenceTime[1], 6.73437763434), 1e-9);
  EXPECT_LT(Rel(HkaTheta(1, 1), 0.00655778810094), 1e-9);
  EXPECT_LT(Rel(HkaTheta(1, 2), 0.00897105078174), 1e-9);
  EXPECT_LT(Rel(HkaChiSquare[1], 6.08552965168), 1e-9);

  Locus x = kDefault2;
  x.f = 0.75f;
  Solve(kDefault1, x);
  ASSERT_EQ(HkaSolutionCount, 1);
  EXPECT_LT(Rel(HkaDivergenceTime[1], 6.39105844782), 1e-9);
  EXPECT_LT(Rel(HkaTheta(1, 1), 0.00684283535838), 1e-9);
  EXPECT_LT(Rel(HkaTheta(1, 2), 0.00996967843331), 1e-9);
  EXPECT_LT(Rel(HkaChiSquare[1], 9.18799147654), 1e-9);
}

// P against SciPy (tests/data/hka/chi_square_scipy.tsv, its script beside it): the library's
// series stops at terms below 1e-6 of its leading factor, so the tails agree to 1e-6 and the
// printed four decimals are the same.
TEST_F(HkaTest, PValuesAgainstSciPy) {
  const std::string table = ReadWholeFile(std::string(VELMO_TEST_DATA_DIR) + "/hka/chi_square_scipy.tsv");
  const auto lines = test::Lines(std::regex_replace(table, std::regex("\n"), "\r\n"));
  int rows = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const auto tab1 = lines[i].find('\t'), tab2 = lines[i].rfind('\t');
    const float x = static_cast<float>(std::stod(lines[i].substr(tab1 + 1, tab2 - tab1 - 1)));
    const double p = std::stod(lines[i].substr(tab2 + 1));
    const double ours = ComputeChiSquareUpperTail(x, 1);
    EXPECT_NEAR(ours, p, 1e-6) << lines[i];
    EXPECT_EQ(Format(CSng(ours), "0.0000"), Format(CSng(p), "0.0000")) << lines[i];
    ++rows;
  }
  EXPECT_EQ(rows, 5);
}

// Printed results of solved cases, and the cases without an admissible solution.
TEST_F(HkaTest, SolvedCasesAndNoSolution) {
  struct Case {
    Locus one, two;
    const char* results;  // T, thetas, X-square and P, or "none"
  };
  const Case cases[] = {
      // A is -1.1e-13 before the rounding step; without it the roots give no solution.
      {{12, 414, 30, 414, 6}, {6, 414, 20, 414, 6}, "5.343 0.01176 0.00728 0.097 0.7549"},
      // By hand: T = 1, theta 2/15 and 1/15, X-square 100/1720 + 100/460 + 100/1840 + 100/520.
      {{10, 100, 30, 100, 2}, {10, 100, 10, 100, 2}, "1.000 0.13333 0.06667 0.522 0.4699"},
      // No polymorphism: C = 0, the zero root is not a candidate.
      {{0, 50, 10, 50, 5}, {0, 50, 5, 50, 5, 0.75f}, "none"},
      // A conserved locus.
      {{5, 100, 10, 100, 10}, {0, 100, 0, 100, 10}, "none"},
  };
  for (const Case& c : cases) {
    Solve(c.one, c.two);
    ASSERT_EQ(AnalysisFailed, 0) << c.results;
    std::string got = "none";
    if (HkaSolutionCount == 1)
      got = Format(HkaDivergenceTime[1], "0.000") + " " + Format(HkaTheta(1, 1), "0.00000") + " " +
            Format(HkaTheta(1, 2), "0.00000") + " " + Format(HkaChiSquare[1], "0.000") + " " +
            Format(CSng(ComputeChiSquareUpperTail(CSng(HkaChiSquare[1]), 1)), "0.0000");
    EXPECT_EQ(got, c.results);
    EXPECT_TRUE(host_.Messages().empty()) << c.results;
  }
}

// With equal n and f and L = M at both loci the equations reduce to closed forms.
TEST_F(HkaTest, ClosedFormOfEqualSamples) {
  std::mt19937_64 rng(20261215);
  std::uniform_int_distribution<std::int32_t> sites(1, 5000000), sample(2, 32767);
  for (int trial = 0; trial < 300; ++trial) {
    const double l1 = sites(rng), l2 = sites(rng);
    const auto n = static_cast<std::int16_t>(sample(rng));
    std::uniform_real_distribution<double> frac(0, 1);
    Locus one{std::floor(l1 * frac(rng) * 0.2), l1, std::round(l1 * frac(rng) * 0.2 * 100) / 100, l1, n};
    Locus two{std::floor(l2 * frac(rng) * 0.2), l2, std::round(l2 * frac(rng) * 0.2 * 100) / 100, l2, n};
    const float factors[] = {1.0f, 0.75f, 0.25f};
    one.f = two.f = factors[trial % 3];
    if (one.s + two.s == 0 || one.s + one.d == 0 || two.s + two.d == 0) continue;
    Solve(one, two);
    ASSERT_EQ(AnalysisFailed, 0);
    const double a = ComputeHarmonicA1Double(n), f = one.f;
    const double ss = one.s + two.s, sd = one.d + two.d;
    const double t = a * f * sd / ss - f;
    const double th1 = (one.s + one.d) * ss / (l1 * a * f * (ss + sd));
    const double th2 = (two.s + two.d) * ss / (l2 * a * f * (ss + sd));
    ASSERT_GE(HkaSolutionCount, 1) << trial;
    EXPECT_LT(Rel(HkaTheta(1, 1), th1), 1e-9) << trial;
    EXPECT_LT(Rel(HkaTheta(1, 2), th2), 1e-9) << trial;
    EXPECT_LT(std::fabs(HkaDivergenceTime[1] - t), 1e-9 * std::max(1.0, std::fabs(t))) << trial;
  }
}

// Typed values: a plain bisection on theta(1) in (0, sum S / K] finds the single admissible
// root; the X-square is recomputed from the model's expectations and variances.
TEST_F(HkaTest, BisectionOfTypedValues) {
  std::mt19937_64 rng(7);
  std::uniform_int_distribution<int> sites(50, 20000), sample(2, 200), loc(0, 2);
  std::uniform_real_distribution<double> frac(0.01, 0.3);
  const float factors[] = {1.0f, 0.75f, 0.25f};
  int compared = 0;
  for (int trial = 0; trial < 400; ++trial) {
    Locus lc[2];
    for (Locus& x : lc) {
      x.l = sites(rng);
      x.m = sites(rng);
      x.s = std::floor(x.l * frac(rng) * 0.1) + 1;
      x.d = std::round(x.m * frac(rng) * 100) / 100;
      x.n = static_cast<std::int16_t>(sample(rng));
      x.f = factors[loc(rng)];
    }
    Solve(lc[0], lc[1]);
    ASSERT_EQ(AnalysisFailed, 0);
    double a[2], b[2];
    for (int k = 0; k < 2; ++k) a[k] = ComputeHarmonicSumsFractional(lc[k].n, b[k]);
    const double kk = a[0] * lc[0].l * lc[0].f, ss = lc[0].s + lc[1].s;
    struct Point {
      double t, th2, g;
    };
    const auto at = [&](double th1) {
      Point p;
      p.th2 = (ss - kk * th1) / (a[1] * lc[1].l * lc[1].f);
      p.t = (lc[0].s + lc[0].d - kk * th1) / (lc[0].m * th1) - lc[0].f;
      p.g = (lc[0].f + p.t) * th1 * lc[0].m + (lc[1].f + p.t) * p.th2 * lc[1].m - (lc[0].d + lc[1].d);
      return p;
    };
    const double hi = ss / kk;
    std::vector<double> roots;
    const int steps = 4000;
    for (int i = 1; i < steps; ++i) {
      double lo_x = hi * i / steps, hi_x = hi * (i + 1) / steps;
      if ((at(lo_x).g > 0) == (at(hi_x).g > 0)) continue;
      for (int it = 0; it < 200; ++it) {
        const double mid = 0.5 * (lo_x + hi_x);
        ((at(mid).g > 0) == (at(lo_x).g > 0) ? lo_x : hi_x) = mid;
      }
      roots.push_back(0.5 * (lo_x + hi_x));
    }
    if (roots.size() != 1 || HkaSolutionCount != 1) continue;
    const Point p = at(roots[0]);
    EXPECT_LT(Rel(HkaTheta(1, 1), roots[0]), 1e-7) << trial;
    EXPECT_LT(Rel(HkaTheta(1, 2), p.th2), 1e-6) << trial;
    double x = 0;
    const double th[2] = {roots[0], p.th2};
    for (int k = 0; k < 2; ++k) {
      const double es = lc[k].f * a[k] * th[k] * lc[k].l, ed = (lc[k].f + p.t) * th[k] * lc[k].m;
      const double vs = es + lc[k].f * lc[k].f * b[k] * th[k] * th[k] * lc[k].l * lc[k].l;
      const double vd = ed + lc[k].f * lc[k].f * th[k] * th[k] * lc[k].m * lc[k].m;
      x += (lc[k].s - es) * (lc[k].s - es) / vs + (lc[k].d - ed) * (lc[k].d - ed) / vd;
    }
    EXPECT_LT(Rel(HkaChiSquare[1], x), 1e-6) << trial;
    ++compared;
  }
  EXPECT_GT(compared, 200);
}

// The report and table of a solution state set by hand.
class HkaReportTest : public HkaTest {
 protected:
  void SetState(std::int16_t solutions) {
    AnalysisCode = 10;
    HkaLocusCount = 2;
    Solve(kDefault1, kDefault2);
    HkaSolutionCount = solutions;
    if (solutions == 2) {
      HkaDivergenceTime[2] = 1.5;
      HkaTheta(2, 1) = 0.01;
      HkaTheta(2, 2) = 0.02;
      HkaChiSquare[2] = 12.5;
    }
    result_output().Clear();
    WriteHKAOutput(0, 0);
  }
};

TEST_F(HkaReportTest, NoneOneAndTwoSolutions) {
  const std::string legend = " * 0.01<P<0.05;  ** 0.001<P<0.01;  *** P<0.001\r\n";
  SetState(0);
  EXPECT_EQ(Text(), "\r\n There is not a solution\r\n\r\n" + legend);
  ASSERT_NE(result_output().Grid(), nullptr);
  EXPECT_EQ(result_output().Grid()->rows, 15);
  EXPECT_EQ(result_output().Grid()->Cell(14, 0), "There is not a solution");
  EXPECT_EQ(result_output().Grid()->Cell(3, 1), "");

  SetState(1);
  const ResultGrid& g = *result_output().Grid();
  EXPECT_EQ(g.rows, 15);
  EXPECT_EQ(g.Cell(2, 1), "           9");
  EXPECT_EQ(g.Cell(3, 1), "       13.48");
  EXPECT_EQ(g.Cell(9, 2), "       22.48");
  EXPECT_EQ(g.Cell(5, 0), "   Sample Size:             ");
  EXPECT_EQ(g.Cell(12, 2), "    Autosome");
  EXPECT_EQ(g.Cell(14, 2), " P: 0.0136");
  // The window's sizes in twips: a grid of 5605 x 3680 in a window 4980 high, placed as the
  // grid window's rule places it.
  EXPECT_EQ(std::vector<long>({g.width, g.grid_height, g.window_height, g.window_top}),
            std::vector<long>({5605, 3680, 4980, -1}));

  SetState(2);
  const std::string t = Text();
  EXPECT_NE(t.find(" There are two solutions:\r\n   Estimates of the Divergence Time, T: 6.734\r\n"), std::string::npos);
  EXPECT_NE(t.find("   X-square value: 12.500      P-value: 0.0004***\r\n\r\n\r\n" + legend), std::string::npos);
  const ResultGrid& g2 = *result_output().Grid();
  EXPECT_EQ(g2.rows, 17);
  EXPECT_EQ(g2.Cell(3, 1), "");
  EXPECT_EQ(g2.Cell(9, 2), "");
  EXPECT_EQ(g2.Cell(14, 0), "Two solutions:");
  EXPECT_EQ(g2.Cell(16, 0), "  X-square value, Sol 2: ");
  EXPECT_EQ(g2.Cell(16, 1), "12.500");
  EXPECT_EQ(g2.Cell(16, 2), " P: 0.0004");
  // Two more rows: the grid 4360 high in a window of 5500 whose top is at 200.
  EXPECT_EQ(std::vector<long>({g2.width, g2.grid_height, g2.window_height, g2.window_top}),
            std::vector<long>({5605, 4360, 5500, 200}));
}

TEST_F(HkaReportTest, SignificanceAtTheBoundaries) {
  struct Case {
    double x;
    const char* p;
  };
  const Case cases[] = {
      {3.84, "0.0500  (not significant)"},  // P 0.05004
      {3.8415, "0.0500*"},                   // P 0.049999
      {10.9, "0.0010***"},                   // P 0.00096
      {5000, "0.0000***"},                   // the far tail
  };
  SetState(1);
  for (const Case& c : cases) {
    HkaChiSquare[1] = c.x;
    WriteHKAOutput(0, 0);
    EXPECT_NE(Text().find("      P-value: " + std::string(c.p) + "\r\n"), std::string::npos) << Text();
  }
}

TEST_F(HkaReportTest, ChromosomalLocationRow) {
  SetState(1);
  const char* by_file[] = {"Autosome", "X chromosome", "Y chromosome", "Z chromosome",
                           "W chromosome", "Autosome", "Autosome", "Autosome"};
  AnalysisCode = 1009;
  for (std::int16_t loc = 0; loc <= 7; ++loc) {
    FileChromosomalLocation(1) = loc;
    EXPECT_EQ(HkaLocationName(1), by_file[loc]);
    EXPECT_EQ(HkaLocationName(2), by_file[loc]);
  }
  AnalysisCode = 10;
  const std::pair<float, const char*> by_factor[] = {{1.0f, "Autosome"}, {0.75f, "X chromosome"}, {0.25f, "Y chromosome"}};
  for (const auto& [f, name] : by_factor) {
    HkaInheritanceFactor[2] = f;
    EXPECT_EQ(HkaLocationName(2), name);
  }
}

// Data mode: the header, the gap note and the report of a locus without sites.
TEST_F(HkaReportTest, DataHeaderAndNoNetSites) {
  test::OpenAlignment({"AAAA", "AAAA", "AAAA"});
  test::AppendSet("intra", {1, 2});
  test::AppendSet("inter", {3});
  Set1SequenceCount = 2;
  Set2SequenceCount = 1;
  AnalysisCode = 1009;
  HkaLocusCount = 2;
  Solve(kDefault1, kDefault2);
  AnalysisCode = 1009;
  HkaLocusFirstSite[1] = 1;
  HkaLocusLastSite[1] = 2;
  HkaLocusFirstSite[2] = 3;
  HkaLocusLastSite[2] = 4;
  HkaPolymorphismSiteCount[2] = 0;
  AuxResultCount = 1;
  GapExclusionMode(1) = 2;
  DataFileShortName = "/data/x.nex";
  result_output().Clear();
  WriteHKAOutput(1, 2);
  EXPECT_EQ(Text(),
            "\r\n Input Data File: /data/x.nex\r\n Selected regions (loci):  1: 1-2    2: 3-4\r\n"
            " Sites with alignment gaps in the complete data file have been excluded\r\n\r\n"
            " Intraspecific Data: intra\r\n   Number of sequences: 2\r\n Interspecific Data: inter\r\n"
            "   Number of sequences: 1\r\n\r\n All substitutions considered (excluding those in gaps)\r\n\r\n"
            " There are 0 net sites in the selected regions\r\n Net Sites in Region 1:   414.00\r\n"
            " Net Sites in Region 2:     0.00\r\n");
  EXPECT_EQ(result_output().Grid(), nullptr);
}

// The counting over two extracted sets.
class HkaCountingTest : public HkaTest {
 protected:
  // Sets 1 (rows 1..n1) and 2 (the rest) of `rows`, summarised, with two loci.
  void Prepare(const std::vector<std::string>& rows, int n1, std::int32_t a1, std::int32_t b1, std::int32_t a2,
               std::int32_t b2, std::int16_t option = 0) {
    test::OpenAlignment(rows);
    std::vector<int> one(static_cast<std::size_t>(n1)), two(rows.size() - static_cast<std::size_t>(n1));
    std::iota(one.begin(), one.end(), 1);
    std::iota(two.begin(), two.end(), n1 + 1);
    ClearSequenceSets();
    test::AppendSet("A", one);
    test::AppendSet("B", two);
    AnalysisCode = 1009;
    AnalysisNumSites = NumSites;
    test::SummariseSets12();
    AnalysisOptionA = option;
    AnalysisOptionB = 0;
    HkaLocusCount = 2;
    HkaLocusFirstSite.ReDim(2);
    HkaLocusLastSite.ReDim(2);
    for (auto* a : {&HkaSegregatingSites, &HkaPolymorphismSiteCount, &HkaDivergence, &HkaDivergenceSiteCount}) a->ReDim(2);
    HkaLocusFirstSite[1] = a1;
    HkaLocusLastSite[1] = b1;
    HkaLocusFirstSite[2] = a2;
    HkaLocusLastSite[2] = b2;
    AuxResultCount = 0;
  }
  static std::string Counts(std::int16_t k) {
    return CStr(HkaSegregatingSites[k]) + " " + CStr(HkaPolymorphismSiteCount[k]) + " " + CStr(HkaDivergence[k]) +
           " " + CStr(HkaDivergenceSiteCount[k]);
  }
};

TEST_F(HkaCountingTest, AllSubstitutions) {
  // Sites: 1 polymorphic only in set 2, 2 a fixed difference, 3 class 5 in set 1, 4 class 5 in
  // set 2, 5 polymorphic in both sets; locus 2 (6-7) all gaps in set 2.
  Prepare({"AA-AAAG", "AAAAGAT", "CGA?A--", "AGAAG--"}, 2, 1, 5, 6, 7);
  CountHKASegregatingAndDivergence();
  EXPECT_EQ(Counts(1), "1 3 2 3");  // S: site 5; D: 0.5 + 1 + 0.5
  EXPECT_EQ(Counts(2), "0 0 0 0");
  EXPECT_EQ(AuxResultCount, 1);
  EXPECT_EQ(AnalysisFailed, 0);
}

TEST_F(HkaCountingTest, GaugeOfAMillionSites) {
  std::vector<std::string> rows(3, std::string(2000000, 'A'));
  rows[2][5] = 'C';
  Prepare(rows, 2, 1, 1000000, 1000001, 2000000);
  SetGaugePercent(0);
  host_.Clear();
  CountHKASegregatingAndDivergence();
  EXPECT_LE(host_.GaugeValues().size(), 101u);
  EXPECT_EQ(host_.GaugeValues().back(), 100);
  EXPECT_EQ(Counts(1), "0 1000000 1 1000000");
}

TEST_F(HkaCountingTest, SilentWithoutCodingRegions) {
  // Every site without gap or missing data is a silent site; S counts the noncoding mutations.
  Prepare({"AAAAAAAA", "AGAAAAGA", "CAAAATAA", "CAAA-AAA"}, 2, 1, 4, 5, 8, 1);
  CountHKASegregatingAndDivergence();
  EXPECT_EQ(AnalysisFailed, 0);
  EXPECT_EQ(Counts(1), "1 4 1.5 4");  // site 2 polymorphic; D: site 1 fixed (1) + site 2 (0.5)
  EXPECT_EQ(Counts(2), "1 3 1 3");    // site 5 missing in set 2; D: sites 6 and 7 (0.5 each)
  Prepare({"AAAAAAAA", "AGAAAAGA", "CAAAATAA", "CAAA-AAA"}, 2, 1, 4, 5, 8, 2);
  CountHKASegregatingAndDivergence();
  EXPECT_EQ(Counts(1), "0 0 0 0");
  EXPECT_EQ(AuxResultCount, 1);
}

TEST_F(HkaCountingTest, InheritanceByLocationAndRefusals) {
  const float factors[] = {1, 0.75f, 0.25f, 0.75f, 0.25f, 1, 1, 1};
  for (std::int16_t loc = 0; loc <= 7; ++loc) {
    Prepare({"AAGA", "AAGA", "CAAA", "CAAA"}, 2, 1, 2, 3, 4);
    FileChromosomalLocation(1) = loc;
    Form11bChoice.HkaFrom[0] = 1;
    Form11bChoice.HkaTo[0] = 2;
    Form11bChoice.HkaFrom[1] = 3;
    Form11bChoice.HkaTo[1] = 4;
    ChosenSet1 = 1;
    ChosenSet2 = 2;
    StartHKATestFromData();
    EXPECT_EQ(HkaInheritanceFactor[1], factors[loc]) << loc;
    EXPECT_EQ(HkaInheritanceFactor[2], factors[loc]) << loc;
    EXPECT_EQ(HkaSampleSize[2], 2);
  }
  // The refusals, in their order.
  struct Case {
    std::vector<int> one, two;
    const char* message;
  };
  const Case cases[] = {
      {{}, {}, "There are 0 included sequences. Can't compute the HKA test."},
      {{1, 2}, {}, "There is only one population with included sequences. Can't compute the the HKA test."},
      {{}, {3}, "There is only one population with included sequences. Can't compute the the HKA test."},
      {{1}, {3}, "Two or more sequences are needed in the intraspecific data to compute the the HKA test."},
  };
  for (const Case& c : cases) {
    ResetProgramState();
    test::OpenAlignment({"AAGA", "AAGA", "CAAA", "CAAA"});
    for (long q = 1; q <= 4; ++q) SequenceIncluded(q) = false;
    for (int q : c.one) SequenceIncluded(q) = true;
    for (int q : c.two) SequenceIncluded(q) = true;
    test::AppendSet("A", {1, 2});
    test::AppendSet("B", {3, 4});
    if (c.one.size() == 1) {
      ClearSequenceSets();
      test::AppendSet("A", {1});
      test::AppendSet("B", {3, 4});
    }
    ChosenSet1 = 1;
    ChosenSet2 = 2;
    AnalysisCode = 1009;
    AnalysisNumSites = 4;
    host_.Clear();
    StartHKATestFromData();
    ASSERT_EQ(host_.Messages().size(), 1u) << c.message;
    EXPECT_EQ(host_.Messages()[0].text, c.message);
    EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Information);
    EXPECT_EQ(AnalysisFailed, 1);
    EXPECT_FALSE(HkaStateSized);
  }
}

// The direct-mode dialog's OK road with box texts set directly (as if pasted).
class HkaDirectTest : public HkaTest {
 protected:
  void SetUp() override {
    HkaTest::SetUp();
    AnalysisCode = 10;
    hka_direct_dialog_hooks.relayout = [this] { ++relayouts; };
    hka_direct_dialog_hooks.unload = [this] { ++unloads; };
    hka_direct_dialog_hooks.show_boxes = [this](const HkaDirectBoxes& b) { shown = b; };
  }
  void TearDown() override {
    hka_direct_dialog_hooks = {};
    HkaTest::TearDown();
  }
  std::string Apply(const HkaDirectBoxes& b) {
    host_.Clear();
    relayouts = unloads = 0;
    ApplyHkaDirectInputs(b);
    const auto m = host_.Messages();
    return m.empty() ? "" : m.back().text;
  }
  int relayouts = 0, unloads = 0;
  HkaDirectBoxes shown;
};

TEST_F(HkaDirectTest, ReasonsInTheOrderOfTheirChecks) {
  const std::string invalid = "Invalid Selection \r\n\r\n";
  struct Case {
    std::function<void(HkaDirectBoxes&)> edit;
    const char* reason;
  };
  const Case cases[] = {
      {[](HkaDirectBoxes& b) { b.divergence_sites[1] = ""; b.segregating_sites[0] = "1,,"; }, "Missing data"},
      {[](HkaDirectBoxes& b) { b.segregating_sites[1] = "2,5.1"; }, "Invalid number"},
      {[](HkaDirectBoxes& b) { b.differences[0] = "12abc"; }, "Invalid number"},
      {[](HkaDirectBoxes& b) { b.sample_size[0] = "8x"; b.sample_size[1] = "1"; }, "Invalid number"},
      {[](HkaDirectBoxes& b) { b.sample_size[1] = "1"; b.polymorphism_sites[0] = "0"; }, "The minimum number of sequences is two"},
      {[](HkaDirectBoxes& b) { b.segregating_sites[0] = "415"; b.polymorphism_sites[1] = "0"; },
       "The total number of sites must be equal or higher than the number of differences"},
      {[](HkaDirectBoxes& b) { b.segregating_sites[1] = "0"; b.polymorphism_sites[1] = "0"; },
       "The total number of sites must be higher than 0"},
      {[](HkaDirectBoxes& b) { b.sample_size[0] = "32768"; }, "The maximum number of sequences is 32767"},
  };
  for (const Case& c : cases) {
    HkaDirectBoxes b = HkaDirectBoxesToShow();
    c.edit(b);
    EXPECT_EQ(Apply(b), invalid + c.reason);
    EXPECT_EQ(relayouts, 1) << c.reason;
    EXPECT_EQ(unloads, 0) << c.reason;
    EXPECT_EQ(InputRejected, 0);
    EXPECT_EQ(HkaLocusCount, 0) << c.reason;
  }
  HkaDirectBoxes b = HkaDirectBoxesToShow();
  b.segregating_sites[0] = "2,5";
  b.sample_size[1] = "32767";
  EXPECT_EQ(Apply(b), "");
  EXPECT_EQ(shown.segregating_sites[0], "2.5");
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(HkaSegregatingSites[1], 2.5);
  EXPECT_EQ(HkaSampleSize[2], 32767);
  EXPECT_EQ(OutputKind, 10);
  EXPECT_EQ(OpenOutputWindowCount, 2);
}

TEST_F(HkaDirectTest, AFailingRunStepEndsAsAFailedRun) {
  hka_direct_run_probe = [] { RaiseError(kErrOverflow); };
  EXPECT_EQ(Apply(HkaDirectBoxesToShow()), std::string("Error Computing HKA test HKA.Opt") + kCr);
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(relayouts, 0);
  EXPECT_EQ(OpenOutputWindowCount, 0);
  EXPECT_FALSE(host_.Busy());
  EXPECT_TRUE(result_output().Text().empty());
}

TEST_F(HkaDirectTest, LayoutAndRefill) {
  const auto& rows = HkaDirectRows();
  const char* captions[] = {"No. Segregating Sites:", "Total Number of Sites:", "Sample Size:",
                            "Average No. Differences:", "Total Number of Sites:"};
  const char* controls[] = {"Text1", "Text2", "Text5", "Text3", "Text4"};
  const int lengths[] = {7, 7, 5, 7, 7};
  const bool decimal[] = {true, true, false, true, true};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_STREQ(rows[r].caption, captions[r]);
    EXPECT_STREQ(rows[r].control, controls[r]);
    EXPECT_EQ(rows[r].max_length, lengths[r]);
    EXPECT_EQ(rows[r].decimal, decimal[r]);
  }
  EXPECT_EQ(HkaDirectBoxLeft(1), 3000);
  EXPECT_EQ(HkaDirectBoxLeft(2), 4300);
  const HkaDirectBoxes d = HkaDirectBoxesToShow();
  EXPECT_EQ(d.segregating_sites, (std::array<std::string, 2>{"9", "8"}));
  EXPECT_EQ(d.divergence_sites, (std::array<std::string, 2>{"4052", "324"}));
  // A data run refused before it sized the state keeps the defaults.
  HkaLocusCount = 2;
  EXPECT_EQ(HkaDirectBoxesToShow().sample_size, (std::array<std::string, 2>{"81", "81"}));
  struct Text {
    double v;
    const char* shown;
  };
  const Text texts[] = {{210.333333333333, "210.333"}, {2.5, "2.5"}, {0.0808080808080808, "0.08081"},
                        {9999999, "9999999"}, {1e-9, "0"}, {9.99999999, "10"}, {1.75, "1.75"}};
  for (const Text& t : texts) EXPECT_EQ(HkaBoxText(t.v), t.shown) << t.v;
}

}  // namespace
}  // namespace velmo
