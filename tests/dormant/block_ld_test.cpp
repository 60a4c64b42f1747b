// The block-pair tables: r^2 and the distance of a pair, the lengths that fill the block tables,
// the row layouts of the three tools, exact means over long blocks, the failures, and the tools
// against the pair steps written plainly on random data.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "analyses/ld/linkage.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "dormant/block_ld.hpp"
#include "platform/format.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "seqsets/seqsets_fixture.hpp"
#include "shell/menu_model.hpp"
#include "shell/result_output.hpp"

namespace velmo {
namespace {

// Checks the block-pair linkage code in two ways: small numbers go straight to the r^2 and
// distance functions, and whole runs of the three tools work on made-up alignments. A run opens
// its alignment first, sets the mode and options in program-wide variables, calls the tool, and
// then reads the published grid, the recorded messages and the failure flags. Because that state
// is global, the fixture resets it around each test. The seven-block test takes its expected cells
// from a second, plain computation over the same global site data.
TEST(BlockPairValuesTest, RSquaredOfTwoSites) {
  const struct {
    const char* what;
    // Sequences with the first variant at one site, at the other, and at both, out of n. First
    // case: D = 3/6 - 3/6 * 3/6 = 0.25, and 0.25^2 / 0.5^4 = 1.
    std::int32_t a, b, both, n;
    float r2;
  } cases[] = {
      {"complete association: only AB and ab", 3, 3, 3, 6, 1.0f},
      {"nAB nab = nAb naB", 2, 2, 1, 4, 0.0f},
      {"complete repulsion: only Ab and aB", 3, 3, 0, 6, 1.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(BlockPairR2(c.a, c.b, c.both, c.n), c.r2) << c.what;
}

TEST(BlockPairValuesTest, DistanceLessTheMeanGapsRoundsHalvesToEven) {
  const struct {
    // A total over the sequences, divided by the 6 of them before it is taken off the raw
    // distance: 9 gives 10 - 1.5 = 8.5. The two halves go opposite ways, so neither plain half-up
    // nor half-down rounding would pass.
    std::int64_t gaps;
    std::int64_t distance;
  } cases[] = {{0, 10}, {3, 10}, {9, 8}, {6, 9}};  // 9.5 -> 10, 8.5 -> 8, 9 -> 9
  for (const auto& c : cases) EXPECT_EQ(BlockPairDistance(100, 110, c.gaps, 6), c.distance) << c.gaps;
}

class BlockLdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    // Set after the reset, so the reset cannot overwrite it.
    MinGridRows = 20;
  }
  void TearDown() override { ResetProgramState(); }
  // Sequences of `sites` sites, all A but for the given columns (site -> column of the n bases).
  static void Open(std::int32_t sites, const std::vector<std::pair<std::int32_t, std::string>>& columns, int n = 4) {
    std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(sites), 'A'));
    // Sites count from 1, string positions from 0. Each column needs at least n characters, and
    // when a site is listed twice the later column replaces the earlier one.
    for (const auto& [site, column] : columns)
      for (int q = 0; q < n; ++q) rows[static_cast<std::size_t>(q)][static_cast<std::size_t>(site - 1)] = column[static_cast<std::size_t>(q)];
    test::OpenAlignment(rows);
    ExtractSequenceSetForAnalysis(0);
    // Sized only once the alignment is open, because NumSites has to be that of the new data.
    SiteVariantPair.ReDim(NumSites);
    FindSiteVariantPairs();
  }
  [[nodiscard]] std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& m : host_.Messages()) out.push_back(m.text);
    return out;
  }
  RecordingHost host_;
};

