/*
 * Walks sliding windows along the selected region, turns each one into a row of cells and a graph
 * point, and publishes the finished table as the result grid and GraphData. FillTable drives both
 * steps: BuildPolDivWindowTable collects everything in a local table, and only then does Publish
 * write the grid and the graph. ClassWindows supplies a window's end, net weight and midpoint, in
 * that order, because the midpoint needs the net weight. PiValues or RatioValues then computes the
 * values, reading the analysis options and sets from shared run state, so these must not change
 * during a walk.
 */
#include "analyses/divergence/poldiv_window.hpp"

#include <cmath>
#include <exception>

#include "analyses/divergence/site_class_windows.hpp"
#include "analyses/polymorphism/sliding_windows.hpp"
#include "codon/codon_set_state.hpp"
#include "codon/range_sums.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "shell/enabling.hpp"
#include "shell/result_output.hpp"
#include "shell/run_helpers.hpp"
#include "shell/window_geometry.hpp"
#include "stats/numeric.hpp"

namespace velmo {

std::function<void()> poldiv_window_probe;
static StateReset reset_poldiv_window_probe([] { poldiv_window_probe = {}; });

namespace {

// Indexed by kind in PolDivKHeading. There are five entries, for kinds 0 to 4; Publish spells out
// the headings of kind 5 itself.
const char* const kSuffix[] = {"s", "a", "s", "", "s"};

// The same mode must reach both the window estimate and the gap-site choice of the walk, otherwise
// the capacity would be computed for different windows.
std::int16_t SetMode() { return AnalysisOptionB == 1 ? 0 : 2; }

double JukesCantorOf(double p) { return CorrectJukesCantor(p); }

std::string ValueCell(double v) { return "  " + Format(v, "0.00000"); }
std::string RatioText(double v) { return "  " + FormatText(Format(v, "0.000"), "@@@@@@@"); }

// The windows of the class: start, end, net and midpoint by the operations of the class.
class ClassWindows {
 public:
  // Only the walk that the kind uses gets the real region; the other gets an end one below its
  // start, which leaves a SiteClassWalk with no weights at all. Each method therefore has to
  // choose the walk by kind_, since a lookup in the idle one would index outside its array.
  ClassWindows(std::int16_t kind, std::int16_t set_mode)
      : kind_(kind),
        net_walk_(RegionStart, kind == 3 ? RegionEnd : RegionStart - 1, GapSitesOfSetMode(set_mode)),
        class_walk_(RegionStart, kind == 3 ? RegionStart - 1 : RegionEnd, kind) {}
  std::int32_t Next(std::int32_t start) const {
    return kind_ == 3 ? net_walk_.Advance(start, SlidingWindowStep) : class_walk_.FindStartAfterStep(start, SlidingWindowStep);
  }
  std::int32_t End(std::int32_t start, float& net) const {
    return kind_ == 3 ? net_walk_.FindEnd(start, SlidingWindowLength, net)
                      : class_walk_.FindEnd(start, SlidingWindowLength, net);
  }
  std::int32_t Midpoint(std::int32_t start, std::int32_t end, float net) const {
    return kind_ == 3 ? net_walk_.Midpoint(start, end, net) : class_walk_.Midpoint(start, end, net);
  }

