/*
 * Takes a copy of the two-set dialog's controls through validation and on to the run procedure of
 * the current analysis code. The validators mostly report through a shared flag:
 * ShowAnalysisOptionsError warns and sets InputRejected, and TwoSetOk reads and clears it once
 * they return. Output is reset only after validation has passed and a procedure was found.
 * Failures before that point leave the dialog open, while an exception after it closes the output
 * windows and unloads the dialog.
 */
#include "dialogs/two_set_run.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {
namespace {

void Warn(const std::string& text) { MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation); }

// A box's text as a whole number, by the rule of the number boxes' key filter: digits only.
std::int32_t BoxNumber(const std::string& text) {
  // The test precedes the conversion, so "12" passes while "", "-5" and "1.5" raise a type
  // mismatch.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    RaiseError(kErrTypeMismatch);
  return CLngText(text);
}

void ShowBoxFailure() {
  // Code 1009 gives index 9. An index outside AnalysisTitles leaves the title empty, so that
  // reporting a failure does not fail itself.
  const std::int16_t kind = static_cast<std::int16_t>(AnalysisCode % 1000);
  const std::string title = kind >= 0 && kind <= AnalysisTitles.Upper() ? AnalysisTitles(kind) : std::string();
  Warn("Error Computing " + title + ".  DB = 11b" + kCr);
}

}  // namespace

// Setting the flag does not stop the caller, which must return or test InputRejected itself. An
// unlisted reason still warns, with no explanation, and still rejects.
void ShowAnalysisOptionsError(std::int16_t reason) {
  std::string text;
  switch (reason) {
    case 0: text = "Missing data"; break;
    case 1: text = "Invalid selected regions"; break;
    case 2: text = "Invalid range"; break;
    case 5: text = "Invalid sliding window range"; break;
    case 6: text = "There are too many windows to analyze. Try to increase the step size (Sliding window)."; break;
    default: break;
  }
  Warn("Invalid Selection " + std::string(kCrLf) + std::string(kCrLf) + text);
  InputRejected = 1;
}

// RegionStart and RegionEnd are written before they are checked, so a refusal leaves the refused
// numbers in them.
void ValidateOneRegion(const TwoSetDialogChoice& c) {
  if (c.To1.empty() || c.From1.empty()) return ShowAnalysisOptionsError(0);
  RegionStart = BoxNumber(c.From1);
  RegionEnd = BoxNumber(c.To1);
  const std::int32_t n = AnalysisNumSites;
  if (RegionEnd < RegionStart) return ShowAnalysisOptionsError(2);
  if (RegionStart < 1 || RegionStart > n || RegionEnd < 1 || RegionEnd > n) return ShowAnalysisOptionsError(2);
  if (c.SlidingWindow != 1) return;
  if (c.StepSize.empty() || c.WindowLength.empty()) return ShowAnalysisOptionsError(0);
  SlidingWindowLength = BoxNumber(c.WindowLength);
  SlidingWindowStep = BoxNumber(c.StepSize);
  if (SlidingWindowLength <= 0 || SlidingWindowStep <= 0) return ShowAnalysisOptionsError(5);
  // The step divides here, so its zero check has to come first. A region of 20000 sites with step
  // 1 gives 20000 and is refused; step 2 gives 10000 and passes.
  const double region = static_cast<double>(RegionEnd) - RegionStart + 1;
  if (region / SlidingWindowStep >= 16350) return ShowAnalysisOptionsError(6);
  // The window must fit the region, not just the alignment: sites 101 to 200 admit a window of 100
  // but not 120. A step longer than the window is refused too.
  if (SlidingWindowLength > n || SlidingWindowLength < SlidingWindowStep || region < SlidingWindowLength)
    return ShowAnalysisOptionsError(5);
}

bool ValidateTwoRegions(TwoSetDialogChoice& c) {
  const std::string* from[2] = {&c.From1, &c.From2};
  const std::string* to[2] = {&c.To1, &c.To2};
  for (int i = 0; i < 2; ++i)
    if (to[i]->empty() || from[i]->empty()) ShowAnalysisOptionsError(0);
  // Stops before BoxNumber, which raises on empty text. The result is still true, because false is
  // kept for a cancelled question.
  if (InputRejected == 1) return true;
  if ((c.Option == 2 || c.Option == 3) && FileCodingRegionsDefined(FileSlot()) < 1 &&
      MsgBox("No Protein Coding region defined. All sites will be considered as noncoding positions.",
             MsgButtons::OKCancel, MsgIcon::Exclamation) == MsgResult::Cancel)
    return false;
  for (int i = 0; i < 2; ++i) {
    c.HkaFrom[i] = BoxNumber(*from[i]);
    c.HkaTo[i] = BoxNumber(*to[i]);
  }
  // These checks do not stop at the first refusal, so several warnings may follow each other.
  // Together they require 1 <= from1 <= to1 < from2 <= to2 <= sites: 1-500 with 500-1000 is
  // refused, with 501-1000 it passes.
  for (int i = 0; i < 2; ++i) {
    if (c.HkaFrom[i] > c.HkaTo[i]) ShowAnalysisOptionsError(1);
    if (i == 1 && c.HkaFrom[1] <= c.HkaTo[0]) ShowAnalysisOptionsError(1);
  }
  if (c.HkaFrom[0] < 1) ShowAnalysisOptionsError(2);
  if (c.HkaTo[1] > AnalysisNumSites) ShowAnalysisOptionsError(2);
  return true;
}

void TwoSetOk(const TwoSetDialogChoice& choice) {
  TwoSetDialogChoice c = choice;
  const std::int16_t code = AnalysisCode;
  // Held locally until the run starts, so a refused OK leaves AnalysisOptionB as it was.
  const std::int16_t pending_b = c.Set2Enabled ? 0 : 1;
  try {
    if (code == 1009) {
      if (!ValidateTwoRegions(c)) return;
    } else {
      ValidateOneRegion(c);
    }
  } catch (const std::exception&) {
    // A pasted text the key filter would not have let through: the dialog stays as it is.
    InputRejected = 0;
    ShowBoxFailure();
    return;
  }
  // Stored before the flag is tested, so a refused choice is kept as well; a cancelled question or
  // a malformed number leaves the earlier one.
  Form11bChoice = c;
  if (InputRejected != 0) {
    InputRejected = 0;
    if (two_set_dialog_hooks.relayout) two_set_dialog_hooks.relayout();
    return;
  }
  const TwoSetRunProcedure* run = TwoSetRunFor(code);
  if (run == nullptr) {
    // A program without the code's analysis: as after Cancel.
    UnloadTwoSetDialog();
    return;
  }
  try {
    ResetOutputForNewAnalysis();
    AnalysisOptionB = pending_b;
    AnalysisSubMode = 0;
    AnalysisOptionA = 0;
    SetBusyIndicator(1);
    (*run)();
    // A run can also fail without an exception, by setting AnalysisFailed.
    if (AnalysisFailed == 1) {
      CloseOutputWindows();
      SetBusyIndicator(0);
    }
  } catch (const std::exception&) {
    // From the reset on, a failure ends the run as failed: nothing half-written stays published.
    ShowBoxFailure();
    AnalysisFailed = 1;
    CloseOutputWindows();
    SetBusyIndicator(0);
    UnloadTwoSetDialog();
  }
}

void TwoSetCancel() { UnloadTwoSetDialog(); }

}  // namespace velmo
