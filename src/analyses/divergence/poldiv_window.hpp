#pragma once
// The sliding-window tables of Polymorphism and Divergence: one row per window of the chosen class
// of sites (AnalysisSubMode 0 to 5), with rows for the stretches of the other class between the
// windows, in the grid window and in GraphData (GraphKind 16). Classes 0 to 4 show Pi of set 1
// and the Jukes-Cantor divergence K between the sets; class 5 the ratios Pi(a)/Pi(s) and Ka/Ks.
// AnalysisOptionB: 0 both columns, 1 polymorphism only, 10 divergence only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmo {

// True when the run compares two sets (AnalysisOptionB 0 or 10), false for the first set alone.
[[nodiscard]] bool PolDivHasTwoSets();

// The table of one walk: the rows' cells and the graph points (x, first value, second value).
struct PolDivWindowTable {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::array<float, 3>> points;
};
// Walks the windows of AnalysisSubMode over the region. A row beyond the table's capacity (the
// estimated number of windows plus two rows per stretch) raises error 9; when the first window row
// is due with a capacity of 0 and no stretch row before it, the capacity is taken as 1.
[[nodiscard]] PolDivWindowTable BuildPolDivWindowTable();

// The column headings of classes 0 to 4: "Pi (" + label; "K" + suffix + " (JC-" + label.
[[nodiscard]] std::string PolDivPiHeading(std::int16_t kind);
[[nodiscard]] std::string PolDivKHeading(std::int16_t kind);
// A ratio cell of class 5 from the uncorrected numerator and denominator; `graph` receives the
// plotted value. Sets UncorrectedDivergenceFlag when a correction is not applicable.
[[nodiscard]] std::string PolDivRatioCell(double numerator, double denominator, float& graph);

// Fill the grid window and GraphData; any failure shows "Output too big.  Can't display it", sets
// AnalysisFailed and WindowTooBig.
void FillSlidingWindowPiGrid();
void FillSlidingWindowRatioGrid();

// Called inside the tables' bodies, so that tests can make a step fail.
extern std::function<void()> poldiv_window_probe;

}  // namespace velmo
