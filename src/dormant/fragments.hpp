#pragma once
// The search for the longest runs of consecutive two-variant sites of set 1 that define at most a
// given number of haplotypes, and its report. A run (fragment) is numbered by flagged site, so
// sites of other classes between two flagged sites do not break it. Counts, lengths and indices
// are 32-bit, so a long region is searched whole.
#include <cstdint>
#include <utility>
#include <vector>

namespace velmo {

// The flagged sites of a search: their alignment site numbers and, per sequence, the nucleotide
// codes (0 to 3) at the flagged sites, one row of m codes per sequence.
struct FlaggedSites {
  std::int32_t n = 0;                    // sequences
  std::vector<std::int32_t> positions;   // alignment site of flagged site i at [i - 1], ascending
  std::vector<std::uint8_t> codes;       // sequence q (0-based), flagged site i: [q * m + i - 1]
  [[nodiscard]] std::int32_t Count() const { return static_cast<std::int32_t>(positions.size()); }
};

struct FragmentResult {
  std::int32_t greatest = 0;                                  // MaxContiguousSites
  std::vector<std::pair<std::int32_t, std::int32_t>> fragments;  // first and last flagged site (from 1)
};

// The flagged sites of RegionStart..RegionEnd (classes 1 and 2 of SiteClassSet1) with the codes
// of Set1Matrix rows 1..Set1SequenceCount.
[[nodiscard]] FlaggedSites BuildSegregatingSiteCodeMatrix();
// The number of haplotypes over flagged sites first..last (from 1, first <= last).
[[nodiscard]] std::int32_t CountHaplotypesInSiteWindow(const FlaggedSites& sites, std::int32_t first, std::int32_t last);
// Every start's longest fragment within `target` haplotypes, kept when it is the greatest; the
// fragments in order of their first site. A target below 2 gives length 0 and no fragment.
[[nodiscard]] FragmentResult FindMaxContiguousSegregatingSites(const FlaggedSites& sites, std::int32_t target);
// The run: flags, codes, search and the report in the text window (replacing its text). A failure
// shows "Error Searching Haplotypes. MX" and sets AnalysisFailed.
void ReportContiguousSegregatingFragments(std::int32_t& target);

}  // namespace velmo
