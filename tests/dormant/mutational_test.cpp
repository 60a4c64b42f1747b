// The mutational-pattern analysis: site codes and counts by mode, the matrices, ratios and
// equilibrium frequencies worked by hand, the set-size refusals, the grid layout and the reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets_fixture.hpp"
#include "dormant/mutational.hpp"
#include "platform/format.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "seqsets/seqsets_fixture.hpp"
#include "shell/result_output.hpp"

namespace velmo {
namespace {

// Runs the whole analysis on small alignments held in memory. Options, chosen sets, region and
// results live in program-wide state, so that state is reset before and after a test, and a test
// that loops over cases resets it again between them.
class MutationalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    // Has to follow the reset and is repeated after the resets inside the loops. The row counts
    // expected in GridLayoutAndTrimByMode, 21 and 24, hold for this value.
    MinGridRows = 20;
  }
  void TearDown() override { ResetProgramState(); }
  // Columns of the intraspecific sequences (one text per site), with the close and the distant
  // outgroup's base at each site ("" for none); sets 1, 2 and 3 are chosen.
  void Run(int mode, const std::vector<std::string>& intra, const std::string& close, const std::string& distant = "",
           int positions = 3) {
    // The first column fixes the number of sequences. The other columns must be at least that
    // long, because the loop below reads column[q] for every q below n.
    const std::size_t n = intra.empty() ? 0 : intra[0].size();
    std::vector<std::string> rows(n);
    // Turns columns into rows: {"AAAG", "AAAA"} becomes the sequences AA, AA, AA and GA. The
    // outgroup texts are already rows with one base per site, so their length must equal the
    // number of columns.
    for (const std::string& column : intra)
      for (std::size_t q = 0; q < n; ++q) rows[q] += column[q];
    std::vector<int> members;
    for (std::size_t q = 1; q <= n; ++q) members.push_back(static_cast<int>(q));
    // The outgroup rows follow the n intraspecific ones, which gives the close outgroup number n +
    // 1 and the distant one n + 2. Both that number and set 3 count the close outgroup, so a
    // distant one may be passed only together with a close one.
    if (!close.empty()) rows.push_back(close);
    if (!distant.empty()) rows.push_back(distant);
    test::OpenAlignment(rows);
    test::AppendSet("intra", members);
    if (!close.empty()) test::AppendSet("close", {static_cast<int>(n) + 1});
    if (!distant.empty()) test::AppendSet("distant", {static_cast<int>(n) + 2});
    ChosenSet1 = 1;
    // An outgroup that is not given falls back to set 1, the intraspecific set.
    ChosenSet2 = close.empty() ? 1 : 2;
    ChosenSet3 = distant.empty() ? 1 : 3;
    AnalysisOptionA = static_cast<std::int16_t>(positions);
    AnalysisOptionB = static_cast<std::int16_t>(mode);
    // Sites are numbered from 1 and the region includes both ends. NumSites is read here, after
    // the alignment has been opened, so the region spans the new data.
    RegionStart = 1;
    RegionEnd = NumSites;
    RunMutationalPatternAnalysis();
  }
  [[nodiscard]] std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& m : host_.Messages()) out.push_back(m.text);
    return out;
  }
  RecordingHost host_;
};

