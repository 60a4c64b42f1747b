/*
 * Presents a Qt table as a grid control whose sizes are given in twips and whose cells are made
 * only when first needed. Text written to a cell is trimmed, aligned by its column's code and then
 * measured, and the column is widened when the text does not fit. Fixed rows and columns,
 * alignment codes and collapsed columns are kept beside the table and must follow its row and
 * column counts. A current cell, moved by clicks, is the target of the per-cell setters. FlexGrid
 * adds rows in which neighbouring cells are joined.
 */
#include "platform/ui/grid.hpp"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

#include "platform/ui/events.hpp"
#include "platform/ui/text_fit.hpp"
#include "platform/ui/units.hpp"

namespace velmo::ui {
namespace {
// Codes run down the vertical positions first: 0 to 2 are left, 3 to 5 centred, 6 and up right,
// each as top, middle, bottom. Code 7 gives right and, as 7 % 3 is 1, vertically centred.
Qt::Alignment CodeAlign(int code) {
  Qt::Alignment h = code <= 2 ? Qt::AlignLeft : code <= 5 ? Qt::AlignHCenter : Qt::AlignRight;
  const int v = code % 3;
  return h | (v == 0 ? Qt::AlignTop : v == 1 ? Qt::AlignVCenter : Qt::AlignBottom);
}
bool LooksNumeric(const QString& s) {
  // Most numbers a table shows are plain decimals ("-0.125"), told at once; anything else is left
  // to the full conversion.
  qsizetype i = s.startsWith('-') ? 1 : 0, digits = 0, dots = 0;
  for (; i < s.size() && i < 64; ++i) {
    const char16_t c = s.at(i).unicode();
    if (c >= '0' && c <= '9') ++digits;
    else if (c == '.' && digits > 0 && dots == 0) ++dots;
    else break;
  }
  if (i == s.size() && digits > 0 && s.back() != '.') return true;
  bool ok = false;
  s.trimmed().toDouble(&ok);
  return ok;
}
// A number, or a range of numbers ("101-200"), padded with blanks to a column's width.
bool PaddedNumber(const QString& s) {
  // Without a blank at either end there is nothing to trim, so a plain "101" is answered with
  // false.
  if (s.isEmpty() || (s.front() != ' ' && s.back() != ' ')) return false;
  const QString t = s.trimmed();
  bool digit = false;
  for (QChar c : t) {
    if (c.isDigit()) digit = true;
    else if (c != '.' && c != '-' && c != '+' && c != 'E' && c != 'e') return false;
  }
  // At least one digit is required, so a padded dash such as " - " keeps its blanks.
  return digit;
}
}  // namespace

Grid::Grid(Container& parent, std::string name, int index)
    : Control(parent, std::move(name), index, new QTableWidget(2, 2, parent.ContainerWidget())) {
  table_ = static_cast<QTableWidget*>(Widget());
  table_->horizontalHeader()->hide();
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // A minimum of one pixel lets a row or column be shrunk almost to nothing; SetColWidth counts
  // such a column as collapsed.
  table_->verticalHeader()->setMinimumSectionSize(1);
  table_->horizontalHeader()->setMinimumSectionSize(1);
  // The current cell is moved before the event fires, so a Click handler already sees the clicked
  // cell.
  QObject::connect(table_, &QTableWidget::cellClicked, table_, [this](int r, int c) {
    row_ = r;
    col_ = c;
    Fire(Click);
  });
  Restyle();
}

// The earlier state is remembered so that batches can nest: an inner one finds updates already off
// and leaves them off, and only the outermost turns painting on again.
Grid::Batch::Batch(Grid& grid) : grid_(grid), was_enabled_(grid.table_->updatesEnabled()) {
  grid_.table_->setUpdatesEnabled(false);
}
Grid::Batch::~Batch() {
  if (was_enabled_) grid_.table_->setUpdatesEnabled(true);
}

// Creates the item when the cell has none, and the table then owns it. Outside the grid the result
// is nullptr, which callers must check.
QTableWidgetItem* Grid::Cell(int row, int col) const {
  if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return nullptr;
  QTableWidgetItem* it = table_->item(row, col);
  if (!it) {
    it = new QTableWidgetItem;
    table_->setItem(row, col, it);
  }
  return it;
}

// Paints whole rows while the row is fixed, and just the leading fixed columns below them. With
// one fixed row and column in a 3 by 4 grid that is 4 + 1 + 1 cells. It only adds the colour;
// cells that stop being fixed are cleared by the setters.
void Grid::Restyle() {
  const QColor fixed = table_->palette().color(QPalette::Button);
  for (int r = 0; r < Rows(); ++r)
    for (int c = 0; c < (r < fixed_rows_ ? Cols() : std::min(fixed_cols_, Cols())); ++c) Cell(r, c)->setBackground(fixed);
}

void Grid::SetRows(int n) {
  table_->setRowCount(std::max(0, n));
  Restyle();
}
// The table finds the cell of an item it is told about (a new text, alignment or colour) from the
// place the item was put in, and searches every cell when that place is stale: a change of the
// column count moves the items without telling them, so each is put back in its cell.
void Grid::SetCols(int n) {
  // Compared before the count changes, since afterwards both sides would be equal. Row 0 needs no
  // refresh because items are stored row by row: going from 3 to 4 columns moves cell (1,0) from
  // place 3 to 4, while row 0 stays put.
  const bool moved = std::max(0, n) != Cols();
  table_->setColumnCount(std::max(0, n));
  if (moved)
    for (int r = 1; r < Rows(); ++r)
      for (int c = 0; c < Cols(); ++c)
        if (table_->item(r, c)) table_->setItem(r, c, table_->takeItem(r, c));
  // These lists must stay as long as the column count, as other methods index them by column
  // unchecked. New columns start with code 9, alignment by content, and not collapsed.
  col_align_.resize(static_cast<std::size_t>(std::max(0, n)), 9);
  fixed_align_.resize(static_cast<std::size_t>(std::max(0, n)), 9);
  collapsed_.resize(static_cast<std::size_t>(std::max(0, n)), false);
  Restyle();
}
int Grid::Rows() const { return table_->rowCount(); }
int Grid::Cols() const { return table_->columnCount(); }
void Grid::SetFixedRows(int n) {
  // Cells that stop being fixed lose the fixed cells' background.
  for (int r = std::max(0, n); r < std::min(fixed_rows_, Rows()); ++r)
    for (int c = fixed_cols_; c < Cols(); ++c)
      if (QTableWidgetItem* it = table_->item(r, c)) it->setBackground(QBrush());
  // Stored only now because the loop above needs the old count: going from 2 to 1 clears row 1,
  // except in columns that remain fixed.
  fixed_rows_ = n;
  Restyle();
}
void Grid::SetFixedCols(int n) {
  for (int c = std::max(0, n); c < std::min(fixed_cols_, Cols()); ++c)
    for (int r = fixed_rows_; r < Rows(); ++r)
      if (QTableWidgetItem* it = table_->item(r, c)) it->setBackground(QBrush());
  fixed_cols_ = n;
  Restyle();
}
void Grid::SetRowHeight(int row, int twips) {
  // A negative row means every row, and the default is changed too so that rows added later get
  // the same height.
  if (row < 0) {
    table_->verticalHeader()->setDefaultSectionSize(Px(twips));
    for (int r = 0; r < Rows(); ++r) table_->setRowHeight(r, Px(twips));
  } else {
    table_->setRowHeight(row, Px(twips));
  }
}
void Grid::SetColWidth(int col, int twips) {
  for (int c = col < 0 ? 0 : col; c < (col < 0 ? Cols() : std::min(col + 1, Cols())); ++c) {
    table_->setColumnWidth(c, Px(twips));
    // Must be set before the fits below, which skip a collapsed column. In other columns the width
    // asked for is only a lower bound, as longer text widens it again at once.
    collapsed_[static_cast<std::size_t>(c)] = Px(twips) <= 1;
    for (int r = 0; r < Rows(); ++r)
      if (QTableWidgetItem* it = table_->item(r, c)) FitColumnTo(it, r, c);
  }
}

// What a cell takes beside its text: the margins the style leaves on both sides, its picture and
// the grid line drawn in the column's last pixel.
int Grid::CellExtra(const QTableWidgetItem& it) const {
  // With a style margin of 2 this gives 2 * (2 + 1) = 6 pixels, and 7 once the grid line is
  // counted.
  int extra = 2 * (table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 1);
  if (!it.icon().isNull()) extra += table_->iconSize().isValid() ? table_->iconSize().width() + 4 : 20;
  if (table_->showGrid()) ++extra;
  return extra;
}

// Width in whole pixels, rounded up, of the widest line in the cell; 0 when the cell has no item.
int Grid::CellTextWidth(int row, int col) const {
  const QTableWidgetItem* it = row >= 0 && col >= 0 && row < Rows() && col < Cols() ? table_->item(row, col) : nullptr;
  if (!it) return 0;
  qreal widest = 0;
  // Blanks at the end of a line take no room: the drawing lets them hang past the cell's edge.
  const QString text = it->text();
  // For "ab  \ncdef" the first pass measures "ab" and continues at 5, the second measures "cdef"
  // and sets from to 10, past the size of 9, which ends the loop.
  for (qsizetype from = 0; from <= text.size();) {
    const qsizetype newline = text.indexOf('\n', from);
    const qsizetype end = newline < 0 ? text.size() : newline;
    qsizetype last = end;
    while (last > from && text.at(last - 1).isSpace()) --last;
    const QString line = from == 0 && last == text.size() ? text : text.mid(from, last - from);
    widest = std::max(widest, LineAdvance(line));
    from = end + 1;
  }
  return static_cast<int>(std::ceil(widest));
}

// Measured widths are remembered per line of text. They hold for one font and resolution only, so
// a change of either empties the store, as does growth beyond 262144 entries.
qreal Grid::LineAdvance(const QString& line) const {
  const int dpi = table_->viewport()->logicalDpiX();
  if (dpi != advances_dpi_ || advances_font_ != table_->font() || advances_.size() > (1 << 18)) {
    advances_.clear();
    advances_font_ = table_->font();
    advances_dpi_ = dpi;
  }
  auto at = advances_.constFind(line);
  if (at == advances_.cend()) at = advances_.insert(line, QFontMetricsF(advances_font_, table_->viewport()).horizontalAdvance(line));
  return *at;
}

// Adds up the visible columns the cell spans and takes off its extras. The result can be negative
// in a very narrow column.
int Grid::CellTextRoom(int row, int col) const {
  const QTableWidgetItem* it = row >= 0 && col >= 0 && row < Rows() && col < Cols() ? table_->item(row, col) : nullptr;
  int width = 0;
  for (int c = col; c < col + std::max(1, table_->columnSpan(row, col)) && c < Cols(); ++c)
    if (!table_->isColumnHidden(c)) width += table_->columnWidth(c);
  return width - (it ? CellExtra(*it) : 0);
}

// Only ever widens. Text needing 58 + 7 = 65 pixels takes a column of 60 to 65 but leaves one of
// 80 alone. Mergeable rows and spanned cells are skipped because their text may use several
// columns.
void Grid::FitColumnTo(QTableWidgetItem* it, int row, int col) {
  if (RowMergeable(row)) return;
  if (it->text().isEmpty() || collapsed_[static_cast<std::size_t>(col)] || table_->columnSpan(row, col) > 1) return;
  const int needed = CellTextWidth(row, col) + CellExtra(*it);
  if (needed > table_->columnWidth(col)) table_->setColumnWidth(col, needed);
}

// Whether the vertical bar takes room is worked out from the summed row heights, not from the bar
// itself.
int Grid::CellsAreaWidth() const {
  int rows = 0;
  for (int r = 0; r < Rows(); ++r)
    if (!table_->isRowHidden(r)) rows += table_->rowHeight(r);
  const int frame = 2 * table_->frameWidth();
  const Qt::ScrollBarPolicy policy = table_->verticalScrollBarPolicy();
  const bool bar = policy == Qt::ScrollBarAlwaysOn || (policy == Qt::ScrollBarAsNeeded && rows > table_->height() - frame);
  return table_->width() - frame - (bar ? table_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table_) : 0);
}

