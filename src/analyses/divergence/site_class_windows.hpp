#pragma once
// Windows measured in sites of one class (synonymous, nonsynonymous or silent sites, noncoding
// positions, or coding sites) for the polymorphism and divergence tables. A codon position counts
// as a fraction of a site, so a window's length and step are reached by real-valued site weights:
// a window ends at the weighted site whose running weight from its start lies nearest to the
// length, and the next window starts at the site whose weight after the current start lies
// nearest to the step (ties to the later site). Also the stretches of the other class (noncoding
// positions between coding-class windows, coding positions between noncoding windows).
//
// Weights by window kind (AnalysisSubMode), a weight that is not positive counting 0:
//   0, 1, 2 column 0, 1, 2 of SiteSynNonsynCounts;
//   4 (noncoding) 1 at a noncoding position when WindowCountsGapSites is set, otherwise column 2
//     minus column 0 rounded to single precision;
//   5 (coding) column 0 plus column 1 rounded to single precision.
// Running sums are single precision; they are compared with the length and step in double.
#include <cstdint>
#include <vector>

namespace velmo {

// The weight of `site` in the family of `kind` (0, 1, 2, 4, 5; others 0), from SiteSynNonsynCounts.
[[nodiscard]] float SiteClassWeight(std::int32_t site, std::int16_t kind);

// The stretch of the other class of AnalysisSubMode in scanStart..scanEnd: kinds 0, 1 and 5 look
// for noncoding positions, kind 4 for coding positions, other kinds for nothing. Returns the last
// such site and sets `first` to the first; -1 (first unchanged) when there is none.
[[nodiscard]] std::int32_t FindFirstLastSiteOfClass(std::int32_t scanStart, std::int32_t scanEnd, std::int32_t& first);

// The weights of one walk over first..last, built once into contiguous arrays: the family's weights
// for the ends and starts and the midpoint weights (which differ for kind 4 when gap sites are
// counted). The kind is a window kind as AnalysisSubMode holds it (0, 1, 2, 4, 5).
class SiteClassWalk {
 public:
  SiteClassWalk(std::int32_t first, std::int32_t last, std::int16_t kind);
  // The last site of the window from `start` of class weight `length` (at most the walk's last
  // site); `net` becomes its class weight.
  [[nodiscard]] std::int32_t FindEnd(std::int32_t start, std::int32_t length, float& net) const;
  // The next window's start, `step` of class weight after `start` (the walk's last site when
  // `start` is not below it).
  [[nodiscard]] std::int32_t FindStartAfterStep(std::int32_t start, std::int32_t step) const;
  // The weighted midpoint of start..end for the window weight `net`.
  [[nodiscard]] std::int32_t Midpoint(std::int32_t start, std::int32_t end, float net) const;

 private:
  [[nodiscard]] float Weight(std::int32_t site) const { return weights_[static_cast<std::size_t>(site - first_)]; }
  [[nodiscard]] float MidpointWeight(std::int32_t site) const;
  std::int32_t first_;
  std::int32_t last_;
  std::vector<float> weights_;
  std::vector<float> midpoint_weights_;  // empty when they equal weights_
};

}  // namespace velmo
