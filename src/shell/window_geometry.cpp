/*
 * Finds where a sliding window ends, where the next one starts and where its middle lies, in two
 * ways. Free functions scan the site classes for one window, while WindowWalk counts the gaps once
 * on construction and then searches the prefix sums. Both must give the same answers, so a
 * stopping rule changed in one has to change in the other. WindowCountsGapSites is read at each
 * call, not stored in a walk.
 */
#include "shell/window_geometry.hpp"

#include <algorithm>

#include "codon/site_syn_nonsyn.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"

namespace velmo {
namespace {

// Set 2 is read only in the two-set mode, and None reads neither array.
bool IsGap(std::int64_t site, GapSites gaps) {
  if (gaps == GapSites::None) return false;
  const long s = static_cast<long>(site);
  if (SiteClassSet1[s] == 5) return true;
  return gaps == GapSites::Set1OrSet2 && SiteClassSet2[s] == 5;
}

std::int64_t CountGaps(std::int64_t a, std::int64_t b, GapSites gaps) {
  std::int64_t k = 0;
  for (std::int64_t s = a; s <= b; ++s) k += IsGap(s, gaps);
  return k;
}

bool GapsCounted() { return WindowCountsGapSites != 0; }

}  // namespace

// Starts from the end a gapless window would have and moves it right until `length` non-gap sites
// are inside or the region ends. With start 1, length 5 and gaps at 3 and 6, end goes 5, 6, 7 and
// net is 5.
std::int32_t FindWindowEndSkippingGaps(std::int32_t start, std::int32_t length, std::int32_t regionEnd, float& net,
                                       GapSites gaps) {
  // Added in 64 bits so that a large start plus length cannot overflow before the cut to
  // regionEnd.
  std::int64_t end = std::min<std::int64_t>(static_cast<std::int64_t>(start) + length - 1, regionEnd);
  std::int64_t k = CountGaps(start, end, gaps);
  // The loop moves before it tests, so k > 0 is needed: a gapless window already holds `length`
  // sites and could run on to the region end.
  if (!GapsCounted() && end < regionEnd && k > 0) {
    do {
      ++end;
      k += IsGap(end, gaps);
    } while (end - start + 1 - k != length && end != regionEnd);
  }
  net = static_cast<float>(end - start + 1 - k);
  return static_cast<std::int32_t>(end);
}

// Start itself is counted, so the loop stops once start..next holds step + 1 non-gap sites. With
// start 1, step 3 and a gap at 2, next goes from 4 to 5.
std::int32_t AdvanceWindowStartSkippingGaps(std::int32_t start, std::int32_t step, std::int32_t regionEnd,
                                            GapSites gaps) {
  std::int64_t next = std::min<std::int64_t>(static_cast<std::int64_t>(start) + step, regionEnd);
  std::int64_t k = CountGaps(start, next, gaps);
  if (!GapsCounted() && next < regionEnd && k > 0) {
    do {
      ++next;
      k += IsGap(next, gaps);
    } while (next - start - k != step && next != regionEnd);
  }
  return static_cast<std::int32_t>(next);
}

// Gap sites are passed over here even when WindowCountsGapSites is set. A net length of 5 gives
// half 2.5, so the third non-gap site is the midpoint.
std::int32_t FindWindowMidpointSite(std::int32_t start, std::int32_t windowEnd, float netLength, GapSites gaps) {
  const float half = netLength / 2.0f;
  std::int64_t count = 0;
  for (std::int64_t i = start; i <= windowEnd; ++i) {
    count += !IsGap(i, gaps);
    if (static_cast<float>(count) >= half) return static_cast<std::int32_t>(i);
  }
  return windowEnd;
}

GapSites GapSitesOfSetMode(std::int16_t setMode) {
  if (setMode == 0) return GapSites::Set1;
  if (setMode == 2) return GapSites::Set1OrSet2;
  return GapSites::None;
}

std::int32_t FindWindowStartAfterStep(std::int32_t start, std::int32_t step, std::int32_t lastSite,
                                      std::int16_t setMode) {
  return AdvanceWindowStartSkippingGaps(start, step, lastSite, GapSitesOfSetMode(setMode));
}

std::int32_t FindWindowEndNetSites(std::int32_t start, std::int32_t length, std::int32_t lastSite,
                                   std::int16_t setMode, float& net) {
  return FindWindowEndSkippingGaps(start, length, lastSite, net, GapSitesOfSetMode(setMode));
}

const SiteCountsView& SiteSynNonsynCountsView() {
  class View final : public SiteCountsView {
   public:
    float Count(std::int32_t site, int column) const override { return SiteSynNonsynCounts(site, column); }
  };
  static const View view;
  return view;
}

float WindowSiteWeight(std::int32_t site, std::int16_t kind, GapSites gaps, const SiteCountsView* counts) {
  if (kind == 3) return IsGap(site, gaps) ? 0.0f : 1.0f;
  if (counts == nullptr) return 0.0f;
  float w = 0;
  switch (kind) {
    case 0: w = counts->Count(site, 0); break;
    case 1: w = counts->Count(site, 1); break;
    case 2: w = counts->Count(site, 2); break;
    // A site with 1.0 in column 2 and 0.25 in column 0 weighs 0.75.
    case 4: w = counts->Count(site, 2) - counts->Count(site, 0); break;
    case 5: w = counts->Count(site, 0) + counts->Count(site, 1); break;
    default: break;
  }
  // Negative counts become 0, so the cumulative scan passes over codons with missing data.
  return w > 0 ? w : 0.0f;
}

std::int32_t FindWindowMidpointNetSites(std::int32_t start, std::int32_t end, float net, std::int16_t kind,
                                        std::int16_t setMode, const SiteCountsView* counts) {
  const float half = net / 2.0f;
  if (kind < 0 || kind > 5) return start - 1;
  const GapSites gaps = GapSitesOfSetMode(setMode);
  if (kind == 3) return FindWindowMidpointSite(start, end, net, gaps);
  if (counts == nullptr) counts = &SiteSynNonsynCountsView();
  return NearestCumulativeWeight(
             start, end, static_cast<double>(half), [&](std::int32_t i) { return WindowSiteWeight(i, kind, gaps, counts); },
             WeightDifferences::Single)
      .site;
}

// Takes the distance from the first to the last usable site and counts one window per step, plus
// the first. With 100 usable sites and step 10, Int(99 / 10) + 1 gives 10.
std::int16_t CountSlidingWindows(std::int16_t kind, std::int16_t twoSets) {
  const GapSites gaps = twoSets != 0 ? GapSites::Set1OrSet2 : GapSites::Set1;
  std::int64_t coding = 0, noncoding = 0, coding_gaps = 0, noncoding_gaps = 0;
  for (std::int64_t s = RegionStart; s <= RegionEnd; ++s) {
    const bool is_coding = SiteCodonPosition[static_cast<long>(s)] != 0;
    (is_coding ? coding : noncoding) += 1;
    // The gap tallies stay 0 when gaps count towards the length, so the switch then excludes by
    // class alone.
    if (!GapsCounted() && IsGap(s, gaps)) (is_coding ? coding_gaps : noncoding_gaps) += 1;
  }
  std::int64_t excluded = 0;
  switch (kind) {
    case 0:
    case 1:
    case 5: excluded = noncoding + coding_gaps; break;
    case 2:
    case 3: excluded = coding_gaps + noncoding_gaps; break;
    case 4: excluded = coding + noncoding_gaps; break;
    default: break;
  }
  const double span = static_cast<double>(static_cast<std::int64_t>(RegionEnd) - RegionStart - excluded);
  return CheckInt16(static_cast<long long>(Int(Divide(span, SlidingWindowStep))) + 1);
}

std::string FormatSlidingWindowHeader() {
  // For these analyses the block says gaps were not counted, whatever WindowCountsGapSites holds.
  const bool special = AnalysisCode % 1000 == 16 && AnalysisSubMode != 3 && AnalysisSubMode != 4;
  std::string h = NewLine + " Sliding Window Option" + NewLine;
  h += WindowCountsGapSites != 0 && !special
           ? " Sites with alignment gaps were counted in the window length (and slide)"
           : " Sites with alignment gaps were not counted in the window length (and slide)";
  h += NewLine;
  h += "   Window length: " + CStr(static_cast<long long>(SlidingWindowLength)) +
       "     Step size: " + CStr(static_cast<long long>(SlidingWindowStep)) + NewLine;
  return h;
}

WindowWalk::WindowWalk(std::int32_t first, std::int32_t last, GapSites gaps) : first_(first), last_(last) {
  if (first < 1) RaiseError(kErrInvalidCall);
  const std::int64_t n = last >= first ? static_cast<std::int64_t>(last) - first + 1 : 0;
  // The extra leading 0 lets Gaps subtract without a special case at first_; an empty range keeps
  // just this element.
  prefix_.assign(static_cast<std::size_t>(n + 1), 0);
  std::int32_t k = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    k += IsGap(first + i, gaps);
    prefix_[static_cast<std::size_t>(i + 1)] = k;
  }
}

