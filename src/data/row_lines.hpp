#pragma once
// The one walk of the writers of data files: the cells of a site-major matrix turned into the
// rows of text a file holds, a group of rows at a time down each site's column.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "data/cell_symbols.hpp"
#include "platform/array.hpp"

namespace velmo {

// The rows a writer lays out at a time: their cells of a site lie side by side in the site's
// column, so a group reads each column once for all its rows, and the text laid out at once is
// that of a group, not of the whole file.
inline constexpr std::int32_t kRowsAtATime = 64;

// The cells a writer turns into text: of the site-major matrix, at the listed sites, under the
// rule, the match symbol's reference being row `reference`'s cell (0: no reference), which keeps
// its own symbols. blank (may be null) marks, per listed site, a site read as a gap in every row.
struct MatrixCells {
  const SiteMatrix<char>* matrix = nullptr;
  const std::int32_t* sites = nullptr;
  const char* blank = nullptr;
  std::int32_t reference = 0;
  const CellRule* rule = nullptr;
};

// Where a row's cells stand in its text: after every `width` cells (0: never), the first line
// already holding `phase` characters, `skip` bytes (the line end, and what else stands between
// two lines) before the next cell.
struct CellPlaces {
  std::size_t width = 0;
  std::size_t phase = 0;
  std::size_t skip = 0;
};

// The symbols of the rows rows[0..count-1] (each 1..Sequences()) at the listed sites from..from+n-1
// (indices into cells.sites): the o-th row's cell at the i-th of them goes to its place in the
// row, out + o * stride + place(i). The bytes between them are the caller's.
void LayOutRows(const MatrixCells& cells, std::int32_t from, std::int32_t n, const std::int32_t* rows,
                std::int32_t count, const CellPlaces& places, char* out, std::size_t stride);

// Calls row(o, symbols) for o = 0..count-1 in order, symbols holding the n symbols of row rows[o]
// at the listed sites 0..n-1, valid during the call; the rows are laid out kRowsAtATime at a time.
void ForEachRowOfCells(const MatrixCells& cells, std::int32_t n, const std::int32_t* rows, std::int32_t count,
                       const std::function<void(std::int32_t, const char*)>& row);

}  // namespace velmo
