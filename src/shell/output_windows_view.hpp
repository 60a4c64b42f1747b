#pragma once
// What printing, saving and the session log read of the output windows: the report text of the
// text window, the cells of the result grid, the second grid and the gene-flow pair grid, a
// grid's Tag and its window's caption. The output windows implement it; tests install a fake.
// Texts are the stored bytes, never a re-encoding of what a widget shows.
#include <string>
#include <string_view>

namespace velmo {

class GridView {
 public:
  virtual ~GridView() = default;
  [[nodiscard]] virtual long Rows() const = 0;
  [[nodiscard]] virtual long Cols() const = 0;
  // The cell's bytes; only called with 0 <= row < Rows(), 0 <= col < Cols().
  [[nodiscard]] virtual std::string Cell(long row, long col) const = 0;
  [[nodiscard]] virtual std::string Tag() const = 0;
  [[nodiscard]] virtual std::string Caption() const = 0;
};

class OutputWindowsView {
 public:
  virtual ~OutputWindowsView() = default;
  // The whole report of the text window (empty when it is not loaded).
  [[nodiscard]] virtual std::string_view Text() const = 0;
  // The grids of the result window, the second grid window and the gene-flow pair window; null
  // when the window is not loaded.
  [[nodiscard]] virtual const GridView* ResultGrid() const = 0;
  [[nodiscard]] virtual const GridView* PolDivGrid() const = 0;
  [[nodiscard]] virtual const GridView* PermutationGrid() const = 0;
};

// The gene-flow pair window's grid: that window sets it while it is loaded and clears it when
// unloaded. The installed views answer PermutationGrid() with it.
void SetPairGridSource(const GridView* grid);
[[nodiscard]] const GridView* PairGridSource();

// The installed view (an empty one until the windows install theirs).
[[nodiscard]] OutputWindowsView& output_windows();
void InstallOutputWindows(OutputWindowsView* view);  // nullptr restores the empty view

}  // namespace velmo
