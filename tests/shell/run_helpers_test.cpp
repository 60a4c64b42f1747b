// The run helpers: minimum sample, default region, output-window count, caption, busy state,
// and the output reset.
#include <gtest/gtest.h>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/windows.hpp"
#include "shell/enabling.hpp"
#include "shell/menu_model.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {
namespace {

// Both recorders are members, so they exist before SetUp and outlast TearDown. The resets and the
// calls under test all run with them in place.
class RunHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
  RecordingHost host_;
  RecordingWindows windows_;
};

// The result is 0 when n is enough and otherwise the minimum the code requires: code 1005 with 3
// sequences gives 4, with 4 it gives 0. Codes such as 1, 28 and 999 accept even no sequences.
TEST_F(RunHelpersTest, CheckMinimumSequences) {
  struct Case {
    std::int16_t code;
    std::int32_t n;
    std::int16_t result;
  } cases[] = {{1005, 3, 4}, {1005, 4, 0}, {5, 3, 4}, {11, 0, 4}, {2, 1, 2}, {1030, 1, 2}, {2, 2, 0},
               {1, 0, 0},    {1, 1000, 0}, {23, 0, 1}, {27, 0, 1}, {28, 0, 0}, {0, 0, 0},    {999, 0, 0}};
  for (const auto& c : cases) {
    // Busy is turned on in each round, so that a refusal switching it off can be told from an
    // accepted run leaving it on.
    SetBusyIndicator(1);
    EXPECT_EQ(CheckMinimumSequences(c.code, c.n), c.result) << c.code << " " << c.n;
    EXPECT_EQ(host_.Busy(), c.result == 0) << c.code;  // a refusal turns the busy state off
  }
}

TEST(BusyIndicatorTest, OnAndOff) {
  RecordingHost rec;
  SetBusyIndicator(1);
  EXPECT_TRUE(rec.Busy());
  EXPECT_EQ(rec.GaugeValues(), std::vector<int>{1});
  // Only 1 turns the indicator on; 2 and -1 act like 0.
  for (const std::int16_t off : {0, 2, -1}) {
    // Turning it on again and clearing the record leaves only the events of the off call to be
    // checked.
    SetBusyIndicator(1);
    rec.Clear();
    SetBusyIndicator(off);
    EXPECT_FALSE(rec.Busy());
    EXPECT_EQ(rec.GaugeValues(), std::vector<int>{0});
    ASSERT_FALSE(rec.events.empty());
    // The help caption has to be the last event, so that nothing recorded after it replaces the
    // idle text.
    EXPECT_EQ(rec.events.back().kind, HostEvent::GaugeCaption);
    EXPECT_EQ(rec.events.back().text, "For Help, press F1");
  }
}

// The end of the region is the return value and the start comes back through the argument. An end
// of 0 means no region is chosen and gives 1 to NumSites, here 1 to 300.
TEST_F(RunHelpersTest, SelectedRegionBounds) {
  NumSites = 300;
  // An impossible start value shows that the call really writes its argument.
  std::int32_t start = -1;
  RegionEnd = 0;
  EXPECT_EQ(GetSelectedRegionBounds(start), 300);
  EXPECT_EQ(start, 1);
  // An end without a start counts from site 1, so 0 and 50 become 1 to 50.
  RegionStart = 0;
  RegionEnd = 50;
  EXPECT_EQ(GetSelectedRegionBounds(start), 50);
  EXPECT_EQ(start, 1);
  RegionStart = 20;
  EXPECT_EQ(GetSelectedRegionBounds(start), 50);
  EXPECT_EQ(start, 20);
}

