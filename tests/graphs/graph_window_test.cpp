/*
 * Drives a graph window by its menu commands and checks what it draws, which a recording surface
 * and printer keep as lines of text. A test fills the program's global data and settings, opens a
 * window, chooses a graph and then reads the recorded calls, the labels and the points the window
 * cached. The first choice of a graph draws from the data and fills the cache; later choices
 * replay from it, so the order of the choices matters. The globals are shared by the whole
 * program, which is why the fixture resets them on both sides of a test.
 */
#include "graphs/graph_window.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cctype>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>
#include <memory>
#include <sstream>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/clock.hpp"
#include "platform/host.hpp"
#include "platform/printer.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "shell/menu_model.hpp"

namespace velmo::graphs {
namespace {

// Counts the reads of the graph data.
class CountingData final : public GraphDataSource {
 public:
  float Value(long column, long point) const override {
    ++reads;
    return GraphDataSource::Value(column, point);
  }
  // Value is const, so the counter has to be mutable to grow inside it.
  mutable long reads = 0;
};

// Splits a recorded call at its spaces and keeps the words that begin with a digit or a minus
// sign: "650 3950 700 3950 c=0,0,0 w=1" gives 650, 3950, 700 and 3950. The colour, width and style
// words begin with a letter and so drop out.
std::vector<long> Numbers(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  std::vector<long> out;
  while (in >> word)
    if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-')) out.push_back(std::stol(word));
  return out;
}

// Owns the recorders, the labels and one window at a time. Tests that loop over cases reuse the
// same surface and page, so they must clear what an earlier case recorded before they count or
// search.
class GraphWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    // The printout headers carry the date and time, and tests compare them as text, so the clock
    // has to stand still.
    FixClock({2026, 12, 15, 9, 30, 0});
  }
  void TearDown() override {
    // The window goes first, while the clock and the globals are still as the test left them.
    window.reset();
    ReleaseClock();
    ResetProgramState();
  }
  // Plot data: each row {x, series...} becomes a point from 1 (from 0 when `from_zero`).
  static void Plot(std::int16_t kind, const std::vector<std::vector<float>>& rows, bool from_zero = false) {
    long columns = 0;
    for (const auto& r : rows) columns = std::max<long>(columns, static_cast<long>(r.size()));
    const long first = from_zero ? 0 : 1;
    // The number of the last point, not the number of rows: three rows are points 1 to 3 with n =
    // 3, or points 0 to 2 with n = 2 when they start from zero. GraphPointCount gets the same
    // number.
    const long n = static_cast<long>(rows.size()) - 1 + first;
    // At least three columns are made even when the rows are shorter, and the longest row decides
    // beyond that.
    GraphData.ReDim(std::max<long>(columns, 3), n + 1);
    for (std::size_t i = 0; i < rows.size(); ++i)
      for (std::size_t c = 0; c < rows[i].size(); ++c)
        GraphData(static_cast<long>(c) + 1, static_cast<long>(i) + first) = rows[i][c];
    GraphPointCount = static_cast<std::int32_t>(n);
    GraphKind = kind;
  }
  // Linkage-disequilibrium pairs {distance, D, D', R, R^2, |D|, |D'|}, significance flags, and
  // regression rows (a, b) 1 to 4.
  static void LdPlot(const std::vector<std::vector<float>>& pairs, const std::vector<int>& flags,
                     const std::vector<std::pair<double, double>>& rows = {}) {
    Plot(3, pairs);
    LdSignificantFlags.ReDim(static_cast<long>(pairs.size()));
    for (std::size_t i = 0; i < flags.size(); ++i) LdSignificantFlags(static_cast<long>(i) + 1) = static_cast<std::int16_t>(flags[i]);
    LdRegressionCoefficients.ReDim(4, 1);
    // Row r takes the intercept in column 0 and the slope in column 1. The rows stand for |D|,
    // |D'|, |D'|* and r^2 in that order, as the equation text prints them.
    for (std::size_t r = 0; r < rows.size(); ++r) {
      LdRegressionCoefficients(static_cast<long>(r) + 1, 0) = rows[r].first;
      LdRegressionCoefficients(static_cast<long>(r) + 1, 1) = rows[r].second;
    }
    // Plot leaves OutputKind alone, so this value stays for later plots of the same test until
    // they set their own.
    OutputKind = 4;
  }
  // Puts a fresh window, with no cached points, in place of the last one. The assignment destroys
  // the old window, so references from an earlier Open are dead afterwards. What Load draws is
  // removed from the record, and a test then sees only the calls it causes itself.
  GraphWindow& Open() {
    window = std::make_unique<GraphWindow>(surface, labels);
    window->Load();
    surface.drawn.clear();
    return *window;
  }
  // The command is one character, so n must be a single digit from 0 to 9.
  void Choose(int n) { window->DispatchGraphCommand('T', static_cast<char>('0' + n)); }
  // Goes by label index, not by place on the screen. A label that is visible but blank comes back
  // as an empty string, so blank steps of an axis count too.
  [[nodiscard]] std::vector<std::string> Captions(LabelGroup g) const {
    std::vector<std::string> out;
    for (int i = 0; i <= 5; ++i)
      if (labels.Get({g, i}).visible) out.push_back(labels.Get({g, i}).caption);
    return out;
  }
  // Picks the ticks of the y axis out of the recorded lines by their ends, x 650 and x 700, and
  // returns their y in drawing order. It reads everything recorded since the last clear, so ticks
  // of an earlier graph would be mixed in.
  [[nodiscard]] std::vector<long> YTicks() const {
    std::vector<long> out;
    for (const auto& l : surface.Of("line")) {
      const auto v = Numbers(l.substr(5));
      if (v[0] == 650 && v[2] == 700) out.push_back(v[1]);
    }
    return out;
  }
  // The space after the kind makes the match end at the whole first word of the call.
  [[nodiscard]] std::vector<std::string> PrinterLines(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& d : page.drawn)
      if (d.rfind(kind + " ", 0) == 0) out.push_back(d);
    return out;
  }

  RecordingHost recording_host;
  RecordingPrinter page;
  RecordingSurface surface;
  GraphLabels labels;
  // Draws on the surface and sets the labels above without owning them. Declared last, it is also
  // destroyed before them.
  std::unique_ptr<GraphWindow> window;
};

