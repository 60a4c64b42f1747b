#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>
#include <random>

#include "data/nucleotide_code.hpp"
#include "analyses/neutrality/fu_li_critical.hpp"
#include "analyses/neutrality/neutrality_fixture.hpp"
#include "analyses/neutrality/outgroup_tests.hpp"
#include "analyses/polymorphism/sliding_windows.hpp"
#include "platform/format.hpp"
#include "data/sequence_sets.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/window_geometry.hpp"

namespace velmo {
namespace {

class OutgroupTest : public test::PolymorphismTest {
 protected:
  // The rows of the ingroup, then the outgroup (one row) and any further rows of set 2.
  void Open(const std::vector<std::string>& rows, int mode, int set2_rows = 1) {
    test::OpenAlignment(rows);
    DataFileShortName = "/data/test.fas";
    AnalysisCode = 1012;
    AnalysisNumSites = NumSites;
    RegionStart = 1;
    RegionEnd = NumSites;
    const int n = static_cast<int>(rows.size()) - set2_rows;
    std::vector<int> in(static_cast<std::size_t>(n)), out(static_cast<std::size_t>(set2_rows));
    std::iota(in.begin(), in.end(), 1);
    std::iota(out.begin(), out.end(), n + 1);
    ClearSequenceSets();
    test::AppendSet("ingroup", in);
    test::AppendSet("outgroup", out);
    ChosenSet1 = 1;
    ChosenSet2 = 2;
    UseSegregatingSites = static_cast<std::int16_t>(mode);
    AnalysisSubMode = 0;
  }
  // The sets as the start step leaves them for the run.
  void Prepare() {
    ExtractTwoSequenceSets();
    ClassifySitesSet1();
    ClassifySitesSet2();
    ComputeSiteDiversitySet1();
    InitFuLiCriticalTables();
    AnalysisSampleSize = Set1SequenceCount;
    AmbiguousOutgroupSites.clear();
    AmbiguousOutgroupListClosed = 0;
  }
  struct Statistics {
    OutgroupRegion counts;
    double d = 0, f = 0, h = 0;
  };
  Statistics Compute() {
    Prepare();
    Statistics st;
    st.counts = CountOutgroupRegion();
    const OutgroupTestConstants k = ComputeOutgroupTestConstants(Set1SequenceCount);
    const std::int64_t eta = UseSegregatingSites == 1 ? st.counts.s : st.counts.eta;
    if (st.counts.s > 0) {
      st.d = ComputeFuLiD(eta, st.counts.eta_e, k.a_n, k.u_d, k.v_d);
      st.f = ComputeFuLiF(st.counts.k, eta, st.counts.eta_e, k.u_f, k.v_f);
    }
    AmbiguousOutgroupListClosed = 1;
    st.h = ComputeFayWuH();
    return st;
  }
  std::vector<std::string> Report() const { return test::Lines(Text()); }
};

TEST_F(OutgroupTest, ConstantsForFourSequences) {
  const OutgroupTestConstants k = ComputeOutgroupTestConstants(4);
  EXPECT_NEAR(k.a_n, 1.833333, 5e-7);
  EXPECT_NEAR(k.b_n, 1.361111, 5e-7);
  EXPECT_NEAR(k.c_n, 0.444444, 5e-7);
  EXPECT_NEAR(k.u_d, 0.703268, 5e-7);
  EXPECT_NEAR(k.v_d, 0.130065, 5e-7);
  EXPECT_NEAR(k.u_f, 0.219489, 5e-7);
  EXPECT_NEAR(k.v_f, 0.043137, 5e-7);
}

// One site of four ingroup sequences and its outgroup, in both counting modes.
TEST_F(OutgroupTest, SingleSites) {
  struct Case {
    const char* column;  // four ingroup nucleotides, then the outgroup
    int mode;
    std::int64_t s, eta_s, eta_e;
    double h;
  };
  const Case cases[] = {
      {"AAGTA", 0, 1, 2, 2, 0.666667},  // two derived singletons
      {"AAGTA", 1, 1, 1, 1, 0.0},       // merged: one variant carried by two
      {"AAAGG", 0, 1, 1, 0, -1.0},      // the singleton is the outgroup's: A derived, frequency 3
      {"AAAGG", 1, 1, 1, 0, -1.0},
      {"CCCCT", 0, 0, 0, 0, 0.0},       // fixed difference: frequency n leaves H alone
      {"AGAGC", 0, 0, 0, 0, 0.0},       // outgroup absent from the ingroup: not used
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows;
    for (int q = 0; q < 5; ++q) rows.emplace_back(1, c.column[q]);
    Open(rows, c.mode);
    const Statistics st = Compute();
    EXPECT_EQ(st.counts.s, c.s) << c.column << c.mode;
    EXPECT_EQ(st.counts.eta_s, c.eta_s) << c.column << c.mode;
    EXPECT_EQ(st.counts.eta_e, c.eta_e) << c.column << c.mode;
    EXPECT_NEAR(st.h, c.h, 5e-7) << c.column << c.mode;
  }
  // The derived variants of one site, as the per-site work array receives them.
  UseSegregatingSites = 0;
  std::vector<std::int64_t> codes = {0, EncodeNucleotide('A'), EncodeNucleotide('A'), EncodeNucleotide('G'),
                                     EncodeNucleotide('T')};
  AddDerivedAlleleCounts(EncodeNucleotide('A'), codes);
  EXPECT_EQ(codes, (std::vector<std::int64_t>{0, 2, 0, 0, 0}));
  UseSegregatingSites = 1;
  codes = {0, 0, 0, 2, 3};
  AddDerivedAlleleCounts(0, codes);
  EXPECT_EQ(codes, (std::vector<std::int64_t>{0, 0, 1, 0, 0}));
}

// The hand fixture. Ingroup of four, outgroup last; per site (ingroup / outgroup):
//   1 A A G T / A  class 3, used: singletons G, T (2), both external (2); derived G 1, T 1
//   2 A A A G / G  class 1, used: singleton G is the outgroup's: external 0; derived A 3
//   3 A G A G / C  class 2, outgroup absent: listed once, flag -1, not counted
//   4 C C C C / T  class 0, used: derived C carried by all four, outside H
//   5 A A A A / -  gap in the outgroup: left out (flag -5), not a net site
//   6 A - A A / A  gap in the ingroup: left out, not a net site
// Mutations: S 2, Eta 3, Eta(s) 3, Eta(e) 2, k 0.833333 + 0.5, net 4; squares 1 + 1 + 9 = 11,
// products 3 + 3 + 3 = 9: H = (18 - 22) / 12. Segregating sites: Eta(s) 2, Eta(e) 1; site 1 is
// one variant of frequency 2: squares 4 + 9, products 4 + 3: H = (14 - 26) / 12 = -1.
TEST_F(OutgroupTest, HandFixture) {
  const std::vector<std::string> rows = {"AAACAA", "AAGCA-", "GAACAA", "TGGCAA", "AGCT-A"};
  for (int mode : {0, 1}) {
    Open(rows, mode);
    const Statistics st = Compute();
    EXPECT_EQ(st.counts.s, 2);
    EXPECT_EQ(st.counts.eta, 3);
    EXPECT_EQ(st.counts.eta_s, mode == 0 ? 3 : 2);
    EXPECT_EQ(st.counts.eta_e, mode == 0 ? 2 : 1);
    EXPECT_NEAR(st.counts.k, 4.0 / 3.0, 1e-12);
    EXPECT_EQ(st.counts.net, 4);
    EXPECT_NEAR(st.h, mode == 0 ? -1.0 / 3.0 : -1.0, 1e-12);
    EXPECT_EQ(AmbiguousOutgroupSites, (std::vector<std::int32_t>{3}));
    const std::vector<std::int16_t> flags = {0, 0, 0, -1, 0, -5, -5};
    for (std::int32_t s = 0; s <= 6; ++s) EXPECT_EQ(OutgroupSiteFlags(s), flags[static_cast<std::size_t>(s)]) << s;
    EXPECT_NEAR(ComputeFayWuHWindow(1, 6), st.h, 1e-15);
    EXPECT_NEAR(ComputeFayWuHWindow(2, 2), -1.0, 1e-15);
  }
  // The whole run: the ambiguous site listed once, the set names and the outgroup's name.
  Open(rows, 0);
  GapExclusionMode(1) = 1;
  StartFuLiOutgroupTest();
  ASSERT_EQ(AnalysisFailed, 0);
  const std::vector<std::string> lines = Report();
  ASSERT_GE(lines.size(), 36u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], " Input Data File: /data/test.fas");
  EXPECT_EQ(lines[2], " Selected region: 1-6     Number of sites: 6");
  EXPECT_EQ(lines[3], " Total sites (excluding alignment gaps): 4");
  EXPECT_EQ(lines[5], " Intraspecific Data: ingroup");
  EXPECT_EQ(lines[6], "    Number of sequences: 4");
  EXPECT_EQ(lines[7], " Interspecific Data: outgroup");
  EXPECT_EQ(lines[9], "       Sequence used: s5                  ");
  EXPECT_EQ(lines[13], " Number of positions with ambiguous information in outgroup: 1");
  EXPECT_EQ(lines[14], "   Site Positions:  3");
  EXPECT_EQ(lines[15], " Number of segregating sites, S: 2");
  EXPECT_EQ(lines[20], " Average number of pairwise nucleotide differences, k: 1.333");
  EXPECT_EQ(lines[21], " Nucleotide diversity, Pi: 0.33333");
  EXPECT_EQ(lines[32], " Fay and Wu's H test statistic, FW-H: -0.33333");
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(lines[lines.size() - 2], " Calculation using the total number of mutations");
}

// Part of the report: the example of one used site of A, A, G, T with outgroup A.
TEST_F(OutgroupTest, OneSiteReportInBothModes) {
  struct Case {
    int mode;
    const char *eta_e, *eta_s, *theta, *d, *f;
  };
  const Case cases[] = {
      {0, " Total number of mutations in external branches, Eta(e): 2", " Total number of singleton mutations, Eta(s): 2",
       " Theta estimated from Eta: 1.091", " Fu and Li's D test statistic, FL-D: -1.20069",
       " Fu and Li's F test statistic, FL-F: -1.49190"},
      {1, " Total number of segregating sites in external branches, Eta(e): 1",
       " Total number of singleton segregating sites, Eta(s): 1", " Theta estimated from S: 0.545",
       " Fu and Li's D test statistic, FL-D: -0.91287", " Fu and Li's F test statistic, FL-F: -0.32522"},
  };
  for (const Case& c : cases) {
    Open({"A", "A", "G", "T", "A"}, c.mode);
    StartFuLiOutgroupTest();
    ASSERT_EQ(AnalysisFailed, 0);
    const std::vector<std::string> l = Report();
    EXPECT_EQ(l[13], " Number of segregating sites, S: 1");
    EXPECT_EQ(l[14], " Total number of mutations, Eta: 2");
    EXPECT_EQ(l[15], c.eta_e);
    EXPECT_EQ(l[16], c.eta_s);
    EXPECT_EQ(l[18], " Average number of pairwise nucleotide differences, k: 0.833");
    EXPECT_EQ(l[22], " Theta estimated from Eta(e): " + std::string(c.mode == 0 ? "2.000" : "1.000"));
    EXPECT_EQ(l[23], c.theta);
    EXPECT_EQ(l[25], c.d);
    EXPECT_EQ(l[27], c.f);
  }
}

TEST_F(OutgroupTest, AmbiguousPositionsWrap) {
  // 30 sites where the ingroup is A/G and the outgroup C, then one used site.
  std::vector<std::string> rows = {std::string(31, 'A'), std::string(31, 'A'), std::string(31, 'G'),
                                   std::string(31, 'G'), std::string(31, 'C')};
  rows[4][30] = 'A';
  Open(rows, 0);
  StartFuLiOutgroupTest();
  const std::vector<std::string> l = Report();
  EXPECT_EQ(l[13], " Number of positions with ambiguous information in outgroup: 30");
  EXPECT_EQ(l[14], "   Site Positions:  1 2 3 4 5 6 7 8 9 10 11 12 13");
  EXPECT_EQ(l[15], "           14 15 16 17 18 19 20 21 22 23 24 25 26 27");
  EXPECT_EQ(l[16], "           28 29 30");
  EXPECT_EQ(l[17], " Number of segregating sites, S: 1");
  EXPECT_EQ(AmbiguousOutgroupSites.size(), 30u);
}

TEST_F(OutgroupTest, NoPolymorphismAndGapExclusion) {
  Open({"AC-", "AC-", "AC-", "AT-"}, 0);
  GapExclusionMode(1) = 2;
  StartFuLiOutgroupTest();
  ASSERT_EQ(AnalysisFailed, 0);
  const std::vector<std::string> l = Report();
  EXPECT_EQ(l[4], " Sites with alignment gaps in the complete data file have been excluded");
  const std::string text = Text();
  EXPECT_NE(text.find(" There are no polymorphisms in the selected region !!!"), std::string::npos);
  EXPECT_EQ(text.find(" Fay and Wu's H"), std::string::npos);
  EXPECT_NE(text.find(" Nucleotide diversity, Pi: 0.00000"), std::string::npos);
}

TEST_F(OutgroupTest, Refusals) {
  struct Case {
    std::vector<int> set1, set2;
    const char* text;  // empty: the run goes on
  };
  const Case cases[] = {
      {{}, {}, "There are 0 included sequences. Can't compute the Fu and Li tests with outgroup."},
      {{1, 2, 3}, {}, "There is only one population with included sequences. Can't compute the Fu and Li tests with outgroup."},
      {{}, {4}, "There is only one population with included sequences. Can't compute the Fu and Li tests with outgroup."},
      {{1, 2}, {4}, "Three or more sequences are needed in the intraspecific data to compute the Fu and Li tests with outgroup."},
      {{1, 2, 3}, {4}, ""},
      {{1, 2, 3, 4}, {}, ""},  // one set chosen in both lists
  };
  for (const Case& c : cases) {
    ResetProgramState();
    InitAnalysisNamesAndPrinterFont();
    host_.Clear();
    test::OpenAlignment({"AAG", "ACG", "GAG", "AAA"});
    AnalysisNumSites = NumSites;
    RegionStart = 1;
    RegionEnd = 3;
    test::AppendSet("one", c.set1);
    test::AppendSet("two", c.set2);
    ChosenSet1 = 1;
    ChosenSet2 = c.set2.empty() && !c.set1.empty() && c.set1.size() == 4 ? 1 : 2;
    StartFuLiOutgroupTest();
    if (*c.text == 0) {
      EXPECT_EQ(AnalysisFailed, 0);
      EXPECT_TRUE(host_.Messages().empty());
      EXPECT_FALSE(Text().empty());
      continue;
    }
    EXPECT_EQ(AnalysisFailed, 1);
    ASSERT_EQ(host_.Messages().size(), 1u) << c.text;
    EXPECT_EQ(host_.Messages()[0].text, c.text);
    EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Information);
    EXPECT_TRUE(Text().empty());
  }
}

