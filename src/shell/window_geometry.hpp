#pragma once
// Sliding-window geometry over the selected region: where a window ends and where the next one
// starts when gap sites (class 5) are not counted, the window's midpoint, the number of windows
// of the polymorphism-and-divergence grids, and the report block describing the window settings.
//
// The single calls scan their own window (as the analyses call them one window at a time); a walk
// over many windows uses WindowWalk, which answers the same questions with identical results from
// one prefix count of the region's gap sites.
#include <cstdint>
#include <string>
#include <vector>

namespace velmo {

// Which sites are gap sites: class 5 in set 1, or class 5 in set 1 or in set 2; none at all.
enum class GapSites { Set1 = 1, Set1OrSet2 = 2, None = 3 };

// The window's last site (read WindowCountsGapSites); net receives its number of non-gap sites.
[[nodiscard]] std::int32_t FindWindowEndSkippingGaps(std::int32_t start, std::int32_t length, std::int32_t regionEnd,
                                                     float& net, GapSites gaps = GapSites::Set1);
// The next window's start after the window starting at `start`.
[[nodiscard]] std::int32_t AdvanceWindowStartSkippingGaps(std::int32_t start, std::int32_t step, std::int32_t regionEnd,
                                                          GapSites gaps = GapSites::Set1);
// The first site from start on at which the count of non-gap sites reaches netLength / 2;
// windowEnd at the latest.
[[nodiscard]] std::int32_t FindWindowMidpointSite(std::int32_t start, std::int32_t windowEnd, float netLength,
                                                  GapSites gaps = GapSites::Set1);
// The window operations of the two-set profiles, by set mode: 0 the gap sites of set 1, 2 those of
// either set, any other value no gap sites.
[[nodiscard]] GapSites GapSitesOfSetMode(std::int16_t setMode);
[[nodiscard]] std::int32_t FindWindowStartAfterStep(std::int32_t start, std::int32_t step, std::int32_t lastSite,
                                                    std::int16_t setMode);
[[nodiscard]] std::int32_t FindWindowEndNetSites(std::int32_t start, std::int32_t length, std::int32_t lastSite,
                                                 std::int16_t setMode, float& net);
// Per-site numbers of synonymous (column 0), nonsynonymous (1) and silent (2) sites, negative at
// codons with missing data: the weights of the class-weighted window kinds.
class SiteCountsView {
 public:
  virtual ~SiteCountsView() = default;
  [[nodiscard]] virtual float Count(std::int32_t site, int column) const = 0;
};
// The view over SiteSynNonsynCounts, as the codon engine filled it for the current analysis.
[[nodiscard]] const SiteCountsView& SiteSynNonsynCountsView();
// The weight of a site for window kind 0 to 5 (kind 3: 1 for a site that is not a gap site).
[[nodiscard]] float WindowSiteWeight(std::int32_t site, std::int16_t kind, GapSites gaps, const SiteCountsView* counts);
// The window's midpoint: kind 3 the site where the net sites counted from start reach net / 2;
// kinds 0, 1, 2, 4, 5 the weighted site whose cumulative weight lies nearest to net / 2 (ties to the
// later site); any other kind start - 1. The weighted kinds read `counts`, SiteSynNonsynCounts when
// none is given.
[[nodiscard]] std::int32_t FindWindowMidpointNetSites(std::int32_t start, std::int32_t end, float net,
                                                      std::int16_t kind, std::int16_t setMode,
                                                      const SiteCountsView* counts = nullptr);

// The nearest-cumulative-weight scan of the class-weighted windows: from `from` on, positive
// weights are summed in single precision until the sum reaches `target` or the scan reaches
// `last`. When the target was reached and the overshoot is strictly greater than the shortfall of
// the previous weighted site, that site is the answer (ties go to the later site); otherwise the
// site where the scan stopped. `precision` says how overshoot and shortfall are compared: rounded
// to single precision (window midpoints) or in double precision (window ends and starts).
enum class WeightDifferences { Single, Double };
struct NearestWeight {
  std::int32_t site = 0;
  float sum = 0;  // the weight from `from` through `site`
};
template <class Weight>
[[nodiscard]] NearestWeight NearestCumulativeWeight(std::int32_t from, std::int32_t last, double target, Weight&& weight,
                                                    WeightDifferences precision) {
  float sum = 0, previous_sum = 0;
  std::int32_t last_weighted = 0, previous_weighted = 0;
  std::int32_t i = from;
  for (;; ++i) {
    const float w = weight(i);
    if (w > 0) {
      previous_weighted = last_weighted;
      previous_sum = sum;
      last_weighted = i;
      sum = sum + w;
    }
    if (static_cast<double>(sum) >= target || i >= last) break;
  }
  if (static_cast<double>(sum) < target) return {i, sum};
  const double overshoot = static_cast<double>(sum) - target;
  const double shortfall = target - static_cast<double>(previous_sum);
  const bool back = precision == WeightDifferences::Single
                        ? static_cast<float>(overshoot) > static_cast<float>(shortfall)
                        : overshoot > shortfall;
  // Without a weighted site before this one there is no nearer candidate inside the scan.
  if (back && previous_weighted != 0) return {previous_weighted, previous_sum};
  return {i, sum};
}

// Windows over RegionStart..RegionEnd for the site class `kind`; twoSets non-zero counts the gap
// sites of set 2 too. Error 6 above 32767 windows, error 11 for a step of 0.
[[nodiscard]] std::int16_t CountSlidingWindows(std::int16_t kind, std::int16_t twoSets);
// The block of the window settings (starts with an empty line, every line ends in CR LF).
[[nodiscard]] std::string FormatSlidingWindowHeader();

// A walk over the sites first..last: one prefix count of gap sites (4 bytes a site), then each
// question in O(log n). Starts below `first` raise error 5; sites beyond `last` are never read, so
// `last` is the region end the walk passes to every call.
class WindowWalk {
 public:
  WindowWalk(std::int32_t first, std::int32_t last, GapSites gaps = GapSites::Set1);
  [[nodiscard]] std::int32_t FindEnd(std::int32_t start, std::int32_t length, float& net) const;
  [[nodiscard]] std::int32_t Advance(std::int32_t start, std::int32_t step) const;
  [[nodiscard]] std::int32_t Midpoint(std::int32_t start, std::int32_t windowEnd, float netLength) const;

 private:
  // Gap sites in a..b (0 when b < a); a and b within first..last.
  [[nodiscard]] std::int64_t Gaps(std::int64_t a, std::int64_t b) const;
  // Smallest e in lo..hi with non-gap sites in start..e >= target; hi + 1 when none.
  [[nodiscard]] std::int64_t FirstReaching(std::int64_t start, std::int64_t lo, std::int64_t hi, std::int64_t target) const;
  std::int32_t first_;
  std::int32_t last_;
  std::vector<std::int32_t> prefix_;  // prefix_[i - first + 1] = gap sites in first..i
};

}  // namespace velmo
