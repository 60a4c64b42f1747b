/*
 * Sizes and fills the result tables and hands out the target that receives the output. A table's
 * cells and its per-row lists change size together, so that a row number valid in one is valid in
 * the others, and the row limit is checked before anything changes. Callers ask result_output() on
 * each use and get the in-memory target while none is installed.
 */
#include "shell/result_output.hpp"

#include <algorithm>

#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "platform/state.hpp"

namespace velmo {

long ResultGridRowCapacity = 2147483647L;
static StateReset reset_grid_capacity([] { ResultGridRowCapacity = 2147483647L; });

void ResultGrid::Resize(long new_rows, long new_cols) {
  if (new_rows > ResultGridRowCapacity) RaiseError(kErrGridRows);
  rows = new_rows;
  cols = new_cols;
  cells.assign(static_cast<std::size_t>(new_rows), std::vector<std::string>(static_cast<std::size_t>(new_cols)));
  col_widths.resize(static_cast<std::size_t>(new_cols), 0);
  fixed_alignment.resize(static_cast<std::size_t>(new_cols), -1);
  col_alignment.resize(static_cast<std::size_t>(new_cols), -1);
  row_heights.assign(static_cast<std::size_t>(new_rows), 0);
  mergeable_rows.assign(static_cast<std::size_t>(new_rows), 0);
  styles.clear();
}

void ResultGrid::SetRowCount(long new_rows) {
  if (new_rows > ResultGridRowCapacity) RaiseError(kErrGridRows);
  rows = new_rows;
  cells.resize(static_cast<std::size_t>(new_rows), std::vector<std::string>(static_cast<std::size_t>(cols)));
  row_heights.resize(static_cast<std::size_t>(new_rows), 0);
  mergeable_rows.resize(static_cast<std::size_t>(new_rows), 0);
  // Styles are keyed by (row, col), apart from the cells: going from 5 rows to 3 drops those of
  // rows 3 and 4, which would otherwise reappear on rows added later.
  std::erase_if(styles, [new_rows](const auto& entry) { return entry.first.first >= new_rows; });
}

void ResultGrid::AddRow() { SetRowCount(rows + 1); }

ResultGrid MakeWindowTable(long width, const std::vector<std::string>& headers, const std::vector<long>& col_widths,
                           std::vector<std::vector<std::string>> rows, GridPadding padding) {
  ResultGrid g;
  const long w = static_cast<long>(rows.size());
  // Were MinGridRows 20, 5 windows would give 21 rows with the first padding and 20 with the
  // second; 30 windows give 31 with both.
  const long all = padding == GridPadding::MinGridRowsOfData ? 1 + std::max<long>(w, MinGridRows)
                                                             : std::max<long>(1 + w, MinGridRows);
  g.Resize(all, static_cast<long>(headers.size()));
  g.width = width;
  g.fixed_cols = 2;
  g.col_widths = col_widths;
  g.scroll_bars = w >= MinGridRows ? 2 : 0;
  // Needs at least two headers, since columns 0 and 1 are set without a test.
  g.col_alignment[0] = g.col_alignment[1] = 3;
  for (std::size_t c = 0; c < headers.size(); ++c) g.cells[0][c] = headers[c];
  for (long r = 0; r < w; ++r) g.cells[static_cast<std::size_t>(r + 1)] = std::move(rows[static_cast<std::size_t>(r)]);
  return g;
}

namespace {
MemoryResultOutput& Memory() {
  static MemoryResultOutput memory;
  return memory;
}
// Not owned: the installer keeps the target alive until it installs another or nullptr.
ResultOutput* installed = nullptr;
}  // namespace

ResultOutput& result_output() { return installed != nullptr ? *installed : Memory(); }
void InstallResultOutput(ResultOutput* target) { installed = target; }

static StateReset reset_result_output([] {
  Memory().Clear();
  Memory().text_writes = 0;
  Memory().grid_fronts = 0;
});

}  // namespace velmo