TEST_F(GraphWindowTest, ZeroBasedAxisLabelsAndLeftEdges) {
  struct Case {
    std::int16_t kind, variant;
    int graph;
    float maximum;
    std::vector<std::string> texts;
    int left;
  };
  OutputKind = 2;
  // The step follows the maximum: 2 is labelled in halves with the half steps blank, 40 in tens,
  // 0.3 in tenths, and a maximum of 0 still gets an axis up to 0.1. Where the longest caption has
  // four characters, as "0.02" or "  10", the labels start at 180; the three characters of "0.1"
  // start at 280.
  for (const Case& c : {Case{1, 0, 1, 0, {"0.", "0.02", "0.04", "0.06", "0.08", "0.1"}, 180},
                        Case{1, 0, 3, 2, {"   0", "", "   1", "", "   2"}, 180},
                        Case{15, 21, 1, 40, {"   0", "  10", "  20", "  30", "  40"}, 180},
                        Case{15, 21, 1, 0.3f, {"0.", "0.1", "0.2", "0.3"}, 280}}) {
    AnalysisOptionB = c.variant;
    RegionStart = 1;
    RegionEnd = 1000;
    if (c.kind == 15) Plot(15, {{c.maximum, c.maximum}, {0, 0}});  // observed and expected
    else Plot(c.kind, {{100, c.maximum, c.maximum, c.maximum}, {500, 0, 0, 0}});
    GraphWindow& w = Open();
    Choose(c.graph);
    EXPECT_EQ(Captions(LabelGroup::Lv), c.texts) << c.maximum;
    for (int i = 0; i <= 5; ++i)
      if (labels.Get(Lv(i)).visible) { EXPECT_EQ(labels.Get(Lv(i)).left, c.left) << c.maximum; }
    // Five equal steps of 690 lead from the 0 at 3950 up to 500, since y grows downwards.
    if (c.maximum == 0) { EXPECT_EQ(YTicks(), (std::vector<long>{3950, 3260, 2570, 1880, 1190, 500})); }
    (void)w;
  }
}

TEST_F(GraphWindowTest, SymmetricAxisLimitOfTheTestStatistics) {
  struct Case {
    float low, high;
    std::int32_t limit;
    std::vector<std::string> texts;
  };
  RegionStart = 1;
  RegionEnd = 100;
  // The limit comes from the value farthest from 0, whatever its sign, without its fraction: -4.7
  // gives 4. It does not fall to 0 for small values, 0.7 giving 1. The five labels are the limit,
  // its half, 0 and the same two below.
  for (const Case& c : {Case{-0.4f, 0.7f, 1, {" 1.0", " 0.5", " 0.0", "-0.5", "-1.0"}},
                        Case{-4.7f, 2.1f, 4, {" 4.0", " 2.0", " 0.0", "-2.0", "-4.0"}},
                        Case{-2, -2, 2, {" 2.0", " 1.0", " 0.0", "-1.0", "-2.0"}}}) {
    Plot(5, {{10, c.low}, {50, c.high}});
    GraphWindow& w = Open();
    Choose(1);
    EXPECT_EQ(w.axis_symmetric_limit, c.limit);
    EXPECT_EQ(Captions(LabelGroup::Lv), c.texts);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(labels.Get(Lv(i)).top, 850 + 600 * (i - 1));
  }
  // 4.7 with L = 4 lies on y 740, above the labelled range; 0 on 2150.
  Plot(5, {{10, 4.7f}, {50, 0}});
  GraphWindow& w = Open();
  Choose(1);
  // The labels are 600 apart, so the two steps from 0 to the limit take 1200 twips and one unit
  // takes 1200 / 4 = 300. The point lies 4.7 * 300 = 1410 above the 0 at 2150, which is 740.
  EXPECT_EQ(w.CacheY(2, 1), 740);
  EXPECT_EQ(w.CacheY(2, 2), 2150);
}

TEST_F(GraphWindowTest, ZeroLineLabelsOnTheReplayOfANegativeMaximum) {
  RegionStart = 1;
  RegionEnd = 100;
  Plot(2, {{10, -0.2f, 1, 1, 1}, {50, -0.1f, 1, 1, 1}});
  GraphWindow& w = Open();
  Choose(1);
  EXPECT_TRUE(YTicks().empty()) << "no y axis on the first drawing";
  // Graph 1 has its points cached by now, so going to another graph and back makes the next
  // drawing a replay. The record is cleared in between to keep the ticks of graph 2 out of it.
  Choose(2);
  surface.drawn.clear();
  Choose(1);
  // The ticks come in the order of the captions. The 0 is at 3000 and a step of 0.2 is 625 twips,
  // so 0.2 is at 2375, -0.2 at 3625, and 0.4 and 0.6 follow upwards at 1750 and 1125.
  EXPECT_EQ(YTicks(), (std::vector<long>{3000, 2375, 3625, 1750, 1125}));
  EXPECT_EQ(Captions(LabelGroup::Lv), (std::vector<std::string>{"0", "0.2", "-0.2", "0.4", "0.6"}));
  EXPECT_EQ(labels.Get(Lv(2)).top, 2175);
  EXPECT_EQ(labels.Get(Lv(3)).top, 3525);
  (void)w;
}

TEST_F(GraphWindowTest, PrinterAxisAddsTheTicksAboveTheLastLabel) {
  // 0.947 is 9.47 steps of 0.1: the screen shows 9 steps, the page the tenth at y 306.
  AnalysisOptionB = 1;
  AnalysisSubMode = 3;
  RegionStart = 1;
  RegionEnd = 100;
  OutputKind = 16;
  Plot(16, {{10, 0.947f}, {50, 0.2f}});
  GraphWindow& w = Open();
  Choose(1);
  // With 0 at 3950 and the maximum at 500, a step takes 3450 / 9.47, about 364.3 twips. Nine steps
  // end at 671 and a tenth would end at 306, above the maximum.
  EXPECT_EQ(YTicks().back(), 671);
  w.OptPrint(0);
  const auto lines = PrinterLines("line");
  EXPECT_NE(std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("line 650 306 700 306", 0) == 0; }),
            lines.end());
}

