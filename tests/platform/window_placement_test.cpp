// Where a window opens inside an area and beside another window: the boxes of a table of
// windows, areas and screens, in pixels.
#include "platform/window_placement.hpp"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(WindowPlacementTest, FitInsideMovesFirstAndShrinksOnlyWhatIsLargerThanTheArea) {
  const WindowBox area{0, 0, 1280, 700};
  const struct {
    WindowBox box, fitted;
  } cases[] = {
      {{100, 50, 400, 300}, {100, 50, 400, 300}},    // inside: unchanged
      {{1000, 33, 458, 397}, {822, 33, 458, 397}},   // past the right edge: moved left
      {{-40, -10, 300, 200}, {0, 0, 300, 200}},      // past the left and top edges: moved in
      {{900, 600, 300, 200}, {900, 500, 300, 200}},  // past the bottom: moved up
      {{30, 33, 1400, 397}, {0, 33, 1280, 397}},     // wider than the area: as wide as it
      {{30, 100, 500, 900}, {30, 0, 500, 700}},      // higher than the area: as high as it
  };
  for (const auto& c : cases) EXPECT_EQ(FitInside(c.box, area), c.fitted) << c.box.left << " " << c.box.top;
  // An area that does not start at the origin.
  EXPECT_EQ(FitInside({0, 0, 200, 100}, {50, 80, 1000, 600}), (WindowBox{50, 80, 200, 100}));
}

TEST(WindowPlacementTest, CoveredAreaOfTwoBoxes) {
  EXPECT_EQ(CoveredArea({0, 0, 100, 100}, {50, 50, 100, 100}), 2500);
  EXPECT_EQ(CoveredArea({0, 0, 100, 100}, {100, 0, 100, 100}), 0);  // touching edges
  EXPECT_EQ(CoveredArea({0, 0, 100, 100}, {10, 10, 20, 20}), 400);
}

TEST(WindowPlacementTest, BesideTheMainWindowOrAtTheScreensEdgeBelowItsMenuBar) {
  const WindowBox screen{0, 0, 1920, 1080};
  const WindowBox help{0, 0, 600, 440};
  // Room at the right; none there but at the left; none on either side (a maximised window).
  EXPECT_EQ(PlaceBeside(help, {100, 50, 1000, 700}, screen, 55), (WindowBox{1100, 50, 600, 440}));
  EXPECT_EQ(PlaceBeside(help, {700, 50, 1000, 700}, screen, 55), (WindowBox{100, 50, 600, 440}));
  EXPECT_EQ(PlaceBeside(help, {0, 0, 1920, 1080}, screen, 55), (WindowBox{1320, 55, 600, 440}));
  // Higher than the screen below the menu bar: shrunk, the menu bar still free.
  EXPECT_EQ(PlaceBeside({0, 0, 600, 1200}, {0, 0, 1920, 1080}, screen, 55), (WindowBox{1320, 55, 600, 1025}));
  // Moved into the screen when the main window reaches below it.
  EXPECT_EQ(PlaceBeside(help, {100, 800, 1000, 200}, screen, 55), (WindowBox{1100, 640, 600, 440}));
}

}  // namespace
}  // namespace velmo
