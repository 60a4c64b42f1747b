// The DNA divergence sliding window: the grid's shape and cells, the plot data, and the windows
// against a literal walk over random gapped data in both gap modes.
#include "analyses/divergence/divergence_window.hpp"

#include <random>

#include "divergence_fixture.hpp"
#include "platform/format.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/window_geometry.hpp"

namespace velmo {
namespace {

using test::OpenPopulations;

// Opens small populations written column by column, puts the window length and step in globals,
// and checks the resulting rows as grid text and as plot values. The tests set those globals after
// the data is opened and before the rows are asked for. The random test compares each row with
// LiteralRows(), which rebuilds the windows from the per-site values and the same globals.
class DivergenceWindowTest : public test::DivergenceTest {
 protected:
  static void Window(std::int32_t length, std::int32_t step) {
    SlidingWindowLength = length;
    SlidingWindowStep = step;
  }
};

// Each string is one site, with set 1 left of the bar and set 2 right of it, so four sites and a
// window of 4 give the single window 1-4.
TEST_F(DivergenceWindowTest, OneWindowFillsAPaddedGridWithoutScrollBar) {
  OpenPopulations({"AC|AA", "AA|CC", "AA|AA", "GA|AA"});
  Window(4, 4);
  ShowDivergenceSlidingWindow();
  ASSERT_EQ(BetweenSetsWindowTooBig, 0);
  const ResultGrid* g = result_output().Grid();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->rows, 21);
  EXPECT_EQ(g->cols, 6);
  EXPECT_EQ(g->scroll_bars, 0);
  EXPECT_EQ(g->width, 6750);
  EXPECT_EQ(g->cells[0], (std::vector<std::string>{"Window", "Midpoint", "Pi(1)", "Pi(2)", "Dxy", "Da"}));
  // Window text is right-aligned in 11 characters and the midpoint in 5. Row 2 is already padding,
  // which GraphPointCount does not count.
  EXPECT_EQ(g->cells[1][0], "        1-4");
  EXPECT_EQ(g->cells[1][1], "    2");
  EXPECT_EQ(g->cells[2][0], "");
  EXPECT_EQ(GraphPointCount, 1);
  EXPECT_EQ(GraphKind, 2);
}

TEST_F(DivergenceWindowTest, DaCellsAndPlotValues) {
  EXPECT_EQ(DaCell(0), " 0.00000");
  EXPECT_EQ(DaCell(0.0123), " 0.01230");
  EXPECT_EQ(DaCell(-0.0123), "-0.01230");
  EXPECT_EQ(DaCell(-0.000001), "-0.00000");  // a negative that rounds to zero keeps its sign
  // A set against an identical set: Da < 0 in the grid, 0 in the plot.
  OpenPopulations({"AC|AC", "AA|AA", "CA|CA"});
  ChosenSet2 = 1;
  ExtractTwoSequenceSets();
  ClassifySitesSet1();
  ClassifySitesSet2();
  ComputeSiteDiversitySet1();
  ComputeSiteDiversitySet2();
  ComputeSiteDivergenceBetweenSets();
  Window(3, 3);
  const auto rows = DivergenceWindowRows();
  ASSERT_EQ(rows.size(), 1u);
  // At AC|AC the one pair within each set differs (1), but only 2 of the 4 pairs between the sets
  // do (0.5), so Da is 0.5 - 1 = -0.5 there.
  EXPECT_EQ(rows[0].cells[5].front(), '-');
  EXPECT_EQ(rows[0].da, 0.0f);
}

TEST_F(DivergenceWindowTest, AWindowWithoutNetSitesShowsZeros) {
  OpenPopulations({"A-|AA", "-A|AC", "AC|AA", "AA|GA"});
  // Gap sites count towards the window length here, so sites 1 and 2, both with a gap in set 1,
  // fill the first window and leave it no net site to divide by.
  WindowCountsGapSites = 1;
  Window(2, 2);
  const auto rows = DivergenceWindowRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ((std::vector<std::string>(rows[0].cells.begin() + 2, rows[0].cells.end())),
            (std::vector<std::string>{"0.00000", "0.00000", "0.00000", " 0.00000"}));
}

TEST_F(DivergenceWindowTest, AnElevenCharacterWindowCell) {
  std::vector<std::string> cols(20000, "AA|AA");
  cols[12000] = "AC|AA";
  OpenPopulations(cols);
  RegionStart = 10000;
  Window(10000, 10000);
  const auto rows = DivergenceWindowRows();
  ASSERT_FALSE(rows.empty());
  // The end is 10000 + 10000 - 1 = 19999; two five-digit numbers and the hyphen fill the
  // 11-character cell without padding.
  EXPECT_EQ(rows[0].cells[0], "10000-19999");
}

// The windows by the single calls, each window summed site by site (in extended precision, so
// that the sums are the exact ones to the last place of a double).
std::vector<std::vector<std::string>> LiteralRows() {
  std::vector<std::vector<std::string>> out;
  std::int32_t start = RegionStart;
  for (;;) {
    float net = 0;
    const std::int32_t end = FindWindowEndNetSites(start, SlidingWindowLength, RegionEnd, 2, net);
    const std::int32_t mid = FindWindowMidpointNetSites(start, end, net, 3, 2);
    long double s1 = 0, s2 = 0, sxy = 0;
    for (std::int32_t s = start; s <= end; ++s) {
      // A site of class 5 in either set adds nothing to any of the three sums.
      if (SiteClassSet1(s) == 5 || SiteClassSet2(s) == 5) continue;
      s1 += SiteDiversitySet1(s);
      s2 += SiteDiversitySet2(s);
      sxy += SiteDivergence(s);
    }
    double p1 = 0, p2 = 0, d = 0, a = 0;
    // A window without net sites keeps the four zeros instead of dividing by 0.
    if (net != 0) {
      p1 = static_cast<double>(s1) / net;
      p2 = static_cast<double>(s2) / net;
      d = static_cast<double>(sxy) / net;
      a = NetDivergence(d, p1, p2);
    }
    out.push_back({FormatText(CStr(start) + "-" + CStr(end), "@@@@@@@@@@@"), FormatText(CStr(mid), "@@@@@"),
                   Format(p1, "0.00000"), Format(p2, "0.00000"), Format(d, "0.00000"), DaCell(a)});
    // Tested after the row is added, so the window that reaches the region's end is kept and there
    // is at least one row.
    if (end >= RegionEnd) break;
    start = FindWindowStartAfterStep(start, SlidingWindowStep, RegionEnd, 2);
  }
  return out;
}

TEST_F(DivergenceWindowTest, WindowsAgreeWithALiteralWalk) {
  std::mt19937 rng(103);
  for (int trial = 0; trial < 12; ++trial) {
    std::vector<std::string> cols;
    for (int s = 0; s < 300; ++s) {
      std::string c;
      for (int k = 0; k < 7; ++k) {
        if (k == 3) c += '|';
        const unsigned r = rng() % 20;
        // Only set 2 (k from 3 on) gets gaps, one base in 20; in set 1 the same draw gives an A.
        c += r == 0 && k >= 3 ? '-' : "AACGT"[r % 5];
      }
      cols.push_back(c);
    }
    OpenPopulations(cols);
    WindowCountsGapSites = static_cast<std::int16_t>(trial % 2);
    RegionStart = 1 + static_cast<std::int32_t>(rng() % 20);
    Window(10 + static_cast<std::int32_t>(rng() % 30), 3 + static_cast<std::int32_t>(rng() % 7));
    const auto rows = DivergenceWindowRows();
    const auto literal = LiteralRows();
    // Stops the test on a different row count, since the loop below indexes both lists with r.
    ASSERT_EQ(rows.size(), literal.size());
    for (std::size_t r = 0; r < rows.size(); ++r) ASSERT_EQ(rows[r].cells, literal[r]) << r;
  }
}

}  // namespace
}  // namespace velmo
