#pragma once
// Variants of the coalescent that the program-wide switches InternalMode and InternalOutputMode
// select (both 0 in every session; only tests set them): a topology with a fixed basal split,
// compressed node times, an acceptance step for the tree given S, other haplotype measures, Tajima's
// D with missing data, and the per-replicate histogram and list appended to the report.
#include <cstdint>
#include <string>
#include <vector>

#include "coalescent/coalescent_state.hpp"

namespace velmo {

// Ends a run that has already shown its message and set AnalysisFailed.
struct CoalescentRunEnded {};

// InternalMode 1: topologies until the root splits the sample 7 : n - 7. With n < 8 no topology
// can: the message, AnalysisFailed, and the run ends.
void BuildTopologyWithPartitionInternalMode();
// InternalMode 2: internal node times t above 0.1 become 0.1 + (t - 0.1) x 0.1.
void RescaleTimesInternalMode();
// InternalMode 9 (S given): theta 11; the tree is kept when P(S; theta L / 2) / P(S; S) exceeds a
// uniform, else new trees until one is, with S mutations placed on it.
void ResampleCoalescentInternalModes();
[[nodiscard]] bool TestThetaAcceptanceInternalMode(double tree_length);

// The haplotype statistic's value: Hd, or l (InternalMode 4), l* (41), Smax (6).
[[nodiscard]] double InternalHaplotypeValue(const std::vector<std::int32_t>& labels, double hd);
// Smax: the longest window of sites with at most CoalHaplotypeLimit distinct haplotypes.
[[nodiscard]] std::int32_t ComputeCoalescentSmax(std::int32_t s);
[[nodiscard]] std::int32_t CountDistinctHaplotypesInRange(std::int32_t first, std::int32_t last);

// InternalMode 13: Tajima's D with random missing data (code 21); 12345678 without kept sites.
extern CoalMatrix CoalMissingDataMatrix;
inline constexpr std::uint8_t kCoalMissingCell = 5;
void InsertRandomMissingData(std::int32_t s);
[[nodiscard]] double ComputeSimulatedTajimaDm(std::int32_t s);
[[nodiscard]] double ComputeReplicateTajimaDm(std::int32_t s);

// InternalOutputMode 1 and 2: the values, the S and an extra column per replicate.
extern std::vector<double> CoalReplicateValues;
extern std::vector<double> CoalReplicateSegSites;
extern std::vector<double> CoalReplicateExtra;
void BeginInternalOutput(std::int32_t replicates);
void RecordInternalOutputValue(std::int32_t replicate, double x);
void RecordInternalOutputSites(std::int32_t replicate, std::int32_t s);
void AppendInternalOutputText(std::string& report);
[[nodiscard]] std::vector<std::int32_t> BuildReplicateHistogram(double& min, double& width);

}  // namespace velmo
