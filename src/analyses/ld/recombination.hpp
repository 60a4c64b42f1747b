#pragma once
// Recombination in the analysed set 1 over the selected region: Hudson's estimate of R (per gene
// and between adjacent sites) from the variance of the pairwise differences, and Hudson and
// Kaplan's minimum number of recombination events Rm with the intervals where recombination
// must have happened (four-gamete test on the two-variant sites).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmo {

// Hudson's g(C, n) for a sample of n sequences.
[[nodiscard]] double HudsonG(double c, std::int32_t n);
// The first value of C on the fixed grid (0.001 to 10000.999) at which g(C, n) < target, with
// n = Set1SequenceCount; 10000.999 when none is. Empty after a failure (its message shown,
// AnalysisFailed 1).
[[nodiscard]] std::optional<double> SolveGFunctionForC(double target);
// (last - first) minus the gapped share of the class-5 sites first..last, never below 0.
[[nodiscard]] float CountSitesBetweenExcludingGaps(std::int32_t first, std::int32_t last);

// Line 5 of the R block: R per gene in the band of its value, or "Greater than 10000".
[[nodiscard]] std::string FormatRPerGeneLine(double r);

// The recombination intervals of Rm from the incompatible pairs (first site, second site) in list
// order (by first site, then second): the intervals that contain no other, then those kept by the
// greedy choice from the left (an interval starting strictly inside a kept one is dropped).
[[nodiscard]] std::vector<std::pair<std::int32_t, std::int32_t>> RecombinationIntervals(
    const std::vector<std::pair<std::int32_t, std::int32_t>>& incompatible);

// The header, S and the R block as the whole text of the text window (gauge 0 to 30). A region
// without polymorphism, or a failure, shows its message, sets AnalysisFailed and writes nothing.
void EstimateRecombinationR();
// Appends the Rm block (gauge 30 to 100). RunOutcome 1 or 2 after an out-of-memory fallback;
// AnalysisFailed 1 after any other failure (nothing appended).
void ComputeMinimumRecombinationRm();

// What tests replace: a call made before the packed sites of Rm are allocated (it may throw
// std::bad_alloc, which selects the reduced path).
struct RecombinationHooks {
  std::function<void()> before_packing;
};
extern RecombinationHooks recombination_hooks;

}  // namespace velmo
