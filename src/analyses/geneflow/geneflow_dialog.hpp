#pragma once
// The gene-flow options dialog without its window: what its boxes show at opening and after a
// refusal, the check of OK with its refusals, and the run road. The dialog copies its controls
// into GeneFlowBoxes and calls ApplyGeneFlowOptions.
#include <cstdint>
#include <functional>
#include <string>

namespace velmo {

struct GeneFlowBoxes {
  std::string from, to;   // "From site: ", "to:"
  std::int16_t gap_mode = 1;  // 1 "excluded", 2 "considered (gap as the fifth state)", 3 "excluded only in pairwise comparisons"
  bool test = false;      // "Perform the Permutation Test"
  std::string replicates = "1000";
  std::string seed;
  bool operator==(const GeneFlowBoxes&) const = default;
};

// The defaults (ResetGeneFlowOptions): the test off, the region from GetSelectedRegionBounds,
// "excluded", "1000" replicates and a seed suggested from the clock-seeded platform source. Also
// sets AnalysisNumSites and AnalysisSampleSize.
[[nodiscard]] GeneFlowBoxes GeneFlowDefaults();
// The panel's text for n populations: " n ".
[[nodiscard]] std::string GeneFlowPopulationPanel(long n);
// The To box's tooltip.
[[nodiscard]] std::string GeneFlowLastSiteTip();

inline constexpr int kGeneFlowMaxReplicates = 50000;

// What the window does for the OK road.
struct GeneFlowDialogHooks {
  std::function<void(const GeneFlowBoxes&)> show_boxes;  // every field (after a refusal, "1" replicates)
  std::function<void()> hide;
  std::function<void()> unload;
};
extern GeneFlowDialogHooks gene_flow_dialog_hooks;

// "Invalid Selection " + CR CR + the text of reason 0, 10, 12, 27 or 28; then the region rule and
// every field back to its default.
void ShowGeneFlowInputError(std::int16_t reason, const GeneFlowBoxes& boxes);
// The OK road: checks, then runs (GeneFlowNewOpt). A refusal leaves the dialog shown.
void ApplyGeneFlowOptions(GeneFlowBoxes boxes);

}  // namespace velmo
