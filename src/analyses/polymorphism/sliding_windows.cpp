/*
 * Turns the per-site classes and diversities of the region into running totals, then slides a
 * window along the region and reads a window's sums as the difference of two totals, so a sum
 * costs the same for short and long windows. The profile writers share one path: plan the window
 * count, size GraphData, walk, collect a table row and plot points per window, and publish the
 * grid with its graph state. Region, window settings, GraphData and graph flags are shared
 * globals, so region and settings must be in place before a writer runs.
 */
#include "analyses/polymorphism/sliding_windows.hpp"

#include <algorithm>

#include "analyses/polymorphism/population_summary_statistics.hpp"
#include "analyses/polymorphism/tajima_critical.hpp"
#include "analyses/polymorphism/tajima_test.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"
#include "shell/enabling.hpp"
#include "shell/run_helpers.hpp"
#include "shell/window_geometry.hpp"
#include "stats/numeric.hpp"

namespace velmo {

// Splits the addition into the rounded total s and its exact rounding error err, and carries the
// errors in lo_. With h = 1e16 and x = 1, s stays 1e16 and err is 1, so the lost unit survives.
// The order of operations matters: simplified algebraically, err would be 0.
void CompensatedPrefixSums::Add(double x) {
  const double h = hi_.back();
  const double s = h + x;
  const double bb = s - h;
  const double err = (h - (s - bb)) + (x - bb);
  hi_.push_back(s);
  lo_.push_back(lo_.back() + err);
}

// Entry i holds the sum of the first i sites, so with first_ = 1 the window 3..5 is entry 5 minus
// entry 2. The subtraction gets the same error split, and the small terms are joined before they
// meet s. Both a and b must lie within the sites added so far.
double CompensatedPrefixSums::Sum(std::int32_t a, std::int32_t b) const {
  const auto ib = static_cast<std::size_t>(b - first_ + 1), ia = static_cast<std::size_t>(a - first_);
  const double h1 = hi_[ib];
  const double h0 = -hi_[ia];
  const double s = h1 + h0;
  const double bb = s - h1;
  const double err = (h1 - (s - bb)) + (h0 - bb);
  return s + (err + (lo_[ib] - lo_[ia]));
}

RegionPrefixSums::RegionPrefixSums(std::int32_t first, std::int32_t last,
                                   const std::function<bool(std::int32_t)>& counted)
    : first_(first), last_(last), diversity_(first) {
  // A region whose last site lies before its first keeps just entry 0, the empty sum.
  const std::size_t len = last >= first ? static_cast<std::size_t>(last - first + 1) : 0;
  segregating_.assign(len + 1, 0);
  variable_.assign(len + 1, 0);
  extra_.assign(len + 1, 0);
  for (std::size_t i = 1; i <= len; ++i) {
    const std::int32_t site = first + static_cast<std::int32_t>(i) - 1;
    // An empty `counted` accepts every site. Sites of class 5 add 0 yet still get an entry, which
    // keeps index and site in step.
    const std::int16_t c = !counted || counted(site) ? SiteClassSet1(site) : std::int16_t{5};
    const double x = c != 5 ? SiteDiversitySet1(site) : 0.0;
    segregating_[i] = segregating_[i - 1] + (c != 5 && x > 0 ? 1 : 0);
    variable_[i] = variable_[i - 1] + (c >= 1 && c <= 4 ? 1 : 0);
    // A variable site counts once in variable_ and its further mutations go here: sites of classes
    // 1, 3 and 4 give 3 variable sites plus 0 + 1 + 2 extra, so 6 mutations.
    extra_[i] = extra_[i - 1] + (c == 4 ? 2 : c == 3 ? 1 : 0);
    diversity_.Add(x);
  }
}

void RegionPrefixSums::AddCounts(std::size_t columns,
                                 const std::function<void(std::int32_t, std::int64_t*)>& count) {
  const std::size_t len = last_ >= first_ ? static_cast<std::size_t>(last_ - first_ + 1) : 0;
  // Columns of a later call go after the existing ones, so that call's column 0 is column `base`
  // for Count.
  const std::size_t base = counts_.size();
  counts_.resize(base + columns, std::vector<std::int64_t>(len + 1, 0));
  std::vector<std::int64_t> values(columns);
  for (std::size_t i = 1; i <= len; ++i) {
    std::fill(values.begin(), values.end(), 0);
    count(first_ + static_cast<std::int32_t>(i) - 1, values.data());
    for (std::size_t c = 0; c < columns; ++c) counts_[base + c][i] = counts_[base + c][i - 1] + values[c];
  }
}

double RegionPrefixSums::Diversity(std::int32_t a, std::int32_t b) const { return diversity_.Sum(a, b); }

// Int cuts off the fraction: a region 1..1000 with step 25 gives 999 / 25 = 39.96, hence 39 + 1 =
// 40 windows.
std::int16_t PlannedWindowCount() {
  return CheckInt16(static_cast<long long>(
      Int(Divide(static_cast<double>(RegionEnd) - RegionStart, static_cast<double>(SlidingWindowStep))) + 1));
}

// Visits at least one window, because the end test follows the visit. The first window to reach
// RegionEnd closes the walk, so the result can be smaller than `planned`.
std::int32_t WalkSlidingWindows(std::int16_t planned,
                                const std::function<void(std::int32_t, const WindowPlace&)>& visit, GapSites gaps) {
  const WindowWalk walk(RegionStart, RegionEnd, gaps);
  std::int32_t r = 0;
  WindowPlace w;
  w.first = RegionStart;
  for (;;) {
    w.last = walk.FindEnd(w.first, SlidingWindowLength, w.net);
    w.midpoint = walk.Midpoint(w.first, w.last, w.net);
    // Checked before the visit, because WalkProfile sizes the plot columns to `planned` and its
    // callback indexes them with r.
    if (++r > planned) RaiseError(kErrSubscript);
    visit(r, w);
    RaiseGauge(static_cast<int>(Int(static_cast<double>(r) / planned * 100)));
    if (w.last >= RegionEnd) break;
    w.first = walk.Advance(w.first, SlidingWindowStep);
  }
  RaiseGauge(100);
  return r;
}

std::string WindowRangeCell(const WindowPlace& w) {
  return FormatText(CStr(w.first) + "-" + CStr(w.last), "@@@@@@@@@@@");
}
std::string WindowMidpointCell(const WindowPlace& w) { return FormatText(CStr(w.midpoint), "@@@@@"); }

// Lines up positive with negative values: "1.2345" has 6 characters and gets a blank, "-1.2345"
// already has 7.
std::string TestStatisticCell(double d) {
  std::string cell = Format(d, "0.0000");
  if (cell.size() == 6) cell = " " + cell;
  return cell;
}

namespace {

// One window profile: the planned count J, the plot data re-dimensioned to (0..columns, 0..J),
// the prefix sums, then the walk; `row` gives each window's cells and plot values.
struct WindowProfile {
  std::int32_t windows = 0;
  std::vector<std::vector<std::string>> rows;
};
WindowProfile WalkProfile(
    long columns,
    const std::function<std::vector<std::string>(const RegionPrefixSums&, std::int32_t, const WindowPlace&)>& row) {
  const std::int16_t planned = PlannedWindowCount();
  RefreshOpenWindows();
  // GraphData must have its size before the walk, since `row` stores plot values in it; column 1,
  // the midpoint, is filled below for every profile.
  GraphData.ReDim(columns, planned);
  const RegionPrefixSums sums(RegionStart, RegionEnd);
  WindowProfile p;
  p.rows.reserve(static_cast<std::size_t>(planned));
  p.windows = WalkSlidingWindows(planned, [&](std::int32_t r, const WindowPlace& w) {
    p.rows.push_back(row(sums, r, w));
    GraphData(1, r) = static_cast<float>(w.midpoint);
  });
  return p;
}

// The five-column table of graph kind 1 (range, midpoint, two values, a count), published with
// its graph points.
void PublishGraphKind1Table(std::vector<std::string> headers, WindowProfile& p) {
  // The rows are moved out of p here, while p.windows stays usable for the point count.
  ResultGrid g = MakeWindowTable(5310, std::move(headers), {1650, 950, 920, 920, 520}, std::move(p.rows));
  g.fixed_alignment = {3, 3, 3, 3, 3};
  g.col_alignment[4] = 1;
  result_output().SetGrid(g);
  GraphPointCount = p.windows;
  SetToolbarState(57);
  GraphKind = 1;
  WindowTooBig = 0;
}

// Common end of the graph kind 1 profiles when a standard exception leaves their computation or
// publishing.
void ShowWindowOutputTooBig() {
  AnalysisFailed = 1;
  MsgBox("Input data file: " + DataFileShortName + kCr + kCr + "Output too big.  Can't display it." + kCr +
             "Try to increase the step size (Sliding window)",
         MsgButtons::OK, MsgIcon::Exclamation);
  WindowTooBig = 1;
}

}  // namespace

void WriteSlidingWindowPiTheta() {
  try {
    const double a1 = ComputeHarmonicA1Double(Set1SequenceCount);
    WindowProfile p = WalkProfile(4, [&](const RegionPrefixSums& sums, std::int32_t r, const WindowPlace& w) {
      const double l = w.net;
      const std::int32_t s = sums.Segregating(w.first, w.last);
      double pi = 0, theta = 0;
      // Theta is S / (a1 L): S = 5, a1 = 2.5 and L = 100 give 5 / 250 = 0.02. A window without net
      // sites would divide by zero, so it keeps 0 for both values.
      if (w.net != 0) {
        pi = sums.Diversity(w.first, w.last) / l;
        theta = s / (a1 * l);
      }
      GraphData(2, r) = static_cast<float>(pi);
      GraphData(3, r) = static_cast<float>(theta);
      GraphData(4, r) = static_cast<float>(s);
      return std::vector<std::string>{WindowRangeCell(w), WindowMidpointCell(w), Format(pi, "0.00000"),
                                      Format(theta, "0.00000"), FormatText(CStr(s), "@@@@")};
    });
    PublishGraphKind1Table({"Window", "Midpoint", "Pi", "Theta", "S"}, p);
  } catch (const std::exception&) {
    ShowWindowOutputTooBig();
  }
}

void WriteSlidingWindowGcContent() {
  try {
    const auto n = static_cast<double>(AnalysisSampleSize);
    // The G and C nucleotides of the region's sites as exact prefix counts.
    std::vector<std::int64_t> gc(1, 0);
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
      const std::int16_t c = SiteClassSet1(s);
      // Sites outside classes 0 to 4 add 0 but keep their entry, so gc follows the same index rule
      // as the prefix sums.
      const float count = c == 0 ? CountGCAtMonomorphicSite(s) : (c >= 1 && c <= 4) ? CountGCAtSiteAllSequences(s) : 0.0f;
      gc.push_back(gc.back() + static_cast<std::int64_t>(count));
    }
    WindowProfile p = WalkProfile(4, [&](const RegionPrefixSums&, std::int32_t r, const WindowPlace& w) {
      const auto count = static_cast<double>(gc[static_cast<std::size_t>(w.last - RegionStart + 1)] -
                                             gc[static_cast<std::size_t>(w.first - RegionStart)]);
      float g_c = 0, a_t = 0;
      if (w.net != 0) {
        // The divisor is net sites times sequences: 450 G or C among 100 sites of 10 sequences
        // give 0.45, which leaves 0.55 for A+T.
        g_c = static_cast<float>(count / (w.net * n));
        a_t = 1.0f - g_c;
      }
      GraphData(2, r) = g_c;
      GraphData(3, r) = a_t;
      // This profile has no count to show; the zero column keeps the five-column layout of the
      // shared table.
      GraphData(4, r) = 0;
      return std::vector<std::string>{WindowRangeCell(w), WindowMidpointCell(w), Format(g_c, "0.00000"),
                                      Format(a_t, "0.00000"), FormatText("0", "@@@@")};
    });
    PublishGraphKind1Table({"Window", "Midpoint", "G+C", "A+T", ""}, p);
  } catch (const std::exception&) {
    ShowWindowOutputTooBig();
  }
}

