/*
 * Turns a dialog code into captions and a preselected option, and on OK writes the choice back to
 * the shared run settings. The layout reads the same settings that the apply step stores, so a
 * reopened dialog shows the last choice. Codes 101 and 102 just set a flag, while 103 may
 * recompute the whole data.
 */
#include "dialogs/gap_settings.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "seqsets/inclusion.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {

// An unknown code yields empty texts with the first option selected.
GapSettingsLayout LayoutGapSettings(std::int16_t code) {
  GapSettingsLayout l;
  switch (code) {
    case 101:
      l.caption = "Sliding Window Options";
      l.frame = "Gaps in Sliding Window";
      l.panel1 =
          "Sites with alignment gaps are not considered in the length of the windows (i.e., all windows have the "
          "same net number of nucleotides).";
      l.option2 = " Sites with alignment gaps are considered.";
      l.second_selected = WindowCountsGapSites == 1;
      break;
    case 102:
      l.caption = "Segregating Sites / Number of Mutations";
      l.frame = "Nucleotide Substitutions Considered";
      l.option1 = "Use the total number of mutations";
      l.option2 = "Use the total number of segregating sites";
      l.second_selected = UseSegregatingSites == 1;
      break;
    case 103:
      l.caption = "Gaps in Sequence Sets";
      l.frame = "Gaps/Missing Info. in Sequence Sets";
      l.panel1 = "Sites with alignment gaps are excluded if they are present in the active subset";
      l.panel2 = "Sites with alignment gaps in the complete data file are excluded in all subsets";
      // Any stored mode other than 1 shows as the second option, which OK turns into 2.
      l.second_selected = GapExclusionMode(1) != 1;
      break;
    default:
      break;
  }
  return l;
}

bool ApplyGapSettings(std::int16_t code, bool second_selected, std::int16_t mode_at_load) {
  switch (code) {
    case 101:
      WindowCountsGapSites = second_selected ? 1 : 0;
      return false;
    case 102:
      UseSegregatingSites = second_selected ? 1 : 0;
      return false;
    case 103: {
      const std::int16_t mode = second_selected ? 2 : 1;
      // Storing is enough when the rule is unchanged or no sequences are loaded. Opened at 1 and
      // confirmed with the second option, mode is 2 and the recomputation follows.
      if (mode == mode_at_load || NumSequences == 0) {
        GapExclusionMode(1) = mode;
        return false;
      }
      // The one recomputation of the whole data under the new rule; it commits the rule itself.
      RecomputeWholeData(nullptr, mode, IncludeDialogSetChoice);
      // An open data viewer shows the new classes, not a mix of old and new.
      ReloadDataViewWindow(0);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace velmo
