#pragma once
// The rules of the preferred/unpreferred options dialog (UnPrefPrefOptions), without its window:
// the set items and their default selections, the validation with its refusals, the OK road and
// the publication of the output. The dialog copies its controls into PrefOptionsChoice at OK;
// nothing of the run reads a control. The same dialog starts the hidden mutational input (code
// 1031), whose run procedure registers with the shell (shell/mutational_run.hpp).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmo {

// The design buttons: one outgroup, close and distant outgroups, intraspecific data only (1031).
enum class PrefDesign : std::int16_t { OneOutgroup = 1, TwoOutgroups = 2, IntraspecificOnly = 3 };

struct PrefOptionsChoice {
  std::string from, to;          // Text1, Text2
  std::int16_t set1 = 0;         // Combo1 list index
  std::int16_t set2 = 0;         // Combo2 list index
  std::int16_t set3 = -1;        // Combo3 list index (-1 none)
  bool set2_enabled = true;      // Combo2 enabled
  bool set3_enabled = false;     // Combo3 enabled
  PrefDesign design = PrefDesign::OneOutgroup;
  bool noncoding = true;         // SSCheck1 "Non Coding Positions"
  std::int16_t positions = 0;    // SSOption4 index: 0 noncoding, 1 coding, 2 all (code 1031)
};

// What the dialog's window does for the OK road.
struct PrefOptionsHooks {
  std::function<void()> relayout;  // the region boxes, default sets, table label and tool tip again
  std::function<void()> hide;
  std::function<void()> unload;
};
extern PrefOptionsHooks pref_options_hooks;

// One item per sequence set (sets without included sequences too): its name + "  (n = " + the
// number of its included members + ")".
[[nodiscard]] std::vector<std::string> PrefSetItems();
// The distant-outgroup list when fewer than three sets have included sequences.
inline constexpr const char* kNoPopulationDefined = "No Population Defined";

// The sets proposed when the dialog opens or after a refusal, as list indices (-1: no selection).
struct PrefDefaultSets {
  std::int16_t set1 = 0, set2 = 0, set3 = -1;
};
[[nodiscard]] PrefDefaultSets DefaultPrefSets(std::int16_t included_set_count);

// The refusal texts by code (0 missing data, 2 invalid range, 31 intraspecific data, 81 and 82
// the outgroup), shown after "Invalid Selection " CR LF CR LF; sets InputRejected. RegionEnd
// is cleared first when a region box is empty or the stored region lies outside the file.
void ShowPrefOptionsError(std::int16_t code, bool box_empty = false);
// Stores RegionStart and RegionEnd from the boxes and checks the choice; true when it refused. A
// box whose text is not a whole number (pasted) is refused as an invalid range.
bool BuscaErrorFormulario(const PrefOptionsChoice& choice);

// The OK button: validation (a refusal lays the dialog out again and keeps it open), the reset of
// the output, the stored options, the run of the code, the dialog unloaded, the publication.
void UnPrefPrefOk(const PrefOptionsChoice& choice);
// The output published (or the windows closed when the run failed), busy off, the status.
void FormFinalizaAccion();

}  // namespace velmo
