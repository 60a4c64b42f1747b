/*
 * Checks Fu and Li's D* and F* without an outgroup, from the counts at single sites up to the
 * finished report and the sliding-window table. The tests follow the computation:
 * CountFuLiStarRegion gives the counts, ComputeFuLiStarConstants the constants for the sample
 * size, and the two statistics are formed from both. Alignment, region, counting mode and window
 * settings are globals, so Open must come first and window settings must be set before a window
 * run. Expected values come from hand-sized alignments, from libsequence, and from a second,
 * plainer window walk written here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "analyses/neutrality/fu_li_critical.hpp"
#include "analyses/neutrality/fu_li_tests.hpp"
#include "analyses/neutrality/neutrality_fixture.hpp"
#include "analyses/neutrality/outgroup_tests.hpp"
#include "analyses/polymorphism/fu_li_star_constants.hpp"
#include "analyses/polymorphism/sliding_windows.hpp"
#include "platform/format.hpp"
#include "shell/run_helpers.hpp"
#include "shell/window_geometry.hpp"
#include "stats/numeric.hpp"

namespace velmo {
namespace {

class FuLiTest : public test::PolymorphismTest {
 protected:
  // Mode 0 counts mutations and mode 1 segregating sites. The critical tables are filled here too,
  // because both the report and the window table look up significance codes.
  void Open(const std::vector<std::string>& rows, int mode) {
    test::OpenForRun(rows, 11);
    UseSegregatingSites = static_cast<std::int16_t>(mode);
    InitFuLiCriticalTables();
  }
  // The report of a whole run without a window.
  std::vector<std::string> Run(const std::vector<std::string>& rows, int mode) {
    Open(rows, mode);
    Form9Choice.SlidingWindow = 0;
    RunFuLiTestsWithoutOutgroup();
    // Checked before the text is used, so that a failed run is reported as such and not as a list
    // of missing lines.
    EXPECT_EQ(AnalysisFailed, 0);
    return test::Lines(Text());
  }
  // Only a match at the start of a line counts: rfind with position 0 can't find the prefix
  // further on.
  static bool Has(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  // Returns what follows the prefix on the first line that has it. The "<missing>" text makes an
  // absent line differ visibly from a line with an empty value.
  static std::string Line(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) return l.substr(prefix.size());
    return "<missing>";
  }
};

// Region counts by the site classes, in both counting modes (0 mutations, 1 segregating sites).
TEST_F(FuLiTest, SiteCounts) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int mode;
    std::int64_t s, eta, eta_s, net;
  };
  // With four sequences and four nucleotides every base occurs once, yet three mutations explain
  // the site, so Eta(s) is 3 and not 4. In segregating-sites mode the same site counts once. In
  // "classes 1 and 2" the first column A A A G is a singleton and the second A A C C is shared, so
  // S is 2 and Eta(s) is 1. In the last case each column has a gap, which leaves no net site.
  const Case cases[] = {
      {"four nucleotides, n = 4", {"A", "C", "G", "T"}, 0, 1, 3, 3, 1},
      {"four nucleotides, n = 4, sites", {"A", "C", "G", "T"}, 1, 1, 3, 1, 1},
      {"four nucleotides, n = 5", {"A", "A", "C", "G", "T"}, 0, 1, 3, 3, 1},
      {"class 3, two singletons", {"A", "A", "A", "C", "G"}, 0, 1, 2, 2, 1},
      {"class 3, two singletons, sites", {"A", "A", "A", "C", "G"}, 1, 1, 2, 1, 1},
      {"classes 1 and 2", {"AA", "AA", "AC", "GC"}, 0, 2, 2, 1, 2},
      {"no polymorphism", {"ACG", "ACG", "ACG", "ACG"}, 0, 0, 0, 0, 3},
      {"every site class 5", {"A-", "-C", "AC", "AC"}, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Open(c.rows, c.mode);
    const FuLiStarRegion r = CountFuLiStarRegion();
    EXPECT_EQ(r.counts.s, c.s) << c.what;
    EXPECT_EQ(r.counts.eta, c.eta) << c.what;
    EXPECT_EQ(r.counts.EtaS(c.mode == 1), c.eta_s) << c.what;
    EXPECT_EQ(r.net, c.net) << c.what;
  }
}

TEST_F(FuLiTest, Constants) {
  const FuLiStarConstants four = ComputeFuLiStarConstants(4);
  EXPECT_NEAR(four.u_d, 0.057098, 5e-7);
  EXPECT_NEAR(four.v_d, 0.054473, 5e-7);
  EXPECT_NEAR(four.u_f, 0.203119, 5e-7);
  EXPECT_NEAR(four.v_f, 0.069608, 5e-7);
  double a2 = 0;
  // Returns the sum of 1/i for i from 1 to 9 and writes the sum of 1/i² to its second argument.
  const double a1 = ComputeHarmonicSumsFractional(10, a2);
  EXPECT_NEAR(a1, 2.8289683, 5e-8);
  EXPECT_NEAR(a2, 1.5397677, 5e-8);
  double ud, vd, uf;
  // Only the last constant is the return value; the other three come back through the reference
  // arguments.
  const double vf = ComputeFuLiStarStatistics(10, a1, a2, ud, vd, uf);
  EXPECT_NEAR(ud, 0.1490771, 5e-8);
  EXPECT_NEAR(vd, 0.0441079, 5e-8);
  EXPECT_NEAR(uf, 0.2087385, 5e-8);
  EXPECT_NEAR(vf, 0.0614506, 5e-8);
  // All eight variance constants stay positive up to the data model's largest sample, so with at
  // least one mutation no radicand is zero or negative.
  for (std::int32_t n = 3; n <= 32767; ++n) {
    const OutgroupTestConstants k = ComputeOutgroupTestConstants(n);
    ASSERT_GT(k.u_d, 0) << n;
    ASSERT_GT(k.v_d, 0) << n;
    ASSERT_GT(k.u_f, 0) << n;
    ASSERT_GT(k.v_f, 0) << n;
    // The starred constants are checked from 4 on, the smallest sample in the starred tables; at 3
    // only the outgroup constants are checked.
    if (n < 4) continue;
    const FuLiStarConstants c = ComputeFuLiStarConstants(n);
    ASSERT_GT(c.u_d, 0) << n;
    ASSERT_GT(c.v_d, 0) << n;
    ASSERT_GT(c.u_f, 0) << n;
    ASSERT_GT(c.v_f, 0) << n;
  }
}

// D* and F* (mutations mode) against libsequence for every fixture it was run on, the ingroup
// only; L1 (5,000 sequences) and L4 (40,000 surplus singletons) overflowed 32-bit products and
// 16-bit counters.
TEST_F(FuLiTest, MatchesLibsequence) {
  int checked = 0;
  for (const test::Expected& e : test::ExpectedValues()) {
    if (e.outgroup != "none" || (e.statistic != "D*" && e.statistic != "F*")) continue;
    Open(test::FixtureRows(e.fixture, false), 0);
    const FuLiStarRegion r = CountFuLiStarRegion();
    const FuLiStarConstants c = ComputeFuLiStarConstants(Set1SequenceCount);
    // D* needs only the mutation and singleton counts; F* also needs k, the average number of
    // pairwise differences.
    const double got = e.statistic == "D*" ? ComputeFuLiDStar(r.counts.eta, r.counts.EtaS(false), c.a_n, c.u_d, c.v_d)
                                           : ComputeFuLiFStar(r.counts.k, r.counts.eta, r.counts.EtaS(false), c.u_f, c.v_f);
    // The tolerance is relative, so large and small statistics are held to the same number of
    // digits.
    EXPECT_NEAR(got, e.value, 1e-8 * std::abs(e.value)) << e.fixture << " " << e.statistic;
    ++checked;
  }
  // Guards the filter above: if no expected value matched, the loop would check nothing and still
  // pass.
  EXPECT_EQ(checked, 14);
  // Fixture a's counts and the L4 singletons.
  Open(test::FixtureRows("fuli-a-12x300.fas", false), 0);
  FuLiStarRegion a = CountFuLiStarRegion();
  EXPECT_EQ(a.counts.s, 107);
  EXPECT_EQ(a.counts.eta, 129);
  EXPECT_EQ(a.counts.singletons, 57);
  EXPECT_NEAR(a.counts.k, 38.62121212, 1e-8);
  Open(test::RuleFixture("rule L4", false), 0);
  a = CountFuLiStarRegion();
  EXPECT_EQ(a.counts.eta, 60000);
  EXPECT_EQ(a.counts.singletons, 60000);
  // The excess is the number of singletons beyond the first at each site. 60000 less 40000 leaves
  // 20000, the sites that have at least one singleton.
  EXPECT_EQ(a.counts.excess, 40000);
}

TEST_F(FuLiTest, ReportLines) {
  // Five sequences, one singleton site and two shared sites.
  const std::vector<std::string> rows = {"AAC", "AAC", "ACG", "GCG", "ACG"};
  // The first column, A A A G A, holds the one singleton; the other two split the sequences 2 to
  // 3. Theta from Eta(s) is 1 × 4/5 = 0.800, and the distinct rows AAC, ACG and GCG are the three
  // haplotypes.
  std::vector<std::string> lines = Run(rows, 0);
  EXPECT_EQ(Line(lines, " Number of polymorphic (segregating) sites, S: "), "3");
  EXPECT_EQ(Line(lines, " Total number of mutations, Eta: "), "3");
  EXPECT_EQ(Line(lines, " Total number of singleton mutations, Eta(s): "), "1");
  EXPECT_EQ(Line(lines, " Theta estimated from Eta(s): "), "0.800");
  EXPECT_TRUE(Has(lines, " Theta estimated from Eta: "));
  EXPECT_TRUE(Has(lines, " Fu and Li's D* test statistic: "));
  EXPECT_TRUE(Has(lines, " Calculation using the total number of mutations"));
  EXPECT_TRUE(Has(lines, " Number of Haplotypes, h: 3"));
  EXPECT_TRUE(Has(lines, " Fu's Fs statistic: "));
  EXPECT_TRUE(Has(lines, "    (Probability that NHap <= 3)"));
  // The same rows in the other mode: the counts are equal here, as no site has more than two
  // variants, so only the wording of the report changes.
  lines = Run(rows, 1);
  EXPECT_EQ(Line(lines, " Total number of singleton segregating sites, Eta(s): "), "1");
  EXPECT_TRUE(Has(lines, " Theta estimated from S: "));
  EXPECT_FALSE(Has(lines, " Theta estimated from Eta: "));
  EXPECT_TRUE(Has(lines, " Calculation using the total number of segregating sites"));

  // No polymorphism: the zero report, no constants, no haplotype lines.
  lines = Run({"ACGT", "ACGT", "ACGT", "ACGT"}, 0);
  EXPECT_EQ(Line(lines, " Average number of pairwise nucleotide differences, k: "), "0.000");
  EXPECT_EQ(Line(lines, " Nucleotide diversity, Pi: "), "0.00000");
  EXPECT_TRUE(Has(lines, " There are no polymorphisms in the selected region !!!"));
  EXPECT_FALSE(Has(lines, " Theta estimated from k: "));
  EXPECT_FALSE(Has(lines, " Number of Haplotypes, h: "));
  EXPECT_TRUE(Has(lines, " Calculation using the total number of mutations"));

  // 501 sequences: no row in the tables and no Fs.
  std::vector<std::string> big(501, "AAAA");
  big[0] = "CAAA";
  big[1] = "CGAA";
  lines = Run(big, 0);
  // 500 is the largest sample the critical tables serve, so one sequence more must give "Not
  // determined". The haplotype count is still reported.
  EXPECT_EQ(Line(lines, "     Statistical significance: "), "Not determined");
  EXPECT_TRUE(Has(lines, " Number of Haplotypes, h: 3"));
  EXPECT_FALSE(Has(lines, " Fu's Fs statistic: "));
  EXPECT_FALSE(Has(lines, " Strobeck's S statistic: "));

  // 300 and 301 are the two sides of the size at which the legend starts to explain "n.d.".
  EXPECT_EQ(FuLiWindowLegend(300), "   #, P<0.10;  *, P<0.05;  **, P<0.02");
  EXPECT_EQ(FuLiWindowLegend(301), "   n.d., not determined;  #, P<0.10;  *, P<0.05;  **, P<0.02");
}

// The window walk written out plainly, one scan per window.
struct PlainWindows {
  // One entry per window, with the six cells in the order of the grid's columns. The points hold
  // midpoint, D* and F* in single precision, to be compared exactly with the graph data.
  std::vector<std::vector<std::string>> rows;
  std::vector<std::array<float, 3>> points;
};
// Recounts every window from its first site, so no error can carry over from one window to the
// next. It shares the window-boundary functions, the constants and the formulas with the program;
// what it checks independently is the counting and the layout of the cells.
PlainWindows PlainFuLiStarWalk(bool segregating) {
  const FuLiStarConstants c = ComputeFuLiStarConstants(Set1SequenceCount);
  const std::int32_t n = Set1SequenceCount;
  PlainWindows out;
  std::int32_t start = RegionStart;
  for (;;) {
    float net = 0;
    const std::int32_t end = FindWindowEndSkippingGaps(start, SlidingWindowLength, RegionEnd, net);
    const std::int32_t mid = FindWindowMidpointSite(start, end, net);
    std::int64_t s = 0, s3 = 0, s4 = 0, eta_s = 0, excess = 0;
    long double k = 0;  // extended precision: as exact as the program's compensated sums
    for (std::int32_t site = start; site <= end; ++site) {
      const int cls = SiteClassSet1(site);
      // Other classes, such as sites with gaps, add neither to S nor to k.
      if (cls < 1 || cls > 4) continue;
      ++s;
      k += SiteDiversitySet1(site);
      if (cls == 1) ++eta_s;
      if (cls >= 3) {
        std::int64_t m = CountSingletonsAtSite(site);
        // The same rule as in SiteCounts: four sequences with four different bases are three
        // mutations, not four singletons.
        if (cls == 4 && n == 4) m = 3;
        eta_s += m;
        if (m > 1) excess += m - 1;
        (cls == 3 ? s3 : s4) += 1;
      }
    }
    // A site with three variants needs one mutation more than a site with two, and a site with
    // four needs two more. One site of each kind gives S = 3 and Eta = 3 + 1 + 2 = 6.
    const std::int64_t eta = s + s3 + 2 * s4;
    // Takes away the singletons beyond the first at each site, so that in this mode a site adds at
    // most 1.
    if (segregating) eta_s -= excess;
    double d = 0, f = 0;
    // Without polymorphism both statistics stay 0; the formulas are not called, as their variance
    // would be zero.
    if (s > 0) {
      d = ComputeFuLiDStar(segregating ? s : eta, eta_s, c.a_n, c.u_d, c.v_d);
      f = ComputeFuLiFStar(static_cast<double>(k), segregating ? s : eta, eta_s, c.u_f, c.v_f);
    }
    std::string range = CStr(start) + "-" + CStr(end);
    if (range.size() < 11) range.insert(0, 11 - range.size(), ' ');
    std::string m = CStr(mid);
    if (m.size() < 5) m.insert(0, 5 - m.size(), ' ');
    out.rows.push_back({range, m, TestStatisticCell(d), GetFuLiDStarSignificance(d), TestStatisticCell(f),
                        GetFuLiFStarSignificance(f)});
    out.points.push_back({static_cast<float>(mid), static_cast<float>(d), static_cast<float>(f)});
    // The walk ends with the first window that reaches the end of the region, so no shorter
    // windows follow it.
    if (end >= RegionEnd) break;
    start = AdvanceWindowStartSkippingGaps(start, SlidingWindowStep, RegionEnd);
  }
  return out;
}

// Random alignments with gaps and three- and four-state sites.
std::vector<std::string> RandomAlignment(std::mt19937& rng, int n, int sites) {
  std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(sites), 'A'));
  const char bases[] = "ACGT";
  for (int s = 0; s < sites; ++s) {
    const int kind = static_cast<int>(rng() % 10);
    for (int q = 0; q < n; ++q) {
      char& ch = rows[static_cast<std::size_t>(q)][static_cast<std::size_t>(s)];
      if (kind == 0 && rng() % 3 == 0) ch = '-';
      else if (kind <= 3) ch = bases[rng() % (kind == 1 ? 2 : 4)];
      else if (kind == 4 && q == 0) ch = 'G';
    }
  }
  return rows;
}

TEST_F(FuLiTest, WindowsMatchThePlainWalk) {
  std::mt19937 rng(20);
  for (int round = 0; round < 6; ++round) {
    // The first round has four sequences, the special case for four-state sites; the later ones
    // have 6 to 10.
    const int n = round == 0 ? 4 : 5 + round;
    Open(RandomAlignment(rng, n, 400), round % 2);
    // Changes every second round while the counting mode changes every round, so all four
    // combinations occur.
    WindowCountsGapSites = static_cast<std::int16_t>(round / 2 % 2);
    SlidingWindowLength = 40 + round * 7;
    SlidingWindowStep = 9 + round;
    // Both walks read the same globals, which must therefore not change between the two calls.
    const PlainWindows plain = PlainFuLiStarWalk(round % 2 == 1);
    RunFuLiStarSlidingWindow(ComputeFuLiStarConstants(n));
    ASSERT_EQ(AnalysisFailed, 0);
    const ResultGrid* g = result_output().Grid();
    ASSERT_NE(g, nullptr);
    // Has to be fatal: the loop below reads one grid row and one graph point for each plain
    // window.
    ASSERT_EQ(GraphPointCount, static_cast<std::int32_t>(plain.rows.size())) << round;
    EXPECT_EQ(GraphKind, 6);
    for (std::size_t r = 0; r < plain.rows.size(); ++r) {
      // Grid row 0 holds the headings, so window r stands in row r + 1. The graph data count both
      // their columns and their points from 1.
      for (std::size_t c = 0; c < 6; ++c) EXPECT_EQ(g->Cell(static_cast<long>(r + 1), static_cast<long>(c)), plain.rows[r][c]) << round << " " << r;
      for (long c = 0; c < 3; ++c) EXPECT_EQ(GraphData(c + 1, static_cast<long>(r + 1)), plain.points[r][static_cast<std::size_t>(c)]);
    }
  }
}

TEST_F(FuLiTest, WindowTableSizes) {
  // 300 sites, window 100, step 25: 12 planned (below MinGridRows) and 9 windows; the table keeps
  // MinGridRows rows in all, without scroll bars.
  Open(test::FixtureRows("fuli-a-12x300.fas", false), 0);
  SlidingWindowLength = 100;
  SlidingWindowStep = 25;
  RunFuLiStarSlidingWindow(ComputeFuLiStarConstants(12));
  const ResultGrid* g = result_output().Grid();
  ASSERT_NE(g, nullptr);
  // Planned windows are 300 / 25 = 12, but the window starting at site 201 already ends at 300,
  // which leaves (300 - 100) / 25 + 1 = 9.
  EXPECT_EQ(GraphPointCount, 9);
  EXPECT_EQ(g->rows, MinGridRows);
  EXPECT_EQ(g->scroll_bars, 0);
  EXPECT_EQ(g->cells[0], (std::vector<std::string>{"Window", "Midpoint", "D*", "Sign", "F*", "Sign"}));
  EXPECT_EQ(g->width, 6020);
  EXPECT_EQ(g->Cell(9, 0), "    201-300");
  EXPECT_EQ(g->Cell(10, 0), "");
  // 30 planned windows with gap sites that leave 25: the empty rows go, the bar stays.
  std::vector<std::string> rows = test::FixtureRows("fuli-a-12x300.fas", false);
  // Puts a gap in the first sequence at every seventh site, 40 in all, which leaves 260 sites
  // without gaps.
  for (int s = 0; s < 40; ++s) rows[0][static_cast<std::size_t>(s * 7)] = '-';
  Open(rows, 0);
  // With 0 the gap sites do not count towards window length or step, so the walk makes (260 - 20)
  // / 10 + 1 = 25 windows while the plan still says 300 / 10 = 30.
  WindowCountsGapSites = 0;
  SlidingWindowLength = 20;
  SlidingWindowStep = 10;
  RunFuLiStarSlidingWindow(ComputeFuLiStarConstants(12));
  g = result_output().Grid();
  EXPECT_EQ(PlannedWindowCount(), 30);
  EXPECT_LT(GraphPointCount, 30);
  // One row for each window made plus the heading row.
  EXPECT_EQ(g->rows, GraphPointCount + 1);
  EXPECT_EQ(g->scroll_bars, 2);
}

}  // namespace
}  // namespace velmo
