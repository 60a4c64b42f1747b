// The two-set options dialog's layout rules: set lists and default choices, window defaults, the
// HKA halves, the arrangement of every code, and the relabelling and units of code 1016.
#include "dialogs/two_set_layout.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "dialogs_fixture.hpp"

namespace velmo {
namespace {

using test::AppendSet;

// Checks what the dialog shows before OK is pressed by calling the layout functions directly and
// comparing the plain values they return with expected tables. Tests that depend on sequence sets
// first load a small data set through OpenWithSets. The remaining inputs are function arguments
// and a few global settings, such as the gap-site and segregating-site flags, which a test assigns
// just before the call they influence. The order of assignments and expectations inside a test
// therefore matters.
class TwoSetLayoutTest : public test::DialogsTest {
 protected:
  // Six sequences of ten sites are loaded, so set members run from 1 to 6. Clearing before
  // appending lets a test call this repeatedly: each call starts with no sets and names them from
  // "set1" again.
  static void OpenWithSets(const std::vector<std::vector<int>>& sets) {
    Open(std::vector<std::string>(6, std::string(10, 'A')), 1003);
    ClearSequenceSets();
    int k = 0;
    for (const auto& members : sets) AppendSet("set" + std::to_string(++k), members);
  }
};

TEST_F(TwoSetLayoutTest, EntriesCountIncludedMembersOnly) {
  OpenWithSets({});
  // With no sets the list still holds one placeholder line rather than being empty.
  EXPECT_EQ(TwoSetEntries(), std::vector<std::string>{"No Population Defined"});
  OpenWithSets({{1, 2, 3}, {4, 5}});
  // Excluding both members of the second set leaves it in the list with n = 0; a set is not
  // dropped when its count reaches zero.
  SequenceIncluded(4) = false;
  SequenceIncluded(5) = false;
  EXPECT_EQ(TwoSetEntries(), (std::vector<std::string>{"set1  (n = 3)", "set2  (n = 0)"}));
}

TEST_F(TwoSetLayoutTest, DefaultChoices) {
  struct Case {
    std::vector<std::vector<int>> sets;
    int set1, set2;
  };
  // Expected choices are zero-based list positions. With sizes 1 and 5 the larger set becomes the
  // first choice, giving 1 and 0; sizes 4 and 1 keep list order, and so do three sets of equal
  // size. With one set or none, both choices are 0.
  const Case cases[] = {
      {{{1}, {2, 3, 4, 5, 6}}, 1, 0},
      {{{1, 2, 3, 4}, {5}}, 0, 1},
      {{{1}, {2}, {3}}, 0, 1},
      {{{1, 2}}, 0, 0},
      {{}, 0, 0},
  };
  for (const Case& c : cases) {
    OpenWithSets(c.sets);
    const TwoSetDefaultChoice d = DefaultTwoSetChoice();
    EXPECT_EQ(d.set1, c.set1) << c.sets.size();
    EXPECT_EQ(d.set2, c.set2) << c.sets.size();
  }
}

TEST_F(TwoSetLayoutTest, WindowDefaultsAndHkaHalves) {
  struct Case {
    std::int32_t sites;
    WindowDefaults common, code1016;
  };
  // The values sit on both sides of the change at 100 sites. For 49 sites the length is half
  // rounded up, 25, and the step a quarter of that rounded up, 7. At 99 the same rule gives 50 and
  // 13, while at 100 the common length becomes 100 with step 25. Code 1016 stays at 50 and 10 for
  // both 99 and 100, but agrees with the others for 49 and 1.
  const Case cases[] = {{99, {50, 13}, {50, 10}}, {49, {25, 7}, {25, 7}}, {100, {100, 25}, {50, 10}}, {1, {1, 1}, {1, 1}}};
  for (const Case& c : cases) {
    for (std::int16_t code : {1003, 1006, 1012}) {
      EXPECT_EQ(TwoSetWindowDefaults(code, c.sites).length, c.common.length) << c.sites;
      EXPECT_EQ(TwoSetWindowDefaults(code, c.sites).step, c.common.step) << c.sites;
    }
    EXPECT_EQ(TwoSetWindowDefaults(1016, c.sites).length, c.code1016.length) << c.sites;
    EXPECT_EQ(TwoSetWindowDefaults(1016, c.sites).step, c.code1016.step) << c.sites;
  }
  // An odd site goes to the second half: 101 splits into 1-50 and 51-101.
  const HkaHalves h101 = HkaHalvesOf(101);
  EXPECT_EQ((std::vector<int>{h101.from1, h101.to1, h101.from2, h101.to2}), (std::vector<int>{1, 50, 51, 101}));
  // A single site leaves the first half empty, written as 1 to 0, and puts the site in the second.
  // Callers must accept an end below its start here.
  const HkaHalves h1 = HkaHalvesOf(1);
  EXPECT_EQ((std::vector<int>{h1.from1, h1.to1, h1.from2, h1.to2}), (std::vector<int>{1, 0, 1, 1}));
}

// One table for all eight codes: caption, set labels, groups shown and the default option.
TEST_F(TwoSetLayoutTest, ArrangementOfEveryCode) {
  OpenWithSets({{1, 2, 3}, {4, 5, 6}});
  struct Case {
    std::int16_t code;
    const char* caption;
    const char* label4;
    const char* label5;
    // The options flag is separate from the number of visible buttons: 1003 has it set with no
    // button visible, while 1006 and 1017 have it clear with two. In those three codes the
    // selected option is 0; elsewhere it is 1.
    bool set_check, two_regions, window, options;
    const char* options_caption;
    int selected;
    int visible_options;
  };
  const Case cases[] = {
      {1003, "DNA Divergence between populations. Options", "Population #1:", "Population #2:", false, false, true, true,
       "Options", 0, 0},
      {1006, "Gene Conversion. Options", "Population #1:", "Population #2:", false, false, true, false,
       "Nucleotide Substitutions Considered", 0, 2},
      {1009, "HKA test. Options", "Intraspecific Data:", "Interspecific Data:", false, true, false, true,
       "Substitutions Considered", 1, 3},
      {1012, "Fu and Li's tests with an outgroup. Options", "Intraspecific Data:", "Interspecific Data (Outgroup):",
       false, false, true, true, "Nucleotide Substitutions Considered", 1, 2},
      {1014, "McDonald and Kreitman test. Options", "Data Set #1 (Species #1):", "Data Set #2 (Species #2):", false,
       false, false, true, "Silent Substitutions Considered", 1, 2},
      {1016, "Polymorphism and Divergence. Options", "Intraspecific Data:", "Interspecific Data:", true, false, true,
       true, "Sites/Changes Considered", 1, 6},
      {1017, "Polym. and Divergence in Functional Regions. Options", "Intraspecific Data:", "Interspecific Data:", true,
       false, false, false, "Nucleotide Substitutions Considered", 0, 2},
      {1018, "VOV Aveziz. Options", "Intraspecific Data:", "Interspecific Data:", false, false, false, true,
       "Substitutions Considered", 1, 3},
  };
  for (const Case& c : cases) {
    const TwoSetArrangement a = ArrangeTwoSetDialog(c.code);
    EXPECT_EQ(a.caption, c.caption);
    EXPECT_EQ(a.label4, c.label4) << c.code;
    EXPECT_EQ(a.label5, c.label5) << c.code;
    EXPECT_EQ(a.set_check, c.set_check) << c.code;
    EXPECT_EQ(a.two_regions, c.two_regions) << c.code;
    EXPECT_EQ(a.region_caption, c.two_regions ? "Regions (Loci)" : "Region to Analyze") << c.code;
    EXPECT_EQ(a.window, c.window) << c.code;
    // This label, the outgroup label and the variances each belong to a single code, so their
    // expectation comes from the code instead of a table column.
    EXPECT_EQ(a.units_label, c.code == 1016) << c.code;
    EXPECT_EQ(a.outgroup_label, c.code == 1012) << c.code;
    EXPECT_EQ(a.options, c.options) << c.code;
    EXPECT_EQ(a.options_caption, c.options_caption) << c.code;
    EXPECT_EQ(a.selected, c.selected) << c.code;
    EXPECT_EQ(std::count(a.option_visible.begin(), a.option_visible.end(), true), c.visible_options) << c.code;
    EXPECT_EQ(a.variances, c.code == 1003) << c.code;
  }
  const TwoSetArrangement divergence = ArrangeTwoSetDialog(1003);
  EXPECT_EQ(divergence.variances_caption, "Compute Variances of Pi, Dxy, Da)");
  EXPECT_EQ(divergence.variances_note, "(Jukes and Cantor)");
  // Must follow the loop, which expects option 1 for code 1012. With the flag set, the default
  // moves to option 2, the same button that stores the flag as 1 when the dialog is accepted.
  UseSegregatingSites = 1;
  EXPECT_EQ(ArrangeTwoSetDialog(1012).selected, 2);
}

TEST_F(TwoSetLayoutTest, OptionsDisabledWithoutCodingRegions) {
  OpenWithSets({{1, 2, 3}, {4, 5, 6}});
  using Flags = std::array<bool, kTwoSetOptions>;
  // Entry 0 is button 1, so 1016 loses buttons 2 and 3, and 1018 loses button 3. Code 1009
  // disables nothing; its OK handling asks a question instead when no coding regions exist.
  EXPECT_EQ(ArrangeTwoSetDialog(1016).option_enabled, (Flags{true, false, false, true, true, true}));
  EXPECT_EQ(ArrangeTwoSetDialog(1018).option_enabled, (Flags{true, true, false, true, true, true}));
  EXPECT_EQ(ArrangeTwoSetDialog(1009).option_enabled, (Flags{true, true, true, true, true, true}));
  // Defining coding regions for the open file turns every button of 1016 and 1018 back on.
  FileCodingRegionsDefined(FileSlot()) = 1;
  for (std::int16_t code : {1016, 1018}) EXPECT_EQ(ArrangeTwoSetDialog(code).option_enabled, (Flags{true, true, true, true, true, true}));
}

TEST_F(TwoSetLayoutTest, Code1016RelabellingAndUnits) {
  EXPECT_EQ(RelabelCode1016(false, true).ratios_option, "Pi(a)/Pi(s) ratios");
  EXPECT_EQ(RelabelCode1016(false, false).label4, "Intraspecific Data:");
  // The second argument decides the wording once the first is true: true gives Ka/Ks alone and two
  // numbered data sets, false offers both ratios and restores the "Interspecific Data:" caption.
  const Code1016Labels one = RelabelCode1016(true, true);
  EXPECT_EQ(one.ratios_option, "Ka/Ks ratios");
  EXPECT_EQ(one.label4, "Data Set #1:");
  EXPECT_EQ(one.set_check, "Data Set #2:");
  EXPECT_EQ(RelabelCode1016(true, false).ratios_option, "Pi(a)/Pi(s) && Ka/Ks ratios");
  EXPECT_EQ(RelabelCode1016(true, false).set_check, "Interspecific Data:");

  // The position in this array is the argument passed to UnitsOfCode1016, so the order must match
  // its numbering from 0 to 5.
  const char* units[] = {"Units: Synonymous sites", "Units: Nonsynonymous sites", "Units: Silent sites",
                         "Units: All nucleotide sites", "Units: Noncoding positions", "Units: Coding positions"};
  for (std::int16_t counts : {0, 1}) {
    WindowCountsGapSites = counts;
    for (int arg = 0; arg <= 5; ++arg) {
      const Code1016Units u = UnitsOfCode1016(arg);
      EXPECT_EQ(u.units, units[arg]);
      // Both conditions are needed: the setting must be 1 and the units must be all nucleotide
      // sites (3) or noncoding positions (4). Coding positions (5), for example, still report
      // excluded gaps with the setting on.
      const bool including = counts == 1 && (arg == 3 || arg == 4);
      EXPECT_EQ(u.gap_note, including ? " Including sites with gaps " : " Excluding sites with gaps ") << arg;
    }
  }
}

}  // namespace
}  // namespace velmo
