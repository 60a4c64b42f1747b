#pragma once
// The graph window's logic: what it shows of the graph data the analyses leave (GraphData,
// GraphKind, GraphPointCount and the linkage-disequilibrium arrays), its graph menu, the command
// channel, the frame and axes, the drawers of every graph kind with their point caches, the
// colour schemes, the bitmap and clipboard copies and the printout. It draws on a GraphSurface
// (the window's picture, the printer) and sets the labels over the picture through GraphLabels;
// the form (graphs/forms/) holds the real picture and labels and asks the user.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "graphs/axis_scaling.hpp"
#include "graphs/graph_labels.hpp"
#include "graphs/graph_surface.hpp"

namespace velmo::graphs {

// Where the drawers read the graph data (the program-wide GraphData; a test may count reads).
class GraphDataSource {
 public:
  virtual ~GraphDataSource() = default;
  [[nodiscard]] virtual float Value(long column, long point) const;
};

// The colours by role: 0 background, 1 to 4 the series, 5 LD points, 6 marks of significant LD
// pairs, 7 frame and axes, 8 legend and captions, 9 axis numbers.
using GraphPaletteColours = std::array<DrawColour, 10>;
[[nodiscard]] const GraphPaletteColours& DefaultGraphColours();
[[nodiscard]] const GraphPaletteColours& BlackAndWhiteGraphColours();
// The standard 16-colour palette of the colour dialog.
[[nodiscard]] DrawColour StandardColour(int i);

// What the window asks of its form.
struct GraphWindowHooks {
  // The colour dialog: the swatches start with the palette; false on Cancel. `tag` names the
  // rows to show (the graph kind, "31" for linkage disequilibrium with significant pairs).
  std::function<bool(GraphPaletteColours& colours, const std::string& tag)> choose_colours;
  // Writes the picture as a .bmp file; false when it could not be written.
  std::function<bool(const std::string& path)> save_bitmap;
  // Puts the picture on the clipboard; false when the clipboard did not take it.
  std::function<bool()> copy_to_clipboard;
  // The busy pointer of the printout.
  std::function<void(bool)> set_busy;
};

class GraphWindow {
 public:
  GraphWindow(GraphSurface& screen, GraphLabels& labels);

  // The window's load: menu, captions, x range and scale, palette, the empty frame. Raises the
  // error of any step (the form then reports it and unloads).
  void Load();
  // The window caption of the load.
  [[nodiscard]] std::string Caption() const;
  // A text written to the command label (its change event); empty texts do nothing.
  void ControlChanged(const std::string& text);
  void DispatchGraphCommand(char letter, char digit);
  // The main window's Print and Save captions while the window is active and after.
  void Activated();
  void Deactivated();
  void Unloaded();

  void OptPrint(int colour_mode);
  void SaveBitmap();  // grabarbmp
  void CopyGraphToClipboard();
  void SetGraphColorScheme(int scheme);
  void ToggleShowSignificant();
  // The regression equations of the linkage-disequilibrium graph, lines joined by CR LF.
  [[nodiscard]] std::string RegressionEquationText() const;
  // The pages built for the linkage-disequilibrium scatter and the polymorphism series, black
  // and white, which no command prints.
  void PrintLdGraphPage();
  void PrintPolymorphismGraphPage();

  GraphWindowHooks hooks;
  GraphDataSource* data = nullptr;  // nullptr: GraphData

  // The window's state (read by the tests and the form).
  std::int16_t shown_graph_index = -1;
  GraphPaletteColours palette{};
  std::int16_t colour_scheme = 1;
  std::int16_t ld_significant_present = 0;
  std::int16_t ld_significant_shown = 1;
  std::int16_t ld_shown_column = 0;
  std::int32_t graph_x_start = 0, graph_x_end = 0;
  float graph_maximum = 0, graph_minimum = 0;
  std::array<float, 24> series_extremes{};
  std::array<std::int16_t, 9> series_extremes_known{};  // flags 1 to 8
  std::int16_t drawn_cache_slot = 0;
  std::int16_t print_in_colour = 0;
  AxisScale axis;
  DrawColour axis_line_colour = 0;
  std::int32_t axis_symmetric_limit = 1;
  float ld_y_scale = 0;
  std::int16_t ld_regression_row = 0, ld_drawn_column = 0, ld_regression_line_width = 1;
  // Twips of every point drawn on the screen, by slot and point.
  [[nodiscard]] std::int16_t CacheX(int slot, std::int32_t point) const { return cache_x_[Slot(slot, point)]; }
  [[nodiscard]] std::int16_t CacheY(int slot, std::int32_t point) const { return cache_y_[Slot(slot, point)]; }

  // The header of the printout: banner, rule, title, rule, data description (Printer lines).
  [[nodiscard]] static std::vector<std::string> PrintoutHeaderLines();
  // The data description of the output kind (starts with a line break; "" when none).
  [[nodiscard]] static std::string DataDescription();
  // The x shift of the printed y-axis numbers for the longest of their captions.
  [[nodiscard]] static int YLabelShift(int longest);

  // For tests: a failure raised in the middle of the load.
  static std::function<void()> load_fault_for_tests;

