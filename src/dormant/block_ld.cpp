/*
 * Computes mean r^2 and mean distance between fixed blocks of sites and shows them as a grid. Each
 * public tool hands RunTool a block table, a row count and a function that writes the rows.
 * RunTool sets the shared run state, sizes the grid from LdSitesAnalyzed, builds one BlockPairs
 * from the data of set 1 and publishes the grid after the last row. BlockPairs keeps the used
 * sites as bit columns, so that a site pair costs a few word operations, and its sums become means
 * only in the row functions.
 */
#include "dormant/block_ld.hpp"

#include <cmath>
#include <exception>
#include <string>

#include "analyses/ld/linkage.hpp"
#include "analyses/ld/site_columns.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/byte_words.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "shell/menu_model.hpp"
#include "shell/result_output.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {

BlockLdHooks block_ld_hooks;

namespace {

// The source array counts blocks from 0 and the table from 1, hence the extra slot. Unless
// NumSites exceeds `above`, each block stays 0..0; BlockPairs then finds no site, and the first
// mean fails for want of pairs.
BlockTable MakeTable(std::int16_t count, std::int32_t above, const std::int32_t (*blocks)[2]) {
  BlockTable t;
  t.count = count;
  t.first.assign(static_cast<std::size_t>(count) + 1, 0);
  t.last.assign(static_cast<std::size_t>(count) + 1, 0);
  if (NumSites > above)
    for (std::int16_t b = 1; b <= count; ++b) {
      t.first[static_cast<std::size_t>(b)] = blocks[b - 1][0];
      t.last[static_cast<std::size_t>(b)] = blocks[b - 1][1];
    }
  return t;
}

// The sums of one comparison: r^2 in double and the whole-number distances in 64 bits, so that
// long blocks lose nothing; each mean is formed in double.
struct PairSums {
  double r2 = 0;
  std::int64_t distance = 0;
  // The divisor of both means. It also counts pairs within a block, for which distance stays 0.
  std::int32_t pairs = 0;
};

// A mean over the pairs of a comparison; none is a failure of the run (error 11).
float MeanOf(double sum, std::int32_t pairs) { return static_cast<float>(Divide(sum, static_cast<double>(pairs))); }

// Everything is read from the set 1 globals at construction; afterwards Compare only reads, so one
// object serves all the comparisons of a table.
class BlockPairs {
 public:
  explicit BlockPairs(const BlockTable& table) : n_(Set1SequenceCount) {
    if (block_ld_hooks.before_allocation) block_ld_hooks.before_allocation();
    // Two extra entries: index 0 is unused, and the one after the last block closes it, so that
    // begin_[b + 1] exists for each block.
    begin_.assign(static_cast<std::size_t>(table.count) + 2, 0);
    for (std::int16_t b = 1; b <= table.count; ++b) {
      begin_[static_cast<std::size_t>(b)] = sites_.size();
      for (std::int32_t s = table.first[static_cast<std::size_t>(b)]; s <= table.last[static_cast<std::size_t>(b)]; ++s) {
        // Skips the site 0 of an unfilled table, which is no site of the alignment.
        if (s < 1) continue;
        if (EntersLinkageRun(SiteClassSet1(s))) sites_.push_back(s);
      }
    }
    begin_[static_cast<std::size_t>(table.count) + 1] = sites_.size();
    columns_ = SiteColumns(sites_.size(), n_);
    // Has to follow the collection of sites_, whose final size fixes the number of columns. Column
    // k belongs to sites_[k], so both are addressed by the same index.
    for (std::size_t k = 0; k < sites_.size(); ++k)
      columns_.Mark(k, Set1Matrix.Site(sites_[k]), n_, SiteVariantPair(sites_[k])[0]);
    // The gaps of the class-5 sites, summed from site 1: one subtraction per pair.
    gaps_.assign(static_cast<std::size_t>(NumSites) + 1, 0);
    // The sum over j..k is gaps_[k] - gaps_[j - 1]. If the class-5 sites 4 and 6 have 3 and 2
    // gaps, gaps_[4] is 3 and gaps_[6] is 5, so sites 5 to 6 give 5 - 3 = 2.
    for (std::int32_t s = 1; s <= NumSites; ++s)
      gaps_[static_cast<std::size_t>(s)] =
          gaps_[static_cast<std::size_t>(s) - 1] +
          (SiteClassSet1(s) == 5 ? static_cast<std::int64_t>(SiteDiversitySet1(s)) : 0);
  }

