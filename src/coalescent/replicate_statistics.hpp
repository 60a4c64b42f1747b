#pragma once
// The statistics of one simulated replicate, read from the run state of coalescent_state.hpp: the
// haplotypes, the mismatch distribution, the linkage statistics between segregating sites (single
// precision, 12345678 when S < 2) and the frequency-spectrum tests (double, with their own
// messages on an error).
#include <cstdint>
#include <utility>
#include <vector>

namespace velmo {

// h and Hd from the haplotype of each sequence (the index of its group's first sequence).
[[nodiscard]] double HaplotypeDiversityFromLabels(const std::vector<std::int32_t>& labels, std::int32_t& h);
// The largest haplotype frequency (l) and, with one_step, also the summed frequencies of two
// haplotypes whose first sequences differ at one site (l*; reads CoalPairwiseDifferences).
[[nodiscard]] std::int32_t CountIdenticalLines(const std::vector<std::int32_t>& labels, bool one_step);

// CoalMismatchCounts: pairs by number of differences, 0..the largest seen (from the table).
extern std::vector<std::int32_t> CoalMismatchCounts;
void BuildMismatchDistribution();
[[nodiscard]] double ComputeRaggedness();

// 1 where the derived allele is the major one (derived count >= n / 2) at sites 1..S.
extern std::vector<std::uint8_t> CoalMajorAlleleMarks;
void MarkMajorAlleleSites(std::int32_t s);

[[nodiscard]] float ComputeKellyZnS(std::int32_t s);
[[nodiscard]] float ComputeZaStatistic(std::int32_t s);
[[nodiscard]] float ComputeZZStatistic(std::int32_t s);
[[nodiscard]] float ComputeRnSStatistic(std::int32_t s);
[[nodiscard]] float ComputeRaStatistic(std::int32_t s);
[[nodiscard]] float ComputeWallB(std::int32_t s);
[[nodiscard]] float ComputeWallQ(std::int32_t s);
// The Hudson and Kaplan count of the four-gamete intervals, on columns packed in 64-bit words;
// intervals removed in O(m log m).
[[nodiscard]] float ComputeSimulatedRm(std::int32_t s);
// Rm from the incompatible site pairs (start < end): the intervals left once every interval that
// contains another is removed and each remaining one removes the later ones starting inside it.
[[nodiscard]] std::int32_t CountRmIntervals(const std::vector<std::pair<std::int32_t, std::int32_t>>& incompatible);
// The statistic of CoalStatisticCode among the linkage statistics.
[[nodiscard]] float ComputeReplicateLinkageStatistic();

// Constants of the frequency-spectrum tests for n sequences; each returns a1.
[[nodiscard]] double ComputeTajimaDConstants(std::int32_t n, double& e1, double& e2);
[[nodiscard]] double ComputeFuLiStarConstants(std::int32_t n, double& ud, double& vd, double& uf, double& vf);
[[nodiscard]] double ComputeFuLiOutgroupConstants(std::int32_t n, double& ud, double& vd, double& uf, double& vf);

// The tests on the sample matrix's sites 1..S (k = CoalReplicatePi). S <= 0 gives 0. An error
// (a zero or negative variance term) shows the test's message, sets AnalysisFailed and gives 0.
[[nodiscard]] double ComputeSimulatedTajimaD(double k, std::int32_t s, double a1, double e1, double e2);
[[nodiscard]] double ComputeSimulatedFuLiDStar(std::int32_t n, std::int32_t s, double an, double ud, double vd);
[[nodiscard]] double ComputeSimulatedFuLiFStar(std::int32_t n, double k, std::int32_t s, double uf, double vf);
[[nodiscard]] double ComputeSimulatedFuLiD(std::int32_t n, std::int32_t s, double an, double ud, double vd);
[[nodiscard]] double ComputeSimulatedFuLiF(std::int32_t n, double k, std::int32_t s, double uf, double vf);
[[nodiscard]] double ComputeSimulatedFayWuH(std::int32_t n, double k, std::int32_t s);
[[nodiscard]] double ComputeSimulatedR2(std::int32_t n, double k, std::int32_t s);

}  // namespace velmo