TEST_F(BlockLdTest, TablesFillFromTheirLengths) {
  const struct {
    std::int32_t sites;
    bool eleven;
    std::int32_t last_of_last;  // 0: every block 0..0
  } cases[] = {{88716, true, 0}, {88717, true, 88717}, {17819, false, 0}, {17820, false, 17809}};
  // Each table is tried one site below the length it needs and exactly at it. The eleven-block
  // table ends on its last required site; the seven-block table ends at 17809, eleven sites before
  // the 17820 it asks for.
  for (const auto& c : cases) {
    // The length reaches the table functions through this global alone, so no alignment is opened
    // here.
    NumSites = c.sites;
    const BlockTable t = c.eleven ? SetFixedBlockTable11() : SetFixedBlockTable7();
    EXPECT_EQ(t.count, c.eleven ? 11 : 7);
    EXPECT_EQ(t.last.back(), c.last_of_last) << c.sites;
    // Blocks count from 1. A table that could not be filled still reports its full count, but its
    // bounds stay 0.
    EXPECT_EQ(t.first[1], c.last_of_last == 0 ? 0 : 1) << c.sites;
  }
}

// Blocks 1 and 11 with 150 used sites each, 22,500 pairs about 88,000 sites apart: the distance
// sum passes 10^9, where single-precision sums lose whole units. Block 1 holds sites 1..150 of
// the split 12|34, block 11 sites 88104..88253, half of them the split 13|24 (r^2 0 with 12|34),
// so the mean distance is 88178.5 - 75.5 = 88103 and the mean r^2 one half; blocks 2 to 10 hold
// one site each.
TEST_F(BlockLdTest, LongBlocksGiveExactMeans) {
  std::vector<std::pair<std::int32_t, std::string>> columns;
  for (std::int32_t s = 1; s <= 150; ++s) columns.emplace_back(s, "AAGG");
  // Of these 150 sites 75 are odd and match block 1 completely (r^2 1), and 75 are even (r^2 0),
  // hence the mean of 0.500.
  for (std::int32_t s = 88104; s <= 88253; ++s) columns.emplace_back(s, s % 2 ? "AAGG" : "AGAG");
  // One site per block is enough because this table pairs different blocks only and has no row for
  // a block with itself.
  for (std::int32_t first : {20764, 28813, 38638, 40988, 47418, 49407, 51300, 58452, 65692}) columns.emplace_back(first, "AAGG");
  Open(88717, columns);
  InternalMode = 8;
  host_.SetStatusText("Computing Linkage Disequilibrium... (1/2)");
  std::int16_t file = 0;
  ComputeBlockPairLinkageZnS(file);
  ASSERT_EQ(AnalysisFailed, 0) << (Messages().empty() ? "" : Messages()[0]);
  EXPECT_EQ(host_.StatusText(), "Computing Linkage Disequilibrium... (2/2)");
  EXPECT_EQ(GaugePercent(), 100);
  const ResultGrid* g = result_output().Grid();
  ASSERT_NE(g, nullptr);
  // A header and 11 * 10 / 2 = 55 block pairs. Block 1 with blocks 2 to 11 takes rows 1 to 10, so
  // the long pair is in row 10.
  EXPECT_EQ(g->rows, 56);
  EXPECT_EQ(g->scroll_bars, 2);
  EXPECT_EQ(g->Cell(10, 0), "    1");
  EXPECT_EQ(g->Cell(10, 1), "   11");
  EXPECT_EQ(g->Cell(10, 2), "88103.00");
  EXPECT_EQ(g->Cell(10, 3), "0.500");
  // Here the count is of block pairs, not of sites.
  EXPECT_EQ(LdSitesAnalyzed, 55);
  EXPECT_EQ(OutputHasGrid, 1);
}

