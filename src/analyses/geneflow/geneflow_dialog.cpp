/*
 * Checks the options of the gene-flow dialog and runs the analysis, reaching the dialog only
 * through gene_flow_dialog_hooks. ApplyGeneFlowOptions tests the texts of the boxes, leaves the
 * region in the shared RegionStart and RegionEnd and calls GeneFlowNewOpt; refused input goes to
 * ShowGeneFlowInputError, which shows the defaults again. GeneFlowDefaults must have run before,
 * because it sets AnalysisNumSites, the upper limit of the region test.
 */
#include "analyses/geneflow/geneflow_dialog.hpp"

#include <exception>

#include "analyses/geneflow/geneflow_entry.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/run_support.hpp"
#include "platform/convert.hpp"
#include "platform/host.hpp"
#include "platform/random.hpp"
#include "platform/windows.hpp"
#include "shell/commands.hpp"
#include "shell/enabling.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {

GeneFlowDialogHooks gene_flow_dialog_hooks;

namespace {

void Call(const std::function<void()>& f) {
  if (f) f();
}

// A box holds what its key filter lets through: digits only (empty is handled apart).
bool Digits(const std::string& text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The value of a box of digits (at most 7 of them, so it fits 32 bits).
std::int32_t ValueOf(const std::string& text) {
  std::int64_t v = 0;
  for (char c : text) {
    v = v * 10 + (c - '0');
    // A larger number stops at the 32-bit maximum and cannot overflow v. An empty text gives 0,
    // which is how an empty seed passes.
    if (v > 2147483647) return 2147483647;
  }
  return static_cast<std::int32_t>(v);
}

const char* ReasonText(std::int16_t reason) {
  switch (reason) {
    case 0: return "Missing data";
    case 10: return "The minimum number of simulation replicates is 1";
    case 12: return "In the present version the maximum number of replicates is 50000";
    case 27: return "Invalid number";
    default: return "Invalid range";
  }
}

void GeneFlowNewOpt(const GeneFlowBoxes& boxes) {
  const std::int16_t gap_mode = boxes.gap_mode;
  const std::int32_t replicates = ValueOf(boxes.replicates);
  std::int32_t seed = ValueOf(boxes.seed);
  ResetOutputForNewAnalysis();
  host().SetStatusText("Computing...");
  SetBusyIndicator(1);
  // Hidden during the run and unloaded only after it, whether the run succeeded or threw.
  Call(gene_flow_dialog_hooks.hide);
  try {
    StartGeneFlowAnalysis(gap_mode, replicates, seed);
  } catch (const std::exception&) {
    // Sets the same flag that is tested below, so an exception also ends with the output windows
    // closed.
    AnalysisFailed = 1;
    MsgBox("Error computing Gene Flow. M28.", MsgButtons::OK, MsgIcon::Exclamation);
  }
  Call(gene_flow_dialog_hooks.unload);
  if (AnalysisFailed == 1) {
    CloseOutputWindows();
  } else {
    OutputKind = 28;
    SetToolbarState(53);
    TrackOutputWindows(0);
  }
  SetBusyIndicator(0);
  ShowAnalysisNameInStatus();
}

}  // namespace

GeneFlowBoxes GeneFlowDefaults() {
  GeneFlowBoxes b;
  std::int32_t start = 1;
  const std::int32_t end = GetSelectedRegionBounds(start);
  b.from = std::to_string(start);
  b.to = std::to_string(end);
  AnalysisNumSites = NumSites;
  AnalysisSampleSize = NumSequences;
  b.gap_mode = 1;
  b.test = false;
  b.replicates = "1000";
  Randomize();
  // Rnd is below 1, so the seed has at most seven digits, the length of its box: 0.25 gives
  // 2500000.
  b.seed = std::to_string(static_cast<long long>(Int(Rnd() * 10000000)));
  return b;
}

std::string GeneFlowPopulationPanel(long n) { return ' ' + std::to_string(n) + " "; }

std::string GeneFlowLastSiteTip() { return "Last nt. = " + std::to_string(NumSites); }

void ShowGeneFlowInputError(std::int16_t reason, const GeneFlowBoxes& boxes) {
  MsgBox(std::string("Invalid Selection \r\r") + ReasonText(reason), MsgButtons::OK, MsgIcon::Exclamation);
  if (boxes.from.empty() || boxes.to.empty() || RegionStart > NumSites || RegionEnd > NumSites || RegionStart <= 0 ||
      RegionEnd <= 0)
    RegionEnd = 0;
  const GeneFlowBoxes defaults = GeneFlowDefaults();
  if (gene_flow_dialog_hooks.show_boxes) gene_flow_dialog_hooks.show_boxes(defaults);
}

void ApplyGeneFlowOptions(GeneFlowBoxes boxes) {
  std::int16_t reason = -1;
  if (!boxes.test) {
    // One replicate stands for "no test", and whatever is left in the disabled box is not checked.
    boxes.replicates = '1';
  } else if (boxes.replicates.empty() || !Digits(boxes.replicates)) {
    reason = 27;
  } else if (ValueOf(boxes.replicates) > kGeneFlowMaxReplicates) {
    reason = 12;
  } else if (ValueOf(boxes.replicates) < 1) {
    reason = 10;
  }
  if (reason < 0 && !Digits(boxes.seed)) reason = 27;
  if (reason < 0) {
    if (boxes.from.empty() || boxes.to.empty()) {
      reason = 0;
    } else if (!Digits(boxes.from) || !Digits(boxes.to)) {
      reason = 27;
    } else {
      // The shared bounds are set before the range test, so a refused range is still in them when
      // the error is shown. With 100 sites, 20 to 120 gives reason 28, worded as "Invalid range".
      RegionStart = ValueOf(boxes.from);
      RegionEnd = ValueOf(boxes.to);
      if (!(1 <= RegionStart && RegionStart <= RegionEnd && RegionEnd <= AnalysisNumSites)) reason = 28;
    }
  }
  if (reason >= 0) {
    ShowGeneFlowInputError(reason, boxes);
    return;
  }
  if (gene_flow_dialog_hooks.show_boxes) gene_flow_dialog_hooks.show_boxes(boxes);
  if (AnalysisCode == 28) GeneFlowNewOpt(boxes);
  if (InputRejected != 0 || AnalysisFailed != 0) {
    InputRejected = 0;
  } else if (shell_hooks.SetTextOutputTitle && OutputKind >= 0 && OutputKind <= AnalysisTitles.Upper()) {
    shell_hooks.SetTextOutputTitle(AnalysisTitles(OutputKind));
  }
}

}  // namespace velmo
