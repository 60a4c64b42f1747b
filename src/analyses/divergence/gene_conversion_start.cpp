/*
 * Runs the gene conversion analysis on two sequence sets and connects it to the two-set dialog.
 * The sets are extracted first because the size check reads their counts; site classification
 * comes next, then tracts, Psi and the report. AnalysisSubMode decides whether a sliding window
 * profile or the grid of sites ends the run.
 */
#include "analyses/divergence/gene_conversion_start.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "analyses/ld/gene_conversion.hpp"
#include "data/analysed_sets.hpp"
#include "data/run_state.hpp"
#include "platform/host.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/enabling.hpp"
#include "shell/run_helpers.hpp"
#include "shell/two_set_runs.hpp"

namespace velmo {
namespace {

void Warn(const std::string& text) { MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation); }

}  // namespace

void StartGeneConversionAnalysis() {
  try {
    ExtractTwoSequenceSets();
    const std::int32_t lo = std::min(Set1SequenceCount, Set2SequenceCount);
    const std::int32_t hi = std::max(Set1SequenceCount, Set2SequenceCount);
    // The sets may come in either order: sizes 3 and 5 pass, while 4 and 4 or 2 and 20 are
    // refused.
    if (hi < 5 || lo < 3) {
      MsgBox("At least three sequences must be included from one population, and five from the other, to identify "
             "gene conversion tracts and to estimate the parameter Psi.",
             MsgButtons::OK, MsgIcon::Information);
      AnalysisFailed = 1;
      return;
    }
    ClassifySitesSet1();
    ClassifySitesSet2();
    // Each step shows its own failure; the later ones still run.
    IdentifyGeneConversionTracts();
    ComputeGeneConversionPsi();
    WriteGeneConversionResults(ChosenSet1, ChosenSet2);
    if (AnalysisSubMode == 1) {
      host().SetStatusText("Computing Gene Conversion in SW... ");
      SetGaugePercent(0);
      WriteSlidingWindowPsi();
      // An oversized window ends the run here, before the grid flag and toolbar are set.
      if (BetweenSetsWindowTooBig == 1) {
        CloseOutputWindows();
        return;
      }
      OutputHasGrid = 1;
      SetToolbarState(57);
    } else {
      ShowGeneConversionSites();
    }
    if (AnalysisFailed == 1) Warn("Error computing Gene Conversion parameters. M3.");
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    Warn("Error computing Gene Conversion parameters. M6.");
  }
}

void GeneConversionNewOpt() {
  StartTwoSetRun(1006, "Computing Gene Conversion parameters...");
  UnloadTwoSetDialog();
  StartGeneConversionAnalysis();
  Form11bFinalizaAccion();
}

// Registered during static initialization, under the same code that GeneConversionNewOpt passes to
// StartTwoSetRun.
static const TwoSetRunRegistration register_gene_conversion(1006, GeneConversionNewOpt);

}  // namespace velmo