TEST_F(BlockLdTest, DataShorterThanTheTableFailAtTheFirstRow) {
  // The expected message names the data file by this caption.
  MainMenu().SetCaption("cambio(0)", "short.fas");
  const struct {
    std::int16_t mode;
    std::int32_t sites;
  } cases[] = {{8, 88716}, {81, 88716}, {82, 17819}};
  for (const auto& c : cases) {
    host_.Clear();
    Open(c.sites, {{5, "AAGG"}, {9, "AGAG"}});
    InternalMode = c.mode;
    // The case before leaves the flag at 1, so it is cleared to let each case show its own
    // failure.
    AnalysisFailed = 0;
    std::int16_t file = 0;
    c.mode == 8 ? ComputeBlockPairLinkageZnS(file) : c.mode == 81 ? ComputeBlockPairLinkageZnSVariant(file) : ComputeBlockPairLinkageZnS7(file);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Input data file: short.fas\r\rInternal Error"}) << c.mode;
    EXPECT_EQ(AnalysisFailed, 1);
    EXPECT_EQ(LargeOutputDeclined, 1);
  }
}

// Only informative sites: a block whose two-variant sites are all singletons has none to use.
TEST_F(BlockLdTest, InformativeSitesOnABlockOfSingletonsFail) {
  MainMenu().SetCaption("cambio(0)", "single.fas");
  std::vector<std::pair<std::int32_t, std::string>> columns;
  const std::int32_t firsts[] = {1, 2377, 5379, 7379, 10320, 13319, 15320};
  for (std::int32_t first : firsts) {
    columns.emplace_back(first, first == 1 ? "AAAG" : "AAGG");
    // The second site gives every block a pair of its own, which the rows of a block with itself
    // need. In block 1 both sites are singletons.
    columns.emplace_back(first + 3, first == 1 ? "AGAA" : "AGAG");
  }
  Open(17820, columns);
  InternalMode = 82;
  // 1 leaves singleton sites out, which empties block 1; 0 lets them in.
  AnalysisOptionB = 1;
  std::int16_t file = 0;
  ComputeBlockPairLinkageZnS7(file);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Input data file: single.fas\r\rInternal Error"});
  EXPECT_EQ(AnalysisFailed, 1);
  // With every two-variant site used the same data fill the table.
  host_.Clear();
  AnalysisFailed = 0;
  AnalysisOptionB = 0;
  ComputeBlockPairLinkageZnS7(file);
  EXPECT_EQ(AnalysisFailed, 0);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(BlockLdTest, OutOfMemoryEndsTheRunNotTheProgram) {
  // Long enough for the table, so the run gets past the length check and reaches the allocation.
  Open(17820, {{5, "AAGG"}});
  InternalMode = 82;
  // Nothing in the test catches this, so the tool itself has to turn it into a message and the
  // failure flags.
  block_ld_hooks.before_allocation = [] { throw std::bad_alloc(); };
  std::int16_t file = 0;
  ComputeBlockPairLinkageZnS7(file);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].text.find("Out of memory") != std::string::npos, true);
  EXPECT_EQ(host_.Messages()[0].text.find("Exit"), std::string::npos);
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(LargeOutputDeclined, 1);
}