 private:
  std::int16_t kind_;
  WindowWalk net_walk_;
  SiteClassWalk class_walk_;
};

// The values of one window: its cells from column 2 on and its graph values.
struct WindowValues {
  std::vector<std::string> cells;
  // The second value stays 0 when the run shows a single column, and Publish then leaves it out of
  // GraphData.
  std::array<float, 2> graph{};
};

// Divides the summed pairwise differences within and between sets by the window's net weight, then
// corrects only the between-set value. With AnalysisOptionB 1 `between` stays undivided, which
// does no harm because no K cell is made.
WindowValues PiValues(const WindowPlace& w, std::int16_t kind) {
  float between = 0;
  float pi = SumPairwiseDifferencesOverRange(w.first, w.last, CurrentSetSelector, kind, between);
  // A window without weight gets 0 for both values instead of a division by zero.
  if (w.net == 0) {
    pi = 0;
    between = 0;
  } else {
    pi = pi / w.net;
    if (PolDivHasTwoSets()) between = between / w.net;
  }
  WindowValues v;
  auto k_cell = [&](float& graph) {
    const double k = JukesCantorOf(between);
    std::string cell = ValueCell(k);
    // The value 5 is treated as the mark of a correction that does not apply: the cell gets an "@"
    // and the run-wide flag is raised, while 5 itself is still shown and plotted.
    if (k == 5) {
      cell += "@";
      UncorrectedDivergenceFlag = 1;
    }
    graph = static_cast<float>(k);
    return cell;
  };
  // Option 10 has no Pi column, so K moves into the first cell and the first graph value; option 0
  // adds K as the second.
  if (AnalysisOptionB < 10) {
    v.cells.push_back(ValueCell(pi));
    v.graph[0] = pi;
  } else {
    v.cells.push_back(k_cell(v.graph[0]));
  }
  if (AnalysisOptionB == 0) v.cells.push_back(k_cell(v.graph[1]));
  return v;
}

// Splits the net weight into synonymous sites s and the remainder n. With a net of 30 and s of
// 7.5, n is 22.5, and a nonsynonymous sum of 0.45 gives 0.02 per site.
WindowValues RatioValues(const WindowPlace& w) {
  const float s = SumSynNonsynSitesOverRange(w.first, w.last, 0);
  const float n = w.net - s;
  float between_s = 0, between_a = 0;
  const float pi_s_sum = SumPairwiseDifferencesOverRange(w.first, w.last, CurrentSetSelector, 0, between_s);
  const float pi_a_sum = SumPairwiseDifferencesOverRange(w.first, w.last, CurrentSetSelector, 1, between_a);
  float pi_s = 0, pi_a = 0, ks = 0, ka = 0;
  // If the net or either part is zero, all four values stay 0, so the ratio cell shows 0 and not
  // the dashes kept for a zero denominator under a nonzero numerator.
  if (w.net != 0 && s != 0 && n != 0) {
    pi_s = pi_s_sum / s;
    pi_a = pi_a_sum / n;
    if (PolDivHasTwoSets()) {
      ks = between_s / s;
      ka = between_a / n;
    }
  }
  WindowValues v;
  if (AnalysisOptionB < 10) {
    v.cells.push_back(PolDivRatioCell(pi_a, pi_s, v.graph[0]));
  } else {
    v.cells.push_back(PolDivRatioCell(ka, ks, v.graph[0]));
  }
  if (AnalysisOptionB == 0) v.cells.push_back(PolDivRatioCell(ka, ks, v.graph[1]));
  return v;
}

// The capacity of the table: grows with the stretch rows, checked before every row.
class Capacity {
 public:
  explicit Capacity(std::int16_t n) : n_(n) {}
  [[nodiscard]] std::int32_t Value() const { return n_; }
  // The sum is formed in a wider type, so it cannot wrap before CheckInt16 sees it.
  void Grow(std::int32_t by) { n_ = CheckInt16(static_cast<long long>(n_) + by); }
  void AtLeastOne() {
    if (n_ == 0) n_ = 1;
  }
  // Rows are numbered from 1, so a row equal to the capacity still fits.
  void Check(std::int32_t row) const {
    if (row > n_) RaiseError(kErrSubscript);
  }

