// The analyses' text and tables in the real output windows: the report in the text window
// (Form5.Text1) and the table in the result grid (Form10.Grid1), placed by the grid window's rule.
#include <QColor>

#include "dialogs/forms/form9.hpp"
#include "shell/forms/output_forms.hpp"
#include "shell/result_output.hpp"

namespace velmo {
namespace {

class FormsOutput final : public ResultOutput {
 public:
  std::string Text() const override {
    return ui::IsLoaded<Form5>() ? ui::The<Form5>().Text1.Text() : std::string();
  }
  void SetText(const std::string& text) override { TextWindow().Text1.SetText(text); }
  void Append(const std::string& block) override { TextWindow().Text1.Append(block); }
  void SetGrid(const ResultGrid& g) override {
    grid_ = g;
    has_grid_ = true;
    Form10& window = ui::The<Form10>();
    Fill(window.Grid1, g);
    window.tag = g.tag;
    SetResultsGridHeights(g.window_height, g.grid_height);
    PlaceResultsGridWindow();
    if (g.window_top >= 0 || g.window_left >= 0)
      window.Move(g.window_left >= 0 ? static_cast<int>(g.window_left) : window.Left(),
                  g.window_top >= 0 ? static_cast<int>(g.window_top) : window.Top());
    if (!window.Visible()) window.Show();
  }
  void SendTextToBack() override {
    if (ui::IsLoaded<Form5>() && ui::The<Form5>().Visible()) ui::The<Form5>().SendToBack();
  }
  void SetCodonTable(const std::string& caption, const std::string& panel,
                     const std::vector<std::vector<std::string>>& cells) override {
    Form10b& window = ui::The<Form10b>();
    if (!window.Visible()) window.Show();
    for (std::size_t r = 0; r < cells.size(); ++r)
      for (std::size_t c = 0; c < cells[r].size(); ++c)
        window.Grid1.SetTextMatrix(static_cast<int>(r), static_cast<int>(c), cells[r][c]);
    window.SetCaption(caption);
    window.Panel3D1.SetCaption(panel);
    // The counts widen the columns the codon layout gave: the grid and the window follow.
    window.Grid1.WidenToColumns();
    PlaceGridWindowForm10b();
  }
  void SetSecondGrid(const ResultGrid& g) override {
    second_ = g;
    has_second_ = true;
    Form10b& window = ui::The<Form10b>();
    Fill(window.Grid1, g);
    window.tag = g.tag;
    if (!window.Visible()) window.Show();
  }
  const ResultGrid* SecondGrid() const override { return has_second_ ? &second_ : nullptr; }
  void BringSecondGridToFront() override {
    if (ui::IsLoaded<Form10b>() && ui::The<Form10b>().Visible()) ui::The<Form10b>().BringToFront();
  }
  const ResultGrid* Grid() const override { return has_grid_ ? &grid_ : nullptr; }
  void BringGridToFront() override {
    if (ui::IsLoaded<Form10>() && ui::The<Form10>().Visible()) ui::The<Form10>().BringToFront();
  }
  void Clear() override {
    grid_ = second_ = {};
    has_grid_ = has_second_ = false;
  }

 private:
  // Lays the table out in the grid control and fills its cells.
  static void Fill(ByteGrid& grid, const ResultGrid& g) {
    const ui::Grid::Batch batch(grid);
    grid.SetWidth(static_cast<int>(g.width));
    // The columns before the rows: the table adds columns row by row, in time growing with the
    // rows it has, and adds rows at once.
    grid.SetCols(static_cast<int>(g.cols));
    grid.SetRows(static_cast<int>(g.rows));
    grid.SetFixedRows(static_cast<int>(g.fixed_rows));
    grid.SetFixedCols(static_cast<int>(g.fixed_cols));
    for (long r = 0; r < g.rows; ++r) {
      const std::size_t at = static_cast<std::size_t>(r);
      const long height = at < g.row_heights.size() && g.row_heights[at] > 0 ? g.row_heights[at] : g.row_height;
      if (height > 0) grid.SetRowHeight(static_cast<int>(r), static_cast<int>(height));
    }
    for (long c = 0; c < g.cols; ++c) {
      grid.SetColWidth(static_cast<int>(c), static_cast<int>(g.col_widths[static_cast<std::size_t>(c)]));
      if (g.col_alignment[static_cast<std::size_t>(c)] >= 0)
        grid.SetColAlignment(static_cast<int>(c), g.col_alignment[static_cast<std::size_t>(c)]);
      // The headers' alignment; a table may name it for its first columns only.
      if (static_cast<std::size_t>(c) < g.fixed_alignment.size() && g.fixed_alignment[static_cast<std::size_t>(c)] >= 0)
        grid.SetFixedAlignment(static_cast<int>(c), g.fixed_alignment[static_cast<std::size_t>(c)]);
    }
    // Mergeable rows are marked before their texts, so that a title does not widen its column.
    for (long r = 0; r < g.rows && static_cast<std::size_t>(r) < g.mergeable_rows.size(); ++r)
      if (g.mergeable_rows[static_cast<std::size_t>(r)] != 0) grid.MergeRow(static_cast<int>(r), true);
    for (long r = 0; r < g.rows; ++r)
      for (long c = 0; c < g.cols; ++c) grid.SetTextMatrix(static_cast<int>(r), static_cast<int>(c), g.Cell(r, c));
    for (const auto& [at, style] : g.styles) {
      if (at.first >= g.rows || at.second >= g.cols) continue;
      grid.SetRow(static_cast<int>(at.first));
      grid.SetCol(static_cast<int>(at.second));
      if (style.alignment >= 0) grid.SetCellAlignment(style.alignment);
      if (style.back >= 0)
        grid.SetCellBackColor(QColor(static_cast<int>((style.back >> 16) & 0xff), static_cast<int>((style.back >> 8) & 0xff),
                                     static_cast<int>(style.back & 0xff)));
    }
    for (long r = 0; r < g.rows && static_cast<std::size_t>(r) < g.mergeable_rows.size(); ++r)
      if (g.mergeable_rows[static_cast<std::size_t>(r)] != 0) grid.MergeRow(static_cast<int>(r), true);
    if (g.grid_height > 0) grid.SetHeight(static_cast<int>(g.grid_height));
    if (g.marker_col >= 0) {
      const Form6& pictures = ui::The<Form6>();
      for (long r = 1; r <= g.marker_rows && r < g.rows; ++r)
        grid.SetCellPicture(static_cast<int>(r), static_cast<int>(g.marker_col),
                            r == g.marker_selected ? pictures.SelectedMarker() : pictures.PlainMarker());
    }
    grid.SetScrollBars(g.scroll_bars != 0);
    // A table with both scroll bars keeps its width and scrolls sideways; the others widen to
    // their columns.
    if (g.scroll_bars != 3) grid.WidenToColumns();
  }
  // Writing the report opens the text window (a child window shows as it loads).
  static Form5& TextWindow() {
    Form5& w = ui::The<Form5>();
    if (!w.Visible()) w.Show();
    return w;
  }
  ResultGrid grid_, second_;
  bool has_grid_ = false, has_second_ = false;
};

}  // namespace

void InstallFormsOutput() {
  static FormsOutput output;
  InstallResultOutput(&output);
}

}  // namespace velmo
