// The sliding windows of Pi, Theta and S and of Tajima's D: the walk, the table, the plot data.
#include "analyses/polymorphism/sliding_windows.hpp"

#include <algorithm>
#include <array>
#include <random>

#include "analyses/polymorphism/tajima_critical.hpp"
#include "analyses/polymorphism/tajima_test.hpp"
#include "platform/format.hpp"
#include "polymorphism_fixture.hpp"

namespace velmo {
namespace {

using test::Alignment;
using test::Change;
using test::Lines;
using test::OpenForRun;

class SlidingWindowsTest : public test::PolymorphismTest {
 protected:
  // Both values are shared state that the two reports and the literal walk read, so they must be
  // set before any of these runs.
  static void Window(std::int32_t length, std::int32_t step) {
    SlidingWindowLength = length;
    SlidingWindowStep = step;
  }
  // Dereferences the grid unchecked; call it only after a report that has made one.
  static const ResultGrid& Grid() { return *result_output().Grid(); }
};

// A gap-free alignment of four sequences and `sites` sites with a polymorphism every 7th site.
std::vector<std::string> GapFree(int sites) {
  // The changed sequence rotates with the site: sites 3, 10, 17 and 24 change sequences 4, 3, 2
  // and 1. The new base is G where the base pattern has A, and A elsewhere, so each change really
  // differs from the pattern.
  std::vector<Change> c;
  for (int s = 3; s <= sites; s += 7) c.push_back({1 + s % 4, s, "ACGT"[(s - 1) % 4] == 'A' ? 'G' : 'A'});
  return Alignment(4, sites, c);
}

TEST_F(SlidingWindowsTest, ThirtySevenWindowsOverAThousandSites) {
  OpenForRun(GapFree(1000), 2);
  Window(100, 25);
  WriteSlidingWindowPiTheta();
  ASSERT_EQ(WindowTooBig, 0);
  const ResultGrid& g = Grid();
  // (1000 - 100) / 25 + 1 = 37 windows, and one header row.
  EXPECT_EQ(g.rows, 38);
  EXPECT_EQ(g.scroll_bars, 2);
  EXPECT_EQ(g.Cell(0, 0), "Window");
  EXPECT_EQ(g.Cell(1, 0), "      1-100");
  EXPECT_EQ(g.Cell(1, 1), "   50");
  EXPECT_EQ(g.Cell(2, 0), "     26-125");
  EXPECT_EQ(g.Cell(2, 1), "   75");
  EXPECT_EQ(g.Cell(37, 0), "   901-1000");
  EXPECT_EQ(GraphPointCount, 37);
  EXPECT_EQ(GraphKind, 1);
  // The first index is the plotted column and the second the window, counted from 1. Column 1
  // holds the midpoint, the same number as in the grid cell.
  EXPECT_EQ(GraphData(1, 1), 50.0f);
  EXPECT_EQ(GraphData(1, 2), 75.0f);
  EXPECT_EQ(GraphData.Sites(), 4);      // columns 0 to 4
  EXPECT_EQ(GraphData.Sequences(), 40);  // points 0 to J
  EXPECT_EQ(g.width, 5310);
  EXPECT_EQ(g.col_widths, (std::vector<long>{1650, 950, 920, 920, 520}));
  EXPECT_EQ(g.col_alignment, (std::vector<int>{3, 3, -1, -1, 1}));
  EXPECT_EQ(g.fixed_alignment, (std::vector<int>{3, 3, 3, 3, 3}));
  EXPECT_EQ(host_.GaugeValues().back(), 100);
}

TEST_F(SlidingWindowsTest, ClippedLastWindowAndPadding) {
  OpenForRun(GapFree(110), 2);
  Window(100, 25);
  WriteSlidingWindowPiTheta();
  const ResultGrid& g = Grid();
  // The walk ends with the first window that reaches the region's end. The second window is cut at
  // site 110, so no third one starts at 51.
  EXPECT_EQ(GraphPointCount, 2);
  EXPECT_EQ(g.Cell(2, 0), "     26-110");
  EXPECT_EQ(g.Cell(2, 1), "   68");  // L = 85: the 43rd site is the first count not below 42.5
  EXPECT_EQ(g.rows, 21);             // padded to 20 data rows
  EXPECT_EQ(g.scroll_bars, 0);
  EXPECT_EQ(g.Cell(3, 0), "");
}

TEST_F(SlidingWindowsTest, ThetaOfTenSequences) {
  // n = 10, S = 5, L = 100: a1 = 2.8289683 and theta = 0.0176743.
  std::vector<Change> c;
  // The changes all fall in sequence 1, so each of the five sites is a singleton.
  for (int s = 10; s <= 50; s += 10) c.push_back({1, s, "ACGT"[(s - 1) % 4] == 'A' ? 'C' : 'A'});
  OpenForRun(Alignment(10, 100, c), 2);
  Window(100, 100);
  WriteSlidingWindowPiTheta();
  EXPECT_EQ(Grid().Cell(1, 3), "0.01767");
  EXPECT_EQ(Grid().Cell(1, 4), "   5");
  EXPECT_EQ(Grid().Cell(1, 2), "0.01000");  // five singletons: k = 5 x 0.2
}

// A positive value below 10 gets a leading space where the minus sign would stand. The cells
// checked here are thus all seven characters wide and line up in the column.
TEST_F(SlidingWindowsTest, DCells) {
  EXPECT_EQ(TestStatisticCell(0.1234), " 0.1234");
  EXPECT_EQ(TestStatisticCell(-0.1234), "-0.1234");
  EXPECT_EQ(TestStatisticCell(12.3456), "12.3456");
  EXPECT_EQ(TestStatisticCell(0), " 0.0000");
  // A negative D that rounds to zero keeps its sign, as the number masks do.
  EXPECT_EQ(TestStatisticCell(-0.00001), "-0.0000");
}

TEST_F(SlidingWindowsTest, TajimaWindowWithoutPolymorphismAndTheLegend) {
  // Sites 1-50 invariable, a polymorphism at 75 and 80.
  OpenForRun(Alignment(4, 100, {{1, 75, 'A'}, {2, 80, 'T'}, {3, 80, 'T'}}), 5);
  // The critical limits must be filled in before the report asks for significance marks.
  InitTajimaDCriticalTable();
  Window(50, 50);
  WriteSlidingWindowTajimaD(false);
  const ResultGrid& g = Grid();
  EXPECT_EQ(g.Cell(1, 0), "       1-50");
  // A window without polymorphism shows D as 0 with an empty mark, and its plotted value is 0 too,
  // so the curve has no hole.
  EXPECT_EQ(g.Cell(1, 2), " 0.0000");
  EXPECT_EQ(g.Cell(1, 3), "");
  EXPECT_EQ(GraphData(2, 1), 0.0f);
  EXPECT_NE(g.Cell(2, 2), " 0.0000");
  EXPECT_EQ(GraphKind, 5);
  EXPECT_EQ(g.width, 4390);
  EXPECT_EQ(g.col_alignment, (std::vector<int>{3, 3, 7, -1}));
  const auto lines = Lines(Text());
  EXPECT_EQ(lines.back(), "   n.d., not determined;  # P<0.10;  * P<0.05;  ** P<0.01;  *** P<0.001");
  // The option heading is looked up from the end of the text, so the check does not depend on the
  // length of the summary before it.
  EXPECT_EQ(lines[lines.size() - 5], "");
  EXPECT_EQ(lines[lines.size() - 4], " Sliding Window Option");
}

TEST_F(SlidingWindowsTest, MutationsOptionCountsTheExtraVariants) {
  // One three-variant site: S = 1 from sites, S = 2 from mutations.
  OpenForRun(Alignment(6, 20, {{1, 5, 'C'}, {2, 5, 'G'}, {3, 5, 'G'}}), 5);
  InitTajimaDCriticalTable();
  Window(20, 20);
  const TajimaConstants c = ComputeTajimaConstants(6);
  // Site 5 is the only polymorphic one, so its diversity is the whole k. Both calls share this k,
  // and only the count changes: three variants are one segregating site but two mutations.
  const double k = SiteDiversitySet1(5);
  WriteSlidingWindowTajimaD(true);
  EXPECT_EQ(Grid().Cell(1, 2), TestStatisticCell(TajimaD(c, k, 2)));
  WriteSlidingWindowTajimaD(false);
  EXPECT_EQ(Grid().Cell(1, 2), TestStatisticCell(TajimaD(c, k, 1)));
}

TEST_F(SlidingWindowsTest, StepEqualToLengthAndRegion) {
  OpenForRun(GapFree(60), 2);
  Window(60, 60);
  WriteSlidingWindowPiTheta();
  // The first window already reaches the region's end, so the walk stops before it advances.
  EXPECT_EQ(GraphPointCount, 1);
  EXPECT_EQ(Grid().Cell(1, 0), "       1-60");
}

TEST_F(SlidingWindowsTest, ClippedLastWindowOfGapSitesOnly) {
  // Sites 41-50 have a gap in sequence 2; with gaps counted, the last window 41-50 has L = 0.
  std::vector<Change> c{{1, 7, 'T'}};
  for (int s = 41; s <= 50; ++s) c.push_back({2, s, '-'});
  OpenForRun(Alignment(4, 50, c), 2);
  // With gap sites counted, windows are measured in plain positions: 1-20, 21-40 and 41-50. The
  // last has no net site, so the midpoint falls back to its first site, and Pi is written as 0
  // rather than divided by zero.
  WindowCountsGapSites = 1;
  Window(20, 20);
  WriteSlidingWindowPiTheta();
  ASSERT_EQ(GraphPointCount, 3);
  const ResultGrid& g = Grid();
  EXPECT_EQ(g.Cell(3, 0), "      41-50");
  EXPECT_EQ(g.Cell(3, 1), "   41");
  EXPECT_EQ(g.Cell(3, 2), "0.00000");
  EXPECT_EQ(g.Cell(3, 4), "   0");
}

// --- The walk as the window steps describe it, site by site, for the comparison below. ---
bool Net(std::int32_t s) { return SiteClassSet1(s) != 5; }
// Returns the window's last site and, through net, its number of net sites. When gap sites are not
// counted, the window grows until it holds length net sites or meets RegionEnd. The whole window
// is recounted at every step, which is slow but leaves no running total to get wrong.
std::int32_t LiteralEnd(std::int32_t start, std::int32_t length, float& net) {
  std::int32_t last = std::min(start + length - 1, RegionEnd);
  auto count = [&] {
    std::int32_t n = 0;
    for (std::int32_t s = start; s <= last; ++s) n += Net(s);
    return n;
  };
  if (WindowCountsGapSites == 0)
    while (last < RegionEnd && count() < length) ++last;
  net = static_cast<float>(count());
  return last;
}
// Finds the next start. The count includes prev itself, hence step + 1: without gaps, prev = 1 and
// step = 25 give 26, and sites 1 to 26 are 26 net sites. RegionEnd caps the result.
std::int32_t LiteralAdvance(std::int32_t prev, std::int32_t step) {
  std::int32_t j = std::min(prev + step, RegionEnd);
  auto count = [&] {
    std::int32_t n = 0;
    for (std::int32_t s = prev; s <= j; ++s) n += Net(s);
    return n;
  };
  if (WindowCountsGapSites == 0)
    while (j < RegionEnd && count() < step + 1) ++j;
  return j;
}
// Returns the first site at which the running net count reaches half of l. The loop has no upper
// bound, so l must be the net count of the window that begins at first; then a positive l makes it
// stop inside that window.
std::int32_t LiteralMidpoint(std::int32_t first, float l) {
  if (l == 0) return first;
  const float half = l / 2;
  std::int32_t n = 0;
  for (std::int32_t i = first;; ++i) {
    n += Net(i);
    if (static_cast<float>(n) >= half) return i;
  }
}

// One entry per window for both reports: the rows as grid text, the points as the floats given to
// the plot.
struct LiteralWindows {
  std::vector<std::vector<std::string>> pi_rows, d_rows;
  std::vector<std::array<float, 4>> pi_points;
  std::vector<std::array<float, 2>> d_points;
};

// Computes both tables in one pass per window, directly from the site classes and diversities. It
// reads the same shared region, window and gap settings as the reports, so those must not change
// between this call and theirs.
LiteralWindows WalkLiterally(bool total_mutations) {
  LiteralWindows out;
  const std::int32_t n = Set1SequenceCount;
  double a1 = 0;
  for (int i = 1; i < n; ++i) a1 += 1.0 / i;
  const TajimaConstants c = ComputeTajimaConstants(n);
  std::int32_t start = RegionStart;
  for (;;) {
    float l = 0;
    const std::int32_t last = LiteralEnd(start, SlidingWindowLength, l);
    const std::int32_t mid = LiteralMidpoint(start, l);
    double d = 0, k = 0;
    std::int32_t s = 0, variable = 0, extra = 0;
    // Two counts are kept because the tables differ in their source: S in the Pi table comes from
    // sites with positive diversity, S for Tajima's D from sites whose class is not 0. Class 5
    // sites enter neither.
    for (std::int32_t i = start; i <= last; ++i) {
      const std::int16_t cl = SiteClassSet1(i);
      if (cl == 5) continue;
      d += SiteDiversitySet1(i);
      if (SiteDiversitySet1(i) > 0) ++s;
      if (cl != 0) {
        ++variable;
        k += SiteDiversitySet1(i);
      }
      // A site with three variants carries one mutation more than its single segregating site, and
      // one with four variants carries two more.
      extra += cl == 4 ? 2 : cl == 3 ? 1 : 0;
    }
    const double pi = l == 0 ? 0 : d / l;
    const double theta = l == 0 ? 0 : s / (a1 * l);
    const std::string range = FormatText(std::to_string(start) + "-" + std::to_string(last), "@@@@@@@@@@@");
    const std::string midpoint = FormatText(std::to_string(mid), "@@@@@");
    out.pi_rows.push_back({range, midpoint, Format(pi, "0.00000"), Format(theta, "0.00000"), FormatText(std::to_string(s), "@@@@")});
    out.pi_points.push_back({static_cast<float>(mid), static_cast<float>(pi), static_cast<float>(theta), static_cast<float>(s)});
    const std::int32_t sd = variable + (total_mutations ? extra : 0);
    const double dd = sd == 0 ? 0 : TajimaD(c, k, sd);
    out.d_rows.push_back({range, midpoint, TestStatisticCell(dd), sd == 0 ? "" : TajimaDSignificanceMark(dd)});
    out.d_points.push_back({static_cast<float>(mid), static_cast<float>(dd)});
    // Tested after the rows are stored, so a clipped last window is still reported, and before the
    // advance, so no window starts beyond it.
    if (last >= RegionEnd) break;
    start = LiteralAdvance(start, SlidingWindowStep);
  }
  return out;
}

TEST_F(SlidingWindowsTest, SameAsTheLiteralWalkOnRandomGappedData) {
  // The fixed seed makes every run compare the same alignments.
  std::mt19937 rng(2024);
  int compared = 0;
  for (int round = 0; round < 24; ++round) {
    const int n = 4 + static_cast<int>(rng() % 9);
    const int sites = 80 + static_cast<int>(rng() % 400);
    std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(sites), 'A'));
    // Seven of the twelve letters are A, and a sixth of the cells are a gap or missing data. One
    // such cell excludes its site, so with up to twelve sequences many sites drop out and the
    // windows must stretch.
    for (auto& r : rows)
      for (char& ch : r) ch = "AAAAAAACGT-?"[rng() % 12];
    OpenForRun(rows, 5);
    InitTajimaDCriticalTable();
    RegionStart = 1 + static_cast<int>(rng() % 20);
    RegionEnd = sites - static_cast<int>(rng() % 20);
    const std::int32_t region = RegionEnd - RegionStart + 1;
    // The length is at most 90 and fits the region, which has at least 61 - 20 + 1 = 42 sites. The
    // step lies between 1 and the length, so a zero step cannot arise.
    SlidingWindowLength = 1 + static_cast<std::int32_t>(rng() % static_cast<unsigned>(std::min(region, 90)));
    SlidingWindowStep = 1 + static_cast<std::int32_t>(rng() % static_cast<unsigned>(SlidingWindowLength));
    // Gap counting alternates each round and the mutation option every two rounds, so the 24
    // rounds cover each of the four combinations six times.
    WindowCountsGapSites = static_cast<std::int16_t>(round % 2);
    const bool mutations = round % 4 >= 2;
    const LiteralWindows want = WalkLiterally(mutations);

