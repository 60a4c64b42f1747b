#pragma once
// What the analyses write into the output windows: the report text of the text window ("Output.
// Text", Text1) and the table of the grid window ("Output. Grid", Grid1). A report replaces the
// text or appends to it in one assignment per step; a table is laid out and filled in one batch.
// The windows install their own target; until then (and in tests) the text and the table are kept
// in memory, and unloading the text or grid window (ResetOutputForNewAnalysis,
// CloseOutputWindows) empties them.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace velmo {

// A result table as the grid window shows it: sizes in twips, the grid's alignment codes (0 left
// top, 1 left centre, 3 centre top, 6 right top, 7 right centre; -1 keeps the grid's default,
// numbers right and text left), scroll bars 0 none, 2 vertical, 3 both.
struct ResultGrid {
  // A cell drawn apart from its column: background colour 0xRRGGBB (-1 the grid's) and alignment
  // code (-1 the column's).
  struct CellStyle {
    long back = -1;
    int alignment = -1;
    bool operator==(const CellStyle&) const = default;
  };
  long width = 0;
  long rows = 0;
  long cols = 0;
  long fixed_rows = 1;
  long fixed_cols = 0;
  long row_height = 225;          // of every row; 0 keeps the grid's default height
  std::vector<long> row_heights;  // per row, where not 0 (Resize clears them)
  std::vector<char> mergeable_rows;  // per row, 1: the row merges as the grid's free merging does
  std::map<std::pair<long, long>, CellStyle> styles;  // by (row, col)
  std::vector<long> col_widths;
  std::vector<int> fixed_alignment;
  std::vector<int> col_alignment;
  int scroll_bars = 0;
  std::vector<std::vector<std::string>> cells;  // [row][col], rows x cols
  std::string tag;                              // the grid window's Tag text
  long window_height = 0;  // of the grid window; 0 keeps the window's own
  long grid_height = 0;    // of the grid control; 0 keeps the control's own
  // Where the grid window goes after PlaceResultsGridWindow; -1 keeps the placement.
  long window_top = -1;
  long window_left = -1;
  // A column of row markers (the picture store's plain marker in rows 1 to marker_rows, the
  // selected one in row marker_selected); -1 none.
  long marker_col = -1;
  long marker_rows = 0;
  long marker_selected = 0;

  // Re-dimensions to rows x cols with empty cells and default column settings; more rows than
  // ResultGridRowCapacity raise error 30009, as the grid control does.
  void Resize(long new_rows, long new_cols);
  // One more empty row at the end, the others kept (error 30009 past ResultGridRowCapacity).
  void AddRow();
  // Changes the number of rows, keeping the cells, heights, marks and styles of the rows that stay.
  void SetRowCount(long new_rows);
  [[nodiscard]] CellStyle& Style(long row, long col) { return styles[{row, col}]; }
  [[nodiscard]] std::string& Cell(long row, long col) { return cells.at(row).at(col); }
  [[nodiscard]] const std::string& Cell(long row, long col) const { return cells.at(row).at(col); }
  bool operator==(const ResultGrid&) const = default;
};

// The most rows a grid window's control holds (settable, so that tests can reach the limit).
extern long ResultGridRowCapacity;

class ResultOutput {
 public:
  virtual ~ResultOutput() = default;
  [[nodiscard]] virtual std::string Text() const = 0;
  // Replaces the text (loading the text window when it is not loaded).
  virtual void SetText(const std::string& text) = 0;
  // The same with a text the caller gives up (a long report is not held twice).
  virtual void TakeText(std::string text) { SetText(text); }
  // Adds a block at the end of the text, in one assignment.
  virtual void Append(const std::string& block) { SetText(Text() + block); }
  // Shows the table in the grid window (loading it, placed by PlaceResultsGridWindow).
  virtual void SetGrid(const ResultGrid& grid) = 0;
  [[nodiscard]] virtual const ResultGrid* Grid() const = 0;
  // Brings the grid window in front of the other output windows (when it is shown).
  virtual void BringGridToFront() {}
  // The second grid window ("Output.PolDiv", Grid1), for the outputs with two tables.
  virtual void SetSecondGrid(const ResultGrid& grid) = 0;
  [[nodiscard]] virtual const ResultGrid* SecondGrid() const = 0;
  virtual void BringSecondGridToFront() {}
  // Sends the text window behind the other output windows.
  virtual void SendTextToBack() {}
  // Rewrites the codon table of the second grid window (its 16 x 4 cells, its caption and its
  // panel's caption), which lays itself out for the codon table when it opens.
  virtual void SetCodonTable(const std::string& caption, const std::string& panel,
                             const std::vector<std::vector<std::string>>& cells) = 0;
  // The windows were unloaded: nothing is shown any more.
  virtual void Clear() = 0;
};

// How a window table shorter than MinGridRows is padded with blank rows: to MinGridRows data
// rows under the header (MinGridRows + 1 rows in all), or to MinGridRows rows in all.
enum class GridPadding { MinGridRowsOfData, MinGridRowsInAll };
// A window table with the header row: the given width, columns and widths, rows of 225 twips, 2
// fixed columns, every fixed cell centred and the first two columns centred; `rows` holds the
// cells of the W windows, then blank rows as `padding` says. It has a vertical scroll bar exactly
// when W >= MinGridRows.
[[nodiscard]] ResultGrid MakeWindowTable(long width, const std::vector<std::string>& headers,
                                         const std::vector<long>& col_widths,
                                         std::vector<std::vector<std::string>> rows,
                                         GridPadding padding = GridPadding::MinGridRowsOfData);

// The installed target (the in-memory one until the windows install theirs).
[[nodiscard]] ResultOutput& result_output();
void InstallResultOutput(ResultOutput* target);  // nullptr restores the in-memory one

// Shorthands.
inline void AppendOutputText(const std::string& block) { result_output().Append(block); }

// The in-memory target.
class MemoryResultOutput final : public ResultOutput {
 public:
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override { text_ = text; ++text_writes; }
  void TakeText(std::string text) override {
    text_ = std::move(text);
    ++text_writes;
  }
  void SetGrid(const ResultGrid& grid) override { grid_ = grid; has_grid_ = true; }
  const ResultGrid* Grid() const override { return has_grid_ ? &grid_ : nullptr; }
  void SetSecondGrid(const ResultGrid& grid) override { second_ = grid; has_second_ = true; }
  const ResultGrid* SecondGrid() const override { return has_second_ ? &second_ : nullptr; }
  void SetCodonTable(const std::string& caption, const std::string& panel,
                     const std::vector<std::vector<std::string>>& cells) override {
    codon_caption = caption;
    codon_panel = panel;
    codon_cells = cells;
  }
  void Clear() override {
    text_ = std::string();  // its storage too: a long report is not kept after the windows close
    grid_ = second_ = {};
    has_grid_ = has_second_ = false;
    codon_caption.clear();
    codon_panel.clear();
    codon_cells.clear();
  }
  void BringGridToFront() override { ++grid_fronts; }
  // Calls counted since the program state was last reset; Clear (the windows unloaded) is one
  // of the calls a run makes, so it leaves the counts.
  int text_writes = 0;
  int grid_fronts = 0;
  std::string codon_caption;
  std::string codon_panel;
  std::vector<std::vector<std::string>> codon_cells;

 private:
  std::string text_;
  ResultGrid grid_, second_;
  bool has_grid_ = false, has_second_ = false;
};

}  // namespace velmo
