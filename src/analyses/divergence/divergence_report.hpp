#pragma once
// DNA divergence between populations (analysis code 1003): the start that the two-set options
// dialog calls, the report of the estimators, and the dialog's run procedure for the code.
#include <cstdint>
#include <functional>
#include <string>

#include "analyses/divergence/divergence_estimators.hpp"

namespace velmo {

// The report text of a scan, its mutation classes and, when given, the Jukes-Cantor estimates.
[[nodiscard]] std::string FormatDnaDivergenceReport(const RegionDivergence& r, const MutationCounts& c,
                                                    const JukesCantorEstimates* jc, const std::string& name1,
                                                    const std::string& name2);

// Computes every estimate the settings ask for and replaces the text of the text window.
void ReportDnaDivergenceBetweenPopulations(std::int16_t set1, std::int16_t set2);
// The whole analysis: the sets, their refusals, the per-site summaries, the report and, with
// AnalysisSubMode 1, the sliding window.
void StartDnaDivergenceAnalysis();
// The run procedure of code 1003 (registered with the dialog's table).
void DNADivergenceNewOpt();

// Runs inside the Jukes-Cantor step before its pass (tests raise a failure there).
extern std::function<void()> jukes_cantor_step_probe;

}  // namespace velmo
