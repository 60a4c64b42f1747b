/*
 * Takes a direct-mode HKA run from the texts of the dialog's boxes to the finished output.
 * HkaDirectBoxesToShow supplies the starting texts, from the last sized state or from the
 * defaults, and ApplyHkaDirectInputs checks the edited ones, stores them in HkaDirectValues and
 * calls RunHKATest. The dialog itself is reached only through hooks, which may be empty. A refusal
 * travels in InputRejected and leaves the dialog open; a failed run travels in AnalysisFailed or
 * as an exception and closes it.
 */
#include "analyses/neutrality/hka_direct.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "analyses/neutrality/hka.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "platform/windows.hpp"
#include "shell/commands.hpp"
#include "shell/enabling.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {

HkaDirectDialogHooks hka_direct_dialog_hooks;
// Called, when set, after the inputs are stored and the busy indicator is on, just before the test
// runs.
std::function<void()> hka_direct_run_probe;

namespace {

// Only the probe is cleared; the dialog's hooks stay installed across a reset.
const StateReset reset_hka_direct([] { hka_direct_run_probe = {}; });

void Warn(const std::string& text) { MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation); }
void Call(const std::function<void()>& f) {
  if (f) f();
}

// An empty text passes, so CheckBoxes must refuse empty boxes first.
bool AllDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}
// A text the decimal boxes' key filter could have produced: digits, "." and ",".
bool DecimalCharacters(const std::string& text) {
  // Signs and exponents fail here, so "-1" and "1E3" are invalid numbers. The number and place of
  // separators are not judged; that is left to NormalizeDecimalText.
  return std::all_of(text.begin(), text.end(), [](char ch) { return (ch >= '0' && ch <= '9') || ch == '.' || ch == ','; });
}

// The checks of the typed values, in the dialog's order; the first that fails shows its reason.
// On success `values` holds the numbers and `boxes` the texts with "." as separator.
bool CheckBoxes(HkaDirectBoxes& boxes, HkaTypedValues& values) {
  // All ten boxes are tested for text before any is parsed, so a missing value is reported ahead
  // of an invalid one. The comma expression shows the message and then returns false.
  for (int i = 0; i < 2; ++i)
    for (const std::string* box : {&boxes.segregating_sites[i], &boxes.polymorphism_sites[i], &boxes.differences[i],
                                   &boxes.divergence_sites[i], &boxes.sample_size[i]})
      if (box->empty()) return ShowHkaDirectInputError(0), false;
  for (auto* row : {&boxes.segregating_sites, &boxes.polymorphism_sites, &boxes.differences, &boxes.divergence_sites})
    for (std::string& box : *row)
      if (!DecimalCharacters(box) || !NormalizeDecimalText(box)) return ShowHkaDirectInputError(27), false;
  // Sample sizes admit no separator: "8.5" is refused, not rounded.
  for (const std::string& box : boxes.sample_size)
    if (!AllDigits(box)) return ShowHkaDirectInputError(27), false;
  // Comes before the range checks, so the dialog shows the normalized texts even when a later
  // check refuses them.
  if (hka_direct_dialog_hooks.show_boxes) hka_direct_dialog_hooks.show_boxes(boxes);

  std::array<std::int32_t, 2> n{};
  for (std::size_t i = 0; i < 2; ++i) {
    values.segregating_sites[i] = Val(boxes.segregating_sites[i]);
    values.polymorphism_sites[i] = Val(boxes.polymorphism_sites[i]);
    values.differences[i] = Val(boxes.differences[i]);
    values.divergence_sites[i] = Val(boxes.divergence_sites[i]);
    // Read as 32 bits, so that a size such as 40000 reaches the check against 32767 below instead
    // of being cut to 16 bits.
    n[i] = CLngText(boxes.sample_size[i]);
  }
  // The comparisons are made in single precision.
  const auto single = [](double v) { return CSng(v); };
  if (n[0] < 2 || n[1] < 2) return ShowHkaDirectInputError(1), false;
  for (std::size_t i = 0; i < 2; ++i)
    if (single(values.segregating_sites[i]) < 0 || single(values.differences[i]) < 0)
      return ShowHkaDirectInputError(5), false;
  // Equal values pass. In single precision 79.000001 rounds to 79, so it is accepted as S against
  // 79 sites.
  for (std::size_t i = 0; i < 2; ++i)
    if (single(values.polymorphism_sites[i]) < single(values.segregating_sites[i]) ||
        single(values.divergence_sites[i]) < single(values.differences[i]))
      return ShowHkaDirectInputError(2), false;
  // Follows the comparison above, so zero sites with zero differences end here, while zero sites
  // with a positive count have already been refused with reason 2.
  for (std::size_t i = 0; i < 2; ++i)
    if (!(single(values.polymorphism_sites[i]) > 0) || !(single(values.divergence_sites[i]) > 0))
      return ShowHkaDirectInputError(3), false;
  if (n[0] > 32767 || n[1] > 32767) return ShowHkaDirectInputError(4), false;
  for (std::size_t i = 0; i < 2; ++i) {
    values.sample_size[i] = static_cast<std::int16_t>(n[i]);
    // A location of -1, meaning that no option matched, takes the factor 1.
    const std::int16_t option = boxes.location[i];
    values.factor[i] = option >= 0 && option <= 2 ? kHkaLocationFactors[option] : 1.0f;
  }
  return true;
}

