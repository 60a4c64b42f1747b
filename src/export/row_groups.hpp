#pragma once
// Whole rows of the included sequences as the flat data files and the sequential NEXUS matrix
// hold them, a group of rows at a time laid out from the site-major matrix straight into their
// lines.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace velmo {

struct CellRule;

// How a row stands in the file: `lead` bytes before its first cell (a name column the caller
// fills), then the cells in lines of `width` characters, each ended by `lineEnd`, the first line
// counting the last `phase` bytes of the lead among its characters. The last, shorter line gets
// `tail` after its cells and a line end; it is written when it holds a cell, a tail, or when
// `lastLineAlways` (an empty line after a row that fills its lines). `after` follows every row
// but the last (the empty line between two rows).
struct RowLines {
  std::size_t lead = 0;
  std::size_t phase = 0;
  std::size_t width = 0;
  std::string_view lineEnd;
  std::string_view tail;
  bool lastLineAlways = false;
  std::string_view after;
};

// Calls row(i, bytes, size) for the sequences i = 1..NumSequences in order: bytes holds the row
// as the file has it, sites 1..NumSites under the rule (row 1 the match symbol's reference), its
// first `lead` bytes for the caller to fill before it writes the `size` bytes. The rows are laid
// out kRowsAtATime at a time.
void ForEachLinedRow(const CellRule& rule, const RowLines& lines,
                     const std::function<void(std::int32_t, char*, std::size_t)>& row);

}  // namespace velmo