void Grid::WidenToColumns() {
  int columns = 0;
  for (int c = 0; c < Cols(); ++c)
    if (!table_->isColumnHidden(c)) columns += table_->columnWidth(c);
  // The difference is zero or negative when the columns already fit.
  WidenControl(*this, columns - CellsAreaWidth());
}
int Grid::RowHeight(int row) const { return Twips(table_->rowHeight(row)); }
// Reports the actual width, which may exceed the one set because of later fits.
int Grid::ColWidth(int col) const { return Twips(table_->columnWidth(col)); }

// Code 9 depends on the text, so the text must be set before this is called.
void Grid::Align(QTableWidgetItem* it, int code) const { it->setTextAlignment(AlignmentOf(it->text(), code)); }

Qt::Alignment Grid::AlignmentOf(const QString& text, int code) {
  if (code == 9) return LooksNumeric(text) ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter);
  return CodeAlign(code);
}

// Keeps one prototype item for each alignment used and copies it. The caller owns the returned
// item until it hands it to the table.
QTableWidgetItem* Grid::NewItem(const QString& text, Qt::Alignment alignment) {
  const int wanted = static_cast<int>(alignment.toInt());
  auto at = std::find_if(prototypes_.begin(), prototypes_.end(),
                         [wanted](const QTableWidgetItem& p) { return p.textAlignment() == wanted; });
  if (at == prototypes_.end()) {
    QTableWidgetItem& p = prototypes_.emplace_back();
    p.setText(QString());
    p.setTextAlignment(alignment);
    at = prototypes_.end() - 1;
  }
  auto* it = new QTableWidgetItem(*at);
  it->setText(text);
  return it;
}