// A failed run: nothing published, the dialog gone.
void EndFailedRun() {
  AnalysisFailed = 1;
  CloseOutputWindows();
  SetBusyIndicator(0);
  Call(hka_direct_dialog_hooks.unload);
}

}  // namespace

// The order is relied on by HkaDirectBoxesToShow, which picks the defaults by index: the sample
// size is row 2, between the two polymorphism rows and the two divergence rows.
const std::array<HkaDirectRow, 5>& HkaDirectRows() {
  static const std::array<HkaDirectRow, 5> rows = {{
      {"Intraspecific Polymorphism Data", "No. Segregating Sites:", "Text1", true, 7, "9", "8"},
      {"Intraspecific Polymorphism Data", "Total Number of Sites:", "Text2", true, 7, "414", "79"},
      {"Intraspecific Polymorphism Data", "Sample Size:", "Text5", false, 5, "81", "81"},
      {"Interspecific Divergence", "Average No. Differences:", "Text3", true, 7, "210", "18"},
      {"Interspecific Divergence", "Total Number of Sites:", "Text4", true, 7, "4052", "324"},
  }};
  return rows;
}

// Starts from the shortest fixed text that reads back as the same number and rounds only when it
// is too wide. With width 7, 12.3456789 has 2 whole digits, so 4 decimals remain and the result is
// "12.3457".
std::string HkaBoxText(double value, int width) {
  // Room for any finite double in this notation; the largest has 309 digits before the point.
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string text(buffer, r.ptr);
  if (static_cast<int>(text.size()) <= width) return text;
  const auto point = text.find('.');
  const int whole = static_cast<int>(point == std::string::npos ? text.size() : point);
  // One place is kept for the point. Whole digits are never cut, so with width 7 the value
  // 123456789 stays nine characters long.
  const int decimals = std::max(0, width - whole - 1);
  text = Format(value, decimals == 0 ? std::string("0") : "0." + std::string(static_cast<std::size_t>(decimals), '0'));
  // Trailing zeros go only when there is a point: "12.0000" becomes "12", but "1200" must keep its
  // zeros.
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text;
}