// D, F and H against libsequence (mutations mode; on these fixtures every site has two states
// but L4's), and the counts it reports. L2 (16,000 sequences) and L3 (40,000 singletons of one
// frequency) overflowed the 16- and 32-bit counts.
TEST_F(OutgroupTest, MatchesLibsequence) {
  int checked = 0;
  std::string opened;
  Statistics st;
  for (const test::Expected& e : test::ExpectedValues()) {
    if (e.outgroup != "outgroup") continue;
    if (e.fixture != opened) {
      Open(test::FixtureRows(e.fixture, true), 0);
      st = Compute();
      opened = e.fixture;
    }
    double got = 0;
    if (e.statistic == "D") got = st.d;
    else if (e.statistic == "F") got = st.f;
    else if (e.statistic == "H" || e.statistic == "H (total number of mutations)") got = st.h;
    else if (e.statistic == "S") got = static_cast<double>(st.counts.s);
    else if (e.statistic == "Eta") got = static_cast<double>(st.counts.eta);
    else if (e.statistic == "Eta(s)") got = static_cast<double>(st.counts.eta_s);
    else if (e.statistic == "Eta(e)") got = static_cast<double>(st.counts.eta_e);
    else if (e.statistic == "k") got = st.counts.k;
    else continue;
    EXPECT_NEAR(got, e.value, 1e-8 * std::abs(e.value)) << e.fixture << " " << e.statistic;
    ++checked;
  }
  EXPECT_EQ(checked, 40);
  Open(test::RuleFixture("rule L4", true), 1);
  EXPECT_NEAR(Compute().h, 4285.714286, 1e-6);
}