// One site per case: its code and the counters and cells it moves.
TEST_F(MutationalTest, SiteCodesAndCountsByMode) {
  // P is the step from node O to the tips, F the step from A to O, and T the whole way from A to
  // the tips, as the report and grid headings name them.
  enum Matrix { P, F, T };
  struct CellValue {
    Matrix m;
    // Row i is the ancestral base and column j the derived one, with A at index 0 and G at 2. For
    // AAAAG with outgroup G the cell is {P, 2, 0, 1}: one change from G to A, although A is the
    // commoner base in the sample.
    int i, j, value;
  };
  // In mode 2 the outgroups place the change. With all A and G in both outgroups, the change from
  // G to A is fixed, so F and T count it at [2][0] and P gets an unchanged A. With close G but
  // distant A, the ancestor is A and the site counts as invariable. A gap in the distant outgroup
  // leaves the decision to the close one.
  const struct {
    const char* what;
    int mode;
    const char* intra;
    const char* close;
    const char* distant;
    // 10 marks an analysed site. A negative code marks an excluded one and goes with a single
    // counter raised to 1: -10 gaps, -21 unusable, -22 ambiguous, -23 multiple, -32
    // ambiguous_fixed.
    std::int16_t code;
    std::int32_t analysed, monomorphic, polymorphic, fixed, gaps, multiple, unusable, ambiguous, ambiguous_fixed;
    // Cells not listed here go unchecked, so a cell that must stay empty is listed with value 0,
    // as {P, 0, 2, 0} is to show that the change was not counted in the opposite direction.
    std::vector<CellValue> cells;
  } cases[] = {
      {"1: four A one G, outgroup G", 1, "AAAAG", "G", "", 10, 1, 0, 1, 0, 0, 0, 0, 0, 0, {{P, 2, 0, 1}, {P, 0, 2, 0}}},
      {"1: outgroup ? at a two-variant site", 1, "AAAAG", "?", "", -21, 0, 0, 0, 0, 0, 0, 1, 0, 0, {}},
      {"1: outgroup ? at a monomorphic site", 1, "AAAAA", "?", "", 10, 1, 1, 0, 0, 0, 0, 0, 0, 0, {{P, 0, 0, 1}}},
      {"1: outgroup T at an A/G site", 1, "AAAGG", "T", "", -22, 0, 0, 0, 0, 0, 0, 0, 1, 0, {}},
      {"1: a gap in the intraspecific data", 1, "AA-GG", "A", "", -10, 0, 0, 0, 0, 1, 0, 0, 0, 0, {}},
      {"1: three variants", 1, "ACGAA", "A", "", -23, 0, 0, 0, 0, 0, 1, 0, 0, 0, {}},
      {"2: distant A, close G at an A/G site", 2, "AAAGG", "G", "A", -22, 0, 0, 0, 0, 0, 0, 0, 1, 0, {}},
      {"2: distant -, close G: ancestral G", 2, "AAAGG", "G", "-", 10, 1, 0, 1, 0, 0, 0, 0, 0, 0,
       {{P, 2, 0, 1}, {F, 2, 2, 1}, {T, 2, 0, 1}}},
      {"2: distant and close carry neither variant", 2, "AAAGG", "T", "C", -21, 0, 0, 0, 0, 0, 0, 1, 0, 0, {}},
      {"2: all A, close G, distant G: fixed", 2, "AAAAA", "G", "G", 10, 1, 0, 0, 1, 0, 0, 0, 0, 0,
       {{F, 2, 0, 1}, {P, 0, 0, 1}, {T, 2, 0, 1}}},
      {"2: all A, close G, distant A: invariable", 2, "AAAAA", "G", "A", 10, 1, 1, 0, 0, 0, 0, 0, 0, 0,
       {{P, 0, 0, 1}, {F, 0, 0, 1}, {T, 0, 0, 1}}},
      {"2: all A, close G, distant T: three states", 2, "AAAAA", "G", "T", -32, 0, 0, 0, 0, 0, 0, 0, 0, 1, {}},
      {"2: three variants even with outgroups", 2, "ACGAA", "A", "A", -23, 0, 0, 0, 0, 0, 1, 0, 0, 0, {}},
      {"3: an A/G site with G first", 3, "GAAAA", "", "", 10, 1, 0, 1, 0, 0, 0, 0, 0, 0, {{P, 2, 0, 1}, {P, 0, 2, 0}}},
      {"3: three variants", 3, "ACGAA", "", "", -23, 0, 0, 0, 0, 0, 1, 0, 0, 0, {}},
  };
  for (const auto& c : cases) {
    ResetProgramState();
    MinGridRows = 20;
    Run(c.mode, {c.intra}, c.close, c.distant);
    ASSERT_EQ(AnalysisFailed, 0) << c.what << (Messages().empty() ? "" : ": " + Messages()[0]);
    const MutationalState& m = mutational;
    EXPECT_EQ(m.site_mask(1), c.code) << c.what;
    EXPECT_EQ(m.selected_sites, 1) << c.what;
    EXPECT_EQ(m.analysed_sites, c.analysed) << c.what;
    EXPECT_EQ(m.monomorphic_sites, c.monomorphic) << c.what;
    // Mode 2 keeps its polymorphic sites in a counter of its own; modes 1 and 3 share the other.
    EXPECT_EQ(c.mode == 2 ? m.polarized_polymorphic_sites : m.polymorphic_sites, c.polymorphic) << c.what;
    EXPECT_EQ(m.fixed_difference_sites, c.fixed) << c.what;
    EXPECT_EQ(m.gap_excluded_sites, c.gaps) << c.what;
    EXPECT_EQ(m.multiple_hit_count, c.multiple) << c.what;
    EXPECT_EQ(m.outgroup_unusable_count, c.unusable) << c.what;
    EXPECT_EQ(m.ambiguous_outgroup_count, c.ambiguous) << c.what;
    EXPECT_EQ(m.ambiguous_fixed_count, c.ambiguous_fixed) << c.what;
    for (const CellValue& v : c.cells) {
      const CountMatrix& counts = v.m == P ? m.polymorphism_counts : v.m == F ? m.fixed_counts : m.total_counts;
      EXPECT_EQ(counts[static_cast<std::size_t>(v.i)][static_cast<std::size_t>(v.j)], v.value) << c.what << " " << v.m << v.i << v.j;
    }
  }
}

