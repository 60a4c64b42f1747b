#pragma once
// Fu and Li's D* and F* (tests without an outgroup) over the selected region of the analysed set
// 1, with the haplotypes, Fu's Fs and Strobeck's S, and their sliding window (graph kind 6).
#include <cstdint>
#include <string>

namespace velmo {

// The progress of a pass over the selected region after `site`: Int(done / total x 100), written
// to the gauge when it grows.
void RaiseRegionProgress(std::int32_t site);

// How many of A, T, C, G occur exactly once among rows 1..Set1SequenceCount of Set1Matrix at the
// site (other characters are ignored).
[[nodiscard]] std::int16_t CountSingletonsAtSite(std::int32_t site);

// D* = (eta / a_n - (n - 1) etaS / n) / sqrt(u eta + v eta^2) and
// F* = (k - (n - 1) etaS / n) / sqrt(u eta + v eta^2), n = Set1SequenceCount; the counts are
// 64-bit and the products formed in 64 bits. A zero or negative radicand raises the runtime's
// error into the caller's handler.
[[nodiscard]] double ComputeFuLiDStar(std::int64_t eta, std::int64_t etaS, double a_n, double u, double v);
[[nodiscard]] double ComputeFuLiFStar(double k, std::int64_t eta, std::int64_t etaS, double u, double v);

// a_n and the variance constants of D* and F* for n sequences.
struct FuLiStarConstants {
  double a_n = 0, u_d = 0, v_d = 0, u_f = 0, v_f = 0;
};
[[nodiscard]] FuLiStarConstants ComputeFuLiStarConstants(std::int32_t n);

// The counts of a stretch of sites of set 1, by the site classes: S (classes 1 to 4), Eta = S +
// (class-3 sites) + 2 (class-4 sites), the singleton mutations (three at a four-state site of four
// sequences) and the singletons beyond the first at sites of classes 3 and 4.
struct FuLiStarCounts {
  std::int64_t s = 0, eta = 0, singletons = 0, excess = 0;
  double k = 0;
  // Eta(s) in the counting mode: singleton mutations, or singleton segregating sites.
  [[nodiscard]] std::int64_t EtaS(bool segregating_sites) const { return singletons - (segregating_sites ? excess : 0); }
};

// The counts of the selected region (RegionStart..RegionEnd), with its net sites (not class 5).
struct FuLiStarRegion {
  FuLiStarCounts counts;
  std::int64_t net = 0;
};
[[nodiscard]] FuLiStarRegion CountFuLiStarRegion();

// The legend after the sliding-window block of Fu and Li's tests (with the "n.d." note above 300
// sequences).
[[nodiscard]] std::string FuLiWindowLegend(std::int32_t n);

// The whole run of code 11 (reads UseSegregatingSites and Form9Choice.SlidingWindow): status and
// busy on, the counts, the report in the text window and, on request, the sliding window. A
// failure shows "Error computing Fu and Li's Test: 1 " and sets AnalysisFailed.
void RunFuLiTestsWithoutOutgroup();

// D*, F* and their codes per window: the grid table and GraphData (columns 1 to 3) with GraphKind
// 6 and Graph on. A failure shows "Error Fu and Li's Test in SW: " and sets AnalysisFailed.
void RunFuLiStarSlidingWindow(const FuLiStarConstants& c);

}  // namespace velmo