 private:
  // Drawing targets: the picture, or the printed page during a printout.
  GraphSurface& Target() { return *target_; }
  [[nodiscard]] float Data(long column, long point) const;
  [[nodiscard]] std::size_t Slot(int slot, std::int32_t point) const;
  void Cache(int slot, std::int32_t point, double x, std::int32_t y);
  void Gauge(long long percent);
  void GaugeStart();
  void GaugeEnd();
  [[nodiscard]] double XOf(double v) const;
  void SetCaptionsForKind();
  void SetDefaultGraphColors() { palette = DefaultGraphColours(); }
  void ClearGraphPicture();
  void EraseLegendLabel10();
  void BurnGraphLabelsIntoPicture();
  void DrawSelected(char letter, int n);

  // Frame and axes.
  void DrawGraphFrameAndAxes(int mode);
  bool ZeroBasedYAxis(bool screen);
  void PuntosVdePWD();
  void PuntosVdePWDImpr(DrawColour c);
  void PuntosVertFuLi();
  void PuntosVertFuLiImpr(DrawColour c);
  void DrawLdYAxis(int code);
  void PrintLdYAxisTicks();
  void DrawZeroLineLabels();
  void PrintZeroLineLabels();
  void YTick(double y) { Target().Line(650, y, 700, y, axis_line_colour); }
  // A y axis from 0 (at y 3950) to graph_maximum (at y 500). Its ticks stand 3450 v /
  // graph_maximum twips above the zero line (ZeroBasedTickRise), at ZeroBasedY rounded down; the
  // points and bars scale v by 3450 / graph_maximum (a zero maximum counting as 1) and round
  // down in ZeroBasedPointY. The two orders of the operations can round to neighbouring twips,
  // so each keeps its own.
  [[nodiscard]] double ZeroBasedTickRise(float v) const;
  [[nodiscard]] double ZeroBasedY(float v) const;
  [[nodiscard]] std::int32_t ZeroBasedPointY(double v) const;
  // The ticks of values 0, y_step, ... (ticks + 1 of them) in colour c, where they fall inside
  // the frame; at_tick(k, v, y) follows tick k of value v at height y.
  void ZeroBasedYTicks(std::int64_t ticks, DrawColour c,
                       const std::function<void(std::int64_t, float, double)>& at_tick = {});
  // The same ticks of the axis with a label every y_label_every: its caption(v), its top by the
  // tick; gives the labels placed inside the frame.
  std::vector<int> LabelZeroBasedYTicks(const std::function<std::string(float)>& caption);
  void PlaceUsedYLabels(const std::vector<int>& used, bool with_five);

  // Series drawers.
  void DrawSlidingWindowSeries(int selector);
  void DrawDivergencePairGraph(int selector);
  void DrawDivergenceTripleGraph(int selector);
  void DrawSeries(int first_slot, int flag, const std::vector<int>& columns, const std::vector<int>& roles);
  void RangeSearch(const std::vector<int>& columns, bool from_first_point, int passes);
  void RedrawSeriesFromCache(int slot);
  void PrintSeriesGraph(int slot, int colour_choice);
  void ReplaySeries(int slot, const std::array<DrawColour, 3>& c, bool printer);
  // The gauge of a series replay, written as its drawing would write it.
  void ReplaySeriesGauge(int slot);
  std::pair<std::int64_t, int> ReplayExtent(int slot);
  // What decides the pixels of a screen replay of the graph kept under `what` (its first slot or
  // its column) from the point where it is kept: the window's data, the colours, the pen, the
  // circle size, the regression line and the labels over the picture.
  [[nodiscard]] std::string KeptDrawingKey(const std::string& what) const;
  void GetSeriesColors(int selector, DrawColour& c1, DrawColour& c2, DrawColour& c3, std::int64_t& count,
                       int colour_flag) const;
  void LegendLine(double y, DrawColour c) { Target().Line(7200, y, 7700, y, c); }

  // Linkage disequilibrium.
  void DrawLdScatterGraph(int selector);
  void RedrawLdScatterFromCache(int column);
  void PrintLdScatter(int column, int colour_choice);
  void DrawRegressionLines(DrawColour line, DrawColour star);
  [[nodiscard]] int LdRadius() const;
  [[nodiscard]] bool RegressionFitted() const;

  // Mismatch and spectrum; polymorphism and divergence.
  void DibujaPWD();
  void ReescribirOp15(int indi, int vv);
  void DibujaOp16();
  void ReescribirOp16(int indi, int vv);
  [[nodiscard]] double PwdX(double u) const;
  [[nodiscard]] int BarHalfWidth() const;
  [[nodiscard]] std::string Kind16Caption(bool divergence) const;

  void PrintPageHeader(const std::string& title, const std::string& rule, const std::vector<std::string>& files);
  void PrintPageXAxis();

  GraphSurface& screen_;
  GraphLabels& labels_;
  GraphSurface* target_;
  std::vector<std::int16_t> cache_x_, cache_y_;
  // The points of a first drawing's line run since the last step of the gauge, kept with their
  // room from one drawing to the next.
  std::vector<double> run_x_, run_y_;
  std::int32_t cache_points_ = 0;
  int cache_slots_ = 0;
  int gauge_ = -1;
  // Which load of a window the points belong to (no two loads share kept drawings).
  std::uint64_t load_number_ = 0;
};

}  // namespace velmo::graphs
