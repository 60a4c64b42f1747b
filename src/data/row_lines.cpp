#include "data/row_lines.hpp"

#include <algorithm>
#include <vector>

#include "platform/error.hpp"

namespace velmo {

void LayOutRows(const MatrixCells& cells, std::int32_t from, std::int32_t n, const std::int32_t* rows,
                std::int32_t count, const CellPlaces& places, char* out, std::size_t stride) {
  const SiteMatrix<char>& m = *cells.matrix;
  // The rule and the reference row kept here: the bytes written cannot change them, so they are
  // not read again for every cell.
  const CellRule rule = *cells.rule;
  const std::int32_t referenceRow = cells.reference;
  for (std::int32_t o = 0; o < count; ++o)
    if (rows[o] < 1 || rows[o] > m.Sequences()) RaiseError(kErrSubscript);
  if (cells.reference > m.Sequences()) RaiseError(kErrSubscript);
  if (count < 1) return;
  // The reference row's place among the rows (count: not among them).
  const std::int32_t referenceAt = static_cast<std::int32_t>(std::find(rows, rows + count, referenceRow) - rows);
  // The next cell's place in the row, and the cells its line already holds.
  std::size_t place = 0, inLine = places.width > 0 ? places.phase % places.width : 0;
  for (std::int32_t i = from; i < from + n; ++i) {
    const char* const column = m.Site(cells.sites[i]);
    char* const to = out + place;
    // A hint that changes no byte: the group's cells of the column eight sites on. The columns
    // lie a whole sequence apart, too far for the processor to see them coming, so without it the
    // walk waits on memory at every site (measured: the export of 1,000 x 200,000 takes half as
    // long again without it).
    if (i + 8 < from + n) {
      const char* const ahead = m.Site(cells.sites[i + 8]);
      __builtin_prefetch(ahead + rows[0]);
      __builtin_prefetch(ahead + rows[count - 1]);
    }
    const char reference = referenceRow >= 1 ? column[referenceRow] : '-';
    if (cells.blank != nullptr && cells.blank[i] != 0) {
      const char gap = rule.Plain('-');
      for (std::int32_t o = 0; o < count; ++o) to[static_cast<std::size_t>(o) * stride] = gap;
    } else {
      for (std::int32_t o = 0; o < count; ++o) to[static_cast<std::size_t>(o) * stride] = rule.Symbol(column[rows[o]], reference, false);
      // The reference row keeps its own symbol.
      if (referenceAt < count) to[static_cast<std::size_t>(referenceAt) * stride] = rule.Symbol(reference, reference, true);
    }
    ++place;
    if (places.width > 0 && ++inLine == places.width) {
      inLine = 0;
      place += places.skip;
    }
  }
}

void ForEachRowOfCells(const MatrixCells& cells, std::int32_t n, const std::int32_t* rows, std::int32_t count,
                       const std::function<void(std::int32_t, const char*)>& row) {
  const std::size_t width = static_cast<std::size_t>(std::max(n, 0));
  std::vector<char> group(static_cast<std::size_t>(std::min(count, kRowsAtATime)) * width + 1);
  for (std::int32_t o0 = 0; o0 < count; o0 += kRowsAtATime) {
    const std::int32_t k = std::min(kRowsAtATime, count - o0);
    LayOutRows(cells, 0, n, rows + o0, k, {}, group.data(), width);
    for (std::int32_t o = 0; o < k; ++o) row(o0 + o, group.data() + static_cast<std::size_t>(o) * width);
  }
}

}  // namespace velmo
