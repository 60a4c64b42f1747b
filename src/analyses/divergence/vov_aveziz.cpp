/*
 * Runs the table of polymorphisms and fixed differences for two sequence sets, from checking the
 * sets to showing the grid and the text summary. StartDNASliderAnalysis extracts and checks the
 * sets, then ShowPolymorphismsAndFixedDifferences lists the rows, sets the grid and writes the
 * summary. The summary takes its row count from the grid's tag and its polymorphic count from
 * PolymorphicChangeTotal, so it must follow the listing of the same run. Failures travel through
 * AnalysisFailed, since both functions catch standard exceptions themselves.
 */
#include "analyses/divergence/vov_aveziz.hpp"

#include <exception>

#include "codon/codon_set_state.hpp"
#include "codon/path_notes.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/menu_model.hpp"
#include "shell/output_writers.hpp"
#include "shell/result_output.hpp"
#include "shell/run_helpers.hpp"
#include "shell/two_set_runs.hpp"

namespace velmo {

// Both hooks are called inside a try block, so an exception thrown by one takes the same path as a
// real failure. The reset empties them again.
std::function<void()> dna_slider_table_probe;
std::function<void()> dna_slider_start_probe;
static StateReset reset_dna_slider_probes([] {
  dna_slider_table_probe = {};
  dna_slider_start_probe = {};
});

namespace {

SilentSiteCountFactory& Factory() {
  static SilentSiteCountFactory factory;
  return factory;
}

// Marks the run as failed as well as informing the user, so callers only need to return.
void Inform(const std::string& text) {
  MsgBox(text, MsgButtons::OK, MsgIcon::Information);
  AnalysisFailed = 1;
}

}  // namespace

void RegisterSilentSiteCounts(SilentSiteCountFactory factory) { Factory() = std::move(factory); }

// Pads short tables to 15 rows, headings included, and gives scroll bars to the others. A list of
// 13 entries makes 14 rows and is padded; 14 entries make 15 rows and scroll.
ResultGrid DNASliderGrid(const std::vector<SubstitutionRow>& rows) {
  ResultGrid g = PolymorphicFixedGrid(rows);
  if (g.rows > 14) {
    g.scroll_bars = 2;
  } else {
    // New rows need a full set of blank cells, so that each row has as many as g.cols says.
    g.cells.resize(15, std::vector<std::string>(static_cast<std::size_t>(g.cols)));
    g.rows = 15;
    g.scroll_bars = 0;
  }
  return g;
}

std::string FormatDNASliderSummary(const std::string& name1, const std::string& name2, long rows) {
  const std::int16_t mode = AnalysisOptionA;
  std::string t;
  // The data block with region, site counts and set names is written only in mode 0; the other
  // modes start at the totals.
  if (mode == 0) {
    std::int32_t net = 0;
    // Counts the sites that are not class 5 in either set, the same test by which the mode 0
    // listing skips sites.
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s)
      if (SiteClassSet1[s] != 5 && SiteClassSet2[s] != 5) ++net;
    t += NewLine + " Input Data File: " + DataFileShortName;
    t += NewLine + " Selected region: " + CStr(RegionStart) + "-" + CStr(RegionEnd) +
         "     Number of sites: " + CStr(static_cast<long long>(RegionEnd) - RegionStart + 1);
    t += NewLine + " Total sites (excluding alignment gaps): " + CStr(net);
    if (GapExclusionMode(FileSlot()) == 2)
      t += NewLine + " Sites with alignment gaps in the complete data file have been excluded";
    t += NewLine;
    t += NewLine + " Intraspecific Data: " + name1;
    t += NewLine + "   Number of sequences: " + CStr(Set1SequenceCount);
    t += NewLine + " Interspecific Data (outgroup): " + name2;
    t += NewLine + "   Sequence Name: " + (Set2SequenceCount >= 1 ? Set2Names[Set2SequenceCount].str() : std::string());
    t += NewLine;
    t += NewLine + " ========= Analysis of All Sites =========";
  }
  t += NewLine + " Total Number of Substitutions: " + CStr(rows);
  t += NewLine + "    Total Number of Polymorphisms/mutations: " + CStr(PolymorphicChangeTotal);
  // Every row is either polymorphic or fixed, so the rest is fixed: 12 rows with 9 polymorphic
  // leave 3. A total from another run would make this wrong.
  t += NewLine + "    Total Number of Fixed Differences: " + CStr(rows - PolymorphicChangeTotal);
  if (mode == 1 || mode == 2) {
    const std::int16_t notes = ClassifyPathNotes(RegionStart, RegionEnd);
    if (notes == 1 || notes == 11)
      t += NewLine + NewLine + MultiplePathNote(false) + FormatAffectedSitesList(1, RegionStart, RegionEnd);
  }
  return t;
}