// Fixed rows have their own codes; fixed columns below them use the ordinary column codes. A
// column out of range counts as 9.
int Grid::AlignmentCode(int row, int col) const {
  const std::vector<int>& codes = row < fixed_rows_ ? fixed_align_ : col_align_;
  return col >= 0 && static_cast<std::size_t>(col) < codes.size() ? codes[static_cast<std::size_t>(col)] : 9;
}

void Grid::SetFixedAlignment(int col, int code) {
  if (col < 0 || col >= Cols()) return;
  fixed_align_[static_cast<std::size_t>(col)] = code;
  for (int r = 0; r < std::min(fixed_rows_, Rows()); ++r)
    if (auto* it = table_->item(r, col)) Align(it, code);
}

// Reverses CodeAlign from what the item really has, so a number aligned under code 9 reports 6 + 1
// = 7 and other text 1. Only a cell without an item can report 9.
int Grid::CellAlignment(int row, int col) const {
  const QTableWidgetItem* it = row >= 0 && col >= 0 && row < Rows() && col < Cols() ? table_->item(row, col) : nullptr;
  if (!it) return AlignmentCode(row, col);
  const Qt::Alignment a = Qt::Alignment::fromInt(it->textAlignment());
  const int h = a.testFlag(Qt::AlignHCenter) ? 3 : a.testFlag(Qt::AlignRight) ? 6 : 0;
  return h + (a.testFlag(Qt::AlignVCenter) ? 1 : a.testFlag(Qt::AlignBottom) ? 2 : 0);
}

