#pragma once
// Sliding windows over the selected region of the analysed set 1: one walk for every window
// profile of the set (its starts, ends and midpoints from the shared window geometry, its progress
// and its table sizing), the per-window sums it needs from prefix counts, and the two profiles of
// the polymorphism reports: Pi, Theta and S (graph kind 1), and Tajima's D (graph kind 5).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/result_output.hpp"
#include "shell/window_geometry.hpp"

namespace velmo {

// Prefix sums of per-site values over first..last, carried as hi + lo (two-sum), so that the sum
// over any a..b is as accurate as a direct sum of its values.
class CompensatedPrefixSums {
 public:
  explicit CompensatedPrefixSums(std::int32_t first = 1) : first_(first), hi_(1, 0.0), lo_(1, 0.0) {}
  // Appends the value of the next site.
  void Add(double x);
  [[nodiscard]] double Sum(std::int32_t a, std::int32_t b) const;

 private:
  std::int32_t first_;
  std::vector<double> hi_, lo_;
};

// Sums over any window a..b of the region first..last: net sites are the sites whose class is
// not 5. The diversity sum is kept compensated, so a window's sum is as accurate as a direct one.
// With `counted`, only the sites it accepts enter the sums (the others count as class 5).
class RegionPrefixSums {
 public:
  RegionPrefixSums(std::int32_t first, std::int32_t last, const std::function<bool(std::int32_t)>& counted = {});
  // Further per-site counts of one profile, in 64 bits: `count`(site, values) gives the values of
  // the `columns` counts at a site (all 0 when it leaves them); Count(c, a, b) sums column c.
  void AddCounts(std::size_t columns, const std::function<void(std::int32_t, std::int64_t*)>& count);
  [[nodiscard]] std::int64_t Count(std::size_t column, std::int32_t a, std::int32_t b) const {
    const std::vector<std::int64_t>& p = counts_[column];
    return p[static_cast<std::size_t>(b - first_ + 1)] - p[static_cast<std::size_t>(a - first_)];
  }
  // Net sites with a diversity above 0.
  [[nodiscard]] std::int32_t Segregating(std::int32_t a, std::int32_t b) const { return Diff(segregating_, a, b); }
  // Sites of classes 1 to 4.
  [[nodiscard]] std::int32_t Variable(std::int32_t a, std::int32_t b) const { return Diff(variable_, a, b); }
  // 2 x (class-4 sites) + (class-3 sites).
  [[nodiscard]] std::int32_t ExtraMutations(std::int32_t a, std::int32_t b) const { return Diff(extra_, a, b); }
  // The sum of the diversities of the net sites.
  [[nodiscard]] double Diversity(std::int32_t a, std::int32_t b) const;

 private:
  [[nodiscard]] std::int32_t Diff(const std::vector<std::int32_t>& p, std::int32_t a, std::int32_t b) const {
    return p[static_cast<std::size_t>(b - first_ + 1)] - p[static_cast<std::size_t>(a - first_)];
  }
  std::int32_t first_;
  std::int32_t last_;
  std::vector<std::int32_t> segregating_, variable_, extra_;
  CompensatedPrefixSums diversity_;
  std::vector<std::vector<std::int64_t>> counts_;
};

struct WindowPlace {
  std::int32_t first = 0;
  std::int32_t last = 0;
  std::int32_t midpoint = 0;
  float net = 0;  // L: the window's net sites
};

// The planned number of windows J = Int((RegionEnd - RegionStart) / SlidingWindowStep) + 1, a
// 16-bit value (error 6 beyond).
[[nodiscard]] std::int16_t PlannedWindowCount();
// Walks RegionStart..RegionEnd with SlidingWindowLength and SlidingWindowStep: calls `visit`
// with the row r (from 1) of each window, raises the gauge to Int(100 r / J) and to 100 at the
// end. Returns the number of windows W (error 9 should W pass `planned`).
// `gaps` names the sites that windows skip (set 1's by default, either set's for two-set profiles).
std::int32_t WalkSlidingWindows(std::int16_t planned, const std::function<void(std::int32_t, const WindowPlace&)>& visit,
                                GapSites gaps = GapSites::Set1);

// The cells of the window range ("26-125" in 11 places) and of the midpoint (5 places).
[[nodiscard]] std::string WindowRangeCell(const WindowPlace& w);
[[nodiscard]] std::string WindowMidpointCell(const WindowPlace& w);
// The cell of a test statistic (Tajima's D, Fu and Li's, Fay and Wu's H): "0.0000", with a
// leading blank when that gives 6 characters.
[[nodiscard]] std::string TestStatisticCell(double d);

// Pi, Theta and S per window: the grid table, GraphData (columns 1 to 4) with GraphKind 1, Graph
// on, WindowTooBig 0. On a failure: "Output too big.  Can't display it." with its advice,
// AnalysisFailed 1 and WindowTooBig 1.
// The G+C and A+T content of set 1 per window (graph kind 1); reached only with InternalMode 10.
// Fails as the Pi window does ("Output too big", WindowTooBig 1).
void WriteSlidingWindowGcContent();
void WriteSlidingWindowPiTheta();
// Tajima's D and its mark per window (S becomes the window's Eta with `total_mutations`): the grid
// table, GraphData (columns 1 and 2) with GraphKind 5, Graph on, and the window settings block with
// the legend appended to the text. On a failure: "Error computing Tajima's Test in SW: ",
// AnalysisFailed 1.
void WriteSlidingWindowTajimaD(bool total_mutations);

}  // namespace velmo
