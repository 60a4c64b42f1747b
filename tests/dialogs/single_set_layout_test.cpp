// The single-set dialog's layout without its window: data-set list, defaults, groups per code and
// the interplay of the check boxes.
#include "dialogs/single_set_layout.hpp"

#include <tuple>

#include "dialogs_fixture.hpp"

namespace velmo {
namespace {

class SingleSetLayoutTest : public test::DialogsTest {};

// The five expected pairs fit one rule. From 100 sites on, the length is 100 and the step 25.
// Below that, the length is half the sites in integer division plus one, and the step is a quarter
// of the length rounded up: 8 sites give 4 + 1 = 5 and 5 / 4 = 1.25, so 2. The pair 99 and 100
// pins the switch, and a single site must still give 1 and 1, not zero.
TEST_F(SingleSetLayoutTest, WindowDefaultsFollowTheFile) {
  const std::tuple<int, int, int> cases[] = {{99, 50, 13}, {100, 100, 25}, {1, 1, 1}, {16349, 100, 25}, {8, 5, 2}};
  for (const auto& [sites, length, step] : cases) {
    const WindowDefaults d = WindowDefaultsFor(sites);
    EXPECT_EQ(d.length, length) << sites;
    EXPECT_EQ(d.step, step) << sites;
  }
}

// The entry for all included sequences comes first and keeps its count of 4 when sets are added.
// Appended sets follow in the order they were added, and an empty one is still listed, with n = 0.
TEST_F(SingleSetLayoutTest, DataSetList) {
  Open(std::vector<std::string>(4, "ACGT"), 2);
  EXPECT_EQ(OptionsDataSetEntries(), std::vector<std::string>{"All Included Sequences  (n = 4)"});
  test::AppendSet("pop A", {1, 2});
  test::AppendSet("empty", {});
  EXPECT_EQ(OptionsDataSetEntries(), (std::vector<std::string>{"All Included Sequences  (n = 4)", "pop A  (n = 2)",
                                                                "empty  (n = 0)"}));
}

TEST_F(SingleSetLayoutTest, ArrangementOfEveryCode) {
  // Rows are filled by position, so the order of these fields must match the table below. An empty
  // caption means that the arrangement gives no text for that control: code 4 fills check1 and
  // check3 but leaves check_jc empty.
  struct Row {
    std::int16_t code;
    bool narrow, window;
    Place options;
    std::string options_caption, check1, check_jc, check3;
    Place choice;
    std::string choice_caption, option1, option2;
    bool option2_selected;
  };
  const Row rows[] = {
      {1, true, false, Place::Hidden, "", "", "", "", Place::Hidden, "", "", "", false},
      {7, true, false, Place::Hidden, "", "", "", "", Place::Hidden, "", "", "", false},
      {24, true, false, Place::Hidden, "", "", "", "", Place::Hidden, "", "", "", false},
      {2, false, true, Place::Below, "Options", "Compute Variance of Pi", "Compute Pi (Jukes and Cantor)",
       "Nuc. Diversity w/missing data", Place::Hidden, "", "", "", false},
      {4, false, false, Place::Right, "Statistical Significance by:", "Fisher's exact test", "", "Chi-square test",
       Place::Below, "Polymorphic Sites", "Consider only informative sites", "Consider all", true},
      {5, false, true, Place::Hidden, "", "", "", "", Place::Below, "Nucleotide Substitutions Considered",
       "The total number of mutations", "Segregating sites", false},
      {11, false, true, Place::Hidden, "", "", "", "", Place::Below, "Nucleotide Substitutions Considered",
       "The total number of mutations", "Segregating sites", false},
      {8, false, false, Place::Hidden, "", "", "", "", Place::Right, "Silent Substitutions Considered",
       "Substitutions in Coding Regions", "In Coding and Noncoding Regions", true},
      {15, false, false, Place::Hidden, "", "", "", "", Place::Right, "Model for Expected Values",
       "Constant Population Size", "Population Growth-Decline", false},
      {23, false, false, Place::Right, "Scaled Chi-square:", "with Yates' correction", "", "", Place::Below,
       "Sites/Codons with Alignment Gaps are...", " excluded in its own Sequence", " excluded in All Sequences", false},
  };
  Open(std::vector<std::string>(4, "ACGTACGT"), 2);  // no coding region: code 8 chooses noncoding too
  for (const Row& r : rows) {
    // The expectations do not stop the loop, so each one prints the code to tell which row
    // differs.
    const SingleSetArrangement a = ArrangeSingleSetDialog(r.code);
    EXPECT_EQ(a.narrow, r.narrow) << r.code;
    EXPECT_EQ(a.sliding_window, r.window) << r.code;
    EXPECT_EQ(a.options, r.options) << r.code;
    EXPECT_EQ(a.options_caption, r.options_caption) << r.code;
    EXPECT_EQ(a.check1, r.check1) << r.code;
    EXPECT_EQ(a.check_jc, r.check_jc) << r.code;
    EXPECT_EQ(a.check3, r.check3) << r.code;
    EXPECT_EQ(a.choice, r.choice) << r.code;
    EXPECT_EQ(a.choice_caption, r.choice_caption) << r.code;
    EXPECT_EQ(a.option1, r.option1) << r.code;
    EXPECT_EQ(a.option2, r.option2) << r.code;
    EXPECT_EQ(a.option2_selected, r.option2_selected) << r.code;
  }
  EXPECT_EQ(ArrangeSingleSetDialog(15).analysis_caption, "Analysis");
  EXPECT_EQ(ArrangeSingleSetDialog(23).gc_text, "50");
  // The preselected option of code 5 follows this setting: its row above expects the first option,
  // and with 1 the second is selected. The change has to come after the loop, or that row would
  // fail.
  UseSegregatingSites = 1;
  EXPECT_TRUE(ArrangeSingleSetDialog(5).option2_selected);
  // Gives the eight sites the codon positions 1 2 3 1 2 3 1 2. With coding positions present, code
  // 8 no longer preselects the option that includes noncoding regions.
  for (std::int32_t s = 1; s <= NumSites; ++s) SiteCodonPosition(s) = static_cast<std::int16_t>(1 + (s - 1) % 3);
  EXPECT_FALSE(ArrangeSingleSetDialog(8).option2_selected);
  // Relies on WindowCountsGapSites still being 0 here; the label is built from the current setting
  // at each call.
  EXPECT_EQ(WindowGapLabel(), " Excluding sites with gaps ");
  WindowCountsGapSites = 1;
  EXPECT_EQ(WindowGapLabel(), " Including sites with gaps ");
}

// One object carries its state through all the clicks, so each expectation depends on the clicks
// before it and the steps can't be reordered.
TEST_F(SingleSetLayoutTest, CheckBoxesOfDnaPolymorphism) {
  Code2Checks c;
  c.ClickMissing(true);
  EXPECT_FALSE(c.variance_enabled);
  EXPECT_FALSE(c.jukes_cantor_enabled);
  c.ClickMissing(false);
  EXPECT_TRUE(c.variance_enabled && c.jukes_cantor_enabled);
  c.ClickVariance(true);
  EXPECT_FALSE(c.missing_enabled);
  c.ClickJukesCantor(true);
  // Variance is off again, but Jukes-Cantor is still checked, and either of the two is enough to
  // keep the missing-data box disabled. It comes back only once both are cleared.
  c.ClickVariance(false);
  EXPECT_FALSE(c.missing_enabled);
  c.ClickJukesCantor(false);
  EXPECT_TRUE(c.missing_enabled);
  // "Compute" with Variance checked, then cleared: Variance and Jukes-Cantor enabled, missing off.
  c.ClickVariance(true);
  c.ClickWindow(true);
  EXPECT_FALSE(c.variance_enabled || c.jukes_cantor_enabled || c.missing_enabled || c.options_frame_enabled);
  EXPECT_TRUE(c.window_boxes_enabled);
  // Variance was clicked on before the window and not clicked off since, so leaving the window
  // mode gives back the two Pi boxes but not the missing-data box.
  c.ClickWindow(false);
  EXPECT_TRUE(c.variance_enabled && c.jukes_cantor_enabled && c.options_frame_enabled);
  EXPECT_FALSE(c.missing_enabled);
  EXPECT_FALSE(c.window_boxes_enabled);
}

}  // namespace
}  // namespace velmo