// Called with 0, the function works out the number of windows from the analysis code and the
// option flags. The same code can differ by flag: code 4 gives 2, 1 in pairwise mode, and 0 when
// large output was declined.
TEST_F(RunHelpersTest, TrackOutputWindowsCountsByCode) {
  struct Case {
    std::int16_t code;
    std::function<void()> setup;
    std::int16_t count;
  } cases[] = {
      {23, [] {}, 3},
      {1029, [] {}, 3},
      {10, [] { AuxResultCount = 1; }, 1},
      {10, [] {}, 2},
      {4, [] { LargeOutputDeclined = 1; }, 0},
      {4, [] { PairwiseOutputMode = 1; }, 1},
      {4, [] {}, 2},
      {2, [] {}, 1},
      {2, [] { Form9Choice.SlidingWindow = 1; }, 2},
      {1003, [] { AnalysisSubMode = 1; }, 2},
      {8, [] { FileCodingRegionsDefined(1) = 1; }, 2},
      {8, [] { FileCodingRegionsDefined(1) = 1; PairwiseOutputMode = 1; }, 1},
      {1018, [] {}, 2},
      {33, [] {}, 2},  // the multi-domain overview's text and grid
      {30, [] {}, 1},
  };
  for (const auto& c : cases) {
    // Without a reset in each round, a flag set by one case would leak into the next:
    // AuxResultCount from the first code 10 case would turn the second one's 2 into 1.
    ResetProgramState();
    AnalysisCode = c.code;
    c.setup();
    // A leftover count of 7 must be replaced, not added to.
    OpenOutputWindowCount = 7;
    TrackOutputWindows(0);
    EXPECT_EQ(OpenOutputWindowCount, c.count) << c.code;
  }
}

TEST_F(RunHelpersTest, ClosingTheLastOutputWindowTurnsOutputOff) {
  SetToolbarState(53);
  SetToolbarState(57);
  host_.SetStatusText("DNA Polymorphism");
  OpenOutputWindowCount = 2;
  // Called with 1, the function takes one window off the count. From 2 to 1, output stays
  // available and the status text is kept.
  TrackOutputWindows(1);
  EXPECT_TRUE(MainMenu().Enabled("salvar"));
  EXPECT_EQ(host_.StatusText(), "DNA Polymorphism");
  // Reaching 0 clears the status text, disables the save, print and graphics items and greys their
  // buttons.
  TrackOutputWindows(1);
  EXPECT_EQ(host_.StatusText(), "");
  for (const char* item : {"salvar", "printout", "grafics"}) EXPECT_FALSE(MainMenu().Enabled(item)) << item;
  for (int b : {2, 3, 5}) EXPECT_TRUE(MainMenu().Button(b).greyed) << b;
  TrackOutputWindows(1);  // one close too many: -1, corrected by the next run
  // The count is not held at 0, so an extra close stays visible as -1.
  EXPECT_EQ(OpenOutputWindowCount, -1);
}

TEST_F(RunHelpersTest, CaptionAndPanels) {
  UpdateMainCaption();
  EXPECT_EQ(MainMenu().Panel("Caption"), "Velmoscope");
  EXPECT_EQ(MainMenu().Panel("Panel3D7"), "0");
  EXPECT_EQ(MainMenu().Panel("Panel3D4"), "");
  OpenDataFileCount = 1;
  DataFileShortName = "/.../data/adh.fas";
  MainMenu().SetCaption("cambio(0)", DataFileShortName);
  UpdateMainCaption();
  // The title takes only the last part of the shortened path, while Panel3D4 shows all of it.
  EXPECT_EQ(MainMenu().Panel("Caption"), "Velmoscope - adh.fas");
  EXPECT_EQ(MainMenu().Panel("Panel3D4"), "/.../data/adh.fas");
  EXPECT_EQ(MainMenu().Panel("Panel3D7"), "1");
}

TEST_F(RunHelpersTest, ResetForNewAnalysisHidesTheRunDialog) {
  windows_.loaded = {"Form5", "Form10"};
  TextOutputOpen = GridOutputOpen = OutputHasGrid = 1;
  OutputKind = 2;
  AnalysisCode = 2;
  ResetOutputForNewAnalysis();
  // Unloading Form5 has to be the first window call of the reset.
  EXPECT_EQ(windows_.calls.front(), "Unload Form5");
  EXPECT_NE(std::find(windows_.calls.begin(), windows_.calls.end(), "Hide Form9"), windows_.calls.end());
  EXPECT_EQ(OutputKind, 0);
  EXPECT_EQ(TextOutputOpen + GridOutputOpen + OutputHasGrid, 0);
  // Code 24 shares the dialog but keeps it visible.
  windows_.calls.clear();
  AnalysisCode = 24;
  ResetOutputForNewAnalysis();
  // The record was cleared before the second reset, so a Hide Form9 from the first one cannot be
  // found here.
  EXPECT_EQ(std::find(windows_.calls.begin(), windows_.calls.end(), "Hide Form9"), windows_.calls.end());
}

}  // namespace
}  // namespace velmo