TEST_F(GraphWindowTest, SlotsOfTheDivergenceGraphsAndTheirPrintouts) {
  // Graph 6 (Dxy and Da) prints slot 0, graph 7 (Pi1, Pi2, Dxy) slot 8: the page repeats the
  // points kept on the screen.
  RegionStart = 1;
  RegionEnd = 1000;
  OutputKind = 3;
  Plot(2, {{100, 0.01f, 0.02f, 0.03f, 0.005f}, {500, 0.02f, 0.01f, 0.04f, 0.01f}, {900, 0.03f, 0.03f, 0.05f, 0}});
  GraphWindow& w = Open();
  for (auto [graph, slot] : std::vector<std::pair<int, int>>{{6, 0}, {7, 8}}) {
    Choose(graph);
    EXPECT_EQ(w.drawn_cache_slot, slot);
    // Without this the lines printed for graph 6 would still be there when graph 7 is searched.
    page.drawn.clear();
    w.OptPrint(0);
    const auto lines = PrinterLines("line");
    // Only the two ends of the first join are compared, taken from the cache itself; the colour,
    // width and style that follow on the recorded line are left open.
    const std::string expect = "line " + std::to_string(w.CacheX(slot, 1)) + " " + std::to_string(w.CacheY(slot, 1)) +
                               " " + std::to_string(w.CacheX(slot, 2)) + " " + std::to_string(w.CacheY(slot, 2));
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(expect, 0) == 0; }),
              lines.end())
        << graph;
  }
}

TEST_F(GraphWindowTest, ReplaysReadNoDataAndOneWindowIsAPoint) {
  RegionStart = 1;
  RegionEnd = 1000;
  OutputKind = 2;
  Plot(1, {{100, 0.01f, 0.02f, 3}, {500, 0.02f, 0.01f, 4}});
  CountingData counting;
  GraphWindow& w = Open();
  // The window holds a plain pointer to this local, which dies before TearDown runs. The Open
  // further down replaces this window in time, and the new one does not read through the counter.
  w.data = &counting;
  Choose(2);
  Choose(1);
  const long before = counting.reads;
  const std::vector<std::string> first = surface.drawn;
  Choose(2);
  EXPECT_EQ(counting.reads, before) << "the third drawing replays the kept points";
  // A single window has nothing to be joined to, so it is drawn as a point, and its value is both
  // the maximum and the minimum.
  Plot(1, {{500, 0.03f, 0.01f, 2}});
  GraphWindow& one = Open();
  Choose(1);
  EXPECT_EQ(surface.Of("point").size(), 1u);
  EXPECT_EQ(one.graph_maximum, 0.03f);
  EXPECT_EQ(one.graph_minimum, 0.03f);
  (void)first;
}

// A surface that keeps its drawings gets the first drawing's calls back on the next replay under
// the same conditions: exactly what drawing from the twips records (the first drawing draws from
// the twips it caches), with the same labels, window state and gauge; other colours record
// again.
TEST_F(GraphWindowTest, AKeptDrawingComesBackAsTheReplaysOwn) {
  struct Case {
    std::int16_t kind, output_kind;
    int graph, other;
  };
  for (const Case& c : {Case{1, 2, 3, 1}, Case{2, 3, 7, 1}, Case{2, 3, 8, 6}, Case{2, 3, 5, 2}, Case{2, 3, 4, 7},
                        Case{6, 11, 2, 1}, Case{7, 12, 3, 2}, Case{3, 4, 6, 2}, Case{3, 4, 4, 1}}) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " graph " + std::to_string(c.graph));
    RegionStart = 1;
    RegionEnd = 997;
    OutputKind = c.output_kind;
    std::vector<std::vector<float>> rows;
    for (int i = 0; i < 40; ++i) {
      // The values run through 0 to 0.022 in a scattered order, as 7 and 23 share no factor:
      // points 0, 1, 2, 3 and 4 get 0, 0.007, 0.014, 0.021 and 0.005.
      const float t = static_cast<float>(i), v = 0.001f * static_cast<float>((i * 7) % 23);
      // An LD row needs all seven columns; other kinds get a position and four series. From kind 6
      // on the first series is lowered by 0.01 and runs from -0.01 to 0.012, so those graphs have
      // values on both sides of 0.
      if (c.kind == 3) rows.push_back({3.3f * t + 1, v, 2 * v, v, 0.5f + v, v, 0.5f + v});
      else rows.push_back({3.3f * t + 2.7f, v - (c.kind >= 6 ? 0.01f : 0), v * 0.5f, v * 2, v * 3});
    }
    if (c.kind == 3) LdPlot(rows, {0, 1}, {{0.1, 0.01}, {0.2, 0.02}, {0.3, 0.03}, {0.5, 0.01}});
    else Plot(c.kind, rows);
    surface.keeps = true;
    GraphWindow& w = Open();
    // The drawing of the graph since its picture was cleared, its labels and its state.
    auto since_clear = [this] {
      // Searches from the end for the last clear. The base of a reverse iterator points one past
      // its element, so one is taken off to include the clear itself. At least one clear must have
      // been recorded.
      const auto at = std::find(surface.drawn.rbegin(), surface.drawn.rend(), "clear");
      return std::vector<std::string>(at.base() - 1, surface.drawn.end());
    };
    // Joins all that a replay must leave the same into one string, so a single comparison covers
    // the extremes, the slot, the shown graph, the gauge, and the captions, places and visibility
    // of the labels.
    auto state = [this, &w] {
      std::string out = std::to_string(w.graph_maximum) + " " + std::to_string(w.graph_minimum) + " " +
                        std::to_string(w.drawn_cache_slot) + " " + std::to_string(w.shown_graph_index) + " " +
                        std::to_string(GaugePercent());
      for (LabelGroup g : {LabelGroup::Lh, LabelGroup::Lv})
        for (int i = 0; i <= 5; ++i) {
          const GraphLabel& l = labels.Get({g, i});
          out += " [" + l.caption + " " + std::to_string(l.left) + " " + std::to_string(l.top) + (l.visible ? "+]" : "-]");
        }
      for (int i : {0, 8, 9, 10, 11}) out += " [" + labels.Get(Lab(i)).caption + (labels.Get(Lab(i)).visible ? "+]" : "-]");
      return out;
    };
    Choose(c.graph);
    EXPECT_EQ(surface.restored, 0) << "the first drawing draws";
    const std::vector<std::string> drawn = since_clear();
    // How many kept drawings a command put back.
    auto restores = [this](const std::function<void()>& command) {
      // The surface's counter keeps running, so the difference is what this one command put back.
      const int before = surface.restored;
      command();
      return surface.restored - before;
    };
    // The other graph is chosen outside the count, because from its second showing on it may come
    // back from a kept drawing as well.
    auto show_again = [&] {
      Choose(c.other);
      return restores([&] { Choose(c.graph); });
    };
    EXPECT_EQ(show_again(), 1) << "the replay puts back the first drawing";
    EXPECT_EQ(since_clear(), drawn);
    EXPECT_EQ(GaugePercent(), 100);
    const std::string drawn_state = state();
    EXPECT_EQ(show_again(), 1) << "and so does the next";
    EXPECT_EQ(since_clear(), drawn);
    EXPECT_EQ(state(), drawn_state);
    // Black and white records again, in black; back in colour the kept drawing returns.
    EXPECT_EQ(restores([this] { window->DispatchGraphCommand('O', '5'); }), 0);
    EXPECT_NE(since_clear(), drawn);
    // Looks at the series and the frame alone. Black, light grey and white are the colours they
    // may have in this scheme.
    for (const std::string& l : since_clear())
      if (l.rfind("line", 0) == 0 || l.rfind("circle", 0) == 0 || l.rfind("point", 0) == 0) {
        EXPECT_TRUE(l.find("c=0,0,0") != std::string::npos || l.find("c=192,192,192") != std::string::npos ||
                    l.find("c=255,255,255") != std::string::npos)
            << l;
      }
    EXPECT_EQ(restores([this] { window->DispatchGraphCommand('O', '6'); }), 1);
    EXPECT_EQ(since_clear(), drawn);
    // A plain recording refuses: the replay records its own calls, the first drawing's.
    surface.keeps = false;
    EXPECT_EQ(show_again(), 0);
    EXPECT_EQ(since_clear(), drawn);
    // The surface serves all the cases, and the next one expects a count of 0 after its first
    // drawing.
    surface.restored = 0;
  }
}

