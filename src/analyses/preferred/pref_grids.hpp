#pragma once
// The two result grids of the preferred/unpreferred analysis: the changes grid (one row per
// classified change, in the grid window) and the frequency grid (per number of sample sequences
// carrying the derived state, the unpreferred and preferred changes, in the second grid window).
// The change rows are kept in the run state while the walks run and become the grid in one batch.
#include <cstdint>
#include <string>
#include <vector>

#include "analyses/preferred/pref_state.hpp"
#include "shell/result_output.hpp"

namespace velmo {

// The grid label of a change class ("NonSyn.", "Syn: P->U", ..., "NonCoding"; "" for another).
[[nodiscard]] std::string PrefChangeLabel(std::int16_t change_class);
// The seven cells of data row `number` (from 1).
[[nodiscard]] std::vector<std::string> PrefChangeRowCells(long number, const PrefChangeRow& row);
// The same cells written into `cells` (made seven), for a grid that makes its rows in place.
void WritePrefChangeRowCells(long number, const PrefChangeRow& row, std::vector<std::string>& cells);

// The changes grid laid out with its header and one empty row.
[[nodiscard]] ResultGrid SetupPrefChangesGrid();
// The frequency grid laid out: n rows for one outgroup (AnalysisOptionB 1), n + 1 otherwise.
[[nodiscard]] ResultGrid SetupPrefFrequencyGrid();

// Row k of the frequency grid in the run state: k (with " (Fixed)" when k = n), the unpreferred
// and the preferred count.
void WritePrefFrequencyRow(std::int32_t k, std::int32_t unpreferred, std::int32_t preferred);

// The changes grid from the run state's rows, without the empty last row, padded as a short grid.
[[nodiscard]] ResultGrid BuildPrefChangesGrid();
// A grid of fewer than MinGridRows rows gets MinGridRows + 1 rows and no scroll bar; any other a
// vertical scroll bar.
void PadShortPrefGrid(ResultGrid& grid);
// Both grids of the run state into the grid windows: the padded frequency grid, then the changes
// grid (whose window's placement places both).
void PublishPrefGrids();

}  // namespace velmo
