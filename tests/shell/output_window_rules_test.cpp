#include "shell/output_window_rules.hpp"

#include <gtest/gtest.h>

#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

class OutputWindowRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    DataFileShortName = "/home/u/data/test.fas";
    ConcatenatedFilePath = "/home/u/joined.nex";
  }
  void TearDown() override { ResetProgramState(); }
};

TEST_F(OutputWindowRulesTest, CaptionsAndHelpContextsByCode) {
  struct Case {
    int code;
    const char* text, *grid, *poldiv;
    int help;
  } cases[] = {
      {2, "Output of: test.fas", "Output. Table of: test.fas", "Output.PolDiv", 10002},
      {1003, "Output: DNA Div. Between Populations", "Output: Table", "Output.PolDiv", 10003},
      {6, "Output: Gene Conversion", "Output: Table", "Output.PolDiv", 10006},
      {10, "Output: HKA Test", "Output: Table of HKA Test", "Output.PolDiv", 10010},
      {13, "Output: Gene Flow", "Output. Grid", "Output.PolDiv", 10013},
      {1016, "Output: Polymorphism and Divergence", "Output. Grid", "Output.PolDiv", 10016},
      {1017, "Output: Pol. and Divergence in Functional Regions", "Output: Nuc. Polymorphism and Divergence",
       "Output: No. of Mutations and Sites (Intraspecific Data)", 10017},
      {1018, "Output: VOV Aveziz", "Polym. and Fixed Differences", "Output.PolDiv", 10018},
      {23, "Output of: test.fas", "Output. Table of: test.fas", "Codon Usage of:", 10023},
      {1029, "Output: Analysis of Preferred and Unpreferred Substitutions", "Pref/Unpref. Synonymous Changes",
       "Pref/Unpref. Changes", 10029},
      {32, "Output of: joined.nex", "Output. Grid", "Output.PolDiv", 10032},
      {19, "Output", "Output. Grid", "Output.PolDiv", 10019},
  };
  for (const auto& c : cases) {
    const auto code = static_cast<std::int16_t>(c.code);
    EXPECT_EQ(TextWindowCaption(code), c.text) << c.code;
    EXPECT_EQ(GridWindowCaption(code), c.grid) << c.code;
    EXPECT_EQ(PolDivWindowCaption(code), c.poldiv) << c.code;
    EXPECT_EQ(OutputHelpContext(code), c.help) << c.code;
  }
}

TEST_F(OutputWindowRulesTest, TextWindowWidthsPlacementAndGraphButton) {
  EXPECT_EQ(TextWindowWidthsFor(150000).window, 11130);
  EXPECT_EQ(TextWindowWidthsFor(150000).text, 10815);
  EXPECT_EQ(TextWindowWidthsFor(50000).window, 9930);
  EXPECT_EQ(TextWindowWidthsFor(50000).text, 9615);
  EXPECT_EQ(TextWindowWidthsFor(10000).window, kTextWindowDesignWidth);
  EXPECT_EQ(TextWindowWidthsFor(100000).window, 9930);

  const auto p = PlaceResultsGrid(3195, 2);
  EXPECT_EQ(p.window_width, 3685);
  EXPECT_EQ(p.button_left, 3685 - 1120);
  EXPECT_EQ(PlaceResultsGrid(3195, 1033).window_width, 14450);

  for (int code : {8, 9, 10, 17, 1018, 23, 29, 31, 33}) EXPECT_FALSE(GraphButtonVisible(static_cast<std::int16_t>(code), 1)) << code;
  for (int code : {2, 3, 5, 11, 12, 15, 16}) EXPECT_TRUE(GraphButtonVisible(static_cast<std::int16_t>(code), 0)) << code;
  EXPECT_FALSE(GraphButtonVisible(1006, 0));
  EXPECT_TRUE(GraphButtonVisible(1006, 1));
}

// The client areas of a 1280 x 800 and a 1920 x 1080 screen and of a small window, in twips.
constexpr WindowBox kSmall{0, 0, 12000, 5400}, kMedium{0, 0, 19200, 10890}, kLarge{0, 0, 28800, 15090};

