/*
 * Works out the texts, defaults and visible groups of the two-set options dialog as plain values,
 * chosen by analysis code. The default choice holds positions in the entry list, so both functions
 * must count the entries alike, including the single placeholder row when no set exists. The
 * window defaults and the gap label fall back on the single-set dialog's functions, which keeps
 * the two dialogs in step. For code 1016 the labels and units are worked out separately from the
 * arrangement, from the state passed in.
 */
#include "dialogs/two_set_layout.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "data/sequence_sets.hpp"
#include "shell/set_counters.hpp"

namespace velmo {

// There is no entry for the whole data here, so set k stands at position k - 1, one lower than in
// the single-set list.
std::vector<std::string> TwoSetEntries() {
  const long sets = SequenceSets.Upper();
  if (sets < 1) return {"No Population Defined"};
  std::vector<std::string> entries;
  for (long k = 1; k <= sets; ++k)
    entries.push_back(SequenceSets(k).nombre() + "  (n = " + CStr(CountIncludedInSet(static_cast<std::int16_t>(k))) + ")");
  return entries;
}

// Picks two different positions whenever there are at least two sets, preferring a set of several
// members for the first.
TwoSetDefaultChoice DefaultTwoSetChoice() {
  const long sets = SequenceSets.Upper();
  const long entries = sets < 1 ? 1 : sets;
  long several = 0;  // the first set of more than one member, counted whether included or not
  for (long k = 1; k <= sets && several == 0; ++k)
    if (SequenceSets(k).max() > 1) several = k;
  // A lone set or the placeholder row leaves only position 0 for both picks.
  if (entries < 2) return {0, 0};
  // Sets of 1, 1 and 4 members give several = 3 and the picks 2 and 0. When set 1 itself has
  // several members, or no set has, the picks are 0 and 1.
  if (several > 1) return {static_cast<int>(several - 1), 0};
  return {0, 1};
}

WindowDefaults TwoSetWindowDefaults(std::int16_t code, std::int32_t sites) {
  // Code 1016 reaches its fixed window at 50 sites instead of 100. Below that, 49 sites give a
  // length of 25 and a step of 7.
  if (code == 1016 && sites >= 50) return {50, 10};
  if (code == 1016) return {static_cast<std::int32_t>(Int(sites / 2.0)) + 1, static_cast<std::int32_t>(Int(sites / 8.0)) + 1};
  return WindowDefaultsFor(sites);
}

// The regions meet without overlap and the second takes the odd site: 101 sites give 1 to 50 and
// 51 to 101. A single site leaves the first region empty, as 1 to 0.
HkaHalves HkaHalvesOf(std::int32_t sites) {
  const auto half = static_cast<std::int32_t>(Int(sites / 2.0));
  return {1, half, half + 1, sites};
}

TwoSetArrangement ArrangeTwoSetDialog(std::int16_t code) {
  TwoSetArrangement a;
  const bool coding = FileCodingRegionsDefined(FileSlot()) >= 1;
  // Shared by codes 1009 and 1018. It writes into the arrangement being returned, so a case that
  // needs other values must set them after the call, as code 1018 does.
  const auto substitutions = [&a](const char* caption) {
    a.options = true;
    a.options_caption = caption;
    a.option_captions[0] = "All Substitutions";
    a.option_captions[1] = "Silent Substitutions";
    a.option_captions[2] = "Synonymous Substitutions";
    a.option_visible[2] = true;
    a.selected = 1;
  };
  switch (code) {
    case 1003:
      a.caption = "DNA Divergence between populations. Options";
      a.label4 = "Population #1:";
      a.label5 = "Population #2:";
      a.window = true;
      a.options = true;
      a.options_caption = "Options";
      // Clears the visible flags of all option buttons, so the frame is left to the variances
      // check box.
      a.option_visible = {};
      a.variances = true;
      a.variances_caption = "Compute Variances of Pi, Dxy, Da)";
      a.variances_note = "(Jukes and Cantor)";
      break;
    case 1006:
      a.caption = "Gene Conversion. Options";
      a.label4 = "Population #1:";
      a.label5 = "Population #2:";
      a.window = true;
      break;
    case 1009:
      a.caption = "HKA test. Options";
      a.two_regions = true;
      a.region_caption = "Regions (Loci)";
      a.label1 = "Region 1.  From site:  ";
      a.label1bis = "to: ";
      substitutions("Substitutions Considered");
      break;
    case 1012:
      a.caption = "Fu and Li's tests with an outgroup. Options";
      a.label5 = "Interspecific Data (Outgroup):";
      a.outgroup_label = true;
      a.window = true;
      a.options = true;
      a.option_captions[0] = "The total number of mutations";
      a.option_captions[1] = "Segregating Sites";
      // The selected button is counted from 1, while the caption and flag arrays are indexed from
      // 0.
      a.selected = UseSegregatingSites != 0 ? 2 : 1;
      break;
    case 1014:
      a.caption = "McDonald and Kreitman test. Options";
      a.label4 = "Data Set #1 (Species #1):";
      a.label5 = "Data Set #2 (Species #2):";
      a.options = true;
      a.options_caption = "Silent Substitutions Considered";
      a.option_captions[0] = "Substitutions in Coding Regions";
      a.option_captions[1] = "In Coding and Noncoding Regions";
      a.selected = 1;
      break;
    case 1016:
      a.caption = "Polymorphism and Divergence. Options";
      a.set_check = true;
      a.window = true;
      a.units_label = true;
      a.options = true;
      a.options_caption = "Sites/Changes Considered";
      a.option_captions = {"Silent (Synonymous && Noncoding)", "Only Synonymous Sites", "Only Nonsynonymous Sites",
                           "All Sites", "Noncoding Positions", "Pi(a)/Pi(s) && Ka/Ks ratios"};
      a.option_visible.fill(true);
      // Without coding regions the synonymous and nonsynonymous buttons are closed. The
      // preselected first button is not one of them, so the default stays usable.
      if (!coding) a.option_enabled[1] = a.option_enabled[2] = false;
      a.selected = 1;
      break;
    case 1017:
      a.caption = "Polym. and Divergence in Functional Regions. Options";
      a.set_check = true;
      break;
    case 1018:
      a.caption = "VOV Aveziz. Options";
      substitutions("Substitutions Considered");
      if (!coding) a.option_enabled[2] = false;
      break;
    default:
      break;
  }
  return a;
}

// The size of set 1 counts only when set_check is true. A set of one sequence has no variation
// within it, so the Pi(a)/Pi(s) part is dropped from the caption and both sets get neutral labels.
Code1016Labels RelabelCode1016(bool set_check, bool set1_has_one) {
  if (!set_check) return {"Pi(a)/Pi(s) ratios", "Intraspecific Data:", "Interspecific Data:"};
  if (set1_has_one) return {"Ka/Ks ratios", "Data Set #1:", "Data Set #2:"};
  return {"Pi(a)/Pi(s) && Ka/Ks ratios", "Intraspecific Data:", "Interspecific Data:"};
}

Code1016Units UnitsOfCode1016(int argument) {
  static const char* const kUnits[] = {"Units: Synonymous sites", "Units: Nonsynonymous sites", "Units: Silent sites",
                                       "Units: All nucleotide sites", "Units: Noncoding positions",
                                       "Units: Coding positions"};
  // Keeps the table index in range; other arguments give empty texts.
  if (argument < 0 || argument > 5) return {};
  // Only all sites and noncoding positions follow the WindowCountsGapSites setting; the other
  // units state that gap sites are excluded. The argument does not follow the button order of code
  // 1016: silent sites are 2 here but the first button there.
  const bool follows_setting = argument == 3 || argument == 4;
  return {kUnits[argument], follows_setting ? WindowGapLabel() : std::string(" Excluding sites with gaps ")};
}

}  // namespace velmo
