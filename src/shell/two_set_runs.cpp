/*
 * Turns the choices of the two-set dialog into the global analysis options, keeps the table of run
 * procedures by code, and finishes a run. StartTwoSetRun reads Form11bChoice, so the record must
 * be filled before it is called. It switches the busy indicator on and Form11bFinalizaAccion
 * switches it off.
 */
#include "shell/two_set_runs.hpp"

#include <map>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "shell/commands.hpp"
#include "shell/enabling.hpp"
#include "shell/run_helpers.hpp"
#include "platform/windows.hpp"

namespace velmo {

TwoSetDialogChoice Form11bChoice;
TwoSetDialogHooks two_set_dialog_hooks;
static StateReset reset_form11b_choice([] { Form11bChoice = {}; });

namespace {

// Built on first use, because registrations come from static objects in other libraries that may
// be constructed before the statics of this one.
std::map<std::int16_t, TwoSetRunProcedure>& Runs() {
  static std::map<std::int16_t, TwoSetRunProcedure> runs;
  return runs;
}

// A hook that was never set is skipped, so hiding and unloading also work without a dialog window.
void Call(const std::function<void()>& f) {
  if (f) f();
}

// The analysis value of the selected option button of codes 1009 and 1018.
std::int16_t SubstitutionsOption(const TwoSetDialogChoice& c) {
  if (c.Option == 2) return 1;
  if (c.Option == 3) return 2;
  return 0;
}

}  // namespace

void HideTwoSetDialog() { Call(two_set_dialog_hooks.hide); }
void UnloadTwoSetDialog() { Call(two_set_dialog_hooks.unload); }

// Only computes the values and changes no global. List indexes start at 0 and set numbers at 1, so
// index 0 is stored as set 1.
TwoSetStoredOptions TwoSetStoredOptionsFor(std::int16_t code, const TwoSetDialogChoice& c) {
  TwoSetStoredOptions s;
  s.chosen_set1 = static_cast<std::int16_t>(c.Set1 + 1);
  s.chosen_set2 = static_cast<std::int16_t>(c.Set2 + 1);
  const bool window = c.SlidingWindow == 1;
  switch (code) {
    case 1003:
      s.option_b = c.Variances == 1 ? 1 : 0;
      s.sub_mode = window ? 1 : 0;
      break;
    case 1006:
      s.sub_mode = window ? 1 : 0;
      break;
    case 1009:
      s.option_a = SubstitutionsOption(c);
      s.hka_locus_count = 2;
      break;
    case 1012:
      s.sub_mode = window ? 1 : 0;
      s.use_segregating_sites = c.Option == 2 ? 1 : 0;
      break;
    case 1014:
      s.option_a = c.Option == 1 ? 1421 : c.Option == 2 ? 1411 : 0;
      break;
    case 1016:
    case 1017: {
      // With the second list disabled, -1 keeps ChosenSet2 as it was, and option_b records that
      // only one set was chosen.
      if (!c.Set2Enabled) s.chosen_set2 = -1;
      s.option_b = c.Set2Enabled ? 0 : 1;
      if (code == 1016) {
        // Indexed by option number, with entry 0 as filler: option 1 gives 2, option 2 gives 0 and
        // option 3 gives 1. No selection gives 0.
        static const std::int16_t kSubModes[] = {0, 2, 0, 1, 3, 4, 5};
        s.sub_mode = c.Option >= 1 && c.Option <= 6 ? kSubModes[c.Option] : 0;
        // Without a sliding window the field stays -1, so OutputHasGrid keeps its earlier value.
        if (window) s.output_has_grid = 1;
      } else {
        s.output_has_grid = 1;
      }
      break;
    }
    case 1018:
      s.option_a = SubstitutionsOption(c);
      s.output_has_grid = 1;
      break;
    default:
      break;
  }
  return s;
}

// These three options are written on every call, so a code that does not set them puts them back
// to 0 and nothing carries over from the previous analysis. The fields that can be -1 are tested
// first.
void ApplyTwoSetStoredOptions(const TwoSetStoredOptions& s) {
  if (s.chosen_set1 >= 0) ChosenSet1 = s.chosen_set1;
  if (s.chosen_set2 >= 0) ChosenSet2 = s.chosen_set2;
  AnalysisOptionA = s.option_a;
  AnalysisOptionB = s.option_b;
  AnalysisSubMode = s.sub_mode;
  if (s.use_segregating_sites >= 0) UseSegregatingSites = s.use_segregating_sites;
  if (s.output_has_grid >= 0) OutputHasGrid = s.output_has_grid;
}

void StartTwoSetRun(std::int16_t code, const std::string& status) {
  ApplyTwoSetStoredOptions(TwoSetStoredOptionsFor(code, Form11bChoice));
  host().SetStatusText(status);
  SetBusyIndicator(1);
}

void RegisterTwoSetRun(std::int16_t code, TwoSetRunProcedure run) { Runs()[code] = std::move(run); }

// The pointer leads into the map and stays valid when other codes are registered; registering the
// same code again changes the procedure behind it. An entry holding an empty function counts as
// missing.
const TwoSetRunProcedure* TwoSetRunFor(std::int16_t code) {
  const auto it = Runs().find(code);
  return it == Runs().end() || !it->second ? nullptr : &it->second;
}

void Form11bFinalizaAccion() {
  if (AnalysisFailed == 1) {
    CloseOutputWindows();
  } else {
    // Code 1009 becomes kind 9, which is also its index in AnalysisTitles; the range is tested
    // before the title is read.
    OutputKind = static_cast<std::int16_t>(AnalysisCode % 1000);
    if (shell_hooks.SetTextOutputTitle && OutputKind >= 0 && OutputKind <= AnalysisTitles.Upper())
      shell_hooks.SetTextOutputTitle(AnalysisTitles(OutputKind));
    SetToolbarState(53);
    TrackOutputWindows(0);
  }
  SetBusyIndicator(0);
  ShowAnalysisNameInStatus();
  windows().BringMainToFront();
}

}  // namespace velmo