// The outgroup window walk written out plainly.
struct PlainRows {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::array<float, 4>> points;
};
PlainRows PlainOutgroupWalk(const OutgroupTestConstants& k) {
  const bool seg = UseSegregatingSites == 1;
  PlainRows out;
  std::int32_t start = RegionStart;
  for (;;) {
    float net = 0;
    const std::int32_t end = FindWindowEndSkippingGaps(start, SlidingWindowLength, RegionEnd, net, GapSites::Set1OrSet2);
    const std::int32_t mid = FindWindowMidpointSite(start, end, net, GapSites::Set1OrSet2);
    std::int64_t s = 0, three = 0, four = 0, eta_e = 0, surplus = 0;
    long double kk = 0;  // extended precision: as exact as the program's compensated sums
    for (std::int32_t site = start; site <= end; ++site) {
      const int c1 = SiteClassSet1(site);
      if (c1 == 5 || SiteClassSet2(site) == 5 || c1 == 0) continue;
      if (c1 != 4 && !IsOutgroupStateInformative(site)) continue;
      ++s;
      kk += SiteDiversitySet1(site);
      if (c1 != 2) {
        const std::int64_t e = CountExternalMutationsAtSite(site);
        eta_e += e;
        if (c1 >= 3 && e > 1) surplus += e - 1;
      }
      if (c1 == 3) ++three;
      if (c1 == 4) ++four;
    }
    const std::int64_t eta = s + three + 2 * four;
    if (seg) eta_e -= surplus;
    double d = 0, f = 0;
    if (s > 0) {
      d = ComputeFuLiD(seg ? s : eta, eta_e, k.a_n, k.u_d, k.v_d);
      f = ComputeFuLiF(static_cast<double>(kk), seg ? s : eta, eta_e, k.u_f, k.v_f);
    }
    const double h = ComputeFayWuHWindow(start, end);
    std::string range = CStr(start) + "-" + CStr(end);
    if (range.size() < 11) range.insert(0, 11 - range.size(), ' ');
    std::string m = CStr(mid);
    if (m.size() < 5) m.insert(0, 5 - m.size(), ' ');
    out.rows.push_back({range, m, TestStatisticCell(d), GetFuLiDSignificance(d), TestStatisticCell(f),
                        GetFuLiFSignificance(f), TestStatisticCell(h)});
    out.points.push_back({static_cast<float>(mid), static_cast<float>(d), static_cast<float>(f), static_cast<float>(h)});
    if (end >= RegionEnd) break;
    start = AdvanceWindowStartSkippingGaps(start, SlidingWindowStep, RegionEnd, GapSites::Set1OrSet2);
  }
  return out;
}

