// The two grids of the preferred/unpreferred analysis: the cells of a change row, the layout and
// the padding of a short grid.
#include "analyses/preferred/pref_grids.hpp"

#include "analyses/preferred/pref_fixture.hpp"
#include "analyses/preferred/pref_classify.hpp"
#include "platform/format.hpp"

namespace velmo {
namespace {

using test::PrefTest;

// Builds one synonymous change, CTG to CTA at sites 31 to 33, both coding for L. The class stays
// preferred to unpreferred, so a test varies only the status and the frequency.
PrefChangeRow CodonChange(std::int16_t status, float frequency) {
  PrefChangeRow r;
  r.sites = {31, 32, 33};
  r.ancestral = {'C', 'T', 'G'};
  r.derived = {'C', 'T', 'A'};
  r.ancestral_amino_acid = r.derived_amino_acid = 'L';
  r.status = status;
  r.change_class = kPrefPrefToUnpref;
  r.frequency = frequency;
  return r;
}

TEST(PrefChangeRowCells, CodonFixedAndNoncodingRows) {
  // Each cell is padded to the width of its field: 6 characters for the number, 21 for the
  // positions, 9 for a codon, 11 for the status. The frequency 3/8 prints with four decimals.
  EXPECT_EQ(PrefChangeRowCells(1, CodonChange(kPrefPolymorphic, 3.0f / 8)),
            (std::vector<std::string>{"1     ", " 31,32,33" + std::string(12, ' '), "CTG (L)  ", "CTA (L)  ", "0.3750",
                                      "Polymorphic", "Syn: P->U"}));
  const std::vector<std::string> fixed = PrefChangeRowCells(2, CodonChange(kPrefFixed, 1.0f));
  EXPECT_EQ(fixed[4], "1.0000");
  EXPECT_EQ(fixed[5], "Fixed      ");
  PrefChangeRow site;
  // A noncoding change fills only the first slot of each array. The zeros in the other two must
  // not reach the cells, so the text is " 7" and not " 7,0,0".
  site.noncoding = true;
  site.sites = {7, 0, 0};
  site.ancestral = {'A', 0, 0};
  site.derived = {'G', 0, 0};
  site.change_class = kPrefNoncoding;
  site.frequency = 0.5f;
  const std::vector<std::string> nc = PrefChangeRowCells(3, site);
  EXPECT_EQ(nc[1], " 7" + std::string(19, ' '));
  EXPECT_EQ(nc[2], 'A' + std::string(8, ' '));
  EXPECT_EQ(nc[3], 'G' + std::string(8, ' '));
  EXPECT_EQ(nc[6], "NonCoding");
  // A class without a label gives an empty cell, not an error.
  site.change_class = 7;
  EXPECT_EQ(PrefChangeRowCells(3, site)[6], "");
  // A positions text longer than its field is shown whole.
  PrefChangeRow wide = CodonChange(kPrefPolymorphic, 0.5f);
  wide.sites = {1234567, 1234568, 1234569};
  EXPECT_EQ(PrefChangeRowCells(1, wide)[1], " 1234567,1234568,1234569");
}

TEST_F(PrefTest, ShortGridsArePadded) {
  struct Case {
    int rows;
    std::int16_t min_rows;
    long grid_rows;
    int scroll_bars;
  };
  // The grid has one header row plus the larger of the change rows and the minimum: 3 rows with a
  // minimum of 20 give 21, and 25 rows give 26. Scroll bars appear when the changes exceed the
  // minimum.
  const Case cases[] = {{0, 20, 21, 0}, {3, 20, 21, 0}, {3, 2, 4, 2}, {25, 20, 26, 2}};
  for (const Case& c : cases) {
    MinGridRows = c.min_rows;
    // Change rows accumulate in PrefCodons, so each case starts from an empty state.
    PrefCodons = {};
    for (int i = 0; i < c.rows; ++i) AddPrefChangeRow(CodonChange(kPrefPolymorphic, 0.5f));
    const ResultGrid g = BuildPrefChangesGrid();
    EXPECT_EQ(g.rows, c.grid_rows) << c.rows;
    EXPECT_EQ(g.scroll_bars, c.scroll_bars) << c.rows;
    EXPECT_EQ(g.Cell(0, 1), "Positions");
    if (c.rows > 0) { EXPECT_EQ(g.Cell(c.rows, 0), FormatText(std::to_string(c.rows), "!@@@@@@")) << c.rows; }
    if (c.grid_rows > c.rows + 1) { EXPECT_EQ(g.Cell(c.rows + 1, 1), "") << c.rows; }
  }
}

TEST_F(PrefTest, FrequencyGridRowsByDesign) {
  // With five sequences, design 1 has a header and the derived counts 1 to 4. Design 2 adds a row
  // for count 5, the fixed changes.
  Set1SequenceCount = 5;
  AnalysisOptionB = 1;
  EXPECT_EQ(SetupPrefFrequencyGrid().rows, 5);
  AnalysisOptionB = 2;
  const ResultGrid g = SetupPrefFrequencyGrid();
  EXPECT_EQ(g.rows, 6);
  EXPECT_EQ(g.Cell(0, 1), "Unpreferred ");
}

TEST_F(PrefTest, ARowBeyondTheGridControlFails) {
  // The second row is refused when it is added, before a grid is built.
  ResultGridRowCapacity = 3;
  PrefCodons = {};
  AddPrefChangeRow(CodonChange(kPrefPolymorphic, 0.5f));
  EXPECT_THROW(AddPrefChangeRow(CodonChange(kPrefPolymorphic, 0.5f)), std::exception);
}

}  // namespace
}  // namespace velmo