TEST_F(GraphWindowTest, AValueThatIsNotANumberEndsItsDrawingOnly) {
  RegionStart = 1;
  RegionEnd = 1000;
  OutputKind = 2;
  // The bad value is in the column of graph 1 only, so graph 2 must still draw in the same window
  // after graph 1 has failed.
  Plot(1, {{100, 0.01f, 0.02f, 3}, {500, std::numeric_limits<float>::quiet_NaN(), 0.01f, 4}});
  GraphWindow& w = Open();
  Choose(1);
  EXPECT_EQ(w.shown_graph_index, 0);
  EXPECT_EQ(w.series_extremes_known[1], 0) << "a failed drawing keeps no points";
  Choose(2);
  EXPECT_EQ(w.series_extremes_known[2], 1);
  EXPECT_EQ(surface.Of("line").size() > 4, true);
}

TEST_F(GraphWindowTest, ASchemeChangeBeforeAnyGraphRepaintsTheEmptyFrame) {
  RegionStart = 1;
  RegionEnd = 1000;
  Plot(1, {{100, 0.01f, 0.02f, 3}});
  GraphWindow& w = Open();
  // Scheme 0 is black and white on a white background, 1 the default colours, and 2 asks for
  // colours through the choose_colours hook.
  w.SetGraphColorScheme(0);
  EXPECT_EQ(surface.drawn.front(), "background c=255,255,255");
  EXPECT_EQ(surface.Of("line").size(), 4u) << "the frame alone";
  EXPECT_FALSE(MainMenu().Enabled("graf(0)"));
  EXPECT_EQ(labels.Get(Lh(0)).fore, 0);
  EXPECT_EQ(labels.Get(Lh(0)).back, DrawRgb(255, 255, 255));
}

TEST_F(GraphWindowTest, PolymorphismAndDivergenceSeriesAndLegends) {
  // Option B 1: Pi alone in Lab(9); 10: K alone in Lab(9) at y 720, 2 wide; 0: both, K first.
  struct Case {
    std::int16_t option_b, sub_mode;
    std::string lab9, lab10;
    std::vector<std::string> legends;  // legend lines in drawing order, with their widths
  };
  RegionStart = 1;
  RegionEnd = 1000;
  // With both series the legend of K moves down to 1290 and is drawn first, leaving 720 to Pi and
  // its caption in Lab(9). A series on its own takes the place at 720. The sub-mode changes the
  // wording of the captions, not their places.
  for (const Case& c : {Case{1, 0, "Pi(s)", "", {"line 7100 720 7600 720 c=255,0,0 w=1"}},
                        Case{10, 4, "Knc", "", {"line 7100 720 7600 720 c=0,255,0 w=2"}},
                        Case{0, 3, "Pi()", "K", {"line 7100 1290 7600 1290 c=0,255,0 w=2", "line 7100 720 7600 720 c=255,0,0 w=1"}},
                        Case{0, 5, "Pi(a)/Pi(s)", "Ka/Ks", {"line 7100 1290 7600 1290 c=0,255,0 w=2", "line 7100 720 7600 720 c=255,0,0 w=1"}}}) {
    AnalysisOptionB = c.option_b;
    AnalysisSubMode = c.sub_mode;
    Plot(16, {{100, 0.01f, 0.05f}, {500, 0, 0}, {600, 0.02f, 5}});
    Open();
    Choose(1);
    EXPECT_EQ(labels.Get(Lab(9)).caption, c.lab9);
    EXPECT_EQ(labels.Get(Lab(9)).left, 7700);
    EXPECT_EQ(labels.Get(Lab(10)).visible, !c.lab10.empty());
    if (!c.lab10.empty()) { EXPECT_EQ(labels.Get(Lab(10)).caption, c.lab10); }
    std::vector<std::string> legends;
    for (const auto& l : surface.Of("line"))
      if (l.rfind("line 7100 ", 0) == 0) legends.push_back(l.substr(0, l.find(" s=")));
    EXPECT_EQ(legends, c.legends) << c.option_b;
  }
}

TEST_F(GraphWindowTest, CopiesBurnTheLabelsAndEraseTheSecondLegend) {
  RegionStart = 1;
  RegionEnd = 1000;
  Plot(2, {{100, 0.01f, 0.02f, 0.03f, 0.005f}, {500, 0.02f, 0.01f, 0.04f, 0.01f}});
  GraphWindow& w = Open();
  Choose(5);
  for (bool taken : {true, false}) {
    // The hook's answer stands for whether the clipboard took the picture. It decides the message
    // alone; the texts drawn on the surface must be the same either way.
    w.hooks.copy_to_clipboard = [taken] { return taken; };
    surface.drawn.clear();
    w.DispatchGraphCommand('O', '3');
    const auto texts = surface.Of("text");
    // The checks below count back from the end, so the test must stop here if too few texts were
    // drawn.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[texts.size() - 2], "text 7800 1200 c=0,0,255 Pi2") << "burned in its own colour";
    EXPECT_EQ(texts.back(), "text 7800 1200 c=128,128,128 Pi2") << "then erased in the background colour";
    EXPECT_EQ(recording_host.Messages().back().text,
              taken ? "Graph sent to the clipboard" : "Can't copy the graph to the clipboard");
  }
}

