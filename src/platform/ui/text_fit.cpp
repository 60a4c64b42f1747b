#include "platform/ui/text_fit.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include <QLayout>

#include "platform/ui/grid.hpp"
#include "platform/ui/picture_box.hpp"
#include "platform/ui/units.hpp"

namespace velmo::ui {
namespace {

// A caption as a button shows it: "&x" is the access key x, "&&" an ampersand.
QString WithoutAccessKeys(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out.push_back(caption[i]);
  }
  return out;
}

// The width of the widest line of a text.
int Advance(const QFontMetrics& fm, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

// What a caption needs and has, for the controls that show one caption; nullopt for the others.
struct CaptionRoom {
  QString text;
  int needed = 0;
  int room = 0;
};

std::optional<CaptionRoom> CaptionOf(const Control& c) {
  QWidget* w = c.Widget();
  const QFontMetrics fm = w->fontMetrics();
  QStyle* style = w->style();
  if (auto* label = qobject_cast<QLabel*>(w)) {
    if (label->wordWrap() || label->text().isEmpty()) return std::nullopt;
    int indent = label->indent();
    if (indent < 0) indent = label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const int room = label->contentsRect().width() - 2 * label->margin() - indent;
    return CaptionRoom{label->text(), Advance(fm, label->text()), room};
  }
  if (auto* button = qobject_cast<QPushButton*>(w)) {
    if (button->text().isEmpty()) return std::nullopt;
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    if (button->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
    const QRect r = style->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    const QString shown = WithoutAccessKeys(button->text());
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    return CaptionRoom{shown, Advance(fm, shown) + icon, r.width()};
  }
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    auto* button = static_cast<QAbstractButton*>(w);
    if (button->text().isEmpty()) return std::nullopt;
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    const bool check = qobject_cast<QCheckBox*>(w) != nullptr;
    const QRect r = style->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, button);
    const QString shown = WithoutAccessKeys(button->text());
    return CaptionRoom{shown, Advance(fm, shown), r.width()};
  }
  if (auto* box = qobject_cast<QGroupBox*>(w)) {
    if (box->title().isEmpty()) return std::nullopt;
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.textAlignment = box->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    opt.lineWidth = 1;
    const QRect r = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
    const QString shown = WithoutAccessKeys(box->title());
    const int margin = std::max(0, r.left());
    return CaptionRoom{shown, Advance(fm, shown), box->width() - 2 * margin};
  }
  if (dynamic_cast<const Panel*>(&c)) {
    const QString shown = ToQt(c.ShownText());
    if (shown.isEmpty()) return std::nullopt;
    return CaptionRoom{shown, Advance(fm, shown), w->contentsRect().width() - 6};
  }
  return std::nullopt;
}

void Add(std::vector<CutText>& out, const std::string& name, const QString& text, int needed, int room) {
  if (needed > room) out.push_back({name, FromQt(text), needed, room, {}});
}

// A grid cell shows whole when its text, as wide as the grid draws it, fits the room the grid
// gives it (Grid::CellTextWidth and CellTextRoom: margins, picture and grid line counted).
void CheckGrid(const std::string& name, const Grid& grid, std::vector<CutText>& out) {
  QTableWidget* t = grid.Table();
  const int viewport = grid.CellsAreaWidth();
  const int slack = t->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t) + 2;
  const bool no_sideways = t->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
  int last_column = t->columnCount() - 1;
  while (last_column > 0 && (t->isColumnHidden(last_column) || t->columnWidth(last_column) <= 1)) --last_column;
  for (int r = 0; r < t->rowCount(); ++r) {
    if (t->isRowHidden(r) || t->rowHeight(r) <= 1) continue;
    for (int c = 0; c < t->columnCount(); ++c) {
      if (t->isColumnHidden(c) || t->columnWidth(c) <= 1) continue;
      const QTableWidgetItem* it = t->item(r, c);
      if (!it || it->text().isEmpty()) continue;
      // A merged cell shows its text once, from its first cell, over the cells it covers.
      const QRect rect = t->visualRect(t->model()->index(r, c));
      if (rect.left() != t->columnViewportPosition(c) || rect.top() != t->rowViewportPosition(r)) continue;
      int room = grid.CellTextRoom(r, c);
      // A grid drawn for its columns whose vertical scroll bar covers the end of the last one
      // (or that cannot scroll sideways at all) hides the end of those cells.
      const int left = t->horizontalHeader()->sectionPosition(c);
      const int over = left + rect.width() - viewport;
      // A column that ends past the viewport before the last one is reached by scrolling.
      if (over > 0 && ((over <= slack && c == last_column) || no_sideways)) room = std::max(0, room - over);
      Add(out, name + " cell " + std::to_string(r) + " " + std::to_string(c), it->text(), grid.CellTextWidth(r, c), room);
    }
  }
}