void WriteSlidingWindowTajimaD(bool total_mutations) {
  try {
    // The constants depend on the sample size alone, so one computation serves the whole walk.
    const TajimaConstants c = ComputeTajimaConstants(Set1SequenceCount);
    WindowProfile p = WalkProfile(2, [&](const RegionPrefixSums& sums, std::int32_t r, const WindowPlace& w) {
      std::int32_t s = sums.Variable(w.first, w.last);
      if (total_mutations) s += sums.ExtraMutations(w.first, w.last);
      double d = 0;
      std::string mark;
      // TajimaD needs an S above 0, so a window without variation shows 0 with an empty mark and
      // is not tested.
      if (s != 0) {
        d = TajimaD(c, sums.Diversity(w.first, w.last), s);
        mark = TajimaDSignificanceMark(d);
      }
      GraphData(2, r) = static_cast<float>(d);
      return std::vector<std::string>{WindowRangeCell(w), WindowMidpointCell(w), TestStatisticCell(d), mark};
    });
    ResultGrid g = MakeWindowTable(4390, {"Window", "Midpoint", "D", "Sign"}, {1650, 950, 920, 520}, std::move(p.rows));
    g.fixed_alignment = {3, 3, 3, -1};
    g.col_alignment[2] = 7;
    result_output().SetGrid(g);
    GraphPointCount = p.windows;
    SetToolbarState(57);
    GraphKind = 5;
    AppendOutputText(NewLine + FormatSlidingWindowHeader() +
                     "   n.d., not determined;  # P<0.10;  * P<0.05;  ** P<0.01;  *** P<0.001");
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    MsgBox("Error computing Tajima's Test in SW: ", MsgButtons::OK, MsgIcon::Exclamation);
  }
}

}  // namespace velmo