TEST_F(GraphWindowTest, BlackAndWhiteSeriesDifferByStyleAndWidth) {
  // Along the legend lines: solid, dashed, dotted 2 wide on the screen; solid, dashed, solid 3
  // wide on the page.
  RegionStart = 1;
  RegionEnd = 1000;
  OutputKind = 3;
  Plot(2, {{100, 0.01f, 0.02f, 0.03f, 0.005f}, {500, 0.02f, 0.01f, 0.04f, 0.01f}});
  GraphWindow& w = Open();
  Choose(7);
  // Drops the coloured first drawing, whose legend lines start at the same x and would be found as
  // well.
  surface.drawn.clear();
  w.SetGraphColorScheme(0);
  // The legend lines of the triple graphs start at x 7200. Cutting from "c=" on leaves colour,
  // width and style, with s=0 solid, s=1 dashed and s=2 dotted, and drops the places.
  auto legends = [](const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.rfind("line 7200 ", 0) == 0) out.push_back(l.substr(l.find("c=")));
    return out;
  };
  EXPECT_EQ(legends(surface.Of("line")),
            (std::vector<std::string>{"c=0,0,0 w=1 s=0", "c=0,0,0 w=1 s=1", "c=0,0,0 w=2 s=2"}));
  w.OptPrint(0);
  EXPECT_EQ(legends(PrinterLines("line")),
            (std::vector<std::string>{"c=0,0,0 w=1 s=0", "c=0,0,0 w=1 s=1", "c=0,0,0 w=3 s=0"}));
}

TEST_F(GraphWindowTest, AOneSeriesGraphAfterATripleIsDrawnOnePixelWide) {
  RegionStart = 1;
  RegionEnd = 1000;
  Plot(2, {{100, 0.01f, 0.02f, 0.03f, 0.005f}, {500, 0.02f, 0.01f, 0.04f, 0.01f}});
  GraphWindow& w = Open();
  Choose(7);
  surface.drawn.clear();
  // Width and style stay set on the surface until they are changed, so graph 1 has to set its own
  // after graph 7 instead of taking over what the last series left.
  Choose(1);
  for (const auto& l : surface.Of("line")) EXPECT_NE(l.find(" w=1 s=0"), std::string::npos) << l;
  (void)w;
}

TEST_F(GraphWindowTest, TripleGraphsOfSixteenThousandWindowsDrawReplayAndPrintWhole) {
  RegionStart = 1;
  RegionEnd = 16349 * 10;
  OutputKind = 3;
  std::vector<std::vector<float>> rows;
  for (int i = 1; i <= 16349; ++i)
    rows.push_back({static_cast<float>(i * 10), 0.01f * (i % 7), 0.01f * (i % 5), 0.02f, 0.001f * (i % 3)});
  Plot(2, rows);
  GraphWindow& w = Open();
  Choose(7);
  // Graph 7 keeps its three series in slots 8 to 10. An x other than 0 at the last point shows
  // that each slot was filled to its end.
  for (int s = 8; s <= 10; ++s) EXPECT_NE(w.CacheX(s, 16349), 0);
  // The first change redraws in black and white, the second in the default colours again, and the
  // gauge must have reached its end after both.
  w.SetGraphColorScheme(0);
  w.SetGraphColorScheme(1);
  EXPECT_EQ(recording_host.GaugeValues().back(), 100);
  w.OptPrint(0);
  // Three series of 16,348 joins each, and the frame, ticks and legend lines.
  EXPECT_GE(PrinterLines("line").size(), 3u * 16348u);
  EXPECT_TRUE(page.ended);
  EXPECT_EQ(recording_host.GaugeValues().back(), 100);
}