// The pair steps as the description gives them, character by character, the gaps summed from j
// to k; the sums as the tools keep them.
struct PlainSums {
  double r2 = 0;
  // Whole sites, as each pair is rounded before it is added; stays 0 for a block compared with
  // itself.
  std::int64_t distance = 0;
  std::int32_t pairs = 0;
};
// Returns sums, not means: the caller divides by the pairs, so there must be at least one. It
// reads the open alignment and AnalysisOptionB from the globals, which must still be as they were
// for the tool's run.
PlainSums PlainCompare(const BlockTable& t, int b1, int b2) {
  PlainSums sums;
  const auto used = [](std::int32_t s) { return SiteClassSet1(s) == 2 || (SiteClassSet1(s) == 1 && AnalysisOptionB == 0); };
  const std::int32_t n = Set1SequenceCount;
  // An unfilled block is 0..0; starting at 1 makes the loop empty instead of reading site 0.
  for (std::int32_t j = std::max(1, t.first[b1]); j <= t.last[b1]; ++j) {
    if (!used(j)) continue;
    // Within one block k starts after j, so a pair is counted once and no site meets itself.
    for (std::int32_t k = b1 == b2 ? j + 1 : std::max(1, t.first[b2]); k <= t.last[b2]; ++k) {
      if (!used(k)) continue;
      const char A = SiteVariantPair(j)[0], a = SiteVariantPair(j)[1], B = SiteVariantPair(k)[0], b = SiteVariantPair(k)[1];
      long long nAB = 0, nAb = 0, naB = 0, nab = 0;
      for (std::int32_t q = 1; q <= n; ++q) {
        const char x = Set1Matrix(j, q), y = Set1Matrix(k, q);
        if (x == A && y == B) ++nAB;
        else if (x == A && y == b) ++nAb;
        else if (x == a && y == B) ++naB;
        else if (x == a && y == b) ++nab;
      }
      // The narrowing to float here and in r is part of the arithmetic being matched; keeping
      // doubles could change a last printed digit. Which variant is called A does not matter,
      // since a swap only turns the sign of d and r is squared.
      const float d = static_cast<float>(static_cast<double>(nAB * nab - nAb * naB) / (static_cast<double>(n) * n));
      const double pA = static_cast<double>(nAB + nAb) / n, pa = static_cast<double>(naB + nab) / n;
      const double pB = static_cast<double>(nAB + naB) / n, pb = static_cast<double>(nAb + nab) / n;
      const float r = static_cast<float>(static_cast<double>(d) / std::pow(pA * pa * pB * pb, 0.5));
      sums.r2 += static_cast<double>(r * r);
      ++sums.pairs;
      if (b1 != b2) {
        double g = 0;
        // The end sites add nothing, as used sites are of class 1 or 2. With 9 sequences, 5 gaps
        // between sites 10 apart give 10 - 0.56 = 9.44, which counts as 9.
        for (std::int32_t s = j; s <= k; ++s)
          if (SiteClassSet1(s) == 5) g += SiteDiversitySet1(s);
        sums.distance += static_cast<std::int64_t>(std::nearbyint(static_cast<double>(k - j) - g / n));
      }
    }
  }
  return sums;
}

