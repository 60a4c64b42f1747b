#pragma once
// The Intraspecific Data overview: one report of the analysed set 1 over the selected region, from
// S and Eta, the G+C content, the haplotypes and the nucleotide diversity with its sampling
// variance, to Tajima's D, Fu and Li's D* and F*, Fu's Fs and Strobeck's S.
#include <cstdint>

namespace velmo {

// The singletons of the region for Fu and Li's D* and F*: the singleton mutations, or with
// UseSegregatingSites 1 the segregating sites that carry at least one singleton.
[[nodiscard]] std::int32_t CountRegionMutationsAndSingletons();

// Writes the report into the text window (busy on from the sampling variance to the end). A
// failure shows "Error computing OVE" and sets AnalysisFailed.
void WriteIntraspecificOverview();

}  // namespace velmo
