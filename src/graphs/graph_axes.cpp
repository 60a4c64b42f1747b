// The frame of every graph, its x axis and the y axis of each graph kind, on the picture or on
// the printed page.
#include <algorithm>
#include <cmath>

#include "data/run_state.hpp"
#include "graphs/graph_window.hpp"
#include "platform/format.hpp"

namespace velmo::graphs {

namespace {
// A whole number right-aligned in four characters.
std::string FourWide(double v) { return FormatText(Format(v, "0"), "@@@@"); }
}  // namespace

// Draws the frame, then the x axis and the y axis that GraphKind asks for. Modes below 5 switch
// the target to the screen; from 5 on the target stays as it is, so a printout has to choose it
// beforehand. Modes 0, 1, 3 and 6 take palette[7] as the line colour, 5 takes 0, and other modes
// keep the colour already set.
void GraphWindow::DrawGraphFrameAndAxes(int mode) {
  const bool screen = mode < 5;
  if (screen) target_ = &screen_;
  if (mode == 0 || mode == 1 || mode == 3 || mode == 6) axis_line_colour = palette[7];
  else if (mode == 5) axis_line_colour = 0;
  GraphSurface& s = Target();
  // Any failure from here on ends the drawing silently; what was drawn stays.
  try {
    s.Line(700, 300, 700, 4000, axis_line_colour);
    s.Line(700, 300, 6900, 300, axis_line_colour);
    s.Line(700, 4000, 6900, 4000, axis_line_colour);
    s.Line(6900, 300, 6900, 4000, axis_line_colour);
    if (mode == 3) return;
    std::int64_t offset = 0, value = axis.x_start;
    int next_label = 0;
    for (std::int64_t k = 0; k <= static_cast<std::int64_t>(axis.x_tick_count); ++k) {
      // The values run from 800 to 6800, inside the frame's 700 to 6900: with a span of 1000, an
      // offset of 250 lands at 2300. A span of zero gives 0/0 at the first tick; the next test
      // turns that into an exception, and the frame stays without ticks.
      const double x = std::floor(800.0 + 6000.0 * static_cast<double>(offset) /
                                              static_cast<double>(axis.x_end - axis.x_start));
      if (!std::isfinite(x)) throw std::domain_error("x axis");
      if (x <= 6900) {
        s.Line(x, 4000, x, 4050, axis_line_colour);
        // Labels are taken in order of use, not by tick number: with every second tick labelled,
        // ticks 0, 2 and 4 fill Lh(0), Lh(1) and Lh(2).
        if (k % axis.x_label_every == 0) {
          const LabelId id = Lh(next_label++);
          labels_.SetCaption(id, std::to_string(value));
          labels_.SetLeft(id, static_cast<int>(x) - labels_.Get(id).width / 2);
          labels_.SetVisible(id, true);
        }
      }
      offset += axis.x_step;
      value += axis.x_step;
    }
    switch (GraphKind) {
      case 1:
      case 2:
      case 4: ZeroBasedYAxis(screen); break;
      case 5:
      case 6:
      case 7:
        if (screen) PuntosVertFuLi();
        else PuntosVertFuLiImpr(axis_line_colour);
        break;
      case 15:
      case 16:
        if (graph_maximum == 0) graph_maximum = 0.1f;
        if (screen) PuntosVdePWD();
        else PuntosVdePWDImpr(axis_line_colour);
        break;
      // On the screen DrawLdYAxis supplies this kind's y axis, so only the printout needs ticks
      // here.
      case 3:
        if (!screen) PrintLdYAxisTicks();
        break;
      default: break;
    }
    if (screen && !labels_.Get(Lab(8)).visible) labels_.SetVisible(Lab(8), true);
  } catch (const std::exception&) {
  }
}

// The longest caption sets one left edge for the whole column: "0.5" beside "0.25" counts as four
// characters and puts both at 180.
void GraphWindow::PlaceUsedYLabels(const std::vector<int>& used, bool with_five) {
  std::size_t n = 1;
  for (int j : used) n = std::max(n, labels_.Get(Lv(j)).caption.size());
  const int left = n <= 3 ? 280 : n == 4 ? 180 : (with_five && n == 5) ? 90 : 0;
  for (int j : used) {
    labels_.SetLeft(Lv(j), left);
    labels_.SetVisible(Lv(j), true);
  }
}

// Returns false, with no axis drawn, when the maximum is negative or not a number. If the caption
// of Lab(9) is "S", ticks that are not whole numbers get an empty caption but still use up a
// label.
bool GraphWindow::ZeroBasedYAxis(bool screen) {
  if (graph_maximum == 0) graph_maximum = 0.1f;
  ScaleGraphYAxis(graph_maximum, axis);
  if (!(graph_maximum > 0)) return false;
  const bool whole = labels_.Get(Lab(9)).caption == "S";
  const std::vector<int> used = LabelZeroBasedYTicks([whole](float v) {
    return whole ? (v == std::floor(v) ? FourWide(v) : std::string()) : Format(v, "0.#####");
  });
  if (screen) PlaceUsedYLabels(used, false);
  return true;
}

// Zero stands at 3950 and the maximum at 500: with a maximum of 2, the value 1 rises 1725 and
// lands at 2225.
double GraphWindow::ZeroBasedTickRise(float v) const { return 3450.0 * v / graph_maximum; }
double GraphWindow::ZeroBasedY(float v) const { return std::floor(3950.0 - ZeroBasedTickRise(v)); }

void GraphWindow::ZeroBasedYTicks(std::int64_t ticks, DrawColour c,
                                  const std::function<void(std::int64_t, float, double)>& at_tick) {
  float v = 0;
  for (std::int64_t k = 0; k <= ticks; ++k) {
    const double y = ZeroBasedY(v);
    if (y >= 300) Target().Line(650, y, 700, y, c);
    if (at_tick) at_tick(k, v, y);
    v += axis.y_step;
  }
}

// Returns the labels that were placed. A tick above the frame (y below 300) writes its caption but
// does not advance `next`, so that label is neither reported nor shown by PlaceUsedYLabels.
std::vector<int> GraphWindow::LabelZeroBasedYTicks(const std::function<std::string(float)>& caption) {
  int next = 0;
  std::vector<int> used;
  ZeroBasedYTicks(axis.y_tick_count, axis_line_colour, [&](std::int64_t k, float v, double y) {
    if (k % axis.y_label_every != 0) return;
    const LabelId id = Lv(next);
    labels_.SetCaption(id, caption(v));
    if (y >= 300) {
      labels_.SetTop(id, static_cast<int>(y) - 100);
      used.push_back(next++);
    }
  });
  return used;
}

void GraphWindow::PuntosVdePWD() {
  ScaleGraphYAxis(graph_maximum, axis);
  const std::vector<int> used =
      LabelZeroBasedYTicks([this](float v) { return axis.y_step >= 1 ? FourWide(v) : Format(v, "0.#####"); });
  PlaceUsedYLabels(used, true);
}

// Runs six ticks past the count; ZeroBasedYTicks drops those above the frame. The step is the one
// already in `axis`, so the axis must have been scaled before.
void GraphWindow::PuntosVdePWDImpr(DrawColour c) { ZeroBasedYTicks(static_cast<std::int64_t>(axis.y_tick_count) + 6, c); }

void GraphWindow::PuntosVertFuLi() {
  for (int i = 0; i <= 5; ++i) labels_.SetLeft(Lv(i), 200);
  axis_line_colour = palette[7];
  const float m = std::max(std::fabs(graph_minimum), std::fabs(graph_maximum));
  // The limit goes up to the next whole number as far as 4 and is rounded down beyond: 2.3 gives
  // 3, but 5.7 gives 5. A point may thus pass the outermost label by less than one unit.
  const std::int32_t l = m <= 1 ? 1 : m <= 2 ? 2 : m <= 3 ? 3 : m <= 4 ? 4 : static_cast<std::int32_t>(std::floor(m));
  labels_.SetCaption(Lv(1), ' ' + Format(l, "0.0"));
  labels_.SetCaption(Lv(2), ' ' + Format(l / 2.0, "0.0"));
  labels_.SetCaption(Lv(3), " 0.0");
  labels_.SetCaption(Lv(4), Format(-l / 2.0, "0.0"));
  labels_.SetCaption(Lv(5), Format(-l, "0.0"));
  for (int i = 0; i <= 4; ++i) {
    labels_.SetTop(Lv(i + 1), 850 + 600 * i);
    YTick(650 + 600 * i);
    YTick(950 + 600 * i);
    labels_.SetVisible(Lv(i + 1), true);
  }
  YTick(3650);
  // DrawSeries scales its points by this limit, so the axis has to be drawn before they are
  // placed.
  axis_symmetric_limit = l;
}

void GraphWindow::PuntosVertFuLiImpr(DrawColour c) {
  for (int y = 650; y <= 3650; y += 300) Target().Line(650, y, 700, y, c);
}

// Each top lies 100 twips above the tick it names, and the ticks follow the scale of the scatter:
// code 3 spans 2.0 over 3000 twips, so its ticks every 375 stand for 0.25. An unknown code draws
// no ticks.
void GraphWindow::DrawLdYAxis(int code) {
  for (int i = 0; i <= 5; ++i) labels_.SetLeft(Lv(i), 200);
  axis_line_colour = palette[7];
  struct Row {
    int label;
    const char* text;
    int top;
  };
  auto put = [this](std::initializer_list<Row> rows) {
    for (const Row& r : rows) {
      labels_.SetCaption(Lv(r.label), r.text);
      labels_.SetTop(Lv(r.label), r.top);
      labels_.SetVisible(Lv(r.label), true);
    }
  };
  int every = 300;
  switch (code) {
    case 2: put({{1, " 0.2", 850}, {2, " 0.1", 1450}, {3, " 0.0", 2050}, {4, "-0.1", 2650}, {5, "-0.2", 3250}}); break;
    case 3:
      put({{1, " 1.0", 550}, {2, " 0.5", 1300}, {3, " 0.0", 2050}, {4, "-0.5", 2800}, {5, "-1.0", 3550}});
      every = 375;
      break;
    case 5:
      put({{0, " 1.0", 550}, {1, " 0.8", 1150}, {2, " 0.6", 1750}, {3, " 0.4", 2350}, {4, " 0.2", 2950},
           {5, " 0.0", 3550}});
      break;
    case 6:
      put({{0, "0.25", 550}, {1, "0.20", 1150}, {2, "0.15", 1750}, {3, "0.10", 2350}, {4, "0.05", 2950},
           {5, "0.0 ", 3550}});
      break;
    default: return;
  }
  for (int y = 650; y <= 3650; y += every) YTick(y);
}

void GraphWindow::PrintLdYAxisTicks() {
  axis_line_colour = palette[7];
  if (ld_shown_column == 3 || ld_shown_column == 4) {
    for (int y = 650; y <= 3650; y += 375) YTick(y);
  } else if (ld_shown_column == 2 || (ld_shown_column >= 5 && ld_shown_column <= 7)) {
    for (int y = 650; y <= 3650; y += 300) YTick(y);
  } else {
    YTick(3650);
  }
}

void GraphWindow::DrawZeroLineLabels() {
  for (int i = 1; i <= 5; ++i) labels_.SetLeft(Lv(i), 0);
  axis_line_colour = palette[7];
  const double m = graph_minimum;
  YTick(3000);
  labels_.SetCaption(Lv(1), "0");
  labels_.SetTop(Lv(1), 2900);
  labels_.SetVisible(Lv(1), true);
  if (m == 0) return;
  struct Row {
    int label, j;
    double value;
    int above;
  };
  for (const Row& r : {Row{2, 1, -m, 200}, Row{3, -1, m, 100}, Row{4, 2, -2 * m, 100}, Row{5, 3, -3 * m, 100}}) {
    const double y = std::floor(3000.0 - (r.j * 2500.0 * m) / (4.0 * m));
    YTick(y);
    labels_.SetCaption(Lv(r.label), Format(r.value, "0.####"));
    labels_.SetTop(Lv(r.label), static_cast<int>(y) - r.above);
    labels_.SetVisible(Lv(r.label), true);
  }
}

// Takes captions and heights from the labels, so DrawZeroLineLabels must have filled them. The
// captions share a left edge chosen so that the widest ends at 650, where the ticks begin.
void GraphWindow::PrintZeroLineLabels() {
  axis_line_colour = palette[7];
  GraphSurface& s = Target();
  if (graph_minimum == 0) {
    YTick(3000);
    const GraphLabel& l = labels_.Get(Lv(1));
    s.Text(650 - s.TextWidth(l.caption), l.top, l.caption, 0);
    return;
  }
  for (int j : {0, 1, -1, 2, 3}) YTick(std::floor(3000.0 - 625.0 * j));
  double widest = s.TextWidth(labels_.Get(Lv(1)).caption);
  for (int i = 2; i <= 5; ++i) widest = std::max(widest, s.TextWidth(labels_.Get(Lv(i)).caption));
  for (int i = 1; i <= 5; ++i) {
    const GraphLabel& l = labels_.Get(Lv(i));
    s.Text(650 - widest, l.top, l.caption, 0);
  }
}

}  // namespace velmo::graphs