TEST_F(OutgroupTest, WindowsMatchThePlainWalk) {
  std::mt19937 rng(12);
  const char bases[] = "ACGT";
  for (int round = 0; round < 6; ++round) {
    const int n = 4 + round * 2, sites = 500;
    std::vector<std::string> rows(static_cast<std::size_t>(n + 1), std::string(sites, 'A'));
    for (int s = 0; s < sites; ++s) {
      const int kind = static_cast<int>(rng() % 8);
      for (int q = 0; q <= n; ++q) {
        char& ch = rows[static_cast<std::size_t>(q)][static_cast<std::size_t>(s)];
        if (kind == 0 && rng() % 4 == 0) ch = '-';
        else if (kind <= 3) ch = bases[rng() % (kind == 1 ? 2 : 4)];
        else if (kind == 4 && q == n) ch = 'T';
      }
    }
    Open(rows, round % 2);
    WindowCountsGapSites = static_cast<std::int16_t>(round / 2 % 2);
    SlidingWindowLength = 30 + round * 11;
    SlidingWindowStep = 7 + round;
    (void)Compute();
    const OutgroupTestConstants k = ComputeOutgroupTestConstants(n);
    const PlainRows plain = PlainOutgroupWalk(k);
    RunFuLiOutgroupSlidingWindow(k.a_n, k.u_d, k.v_d, k.u_f, k.v_f);
    ASSERT_EQ(AnalysisFailed, 0);
    const ResultGrid* g = result_output().Grid();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(GraphPointCount, static_cast<std::int32_t>(plain.rows.size())) << round;
    EXPECT_EQ(GraphKind, 7);
    for (std::size_t r = 0; r < plain.rows.size(); ++r) {
      for (std::size_t c = 0; c < 7; ++c)
        EXPECT_EQ(g->Cell(static_cast<long>(r + 1), static_cast<long>(c)), plain.rows[r][c]) << round << " " << r << " " << c;
      for (long c = 0; c < 4; ++c) EXPECT_EQ(GraphData(c + 1, static_cast<long>(r + 1)), plain.points[r][static_cast<std::size_t>(c)]);
    }
  }
}

