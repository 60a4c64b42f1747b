#pragma once
// The gene-flow entry: the active sequence sets with two or more included sequences become the
// populations, their sequences are stacked, the region's sites are classified over the stacked
// rows and screened by the gap mode, the retained sites are encoded into the engine's matrix, the
// engine runs and, when it succeeds, the report is written.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "analyses/geneflow/geneflow_engine.hpp"

namespace velmo {

// The populations and the engine of the current run (element 0 of the array unused). The engine
// lives from the engine call to the end of the report.
extern PopulationArray IncludedPopulations;
extern std::unique_ptr<GeneFlow_class> GeneFlowEngine;

// Site classes over the stacked rows.
enum GeneFlowSiteClass : std::int16_t {
  kGfMonomorphic = 0, kGfPolymorphic = 1, kGfSomeGaps = 60, kGfAllGaps = 61,
  kGfFileGap = 50, kGfFileGapAllGaps = 51, kGfFileGapMonomorphic = 52, kGfDropped = -1,
};
// The class of `site` over the file sequences `rows` (stacked rows, in order).
[[nodiscard]] std::int16_t ClassifyGeneFlowSite(const std::vector<std::int32_t>& rows, std::int32_t site);

// Runs the whole analysis over RegionStart..RegionEnd. replicates is 1 without the test; a seed
// of 0 is replaced by 111295, written back. Failures show their message and set AnalysisFailed.
void StartGeneFlowAnalysis(std::int16_t gap_mode, std::int32_t replicates, std::int32_t& seed);

// The draws of a new instance of the program's seeded uniform generator: each run holds its own
// and hands it to the permutation test.
[[nodiscard]] UniformDraw NewRan1();

// Test seams: a status the engine call returns instead of running (0: run), and a step that
// fails inside the report.
extern int gene_flow_engine_status_override;
extern std::function<void()> gene_flow_report_probe;

}  // namespace velmo