// The code is kept for later writes and applied to existing cells, replacing alignments set on
// single cells. Fixed rows are left to SetFixedAlignment.
void Grid::SetColAlignment(int col, int code) {
  if (col < 0 || col >= Cols()) return;
  col_align_[static_cast<std::size_t>(col)] = code;
  for (int r = fixed_rows_; r < Rows(); ++r)
    if (auto* it = table_->item(r, col)) Align(it, code);
}

void Grid::SetTextMatrix(int row, int col, const std::string& text) {
  if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return;
  QString shown = ToQt(text);
  // Padding would widen the column and push the digits off its edge, so " 12.5 " is stored as
  // "12.5". Fixed rows keep their text as given.
  if (row >= fixed_rows_ && PaddedNumber(shown)) shown = shown.trimmed();
  // A new cell gets its text and alignment before it joins the table, which then hears of it once.
  QTableWidgetItem* it = table_->item(row, col);
  if (it) {
    it->setText(shown);
    // Rewriting a cell returns it to its column's alignment, so SetCellAlignment has to come after
    // the text.
    Align(it, AlignmentCode(row, col));
  } else {
    it = NewItem(shown, AlignmentOf(shown, AlignmentCode(row, col)));
    table_->setItem(row, col, it);
  }
  FitColumnTo(it, row, col);
}
std::string Grid::TextMatrix(int row, int col) const {
  const QTableWidgetItem* it = row >= 0 && col >= 0 && row < Rows() && col < Cols() ? table_->item(row, col) : nullptr;
  return it ? FromQt(it->text()) : std::string();
}
void Grid::SetCellAlignment(int code) {
  // A current cell left outside a shrunken grid yields nullptr, and the call does nothing.
  if (auto* it = Cell(row_, col_)) Align(it, code);
}
void Grid::SetCellBackColor(const QColor& c) {
  if (auto* it = Cell(row_, col_)) it->setBackground(c);
}
void Grid::SetCellForeColor(const QColor& c) {
  if (auto* it = Cell(row_, col_)) it->setForeground(c);
}
// Existing cells are measured again after the font change. Since fits only widen, a smaller font
// leaves the columns as they were.
void Grid::SetGridFont(const std::string& name, double points) {
  SetFont(name, points);
  for (int r = 0; r < Rows(); ++r)
    for (int c = 0; c < Cols(); ++c)
      if (QTableWidgetItem* it = table_->item(r, c)) FitColumnTo(it, r, c);
}
void Grid::SetScrollBars(bool on) {
  const auto p = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  table_->setHorizontalScrollBarPolicy(p);
  table_->setVerticalScrollBarPolicy(p);
}
bool Grid::VerticalScrollBarShown() const {
  return table_->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && table_->verticalScrollBar()->maximum() > 0;
}
void Grid::Clear() {
  table_->clearContents();
  // Clearing deletes the fixed cells' items along with their background, so they are made again
  // here. Counts, widths and alignment codes survive.
  Restyle();
}