 private:
  std::int32_t n_;
};

void Publish(const PolDivWindowTable& t, bool ratio) {
  const bool two = AnalysisOptionB == 0;
  const std::int16_t kind = AnalysisSubMode;
  std::vector<std::string> headers = {"Window", "Midpoint"};
  if (ratio) {
    if (AnalysisOptionB < 10) headers.emplace_back("Pi(a) / Pi(s)");
    if (AnalysisOptionB != 1) headers.emplace_back("Ka / Ks");
  } else {
    if (AnalysisOptionB < 10) headers.push_back(PolDivPiHeading(kind));
    if (AnalysisOptionB != 1) headers.push_back(PolDivKHeading(kind));
  }
  // The total width leaves some room beyond the columns: one ratio column needs 1650 + 950 + 1390
  // = 3990 of the 4350. Change the column widths and the totals together.
  const long value_width = ratio ? 1390 : 1500;
  const long width = ratio ? (two ? 5750 : 4350) : (two ? 5960 : 4450);
  std::vector<long> widths = {1650, 950, value_width};
  if (two) widths.push_back(value_width);
  ResultGrid g = MakeWindowTable(width, headers, widths, t.rows);
  g.fixed_alignment.assign(headers.size(), 3);
  const long points = static_cast<long>(t.points.size());
  // The first index selects the series (1 for x, then one or two values) and the second the point.
  // Points count from 1 here but from 0 in the table's vector.
  GraphData.ReDim(two ? 3 : 2, points);
  for (long p = 1; p <= points; ++p) {
    const auto& pt = t.points[static_cast<std::size_t>(p - 1)];
    GraphData(1, p) = pt[0];
    GraphData(2, p) = pt[1];
    if (two) GraphData(3, p) = pt[2];
  }
  result_output().SetGrid(g);
  RefreshOpenWindows();
  SetGaugePercent(100);
  GraphPointCount = static_cast<std::int32_t>(points);
  SetToolbarState(57);
  GraphKind = 16;
  // Clears the mark that an earlier failed run may have left through FillTable.
  WindowTooBig = 0;
}

// `ratio` must agree with AnalysisSubMode: the builder decides by kind 5 on its own, while Publish
// takes headings and widths from this argument.
void FillTable(bool ratio) {
  try {
    if (poldiv_window_probe) poldiv_window_probe();
    Publish(BuildPolDivWindowTable(), ratio);
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    MsgBox(std::string("Output too big.  Can't display it") + kCr + "Try to increase the step size (Sliding window)",
           MsgButtons::OK, MsgIcon::Exclamation);
    WindowTooBig = 1;
  }
}

}  // namespace

bool PolDivHasTwoSets() { return AnalysisOptionB % 10 == 0; }

std::string PolDivPiHeading(std::int16_t kind) { return "Pi (" + SubstClassLabels[kind]; }
std::string PolDivKHeading(std::int16_t kind) {
  return std::string("K") + kSuffix[kind] + " (JC-" + SubstClassLabels[kind];
}

// Corrects both values first and divides afterwards. For a numerator of 0.02 and a denominator of
// 0.1 the corrected values are about 0.0203 and 0.1073, so the cell shows 0.189.
std::string PolDivRatioCell(double numerator, double denominator, float& graph) {
  const double x = JukesCantorOf(denominator);
  const double y = JukesCantorOf(numerator);
  std::string cell;
  if (x > 0) {
    cell = RatioText(y / x);
    graph = static_cast<float>(y / x);
  } else if (y != 0) {
    cell = "  " + FormatText("  ---  ", "@@@@@@@");
    graph = 0;
  } else {
    cell = RatioText(0);
    graph = 0;
  }
  // One inapplicable correction is enough to mark the cell; the ratio computed from it stays in
  // place.
  if (x == 5 || y == 5) {
    cell += "@";
    UncorrectedDivergenceFlag = 1;
  }
  return cell;
}

// Each pass handles one window: it finds the window, computes its values, writes the rows of a
// stretch of the other class up to its midpoint, and then writes the window's own row. This keeps
// the rows in order of position.
PolDivWindowTable BuildPolDivWindowTable() {
  const std::int16_t kind = AnalysisSubMode;
  const bool ratio = kind == 5;
  const std::int16_t set_mode = SetMode();
  Capacity capacity(CountSlidingWindows(kind, set_mode));
  const ClassWindows windows(kind, set_mode);
  const std::size_t columns = AnalysisOptionB == 0 ? 2 : 1;
  const std::string stretch_label = FormatText(kind == 4 ? "    Coding" : " Noncoding", "@@@@@@@@@@@");
  const std::string stretch_value = ratio ? RatioText(0) : ValueCell(0);
  PolDivWindowTable t;
  // Only a hint for the vectors; stretch rows can take them past it.
  const std::size_t reserve = static_cast<std::size_t>(capacity.Value()) + 1;
  t.rows.reserve(reserve);
  t.points.reserve(reserve);
  std::int32_t row = 1;
  std::int32_t scan_start = RegionStart;
  std::int32_t start = RegionStart;
  bool first_window = true;
  // Does not advance `row`; the caller does so after the gauge has used it.
  auto add_row = [&](std::string label, std::int32_t x, const std::vector<std::string>& values,
                     const std::array<float, 2>& graph) {
    capacity.Check(row);
    std::vector<std::string> cells = {std::move(label), FormatText(CStr(x), "@@@@@")};
    cells.insert(cells.end(), values.begin(), values.end());
    t.rows.push_back(std::move(cells));
    t.points.push_back({static_cast<float>(x), graph[0], graph[1]});
  };
  const std::vector<std::string> stretch_cells(columns, stretch_value);
  for (;;) {
    if (!first_window) start = windows.Next(start);
    first_window = false;
    WindowPlace w;
    w.first = start;
    // Must come before the midpoint, because it fills w.net.
    w.last = windows.End(start, w.net);
    w.midpoint = windows.Midpoint(start, w.last, w.net);
    const WindowValues v = ratio ? RatioValues(w) : PiValues(w, kind);
    std::int32_t first = 0;
    // Looks from the previous window's midpoint to this one's, both included. Kinds 2 and 3 give
    // -1 here and so have no stretch rows.
    std::int32_t last = FindFirstLastSiteOfClass(scan_start, w.midpoint, first);
    if (last > 0) {
      // With no window expected, the stretch is taken to run to the end of the region.
      if (capacity.Value() == 0) {
        capacity.AtLeastOne();
        last = RegionEnd;
      }
      // The rows of the stretch come on top of the windows.
      const std::int32_t limit = capacity.Value() + 2;
      // A stretch adds two zero-valued rows, at its first and last site, even if these are the
      // same site. The limit is fixed before the loop: a capacity of 10 allows rows up to 12, and
      // the two Grow calls then raise the capacity to 12, keeping the places counted for windows.
      for (const std::int32_t x : {first, last}) {
        if (row > limit) RaiseError(kErrSubscript);
        t.rows.push_back({stretch_label, FormatText(CStr(x), "@@@@@")});
        t.rows.back().insert(t.rows.back().end(), stretch_cells.begin(), stretch_cells.end());
        t.points.push_back({static_cast<float>(x), 0.0f, 0.0f});
        capacity.Grow(1);
        ++row;
      }
    } else if (capacity.Value() == 0 && row == 1) {
      // A region without a site of the class: the one window over it, with value 0.
      capacity.AtLeastOne();
    }
    scan_start = w.midpoint;
    // The capacity check inside add_row also guarantees that the capacity is at least 1 when the
    // gauge divides by it.
    add_row(WindowRangeCell(w), w.midpoint, v.cells, v.graph);
    (void)RaiseGauge(static_cast<int>(Int(static_cast<double>(row) / capacity.Value() * 100)));
    ++row;
    // Tested after the row is written, so even a region shorter than one window yields a row.
    if (w.last >= RegionEnd) break;
  }
  return t;
}

void FillSlidingWindowPiGrid() { FillTable(false); }
void FillSlidingWindowRatioGrid() { FillTable(true); }

}  // namespace velmo