  // Pairs of a used site of block b1 with a used site of block b2 (b1 < b2), or of two used sites
  // of block b1 (b2 = b1; no distances then).
  PairSums Compare(std::int16_t b1, std::int16_t b2) const {
    PairSums sums;
    const std::size_t a0 = begin_[static_cast<std::size_t>(b1)], a1 = begin_[static_cast<std::size_t>(b1) + 1];
    const std::size_t c0 = begin_[static_cast<std::size_t>(b2)], c1 = begin_[static_cast<std::size_t>(b2) + 1];
    const bool within = b1 == b2;
    const std::size_t words = columns_.Words();
    for (std::size_t a = a0; a < a1; ++a) {
      const std::uint64_t* x = columns_.Column(a);
      const std::int32_t ma = columns_.Marked(a);
      // Within a block the inner loop starts after `a`, so no site meets itself and no pair counts
      // twice: 4 sites give 6 pairs. Two different blocks of 4 and 3 sites give all 12.
      for (std::size_t c = within ? a + 1 : c0; c < c1; ++c) {
        const std::uint64_t* y = columns_.Column(c);
        // A bit set in both columns is a sequence carrying the major nucleotide at both sites. The
        // counting method is chosen outside the word loop and passed in as a template argument.
        const std::int32_t both = WithBitCounts([&]<BitCounts how>() {
          std::int64_t t = 0;
          for (std::size_t w = 0; w < words; ++w) t += CountSetBitsBy<how>(x[w] & y[w]);
          return static_cast<std::int32_t>(t);
        });
        const float r2 = BlockPairR2(ma, columns_.Marked(c), both, n_);
        sums.r2 += static_cast<double>(r2);
        ++sums.pairs;
        if (!within) {
          // The distance needs j < k. That holds because b1 < b2 and the blocks of both tables
          // ascend without overlapping.
          const std::int32_t j = sites_[a], k = sites_[c];
          sums.distance += BlockPairDistance(j, k, gaps_[static_cast<std::size_t>(k)] - gaps_[static_cast<std::size_t>(j) - 1], n_);
        }
      }
    }
    return sums;
  }

 private:
  std::int32_t n_;
  std::vector<std::int32_t> sites_;     // the used sites, block after block
  std::vector<std::size_t> begin_;      // block b: sites_[begin_[b] .. begin_[b + 1])
  SiteColumns columns_;                 // the major nucleotide of each used site
  // Indexed by site number, not by position in sites_; entry 0 is zero so that j = 1 needs no
  // special case.
  std::vector<std::int64_t> gaps_;
};

std::string Num5(long long v) { return FormatText(CStr(v), "@@@@@"); }

// LdSitesAnalyzed must already hold the row count of the tool. With 55 rows the grid gets 56, one
// for the headings; with 11 it gets the minimum of 15 and no scroll bars.
void SetupBlockLinkageGrid(ResultGrid& g) {
  const bool five = InternalMode == 81 || InternalMode == 82;
  const long rows = LdSitesAnalyzed < 15 ? 15 : static_cast<long>(LdSitesAnalyzed) + 1;
  g.Resize(rows, five ? 5 : 4);
  g.scroll_bars = LdSitesAnalyzed < 15 ? 0 : 2;
  g.width = five ? 5500 : 4300;
  g.fixed_cols = 2;
  for (long c = 0; c < g.cols; ++c) {
    g.col_widths[static_cast<std::size_t>(c)] = 1000;
    g.fixed_alignment[static_cast<std::size_t>(c)] = 3;
  }
  g.col_alignment[3] = 2;
  g.Cell(0, 0) = "Block#1";
  g.Cell(0, 1) = "Block#2";
  g.Cell(0, 2) = "Distance";
  g.Cell(0, 3) = InternalMode == 82 ? "ZnS_B" : "ZnS_1";
  // Column 4 exists only in the five-column modes, so its alignment and heading must stay under
  // this condition.
  if (five) {
    g.col_alignment[4] = 2;
    g.Cell(0, 4) = InternalMode == 82 ? "N.Comp" : "ZnS_1#2";
  }
}

// The calling order common to the tools, then the tool's rows.
void RunTool(std::int16_t& file, BlockTable (*make_table)(), std::int32_t rows_written,
             void (*rows)(const BlockTable&, const BlockPairs&, ResultGrid&)) {
  (void)file;  // the tools never write the large-table file
  try {
    const BlockTable table = make_table();
    // Set before the grid is built, since SetupBlockLinkageGrid takes its height from it.
    LdSitesAnalyzed = rows_written;
    ResultGrid grid;
    SetupBlockLinkageGrid(grid);
    PairwiseOutputMode = LargeOutputDeclined = LargeOutputFileFailed = 0;
    // A status text already present marks this table as the second stage of a longer run, so
    // "(2/2)" is added.
    host().SetStatusText(host().StatusText().empty() ? "Computing Linkage Disequilibrium..."
                                                     : "Computing Linkage Disequilibrium... (2/2)");
    SetGaugePercent(0);
    NoPairwiseComparisons = 0;
    OutputHasGrid = 1;
    // Built inside the try, so that a failed allocation ends in the handler below with its own
    // message.
    const BlockPairs pairs(table);
    rows(table, pairs, grid);
    // The grid stays local until each row is written; an exception on the way publishes no partial
    // table.
    result_output().SetGrid(grid);
  } catch (const std::exception& e) {
    AnalysisFailed = 1;
    if (ErrorNumberOf(e) == kErrOutOfMemory) {
      // The run ends, not the program: nothing of the session is lost.
      MsgBox(OutOfMemoryText(), MsgButtons::OK, MsgIcon::Critical, "Velmo");
    } else {
      MsgBox("Input data file: " + MainMenu().Caption("cambio(0)") + kCr + kCr + "Internal Error", MsgButtons::OK,
             MsgIcon::Exclamation, "Velmo");
    }
    LargeOutputDeclined = 1;
    CloseOutputWindows();
  }
}

// Multiplies before dividing, as integer division would otherwise give 0 until the last row: row 7
// of 55 gives 700 / 55 = 12.
void RaiseGaugeFor(long row, long of) { RaiseGauge(static_cast<int>(100 * row / of)); }

}  // namespace