TEST_F(OutgroupTest, WindowTableSizes) {
  // Region 1 to 100, window 50, step 10: 10 planned, 6 windows, MinGridRows + 1 rows in all.
  std::vector<std::string> rows(5, std::string(100, 'A'));
  rows[0][10] = 'G';
  Open(rows, 0);
  (void)Compute();
  SlidingWindowLength = 50;
  SlidingWindowStep = 10;
  const OutgroupTestConstants k = ComputeOutgroupTestConstants(4);
  RunFuLiOutgroupSlidingWindow(k.a_n, k.u_d, k.v_d, k.u_f, k.v_f);
  const ResultGrid* g = result_output().Grid();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(GraphPointCount, 6);
  EXPECT_EQ(g->rows, MinGridRows + 1);
  EXPECT_EQ(g->scroll_bars, 0);
  EXPECT_EQ(g->width, 6940);
  EXPECT_EQ(g->cells[0], (std::vector<std::string>{"Window", "Midpoint", "FL-D", "Sign", "FL-F", "Sign", "FW-H"}));
  EXPECT_EQ(g->Cell(6, 0), "     51-100");
  EXPECT_EQ(g->Cell(6, 2), " 0.0000");  // no used polymorphic site
  EXPECT_EQ(g->Cell(6, 6), " 0.0000");
  // 40 planned windows over 400 sites; gaps in the outgroup widen the steps to fewer windows.
  rows.assign(5, std::string(400, 'A'));
  rows[0][5] = 'G';
  for (int s = 0; s < 400; s += 8) rows[4][static_cast<std::size_t>(s)] = '-';
  Open(rows, 0);
  WindowCountsGapSites = 0;
  (void)Compute();
  SlidingWindowLength = 10;
  SlidingWindowStep = 10;
  RunFuLiOutgroupSlidingWindow(k.a_n, k.u_d, k.v_d, k.u_f, k.v_f);
  g = result_output().Grid();
  EXPECT_EQ(PlannedWindowCount(), 40);
  EXPECT_EQ(GraphPointCount, 35);  // rows 40 down to 36 removed
  EXPECT_EQ(g->rows, 36);
  EXPECT_EQ(g->scroll_bars, 2);
}

}  // namespace
}  // namespace velmo
