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

  const auto p = PlaceResultsGrid(3195, 15000, 2);
  EXPECT_EQ(p.window_width, 3685);
  EXPECT_EQ(p.window_left, 15000 - 3685 - 350);
  EXPECT_EQ(p.button_left, 3685 - 1120);
  EXPECT_EQ(PlaceResultsGrid(3195, 3000, 2).window_left, 0);
  EXPECT_EQ(PlaceResultsGrid(3195, 20000, 1033).window_width, 14450);

  for (int code : {8, 9, 10, 17, 1018, 23, 29, 31, 33}) EXPECT_FALSE(GraphButtonVisible(static_cast<std::int16_t>(code), 1)) << code;
  for (int code : {2, 3, 5, 11, 12, 15, 16}) EXPECT_TRUE(GraphButtonVisible(static_cast<std::int16_t>(code), 0)) << code;
  EXPECT_FALSE(GraphButtonVisible(1006, 0));
  EXPECT_TRUE(GraphButtonVisible(1006, 1));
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
