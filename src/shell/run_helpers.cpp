/*
 * Clears the shared output state before a run, counts the windows the run has shown and drops
 * their contents when they are closed. The analysis code modulo 1000 picks both the dialog hidden
 * at the start and the window count at the end. Each reported closing lowers that count, and the
 * last one empties the status text. Other functions keep the main caption in step with the open
 * data files and supply shared messages.
 */
#include "shell/run_helpers.hpp"

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "platform/windows.hpp"
#include "shell/enabling.hpp"
#include "shell/menu_model.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"

namespace velmo {

SingleSetDialogChoice Form9Choice;
static StateReset reset_form9_choice([] { Form9Choice = {}; });

namespace {

// The output windows closed and what they showed dropped.
void DiscardOutput() {
  // Unloading comes first because each window runs its own close; the stored text and tables are
  // dropped only after that.
  UnloadOutputWindows();
  result_output().Clear();
}

// Codes a multiple of 1000 apart are treated alike: 4 and 2004 both give 4.
std::int16_t CodeMod1000() { return static_cast<std::int16_t>(AnalysisCode % 1000); }

// The options dialog that a run hides while it computes, by code modulo 1000.
const char* RunDialog(int code) {
  switch (code) {
    case 1: case 2: case 4: case 5: case 7: case 8: case 11: case 15: case 23: return "Form9";
    case 3: case 6: case 9: case 12: case 14: case 16: case 17: case 18: return "Form11b";
    case 10: return "Form13";
    case 28: return "Form9c";
    case 29: return "UnPrefPrefOptions";
    default: return nullptr;
  }
}

}  // namespace

void UnloadOutputWindows() {
  for (const char* f : {"Form5", "Form8", "Form10", "Form10b", "Output_form"}) windows().Unload(f);
}

void ResetOutputForNewAnalysis() {
  // The windows go before the flags below are zeroed, so that whatever their closes leave in those
  // flags is overwritten.
  DiscardOutput();
  TextOutputTrailer.clear();
  AnalysisOptionB = AnalysisOptionA = AnalysisSubMode = 0;
  TextOutputOpen = GraphWindowOpen = GridOutputOpen = PolDivOutputOpen = PermutationOutputOpen = 0;
  OutputHasGrid = PrintFinalResultsOnly = IncludeNoncodingRegions = 0;
  Set1Matrix.ReDim(0, 0);
  SiteClassSet1.ReDim(0);
  SiteDiversitySet1.ReDim(0);
  Set1Names.ReDim(0);
  // A code without a dialog gives nullptr, and then neither the hiding nor the repaint takes
  // place.
  if (const char* dialog = RunDialog(CodeMod1000())) {
    windows().Hide(dialog);
    RefreshOpenWindows();
  }
  OutputKind = 0;
  SetToolbarState(58);
  if (DataViewOpen == 1) {
    windows().Repaint("mulpop1");
    windows().RestoreNormal("mulpop1");
  }
  MainMenu().SetCaption("salvar", "&Save Current Output...");
}

void TrackOutputWindows(std::int16_t closing) {
  if (closing != 0) {
    // With two windows open, the first closing leaves 1 and changes nothing else; the second
    // reaches 0, clears the status text and sets the toolbar.
    OpenOutputWindowCount = static_cast<std::int16_t>(OpenOutputWindowCount - 1);
    if (OpenOutputWindowCount == 0) {
      host().SetStatusText("");
      SetToolbarState(52);
    }
    return;
  }
  std::int16_t count = 1;
  switch (CodeMod1000()) {
    // Code 1005 counts as 5: with SlidingWindow 1 the run has two windows to close, otherwise one.
    case 2: case 5: case 11: count = Form9Choice.SlidingWindow == 1 ? 2 : 1; break;
    case 3: case 12: count = AnalysisSubMode == 1 ? 2 : 1; break;
    case 4:
      // Tested before the pairwise settings, so that a failed or declined large output counts 0
      // windows whatever those settings are.
      if (LargeOutputFileFailed == 1 || LargeOutputDeclined == 1)
        count = 0;
      else if (PairwiseOutputMode != 0 || NoPairwiseComparisons != 0)
        count = 1;
      else
        count = 2;
      break;
    case 6: case 16: count = OutputHasGrid == 1 ? 2 : 1; break;
    case 8:
      count = ((Form9Choice.CodingAndNoncoding == 1 || FileCodingRegionsDefined(FileSlot()) == 1) &&
               PairwiseOutputMode != 1)
                  ? 2
                  : 1;
      break;
    case 9: case 10: count = AuxResultCount != 0 ? 1 : 2; break;
    // The multi-domain overview leaves its grid beside the text: counted as one window, closing
    // the text would switch Save and Print off while the grid still shows the output.
    case 15: case 18: case 28: case 31: case 33: count = 2; break;
    case 17: case 23: case 29: count = 3; break;
    default: count = 1; break;
  }
  OpenOutputWindowCount = count;
}

void CloseOutputWindows() {
  SetToolbarState(52);
  OutputHasGrid = 0;
  DiscardOutput();
  // Set outright after the unloading, so the count ends at 0 whatever the windows' own closes did
  // to it.
  OpenOutputWindowCount = 0;
  host().SetStatusText("");
}

void ShowAnalysisNameInStatus() {
  // The upper bound keeps the index inside AnalysisTitles. OutputKind 0, as
  // ResetOutputForNewAnalysis leaves it, gives an empty status text even while windows are
  // counted.
  if (OutputKind >= 1 && OpenOutputWindowCount > 0 && OutputKind <= AnalysisTitles.Upper())
    host().SetStatusText(AnalysisTitles(OutputKind));
  else
    host().SetStatusText("");
}

void UpdateMainCaption() {
  MenuModel& menu = MainMenu();
  // The title of data file 0 is asked for only when a file is open; otherwise the caption is the
  // bare program name.
  if (OpenDataFileCount != 0) {
    menu.SetPanel("Panel3D4", menu.Caption("cambio(0)"));
    menu.SetPanel("Caption", "Velmoscope - " + GetDataFileTitle(0));
  } else {
    menu.SetPanel("Panel3D4", "");
    menu.SetPanel("Caption", "Velmoscope");
  }
  menu.SetPanel("Panel3D7", std::to_string(OpenDataFileCount));
}

void ClearRawSequenceArrays() {
  FileSequenceMatrix = SiteMatrix<char>(1, 1);  // gives the alignment's storage back
  FileSiteClass.ReDim(1);
}

std::string OutOfMemoryText() {
  return Space(18) + "Out of memory" + kCr + kCr +
         "There is insufficient memory to complete the calculation. Try to reduce the number of programs running";
}

void ShowNoPairwiseComparisonsMessage() {
  MsgBox("Input data file:  " + MainMenu().Caption("cambio(0)") + kCr + kCr + " No pairwise comparisons",
         MsgButtons::OK, MsgIcon::Exclamation);
}

}  // namespace velmo
