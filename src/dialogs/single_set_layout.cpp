/*
 * Works out what the single-set options dialog shows and returns it as plain values, so no window
 * is touched here. The entry list, the window defaults and the arrangement are each computed
 * afresh from the loaded data, the run settings or the analysis code. The check boxes are the one
 * part with a memory: each click stores the new value and then derives which boxes stay enabled.
 */
#include "dialogs/single_set_layout.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "shell/run_helpers.hpp"
#include "shell/set_counters.hpp"

namespace velmo {

std::vector<std::string> OptionsDataSetEntries() {
  // The whole data set takes position 0, so a later entry's position in the list equals its set
  // number.
  std::vector<std::string> entries{"All Included Sequences  (n = " + CStr(NumSequences) + ")"};
  const long sets = SequenceSets.Upper();
  for (long k = 1; k <= sets; ++k)
    entries.push_back(SequenceSets(k).nombre() + "  (n = " + CStr(CountIncludedInSet(static_cast<std::int16_t>(k))) + ")");
  return entries;
}

WindowDefaults WindowDefaultsFor(std::int32_t sites) {
  // Halves and eighths are rounded down before 1 is added, so 99 sites give 50 and 13, and 0 sites
  // still give 1 and 1 rather than a zero length or step, which the run refuses.
  if (sites < 100) return {static_cast<std::int32_t>(Int(sites / 2.0)) + 1, static_cast<std::int32_t>(Int(sites / 8.0)) + 1};
  return {100, 25};
}

std::string WindowGapLabel() {
  return WindowCountsGapSites == 1 ? " Including sites with gaps " : " Excluding sites with gaps ";
}

SingleSetArrangement ArrangeSingleSetDialog(std::int16_t code) {
  SingleSetArrangement a;
  switch (code) {
    case 1: case 7: case 24:
      a.narrow = true;
      break;
    case 2:
      a.sliding_window = true;
      a.options = Place::Below;
      a.options_caption = "Options";
      a.check1 = "Compute Variance of Pi";
      a.check_jc = "Compute Pi (Jukes and Cantor)";
      a.check3 = "Nuc. Diversity w/missing data";
      break;
    case 4:
      a.choice = Place::Below;
      a.choice_caption = "Polymorphic Sites";
      a.option1 = "Consider only informative sites";
      a.option2 = "Consider all";
      a.option2_selected = true;
      a.options = Place::Right;
      a.options_caption = "Statistical Significance by:";
      a.check1 = "Fisher's exact test";
      a.check3 = "Chi-square test";
      break;
    case 5: case 11:
      a.sliding_window = true;
      a.choice = Place::Below;
      a.choice_caption = "Nucleotide Substitutions Considered";
      a.option1 = "The total number of mutations";
      a.option2 = "Segregating sites";
      // The runs of codes 5 and 11 write the chosen button back to UseSegregatingSites, so the
      // choice carries over to the next opening.
      a.option2_selected = UseSegregatingSites != 0;
      break;
    case 8: {
      a.choice = Place::Right;
      a.choice_caption = "Silent Substitutions Considered";
      a.option1 = "Substitutions in Coding Regions";
      a.option2 = "In Coding and Noncoding Regions";
      std::int32_t from = 0;
      const std::int32_t to = GetSelectedRegionBounds(from);
      // One site with codon position 0 is enough to preselect the wider choice, so the scan stops
      // at the first. An empty region, or one without such a site, leaves the first button
      // selected.
      for (std::int32_t s = from; s <= to && s <= SiteCodonPosition.Upper(); ++s)
        if (s >= 0 && SiteCodonPosition(s) == 0) {
          a.option2_selected = true;
          break;
        }
      break;
    }
    case 15:
      a.analysis = Place::Below;
      a.analysis_caption = "Analysis";
      a.choice = Place::Right;
      a.choice_caption = "Model for Expected Values";
      a.option1 = "Constant Population Size";
      a.option2 = "Population Growth-Decline";
      a.parameter_labels[0] = "Theta initial";
      a.parameter_labels[1] = "Theta final";
      a.parameter_labels[2] = "Tau = 2ut";
      break;
    case 23:
      a.choice = Place::Below;
      a.choice_caption = "Sites/Codons with Alignment Gaps are...";
      a.option1 = " excluded in its own Sequence";
      a.option2 = " excluded in All Sequences";
      a.options = Place::Right;
      a.options_caption = "Scaled Chi-square:";
      a.check1 = "with Yates' correction";
      a.gc_label = "G+C Percentage:";
      a.gc_text = "50";
      break;
    default:
      break;
  }
  return a;
}

void Code2Checks::ClickVariance(bool checked) {
  variance = checked;
  // The missing-data box is open only while both other boxes are off, since the run computes
  // pairwise deletion in place of the summary they extend.
  missing_enabled = !variance && !jukes_cantor;
}
void Code2Checks::ClickJukesCantor(bool checked) {
  jukes_cantor = checked;
  missing_enabled = !variance && !jukes_cantor;
}
void Code2Checks::ClickMissing(bool checked) {
  missing = checked;
  variance_enabled = jukes_cantor_enabled = !missing;
}
void Code2Checks::ClickWindow(bool checked) {
  window = checked;
  if (checked) {
    // Only the enabled states change here; the ticks are kept, so that unticking the window box
    // can rebuild the states from them.
    variance_enabled = jukes_cantor_enabled = missing_enabled = false;
    options_frame_enabled = false;
  } else {
    options_frame_enabled = true;
    const bool none = !variance && !jukes_cantor && !missing;
    // With no tick all three boxes open again. With variance ticked, it and Jukes-Cantor open
    // while missing data stays closed.
    variance_enabled = jukes_cantor_enabled = none || variance || jukes_cantor;
    missing_enabled = none || missing;
  }
  // This flips the state instead of copying checked, so it follows the window box only if each
  // call is a real change of that box.
  window_boxes_enabled = !window_boxes_enabled;
}

}  // namespace velmo