void CheckTexts(const Control& c, const std::string& name, std::vector<CutText>& out) {
  QWidget* w = c.Widget();
  if (auto caption = CaptionOf(c)) {
    Add(out, name, caption->text, caption->needed, caption->room);
    return;
  }
  const QFontMetrics fm = w->fontMetrics();
  if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap() && !label->text().isEmpty()) {
    const int needed = label->heightForWidth(label->width());
    if (needed > label->height())
      out.push_back({name + " (height)", FromQt(label->text()), needed, label->height(), {}});
    return;
  }
  if (auto* line = qobject_cast<QLineEdit*>(w)) {
    if (line->text().isEmpty() || line->echoMode() != QLineEdit::Normal) return;
    const int frame = line->hasFrame() ? w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) : 0;
    const QMargins m = line->textMargins();
    const int room = line->contentsRect().width() - 2 * frame - 4 - m.left() - m.right();
    Add(out, name, line->text(), fm.horizontalAdvance(line->text()) + 1, room);
    return;
  }
  if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
    // A box that wraps its lines, or scrolls sideways (its scroll bar then reaches the end of the
    // widest line), shows every line whole; one that does neither must hold its widest line.
    if (edit->lineWrapMode() != QPlainTextEdit::NoWrap || edit->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) return;
    const QString text = ToQt(c.ShownText());
    const int margin = 2 * static_cast<int>(edit->document()->documentMargin());
    const int viewport = edit->viewport()->width() - margin;
    const QFontMetricsF fmf(edit->font());
    for (const QString& l : text.split('\n')) Add(out, name, l, static_cast<int>(std::ceil(fmf.horizontalAdvance(l))), viewport);
    return;
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // Each entry shows whole in the box once it is chosen, and so does a text typed in the box.
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    opt.subControls = QStyle::SC_All;
    const QRect r = w->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    const int room = r.width() - (opt.editable ? 4 : 2);
    const auto check = [&](const std::string& what, const QString& text) {
      if (!text.isEmpty()) Add(out, what, text, fm.horizontalAdvance(text) + 2, room);
    };
    if (combo->findText(combo->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) check(name, combo->currentText());
    for (int i = 0; i < combo->count(); ++i) check(name + " entry " + std::to_string(i), combo->itemText(i));
    return;
  }
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    const int pad = 2 * (w->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1);
    // The room beside the vertical scroll bar once the entries need one (the list may not have
    // laid its entries out yet).
    const int inner = list->width() - 2 * list->frameWidth();
    const int rows = list->count() > 0 ? list->count() * std::max(1, list->sizeHintForRow(0)) : 0;
    const bool bar = list->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                     (list->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && rows > list->height() - 2 * list->frameWidth());
    const int room = inner - (bar ? w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w) : 0);
    for (int i = 0; i < list->count(); ++i) {
      const QString t = list->item(i)->text();
      Add(out, name + " entry " + std::to_string(i), t, fm.horizontalAdvance(t) + pad, room);
    }
    return;
  }
  if (auto* grid = dynamic_cast<const Grid*>(&c)) {
    CheckGrid(name, *grid, out);
    return;
  }
  if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
    QTabBar* bar = tabs->tabBar();
    const int space = w->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < tabs->count(); ++i) {
      const QString t = WithoutAccessKeys(tabs->tabText(i));
      const QRect r = bar->tabRect(i);
      const int room = std::min(r.width(), bar->width() - r.left());
      Add(out, name + " tab " + std::to_string(i), t, bar->fontMetrics().horizontalAdvance(t) + space, room);
    }
  }
}

// A label or box that the program left enabled, drawn in the disabled colours because what holds
// it is disabled: a result drawn greyed.
void CheckDrawnDisabled(const Control& c, const std::string& name, std::vector<CutText>& out) {
  QWidget* w = c.Widget();
  if (!c.Enabled() || w->isEnabled()) return;
  QString text;
  QPalette::ColorRole role = QPalette::Text;
  if (auto* label = qobject_cast<QLabel*>(w)) {
    text = label->text();
    role = label->foregroundRole();
  } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
    text = line->text();
  } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
    text = edit->toPlainText().section('\n', 0, 0);
  }
  if (text.isEmpty()) return;
  const QPalette& p = w->palette();
  if (p.color(QPalette::Disabled, role) == p.color(QPalette::Active, role)) return;
  out.push_back({name, FromQt(text), 0, 0, "is drawn disabled"});
}