// With first_ 10 and one gap at 11, prefix_ is 0, 0, 1, 1, so Gaps(11, 12) is prefix_[3] -
// prefix_[1] = 1.
std::int64_t WindowWalk::Gaps(std::int64_t a, std::int64_t b) const {
  if (b < a) return 0;
  return prefix_[static_cast<std::size_t>(b - first_ + 1)] - prefix_[static_cast<std::size_t>(a - first_)];
}

std::int64_t WindowWalk::FirstReaching(std::int64_t start, std::int64_t lo, std::int64_t hi, std::int64_t target) const {
  // Non-gap sites in start..e grow with e by 0 or 1 a site.
  std::int64_t a = lo, b = hi + 1;
  // Halving works because the non-gap count never falls as the end moves right.
  while (a < b) {
    const std::int64_t mid = a + (b - a) / 2;
    if ((mid - start + 1) - Gaps(start, mid) >= target) b = mid;
    else a = mid + 1;
  }
  return a;
}

// A start beyond last_ reads no prefix element, since Gaps returns 0 for a reversed range; net is
// then 0 or negative.
std::int32_t WindowWalk::FindEnd(std::int32_t start, std::int32_t length, float& net) const {
  if (start < first_) RaiseError(kErrInvalidCall);
  std::int64_t end = std::min<std::int64_t>(static_cast<std::int64_t>(start) + length - 1, last_);
  std::int64_t k = Gaps(start, end);
  if (!GapsCounted() && end < last_ && k > 0) {
    // The loop of the single call extends the window site by site until it holds `length`
    // non-gap sites or reaches the region end.
    end = std::min<std::int64_t>(FirstReaching(start, end + 1, last_, length), last_);
    k = Gaps(start, end);
  }
  net = static_cast<float>(end - start + 1 - k);
  return static_cast<std::int32_t>(end);
}

