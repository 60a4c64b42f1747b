#pragma once
// The run of the preferred/unpreferred analysis, started by its options dialog once the region,
// the sets (ChosenSet1 to ChosenSet3) and the options are stored: AnalysisOptionB 1 one outgroup,
// 2 close and distant outgroups; AnalysisOptionA 1 (or 11) noncoding positions too.
#include <cstdint>

namespace velmo {

// The sample sizes of the intraspecific data and the outgroups; shows its own message (and sets
// AnalysisFailed) and returns false when the run may not go on.
bool ValidatePrefCodonSets(std::int32_t n, std::int32_t n_out, std::int32_t n_dist);

// Extracts and classifies the sets, runs the walks of the design, writes the report and both
// grids. Failures: a step's own message and AnalysisFailed; a step that set AnalysisFailed
// without ending the run gets "M29a.", any run-time error "M29b".
void RunPrefUnprefCodonAnalysis();

}  // namespace velmo
