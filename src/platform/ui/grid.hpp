#pragma once
// The grids: FlexGrid, the output grid (rows, columns, fixed rows and columns, row heights and
// column widths in twips, alignments per column and per cell, the text matrix, cell colours,
// merging of equal neighbours), and DataGrid, the plain grid of the data views. Row and Col are
// the current cell; the Cell* setters act on it. Click fires with Row and Col set to the cell.
#include <QFont>
#include <QHash>
#include <QString>
#include <QTableWidgetItem>
#include <string>
#include <vector>

#include "platform/ui/control.hpp"

class QTableWidget;

namespace velmo::ui {

// Every cell shows whole: a column widens to its widest cell, and a number padded with blanks
// shows without them (TextMatrix gives the text as shown).
//
// Cell alignments as the grid codes them: 0 left-top, 1 left-centre, 2 left-bottom, 3 centre-top,
// 4 centre-centre, 5 centre-bottom, 6 right-top, 7 right-centre, 8 right-bottom, 9 general
// (text left, numbers right).
class Grid : public Control {
 public:
  Grid(Container& parent, std::string name, int index = -1);
  // While a Batch lives the grid draws nothing, so that a table laid out and written cell by cell
  // (row heights, texts) is drawn once, when the batch ends, instead of being placed anew after each
  // change.
  class Batch {
   public:
    explicit Batch(Grid& grid);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Grid& grid_;
    bool was_enabled_;
  };
  void SetRows(int n);
  void SetCols(int n);
  [[nodiscard]] int Rows() const;
  [[nodiscard]] int Cols() const;
  void SetFixedRows(int n);
  void SetFixedCols(int n);
  [[nodiscard]] int FixedRows() const { return fixed_rows_; }
  [[nodiscard]] int FixedCols() const { return fixed_cols_; }
  void SetRowHeight(int row, int twips);
  void SetColWidth(int col, int twips);
  [[nodiscard]] int RowHeight(int row) const;
  [[nodiscard]] int ColWidth(int col) const;
  void SetColAlignment(int col, int code);
  // The alignment of the column's cells in the fixed rows (its header); 9 until set.
  void SetFixedAlignment(int col, int code);
  // The alignment code a cell is drawn with (9 stands for the general alignment, text left and
  // numbers right, only while the cell is empty).
  [[nodiscard]] int CellAlignment(int row, int col) const;
  void SetTextMatrix(int row, int col, const std::string& text);
  [[nodiscard]] std::string TextMatrix(int row, int col) const;
  void SetRow(int row) { row_ = row; }
  void SetCol(int col) { col_ = col; }
  [[nodiscard]] int Row() const { return row_; }
  [[nodiscard]] int Col() const { return col_; }
  void SetText(const std::string& text) { SetTextMatrix(row_, col_, text); }
  [[nodiscard]] std::string Text() const { return TextMatrix(row_, col_); }
  void SetCellAlignment(int code);
  void SetCellBackColor(const QColor& c);
  void SetCellForeColor(const QColor& c);
  void SetGridFont(const std::string& name, double points);
  void SetScrollBars(bool on);
  // Whether the grid shows a vertical scroll bar: its rows do not all fit in its height.
  [[nodiscard]] bool VerticalScrollBarShown() const;
  void Clear();
  // Rows as the grid shows them, cells separated by tabs; with colours, each cell is followed by
  // its background and text colours ("A #ffff00/#ff0000"; "-" for a colour never set).
  [[nodiscard]] std::vector<std::string> ShownRows(bool colours = false) const;
  // The width in pixels of the area that shows the cells: the grid's inside, less the vertical
  // scroll bar when its rows need one.
  [[nodiscard]] int CellsAreaWidth() const;
  // Widens the grid (and what holds it) so that every column shows whole beside the scroll bar.
  void WidenToColumns();
  // The pixels a cell's text takes as the grid draws it: its widest line in the cell's font, the
  // exact advance rounded up (the drawing cuts a text wider than its room by a fraction); blanks at
  // a line's end take none.
  [[nodiscard]] int CellTextWidth(int row, int col) const;
  // The room a cell gives its text: the cell (a merged cell: the columns it covers) less the text
  // margins on both sides, its picture and the grid line.
  [[nodiscard]] int CellTextRoom(int row, int col) const;
  [[nodiscard]] QTableWidget* Table() const { return table_; }
  std::string UserClick() override;
  // Clicks the cell "ROW COL".
  std::string UserSet(const std::string& value) override;

 protected:
  QTableWidget* table_;
  QTableWidgetItem* Cell(int row, int col) const;
  void Restyle();
  // Widens the column to the text of the cell (row, col), which is `it` (a column drawn 0 or 1
  // pixel wide stays hidden). The callers name the row: the table finds an item's row only by
  // looking for it, which made filling a grid take time growing with the square of its rows.
  void FitColumnTo(QTableWidgetItem* it, int row, int col);
  [[nodiscard]] int CellExtra(const QTableWidgetItem& it) const;
  // Rows marked mergeable (FlexGrid::MergeRow): their columns do not widen to a text as it is
  // written; the merge fits them.
  std::vector<bool> mergeable_rows_;
  [[nodiscard]] bool RowMergeable(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < mergeable_rows_.size() && mergeable_rows_[static_cast<std::size_t>(row)];
  }

 private:
  // Sets the item's alignment from its code (9: numbers right, other texts left).
  void Align(QTableWidgetItem* it, int code) const;
  [[nodiscard]] static Qt::Alignment AlignmentOf(const QString& text, int code);
  // A new cell of this text and alignment, copied from a cell that has them (which shares its
  // list of values until the text is set: a table of many cells makes fewer allocations).
  QTableWidgetItem* NewItem(const QString& text, Qt::Alignment alignment);
  std::vector<QTableWidgetItem> prototypes_;
  int fixed_rows_ = 1, fixed_cols_ = 1;
  int row_ = 1, col_ = 1;
  [[nodiscard]] int AlignmentCode(int row, int col) const;
  std::vector<int> col_align_;
  std::vector<int> fixed_align_;
  std::vector<bool> collapsed_;
  // The advances of the lines measured in the grid's own font (the cells without a font of their
  // own), so that a text written in many cells is shaped once; reset when the font or the
  // resolution it was measured at changes.
  [[nodiscard]] qreal LineAdvance(const QString& line) const;
  mutable QHash<QString, qreal> advances_;
  mutable QFont advances_font_;
  mutable int advances_dpi_ = 0;
};

class FlexGrid : public Grid {
 public:
  using Grid::Grid;
  // Merges neighbouring cells of equal text in a row. A row marked mergeable also
  // lets a left-aligned text span the cells holding a single blank after it, so that a title shows
  // whole over its block (widening the block's last column when even that is too narrow); its
  // columns do not widen to such a text while it is written, and the cells keep their texts.
  void MergeRow(int row, bool on);
};

// The hierarchical flex grid: a flex grid with that control's defaults (2 rows, 2 columns, one
// fixed row and one fixed column); it has no band features.
class HierarchicalFlexGrid : public FlexGrid {
 public:
  using FlexGrid::FlexGrid;
};

class DataGrid : public Grid {
 public:
  using Grid::Grid;
};

}  // namespace velmo::ui