// The first column would be analysed with code 10 under the default positions, as the first case
// above shows. Here the site is not even selected, so its mask stays 0 instead of taking a
// negative exclusion code.
TEST_F(MutationalTest, CodingPositionsOnAFileWithoutCodingRegionsAnalyseNothing) {
  Run(1, {"AAAAG", "AAAAA"}, "GA", "", 2);
  EXPECT_EQ(mutational.site_mask(1), 0);
  EXPECT_EQ(mutational.selected_sites, 0);
  EXPECT_EQ(mutational.analysed_sites, 0);
}

TEST(MutationalMatrixTest, WorkedMatricesRatiosAndFrequencies) {
  ResetProgramState();
  CountMatrix n{};
  // Row 0 has 2 changes in 10 sites and row 2 has 1 in 10, which gives rates of 0.2 and 0.1.
  // Divided by their sum, 0.3, they become the 2/3 and 1/3 expected below. The diagonal counts
  // matter because they enter the row totals.
  n[0][0] = 8, n[0][2] = 2, n[2][2] = 9, n[2][0] = 1;
  const RateMatrix m = BuildMutationalMatrix(n);
  EXPECT_DOUBLE_EQ(m[0][2], 2.0 / 3);
  EXPECT_DOUBLE_EQ(m[2][0], 1.0 / 3);
  EXPECT_EQ(m[0][1] + m[0][3] + m[1][0] + m[1][2] + m[1][3] + m[2][1] + m[2][3] + m[3][0] + m[3][1] + m[3][2], 0.0);
  // With no transversions there is nothing to divide by, and -1 stands for the missing ratio.
  EXPECT_EQ(TsTvRatio(n), -1);
  // At equilibrium the flows balance: e[0] * 2/3 = e[2] * 1/3, so e[2] is twice e[0], giving 0.333
  // and 0.667. The start is 10 of 20 sites for each of the two bases.
  ComputeEquilibriumFrequencies(m, {10, 0, 10, 0}, 20);
  // A reference into the shared state, so it must be read before the next
  // ComputeEquilibriumFrequencies call below overwrites the values.
  const BaseVector& e = mutational.equilibrium_frequencies;
  EXPECT_EQ(Format(e[0], "0.000") + Format(e[1], "0.000") + Format(e[2], "0.000") + Format(e[3], "0.000"),
            "0.3330.0000.6670.000");
  // One transversion against 2 + 1 transitions gives 3; the unchanged sites on the diagonal do not
  // count.
  n[0][1] = 1;
  EXPECT_EQ(TsTvRatio(n), 3);
  // A single substitution: its cell becomes 1 and the chain moves the whole share of its source.
  CountMatrix single{};
  single[1][3] = 4;
  const RateMatrix s = BuildMutationalMatrix(single);
  EXPECT_EQ(s[1][3], 1);
  ComputeEquilibriumFrequencies(s, {0, 5, 0, 0}, 5);
  EXPECT_EQ(mutational.equilibrium_frequencies, (BaseVector{0, 0, 0, 1}));
  ResetProgramState();
}

// The one-outgroup counts of tests/data/dormant/mutational.nex (all positions): the chain mixes,
// and numpy 1.24.2 (python3-numpy 1:1.24.2-1+deb12u1), tests/data/dormant/crosscheck/
// equilibrium_numpy.py, gives its stationary vector. The two-outgroup fixture's chains have
// absorbing bases (rows without a change), so they have no single stationary vector to compare.
TEST(MutationalMatrixTest, IterationReachesTheStationaryVectorOfAMixingChain) {
  ResetProgramState();
  CountMatrix n{};
  n[0] = {4, 0, 2, 1};
  n[1] = {1, 3, 0, 0};
  n[2] = {1, 0, 2, 1};
  n[3] = {0, 1, 1, 3};
  // The start vector holds the row sums of n, and 20 is their total.
  ComputeEquilibriumFrequencies(BuildMutationalMatrix(n), {7, 4, 4, 5}, 20);
  // These are 21, 16, 20 and 20 over 77. Base 0 shows the balance: it loses 21 * 3/7 = 9 and gains
  // 16 * 1/4 + 20 * 1/4 = 9.
  const double numpy[] = {0.2727272727, 0.2077922078, 0.2597402597, 0.2597402597};
  for (std::size_t b = 0; b < 4; ++b) EXPECT_NEAR(mutational.equilibrium_frequencies[b], numpy[b], 1e-6) << b;
  ResetProgramState();
}

