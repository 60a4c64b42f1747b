#pragma once
// The gene-flow report: the text of the run (populations, total data, differentiation with the
// permutation P values, gene flow), Nei's 1973 Gst from haplotype data, the Nm estimates, and the
// pair window's caption and grid.
#include <cstdint>
#include <string>

namespace velmo {

// The genome text of the open file's settings (" Genome: Haploid " ...) and the divisor of Nm.
[[nodiscard]] std::string GenomeText();
[[nodiscard]] double NmDivisor();
// Nei's 1973 Gst over IncludedPopulations and the engine's Ht.
[[nodiscard]] double ComputeHaplotypeGst();
// A statistic in "0.00000" followed, when that text is not a zero, by "    Nm: " and (1/x - 1)
// over the divisor in "0.00".
[[nodiscard]] std::string StatisticWithNm(double x, double divisor);

void WriteGeneFlowOutput(std::int16_t gap_mode, std::int32_t nsites, std::int32_t k, std::int32_t replicates);

}  // namespace velmo