// The largest LD pair table and mismatch table draw, replay in other colours and print whole:
// one circle per pair, one per observed row.
TEST_F(GraphWindowTest, LargestPairAndMismatchTablesDrawReplayAndPrintWhole) {
  struct Case {
    const char* name;
    std::function<void()> plot;
    int graph;
    std::size_t circles;  // at least, on the screen and on the page
  };
  const std::vector<Case> cases = {
      {"16,290 pairs",
       [] {
         std::vector<std::vector<float>> pairs;
         for (int i = 1; i <= 16290; ++i) {
           // The value takes 19 steps from 0 to 0.9, so D and R run from -0.5 to 0.4 and have both
           // signs. The distances repeat after 5000 pairs, which lets several pairs share one
           // distance.
           const float v = 0.05f * static_cast<float>(i % 19);
           pairs.push_back({static_cast<float>(1 + i % 5000), v - 0.5f, v, v - 0.5f, v, v / 4, v});
         }
         LdPlot(pairs, {}, {{0, 0}, {0, 0}, {0, 0}, {0.4, -0.01}});
       },
       6, 16290},
      {"16,350 mismatch rows",
       [] {
         RegionStart = 1;
         AnalysisOptionB = 11;
         AuxResultCount = 16349;
         GraphKind = 15;
         OutputKind = 15;
         GraphPointCount = 16349;
         GraphData.ReDim(2, 16350);
         // The rows of this variant start at 0, so a last row of 16349 makes 16,350 rows, with one
         // observed circle for each.
         for (long i = 0; i <= 16349; ++i) {
           GraphData(1, i) = 0.0001f * static_cast<float>(i % 13);
           GraphData(2, i) = 0.0002f;
         }
       },
       1, 16350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.plot();
    GraphWindow& w = Open();
    Choose(c.graph);
    EXPECT_GE(surface.Of("circle").size(), c.circles) << "first drawing";
    w.SetGraphColorScheme(0);
    // Cleared after the black and white drawing, so the circles counted next come from the change
    // back to colours alone.
    surface.drawn.clear();
    w.SetGraphColorScheme(1);
    EXPECT_GE(surface.Of("circle").size(), c.circles) << "drawn again in the default colours";
    page.drawn.clear();
    w.OptPrint(0);
    EXPECT_GE(PrinterLines("circle").size(), c.circles) << "printed";
    EXPECT_TRUE(page.ended);
  }
}

// The gauge of a series drawing, of its replay and of a replay that comes back whole is written
// only when its percentage grows, every percentage once when the points are many, up to 100.
TEST_F(GraphWindowTest, SeriesGaugesRiseByEveryPercentageOnceToTheEnd) {
  struct Case {
    int points, graph;
  };
  for (const Case& c : {Case{1, 1}, Case{1, 7}, Case{2, 5}, Case{3, 8}, Case{99, 7}, Case{101, 1}, Case{997, 7},
                        Case{997, 6}, Case{5000, 8}}) {
    SCOPED_TRACE(std::to_string(c.points) + " points, graph " + std::to_string(c.graph));
    RegionStart = 1;
    RegionEnd = c.points * 10;
    OutputKind = 3;
    std::vector<std::vector<float>> rows;
    for (int i = 1; i <= c.points; ++i) {
      const float v = 0.001f * static_cast<float>((i * 7) % 23);
      rows.push_back({static_cast<float>(i * 10 - 5), v, 2 * v, 3 * v, v / 2});
    }
    Plot(2, rows);
    surface.keeps = true;
    Open();
    const int other = c.graph == 1 ? 2 : 1;
    // The first round draws both graphs, and in the next two both come back from the kept
    // drawings, which makes 2 * 2 = 4 restored.
    for (const char* showing : {"first drawing", "replay", "kept replay"}) {
      SCOPED_TRACE(showing);
      // Drops the gauge values of the opening and of the other graph, leaving only those of the
      // choice that follows.
      recording_host.Clear();
      Choose(c.graph);
      std::vector<int> written = recording_host.GaugeValues();
      // Every drawing starts the gauge at 0 (a replay inside its drawer starts it again).
      while (!written.empty() && written.front() == 0) written.erase(written.begin());
      ASSERT_FALSE(written.empty());
      EXPECT_EQ(written.back(), 100);
      // Finds the first pair whose second value is not larger than its first, so reaching the end
      // means the values rise strictly.
      EXPECT_TRUE(std::adjacent_find(written.begin(), written.end(), std::greater_equal<>()) == written.end())
          << "written only when it grows";
      // The values rise strictly, start above 0 and end at 100, so there can be 100 of them only
      // if each percentage from 1 to 100 was written.
      if (c.points >= 100) { EXPECT_EQ(written.size(), 100u) << "every percentage"; }
      Choose(other);
    }
    EXPECT_EQ(surface.restored, 4) << "the later showings of both graphs come back whole";
    surface.keeps = false;
    surface.restored = 0;
  }
}

TEST_F(GraphWindowTest, RegressionEquationText) {
  LdPlot({{10, 0, 0, 0, 0, 0, 0}, {20, 0, 0, 0, 0, 0, 0}, {30, 0, 0, 0, 0, 0, 0}}, {0, 0, 0},
         {{0.41237, -0.0031}, {0, 0}, {-0.012, 0.005}, {0.2, 0.00001}});
  GraphWindow& w = Open();
  // Both numbers are rounded to four decimals, 0.41237 to 0.4124 and 0.00001 to 0.0000. The sign
  // of the slope becomes the operator, so -0.0031 reads "- 0.0031X", while a negative intercept
  // keeps its own sign.
  EXPECT_EQ(w.RegressionEquationText(),
            " ===== Regression Equation:  Y = a + bX  (X measured in kb) =====\r\n"
            "   |D| values:  Y = 0.4124 - 0.0031X\r\n"
            "   |D'| values:  Y = 0.0000 + 0.0000X\r\n"
            "   |D'|* values:  Y = -0.0120 + 0.0050X\r\n"
            "   r^2 values:  Y = 0.2000 + 0.0000X");
}

TEST_F(GraphWindowTest, CircleRadiiAndRegressionWidthsByPairs) {
  RegionStart = 1;
  // The cases stand on both sides of each limit. The radius is 30 up to 150 pairs, 22 up to 350
  // and 15 beyond; the regression line becomes 2 wide from 201 pairs, at a limit of its own.
  for (auto [pairs, radius, width] : std::vector<std::tuple<int, int, int>>{
           {150, 30, 1}, {151, 22, 1}, {200, 22, 1}, {201, 22, 2}, {350, 22, 2}, {351, 15, 2}}) {
    std::vector<std::vector<float>> rows;
    for (int i = 1; i <= pairs; ++i) rows.push_back({static_cast<float>(i), 0.1f, 0.5f, 0.5f, 0.25f, 0.1f, 0.5f});
    LdPlot(rows, {}, {{0.1, 0}, {0.5, 0}, {0, 0}, {0.25, 0}});
    GraphWindow& w = Open();
    Choose(6);
    const auto circles = surface.Of("circle");
    ASSERT_GE(circles.size(), 2u);
    // A recorded circle gives its x, its y and then its radius, so index 2 is the radius.
    EXPECT_EQ(Numbers(circles[1].substr(7))[2], radius) << pairs;
    EXPECT_EQ(w.ld_regression_line_width, width) << pairs;
  }
}

TEST_F(GraphWindowTest, RegressionOnlyWhereItWasFitted) {
  // Two pairs: circles only, no equation; three: line and text; three with |D'| = 1: no |D'|* line.
  struct Case {
    int pairs;
    double star_a;
    std::size_t lines;
    bool text;
  };
  for (const Case& c : {Case{2, 0, 0, false}, Case{3, 0.3, 2, true}, Case{3, 0, 1, true}}) {
    std::vector<std::vector<float>> rows;
    for (int i = 1; i <= c.pairs; ++i) rows.push_back({static_cast<float>(100 * i), 0.1f, 0.5f, 0.5f, 0.25f, 0.1f, 0.5f});
    // Row 3 is the |D'|* fit. An intercept and slope of 0 there mean that it was not fitted, and
    // its line must be left out while the |D'| line stays.
    LdPlot(rows, {}, {{0.1, 0.001}, {0.5, 0.002}, {c.star_a, c.star_a == 0 ? 0 : 0.001}, {0.25, 0}});
    GraphWindow& w = Open();
    Choose(4);  // |D'|
    std::size_t regression = 0;
    for (const auto& l : surface.Of("line")) {
      const auto v = Numbers(l.substr(5));
      // A regression line crosses the whole plot from x 800 to x 6800, which tells it from the
      // frame and the ticks.
      if (v[0] == 800 && v[2] == 6800) ++regression;
    }
    EXPECT_EQ(regression, c.lines) << c.pairs << " pairs";
    // One empty page, so that page 0 exists and an equation printed by an earlier case is not
    // found again.
    page.pages = {{}};
    w.OptPrint(0);
    bool equation = false;
    for (const auto& line : page.pages[0]) equation = equation || line.find("Regression Equation") != std::string::npos;
    EXPECT_EQ(equation, c.text) << c.pairs << " pairs";
  }
}

TEST_F(GraphWindowTest, OnePairAtDistanceTenHasAReadableAxis) {
  LdPlot({{10, 0.1f, 0.5f, 0.5f, 0.25f, 0.1f, 0.5f}}, {0});
  GraphWindow& w = Open();
  Choose(2);
  // With one distance the axis would have no length, so it is made to run one further, from 10 to
  // 11. The pair then lies on its left edge, at x 800.
  EXPECT_EQ(Captions(LabelGroup::Lh), (std::vector<std::string>{"10", "11"}));
  EXPECT_EQ(Captions(LabelGroup::Lv).size(), 6u);
  EXPECT_TRUE(labels.Get(Lab(8)).visible);
  EXPECT_EQ(labels.Get(Lab(8)).caption, "Nucleotide distance");
  EXPECT_EQ(w.CacheX(6, 1), 800);
  w.ToggleShowSignificant();
  ASSERT_FALSE(recording_host.Messages().empty());
  EXPECT_EQ(recording_host.Messages().back().text, "There are 0 significant values");
}

TEST_F(GraphWindowTest, MismatchAndSpectrumCurves) {
  // Variants 11 and 12 count row 0 in the maximum; the observed curve ends at AuxResultCount.
  RegionStart = 1;
  AnalysisOptionB = 11;
  AuxResultCount = 12;
  GraphKind = 15;
  GraphPointCount = 30;
  GraphData.ReDim(2, 31);
  for (long i = 0; i <= 30; ++i) {
    // Row 0 stands far above the rest, so the maximum is 0.5 only if that row is counted.
    GraphData(1, i) = i == 0 ? 0.5f : 0.01f;
    GraphData(2, i) = 0.02f;
  }
  GraphWindow& w = Open();
  Choose(1);
  EXPECT_EQ(w.graph_maximum, 0.5f);
  EXPECT_EQ(surface.Of("circle").size(), 1u + 13u) << "the legend circle and rows 0 to 12";
  // Bars of variant 21: none for 0; half-widths by the number of rows.
  AnalysisOptionB = 21;
  // The bars get narrower as the rows get more: half-widths of 80 up to 20 rows, 55 up to 30, 35
  // up to 50, 25 up to 75, 12 up to 100 and 5 beyond. The pairs test the last count of each range
  // and the first of the next.
  for (auto [count, half] : std::vector<std::pair<int, int>>{
           {20, 80}, {21, 55}, {30, 55}, {31, 35}, {50, 35}, {51, 25}, {75, 25}, {76, 12}, {100, 12}, {101, 5}}) {
    GraphData.ReDim(2, count);
    for (long i = 1; i <= count; ++i) {
      GraphData(1, i) = i == 1 ? 0.0f : 0.05f;
      GraphData(2, i) = 0.05f;
    }
    GraphPointCount = count;
    Open();
    Choose(1);
    const auto boxes = surface.Of("box");
    // Row 1 is 0 and gets no bar, so the other count - 1 rows and the legend box add up to count.
    ASSERT_EQ(boxes.size(), static_cast<std::size_t>(count)) << "the legend box and no bar for the 0";
    const auto b = Numbers(boxes[1].substr(4));
    // Box 0 is the legend, so box 1 is the first bar. Its left and right x are numbers 0 and 2,
    // which for 20 rows lie 160 apart.
    EXPECT_EQ(b[2] - b[0], 2 * half) << count;
  }
  // Circles of 30 up to 50 rows, 25 from 51.
  AnalysisOptionB = 22;
  AnalysisSampleSize = 10;
  for (auto [count, radius] : std::vector<std::pair<int, int>>{{50, 30}, {51, 25}}) {
    GraphData.ReDim(2, count);
    for (long i = 1; i <= count; ++i) {
      // This variant takes the x of a row from column 0, so that column has to be filled as well.
      GraphData(0, i) = static_cast<float>(i) / 10;
      GraphData(1, i) = 0.1f;
      GraphData(2, i) = 0.2f;
    }
    GraphPointCount = count;
    Open();
    Choose(1);
    EXPECT_EQ(Numbers(surface.Of("circle")[1].substr(7))[2], radius);
    EXPECT_EQ(labels.Get(Lab(9)).caption, "n = 10");
    EXPECT_EQ(labels.Get(Lab(0)).caption, "Snt/a1");
  }
  // The data stays as the loop left it; only the sample size changes. At 10000 the caption loses
  // the spaces that "n = 10" has.
  AnalysisSampleSize = 10000;
  Open();
  Choose(1);
  EXPECT_EQ(labels.Get(Lab(9)).caption, "n=10000");
}

TEST_F(GraphWindowTest, PrintoutHeaderAndShift) {
  OutputKind = 2;
  DataFileShortName = "thousand.fas";
  FileNumSequences = 4;
  Set1SequenceCount = 4;
  const auto lines = GraphWindow::PrintoutHeaderLines();
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[1], " Velmo  Ver. 1.00.0" + std::string(24, ' ') + "15 - December - 2026  09:30:00");
  // The rule is as long as the line above it: 19 characters of name and version, 24 spaces and 30
  // of date and time make 73.
  EXPECT_EQ(lines[2].size(), lines[1].size());
  EXPECT_EQ(lines[5].size(), lines[6].size());
  EXPECT_EQ(lines[7], "\r\n Input Data File: thousand.fas\r\n Number of sequences: 4    Number of sequences used: 4\r\n");
  AnalysisTitles(2) = std::string(20, 'T');
  const auto twenty = GraphWindow::PrintoutHeaderLines();
  // The underline follows the title. Twenty letters and the leading space make 21 characters, and
  // the dashes below match them.
  EXPECT_EQ(twenty[5].size(), 21u);
  EXPECT_EQ(twenty[6], " " + std::string(20, '-'));
  // Lengths of 3, 4 and 5 are all raised to 5 here and give the same shift. The values checked
  // differ by 50 for each character: 3 gives -200, 5 gives -300 and 7 gives -400.
  for (int longest : {3, 4, 5}) EXPECT_EQ(GraphWindow::YLabelShift(std::max(longest, 5)), -300);
  EXPECT_EQ(GraphWindow::YLabelShift(7), -400);
  EXPECT_EQ(GraphWindow::YLabelShift(3), -200);
}