    WriteSlidingWindowPiTheta();
    ASSERT_EQ(WindowTooBig, 0) << round;
    ASSERT_EQ(GraphPointCount, static_cast<std::int32_t>(want.pi_rows.size())) << round;
    for (std::size_t r = 0; r < want.pi_rows.size(); ++r) {
      // Text and floats are compared exactly, without tolerance, so a different order of summation
      // in the reports could already show up here.
      ASSERT_EQ(Grid().cells[r + 1], want.pi_rows[r]) << round << " row " << r + 1;
      for (long col = 1; col <= 4; ++col)
        ASSERT_EQ(GraphData(col, static_cast<long>(r + 1)), want.pi_points[r][static_cast<std::size_t>(col - 1)]) << round;
    }
    WriteSlidingWindowTajimaD(mutations);
    ASSERT_EQ(AnalysisFailed, 0) << round;
    ASSERT_EQ(GraphPointCount, static_cast<std::int32_t>(want.d_rows.size())) << round;
    for (std::size_t r = 0; r < want.d_rows.size(); ++r) {
      ASSERT_EQ(Grid().cells[r + 1], want.d_rows[r]) << round << " row " << r + 1;
      for (long col = 1; col <= 2; ++col)
        ASSERT_EQ(GraphData(col, static_cast<long>(r + 1)), want.d_points[r][static_cast<std::size_t>(col - 1)]) << round;
    }
    compared += static_cast<int>(want.pi_rows.size());
  }
  // Guards against the comparison passing on too few windows.
  EXPECT_GT(compared, 200);
}

TEST_F(SlidingWindowsTest, AFailureIsOutputTooBig) {
  OpenForRun(GapFree(100), 2);
  DataFileShortName = "/data/x.fas";
  Window(10, 0);  // a step of 0 never reaches the walk from the dialog; here it divides by zero
  WriteSlidingWindowPiTheta();
  EXPECT_EQ(WindowTooBig, 1);
  EXPECT_EQ(AnalysisFailed, 1);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].text,
            "Input data file: /data/x.fas\r\rOutput too big.  Can't display it.\rTry to increase the step size (Sliding "
            "window)");
  // Cleared so that the flag checked next can only come from the Tajima report, which has its own
  // message for the same bad step.
  AnalysisFailed = 0;
  WriteSlidingWindowTajimaD(false);
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(host_.Messages().back().text, "Error computing Tajima's Test in SW: ");
}

}  // namespace
}  // namespace velmo
