#pragma once
// The DNA divergence sliding window: Pi(1), Pi(2), Dxy and Da of every window of the region in
// the grid window (six columns) and in the plot data (graph kind 2). Windows skip the sites with a
// gap or missing data in either set, unless gap sites count in the window length.
#include <string>
#include <vector>

namespace velmo {

// One window's row of cells and its plot values (Da below 0 plotted as 0).
struct DivergenceWindowRow {
  std::vector<std::string> cells;
  float midpoint = 0, pi1 = 0, pi2 = 0, dxy = 0, da = 0;
};
// The windows of RegionStart..RegionEnd with SlidingWindowLength and SlidingWindowStep.
[[nodiscard]] std::vector<DivergenceWindowRow> DivergenceWindowRows();
// Da of a window: Dxy - (Pi1 + Pi2) / 2, with a rounding residue of the window sums taken as 0.
[[nodiscard]] double NetDivergence(double dxy, double pi1, double pi2);
// The grid cell of Da: " 0.00000" (a leading blank) at 0 or above, "0.00000" below.
[[nodiscard]] std::string DaCell(double da);

// Fills the grid and GraphData; BetweenSetsWindowTooBig 0 on success. On a failure: the file name,
// CR, "Error displaying DNA Divergence with SW", CR; AnalysisFailed 1, BetweenSetsWindowTooBig 1.
void ShowDivergenceSlidingWindow();

}  // namespace velmo
