// The gap and segregating-site settings: layout per code and what OK stores or recomputes.
#include "dialogs/gap_settings.hpp"

#include <algorithm>

#include "data/analysed_sets.hpp"
#include "dialogs_fixture.hpp"
#include "seqsets/inclusion.hpp"

namespace velmo {
namespace {

class GapSettingsTest : public test::DialogsTest {};

TEST_F(GapSettingsTest, LayoutAndSettingsOf101And102) {
  EXPECT_EQ(LayoutGapSettings(101).caption, "Sliding Window Options");
  EXPECT_EQ(LayoutGapSettings(101).option2, " Sites with alignment gaps are considered.");
  EXPECT_FALSE(LayoutGapSettings(101).second_selected);
  EXPECT_FALSE(ApplyGapSettings(101, true, 0));
  EXPECT_EQ(WindowCountsGapSites, 1);
  EXPECT_TRUE(LayoutGapSettings(101).second_selected);
  EXPECT_EQ(LayoutGapSettings(102).caption, "Segregating Sites / Number of Mutations");
  EXPECT_EQ(LayoutGapSettings(102).option1, "Use the total number of mutations");
  EXPECT_FALSE(ApplyGapSettings(102, true, 0));
  EXPECT_EQ(UseSegregatingSites, 1);
  (void)ApplyGapSettings(102, false, 0);
  EXPECT_EQ(UseSegregatingSites, 0);
  EXPECT_EQ(LayoutGapSettings(103).frame, "Gaps/Missing Info. in Sequence Sets");
}

TEST_F(GapSettingsTest, ChangingTheGapRuleReclassifies) {
  // Site 2 has a gap only in sequence 3, which is excluded.
  Open({"ACGTA", "ACGTC", "A-GTA"}, 2);
  Array1<bool> flags = SequenceIncluded;
  flags(3) = false;
  (void)ApplyInclusion(flags, 1, 0);
  ASSERT_EQ(SiteClass(2), 0);
  DataViewOpen = 1;
  result_output().SetText("output");
  // OK without a change: nothing is recomputed, the output stays.
  EXPECT_FALSE(ApplyGapSettings(103, false, 1));
  EXPECT_EQ(result_output().Text(), "output");
  // Rule 2: the gap anywhere in the file excludes the site; the output windows close and the
  // open data viewer is rebuilt.
  windows_.calls.clear();
  EXPECT_TRUE(ApplyGapSettings(103, true, 1));
  EXPECT_EQ(GapExclusionMode(1), 2);
  EXPECT_EQ(SiteClass(2), 5);
  EXPECT_EQ(result_output().Text(), "");
  EXPECT_EQ(DataViewStale(1), 0);
  EXPECT_NE(std::find(windows_.calls.begin(), windows_.calls.end(), "Reload mulpop1"), windows_.calls.end());
  EXPECT_FALSE(host_.Busy());
  // And back.
  EXPECT_TRUE(ApplyGapSettings(103, false, 2));
  EXPECT_EQ(SiteClass(2), 0);
}

}  // namespace
}  // namespace velmo
