/*
 * Gives each site a weight for the chosen class and finds window ends, starts and midpoints by
 * running sums of those weights. SiteClassWalk computes the weights once in its constructor, and
 * its three searches all go through NearestCumulativeWeight, differing in first site, target and
 * the precision of the comparison. Sites passed to a walk must lie within its first and last site,
 * because lookups are not range-checked.
 */
#include "analyses/divergence/site_class_windows.hpp"

#include "codon/site_syn_nonsyn.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "shell/window_geometry.hpp"

namespace velmo {
namespace {

float Positive(float w) { return w > 0 ? w : 0.0f; }

// The weight that the window midpoint accumulates (the column arithmetic of every kind).
float MidpointSiteWeight(std::int32_t site, std::int16_t kind) {
  return WindowSiteWeight(site, kind, GapSites::Set1, &SiteSynNonsynCountsView());
}

// The sum includes the start site: with weights of 1, a length of 3 from site 10 ends at site 12,
// and net becomes 3.
template <class Weight>
std::int32_t EndOf(std::int32_t start, std::int32_t length, std::int32_t last, float& net, Weight&& weight) {
  const NearestWeight r = NearestCumulativeWeight(start, last, length, weight, WeightDifferences::Double);
  net = r.sum;
  return r.site;
}

// Counting begins after the start site: with weights of 1, a step of 3 from site 10 leads to site
// 13.
template <class Weight>
std::int32_t StartAfter(std::int32_t start, std::int32_t step, std::int32_t last, Weight&& weight) {
  // Without this, the search would begin beyond the last weight.
  if (start >= last) return last;
  return NearestCumulativeWeight(start + 1, last, step, weight, WeightDifferences::Double).site;
}

}  // namespace

float SiteClassWeight(std::int32_t site, std::int16_t kind) {
  switch (kind) {
    case 0:
    case 1:
    case 2: return Positive(SiteSynNonsynCounts(site, kind));
    case 4:
      if (WindowCountsGapSites != 0) return SiteCodonPosition[site] == 0 ? 1.0f : 0.0f;
      return Positive(static_cast<float>(SiteSynNonsynCounts(site, 2) - SiteSynNonsynCounts(site, 0)));
    case 5: return Positive(static_cast<float>(SiteSynNonsynCounts(site, 0) + SiteSynNonsynCounts(site, 1)));
    default: return 0.0f;
  }
}

std::int32_t FindFirstLastSiteOfClass(std::int32_t scanStart, std::int32_t scanEnd, std::int32_t& first) {
  const std::int16_t kind = AnalysisSubMode;
  const bool noncoding = kind == 0 || kind == 1 || kind == 5;
  // Kinds 2 and 3 have no opposite class to look for.
  if (!noncoding && kind != 4) return -1;
  std::int32_t last = -1;
  for (std::int32_t s = scanStart; s <= scanEnd; ++s) {
    const bool coding = SiteCodonPosition[s] != 0;
    // Skips sites of the window's own class: for kinds 0, 1 and 5 `noncoding` is true, so coding
    // sites are passed over.
    if (coding == noncoding) continue;
    if (last < 0) first = s;
    last = s;
  }
  return last;
}

SiteClassWalk::SiteClassWalk(std::int32_t first, std::int32_t last, std::int16_t kind) : first_(first), last_(last) {
  // A last site below the first gives an empty walk; ClassWindows relies on this for kind 3.
  const std::size_t n = last >= first ? static_cast<std::size_t>(last - first + 1) : 0;
  weights_.resize(n);
  for (std::size_t i = 0; i < n; ++i) weights_[i] = SiteClassWeight(first + static_cast<std::int32_t>(i), kind);
  // Only here do the two weight sets differ; otherwise the second array stays empty, and
  // MidpointWeight reads that as a sign to use the first.
  if (kind == 4 && WindowCountsGapSites != 0) {
    midpoint_weights_.resize(n);
    for (std::size_t i = 0; i < n; ++i) midpoint_weights_[i] = MidpointSiteWeight(first + static_cast<std::int32_t>(i), 4);
  }
}

float SiteClassWalk::MidpointWeight(std::int32_t site) const {
  return midpoint_weights_.empty() ? Weight(site) : midpoint_weights_[static_cast<std::size_t>(site - first_)];
}

std::int32_t SiteClassWalk::FindEnd(std::int32_t start, std::int32_t length, float& net) const {
  return EndOf(start, length, last_, net, [this](std::int32_t s) { return Weight(s); });
}

std::int32_t SiteClassWalk::FindStartAfterStep(std::int32_t start, std::int32_t step) const {
  return StartAfter(start, step, last_, [this](std::int32_t s) { return Weight(s); });
}

// Expects the net that FindEnd returned for the same window. Four sites of weight 1 from site 10
// have a net of 4, so the sum reaches the half, 2, at site 11.
std::int32_t SiteClassWalk::Midpoint(std::int32_t start, std::int32_t end, float net) const {
  const float half = net / 2.0f;
  return NearestCumulativeWeight(start, end, half, [this](std::int32_t s) { return MidpointWeight(s); },
                                 WeightDifferences::Single)
      .site;
}

}  // namespace velmo