std::int32_t WindowWalk::Advance(std::int32_t start, std::int32_t step) const {
  if (start < first_) RaiseError(kErrInvalidCall);
  std::int64_t next = std::min<std::int64_t>(static_cast<std::int64_t>(start) + step, last_);
  // The target is step + 1 because start is counted too, as in AdvanceWindowStartSkippingGaps.
  if (!GapsCounted() && next < last_ && Gaps(start, next) > 0)
    next = std::min<std::int64_t>(FirstReaching(start, next + 1, last_, static_cast<std::int64_t>(step) + 1), last_);
  return static_cast<std::int32_t>(next);
}

// Searches on its own because half may be fractional, while FirstReaching takes a whole target.
std::int32_t WindowWalk::Midpoint(std::int32_t start, std::int32_t windowEnd, float netLength) const {
  if (start < first_) RaiseError(kErrInvalidCall);
  const float half = netLength / 2.0f;
  const std::int64_t hi = std::min<std::int64_t>(windowEnd, last_);
  std::int64_t a = start, b = hi + 1;
  while (a < b) {
    const std::int64_t mid = a + (b - a) / 2;
    if (static_cast<float>((mid - start + 1) - Gaps(start, mid)) >= half) b = mid;
    else a = mid + 1;
  }
  return a <= hi ? static_cast<std::int32_t>(a) : windowEnd;
}

}  // namespace velmo
