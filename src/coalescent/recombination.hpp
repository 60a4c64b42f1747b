#pragma once
// One replicate with intermediate recombination: ancestral chromosomes carrying stretches of
// ancestral material, coalescence (rate k(k - 1)) and recombination (rate R / (L - 1) per link)
// backwards in time, one tree per stretch between breakpoints, then mutations on those trees.
#include <cstdint>
#include <vector>

#include "coalescent/coalescent_state.hpp"

namespace velmo {

struct RecombinationCounts {
  std::int64_t coalescences = 0;
  std::int64_t recombinations = 0;
  std::int32_t stretches = 0;
  std::vector<std::int32_t> stretch_starts;  // in site order
};

// The simulator's arrays, sized once for a run of n sequences over `sites` sites (1000 when r = 0)
// and reused by each replicate; released at the end of the run. RunRecombinationCoalescent sizes
// them itself when the run did not.
void PrepareRecombinationWorkspace(std::int32_t sites, double r, std::int32_t n);
void ReleaseRecombinationWorkspace();

// Fills `matrix` (sites 1..S) and returns S; sites L (1000 when r = 0), theta_or_s theta for codes
// below 1000, else the given S. Draws on a copy of `seed`. A run-time error shows the replicate's
// failure message, sets AnalysisFailed and gives 0.
std::int32_t RunRecombinationCoalescent(std::int32_t sites, double r, std::int32_t code, std::int32_t n,
                                        double theta_or_s, std::int32_t seed, CoalMatrix& matrix,
                                        RecombinationCounts* counts = nullptr);

}  // namespace velmo
