/*
 * Keeps an array of byte strings in step with the table widget, so that a cell's text can be read
 * back as it was written. A size change goes to the base grid first and then to the array; a write
 * goes to both, and a read comes from the array alone. Pictures are kept in the widget's items.
 */
#include "shell/forms/byte_grid.hpp"

#include <QIcon>
#include <QTableWidget>

namespace velmo {

void ByteGrid::Reshape(int rows, int cols) {
  if (cols == cols_) {  // the cells are kept row by row: rows come and go at the end
    cells_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    rows_ = rows;
    return;
  }
  std::vector<std::string> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
  // Cell (r, c) moves from r * cols_ + c to r * cols + c: going from 2 to 4 columns, cell (1, 0)
  // moves from place 2 to place 4. Cells outside the smaller size are dropped.
  for (int r = 0; r < std::min(rows, rows_); ++r)
    for (int c = 0; c < std::min(cols, cols_); ++c)
      cells[static_cast<std::size_t>(r) * cols + c] = std::move(cells_[static_cast<std::size_t>(r) * cols_ + c]);
  cells_ = std::move(cells);
  rows_ = rows;
  cols_ = cols;
}

void ByteGrid::SetRows(int n) {
  ui::FlexGrid::SetRows(n);
  Reshape(Rows(), cols_);
}

void ByteGrid::SetCols(int n) {
  ui::FlexGrid::SetCols(n);
  Reshape(rows_, Cols());
}

void ByteGrid::SetTextMatrix(int row, int col, const std::string& text) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
  cells_[static_cast<std::size_t>(row) * cols_ + col] = text;
  ui::FlexGrid::SetTextMatrix(row, col, text);
}

void ByteGrid::Clear() {
  ui::FlexGrid::Clear();
  for (auto& c : cells_) c.clear();
}

std::string ByteGrid::Bytes(int row, int col) const {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return {};
  return cells_[static_cast<std::size_t>(row) * cols_ + col];
}

void ByteGrid::SetCellPicture(int row, int col, const QPixmap& picture) {
  if (QTableWidgetItem* it = Cell(row, col)) {
    it->setIcon(QIcon(picture));
    it->setData(Qt::UserRole, picture.cacheKey());
    FitColumnTo(it, row, col);
  }
}

qint64 ByteGrid::CellPictureKey(int row, int col) const {
  const QTableWidgetItem* it = row >= 0 && col >= 0 && row < Rows() && col < Cols() ? Table()->item(row, col) : nullptr;
  return it ? it->data(Qt::UserRole).toLongLong() : 0;
}

}  // namespace velmo