// Reads the count from the tag because the grid may be padded with blank rows; without a grid the
// count is 0.
void WriteDNASliderOutput(std::int16_t set1, std::int16_t set2) {
  const ResultGrid* grid = result_output().Grid();
  const long rows = grid != nullptr ? RowCountFromTag(grid->tag) : 0;
  AppendOutputText(FormatDNASliderSummary(SequenceSetName(set1), SequenceSetName(set2), rows));
  SetBusyIndicator(0);
  MainMenu().SetCaption("salvar", "&Save Output for VOV Aveziz...");
  MsgBox("Save this output to create the Input Data File for the VOV Aveziz program." + NewLine +
             "    Use the command:  File|Save Output for VOV Aveziz.",
         MsgButtons::OK, MsgIcon::Information);
  result_output().BringGridToFront();
}

void ShowPolymorphismsAndFixedDifferences(std::int16_t set1, std::int16_t set2) {
  try {
    CurrentSetSelector = 0;
    if (dna_slider_table_probe) dna_slider_table_probe();
    const std::int16_t mode = AnalysisOptionA;
    std::unique_ptr<SubstitutionCountSource> source;
    if (mode != 0) {
      // Raised before listing starts, so modes 1 and 2 report an error here instead of ending with
      // an empty table.
      if (!Factory()) RaiseError(kErrInvalidCall);
      source = Factory()(mode);
    }
    const std::vector<SubstitutionRow> rows = ListPolymorphicAndFixedSites(set1, set2, mode, source.get());
    // The grid has to be in place before WriteDNASliderOutput, which reads its tag.
    result_output().SetGrid(DNASliderGrid(rows));
    RefreshOpenWindows();
    WriteDNASliderOutput(set1, set2);
  } catch (const std::exception& e) {
    AnalysisFailed = 1;
    // The error number selects the message: memory shortage and too many grid rows have their own
    // texts, and anything else gets the general one.
    const int number = ErrorNumberOf(e);
    if (number == kErrOutOfMemory)
      MsgBox("           Out of memory !!!" + NewLine + NewLine +
                 "I can't compute. Try to reduce the number of programs running, or try to increase the RAM or "
                 "virtual memory.",
             MsgButtons::OK, MsgIcon::Critical);
    else if (number == kErrGridRows)
      MsgBox("Number of polymorphisms/fixed differences too large to be analysed.", MsgButtons::OK, MsgIcon::Critical);
    else
      MsgBox("Error computing Polymorphisms and Fixed differences.", MsgButtons::OK, MsgIcon::Exclamation);
  }
}

// The checks run from the broadest case to the narrowest: no sequences at all, one empty set, a
// single sequence in set 1, then more than one outgroup sequence. Past them, set 1 has at least
// two sequences and set 2 exactly one.
void StartDNASliderAnalysis() {
  try {
    ExtractTwoSequenceSets();
    const std::int32_t n1 = Set1SequenceCount, n2 = Set2SequenceCount;
    if (n1 == 0 && n2 == 0) return Inform("There are 0 included sequences. Can't compute the McDonald and Kreitman Test.");
    if (n1 == 0 || n2 == 0)
      return Inform("There is only one population with included sequences. Can't compute the McDonald and Kreitman Test.");
    if (n1 == 1)
      return Inform("Two or more sequences are needed in the intraspecific Data to compute the McDonald and Kreitman Test.");
    if (n2 > 1) return Inform("Only one sequence (the outgroup) must be included as interspecific data.");
    if (dna_slider_start_probe) dna_slider_start_probe();
    SummarizeTwoSetSites();
    ShowPolymorphismsAndFixedDifferences(ChosenSet1, ChosenSet2);
    // The call above does not let standard exceptions out, so the flag is the only sign of its
    // failure; the user then sees this message after the specific one.
    if (AnalysisFailed == 1) MsgBox("Error in VOV Aveziz module. M18a", MsgButtons::OK, MsgIcon::Exclamation);
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    MsgBox("Error in VOV Aveziz module. M18b", MsgButtons::OK, MsgIcon::Exclamation);
  }
}

// The dialog is hidden during the analysis and unloaded after it. The closing steps also run after
// a failed analysis, because StartDNASliderAnalysis handles standard exceptions itself.
void DNASlider_NewOpt() {
  StartTwoSetRun(1018, "Searching Polym. and Fixed differences...");
  HideTwoSetDialog();
  StartDNASliderAnalysis();
  OutputHasGrid = 1;
  UnloadTwoSetDialog();
  Form11bFinalizaAccion();
}

// Constructed during static initialisation, this ties number 1018 to the function above; the
// number must match the one passed to StartTwoSetRun.
static const TwoSetRunRegistration register_dna_slider(1018, DNASlider_NewOpt);

}  // namespace velmo
