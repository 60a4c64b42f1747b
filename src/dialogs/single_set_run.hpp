#pragma once
// The run road of the single-set options dialog, without the windows: OK and Cancel, the refusal
// messages, the run procedures of Polymorphic Sites (code 1), DNA Polymorphism (code 2), Linkage Disequilibrium (code 4),
// Tajima's Test (code 5), Recombination (code 7), Synonymous and NonSynonymous Substitutions
// (code 8), Fu and Li's Tests (code 11), Population Size Changes (code 15), the Intraspecific
// Data overview (code 24), Codon Usage (code 23) and the multi-domain overview (code 33). The dialog
// copies its controls into Form9Choice (shell/run_helpers.hpp) at OK; everything here reads that
// record. The dialog itself stays loaded and hidden during the run, as the windows require.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/convert.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {

// What the road asks of the dialog's window.
struct SingleSetDialogHooks {
  std::function<void()> show_again;  // visible (and modal) again after a refusal after the reset
  std::function<void()> relayout;    // LayoutAnalysisOptions after a refusal
  std::function<void()> unload;      // the dialog is closed
  std::function<void()> write_parameters;  // codes 15 and 23: the normalised parameter texts back into their boxes
};
extern SingleSetDialogHooks single_set_dialog_hooks;

// The refusals; each shows its warning box titled "Velmo" and sets InputRejected.
void ShowInvalidSelection(const SingleSetDialogChoice& choice);
void ShowMinSequencesMessage(std::int16_t minimum);
void ShowTooManyWindowsMessage(std::int16_t kind);
void ShowNumberedRefusal(std::int16_t tipo);  // "Invalid Selection " + the reason of `tipo`

// The run procedures (Form9Choice holds the dialog's controls).
void RunPolymorphicSitesFromOptions();
void RunDnaPolymorphismFromOptions();
void RunTajimaTestFromOptions();
void RunLinkageDisequilibriumFromOptions();
// Code 4 in internal modes 8, 81 and 82: the block-pair tables in place of the pairwise run.
void RunBlockLinkageDisequilibriumFromOptions();
void RunRecombinationFromOptions();
void RunFuLiTestsFromOptions();
void RunSynonymousFromOptions();
void RunIntraspecificOverviewFromOptions();
void OverviewMultiBlockOpt();  // the multi-domain overview (code 33)
void RunPopulationSizeChangesFromOptions();
void RunCodonUsageFromOptions();

// OK: stores the choice, runs the code's procedure and closes or keeps the dialog.
void SingleSetOk(const SingleSetDialogChoice& choice);
// Cancel: the dialog is closed, nothing is run.
void SingleSetCancel();

}  // namespace velmo