// A button's picture as the button draws it, or a picture box's picture, larger than the inside
// of its control.
void CheckPicture(const Control& c, const std::string& name, std::vector<CutText>& out) {
  QWidget* w = c.Widget();
  QSize picture, room;
  if (auto* button = qobject_cast<QPushButton*>(w)) {
    if (button->icon().isNull()) return;
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    picture = button->icon().actualSize(button->iconSize());
    room = w->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button).size();
  } else if (auto* box = dynamic_cast<const PictureBox*>(&c)) {
    picture = box->PictureSize();
    room = w->size();
  }
  if (picture.isEmpty() || (picture.width() <= room.width() && picture.height() <= room.height())) return;
  out.push_back({name + " picture", "", 0, 0,
                 "is " + std::to_string(picture.width()) + " x " + std::to_string(picture.height()) + " px, has " +
                     std::to_string(room.width()) + " x " + std::to_string(room.height()) + " px"});
}

// What a control draws, in its container's coordinates: a label that paints no background and
// no border draws its text alone.
QRect DrawnRect(const Control& c) {
  QWidget* w = c.Widget();
  const QRect g = w->geometry();
  auto* label = qobject_cast<QLabel*>(w);
  if (!label || label->autoFillBackground() || label->frameWidth() > 0 || label->wordWrap() || label->text().isEmpty()) return g;
  const int text = std::min(g.width(), Advance(label->fontMetrics(), label->text()) + 2 * label->margin());
  const Qt::Alignment a = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
  const int left = (a & Qt::AlignRight) ? g.right() + 1 - text : (a & Qt::AlignHCenter) ? g.left() + (g.width() - text) / 2 : g.left();
  return {left, g.top(), text, g.height()};
}

// A control of the window's client area that reaches past its edges: the window's frame cuts it.
// (A control placed wholly outside is the program's way of keeping it out of sight.)
void CheckInWindow(const Control& c, const Form& form, const std::string& name, std::vector<CutText>& out) {
  QWidget* client = form.ContainerWidget();
  QWidget* w = c.Widget();
  if (w->parentWidget() != client) return;
  const QRect shown = client->rect();
  const QRect g = DrawnRect(c);
  if (shown.contains(g) || !shown.intersects(g)) return;
  out.push_back({name, c.ShownText(), 0, 0,
                 "reaches " + std::to_string(g.right() + 1) + ", " + std::to_string(g.bottom() + 1) + " px, the window shows " +
                     std::to_string(shown.width()) + " x " + std::to_string(shown.height()) + " px"});
}

bool Shown(const Control& c, const Form& form) {
  QWidget* w = c.Widget();
  return w && w->width() > 0 && w->height() > 0 && w->isVisibleTo(form.Window());
}

// The controls placed directly in `parent`.
std::vector<Control*> ChildrenOf(const Form& form, QWidget* parent) {
  std::vector<Control*> out;
  for (Control* c : form.Controls())
    if (c->Widget() && c->Widget()->parentWidget() == parent) out.push_back(c);
  return out;
}

Control* ControlOf(const Form& form, QWidget* w) {
  for (Control* c : form.Controls())
    if (c->Widget() == w) return c;
  return nullptr;
}

int RightmostEdge(const std::vector<Control*>& controls) {
  int right = 0;
  for (Control* c : controls)
    if (!c->Widget()->isHidden()) right = std::max(right, c->Widget()->geometry().right() + 1);
  return right;
}

void GrowContainer(Form& form, QWidget* parent, int needed_width);

// Widens `c` by `delta` pixels; its neighbours on the right in the same row move along.
void Grow(Form& form, Control& c, int delta) {
  QWidget* w = c.Widget();
  QWidget* parent = w->parentWidget();
  if (!parent) return;
  const std::vector<Control*> siblings = ChildrenOf(form, parent);
  const int right_margin = parent->width() - RightmostEdge(siblings);
  const QRect old = w->geometry();
  const auto* label = qobject_cast<QLabel*>(w);
  if (label && (label->alignment() & Qt::AlignRight) && old.left() >= delta) {
    w->setGeometry(old.adjusted(-delta, 0, 0, 0));
    return;
  }
  w->setGeometry(old.adjusted(0, 0, delta, 0));
  for (Control* s : siblings) {
    QWidget* sw = s->Widget();
    if (sw == w) continue;
    const QRect g = sw->geometry();
    const bool same_row = g.top() <= old.bottom() && g.bottom() >= old.top();
    if (same_row && g.left() > old.right()) sw->move(g.left() + delta, g.top());
  }
  GrowContainer(form, parent, RightmostEdge(siblings) + std::max(right_margin, 0));
}