// Gives one tab-separated line per visible row. With colours, each text is followed by
// background/foreground, as in "12.5 -/#ff0000", where "-" means no colour was set.
std::vector<std::string> Grid::ShownRows(bool colours) const {
  const auto colour = [](const QBrush& b) {
    return b.style() == Qt::NoBrush ? std::string("-") : b.color().name().toStdString();
  };
  std::vector<std::string> rows;
  for (int r = 0; r < Rows(); ++r) {
    if (table_->isRowHidden(r)) continue;
    std::string line;
    for (int c = 0; c < Cols(); ++c) {
      if (table_->isColumnHidden(c)) continue;
      if (c) line += '\t';
      line += TextMatrix(r, c);
      if (colours) {
        const QTableWidgetItem* it = table_->item(r, c);
        line += ' ' + (it ? colour(it->background()) + "/" + colour(it->foreground()) : std::string("-/-"));
      }
    }
    rows.push_back(line);
  }
  return rows;
}

// Clicks the current cell without moving it. An empty result means success, otherwise it is the
// reason for refusal.
std::string Grid::UserClick() {
  if (!Enabled()) return FullName() + " is disabled";
  Fire(Click);
  return {};
}

std::string Grid::UserSet(const std::string& value) {
  int r = -1, c = -1;
  // Takes "row column", counted from 0. All checks come before the current cell is touched, so a
  // refused call changes nothing.
  if (std::sscanf(value.c_str(), "%d %d", &r, &c) != 2 || r < 0 || c < 0 || r >= Rows() || c >= Cols())
    return "no cell \"" + value + "\" in " + FullName();
  if (!Enabled()) return FullName() + " is disabled";
  row_ = r;
  col_ = c;
  table_->setCurrentCell(r, c);
  // Setting the current cell in code does not emit cellClicked, so the event is fired here.
  Fire(Click);
  return {};
}

// Joins cells in two ways: left-aligned text spreads over following cells holding a single blank,
// otherwise equal non-empty neighbours merge. "Total", " ", " ", "5", "5" gives spans of 3 and 2.
// With on false every span returns to one cell.
void FlexGrid::MergeRow(int row, bool on) {
  if (row < 0 || row >= Rows()) return;
  if (mergeable_rows_.size() <= static_cast<std::size_t>(row)) mergeable_rows_.resize(static_cast<std::size_t>(row) + 1, false);
  mergeable_rows_[static_cast<std::size_t>(row)] = false;  // the fits below widen as usual
  const auto left_aligned = [this](int r, int c) {
    const QTableWidgetItem* it = table_->item(r, c);
    return it && !it->text().isEmpty() && it->text() != " " && (it->textAlignment() & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
  };
  for (int c = 0; c < Cols();) {
    int end = c + 1;
    if (on) {
      if (left_aligned(row, c))
        while (end < Cols() && TextMatrix(row, end) == " ") ++end;
      if (end == c + 1)
        while (end < Cols() && TextMatrix(row, end) == TextMatrix(row, c) && !TextMatrix(row, c).empty()) ++end;
    }
    if (table_->columnSpan(row, c) != end - c || table_->rowSpan(row, c) != 1) table_->setSpan(row, c, 1, end - c);
    if (QTableWidgetItem* it = table_->item(row, c)) {
      if (end - c == 1) {
        FitColumnTo(it, row, c);
      } else if (const int short_by = CellTextWidth(row, c) - CellTextRoom(row, c); short_by > 0) {
        // The last joined column takes the whole shortfall: text of 120 pixels with room for 100
        // makes it 20 wider.
        table_->setColumnWidth(end - 1, table_->columnWidth(end - 1) + short_by);
      }
    }
    c = end;
  }
  // From here on, writes to a merged row no longer widen columns. They do not recompute spans
  // either, so this must be called again after its texts change.
  mergeable_rows_[static_cast<std::size_t>(row)] = on;
}

}  // namespace velmo::ui