HkaDirectBoxes HkaDirectBoxesToShow() {
  HkaDirectBoxes b;
  // The state is read at loci 1 and 2 below, which needs both sized arrays and two loci.
  if (!HkaStateSized || HkaLocusCount < 2) {
    const auto& rows = HkaDirectRows();
    b.segregating_sites = {rows[0].default1, rows[0].default2};
    b.polymorphism_sites = {rows[1].default1, rows[1].default2};
    b.sample_size = {rows[2].default1, rows[2].default2};
    b.differences = {rows[3].default1, rows[3].default2};
    b.divergence_sites = {rows[4].default1, rows[4].default2};
    b.location = {0, 0};
    return b;
  }
  for (std::size_t i = 0; i < 2; ++i) {
    // The boxes count loci from 0, the HKA state from 1.
    const long k = static_cast<long>(i) + 1;
    b.segregating_sites[i] = HkaBoxText(HkaSegregatingSites[k]);
    b.polymorphism_sites[i] = HkaBoxText(HkaPolymorphismSiteCount[k]);
    b.differences[i] = HkaBoxText(HkaDivergence[k]);
    b.divergence_sites[i] = HkaBoxText(HkaDivergenceSiteCount[k]);
    b.sample_size[i] = CStr(HkaSampleSize[k]);
    // Stays -1 when the factor equals none of the three. Exact comparison works because 1, 3/4 and
    // 1/4 have exact binary values.
    b.location[i] = -1;
    for (std::int16_t o = 0; o < 3; ++o)
      if (HkaInheritanceFactor[k] == kHkaLocationFactors[o]) b.location[i] = o;
  }
  return b;
}

// Shows the message and raises InputRejected, which ApplyHkaDirectInputs clears again. An unlisted
// reason still rejects, with only the heading shown.
void ShowHkaDirectInputError(std::int16_t reason) {
  std::string text;
  switch (reason) {
    case 0: text = "Missing data"; break;
    case 1: text = "The minimum number of sequences is two"; break;
    case 2: text = "The total number of sites must be equal or higher than the number of differences"; break;
    case 3: text = "The total number of sites must be higher than 0"; break;
    case 4: text = "The maximum number of sequences is 32767"; break;
    case 5: text = "The minimum number of polymorphic sites or differences is 0"; break;
    case 27: text = "Invalid number"; break;
    default: break;
  }
  Warn("Invalid Selection " + std::string(kCrLf) + std::string(kCrLf) + text);
  InputRejected = 1;
}

// The boxes come by value because CheckBoxes rewrites their separators in place; the caller's
// texts stay as typed.
void ApplyHkaDirectInputs(HkaDirectBoxes boxes) {
  HkaTypedValues values;
  bool accepted = false;
  try {
    accepted = CheckBoxes(boxes, values);
  } catch (const std::exception&) {
    // An unexpected error while checking is a refusal: the dialog stays open.
    Warn(std::string("Error Computing HKA test HKA.Opt") + kCr);
    InputRejected = 1;
  }
  if (!accepted || InputRejected != 0) {
    // Must be cleared here, since the condition above would otherwise refuse the next valid input
    // too.
    InputRejected = 0;
    Call(hka_direct_dialog_hooks.relayout);
    return;
  }
  try {
    // Written only after acceptance, so a refused input leaves the previous run's values in place.
    // RunHKATest reads the record, so it must be filled before the call.
    HkaLocusCount = 2;
    HkaDirectValues = values;
    ResetOutputForNewAnalysis();
    SetBusyIndicator(1);
    if (hka_direct_run_probe) hka_direct_run_probe();
    RunHKATest(0, 0);
    // RunHKATest reports its own failures by the flag, so a normal return does not yet mean
    // success.
    if (AnalysisFailed == 1) {
      CloseOutputWindows();
    } else {
      OutputKind = 10;
      OutputHasGrid = 1;
      SetToolbarState(53);
    }
  } catch (const std::exception&) {
    Warn(std::string("Error Computing HKA test HKA.Opt") + kCr);
    EndFailedRun();
    return;
  }
  // Also reached when the run failed by the flag: the title and window tracking are then skipped,
  // but the busy indicator still goes off and the dialog is unloaded. A run that threw has already
  // done this in EndFailedRun and returned.
  try {
    if (AnalysisFailed != 1) {
      // OutputKind serves as the index of the title, so it is compared with the upper bound first.
      if (shell_hooks.SetTextOutputTitle && OutputKind <= AnalysisTitles.Upper())
        shell_hooks.SetTextOutputTitle(AnalysisTitles(OutputKind));
      TrackOutputWindows(0);
    }
    ShowAnalysisNameInStatus();
    SetBusyIndicator(0);
    Call(hka_direct_dialog_hooks.unload);
    windows().BringMainToFront();
  } catch (const std::exception&) {
    Warn(std::string("Error Computing HKA test DB = 13") + kCr);
    EndFailedRun();
  }
}

}  // namespace velmo
