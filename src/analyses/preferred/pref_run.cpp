/*
 * Runs the whole preferred/unpreferred analysis: it extracts the sequence sets, checks their
 * sizes, classifies the sites, walks the codons and, when asked, the noncoding positions, then
 * writes the report. The steps share their results through globals, and AnalysisFailed carries a
 * failure onward. The order matters, since the report reads what the walks stored.
 */
#include "analyses/preferred/pref_run.hpp"

#include <exception>
#include <string>

#include "analyses/preferred/pref_grids.hpp"
#include "analyses/preferred/pref_report.hpp"
#include "analyses/preferred/pref_state.hpp"
#include "analyses/preferred/pref_walks.hpp"
#include "data/analysed_sets.hpp"
#include "data/run_state.hpp"
#include "platform/host.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/site_summaries.hpp"

namespace velmo {
namespace {

// Returns false so that a check can show its message, flag the failure and leave in one statement.
bool Refuse(const std::string& text) {
  MsgBox(text, MsgButtons::OK, MsgIcon::Information);
  AnalysisFailed = 1;
  return false;
}

}  // namespace

bool ValidatePrefCodonSets(std::int32_t n, std::int32_t n_out, std::int32_t n_dist) {
  const bool two = AnalysisOptionB == 2;
  if (n == 0 && n_out == 0)
    return Refuse("There are 0 included sequences. Can't analyse the preferred and unpreferred codons.");
  if (n <= 1)
    return Refuse("Two or more sequences are needed in the intraspecific data to analyse the preferred and "
                  "unpreferred codons.");
  if (n_out != 1)
    return Refuse(two ? "Only one sequence must be included as close outgroup."
                      : "Only one sequence must be included as outgroup.");
  if (two && n_dist != 1) return Refuse("Only one sequence must be included as distant outgroup.");
  // A failure flagged before this point, such as during extraction, stops the run even when the
  // sizes fit.
  return AnalysisFailed != 1;
}

void RunPrefUnprefCodonAnalysis() {
  try {
    // Cleared before extraction, because the validation also reads it.
    AnalysisFailed = 0;
    PrefCodons.PrefNoncodingRequested = AnalysisOptionA == 1 || AnalysisOptionA == 11 ? 1 : 0;
    const bool two = AnalysisOptionB == 2;
    ExtractTwoSequenceSets();
    if (two) ExtractThirdSequenceSet();
    if (!ValidatePrefCodonSets(Set1SequenceCount, Set2SequenceCount, two ? Set3SequenceCount : 0)) {
      AnalysisFailed = 1;
      return;
    }
    ClassifySitesSet1();
    ClassifySitesSet2();
    ComputeSiteDiversitySet1();
    // Must precede the report, whose test writes rows into this grid.
    PrefCodons.frequency_grid = SetupPrefFrequencyGrid();
    if (two) {
      AnalysePrefCodonsTwoOutgroups();
      if (PrefCodons.PrefNoncodingRequested == 1) AnalyseNoncodingSitesTwoOutgroups();
      WritePrefCodonsReportTwoOutgroups();
    } else {
      AnalysePrefCodonsOneOutgroup();
      if (PrefCodons.PrefNoncodingRequested == 1) AnalyseNoncodingSitesOneOutgroup();
      WritePrefCodonsReportOneOutgroup();
    }
    // Covers a step that set the flag without throwing; the output is marked as having a grid only
    // on success.
    if (AnalysisFailed == 1)
      MsgBox("Error analysing Preferred and Unpreferred codons. M29a.", MsgButtons::OK, MsgIcon::Exclamation);
    else
      OutputHasGrid = 1;
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    MsgBox("Error analysing Preferred and Unpreferred codons. M29b", MsgButtons::OK, MsgIcon::Exclamation);
  }
}

}  // namespace velmo