void GrowContainer(Form& form, QWidget* parent, int needed_width) {
  if (needed_width <= parent->width()) return;
  const int delta = needed_width - parent->width();
  if (parent == form.ContainerWidget()) {
    QWidget* win = form.Window();
    const bool fixed = win->minimumSize() == win->maximumSize();
    const QSize size(win->width() + delta, win->height());
    if (fixed) win->setFixedSize(size);
    else win->resize(size);
    return;
  }
  if (Control* holder = ControlOf(form, parent)) Grow(form, *holder, delta);
}

}  // namespace

std::vector<CutText> FindCutTexts(const Form& form) {
  std::vector<CutText> out;
  for (const Control* c : form.Controls())
    if (Shown(*c, form)) {
      const std::string name = form.Name() + "." + c->FullName();
      CheckTexts(*c, name, out);
      CheckDrawnDisabled(*c, name, out);
      CheckPicture(*c, name, out);
      CheckInWindow(*c, form, name, out);
    }
  return out;
}

std::string DescribeCutTexts(const std::vector<CutText>& cuts) {
  std::string out;
  for (const CutText& c : cuts) {
    if (!out.empty()) out += "\n";
    if (!c.fault.empty()) {
      out += c.control + (c.text.empty() ? "" : ": \"" + c.text + "\"") + " " + c.fault;
      continue;
    }
    out += c.control + ": \"" + c.text + "\" needs " + std::to_string(c.needed) + " px, has " + std::to_string(c.room) + " px";
  }
  return out;
}

void FitTexts(Form& form) {
  // A window not shown yet has not laid its client area out to its size: do it now, so that
  // what grows measures against the room the window really gives.
  if (QLayout* layout = form.Window()->layout()) layout->activate();
  // Inner controls first, so that a frame grows once for what it holds.
  std::vector<Control*> controls = form.Controls();
  std::stable_sort(controls.begin(), controls.end(), [](const Control* a, const Control* b) {
    auto depth = [](const Control* c) {
      int d = 0;
      for (QWidget* w = c->Widget(); w; w = w->parentWidget()) ++d;
      return d;
    };
    return depth(a) > depth(b);
  });
  for (Control* c : controls) {
    if (!c->Widget() || c->Widget()->isHidden()) continue;
    if (const auto caption = CaptionOf(*c); caption && caption->needed > caption->room)
      Grow(form, *c, caption->needed - caption->room);
  }
}

void HoldControls(Form& form) {
  QWidget* win = form.Window();
  QWidget* client = form.ContainerWidget();
  // A hidden window lays its client area out to its size only when asked.
  auto lay_out = [win] {
    if (QLayout* layout = win->layout()) {
      layout->invalidate();
      layout->activate();
    }
  };
  lay_out();
  const QRect shown = client->rect();
  int width = shown.width(), height = shown.height();
  for (const Control* c : form.Controls()) {
    QWidget* w = c->Widget();
    if (!w || w->parentWidget() != client || w->isHidden()) continue;
    const QRect g = DrawnRect(*c);
    if (shown.contains(g) || !shown.intersects(g)) continue;
    const int margin = std::max(0, std::min(g.left(), g.top()));
    if (g.right() > shown.right()) width = std::max(width, g.right() + 1 + margin);
    if (g.bottom() > shown.bottom()) height = std::max(height, g.bottom() + 1 + margin);
  }
  if (width == shown.width() && height == shown.height()) return;
  // The window's frame (an inner window's title bar and borders) keeps its size.
  const QSize size = win->size() + QSize(width - shown.width(), height - shown.height());
  if (win->minimumSize() == win->maximumSize()) win->setFixedSize(size);
  else win->resize(size);
  lay_out();
  // An inner window placed inside its area stays inside it: it moves back by what it grew past.
  QWidget* area = win->isWindow() ? nullptr : win->parentWidget();
  if (!area) return;
  const QRect g = win->geometry();
  const int left = std::max(0, g.left() - std::max(0, g.right() + 1 - area->width()));
  const int top = std::max(0, g.top() - std::max(0, g.bottom() + 1 - area->height()));
  if (left != g.left() || top != g.top()) win->move(left, top);
}

}  // namespace velmo::ui

namespace velmo::ui {

void WidenControl(Control& control, int pixels) {
  if (pixels > 0 && control.Widget()) Grow(control.OwnerForm(), control, pixels);
}

void WidenToTexts(Control& control) {
  std::vector<CutText> cuts;
  CheckTexts(control, control.FullName(), cuts);
  int widest = 0;
  for (const CutText& c : cuts) widest = std::max(widest, c.needed - c.room);
  WidenControl(control, widest);
}

void FitText(Control& control) {
  Form& form = control.OwnerForm();
  if (!form.Visible() || !control.Widget() || control.Widget()->isHidden()) return;
  if (const auto caption = CaptionOf(control); caption && caption->needed > caption->room)
    Grow(form, control, caption->needed - caption->room);
}

}  // namespace velmo::ui