TEST_F(MutationalTest, UnpolarizedMatrixAssumingEquilibriumAndTipContents) {
  // One A/G site (3 A, 1 G) and three monomorphic A sites.
  Run(3, {"AAAG", "AAAA", "AAAA", "AAAA"}, "");
  ASSERT_EQ(AnalysisFailed, 0);
  const MutationalState& m = mutational;
  // The variable site counts half for each variant, so A has (3 + 0.5) / 4 = 0.875 and G 0.5 / 4 =
  // 0.125. The two rates below balance these frequencies: 0.875 * 0.125 flows in both directions.
  EXPECT_EQ(m.equilibrium_frequencies, (BaseVector{0.875, 0, 0.125, 0}));
  EXPECT_DOUBLE_EQ(m.polymorphism_matrix[0][2], 0.125);
  EXPECT_DOUBLE_EQ(m.polymorphism_matrix[2][0], 0.875);
  // Here the variable site is weighted by the sample instead: A gets 3 + 3/4 and G gets 1/4, in
  // sites rather than as a fraction.
  EXPECT_EQ(m.tips_content, (BaseVector{3.75, 0, 0.25, 0}));
}

TEST_F(MutationalTest, SetSizeRefusals) {
  const std::string none = "There are 0 included sequences. Can't analyse the mutational pattern.";
  const std::string two = "Two or more sequences are needed in the intraspecific data to analyse the mutational pattern.";
  // The "0 included" message needs every set empty; an empty intraspecific set beside an outgroup
  // gets the "two or more" message. When both outgroups have the wrong size, only the close one is
  // reported. Mode 3 accepts two sequences and no outgroup.
  const struct {
    int mode;
    std::int32_t set1, set2, set3;
    std::string message;
  } cases[] = {
      {1, 0, 0, 0, none},
      {1, 1, 1, 0, two},
      {1, 0, 1, 0, two},
      {1, 5, 2, 0, "Only one sequence must be included as outgroup."},
      {2, 5, 2, 2, "Only one sequence must be included as close outgroup."},
      {2, 5, 1, 2, "Only one sequence must be included as distant outgroup."},
      {3, 0, 0, 0, none},
      {3, 1, 0, 0, two},
      {3, 2, 0, 0, ""},
  };
  for (const auto& c : cases) {
    // A refusal leaves its message and AnalysisFailed = 1 behind. Both are cleared so that the
    // comparisons below see this case alone.
    host_.Clear();
    AnalysisFailed = 0;
    // The check takes the set sizes as arguments but the mode from this option, so the option must
    // be set before the call.
    AnalysisOptionB = static_cast<std::int16_t>(c.mode);
    EXPECT_EQ(CheckMutationalSampleSizes(c.set1, c.set2, c.set3), c.message.empty());
    EXPECT_EQ(Messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    EXPECT_EQ(AnalysisFailed, c.message.empty() ? 0 : 1);
  }
}

TEST_F(MutationalTest, GridLayoutAndTrimByMode) {
  const struct {
    int mode;
    long rows;
    int bars;
  } cases[] = {{1, 21, 0}, {2, 24, 2}, {3, 21, 0}};
  for (const auto& c : cases) {
    ResetProgramState();
    MinGridRows = 20;
    Run(c.mode, {"AAAAG", "AAGGG", "CCCCC"}, c.mode == 3 ? "" : "GAC", c.mode == 2 ? "GAC" : "");
    ASSERT_EQ(AnalysisFailed, 0) << c.mode;
    const ResultGrid* g = result_output().Grid();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->rows, c.rows) << c.mode;
    EXPECT_EQ(g->scroll_bars, c.bars) << c.mode;
    EXPECT_EQ(g->width, 9810);
    EXPECT_EQ(g->fixed_rows, 0);
    EXPECT_EQ(OutputHasGrid, 0);
    // Mode 2 stacks three matrices eight rows apart. Rows 1, 9 and 17 are thin lines, with the
    // title of the third matrix just above its line in row 16, and rows 7 and 15 are the tall gaps
    // between tables. In the other modes row 1 is collapsed to height 0.
    if (c.mode == 2) {
      for (long r : {1, 9, 17}) EXPECT_EQ(g->row_heights[static_cast<std::size_t>(r)], 100) << r;
      for (long r : {7, 15}) EXPECT_EQ(g->row_heights[static_cast<std::size_t>(r)], 500) << r;
      EXPECT_EQ(g->grid_height, 6200);
      EXPECT_EQ(g->window_height, 7500);
      EXPECT_EQ(g->Cell(16, 0), "Nucleotide Substitution Matrix: [Total: A -> Tips]");
    } else {
      EXPECT_EQ(g->row_heights[1], 0);
    }
    EXPECT_EQ(g->row_heights[0], 225);
  }
}

