#pragma once
// Linkage disequilibrium between fixed blocks of sites of one long alignment: for each compared
// pair of blocks the mean r^2 over the site pairs compared (ZnS) and the mean distance of those
// pairs, one row per comparison in the grid window. Three tables: every pair of 11 blocks, the
// adjacent pairs of the 11 blocks with the within-block values, and every pair of 7 blocks with a
// row per block. Reached from the Linkage Disequilibrium options when the internal mode selects
// them; the dialog has extracted set 1 and filled SiteVariantPair.
#include <cstdint>
#include <functional>
#include <vector>

namespace velmo {

// The block table in force: BlockCount blocks, block b from BlockFirstSite[b] to BlockLastSite[b]
// (index 0 unused). With data too short for the table every block is 0..0.
struct BlockTable {
  std::int16_t count = 0;
  std::vector<std::int32_t> first, last;
};
[[nodiscard]] BlockTable SetFixedBlockTable11();
[[nodiscard]] BlockTable SetFixedBlockTable7();

// r^2 of two two-variant sites from the counts of their major nucleotides (a, b), the sequences
// carrying both (both) and n: D and r in single precision, as the block tables take them.
[[nodiscard]] float BlockPairR2(std::int32_t a, std::int32_t b, std::int32_t both, std::int32_t n);
// The distance of a site pair j < k: (k - j) less the mean number of gaps over the class-5 sites
// from j to k (gaps = their sum), rounded to the nearest whole number, halves to even.
[[nodiscard]] std::int64_t BlockPairDistance(std::int32_t j, std::int32_t k, std::int64_t gaps, std::int32_t n);

// The three tools (InternalMode 8, 81 and 82). `file` is the caller's large-table file number; the
// tools never write to it. A failure shows its message, sets AnalysisFailed and
// LargeOutputDeclined and closes the output windows.
void ComputeBlockPairLinkageZnS(std::int16_t& file);
void ComputeBlockPairLinkageZnSVariant(std::int16_t& file);
void ComputeBlockPairLinkageZnS7(std::int16_t& file);

// Called before the tools allocate (tests make it raise).
struct BlockLdHooks {
  std::function<void()> before_allocation;
};
extern BlockLdHooks block_ld_hooks;

}  // namespace velmo
