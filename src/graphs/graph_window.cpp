/*
 * Turns menu commands into graphs on a drawing surface, and keeps the main menu, the labels over
 * the picture and the palette in step with what is shown. Load comes first: it sizes the point
 * caches, fixes the x range and draws the empty frame. After that, command texts pass from
 * ControlChanged through DispatchGraphCommand to DrawSelected, which picks a drawer by graph kind
 * and digit. shown_graph_index links these steps: -1 means that no graph has been drawn since the
 * load, and a colour change sets it back to -1 to force a redraw.
 */
#include "graphs/graph_window.hpp"

#include <algorithm>
#include <cmath>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"
#include "shell/menu_model.hpp"
#include "shell/output_header.hpp"
#include "shell/output_hooks.hpp"
#include "shell/run_helpers.hpp"

namespace velmo::graphs {

std::function<void()> GraphWindow::load_fault_for_tests;

float GraphDataSource::Value(long column, long point) const {
  // Read through a const reference so that the const accessor of SiteMatrix is chosen. The other
  // accessor gives the matrix cells of its own when a copy shares them, so a mere read could copy
  // the whole matrix.
  const SiteMatrix<float>& d = GraphData;
  return d(column, point);
}

const GraphPaletteColours& DefaultGraphColours() {
  static const GraphPaletteColours c = {DrawRgb(128, 128, 128), DrawRgb(255, 0, 0),   DrawRgb(0, 255, 0),
                                        DrawRgb(255, 255, 0),   DrawRgb(0, 255, 255), DrawRgb(255, 255, 0),
                                        DrawRgb(0, 0, 255),     DrawRgb(0, 0, 0),     DrawRgb(0, 0, 255),
                                        DrawRgb(0, 0, 0)};
  return c;
}
// Entry 6 is the one grey here, which keeps the marks of significant pairs apart from the LD
// points of entry 5.
const GraphPaletteColours& BlackAndWhiteGraphColours() {
  static const GraphPaletteColours c = {DrawRgb(255, 255, 255), 0, 0, 0, 0, 0, DrawRgb(192, 192, 192), 0, 0, 0};
  return c;
}
DrawColour StandardColour(int i) {
  static constexpr DrawColour kColours[16] = {
      DrawRgb(0, 0, 0),       DrawRgb(0, 0, 128),   DrawRgb(0, 128, 0),     DrawRgb(0, 128, 128),
      DrawRgb(128, 0, 0),     DrawRgb(128, 0, 128), DrawRgb(128, 128, 0),   DrawRgb(192, 192, 192),
      DrawRgb(128, 128, 128), DrawRgb(0, 0, 255),   DrawRgb(0, 255, 0),     DrawRgb(0, 255, 255),
      DrawRgb(255, 0, 0),     DrawRgb(255, 0, 255), DrawRgb(255, 255, 0),   DrawRgb(255, 255, 255)};
  if (i < 0 || i > 15) RaiseError(kErrSubscript);
  return kColours[i];
}

// Both arguments are kept as references, so the caller must keep them alive as long as the window.
GraphWindow::GraphWindow(GraphSurface& screen, GraphLabels& labels)
    : palette(DefaultGraphColours()), screen_(screen), labels_(labels), target_(&screen) {}

float GraphWindow::Data(long column, long point) const {
  static const GraphDataSource kProgramData;
  const float v = (data ? data : &kProgramData)->Value(column, point);
  // A value that is not a number ends the drawing as the frame drawing's failures do.
  if (!std::isfinite(v)) RaiseError(kErrOverflow);
  return v;
}

// The slots lie one after another, each cache_points_ + 1 entries wide so that points 0 to
// cache_points_ all have a place. With 100 points, slot 2 point 5 is entry 2 * 101 + 5 = 207.
// Before Load there are no slots, so any call raises the subscript error.
std::size_t GraphWindow::Slot(int slot, std::int32_t point) const {
  if (slot < 0 || slot >= cache_slots_ || point < 0 || point > cache_points_) RaiseError(kErrSubscript);
  return static_cast<std::size_t>(slot) * static_cast<std::size_t>(cache_points_ + 1) + static_cast<std::size_t>(point);
}

void GraphWindow::Cache(int slot, std::int32_t point, double x, std::int32_t y) {
  const std::size_t at = Slot(slot, point);
  cache_x_[at] = CInt(x);  // whole twips, halves to even; error 6 outside 16 bits
  cache_y_[at] = CheckInt16(y);
}

void GraphWindow::GaugeStart() {
  SetGaugePercent(0);
  gauge_ = 0;
}
// The cap comes before the narrowing to int, so a huge percentage shows as 100. A percentage that
// is already showing is not written again.
void GraphWindow::Gauge(long long percent) {
  if (percent > 100) percent = 100;
  if (percent != GaugePercent()) SetGaugePercent(static_cast<int>(percent));
}
void GraphWindow::GaugeEnd() { host().SetGaugeCaption("For Help, press F1"); }

// Maps the axis range onto 800 to 6800 twips: with a range of 0 to 200, the value 50 gives 800 +
// 6000 * 50 / 200 = 2300. A range of no width counts as 1 to avoid a division by zero. The result
// is rounded to single precision before it is returned as a double.
double GraphWindow::XOf(double v) const {
  double w = static_cast<double>(axis.x_end) - axis.x_start;
  if (w == 0) w = 1;
  return static_cast<float>(800.0 + 6000.0 * (v - axis.x_start) / w);
}

std::string GraphWindow::Caption() const { return "Graph from file: " + GetDataFileTitle(0); }

std::string GraphWindow::Kind16Caption(bool divergence) const {
  // The range test guards the index of SubstClassTags; a sub mode outside 0 to 4 gets an empty
  // tag.
  const std::string tag = AnalysisSubMode >= 0 && AnalysisSubMode <= 4 ? SubstClassTags(AnalysisSubMode) : "";
  if (AnalysisSubMode == 5) return divergence ? "Ka/Ks" : "Pi(a)/Pi(s)";
  return divergence ? "K" + tag : "Pi(" + tag + ")";
}

void GraphWindow::SetCaptionsForKind() {
  MenuModel& m = MainMenu();
  auto show = [&m](int i, const std::string& caption) {
    const std::string item = "grtipo(" + std::to_string(i) + ")";
    m.SetCaption(item, caption);
    m.SetVisible(item, true);
  };
  // Numbers the captions from 1, so their order in each list must match the digits that
  // DrawSelected decodes. A doubled ampersand shows as a single one in a menu.
  auto captions = [&](std::initializer_list<const char*> list) {
    int i = 1;
    for (const char* c : list) show(i++, c);
  };
  switch (GraphKind) {
    case 1:
      if (OutputKind == 2) captions({"Pi", "Theta", "S"});
      else captions({"Psi"});
      break;
    case 4: captions({"Psi"}); break;
    case 2:
      captions({"Pi[1]", "Pi[2]", "Dxy", "Da", "Pi[1] && Pi[2]", "Dxy && Da", "Pi[1] && Pi[2] && Dxy",
                "Pi[1] && Pi[2] && Da"});
      break;
    case 3: {
      captions({"D", "|D|", "D'", "|D'|", "R", "R^2"});
      m.SetVisible("graf(4)", true);
      // One flag equal to 1 is enough, so the scan stops there. The item made visible above stays
      // disabled until DrawSelected finds this set to 1 at the first drawing.
      ld_significant_present = 0;
      for (std::int32_t i = 1; i <= GraphPointCount; ++i)
        if (LdSignificantFlags(i) == 1) {
          ld_significant_present = 1;
          break;
        }
      break;
    }
    case 5: captions({"D"}); break;
    case 6: captions({"D*", "F*"}); break;
    case 7: captions({"FL-D", "FL-F", "FW-H"}); break;
    case 15:
      show(1, AnalysisOptionB == 11 || AnalysisOptionB == 12 ? "Pairwise Differences" : "Segregating Sites");
      break;
    case 16:
      // Sub mode 5 is settled here, before Kind16Caption is asked, so the menu shows these texts
      // and not that method's own ones for the ratio.
      if (AnalysisSubMode == 5) show(1, AnalysisOptionB == 1 ? "Pi(a)/Pi(s)" : "K(a)/K(s)");
      else if (AnalysisOptionB == 1) show(1, Kind16Caption(false));
      else if (AnalysisOptionB == 10) show(1, Kind16Caption(true));
      else show(1, "Pi && K");
      break;
    default: break;
  }
}

void GraphWindow::Load() {
  // Shared by all windows, so two windows never get the same load number; 0 is left for a window
  // not yet loaded.
  static std::uint64_t loads = 0;
  load_number_ = ++loads;
  screen_.ForgetDrawings();
  shown_graph_index = -1;
  colour_scheme = 1;
  series_extremes_known.fill(0);
  MenuModel& m = MainMenu();
  for (int i = 2; i <= 8; ++i) m.SetVisible("grtipo(" + std::to_string(i) + ")", false);
  m.SetVisible("grtipo(1)", true);
  m.SetChecked("graf(4)", false);
  for (int i = 0; i <= 4; ++i) m.SetEnabled("graf(" + std::to_string(i) + ")", false);
  m.SetVisible("graf(4)", false);
  // Has to follow the hiding above, because it only shows items: those that this graph kind uses,
  // and graf(4) for kind 3.
  SetCaptionsForKind();

  const std::int32_t n = GraphPointCount;
  // A negative count is taken as 0, which still leaves one entry per slot.
  cache_points_ = n < 0 ? 0 : n;
  cache_slots_ = 14;
  switch (GraphKind) {
    case 3: {
      labels_.SetCaption(Lab(8), "Nucleotide distance");
      labels_.SetCaption(Lab(10), "Sign");
      ld_significant_shown = 1;
      // The search starts from the first point and not from zero, so that 0 does not slip into the
      // range: distances 12, 5 and 40 give 5 to 40.
      double lo = Data(1, 1), hi = lo;
      for (std::int32_t i = 2; i <= n; ++i) {
        const double v = Data(1, i);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
      graph_x_start = CLng(lo);
      graph_x_end = CLng(hi);
      break;
    }
    case 15:
      graph_x_start = 0;
      graph_x_end = AnalysisOptionB == 21 ? n + 1 : AnalysisOptionB == 22 ? 10 : n;
      labels_.SetCaption(Lab(8), AnalysisOptionB == 21   ? "Allelic Frequency"
                                 : AnalysisOptionB == 22 ? "Time in generations"
                                                         : "Pairwise Differences");
      break;
    default:
      labels_.SetCaption(Lab(8), "Nucleotide Position");
      graph_x_start = RegionStart;
      graph_x_end = RegionEnd;
      break;
  }
  cache_x_.assign(static_cast<std::size_t>(cache_slots_) * static_cast<std::size_t>(cache_points_ + 1), 0);
  cache_y_.assign(cache_x_.size(), 0);
  // Centres the caption under the plot, whose middle is (800 + 6800) / 2 = 3800; a width of 1000
  // gives a left edge of 3300. The width is read here, after the switch has set the caption.
  labels_.SetLeft(Lab(8), 3800 - labels_.Get(Lab(8)).width / 2);
  if (load_fault_for_tests) load_fault_for_tests();
  ScaleGraphXAxis(graph_x_start, graph_x_end, axis);
  SetDefaultGraphColors();
  DrawGraphFrameAndAxes(3);
}

// Only the first and last characters count after trimming, so "T3" becomes 'T' and '3'. A single
// letter serves as both and is ignored, since its digit falls outside the accepted ranges.
void GraphWindow::ControlChanged(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return;
  DispatchGraphCommand(t.front(), t.back());
}

// 'T' and 'Y' both draw graph d. They differ only for kind 3, where 'T' also unchecks graf(4) and
// 'Y', used for redraws, leaves it alone. Unknown pairs do nothing.
void GraphWindow::DispatchGraphCommand(char letter, char digit) {
  const int d = digit - '0';
  if (letter == 'O') {
    switch (d) {
      case 0: OptPrint(0); break;
      case 1: OptPrint(1); break;
      case 2:
        SaveBitmap();
        EraseLegendLabel10();
        break;
      case 3:
        CopyGraphToClipboard();
        EraseLegendLabel10();
        break;
      case 4: ToggleShowSignificant(); break;
      case 5:
      case 6:
      case 7: SetGraphColorScheme(d - 5); break;
      default: break;
    }
  } else if ((letter == 'T' || letter == 'Y') && d >= 1 && d <= 8) {
    DrawSelected(letter, d);
  }
}

void GraphWindow::DrawSelected(char letter, int n) {
  MenuModel& m = MainMenu();
  // The first request after a load, or after a colour change has reset the index, enables the
  // graph menu. Activated and Deactivated later read graf(0) as the sign that there is a graph to
  // print or save.
  if (shown_graph_index == -1) {
    for (int i = 0; i <= 3; ++i) m.SetEnabled("graf(" + std::to_string(i) + ")", true);
    if (ld_significant_present == 1) m.SetEnabled("graf(4)", true);
  }
  if (n - 1 == shown_graph_index) return;
  try {
    if (GraphKind == 3) {
      if (letter == 'T') m.SetChecked("graf(4)", false);
      ld_significant_shown = 1;
      // Turns the caption order into the drawer's statistic number; entry 0 is a filler because n
      // starts at 1. For n = 2, "|D|", the statistic is 4 and its data column 4 + 2 = 6. The test
      // on n below keeps the index inside the table.
      static constexpr int kStatistic[7] = {0, 0, 4, 1, 5, 2, 3};
      if (n <= 6) {
        ld_shown_column = static_cast<std::int16_t>(kStatistic[n] + 2);
        DrawLdScatterGraph(kStatistic[n]);
      }
    } else if (n == 1) {
      if (GraphKind == 15) DrawDivergencePairGraph(2);
      else if (GraphKind == 16) DrawDivergencePairGraph(3);
      else DrawSlidingWindowSeries(0);
    } else if (n <= 4) {
      // Digits 2 to 4 draw a single series, 5 and 6 a pair, 7 and 8 a triple, each counted from 0
      // within its group. For kind 2, digit 6 is "Dxy && Da" and becomes pair 1.
      DrawSlidingWindowSeries(n - 1);
    } else if (n <= 6) {
      DrawDivergencePairGraph(n - 5);
    } else {
      DrawDivergenceTripleGraph(n - 7);
    }
  } catch (const std::exception&) {
    // A drawing that fails (a value that is not a number) ends there, as the frame drawing does.
    GaugeEnd();
    // The drawer may have stopped with another pen set, so the next drawing gets the plain one
    // back.
    screen_.SetLineStyle(DrawStyle::Solid);
    screen_.SetLineWidth(1);
  }
  // Recorded after a failure too, so asking again for the same graph returns early instead of
  // repeating the attempt.
  shown_graph_index = static_cast<std::int16_t>(n - 1);
}

void GraphWindow::Activated() {
  MenuModel& m = MainMenu();
  if (!m.Enabled("graf(0)")) return;
  m.SetCaption("printout", "&Print Graph...");
  m.SetCaption("salvar", "&Save Graph...");
  m.SetButtonTooltip(3, "Print Graph");
  m.SetButtonTooltip(2, "Save Graph");
}

void GraphWindow::Deactivated() {
  MenuModel& m = MainMenu();
  if (OpenOutputWindowCount > 1 && m.Enabled("graf(0)")) {
    m.SetCaption("printout", "&Print Output...");
    m.SetCaption("salvar", "&Save Current Output...");
    m.SetButtonTooltip(3, "Print Output");
    m.SetButtonTooltip(2, "Save Current Output");
  }
}

// Restores the captions without the conditions of Deactivated, which may have left the graph's own
// in place.
void GraphWindow::Unloaded() {
  MenuModel& m = MainMenu();
  m.SetCaption("printout", "&Print Output...");
  m.SetCaption("salvar", "&Save Current Output...");
  m.SetButtonTooltip(3, "Print Output");
  m.SetButtonTooltip(2, "Save Current Output");
  GraphWindowOpen = 0;
  TrackOutputWindows(1);
}

void GraphWindow::ClearGraphPicture() {
  // The labels lie over the picture and are not part of it, so clearing the surface would leave
  // the old axis numbers standing.
  for (int i = 0; i <= 5; ++i) labels_.SetVisible(Lv(i), false);
  screen_.Clear();
}

// Rewrites the caption in the background colour at the same place, which takes this one label out
// of the picture again after BurnGraphLabelsIntoPicture. The label over the picture is untouched.
void GraphWindow::EraseLegendLabel10() {
  const GraphLabel& l = labels_.Get(Lab(10));
  screen_.Text(l.left, l.top, l.caption, palette[0]);
}

// The labels are separate from the picture, so a saved or copied picture would lack them unless
// they were drawn into it first. Hidden labels are skipped. Both axis groups take the colour of
// Lh(0), while the other labels keep their own.
void GraphWindow::BurnGraphLabelsIntoPicture() {
  const DrawColour axis_text = labels_.Get(Lh(0)).fore;
  for (LabelGroup g : {LabelGroup::Lh, LabelGroup::Lv})
    for (int i = 0; i <= 5; ++i) {
      const GraphLabel& l = labels_.Get({g, i});
      if (l.visible) screen_.Text(l.left, l.top, l.caption, axis_text);
    }
  for (int i : {0, 8, 9, 10, 11}) {
    const GraphLabel& l = labels_.Get(Lab(i));
    if (l.visible) screen_.Text(l.left, l.top, l.caption, l.fore);
  }
}

void GraphWindow::SaveBitmap() {
  const std::optional<std::string> chosen =
      AskSaveFile({"Save Graphic", "Bitmap Format (*.bmp) |*.bmp|All Files (*.*)|*.*", "*.bmp"});
  // Cancel and an empty name leave before the path is stored or the picture is changed.
  if (!chosen || chosen->empty()) return;
  const std::string& path = *chosen;
  DataFilePath = path;
  BurnGraphLabelsIntoPicture();
  // A hook that is not set counts as a failed write, and so gives the same message.
  if (!hooks.save_bitmap || !hooks.save_bitmap(path)) {
    MsgBox("Can't save file: " + path, MsgButtons::OK, MsgIcon::Exclamation);
    return;
  }
  MsgBox("Graph saved on file:" + std::string(kCrLf) + std::string(kCrLf) + path, MsgButtons::OK, MsgIcon::None);
}

void GraphWindow::CopyGraphToClipboard() {
  BurnGraphLabelsIntoPicture();
  if (!hooks.copy_to_clipboard || !hooks.copy_to_clipboard()) {
    MsgBox("Can't copy the graph to the clipboard", MsgButtons::OK, MsgIcon::Exclamation);
    return;
  }
  MsgBox("Graph sent to the clipboard", MsgButtons::OK, MsgIcon::Information);
}

void GraphWindow::SetGraphColorScheme(int scheme) {
  // Scheme 2 goes on even when it is current, since the dialog may give different colours each
  // time.
  if (scheme == colour_scheme && scheme != 2) return;
  // A visible label 10 on a kind 3 graph means that the significant pairs are marked. The state is
  // set to 1 for the redraw, and each exit that does not redraw the graph puts it back to 2.
  const bool marked = GraphKind == 3 && labels_.Get(Lab(10)).visible;
  if (marked) ld_significant_shown = 1;
  if (scheme == 0) {
    palette = BlackAndWhiteGraphColours();
  } else if (scheme == 1) {
    SetDefaultGraphColors();
  } else {
    const std::string tag = GraphKind == 3 && ld_significant_present == 1 ? "31" : std::to_string(GraphKind);
    // The dialog works on a copy, so Cancel leaves the palette as it was.
    GraphPaletteColours chosen = palette;
    if (!hooks.choose_colours || !hooks.choose_colours(chosen, tag)) {
      if (marked) ld_significant_shown = 2;
      return;
    }
    palette = chosen;
  }
  colour_scheme = static_cast<std::int16_t>(scheme);
  screen_.SetBackground(palette[0]);
  for (int i = 0; i <= 5; ++i) {
    labels_.SetColours(Lh(i), palette[9], palette[0]);
    labels_.SetColours(Lv(i), palette[9], palette[0]);
  }
  for (int i : {8, 9, 10, 11, 0}) labels_.SetColours(Lab(i), palette[8], palette[0]);
  if (shown_graph_index == -1) {
    DrawGraphFrameAndAxes(3);
    if (marked) ld_significant_shown = 2;
    return;
  }
  const int n = shown_graph_index + 1;
  // Without this reset DrawSelected would take the request for the graph already shown and return.
  // An index of 2 gives n = 3 and the command 'Y', '3'.
  shown_graph_index = -1;
  DispatchGraphCommand('Y', static_cast<char>('0' + n));
  // Comes after the redraw, because DrawSelected sets ld_significant_shown to 1 for kind 3.
  if (marked) ToggleShowSignificant();
}

}  // namespace velmo::graphs
