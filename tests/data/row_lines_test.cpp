// The one walk of the writers: the rows of a site-major matrix laid out at their places in the
// rows' text, against the one-cell rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "data/cell_symbols.hpp"
#include "data/data_model.hpp"
#include "data/row_lines.hpp"
#include "platform/error.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

class RowLinesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

// The symbols of many rows at once equal the one-cell rule, over seeded random matrices, symbol
// settings and site lists (ranges of 1, 15, 16 and 17 rows or sites and more, up to 300 rows, and
// lists of hundreds of sites), with row 1 inside the range or not, on one line or broken into
// lines, rows apart by more than their text; nothing outside the given places is written. The
// fixed row ranges lie around the 64 rows a writer lays out at a time: one short, a group, one
// over, two groups and more, ranges from rows past the first, ranges ending at the matrix's last
// row with its last site listed.
TEST_F(RowLinesTest, RowsOfSymbolsAgreeWithTheCellRule) {
  std::mt19937 gen(1102);
  const std::string common = "ACGT-?";
  const std::string rare = "NU.a\x80\xff ";
  struct RowRange {
    std::int32_t rows, first, last;
  };
  const std::vector<RowRange> ranges = {{31, 1, 31}, {32, 1, 32},  {33, 1, 33},  {64, 1, 64},  {70, 1, 70},
                                        {70, 2, 70}, {70, 5, 37},  {70, 17, 70}, {64, 33, 64}, {45, 3, 45},
                                        {90, 7, 90}, {48, 30, 48}, {40, 1, 17},  {63, 1, 63}, {65, 1, 65},
                                        {128, 1, 128}, {129, 1, 129}, {140, 2, 130}, {130, 66, 130},
                                        {300, 1, 300}, {300, 190, 300}};
  const int randomTrials = 400;
  for (int trial = 0; trial < randomTrials + 4 * static_cast<int>(ranges.size()); ++trial) {
    const bool fixed = trial >= randomTrials;
    const RowRange range = fixed ? ranges[static_cast<std::size_t>(trial - randomTrials) % ranges.size()] : RowRange{};
    FileGapChar[1] = gen() % 2 ? "-" : "~";
    FileMissingChar[1] = gen() % 2 ? "?" : "N";
    FileMatchChar[1] = gen() % 2 ? "." : "=";
    FileUseMatchChar[1] = static_cast<std::int16_t>(gen() % 2);
    FileIsRna[1] = static_cast<std::int16_t>(gen() % 3 == 0);
    const CellRule rule = CellRule::Nexus(1);
    const auto pick = [&](std::uint32_t limit) { return static_cast<std::int32_t>(1 + gen() % limit); };
    const std::int32_t n = fixed ? range.rows : trial < 40 ? 1 + trial % 20 : pick(70);
    const std::int32_t sites = pick(90);
    SiteMatrix<char> m(sites, n);
    for (std::int32_t s = 1; s <= sites; ++s) {
      const bool monomorphic = gen() % 4 == 0;  // many cells equal to the reference
      for (std::int32_t r = 1; r <= n; ++r) {
        const std::string& from = gen() % 20 == 0 ? rare : common;
        m(s, r) = monomorphic && r > 1 && gen() % 8 ? m(s, 1) : from[gen() % from.size()];
      }
    }
    // Some lists run over hundreds of sites.
    const std::int32_t wide = trial % 11 == 0 ? (trial % 3 == 0 ? 256 * (1 + trial % 2) : 200 + pick(500)) : 0;
    std::vector<std::int32_t> list(static_cast<std::size_t>(wide > 0 ? wide : trial % 7 == 0 ? 16 + trial % 3 : pick(60)));
    for (std::int32_t& site : list) site = pick(static_cast<std::uint32_t>(sites));
    if (trial % 2) std::sort(list.begin(), list.end());
    if (fixed && trial % 3 != 0) list.back() = sites;
    const auto count = static_cast<std::int32_t>(list.size());
    std::int32_t first = gen() % 3 == 0 ? 1 : pick(static_cast<std::uint32_t>(n));
    std::int32_t last = first + static_cast<std::int32_t>(gen() % static_cast<std::uint32_t>(n - first + 1));
    if (fixed) {
      first = range.first;
      last = range.last;
    }
    // Half the trials break the rows into lines (widths around 16 and longer, line
    // ends of one to three bytes, the first line partly filled); the line ends are the caller's.
    // A quarter of those leave more bytes after each line end (the other rows of an interleaved
    // block), some with no line end at all.
    struct {
      std::size_t width = 0, phase = 0, gap = 0;
    } lines;
    std::string lineEnd;
    if (fixed ? (trial - randomTrials) / static_cast<int>(ranges.size()) % 2 : (trial / 2) % 2) {
      static const std::vector<std::size_t> widths = {1, 5, 15, 16, 17, 31, 60, 70};
      lines.width = widths[gen() % widths.size()];
      lines.phase = gen() % lines.width;
      lineEnd = std::string("\r\n~").substr(0, 1 + gen() % 3);
      if (gen() % 4 == 0) {
        lines.gap = 1 + gen() % 40;
        if (gen() % 2) lineEnd.clear();
      }
    }
    const std::size_t skip = lineEnd.size() + lines.gap;
    const auto place = [&](std::int32_t i) {
      const auto at = static_cast<std::size_t>(i);
      return lines.width == 0 ? at : at + (lines.phase + at) / lines.width * skip;
    };
    const std::size_t stride = place(count) + lineEnd.size() + gen() % 5;
    std::string out(stride * static_cast<std::size_t>(last - first + 1) + 3, '#');
    std::string want(out.size(), '#');
    // The line ends laid out first, as the callers do; they stay as they are.
    for (std::int32_t r = first; r <= last; ++r)
      for (std::int32_t i = 1; i < count && lines.width > 0; ++i)
        if ((lines.phase + static_cast<std::size_t>(i)) % lines.width == 0)
          for (std::size_t b = 0; b < lineEnd.size(); ++b)
            out[static_cast<std::size_t>(r - first) * stride + place(i) - skip + b] =
                want[static_cast<std::size_t>(r - first) * stride + place(i) - skip + b] = lineEnd[b];
    std::vector<std::int32_t> rows(static_cast<std::size_t>(last - first + 1));
    std::iota(rows.begin(), rows.end(), first);
    LayOutRows({&m, list.data(), nullptr, 1, &rule}, 0, count, rows.data(), last - first + 1,
               {lines.width, lines.phase, skip}, out.data(), stride);
    for (std::int32_t r = first; r <= last; ++r)
      for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t site = list[static_cast<std::size_t>(i)];
        want[static_cast<std::size_t>(r - first) * stride + place(i)] = CellRule::Nexus(1).Symbol(m(site, r), m(site, 1), r == 1);
      }
    ASSERT_EQ(out, want) << "trial " << trial << ": " << n << " rows, " << count << " sites, rows " << first << "-"
                         << last;
  }
  // No rows or no sites write nothing; rows outside the matrix are refused.
  SiteMatrix<char> m(2, 3);
  const std::int32_t list[] = {1, 2}, rows[] = {1, 2, 3, 4};
  const CellRule rule = CellRule::Nexus(1);
  std::string out(8, '#');
  LayOutRows({&m, list, nullptr, 1, &rule}, 0, 2, rows, 0, {}, out.data(), 2);
  LayOutRows({&m, list, nullptr, 1, &rule}, 0, 0, rows, 3, {}, out.data(), 2);
  EXPECT_EQ(out, "########");
  EXPECT_THROW(LayOutRows({&m, list, nullptr, 1, &rule}, 0, 2, rows, 4, {}, out.data(), 2), RuntimeError);
}

}  // namespace
}  // namespace velmo
