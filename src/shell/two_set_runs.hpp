#pragma once
// The two-set options dialog's record and its table of run procedures. At OK the dialog copies its
// controls into Form11bChoice; the run procedures and the analyses read that record, never a
// widget. Each analysis of the dialog registers its run procedure by code with RegisterTwoSetRun
// (from its own library, at start-up); in a program without that library the dialog's OK closes
// the dialog and runs nothing.
#include <cstdint>
#include <functional>
#include <string>

namespace velmo {

// The dialog's controls at OK. Option numbers: 1 Option3D1, 2 Option3D2, 3 Option3d3,
// 4 option3d4, 5 Option3d5, 6 Option3d6; 0 when none is selected.
struct TwoSetDialogChoice {
  std::int16_t Set1 = 0;        // list index of Combo1 (set number - 1)
  std::int16_t Set2 = 0;        // list index of Combo2
  bool Set2Enabled = true;      // Combo2 enabled
  std::string From1, To1;       // Text1(1), Text2(1)
  std::string From2, To2;       // Text1(2), Text2(2) (HKA region 2)
  std::string WindowLength;     // Text3
  std::string StepSize;         // Text4
  std::int16_t SlidingWindow = 0;  // Check3D2
  std::int16_t Variances = 0;      // Check3D1 (code 1003)
  std::int16_t Option = 0;
  std::string UnitsCaption;        // Label7(1)
  // The HKA regions as the two-region validation read them: [0] region 1, [1] region 2.
  std::int32_t HkaFrom[2] = {0, 0};
  std::int32_t HkaTo[2] = {0, 0};
};
extern TwoSetDialogChoice Form11bChoice;

// What the dialog's window does for the road and the run procedures.
struct TwoSetDialogHooks {
  std::function<void()> relayout;  // ConfigureAnalysisOptionsDialog after a refusal
  std::function<void()> hide;
  std::function<void()> unload;
};
extern TwoSetDialogHooks two_set_dialog_hooks;
void HideTwoSetDialog();
void UnloadTwoSetDialog();

// What a code stores before its analysis starts, from the record (the dialog's data-model table).
// -1 in a field: the code leaves that value as it is.
struct TwoSetStoredOptions {
  std::int16_t chosen_set1 = -1, chosen_set2 = -1;
  std::int16_t option_a = 0;  // AnalysisOptionA
  std::int16_t option_b = 0;  // AnalysisOptionB
  std::int16_t sub_mode = 0;  // AnalysisSubMode
  std::int16_t use_segregating_sites = -1;
  std::int16_t hka_locus_count = -1;
  std::int16_t output_has_grid = -1;
};
[[nodiscard]] TwoSetStoredOptions TwoSetStoredOptionsFor(std::int16_t code, const TwoSetDialogChoice& c);
// Writes the chosen sets and AnalysisOptionA/B, AnalysisSubMode, UseSegregatingSites and
// OutputHasGrid of `stored` (fields at -1 are left alone).
void ApplyTwoSetStoredOptions(const TwoSetStoredOptions& stored);
// The opening of every run procedure: the record's options stored for `code`, `status` in the
// status bar and the busy indicator on.
void StartTwoSetRun(std::int16_t code, const std::string& status);

// The run procedures by code (1003 to 1018). Registering again replaces the entry.
using TwoSetRunProcedure = std::function<void()>;
void RegisterTwoSetRun(std::int16_t code, TwoSetRunProcedure run);
// The registered procedure, or null when none is.
[[nodiscard]] const TwoSetRunProcedure* TwoSetRunFor(std::int16_t code);

// Registers a run procedure from a static object of the analysis's library.
struct TwoSetRunRegistration {
  TwoSetRunRegistration(std::int16_t code, TwoSetRunProcedure run) { RegisterTwoSetRun(code, std::move(run)); }
};

// Publication or discarding of the output at the end of a run procedure: failed, the output
// windows close; published, OutputKind, the title panel, Save and Print on and the count of
// windows. In both cases busy off, the status shows the analysis and the main window comes to the
// front.
void Form11bFinalizaAccion();

}  // namespace velmo