BlockTable SetFixedBlockTable11() {
  static constexpr std::int32_t kBlocks[11][2] = {{1, 640},         {20764, 21357}, {28813, 29410}, {38638, 39195},
                                                  {40988, 41594},   {47418, 47963}, {49407, 49972}, {51300, 52686},
                                                  {58452, 59038},   {65692, 66256}, {88104, 88717}};
  // The bound is one below the end of the last block, 88717, so a filled table never reaches past
  // the last site.
  return MakeTable(11, 88716, kBlocks);
}

BlockTable SetFixedBlockTable7() {
  static constexpr std::int32_t kBlocks[7][2] = {{1, 2174},     {2377, 4534},   {5379, 7166}, {7379, 9604},
                                                 {10320, 12566}, {13319, 14581}, {15320, 17809}};
  // The table is filled from 17820 sites on (its last block ends at 17809).
  return MakeTable(7, 17819, kBlocks);
}

float BlockPairR2(std::int32_t a, std::int32_t b, std::int32_t both, std::int32_t n) {
  // A and B the major nucleotides of the two sites, a and b the minor ones.
  const std::int64_t nAB = both, nAb = a - both, naB = b - both, nab = static_cast<std::int64_t>(n) - a - b + both;
  const float r = ComputeTwoSiteLinkage(nAB, nAb, naB, nab, n).r;
  return r * r;
}

std::int64_t BlockPairDistance(std::int32_t j, std::int32_t k, std::int64_t gaps, std::int32_t n) {
  // For j = 100, k = 160, 35 gaps and 10 sequences: 60 - 3.5 = 56.5, which becomes 56. Halves go
  // to even through the default rounding mode, on which nearbyint depends.
  return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(k - j) - static_cast<double>(gaps) / n));
}

void ComputeBlockPairLinkageZnS(std::int16_t& file) {
  // 55 is 11 * 10 / 2, the number of block pairs. It sizes the grid and is the gauge's total, so
  // it must change with the table.
  RunTool(file, SetFixedBlockTable11, 55, [](const BlockTable& t, const BlockPairs& pairs, ResultGrid& g) {
    long row = 0;
    for (std::int16_t b1 = 1; b1 <= t.count - 1; ++b1)
      for (std::int16_t b2 = b1 + 1; b2 <= t.count; ++b2) {
        // Advanced before writing, because row 0 holds the headings.
        ++row;
        const PairSums s = pairs.Compare(b1, b2);
        // A pair of blocks with no site pair raises here, which ends the whole table and not just
        // this row.
        const float r2 = MeanOf(s.r2, s.pairs);
        const float distance = MeanOf(static_cast<double>(s.distance), s.pairs);
        g.Cell(row, 0) = Num5(b1);
        g.Cell(row, 1) = Num5(b2);
        g.Cell(row, 2) = Format(distance, "0.00");
        g.Cell(row, 3) = Format(r2, "0.000");
        RaiseGaugeFor(row, LdSitesAnalyzed);
      }
  });
}