TEST_F(GraphWindowTest, DataDescriptions) {
  DataFileShortName = "F";
  // The three counts differ, so a text that took the wrong one would not match.
  FileNumSequences = 9;
  Set1SequenceCount = 4;
  Set2SequenceCount = 3;
  struct Case {
    std::int16_t kind, option_b;
    std::string text;
  };
  const std::string n = "\r\n";
  // Kind 15 names one set with both counts of the file, kinds 3 and 12 name two sets in their own
  // words, and kind 16 goes by option B: 1 gives one set, 10 numbered data, 0 two named sets. Kind
  // 1 gives an empty text.
  for (const Case& c :
       {Case{15, 0, n + " Input Data File: F" + n + " Number of sequences: 9    Number of sequences used: 4" + n},
        Case{3, 0, n + " Input Data File: F" + n + " Population 1: " + n + "     Number of sequences: 4" + n +
                       " Population 2: " + n + "     Number of sequences: 3"},
        Case{12, 0, n + " Input Data File: F" + n + " Intraspecific Data: " + n + "     Number of sequences: 4" + n +
                        " Interspecific Data (outgroup): " + n + "     Number of sequences: 3"},
        Case{16, 1, n + " Input Data File: F" + n + "     Number of sequences: 4" + n + " Intraspecific Data: "},
        Case{16, 10, n + " Input Data File: F" + n + " Data #1: " + n + "     Number of sequences: 4" + n +
                         " Data #2: " + n + "     Number of sequences: 3"},
        Case{16, 0, n + " Input Data File: F" + n + " Intraspecific Data: " + n + "     Number of sequences: 4" + n +
                        " Interspecific Data: " + n + "     Number of sequences: 3"},
        Case{1, 0, ""}}) {
    OutputKind = c.kind;
    AnalysisOptionB = c.option_b;
    EXPECT_EQ(GraphWindow::DataDescription(), c.text) << c.kind << " " << c.option_b;
  }
}

