/*
 * Supplies the rules behind the options dialog: the set lists, the default selections, the checks
 * at OK and the start of the run. UnPrefPrefOk is the way in at OK; it has BuscaErrorFormulario
 * check the choice and store the region, then copies the choice into the shared run variables and
 * starts the analysis. The dialog is reached only through pref_options_hooks, so nothing here
 * depends on its controls. List positions count from 0 and set numbers from 1, hence the + 1 and -
 * 1 at each crossing.
 */
#include "analyses/preferred/pref_options.hpp"

#include <exception>

#include "analyses/preferred/pref_run.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"
#include "shell/mutational_run.hpp"
#include "shell/run_helpers.hpp"
#include "shell/set_counters.hpp"
#include "shell/two_set_runs.hpp"

namespace velmo {

PrefOptionsHooks pref_options_hooks;

namespace {

// An unset hook is skipped, so the rules also run without a dialog.
void Call(const std::function<void()>& f) {
  if (f) f();
}

bool OutsideFile(std::int32_t site) { return site < 1 || site > NumSites; }

}  // namespace

// Sets with no included sequences are listed too, which keeps item i at set i + 1.
std::vector<std::string> PrefSetItems() {
  std::vector<std::string> items;
  for (long i = 1; i <= SequenceSets.Upper(); ++i)
    items.push_back(SequenceSets(i).nombre() + "  (n = " + CStr(CountIncludedInSet(static_cast<std::int16_t>(i))) + ")");
  return items;
}

// With sets of 10, 1 and 1 members, f = 1, e = 2 and last_single = 3, so the defaults are
// positions 0, 1 and 2.
PrefDefaultSets DefaultPrefSets(std::int16_t included_set_count) {
  PrefDefaultSets d;
  const long sets = SequenceSets.Upper();
  long f = 0, e = 0, last_single = 0;
  for (long i = 1; i <= sets; ++i) {
    const std::int32_t members = SequenceSets(i).max();
    if (members > 1 && f == 0) f = i;
    if (members == 1) {
      if (e == 0)
        e = i;
      else
        last_single = i;
    }
  }
  if (sets < 2) {
    d.set2 = 0;
  } else if (f == 0) {
    d.set2 = 1;
  } else {
    d.set1 = static_cast<std::int16_t>(f - 1);
    // Without a single-sequence set, the close outgroup falls on the first set other than f.
    d.set2 = static_cast<std::int16_t>(e > 0 ? e - 1 : (f == 1 ? 1 : 0));
  }
  if (included_set_count > 2) {
    if (last_single > 0) {
      d.set3 = static_cast<std::int16_t>(last_single - 1);
    } else {
      // Two positions are taken at most, so one of the three is free.
      for (std::int16_t i = 0; i <= 2; ++i)
        if (i != d.set1 && i != d.set2) {
          d.set3 = i;
          break;
        }
    }
  }
  return d;
}

// Setting RegionEnd to 0 drops the stored region when a box was empty or an end lies outside the
// file; a complaint about a set leaves a valid region alone.
void ShowPrefOptionsError(std::int16_t code, bool box_empty) {
  std::string text;
  switch (code) {
    case 0: text = "Missing data"; break;
    case 2: text = "Invalid range!"; break;
    case 31: text = "Two or more sequences are needed in the intraspecific data."; break;
    case 81: text = "Only one sequence must be included in the outgroup."; break;
    case 82: text = "There are 0 included sequences in the outgroup!"; break;
    default: break;
  }
  if (box_empty || OutsideFile(RegionStart) || OutsideFile(RegionEnd)) RegionEnd = 0;
  MsgBox("Invalid Selection " + std::string(kCrLf) + std::string(kCrLf) + text, MsgButtons::OK, MsgIcon::Exclamation);
  InputRejected = 1;
}

// Returns true when the choice is refused, after showing the message. The region is stored before
// the sets are checked, so a valid range survives a refused set.
bool BuscaErrorFormulario(const PrefOptionsChoice& c) {
  if (c.from.empty() || c.to.empty()) {
    ShowPrefOptionsError(0, true);
    return true;
  }
  try {
    // Both texts are converted before either is stored, so a bad second box leaves RegionStart
    // unchanged.
    const std::int32_t from = CLngWholeText(c.from), to = CLngWholeText(c.to);
    RegionStart = from;
    RegionEnd = to;
  } catch (const std::exception&) {
    // Text the key filter would not have let through (pasted): no region is stored.
    RegionEnd = 0;
    ShowPrefOptionsError(2);
    return true;
  }
  if (!(1 <= RegionStart && RegionStart <= RegionEnd && RegionEnd <= AnalysisNumSites)) {
    ShowPrefOptionsError(2);
    return true;
  }
  // The mutational analysis checks its own set sizes, with its own messages.
  if (AnalysisCode == 1031) return false;
  if (CountIncludedInSet(static_cast<std::int16_t>(c.set1 + 1)) <= 1) {
    ShowPrefOptionsError(31);
    return true;
  }
  const auto outgroup_refused = [](std::int16_t index) {
    const std::int16_t m = CountIncludedInSet(static_cast<std::int16_t>(index + 1));
    if (m > 1) ShowPrefOptionsError(81);
    if (m == 0) ShowPrefOptionsError(82);
    return m != 1;
  };
  // A disabled list is not checked, and the first refused outgroup ends the checks, so one message
  // appears.
  if (c.set2_enabled && outgroup_refused(c.set2)) return true;
  if (c.set3_enabled && outgroup_refused(c.set3)) return true;
  return false;
}

void FormFinalizaAccion() {
  // The publication rule every options dialog of the program's runs shares.
  Form11bFinalizaAccion();
}

void UnPrefPrefOk(const PrefOptionsChoice& c) {
  const bool mutational = AnalysisCode == 1031;
  if (BuscaErrorFormulario(c)) {
    // The message has been shown, so the flag is cleared and the dialog stays loaded for another
    // try.
    InputRejected = 0;
    Call(pref_options_hooks.relayout);
    return;
  }
  // Looked up before the output is reset, so earlier results are not cleared for a run that cannot
  // start.
  const MutationalPatternRun* mutational_run = mutational ? MutationalPatternRunFor() : nullptr;
  if (mutational && mutational_run == nullptr) {
    // A program without the mutational analysis: as after Cancel.
    Call(pref_options_hooks.unload);
    return;
  }
  ResetOutputForNewAnalysis();
  Call(pref_options_hooks.hide);
  ChosenSet1 = static_cast<std::int16_t>(c.set1 + 1);
  ChosenSet2 = static_cast<std::int16_t>(c.set2 + 1);
  switch (c.design) {
    case PrefDesign::OneOutgroup: AnalysisOptionB = 1; break;
    case PrefDesign::TwoOutgroups:
      AnalysisOptionB = 2;
      ChosenSet3 = static_cast<std::int16_t>(c.set3 + 1);
      break;
    case PrefDesign::IntraspecificOnly:
      AnalysisOptionB = 3;
      ChosenSet3 = static_cast<std::int16_t>(c.set3 + 1);
      break;
  }
  // The position choice counts from 0 and is stored from 1, so choice 2 becomes 3.
  if (mutational)
    AnalysisOptionA = static_cast<std::int16_t>(c.positions + 1);
  else if (c.noncoding)
    AnalysisOptionA = 1;
  host().SetStatusText("Computing...");
  SetBusyIndicator(1);
  if (mutational)
    (*mutational_run)();
  else
    RunPrefUnprefCodonAnalysis();
  // The dialog, hidden during the run, is unloaded before the results are published.
  Call(pref_options_hooks.unload);
  FormFinalizaAccion();
}

}  // namespace velmo
