#pragma once
// The output grid: a flexible grid that also keeps every cell as the bytes the analysis wrote,
// which saving and printing read (the widget shows their decoded text), and can mark a cell with
// a small picture.
#include <QPixmap>
#include <string>
#include <vector>

#include "platform/ui/grid.hpp"

namespace velmo {

class ByteGrid final : public ui::FlexGrid {
 public:
  using ui::FlexGrid::FlexGrid;
  void SetRows(int n);
  void SetCols(int n);
  void SetTextMatrix(int row, int col, const std::string& text);
  void SetText(const std::string& text) { SetTextMatrix(Row(), Col(), text); }
  void Clear();
  // The cell's bytes as written.
  [[nodiscard]] std::string Bytes(int row, int col) const;
  void SetCellPicture(int row, int col, const QPixmap& picture);
  // The cache key of the cell's picture (0 when it has none), to tell which picture it shows.
  [[nodiscard]] qint64 CellPictureKey(int row, int col) const;

 private:
  void Reshape(int rows, int cols);
  int rows_ = 2, cols_ = 2;
  std::vector<std::string> cells_ = std::vector<std::string>(4);
};

}  // namespace velmo