TEST_F(OutputWindowRulesTest, TextAndGridWindowsOpenInsideTheClientArea) {
  struct Case {
    WindowBox area;
    int text_width;
    WindowBox text;
    WindowBox grid;  // the window as laid out, before it is placed
    WindowBox grid_at;
  } cases[] = {
      // At the right edge, 350 from it and 500 below the top.
      {kMedium, 8640, {50, 0, 8640, 10890}, {0, 0, 6870, 5955}, {19200 - 6870 - 350, 500, 6870, 5955}},
      {kLarge, 11130, {50, 0, 11130, 15090}, {0, 0, 3685, 5955}, {28800 - 3685 - 350, 500, 3685, 5955}},
      // Wider than the room left of the margin: at the left edge; wider than the area: shrunk.
      {kSmall, 8640, {50, 0, 8640, 5400}, {0, 0, 11800, 5955}, {0, 0, 11800, 5400}},
      {kSmall, 11130, {50, 0, 11130, 5400}, {0, 0, 14450, 5955}, {0, 0, 12000, 5400}},
      {{0, 0, 9000, 4000}, 11130, {0, 0, 9000, 4000}, {0, 0, 3685, 5955}, {9000 - 3685 - 350, 0, 3685, 4000}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextWindowPlace(c.text_width, c.area), c.text) << c.area.width << " x " << c.area.height;
    const WindowBox at = AtRightEdge(c.grid, 500, c.area);
    EXPECT_EQ(at, c.grid_at) << c.area.width << " x " << c.area.height << ", grid " << c.grid.width;
    EXPECT_EQ(FitInside(at, c.area), at);  // inside the area
  }
}

TEST_F(OutputWindowRulesTest, TheSecondGridCoversNeitherTheReportNorTheGridWhereTheAreaAllows) {
  // Functional Regions: the report, the values grid and the counts grid.
  const WindowBox counts{0, 0, 9855, 5955};
  for (const WindowBox& area : {kMedium, kLarge}) {
    const WindowBox text = TextWindowPlace(8640, area);
    const WindowBox grid = AtRightEdge({0, 0, 12795, 5955}, 500, area);
    const WindowBox second = SecondGridPlace(counts, grid, &text, area);
    EXPECT_EQ(FitInside(second, area), second);
    EXPECT_EQ(second.width, counts.width);
    if (area == kLarge) {
      EXPECT_EQ(CoveredArea(second, text), 0);
      EXPECT_EQ(CoveredArea(second, grid), 0);
      EXPECT_EQ(second.top, grid.Bottom() + 60);  // under the grid
    } else {
      // No place covers neither: under the grid, moved up into the area, it leaves the report
      // free and covers the least of the grid.
      EXPECT_EQ(second, (WindowBox{19200 - 9855 - 350, 10890 - 5955, 9855, 5955}));
      EXPECT_EQ(CoveredArea(second, text), 0);
    }
  }
  // Narrow grids: the second one between the report and the grid, at the top.
  const WindowBox text = TextWindowPlace(8640, kLarge);
  const WindowBox grid = AtRightEdge({0, 0, 3685, 5955}, 500, kLarge);
  EXPECT_EQ(SecondGridPlace({0, 0, 3500, 5955}, grid, &text, kLarge), (WindowBox{8690 + 60, 250, 3500, 5955}));
  // Without the report it keeps its own place.
  EXPECT_EQ(SecondGridPlace({0, 0, 3500, 5955}, grid, nullptr, kLarge), (WindowBox{400, 250, 3500, 5955}));
}

TEST_F(OutputWindowRulesTest, CodonTableUnderTheStandardCode) {
  SetGeneticCode(1);
  EXPECT_EQ(FormatCodonCell(1, 1, 1), "UUU-F");
  EXPECT_EQ(CodonTableCell(0, 0), "UUU-F");
  EXPECT_EQ(CodonTableCell(15, 3), "GGG-G");
  EXPECT_EQ(CodonTableCell(3, 2), "UAG-*");  // first U, third G, second A
  EXPECT_EQ(CodonTableCell(4, 1), "CCU-P");
  SetGeneticCode(2);  // vertebrate mitochondrial: UGA is Trp
  EXPECT_EQ(CodonTableCell(2, 3), "UGA-W");
}

}  // namespace
}  // namespace velmo
