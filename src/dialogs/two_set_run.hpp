#pragma once
// The OK road of the two-set options dialog, without the windows: the check of the boxes, the
// one-region and two-region validation with their refusals, the reset of the output, the run
// procedure of the code (shell/two_set_runs.hpp) and the end of a failed run. The dialog copies
// its controls into the record (TwoSetDialogChoice) and calls TwoSetOk.
#include <cstdint>

#include "shell/two_set_runs.hpp"

namespace velmo {

// "Invalid Selection " + CR LF CR LF + the text of `reason` (0, 1, 2, 5, 6), warning, "Velmo";
// InputRejected := 1.
void ShowAnalysisOptionsError(std::int16_t reason);

// The one-region validation: writes RegionStart and RegionEnd and, with the window, the window
// length and step; a refusal leaves InputRejected at 1. A box that its key filter would not have
// let through (a pasted text) raises error 13.
void ValidateOneRegion(const TwoSetDialogChoice& c);
// The two-region validation of the HKA test; false when the coding-region question was cancelled.
// Fills HkaFrom and HkaTo of `c` with what it read.
[[nodiscard]] bool ValidateTwoRegions(TwoSetDialogChoice& c);

// OK with the dialog's controls. A refusal relays the dialog out and keeps it open; a box that
// breaks its key filter's rule gives "Error Computing <title>.  DB = 11b" with the dialog open and
// unchanged; from the reset on, a failure is a failed run (its message, the output windows closed,
// busy off, the dialog unloaded).
void TwoSetOk(const TwoSetDialogChoice& choice);
void TwoSetCancel();

}  // namespace velmo