TEST_F(GraphWindowTest, ColourSchemesAndTheLdMarks) {
  LdPlot({{10, 0.1f, 0.5f, 0.5f, 0.25f, 0.1f, 0.5f}, {20, 0.1f, 0.5f, 0.5f, 0.25f, 0.1f, 0.5f}}, {0, 1});
  GraphWindow& w = Open();
  Choose(6);
  w.ToggleShowSignificant();
  EXPECT_TRUE(MainMenu().Item("graf(4)").checked);
  EXPECT_EQ(w.ld_significant_shown, 2);
  // Black and white redraws and marks again in light grey; choosing it twice does nothing more.
  surface.drawn.clear();
  w.SetGraphColorScheme(0);
  EXPECT_EQ(surface.drawn.front(), "background c=255,255,255");
  EXPECT_EQ(w.ld_significant_shown, 2);
  // The marks are drawn over the pairs, so the last circle recorded is a mark. Its light grey
  // shows that the marks were put back after the redraw.
  EXPECT_EQ(surface.Of("circle").back().substr(surface.Of("circle").back().find("c=")), "c=192,192,192");
  surface.drawn.clear();
  w.SetGraphColorScheme(0);
  EXPECT_TRUE(surface.drawn.empty());
  // A cancelled colour dialog changes nothing.
  w.hooks.choose_colours = [](GraphPaletteColours&, const std::string& tag) {
    EXPECT_EQ(tag, "31");
    return false;
  };
  const GraphPaletteColours before = w.palette;
  w.SetGraphColorScheme(2);
  EXPECT_EQ(w.palette, before);
  EXPECT_TRUE(surface.drawn.empty());
  EXPECT_EQ(w.colour_scheme, 0);
  // Another statistic unchecks Show Significant.
  Choose(1);
  EXPECT_FALSE(MainMenu().Item("graf(4)").checked);
}

TEST_F(GraphWindowTest, FullPagesOnTheRecordingPrinter) {
  LdPlot({{10, 0.1f, 0.5f, 0.5f, 0.25f, 0.1f, 0.5f}, {20, 0.1f, 0.5f, 0.5f, 0.25f, 0.1f, 0.5f}}, {0, 0});
  GraphWindow& w = Open();
  Choose(6);
  w.PrintLdGraphPage();
  EXPECT_TRUE(page.ended);
  EXPECT_EQ(page.pages[0][2], " " + std::string(67, '='));
  EXPECT_EQ(page.pages[0][1], " Velmo   Ver. 1.00.0" + std::string(23, ' ') + "15 - December - 2026  09:30:00");
  EXPECT_EQ(page.pages[0][4], " Linkage Disequilibrium ");
  EXPECT_EQ(page.pages[0][5], " ---------------------- ");
  // Two pairs make three circles, since one more is drawn beside those of the pairs.
  EXPECT_EQ(PrinterLines("circle").size(), 3u);
  // The page goes back to one empty sheet and ended to false, so the checks that follow can be met
  // only by the second print.
  page.pages = {{}};
  page.drawn.clear();
  page.ended = false;
  RegionStart = 1;
  RegionEnd = 1000;
  // LdPlot left the output kind at 4, so it has to be set again for the polymorphism page.
  OutputKind = 2;
  Plot(1, {{100, 0.01f, 0.02f, 3}, {500, 0.02f, 0.01f, 4}});
  GraphWindow& p = Open();
  Choose(1);
  p.PrintPolymorphismGraphPage();
  EXPECT_TRUE(page.ended);
  EXPECT_EQ(page.pages[0][4], " DNA Polymorphism ");
  EXPECT_EQ(page.pages[0][5], " ---------------- ");
  EXPECT_TRUE(recording_host.Messages().empty());
}

}  // namespace
}  // namespace velmo::graphs

namespace velmo::graphs {
namespace {

TEST(GraphPaletteTest, DefaultSeriesColoursStandOutFromEveryOtherColour) {
  const GraphPaletteColours& p = DefaultGraphColours();
  // Two colours are apart when at least one of red, green and blue differs by 100 or more. Grey
  // 128,128,128 and red 255,0,0 pass, as their red parts differ by 127.
  auto apart = [](DrawColour a, DrawColour b) {
    return std::abs(RedOf(a) - RedOf(b)) >= 100 || std::abs(GreenOf(a) - GreenOf(b)) >= 100 ||
           std::abs(BlueOf(a) - BlueOf(b)) >= 100;
  };
  for (std::size_t s = 1; s <= 4; ++s)
    for (std::size_t other : {0, 1, 2, 3, 4, 7, 8, 9})
      if (other != s) { EXPECT_TRUE(apart(p[s], p[other])) << s << " and " << other; }
  EXPECT_TRUE(apart(p[5], p[0]) && apart(p[6], p[5]) && apart(p[6], p[0]));
}

}  // namespace
}  // namespace velmo::graphs
