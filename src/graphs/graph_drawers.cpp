// The drawers of every graph kind: the sliding-window series (one, two or three on a picture),
// the linkage-disequilibrium scatter with its regression lines and marks, the mismatch and
// spectrum curves and the polymorphism-and-divergence profile; each first drawing keeps its
// points in whole twips, which the replays and the printouts draw again.
#include <algorithm>
#include <cmath>

#include "data/run_state.hpp"
#include "graphs/graph_window.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "shell/menu_model.hpp"

namespace velmo::graphs {

namespace {
// Halves go to the even number in the default rounding mode, so 1 of 8 (12.5) gives 12. `total`
// must not be zero, since the quotient is converted to an integer.
long long Percent(double done, double total) { return static_cast<long long>(std::nearbyint(100.0 * done / total)); }
// A y position in whole twips (rounded down); a value out of reach ends the drawing.
std::int32_t TwipY(double y) {
  // The test comes before the cast because converting NaN, or a double beyond the range of
  // int32_t, is undefined; 1e9 is well inside that range.
  if (!std::isfinite(y) || std::fabs(y) > 1e9) RaiseError(kErrOverflow);
  return static_cast<std::int32_t>(std::floor(y));
}
// These slots must agree with the point counts in GetSeriesColors. The further series of a graph
// lie in the slots right after its first, so slot 8 also uses 9 and 10, and slot 11 uses 12 and
// 13.
bool HasSecondSeries(int slot) { return slot == 0 || slot == 6 || slot == 8 || slot == 11; }
bool HasThirdSeries(int slot) { return slot == 8 || slot == 11; }

// The gauge's percentage after point i of a pass of n points, `done` + i of `total`, at most 100.
struct PassPercent {
  double done, total;
  long long operator()(std::int32_t i) const { return std::min<long long>(Percent(done + i, total), 100); }
};

// The last of the points `from` to n whose percentage is that of `from`. The percentage never
// falls along a pass, so a halving search finds where it moves on.
std::int32_t LastOfStep(const PassPercent& percent, std::int32_t from, std::int32_t n) {
  // With 1000 points and a total of 1000, point 1 is at 0 % and so is point 5 (0.5 rounds to 0),
  // so the search from 1 returns 5; from 6 it returns 14, as 1.5 rounds to 2.
  const long long p = percent(from);
  std::int32_t lo = from, hi = n;  // percent(lo) == p
  while (lo < hi) {
    // The middle is rounded up. Rounded down, it would equal `lo` when two points are left, and
    // the loop would never end.
    const std::int32_t mid = lo + (hi - lo + 1) / 2;
    if (percent(mid) == p) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

// Points 1 to n of a pass: `point`(i) for each in order; where the gauge's percentage after
// point i differs from what the gauge shows, and at point n, `step`(i) before the gauge moves on
// to it (`gauge`). The percentage is worked out only around the points where it changes.
template <class Point, class Step, class SetGauge>
void GaugedPass(std::int32_t n, const PassPercent& percent, Point&& point, Step&& step, SetGauge&& gauge) {
  // Each turn handles one run of points with the same percentage; with n below 1 nothing is
  // called. `point`(i) comes before `step`(i), so a step always finds at least its own point
  // waiting.
  for (std::int32_t i = 1; i <= n;) {
    const long long p = percent(i);
    const std::int32_t last = LastOfStep(percent, i, n);
    point(i);
    // The comparison is with what the gauge shows now, so a pass that starts on the percentage
    // where the previous one stopped makes no step at its first point, unless that is also its
    // last.
    if (p != GaugePercent() || i == n) step(i);
    gauge(p);
    for (std::int32_t j = i + 1; j <= last; ++j) point(j);
    // Flushes the points left after the last change of percentage. When the final run is a single
    // point, the step above has already done this.
    if (last == n && last > i) step(n);
    i = last + 1;
  }
}
}  // namespace

// ---- Sliding-window series

void GraphWindow::GetSeriesColors(int selector, DrawColour& c1, DrawColour& c2, DrawColour& c3, std::int64_t& count,
                                  int colour_flag) const {
  // A graph of two or three series counts each point once per series, which makes the count the
  // 100 % of a replay's gauge.
  const std::int64_t n = GraphPointCount;
  count = selector == 8 || selector == 11 ? 3 * n : selector == 0 || selector == 6 ? 2 * n : n;
  // Without colour every series is 0, and only line style and width tell them apart.
  if (colour_flag == 0) {
    c1 = c2 = c3 = 0;
    return;
  }
  // The colours have to match the `roles` given to DrawSeries, or a replay would differ from the
  // first drawing: slot 11 takes 1, 2 and 4 in both places. Colours a graph does not use keep the
  // caller's value.
  switch (selector) {
    case 0: c1 = palette[3]; c2 = palette[4]; break;
    case 2: c1 = palette[1]; break;
    case 3: c1 = palette[2]; break;
    case 4: c1 = palette[3]; break;
    case 5: c1 = palette[4]; break;
    case 6: c1 = palette[1]; c2 = palette[2]; break;
    case 8: c1 = palette[1]; c2 = palette[2]; c3 = palette[3]; break;
    case 11: c1 = palette[1]; c2 = palette[2]; c3 = palette[4]; break;
    default: break;
  }
}

// Both extremes start from point 1 of the first column. A single column can therefore begin at
// point 2, while several must begin at point 1 so that the other columns' first values count. The
// search fills one of `passes` equal parts of the gauge. `columns` must not be empty.
void GraphWindow::RangeSearch(const std::vector<int>& columns, bool from_first_point, int passes) {
  const std::int32_t n = GraphPointCount;
  graph_maximum = graph_minimum = Data(columns.front(), 1);
  for (std::int32_t i = from_first_point ? 1 : 2; i <= n; ++i) {
    for (int c : columns) {
      const float v = Data(c, i);
      if (v > graph_maximum) graph_maximum = v;
      if (v < graph_minimum) graph_minimum = v;
    }
    Gauge(Percent(i, static_cast<double>(passes) * n));
  }
}

void GraphWindow::DrawSlidingWindowSeries(int selector) {
  drawn_cache_slot = 0;
  ClearGraphPicture();
  GaugeStart();
  static const char* const kLegend[8][4] = {{}, {"Pi", "Theta", "S", ""}, {"Pi1", "Pi2", "Dxy", "Da"}, {},
                                            {"Psi", "", "", ""}, {"D", "", "", ""}, {"D*", "F*", "", ""},
                                            {"FL-D", "FL-F", "FW-H", ""}};
  for (int i : {9, 10, 11}) labels_.SetVisible(Lab(i), false);
  const char* text = GraphKind >= 1 && GraphKind <= 7 && GraphKind != 3 ? kLegend[GraphKind][selector] : "";
  // The caption has to be set before the axis is drawn: ZeroBasedYAxis reads it and labels only
  // whole numbers when it is "S".
  labels_.SetCaption(Lab(9), text ? text : "");
  labels_.SetVisible(Lab(9), true);
  // Selector 2, for example, reads column 4, caches in slot 4, uses flag 3 and draws in
  // palette[3].
  DrawSeries(selector + 2, selector + 1, {selector + 2}, {selector + 1});
}

// Selectors 2 and 3 are drawn anew at each call, with the range search as the first third of their
// gauge. The other selectors go through DrawSeries, which replays a graph it has already cached.
void GraphWindow::DrawDivergencePairGraph(int selector) {
  drawn_cache_slot = 0;
  ClearGraphPicture();
  GaugeStart();
  for (int i : {9, 10, 11}) labels_.SetVisible(Lab(i), false);
  if (selector == 2) {
    RangeSearch({1, 2}, true, 3);
    DibujaPWD();
    return;
  }
  if (selector == 3) {
    // With option 0 DibujaOp16 draws columns 2 and 3 on one axis, so both must count for the
    // range; otherwise it draws column 2 alone.
    if (AnalysisOptionB == 0) RangeSearch({2, 3}, true, 3);
    else RangeSearch({2}, true, 3);
    DibujaOp16();
    return;
  }
  labels_.SetCaption(Lab(9), selector == 0 ? "Pi1" : "Dxy");
  labels_.SetCaption(Lab(10), selector == 0 ? "Pi2" : "Da");
  labels_.SetVisible(Lab(9), true);
  labels_.SetVisible(Lab(10), true);
  if (selector == 0) DrawSeries(6, 6, {2, 3}, {1, 2});
  else DrawSeries(0, 5, {4, 5}, {3, 4});
}

// Both selectors share the first two columns and differ in the third. Each has its own slots and
// flag, so drawing one leaves the cached points of the other intact.
void GraphWindow::DrawDivergenceTripleGraph(int selector) {
  drawn_cache_slot = 0;
  ClearGraphPicture();
  GaugeStart();
  labels_.SetCaption(Lab(9), "Pi1");
  labels_.SetCaption(Lab(10), "Pi2");
  labels_.SetCaption(Lab(11), selector == 0 ? "Dxy" : "Da");
  for (int i : {9, 10, 11}) labels_.SetVisible(Lab(i), true);
  if (selector == 0) DrawSeries(8, 7, {2, 3, 4}, {1, 2, 3});
  else DrawSeries(11, 8, {2, 3, 5}, {1, 2, 4});
}

// The first call finds the range, draws the points and caches them; later calls replay the cache.
// `first_slot` is the cache slot of the first series, `flag` tells whether the graph is cached,
// and `columns` and `roles` pair each data column with its palette entry.
void GraphWindow::DrawSeries(int first_slot, int flag, const std::vector<int>& columns, const std::vector<int>& roles) {
  drawn_cache_slot = static_cast<std::int16_t>(first_slot);
  if (series_extremes_known[static_cast<std::size_t>(flag)] == 1) {
    RedrawSeriesFromCache(first_slot);
    return;
  }
  series_extremes_known[static_cast<std::size_t>(flag)] = 1;
  try {
    const std::int32_t n = GraphPointCount;
    // The range search counts as a pass of its own: with three series there are four passes, and
    // the second series runs the gauge from 50 to 75 %.
    const int passes = static_cast<int>(columns.size()) + 1;
    RangeSearch(columns, columns.size() > 1, passes);
    // The minimum is kept at the slot and the maximum 12 places further on. Both are stored before
    // a maximum of zero is raised to 0.1.
    series_extremes[static_cast<std::size_t>(first_slot)] = graph_minimum;
    series_extremes[static_cast<std::size_t>(first_slot) + 12] = graph_maximum;
    if (graph_maximum == 0) graph_maximum = 0.1f;
    if (columns.size() == 3) screen_.SetLineWidth(1);
    // Has to come before the points, because for kinds 5 to 7 it sets the limit that scales them.
    DrawGraphFrameAndAxes(1);
    // The series are drawn from the whole twips they cache, the numbers a replay draws them
    // from, so the picture is the one a replay under the same conditions would draw: it is
    // kept for that replay.
    const std::string key = KeptDrawingKey("series " + std::to_string(first_slot));
    screen_.StartKeptDrawing();
    const bool symmetric = GraphKind >= 5 && GraphKind <= 7;
    const double l = axis_symmetric_limit;
    // With a limit of 2 this is 600, so the value 1 lands at 3350 - 600 * 3 = 1550, the tick that
    // PuntosVertFuLi labels with half the limit. Zero lands at 2150.
    const double s = symmetric ? 2400.0 / (2.0 * l) : 0.0;  // twips per unit of the symmetric axis
    for (std::size_t k = 0; k < columns.size(); ++k) {
      if (k == 1) screen_.SetLineStyle(DrawStyle::Dash);
      if (k == 2) {
        screen_.SetLineStyle(DrawStyle::Dot);
        screen_.SetLineWidth(2);
      }
      const DrawColour c = palette[static_cast<std::size_t>(roles[k])];
      LegendLine(720 + 600 * static_cast<double>(k), c);
      // The lines since the last step of the gauge go to the surface as one run, drawn before
      // the gauge moves on, so the picture stands as it did at every step. The run holds the
      // points since that step only (its last point starts the next run), so the drawing needs
      // no memory in proportion to the series.
      run_x_.clear();
      run_y_.clear();
      const int column = columns[k], slot = first_slot + static_cast<int>(k);
      GaugedPass(
          n, PassPercent{static_cast<double>(k + 1) * n, static_cast<double>(passes) * n},
          [&](std::int32_t i) {
            const double v = Data(column, i);
            const double x = XOf(Data(1, i));
            const std::int32_t y = symmetric ? TwipY(3350.0 - s * (v + l)) : ZeroBasedPointY(v);
            Cache(slot, i, x, y);
            const double whole_x = CacheX(slot, i);
            run_x_.push_back(whole_x);
            run_y_.push_back(y);
            // A series of a single point has no line to show it, so the first point is also set by
            // itself.
            if (i == 1) screen_.Point(whole_x, y, c);
          },
          [&](std::int32_t) {
            screen_.LineRun(run_x_.data(), run_y_.data(), run_x_.size(), c);
            // Keeps the last point as the start of the next run, so that the two join without a
            // gap.
            run_x_.erase(run_x_.begin(), run_x_.end() - 1);
            run_y_.erase(run_y_.begin(), run_y_.end() - 1);
          },
          [this](long long p) { Gauge(p); });
    }
    screen_.KeepDrawing(key);
  } catch (...) {
    // The flag was set before the drawing began. Clearing it on failure keeps a half-filled cache
    // from being replayed.
    series_extremes_known[static_cast<std::size_t>(flag)] = 0;
    throw;
  }
  GaugeEnd();
  screen_.SetLineStyle(DrawStyle::Solid);
  screen_.SetLineWidth(1);
}

// The points a replay of the kept graph at `slot` goes through (its gauge's 100 %) and its number
// of series.
std::pair<std::int64_t, int> GraphWindow::ReplayExtent(int slot) {
  std::int64_t total = 0;
  DrawColour a = 0, b = 0, d = 0;
  GetSeriesColors(slot, a, b, d, total, 1);
  // An empty graph would otherwise make the percentage divide by zero.
  if (total <= 0) total = 1;
  return {total, HasThirdSeries(slot) ? 3 : HasSecondSeries(slot) ? 2 : 1};
}

// Draws the cached points on the current target, with no access to the data. On paper the third
// series is a solid line of width 3 instead of a dotted one of width 2.
void GraphWindow::ReplaySeries(int slot, const std::array<DrawColour, 3>& c, bool printer) {
  GraphSurface& s = Target();
  const std::int32_t n = GraphPointCount;
  const auto [total, series] = ReplayExtent(slot);
  for (int k = 0; k < series; ++k) {
    if (k == 1) s.SetLineStyle(DrawStyle::Dash);
    if (k == 2) {
      s.SetLineWidth(printer ? 3 : 2);
      s.SetLineStyle(printer ? DrawStyle::Solid : DrawStyle::Dot);
    }
    const DrawColour colour = c[static_cast<std::size_t>(k)];
    LegendLine(720 + 600 * k, colour);
    // The legend line above is drawn even for a series without points.
    if (n < 1) continue;
    // The pointers stand on entry 0 of the slot, so that xs[j] is point j, counted from 1.
    const std::int16_t* xs = cache_x_.data() + Slot(slot + k, 0);
    const std::int16_t* ys = cache_y_.data() + Slot(slot + k, 0);
    (void)Slot(slot + k, n);  // the whole series lies in the cache
    // The lines since the last step of the gauge go to the surface as one run, drawn before
    // the gauge moves on, so the picture stands as it did at every step.
    std::int32_t from = 1;
    GaugedPass(
        n, PassPercent{static_cast<double>(k) * n, static_cast<double>(total)},
        [&](std::int32_t j) {
          if (j == 1) s.Point(xs[1], ys[1], colour);
        },
        [&](std::int32_t j) {
          // Both ends belong to the run: steps at points 6 and 15 send 1 to 6 and then 6 to 15,
          // and the shared point joins the lines.
          s.LineRun(xs + from, ys + from, static_cast<std::size_t>(j - from) + 1, colour);
          from = j;
        },
        [this](long long p) { Gauge(p); });
  }
}

// Moves the gauge through the same percentages as ReplaySeries but draws nothing, for a picture
// that has been restored whole.
void GraphWindow::ReplaySeriesGauge(int slot) {
  const std::int32_t n = GraphPointCount;
  const auto [total, series] = ReplayExtent(slot);
  for (int k = 0; k < series; ++k)
    GaugedPass(
        n, PassPercent{static_cast<double>(k) * n, static_cast<double>(total)}, [](std::int32_t) {},
        [](std::int32_t) {}, [this](long long p) { Gauge(p); });
}

// A kept picture is used again only under an equal key, so whatever can change the drawing within
// a slot belongs in it. The key takes the pen and the labels as they stand, so it has to be built
// after the frame and the captions are set.
std::string GraphWindow::KeptDrawingKey(const std::string& what) const {
  std::string key = what + " load " + std::to_string(load_number_) + " points " + std::to_string(GraphPointCount) +
                    " kind " + std::to_string(GraphKind) + " pen " + std::to_string(screen_.LineWidth()) + " " +
                    std::to_string(static_cast<int>(screen_.LineStyle())) + " colours";
  for (DrawColour c : palette) key += ' ' + std::to_string(c);
  // The regression's pen and scale matter only where a regression line is drawn.
  key += " radius " + std::to_string(LdRadius()) + " regression " + std::to_string(ld_regression_row) + " " +
         (ld_regression_row > 0 ? std::to_string(ld_regression_line_width) + " " + std::to_string(ld_y_scale) : "") +
         " " + std::to_string(graph_minimum) + " " + std::to_string(graph_x_start) + " " + std::to_string(graph_x_end) +
         " axis " + std::to_string(axis.x_start) + " " + std::to_string(axis.x_end) + " labels";
  // A hidden label's caption is not seen (a graph leaves its captions to the next).
  for (int i : {0, 8, 9, 10, 11}) {
    const GraphLabel& l = labels_.Get(Lab(i));
    // The plus sign keeps a visible label with an empty caption, [+], apart from a hidden one,
    // [-].
    key += l.visible ? " [+" + l.caption + "]" : " [-]";
  }
  return key;
}

// Needs a slot that DrawSeries has filled, as the extremes and the points come from there. The
// frame and the axes are drawn in either case; only the series may be restored from the kept
// picture.
void GraphWindow::RedrawSeriesFromCache(int slot) {
  GaugeStart();
  graph_minimum = series_extremes[static_cast<std::size_t>(slot)];
  graph_maximum = series_extremes[static_cast<std::size_t>(slot) + 12];
  screen_.SetLineWidth(1);
  std::array<DrawColour, 3> c{};
  std::int64_t total = 0;
  GetSeriesColors(slot, c[0], c[1], c[2], total, 1);
  DrawGraphFrameAndAxes(1);
  // For the zero-based kinds the frame call has already raised a maximum of zero to 0.1, so this
  // is reached with a negative one, for which ZeroBasedYAxis draws no axis.
  if (!(graph_maximum > 0) && GraphKind < 5) DrawZeroLineLabels();
  // The series as this window drew them last under the same conditions, else drawn again.
  const std::string key = KeptDrawingKey("series " + std::to_string(slot));
  if (screen_.RestoreDrawing(key)) {
    ReplaySeriesGauge(slot);
  } else {
    screen_.StartKeptDrawing();
    ReplaySeries(slot, c, false);
    screen_.KeepDrawing(key);
  }
  GaugeEnd();
  screen_.SetLineStyle(DrawStyle::Solid);
  screen_.SetLineWidth(1);
}

// Prints from the cache alone, so the graph must have been drawn before, and on the target already
// chosen. A `colour_choice` of 0 gives mode 5 with axes in colour 0, and 1 gives mode 6 with axes
// in palette[7].
void GraphWindow::PrintSeriesGraph(int slot, int colour_choice) {
  Target().SetLineWidth(1);
  GaugeStart();
  graph_minimum = series_extremes[static_cast<std::size_t>(slot)];
  graph_maximum = series_extremes[static_cast<std::size_t>(slot) + 12];
  std::array<DrawColour, 3> c{};
  std::int64_t total = 0;
  GetSeriesColors(slot, c[0], c[1], c[2], total, print_in_colour);
  DrawGraphFrameAndAxes(5 + colour_choice);
  ReplaySeries(slot, c, true);
  GaugeEnd();
  Target().SetLineStyle(DrawStyle::Solid);
  Target().SetLineWidth(1);
}

// ---- Linkage disequilibrium

namespace {
// `column` is both the data column and the cache slot. `minimum` and `range` map the statistic
// onto 3000 twips, and `scale_code` must pick the DrawLdYAxis labels that fit that mapping. A
// `regression_row` of 0 means no regression line.
struct LdStatistic {
  const char* name;
  int column;
  double minimum, range;
  int scale_code, regression_row;
};
// Row 3 of the coefficients belongs to no entry, because DrawRegressionLines adds it as a second
// line to row 2.
constexpr LdStatistic kLd[6] = {{"D", 2, -0.25, 0.5, 2, 0},  {"D'", 3, -1, 2, 3, 0},   {"R", 4, -1, 2, 3, 0},
                                {"R^2", 5, 0, 1, 5, 4},      {"|D|", 6, 0, 0.25, 6, 1}, {"|D'|", 7, 0, 1, 5, 2}};
}  // namespace

int GraphWindow::LdRadius() const { return GraphPointCount <= 150 ? 30 : GraphPointCount <= 350 ? 22 : 15; }
// A regression needs three pairs; with fewer the coefficients were never fitted.
bool GraphWindow::RegressionFitted() const { return GraphPointCount >= 3; }

// The y axis is drawn here, before the frame, because DrawGraphFrameAndAxes gives this kind none
// on the screen. `selector` indexes kLd and must lie between 0 and 5.
void GraphWindow::DrawLdScatterGraph(int selector) {
  drawn_cache_slot = 0;
  ld_regression_row = 0;
  ClearGraphPicture();
  GaugeStart();
  labels_.SetVisible(Lab(9), false);
  labels_.SetVisible(Lab(10), false);
  const LdStatistic& st = kLd[selector];
  graph_minimum = static_cast<float>(st.minimum);
  labels_.SetCaption(Lab(9), st.name);
  ld_drawn_column = static_cast<std::int16_t>(st.column);
  labels_.SetVisible(Lab(9), true);
  drawn_cache_slot = static_cast<std::int16_t>(st.column);
  DrawLdYAxis(st.scale_code);
  if (st.regression_row != 0) {
    ld_regression_row = static_cast<std::int16_t>(st.regression_row);
    // Must equal the factor that places the circles below, or the regression line would not fit
    // them.
    ld_y_scale = static_cast<float>(3000.0 / st.range);
  }
  const std::size_t flag = static_cast<std::size_t>(selector) + 1;
  if (series_extremes_known[flag] == 1) {
    RedrawLdScatterFromCache(st.column);
    return;
  }
  series_extremes_known[flag] = 1;
  try {
    DrawGraphFrameAndAxes(0);
    ld_regression_line_width = GraphPointCount <= 200 ? 1 : 2;
    // The circles stand on the whole twips they cache, as a replay draws them: the picture is
    // kept for that replay.
    const std::string key = KeptDrawingKey("pairs " + std::to_string(st.column));
    screen_.StartKeptDrawing();
    screen_.Circle(7550, 690, 50, palette[5]);
    const int r = LdRadius();
    const std::int32_t n = GraphPointCount;
    for (std::int32_t i = 1; i <= n; ++i) {
      const double x = XOf(Data(1, i));
      // For R^2, a value of 0.4 gives 3650 - 3000 * 0.4 = 2450, the tick labelled 0.4. For D, 0.1
      // gives 3650 - 6000 * 0.35 = 1550.
      const std::int32_t y = TwipY(3650.0 - (3000.0 / st.range) * (Data(st.column, i) - st.minimum));
      Cache(st.column, i, x, y);
      screen_.Circle(CacheX(st.column, i), y, r, palette[5]);
      Gauge(Percent(i, n));
    }
    // Drawn after the circles so that the lines lie on top of them.
    if (RegressionFitted()) DrawRegressionLines(palette[8], palette[7]);
    screen_.KeepDrawing(key);
  } catch (...) {
    series_extremes_known[flag] = 0;
    throw;
  }
  GaugeEnd();
}

// The gauge runs through all points whether or not the picture was restored; the circles and lines
// are drawn only when it was not.
void GraphWindow::RedrawLdScatterFromCache(int column) {
  GaugeStart();
  DrawGraphFrameAndAxes(0);
  // The circles and lines as this window drew them last under the same conditions, else drawn
  // again.
  const std::string key = KeptDrawingKey("pairs " + std::to_string(column));
  const bool restored = screen_.RestoreDrawing(key);
  if (!restored) {
    screen_.StartKeptDrawing();
    screen_.Circle(7550, 690, 50, palette[5]);
  }
  const int r = LdRadius();
  const std::int32_t n = GraphPointCount;
  for (std::int32_t j = 1; j <= n; ++j) {
    if (!restored) screen_.Circle(CacheX(column, j), CacheY(column, j), r, palette[5]);
    Gauge(Percent(j, n));
  }
  if (!restored) {
    if (RegressionFitted()) DrawRegressionLines(palette[8], palette[7]);
    screen_.KeepDrawing(key);
  }
  GaugeEnd();
}

// Each line is straight, so its two ends at graph_x_start and graph_x_end are enough. The pen
// width is saved and put back, which leaves the caller's pen unchanged.
void GraphWindow::DrawRegressionLines(DrawColour line, DrawColour star) {
  GraphSurface& s = Target();
  const int width = s.LineWidth();
  s.SetLineWidth(ld_regression_line_width);
  auto segment = [&](int row, DrawColour c) {
    const double a = LdRegressionCoefficients(row, 0), b = LdRegressionCoefficients(row, 1);
    double p[2][2];
    const std::int32_t xs[2] = {graph_x_start, graph_x_end};
    for (int e = 0; e < 2; ++e) {
      // The slope is per thousand units of x: with a = 0.5 and b = -0.125, x = 2000 gives 0.25,
      // which lands at 2900 on a scale of 3000 with minimum 0.
      const double y = a + b * xs[e] / 1000.0;
      p[e][0] = XOf(xs[e]);
      p[e][1] = TwipY(3650.0 - ld_y_scale * (y - graph_minimum));
    }
    s.Line(p[0][0], p[0][1], p[1][0], p[1][1], c);
  };
  if (ld_regression_row > 0) segment(ld_regression_row, line);
  // Row 2 brings a second line from row 3, left out when both of its coefficients are zero.
  if (ld_regression_row == 2 && (LdRegressionCoefficients(3, 0) != 0 || LdRegressionCoefficients(3, 1) != 0))
    segment(3, star);
  s.SetLineWidth(width);
}

// Switches between hidden (1) and shown (2) by painting over the flagged circles at their cached
// positions. The scatter in ld_drawn_column must therefore be on the screen already.
void GraphWindow::ToggleShowSignificant() {
  if (ld_significant_present != 1) {
    MsgBox("There are 0 significant values", MsgButtons::OK, MsgIcon::Information);
    return;
  }
  const int r = LdRadius();
  DrawColour c = 0;
  if (ld_significant_shown == 1) {
    c = palette[6];
    ld_significant_shown = 2;
    screen_.Circle(7550, 1300, 50, palette[6]);
    labels_.SetVisible(Lab(10), true);
    MainMenu().SetChecked("graf(4)", true);
  } else {
    c = palette[5];
    ld_significant_shown = 1;
    labels_.SetVisible(Lab(10), false);
    screen_.Circle(7550, 1300, 50, palette[0]);
    MainMenu().SetChecked("graf(4)", false);
  }
  for (std::int32_t i = 1; i <= GraphPointCount; ++i)
    if (LdSignificantFlags(i) == 1) screen_.Circle(CacheX(ld_drawn_column, i), CacheY(ld_drawn_column, i), r, c);
}

// Prints the cached circles, with the significant ones marked only if they are shown on the
// screen. Without colour the marks are light grey, to stand out from the black points.
void GraphWindow::PrintLdScatter(int column, int colour_choice) {
  GraphSurface& s = Target();
  GaugeStart();
  DrawGraphFrameAndAxes(5 + colour_choice);
  const int r = LdRadius();
  const bool colour = print_in_colour != 0;
  const DrawColour point = colour ? palette[5] : 0, mark = colour ? palette[6] : DrawRgb(192, 192, 192),
                   text = colour ? palette[8] : 0;
  s.Circle(7550, 690, 50, point);
  if (ld_significant_shown == 2) {
    s.Circle(7550, 1300, 50, mark);
    const GraphLabel& l = labels_.Get(Lab(10));
    s.Text(l.left, l.top, l.caption, text);
  }
  const std::int32_t n = GraphPointCount;
  for (std::int32_t j = 1; j <= n; ++j) {
    const bool marked = ld_significant_shown == 2 && LdSignificantFlags(j) == 1;
    s.Circle(CacheX(column, j), CacheY(column, j), r, marked ? mark : point);
    Gauge(Percent(j, n));
  }
  if (RegressionFitted()) DrawRegressionLines(colour ? palette[8] : 0, colour ? palette[7] : 0);
  GaugeEnd();
}

// ---- Mismatch distribution and spectrum

double GraphWindow::PwdX(double u) const { return XOf(u); }
// Uses the same scale as ZeroBasedY: with a maximum of 4, the value 1 gives 3087.5 and lands at
// 3087. Call it after the axis is drawn, which may raise the maximum, so that points and ticks
// agree. A maximum of zero counts as 1 to avoid dividing by zero.
std::int32_t GraphWindow::ZeroBasedPointY(double v) const {
  const double m = graph_maximum == 0 ? 1.0 : graph_maximum;
  return TwipY(3950.0 - (3450.0 / m) * v);
}
int GraphWindow::BarHalfWidth() const {
  const std::int32_t n = GraphPointCount;
  return n <= 20 ? 80 : n <= 30 ? 55 : n <= 50 ? 35 : n <= 75 ? 25 : n <= 100 ? 12 : 5;
}

// Draws column 1 as bars (variant 21) or as circles joined by dotted lines, then column 2 as a
// solid line over it. Column 1 is cached in slot 7 and column 2 in slot 6, where ReescribirOp15
// finds them.
void GraphWindow::DibujaPWD() {
  const int variant = AnalysisOptionB;
  const std::int32_t n = GraphPointCount;
  std::string exp = "Exp";
  if (variant == 22) {
    exp = "n = " + std::to_string(AnalysisSampleSize);
    // From five digits on the spaces are dropped: "n = 1234" has eight characters and stays, while
    // "n = 12345" becomes "n=12345".
    if (exp.size() > 8) exp = "n=" + std::to_string(AnalysisSampleSize);
  }
  labels_.SetCaption(Lab(9), exp);
  labels_.SetCaption(Lab(10), variant == 22 ? "n = 2" : "Obs");
  labels_.SetVisible(Lab(9), true);
  labels_.SetVisible(Lab(10), true);
  drawn_cache_slot = 6;
  graph_minimum = 0;
  // Variants 11 and 12 also plot row 0, which the range search leaves out as it begins at row 1.
  if (variant == 11 || variant == 12) graph_maximum = std::max({graph_maximum, Data(1, 0), Data(2, 0)});
  series_extremes[6] = 0;
  series_extremes[18] = graph_maximum;
  DrawGraphFrameAndAxes(1);
  // Must follow the frame, which writes these captions afresh at each drawing.
  if (variant == 22) {
    for (int i = 1; i <= 5; ++i) {
      const GraphLabel& l = labels_.Get(Lh(i));
      labels_.SetCaption(Lh(i), l.caption + "N");
      labels_.SetLeft(Lh(i), labels_.Get(Lh(i)).left - 70);
    }
    labels_.SetCaption(Lab(0), "Snt/a1");
    labels_.SetVisible(Lab(0), true);
    labels_.SetTop(Lab(9), 800);
  }
  const std::int32_t first = variant == 11 || variant == 12 ? 0 : 1;
  // Variant 22 takes x from column 0; in the others the row number itself is x.
  auto x_value = [&](std::int32_t row) { return variant == 22 ? static_cast<double>(Data(0, row)) : row; };
  const DrawColour c1 = palette[1], c2 = palette[2];
  const int radius = n <= 50 ? 30 : 25;
  const double total = 3.0 * n;
  if (variant == 21) {
    screen_.Box(7200, 1280, 7700, 1340, c1);
    const int w = BarHalfWidth();
    for (std::int32_t row = 1; row <= n; ++row) {
      const double x = PwdX(row);
      const std::int32_t y = ZeroBasedPointY(Data(1, row));
      Cache(7, row, x, y);
      // A value that lands on the base line has no height and gets no bar, but its position is
      // cached all the same, and the replay applies the same test.
      if (y != 3950) screen_.Box(x - w, y, x + w, 3950, c1);
      Gauge(Percent(2.0 * n + row, total));
    }
  } else {
    screen_.SetLineStyle(DrawStyle::Dot);
    screen_.Line(7200, 1320, 7700, 1320, c1);
    screen_.SetLineStyle(DrawStyle::Solid);
    screen_.Circle(7500, 1320, 40, c1);
    // Outside variant 22, column 1 has its own number of rows, which need not be that of column 2.
    const std::int32_t last = variant == 22 ? n : AuxResultCount;
    double px = 0, py = 0;
    for (std::int32_t row = first; row <= last; ++row) {
      const double x = PwdX(x_value(row));
      const std::int32_t y = ZeroBasedPointY(Data(1, row));
      Cache(7, row, x, y);
      if (row != first) {
        screen_.SetLineStyle(DrawStyle::Dot);
        screen_.Line(px, py, x, y, c1);
        screen_.SetLineStyle(DrawStyle::Solid);
      }
      screen_.Circle(x, y, radius, c1);
      px = x;
      py = y;
      Gauge(Percent(2.0 * n + row, total));
    }
  }
  // Variant 22 has moved its first caption down to 800, so the line beside it moves as well.
  const double legend_y = variant == 22 ? 900 : 720;
  screen_.Line(7200, legend_y, 7700, legend_y, c2);
  double px = 0, py = 0;
  for (std::int32_t row = first; row <= n; ++row) {
    const double x = PwdX(x_value(row));
    const std::int32_t y = ZeroBasedPointY(Data(2, row));
    Cache(6, row, x, y);
    if (row != first) screen_.Line(px, py, x, y, c2);
    px = x;
    py = y;
    Gauge(Percent(static_cast<double>(n) + row, total));
  }
  GaugeEnd();
  screen_.SetLineStyle(DrawStyle::Solid);
  screen_.SetLineWidth(1);
}

// Draws from the cache on the current target: slot `indi` holds the line and `indi` + 1 the bars
// or circles. The variant must still be the one that filled the cache, since it decides which rows
// and shapes are read.
void GraphWindow::ReescribirOp15(int indi, int vv) {
  GraphSurface& s = Target();
  GaugeStart();
  graph_minimum = series_extremes[static_cast<std::size_t>(indi)];
  graph_maximum = series_extremes[static_cast<std::size_t>(indi) + 12];
  DrawColour c_obs = 0, c_exp = 0, unused = 0;
  std::int64_t total = 0;
  GetSeriesColors(indi, c_obs, c_exp, unused, total, print_in_colour);
  if (total <= 0) total = 1;
  DrawGraphFrameAndAxes(vv + 5);
  const int variant = AnalysisOptionB;
  const std::int32_t n = GraphPointCount;
  const std::int32_t first = variant == 11 || variant == 12 ? 0 : 1;
  const int radius = n <= 50 ? 30 : 25;
  if (variant == 21) {
    s.Box(7200, 1280, 7700, 1340, c_obs);
    const int w = BarHalfWidth();
    for (std::int32_t row = 1; row <= n; ++row) {
      const double x = CacheX(indi + 1, row), y = CacheY(indi + 1, row);
      if (y != 3950) s.Box(x - w, y, x + w, 3950, c_obs);
      Gauge(Percent(row, static_cast<double>(total)));
    }
  } else {
    // Outside variant 22 the joining lines are dash-dotted here, where DibujaPWD draws them
    // dotted.
    const DrawStyle style = variant == 22 ? DrawStyle::Dot : DrawStyle::DashDot;
    s.SetLineStyle(style);
    s.Line(7200, 1320, 7700, 1320, c_obs);
    s.SetLineStyle(DrawStyle::Solid);
    s.Circle(7500, 1320, 40, c_obs);
    const std::int32_t last = variant == 22 ? n : AuxResultCount;
    for (std::int32_t row = first; row <= last; ++row) {
      const double x = CacheX(indi + 1, row), y = CacheY(indi + 1, row);
      if (row != first) {
        s.SetLineStyle(style);
        s.Line(CacheX(indi + 1, row - 1), CacheY(indi + 1, row - 1), x, y, c_obs);
        s.SetLineStyle(DrawStyle::Solid);
      }
      s.Circle(x, y, radius, c_obs);
      Gauge(Percent(row, static_cast<double>(total)));
    }
  }
  const double legend_y = variant == 22 ? 900 : 720;
  s.Line(7200, legend_y, 7700, legend_y, c_exp);
  // Starts one row after the first because each line begins at the row before it.
  for (std::int32_t row = first + 1; row <= n; ++row) {
    s.Line(CacheX(indi, row - 1), CacheY(indi, row - 1), CacheX(indi, row), CacheY(indi, row), c_exp);
    Gauge(Percent(static_cast<double>(row) + n, static_cast<double>(total)));
  }
  GaugeEnd();
  s.SetLineStyle(DrawStyle::Solid);
}

// ---- Polymorphism and divergence

void GraphWindow::DibujaOp16() {
  const int b = AnalysisOptionB;
  const std::int32_t n = GraphPointCount;
  labels_.SetCaption(Lab(9), Kind16Caption(b >= 10));
  labels_.SetLeft(Lab(9), 7700);
  labels_.SetVisible(Lab(9), true);
  if (b == 0) {
    labels_.SetCaption(Lab(10), Kind16Caption(true));
    labels_.SetLeft(Lab(10), 7700);
    labels_.SetVisible(Lab(10), true);
  }
  drawn_cache_slot = 6;
  series_extremes[6] = graph_minimum;
  series_extremes[18] = graph_maximum;
  DrawGraphFrameAndAxes(1);
  const double total = 3.0 * n;
  // `offset` is the number of points the gauge counts as done before this series, out of three
  // passes with the range search as the first.
  auto series = [&](int column, int slot, DrawColour c, double legend_y, int width, double offset) {
    screen_.SetLineStyle(DrawStyle::Solid);
    screen_.SetLineWidth(width);
    screen_.Line(7100, legend_y, 7600, legend_y, c);
    double px = 0, py = 0;
    for (std::int32_t row = 1; row <= n; ++row) {
      const double x = PwdX(Data(1, row));
      const std::int32_t y = ZeroBasedPointY(Data(column, row));
      Cache(slot, row, x, y);
      if (row == 1) screen_.Point(x, y, c);
      else screen_.Line(px, py, x, y, c);
      px = x;
      py = y;
      Gauge(Percent(offset + row, total));
    }
  };
  // The wider line goes first, so that the thin one stays visible where they cross. Alone, it
  // takes the upper legend place at 720.
  if (b % 10 == 0) series(b == 0 ? 3 : 2, 7, palette[2], b == 0 ? 1290 : 720, 2, b == 0 ? n : 2.0 * n);
  if (b < 10) series(2, 6, palette[1], 720, 1, 2.0 * n);
  GaugeEnd();
  screen_.SetLineStyle(DrawStyle::Solid);
  screen_.SetLineWidth(1);
}

// Repeats DibujaOp16 from the cache on the current target, without a gauge. The tests on the
// option have to stay the same as there, or a slot that was not filled would be drawn.
void GraphWindow::ReescribirOp16(int indi, int vv) {
  GraphSurface& s = Target();
  graph_minimum = series_extremes[static_cast<std::size_t>(indi)];
  graph_maximum = series_extremes[static_cast<std::size_t>(indi) + 12];
  DrawColour c_pi = 0, c_k = 0, unused = 0;
  std::int64_t total = 0;
  GetSeriesColors(indi, c_pi, c_k, unused, total, print_in_colour);
  DrawGraphFrameAndAxes(vv + 5);
  const int b = AnalysisOptionB;
  const std::int32_t n = GraphPointCount;
  auto series = [&](int slot, DrawColour c, double legend_y, int width) {
    s.SetLineStyle(DrawStyle::Solid);
    s.SetLineWidth(width);
    s.Line(7100, legend_y, 7600, legend_y, c);
    for (std::int32_t row = 1; row <= n; ++row) {
      if (row == 1) s.Point(CacheX(slot, 1), CacheY(slot, 1), c);
      else s.Line(CacheX(slot, row - 1), CacheY(slot, row - 1), CacheX(slot, row), CacheY(slot, row), c);
    }
  };
  // The wide line has width 3 here against 2 on the screen.
  if (b % 10 == 0) series(indi + 1, c_k, b == 0 ? 1290 : 720, 3);
  if (b < 10) series(indi, c_pi, 720, 1);
  s.SetLineStyle(DrawStyle::Solid);
  s.SetLineWidth(1);
}

}  // namespace velmo::graphs