TEST_F(BlockLdTest, SevenBlockTableMatchesThePlainPairSteps) {
  std::mt19937 gen(11);
  const int n = 9;
  std::vector<std::pair<std::int32_t, std::string>> columns;
  // The block starts are needed to place the columns, so the length is set by hand before the
  // alignment exists.
  const BlockTable blocks = [] {
    NumSites = 17820;
    return SetFixedBlockTable7();
  }();
  for (int b = 1; b <= 7; ++b)
    for (int k = 0; k < 12; ++k) {
      std::string column(n, 'C');
      // An offset below 300 stays inside the block, as the starts lie at least 2,000 sites apart.
      const std::int32_t site = blocks.first[static_cast<std::size_t>(b)] + static_cast<std::int32_t>(gen() % 300);
      for (int q = 1; q < n; ++q)
        if (gen() % 3 == 0) column[static_cast<std::size_t>(q)] = 'T';
      // Sequence 0 keeps its C and one other sequence is forced to T, so the column has two
      // variants whatever the random draws gave.
      column[static_cast<std::size_t>(1 + gen() % (n - 1))] = 'T';
      // Columns 4 and 9 of each block get a gap, so that the distances have something to subtract.
      if (k % 5 == 4) column[static_cast<std::size_t>(gen() % n)] = '-';
      columns.emplace_back(site, column);
    }
  Open(17820, columns, n);
  InternalMode = 82;
  std::int16_t file = 0;
  ComputeBlockPairLinkageZnS7(file);
  ASSERT_EQ(AnalysisFailed, 0) << (Messages().empty() ? "" : Messages()[0]);
  const ResultGrid* g = result_output().Grid();
  ASSERT_NE(g, nullptr);
  // A header, 21 pairs of different blocks and 7 rows of a block with itself.
  ASSERT_EQ(g->rows, 29);
  EXPECT_EQ(g->Cell(0, 3), "ZnS_B");
  EXPECT_EQ(g->Cell(0, 4), "N.Comp");
  const BlockTable t = SetFixedBlockTable7();
  // Shared by the lambda and the loops, so the order of the rows is checked too: 1-1, 1-2 to 1-7,
  // 2-2 and so on.
  long row = 0;
  const auto block_row = [&](int b) {
    ++row;
    const PlainSums w = PlainCompare(t, b, b);
    EXPECT_EQ(g->Cell(row, 0), FormatText(CStr(b), "@@@@@"));
    EXPECT_EQ(g->Cell(row, 1), FormatText(CStr(b), "@@@@@"));
    EXPECT_EQ(g->Cell(row, 2), "   ---   ");
    EXPECT_EQ(g->Cell(row, 3), Format(w.r2 / w.pairs, "0.0000")) << row;
    EXPECT_EQ(g->Cell(row, 4), CStr(w.pairs));
  };
  for (int b1 = 1; b1 <= 6; ++b1) {
    block_row(b1);
    for (int b2 = b1 + 1; b2 <= 7; ++b2) {
      ++row;
      const PlainSums s = PlainCompare(t, b1, b2);
      EXPECT_EQ(g->Cell(row, 0), FormatText(CStr(b1), "@@@@@"));
      EXPECT_EQ(g->Cell(row, 1), FormatText(CStr(b2), "@@@@@"));
      EXPECT_EQ(g->Cell(row, 2), FormatText(Format(static_cast<float>(static_cast<double>(s.distance) / s.pairs), "0.00"), "@@@@@@@@@"));
      EXPECT_EQ(g->Cell(row, 2).size(), 9u);
      EXPECT_EQ(g->Cell(row, 3), Format(s.r2 / s.pairs, "0.0000")) << row;
      EXPECT_EQ(g->Cell(row, 4), CStr(s.pairs));
    }
  }
  // Block 7 has no later partner, so its own row closes the table outside the loop.
  block_row(7);
  EXPECT_EQ(row, 28);
}

TEST_F(BlockLdTest, AdjacentPairsTableHasElevenRowsInFifteen) {
  std::vector<std::pair<std::int32_t, std::string>> columns;
  NumSites = 88717;
  const BlockTable t = SetFixedBlockTable11();
  for (int b = 1; b <= 11; ++b) {
    columns.emplace_back(t.first[static_cast<std::size_t>(b)], "AAGG");
    columns.emplace_back(t.first[static_cast<std::size_t>(b)] + 2, "AGAG");
  }
  Open(88717, columns);
  InternalMode = 81;
  std::int16_t file = 0;
  ComputeBlockPairLinkageZnSVariant(file);
  ASSERT_EQ(AnalysisFailed, 0);
  const ResultGrid* g = result_output().Grid();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->rows, 15);
  EXPECT_EQ(g->scroll_bars, 0);
  EXPECT_EQ(g->width, 5500);
  EXPECT_EQ(g->Cell(0, 4), "ZnS_1#2");
  // Within a block r^2 0; between adjacent blocks two of the four pairs have r^2 1: the union's
  // six pairs average 2/6.
  EXPECT_EQ(g->Cell(1, 3), "0.000");
  EXPECT_EQ(g->Cell(1, 4), "0.333");
  EXPECT_EQ(g->Cell(11, 0), "   11");
  // The last block has no next one to pair with: dashes stand for partner and distance, and the
  // union's column stays empty.
  EXPECT_EQ(g->Cell(11, 1), "--");
  EXPECT_EQ(g->Cell(11, 2), "----");
  EXPECT_EQ(g->Cell(11, 3), "0.000");
  EXPECT_EQ(g->Cell(11, 4), "");
  // The eleven block rows end here; the rest of the 15 rows are padding.
  EXPECT_EQ(g->Cell(12, 0), "");
}

}  // namespace
}  // namespace velmo