void ComputeBlockPairLinkageZnSVariant(std::int16_t& file) {
  // Eleven rows: ten adjacent pairs and a closing row for the last block.
  RunTool(file, SetFixedBlockTable11, 11, [](const BlockTable& t, const BlockPairs& pairs, ResultGrid& g) {
    PairSums within_b = pairs.Compare(1, 1);
    long row = 0;
    for (std::int16_t b = 1; b <= t.count - 1; ++b) {
      ++row;
      const PairSums within_next = pairs.Compare(static_cast<std::int16_t>(b + 1), static_cast<std::int16_t>(b + 1));
      const PairSums between = pairs.Compare(b, static_cast<std::int16_t>(b + 1));
      const float r2_b = MeanOf(within_b.r2, within_b.pairs);
      // Pools the sums instead of averaging three means, so each site pair weighs the same. Blocks
      // of 3 and 2 sites give 3 + 1 + 6 = 10 pairs, exactly those of 5 sites taken together. The
      // count is added in 64 bits and then checked for the 32-bit range.
      const float r2_union = MeanOf(within_b.r2 + within_next.r2 + between.r2,
                                    CheckInt32(static_cast<long long>(within_b.pairs) + within_next.pairs + between.pairs));
      const float distance = MeanOf(static_cast<double>(between.distance), between.pairs);
      g.Cell(row, 0) = Num5(b);
      g.Cell(row, 1) = Num5(b + 1);
      g.Cell(row, 2) = Format(distance, "0.00");
      g.Cell(row, 3) = Format(r2_b, "0.000");
      g.Cell(row, 4) = Format(r2_union, "0.000");
      RaiseGaugeFor(row, 11);
      // The next block's own sums are carried over, so each block is compared with itself only
      // once.
      within_b = within_next;
    }
    // The last block has no neighbour: distance and partner are dashes, and the union column is
    // not written.
    ++row;
    g.Cell(row, 0) = Num5(t.count);
    g.Cell(row, 1) = "--";
    g.Cell(row, 2) = "----";
    g.Cell(row, 3) = Format(MeanOf(within_b.r2, within_b.pairs), "0.000");
  });
}

void ComputeBlockPairLinkageZnS7(std::int16_t& file) {
  // 28 rows: 21 pairs of 7 blocks and one row for each block.
  RunTool(file, SetFixedBlockTable7, 28, [](const BlockTable& t, const BlockPairs& pairs, ResultGrid& g) {
    // Each block's within-block values once (the same for every pair that shows them).
    std::vector<PairSums> within(static_cast<std::size_t>(t.count) + 1);
    std::vector<bool> done(within.size(), false);
    // A separate flag marks what is computed, since zero pairs is also a possible result. The
    // returned reference stays valid because `within` is never resized.
    const auto within_of = [&](std::int16_t b) -> const PairSums& {
      if (!done[static_cast<std::size_t>(b)]) {
        within[static_cast<std::size_t>(b)] = pairs.Compare(b, b);
        done[static_cast<std::size_t>(b)] = true;
      }
      return within[static_cast<std::size_t>(b)];
    };
    const auto block_row = [&](long row, std::int16_t b) {
      const PairSums& w = within_of(b);
      g.Cell(row, 0) = Num5(b);
      g.Cell(row, 1) = Num5(b);
      g.Cell(row, 2) = "   ---   ";
      // Divided in double without the narrowing to float of MeanOf; a block with fewer than two
      // used sites has no pairs and fails here.
      g.Cell(row, 3) = Format(Divide(w.r2, static_cast<double>(w.pairs)), "0.0000");
      g.Cell(row, 4) = CStr(static_cast<long long>(w.pairs));
    };
    long row = 0;
    for (std::int16_t b1 = 1; b1 <= t.count - 1; ++b1)
      for (std::int16_t b2 = b1 + 1; b2 <= t.count; ++b2) {
        ++row;
        // The block's own row goes before its first pair: row 1 is block 1, rows 2 to 7 are its
        // pairs, and row 8 is block 2.
        if (b2 == b1 + 1) {
          block_row(row, b1);
          ++row;
        }
        const PairSums s = pairs.Compare(b1, b2);
        const float distance = MeanOf(static_cast<double>(s.distance), s.pairs);
        g.Cell(row, 0) = Num5(b1);
        g.Cell(row, 1) = Num5(b2);
        g.Cell(row, 2) = FormatText(Format(distance, "0.00"), "@@@@@@@@@");
        g.Cell(row, 3) = Format(Divide(s.r2, static_cast<double>(s.pairs)), "0.0000");
        g.Cell(row, 4) = CStr(static_cast<long long>(s.pairs));
        RaiseGaugeFor(row, 28);
      }
    ++row;
    // b1 stops at 6, so block 7 gets its own row here, as row 28.
    block_row(row, t.count);
  });
}

static StateReset reset_block_ld_hooks([] { block_ld_hooks = {}; });

}  // namespace velmo