TEST_F(MutationalTest, ReportsOfTheEdgeCases) {
  const struct {
    const char* what;
    int mode;
    std::vector<std::string> intra;
    const char* close;
    const char* distant;
    // Pieces of the report text. Many end in \r\n to pin the end of the line, so "Ratio: 0.00\r\n"
    // does not match a value written with four decimals. In the case without fixed differences,
    // the one A/C site is a transversion, giving 0 / 1 = 0.0000 for the polymorphism, while the
    // fixed differences must show no ratio at all.
    std::vector<std::string> present, absent;
  } cases[] = {
      {"nothing analysed", 1, {"AA-GG"}, "A", "", {" Total number of positions analyzed: 0\r\n"}, {"Nucleotide Content"}},
      {"every analysed site monomorphic", 1, {"AAAAA", "CCCCC"}, "AC", "",
       {"    Transversion/Transition Ratio: 0.00\r\n"}, {"Expected Nucleotide Frequency"}},
      {"two outgroups without fixed differences", 2, {"AAACC", "CCCCC"}, "AC", "AC",
       {"    Fixed Differences: 0\r\n", " Polymorphism. Nodes: O -> Tips\r\n    Transition/Transversion Ratio: 0.0000\r\n"},
       {" Fixed Differences. Nodes: A -> O\r\n    Transition/Transversion Ratio: ", "Transversion/Transition"}},
      {"all sites: the empty kind word", 3, {"AAAGG"}, "", "",
       {" Total number of positions: 1\r\n", " Total number of positions analyzed: 1\r\n", "Data: All Sites ========"}, {}},
      {"four listed sites stay on the label's line", 3, {"ACGAA", "ACGAA", "ACGAA", "ACGAA"}, "", "",
       {"       Sites with multiple substitutions: 1 2 3 4 \r\n"}, {}},
      {"five listed sites go to the next line", 3, {"ACGAA", "ACGAA", "ACGAA", "ACGAA", "ACGAA"}, "", "",
       {"       Sites with multiple substitutions: \r\n             1 2 3 4 5 \r\n"}, {}},
  };
  for (const auto& c : cases) {
    ResetProgramState();
    MinGridRows = 20;
    Run(c.mode, c.intra, c.close, c.distant);
    ASSERT_EQ(AnalysisFailed, 0) << c.what;
    const std::string text = result_output().Text();
    for (const std::string& p : c.present) EXPECT_NE(text.find(p), std::string::npos) << c.what << ": " << p << "\n" << text;
    for (const std::string& a : c.absent) EXPECT_EQ(text.find(a), std::string::npos) << c.what << ": " << a;
  }
}

TEST_F(MutationalTest, NothingAnalysedLeavesTheTrailerEmptyAndTheGridWithoutTables) {
  Run(3, {"AA-GG"}, "");
  ASSERT_EQ(AnalysisFailed, 0);
  EXPECT_EQ(TextOutputTrailer, "");
  const ResultGrid* g = result_output().Grid();
  ASSERT_NE(g, nullptr);
  for (const auto& row : g->cells)
    for (const std::string& cell : row) EXPECT_EQ(cell, "");
}

TEST_F(MutationalTest, ALargeCountIsWrittenWhole) {
  // One column per site, so this is 100000 sites of four A. The count has six digits and is beyond
  // the 16-bit range, so a narrower counter or a cut-off number would fail the search below.
  const std::vector<std::string> many(100000, "AAAA");
  Run(3, many, "");
  ASSERT_EQ(AnalysisFailed, 0);
  EXPECT_NE(TextOutputTrailer.find("    A <->  100000\r\n"), std::string::npos);
}

TEST_F(MutationalTest, GapRuleTwoAddsTheNote) {
  Run(3, {"AAAGG"}, "");
  EXPECT_EQ(result_output().Text().find("have been excluded"), std::string::npos);
  // The analysis is then called directly on the alignment and sets that Run left in place, so the
  // gap rule is the one thing changed. The note depends on the rule and not on the data: AAAGG has
  // no gap.
  GapExclusionMode(1) = 2;
  RunMutationalPatternAnalysis();
  EXPECT_NE(result_output().Text().find("\r\n Sites with alignment gaps in the complete data file have been excluded\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace velmo
