/*
 * Builds the concrete controls on top of Qt widgets. A constructor hands a new widget to Control
 * and connects its signals to Fire, so handlers run whether the user, the script driver or the
 * program changed the value. The User methods first check whether the action is possible, then act
 * through the same widget calls and TypeKey as real input, and return a text when they refuse.
 * Lists keep a number for each entry in data_, which has to stay in step with the widget's
 * entries, and use quiet_ to hold back events while code refills them.
 */
#include "platform/ui/controls.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>

#include "platform/keys.hpp"
#include "platform/strings.hpp"
#include "platform/ui/events.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/text_fit.hpp"
#include "platform/ui/units.hpp"

namespace velmo::ui {
namespace {
Qt::Alignment QtAlign(Align a) {
  switch (a) {
    case Align::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
  }
  return Qt::AlignLeft;
}
// Takes digits only, so an empty text, a sign or a space is refused. Callers ask this before
// std::stoi, which throws on text that does not start with a number.
bool IsWhole(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
}  // namespace

// ---- Label
Label::Label(Container& parent, std::string name, int index, const std::string& caption)
    : Control(parent, std::move(name), index, new QLabel(parent.ContainerWidget())) {
  label_ = static_cast<QLabel*>(Widget());
  // By default Qt guesses whether a text is rich text, and a caption containing tags would be
  // shown formatted instead of literally.
  label_->setTextFormat(Qt::PlainText);
  SetCaption(caption);
}
void Label::SetCaption(const std::string& text) {
  caption_ = text;
  label_->setText(ToQt(text));
  // Resizing comes first so that FitText works with the label's new size.
  if (auto_size_) label_->adjustSize();
  FitText(*this);
}
void Label::SetAlignment(Align a) { label_->setAlignment(QtAlign(a)); }
void Label::SetBorder(bool on) { label_->setFrameStyle(on ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame); }
void Label::SetWordWrap(bool on) { label_->setWordWrap(on); }
// SetBackColor switches the background fill on, so a label that should stay transparent needs this
// call after it.
void Label::SetTransparent(bool on) { label_->setAutoFillBackground(!on); }
void Label::SetAutoSize(bool on) {
  auto_size_ = on;
  if (on) label_->adjustSize();
}

// ---- TextBox
TextBox::TextBox(Container& parent, std::string name, int index, bool multi_line)
    : Control(parent, std::move(name), index,
              multi_line ? static_cast<QWidget*>(new QPlainTextEdit(parent.ContainerWidget()))
                         : static_cast<QWidget*>(new QLineEdit(parent.ContainerWidget()))),
      multi_(multi_line) {
  // Just one of edit_ and line_ is set here. The methods below test these pointers to tell the two
  // kinds of box apart, so the other one has to stay null.
  if (multi_) {
    edit_ = static_cast<QPlainTextEdit*>(Widget());
    QObject::connect(edit_, &QPlainTextEdit::textChanged, edit_, [this] { Fire(Change); });
  } else {
    line_ = static_cast<QLineEdit*>(Widget());
    // The signal also comes when SetText changes the text, so Change runs for the program's own
    // changes as well as for typing.
    QObject::connect(line_, &QLineEdit::textChanged, line_, [this] { Fire(Change); });
  }
}
void TextBox::SetText(const std::string& text) {
  if (multi_) {
    edit_->setPlainText(ToQt(text));
  } else {
    line_->setText(ToQt(text));
  }
}
std::string TextBox::Text() const {
  return multi_ ? FromQt(edit_->toPlainText(), true) : FromQt(line_->text());
}
void TextBox::SetMaxLength(int n) {
  max_length_ = n;
  // Zero or less means no limit of its own; 32767 is the length QLineEdit starts with.
  if (line_) line_->setMaxLength(n > 0 ? n : 32767);
}
void TextBox::SetAlignment(Align a) {
  if (line_) line_->setAlignment(QtAlign(a));
}
void TextBox::SetLocked(bool on) {
  locked_ = on;
  if (line_) line_->setReadOnly(on);
  if (edit_) edit_->setReadOnly(on);
}
void TextBox::SetSelStart(int pos) {
  if (line_) line_->setCursorPosition(pos);
  if (edit_) {
    QTextCursor c = edit_->textCursor();
    // A position past the end is cut to the end, as QTextCursor refuses one outside the document:
    // 50 in a text of 10 characters becomes 10.
    c.setPosition(std::min(pos, static_cast<int>(edit_->toPlainText().size())));
    edit_->setTextCursor(c);
  }
}
// Counts from the cursor, so SetSelStart has to come first. A second call without it would count
// from the end of the first selection.
void TextBox::SetSelLength(int n) {
  if (line_) line_->setSelection(line_->cursorPosition(), n);
  if (edit_) {
    QTextCursor c = edit_->textCursor();
    c.setPosition(c.position() + n, QTextCursor::KeepAnchor);
    edit_->setTextCursor(c);
  }
}
int TextBox::SelLength() const {
  if (line_) return static_cast<int>(line_->selectedText().size());
  return static_cast<int>(edit_->textCursor().selectedText().size());
}
void TextBox::SelectAll() {
  if (line_) line_->selectAll();
  if (edit_) edit_->selectAll();
}

// Does the editing the widget would have done for the key, because TypeKey reports the key as used
// and the widget never sees it. A locked box ignores the key, although KeyPress has already run.
void TextBox::Insert(int key) {
  if (locked_) return;
  if (key == 8) {
    if (line_) line_->backspace();
    if (edit_) edit_->textCursor().deletePreviousChar();
    return;
  }
  if (key == 13) {
    // Only a multi-line box takes a line break; in a single-line box Enter leaves the text as it
    // is.
    if (edit_) edit_->insertPlainText("\n");
    return;
  }
  if (key < 32) return;
  // Codes below 256 are Latin-1, whose values equal the first 256 Unicode characters, so the code
  // converts directly: 233 becomes "é".
  const QString ch(QChar(static_cast<char16_t>(key)));
  if (line_) {
    // A full box still accepts a character that replaces a selection: with a limit of 5 and the
    // "3" of "12345" selected, typing 9 gives "12945".
    if (max_length_ > 0 && line_->text().size() >= max_length_ && !line_->hasSelectedText()) return;
    line_->insert(ch);
  } else {
    edit_->insertPlainText(ch);
  }
}

bool TextBox::TypeKey(int key) {
  // Enter is text in a multi-line box and must not press the form's default button. Esc takes the
  // way below and can still press the cancel button.
  if (key == 13 && multi_) {
    const int k = FilterKey(key);
    if (k) Insert(k);
    return true;
  }
  if ((key == 13 || key == 27) && Control::TypeKey(key)) return true;  // default or cancel button
  const int k = FilterKey(key);
  // What is inserted is the code KeyPress left behind: a handler that changes 97 to 65 turns a
  // typed "a" into "A", and 0 inserts nothing.
  if (k) Insert(k);
  return true;
}

// Clears the box and then types the value one character at a time, so KeyPress and the length
// limit apply as they do at the keyboard. An empty result means the typing was carried out, not
// that every character was accepted.
std::string TextBox::UserSet(const std::string& value) {
  if (!Enabled()) return FullName() + " is disabled";
  if (locked_) return FullName() + " is locked";
  SetFocus();
  SelectAll();
  if (line_ && line_->hasSelectedText()) line_->del();
  if (edit_) edit_->textCursor().removeSelectedText();
  // Read as unsigned because codes from 128 to 255 could otherwise turn negative, and Insert drops
  // anything below 32.
  for (unsigned char c : value) TypeKey(c == '\n' ? 13 : c);
  return {};
}

// ---- CheckBox
CheckBox::CheckBox(Container& parent, std::string name, int index, const std::string& caption)
    : Control(parent, std::move(name), index, new QCheckBox(parent.ContainerWidget())) {
  box_ = static_cast<QCheckBox*>(Widget());
  SetCaption(caption);
  // Fires when the state changes, from SetValue too; setting the state the box already has fires
  // nothing.
  QObject::connect(box_, &QCheckBox::stateChanged, box_, [this] { Fire(Click); });
}
void CheckBox::SetCaption(const std::string& text) {
  box_->setText(ToQt(text));
  FitText(*this);
}
std::string CheckBox::Caption() const { return FromQt(box_->text()); }
void CheckBox::SetValue(int v) {
  // The third state is open only while the value is 2. Otherwise a user's click would step through
  // the grey state as well.
  box_->setTristate(v == 2);
  box_->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}
int CheckBox::Value() const {
  return box_->checkState() == Qt::Checked ? 1 : box_->checkState() == Qt::PartiallyChecked ? 2 : 0;
}
std::string CheckBox::UserSet(const std::string& value) {
  if (value != "0" && value != "1") return "a check box takes 0 or 1, not \"" + value + "\"";
  if (!Enabled()) return FullName() + " is disabled";
  SetFocus();
  // A click toggles, so it is made only when the value differs: "1" on a checked box changes
  // nothing and fires no Click.
  if (Value() != (value == "1" ? 1 : 0)) box_->click();
  return {};
}
std::string CheckBox::UserClick() {
  if (!Enabled()) return FullName() + " is disabled";
  SetFocus();
  box_->click();
  return {};
}

// ---- OptionButton
OptionButton::OptionButton(Container& parent, std::string name, int index, const std::string& caption)
    : Control(parent, std::move(name), index, new QRadioButton(parent.ContainerWidget())) {
  button_ = static_cast<QRadioButton*>(Widget());
  SetCaption(caption);
  // Click fires when the button becomes selected, not when a sibling clears it.
  QObject::connect(button_, &QRadioButton::toggled, button_, [this](bool on) {
    if (on) Fire(Click);
  });
}
void OptionButton::SetCaption(const std::string& text) {
  button_->setText(ToQt(text));
  FitText(*this);
}
std::string OptionButton::Caption() const { return FromQt(button_->text()); }
void OptionButton::SetValue(bool on) {
  if (on) {
    button_->setChecked(true);
  } else if (button_->isChecked()) {
    // Clearing the selected button of a group leaves no button selected.
    button_->setAutoExclusive(false);
    // Qt does not let the checked button of an exclusive group be unchecked, hence the flag is off
    // for this one call. It must come back on afterwards, or the siblings would no longer clear
    // each other.
    button_->setChecked(false);
    button_->setAutoExclusive(true);
  }
}
bool OptionButton::Value() const { return button_->isChecked(); }
std::string OptionButton::UserSet(const std::string& value) {
  // A user can select an option button but can only clear it by choosing another one, so "0" is
  // refused.
  if (value != "1") return "an option button is selected with 1, not \"" + value + "\"";
  return UserClick();
}
std::string OptionButton::UserClick() {
  if (!Enabled()) return FullName() + " is disabled";
  SetFocus();
  // Qt emits no toggled signal for a button that is already checked, so Click has to be fired by
  // hand here; otherwise the toggled connection fires it.
  if (button_->isChecked()) Fire(Click);  // clicking the selected button clicks it again
  else button_->click();
  return {};
}

// ---- CommandButton
namespace {
// A push button whose picture is drawn at its own size in logical pixels (whatever the screen's
// scale), or scaled down to the inside of the button when it is larger, and fitted again each
// time the button is resized.
class ButtonWidget : public QPushButton {
 public:
  using QPushButton::QPushButton;
  void SetPicture(const QPixmap& picture) {
    // Holds the size in logical pixels: a picture of 64 by 64 device pixels with a pixel ratio of
    // 2 counts as 32 by 32.
    picture_ = picture.deviceIndependentSize().toSize();
    setIcon(QIcon(picture));
    FitPicture();
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QPushButton::resizeEvent(e);
    FitPicture();
  }

 private:
  void FitPicture() {
    if (picture_.isEmpty()) return;
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The room is the style's contents rectangle, so the picture is measured against the inside of
    // the button and not its outer size.
    const QSize room = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this).size();
    const bool fits = picture_.width() <= room.width() && picture_.height() <= room.height();
    // A picture of 100 by 50 in a room of 40 by 40 becomes 40 by 20, while one of 20 by 20 keeps
    // its size. The minimum of 1 by 1 gives the scaling a valid target when the button has no room
    // inside.
    setIconSize(fits ? picture_ : picture_.scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio));
  }
  QSize picture_;
};
}  // namespace

CommandButton::CommandButton(Container& parent, std::string name, int index, const std::string& caption)
    : Control(parent, std::move(name), index, new ButtonWidget(parent.ContainerWidget())) {
  button_ = static_cast<QPushButton*>(Widget());
  // In a QDialog, Qt makes push buttons auto-default and could then choose a button for Enter
  // itself. Here that choice belongs to SetDefault.
  button_->setAutoDefault(false);
  SetCaption(caption);
  QObject::connect(button_, &QPushButton::clicked, button_, [this] { Fire(Click); });
}
void CommandButton::SetCaption(const std::string& text) {
  button_->setText(ToQt(text));
  FitText(*this);
}
std::string CommandButton::Caption() const { return FromQt(button_->text()); }
void CommandButton::SetDefault(bool on) {
  button_->setDefault(on);
  // Qt's own flag gives the button its default look, but Control::TypeKey reads this pointer. The
  // last button set wins, and switching one off clears the pointer only if it still names that
  // button, so a successor is kept.
  if (on) OwnerForm().default_button = this;
  else if (OwnerForm().default_button == this) OwnerForm().default_button = nullptr;
}
void CommandButton::SetCancel(bool on) {
  if (on) OwnerForm().cancel_button = this;
  else if (OwnerForm().cancel_button == this) OwnerForm().cancel_button = nullptr;
}
// The cast relies on the constructor having created a ButtonWidget.
void CommandButton::SetPicture(const QPixmap& picture) { static_cast<ButtonWidget*>(button_)->SetPicture(picture); }
std::string CommandButton::UserClick() {
  if (!Enabled()) return FullName() + " is disabled";
  if (!Visible()) return FullName() + " is hidden";
  SetFocus();
  button_->click();
  return {};
}

bool CommandButton::TypeKey(int key) {
  // Enter presses the button that has the focus instead of the form's default button, and is used
  // up even when this button cannot be pressed. Other keys, Esc included, take the common way.
  if (key != 13) return Control::TypeKey(key);
  if (Enabled() && Visible()) UserClick();
  return true;
}

// ---- Frame
Frame::Frame(Container& parent, std::string name, int index, const std::string& caption)
    : Control(parent, std::move(name), index, new QGroupBox(parent.ContainerWidget())) {
  box_ = static_cast<QGroupBox*>(Widget());
  SetCaption(caption);
}
void Frame::SetCaption(const std::string& text) {
  caption_ = text;
  box_->setTitle(ToQt(text));
  FitText(*this);
}

// ---- Panel
class PanelWidget : public QFrame {
 public:
  PanelWidget(QWidget* parent) : QFrame(parent) { setFrameStyle(QFrame::Panel | QFrame::Raised); }
  // Null until the Panel constructor has finished its base class and sets it; until then only the
  // frame is painted.
  velmo::ui::Panel* panel = nullptr;

 protected:
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    if (!panel) return;
    QPainter p(this);
    const QRect r = contentsRect();
    QString text = ToQt(panel->caption_);
    if (panel->flood_) {
      QRect fill = r;
      // Multiplies before dividing, as 25 / 100 would be 0 in whole numbers: 200 pixels at 25
      // percent give 50. The clamp keeps the bar inside the panel, though the text shows the
      // percentage as it was set, so 120 fills the panel and reads "120%".
      fill.setWidth(r.width() * std::clamp(panel->percent_, 0, 100) / 100);
      p.fillRect(fill, panel->flood_color_);
      text = QString::number(panel->percent_) + "%";
    }
    p.setPen(palette().color(QPalette::WindowText));
    // Drawn after the fill so that the bar does not cover it, with 3 pixels kept free on the left
    // and right.
    p.drawText(r.adjusted(3, 0, -3, 0), QtAlign(panel->align_), text);
  }
};

Panel::Panel(Container& parent, std::string name, int index, const std::string& caption)
    : Control(parent, std::move(name), index, new PanelWidget(parent.ContainerWidget())), caption_(caption) {
  static_cast<PanelWidget*>(Widget())->panel = this;
}
void Panel::SetCaption(const std::string& text) {
  caption_ = text;
  // The widget only reads caption_ while painting, so a new caption needs a repaint request to
  // appear.
  Widget()->update();
  FitText(*this);
}
void Panel::SetAlignment(Align a) {
  align_ = a;
  Widget()->update();
}
void Panel::SetFlood(bool on) {
  flood_ = on;
  Widget()->update();
}
// A gauge is written from inside long computations, which run no events: a new percentage is
// painted at once, as the status text is, so that the gauge moves while the work goes on.
void Panel::SetFloodPercent(int percent) {
  // Leaves early when nothing changed, which spares a loop that reports the same percentage many
  // times the cost of an immediate repaint.
  if (percent == percent_) return;
  percent_ = percent;
  // repaint paints before it returns, while update only queues a request for the event loop.
  if (flood_ && Widget()->isVisible()) Widget()->repaint();
  else Widget()->update();
}
void Panel::SetFloodColor(const QColor& c) { flood_color_ = c; }
std::string Panel::ShownText() const {
  return flood_ ? std::to_string(percent_) + "%" : caption_;
}

// ---- lists
void ListControl::SetItemData(int index, long value) {
  if (index < 0 || index >= ListCount()) return;
  // New places are filled with 0, the same value ItemData returns for an index that has no number.
  data_.resize(static_cast<std::size_t>(ListCount()), 0);
  data_[static_cast<std::size_t>(index)] = value;
}
long ListControl::ItemData(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < data_.size() ? data_[static_cast<std::size_t>(index)] : 0;
}
void ListControl::NoteInserted(int index) {
  // Must run after the widget has taken the new entry, since ListCount() - 1 is meant to be the
  // old count. With numbers 5, 7, 9 and an entry inserted at 1, the count is 4, the resize keeps
  // 3, and the result is 5, 0, 7, 9.
  data_.resize(static_cast<std::size_t>(ListCount() - 1), 0);
  data_.insert(data_.begin() + index, 0);
}
int ListControl::Find(const std::string& entry) const {
  // An entry's text goes before its position: in a list of "10", "20", "30", the value "20" finds
  // index 1 by its text, while "2" matches no text and is taken as index 2.
  for (int i = 0; i < ListCount(); ++i)
    if (List(i) == entry) return i;
  if (IsWhole(entry)) {
    const int i = std::stoi(entry);
    if (i < ListCount()) return i;
  }
  return -1;
}
std::string ListControl::UserSet(const std::string& value) {
  if (!Enabled()) return FullName() + " is disabled";
  const int i = Find(value);
  if (i < 0) return FullName() + " has no entry \"" + value + "\"";
  SetFocus();
  // Picking the entry that is already chosen still clicks the list, as it does for a user.
  if (i == ListIndex()) Fire(Click);
  else SetListIndex(i);
  return {};
}

ComboBox::ComboBox(Container& parent, std::string name, int index, bool drop_down_list)
    : ListControl(parent, std::move(name), index, new QComboBox(parent.ContainerWidget())) {
  combo_ = static_cast<QComboBox*>(Widget());
  combo_->setEditable(!drop_down_list);
  QObject::connect(combo_, &QComboBox::currentIndexChanged, combo_, [this] {
    if (!quiet_) Fire(Click);
  });
  if (!drop_down_list)
    QObject::connect(combo_, &QComboBox::editTextChanged, combo_, [this] {
      if (!quiet_) Fire(Change);
    });
}
void ComboBox::AddItem(const std::string& text, int index) {
  // Inserting can move the current index without anyone choosing: when the first entry arrives, or
  // when an entry goes in above the chosen one. Neither may fire Click.
  quiet_ = true;
  const int at = index < 0 || index >= ListCount() ? ListCount() : index;
  combo_->insertItem(at, ToQt(text));
  NoteInserted(at);
  // Qt selects the first entry put into an empty combo box; this returns a drop-down list to
  // having nothing chosen.
  if (combo_->count() == 1 && !combo_->isEditable()) combo_->setCurrentIndex(-1);
  quiet_ = false;
}
void ComboBox::Clear() {
  quiet_ = true;
  combo_->clear();
  // The numbers go with the entries, or entries added later would inherit old ones.
  data_.clear();
  quiet_ = false;
}
int ComboBox::ListCount() const { return combo_->count(); }
std::string ComboBox::List(int index) const { return FromQt(combo_->itemText(index)); }
void ComboBox::SetListIndex(int index) { combo_->setCurrentIndex(index); }
int ComboBox::ListIndex() const { return combo_->currentIndex(); }
void ComboBox::SetText(const std::string& text) {
  // A list without an edit field can only show one of its entries, so the text is looked up; a
  // text that is not found gives -1 and leaves nothing chosen.
  if (combo_->isEditable()) combo_->setEditText(ToQt(text));
  else SetListIndex(Find(text));
}
std::string ComboBox::Text() const { return FromQt(combo_->currentText()); }

ListBox::ListBox(Container& parent, std::string name, int index, bool multi_select)
    : ListControl(parent, std::move(name), index, new QListWidget(parent.ContainerWidget())), multi_(multi_select) {
  list_ = static_cast<QListWidget*>(Widget());
  list_->setSelectionMode(multi_ ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
  QObject::connect(list_, &QListWidget::itemSelectionChanged, list_, [this] {
    if (!quiet_) Fire(Click);
  });
}
void ListBox::AddItem(const std::string& text, int index) {
  const int at = index < 0 || index >= ListCount() ? ListCount() : index;
  list_->insertItem(at, ToQt(text));
  NoteInserted(at);
}
void ListBox::Clear() {
  quiet_ = true;
  list_->clear();
  data_.clear();
  quiet_ = false;
}
int ListBox::ListCount() const { return list_->count(); }
std::string ListBox::List(int index) const {
  // QListWidget returns null for an index outside the list, which reads as an empty text.
  auto* it = list_->item(index);
  return it ? FromQt(it->text()) : std::string();
}
void ListBox::SetListIndex(int index) {
  if (multi_) {
    // Moves the current row without touching the selection, so entries selected earlier stay
    // selected and this one joins them.
    list_->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    if (index >= 0) SetSelected(index, true);
    return;
  }
  if (index < 0) list_->clearSelection();
  else list_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}
int ListBox::ListIndex() const { return list_->currentRow(); }
bool ListBox::Selected(int index) const {
  auto* it = list_->item(index);
  return it && it->isSelected();
}
void ListBox::SetSelected(int index, bool on) {
  if (auto* it = list_->item(index)) it->setSelected(on);
}
std::string ListBox::UserSet(const std::string& value) {
  if (!multi_) return ListControl::UserSet(value);
  if (!Enabled()) return FullName() + " is disabled";
  // The entries are all looked up before the selection is touched, so an unknown one is refused
  // with the old selection still in place.
  std::vector<int> picks;
  std::size_t start = 0;
  // For "A|B" the first bar is at 1 and gives "A", then start is 2, the end at 3 gives "B", and
  // start 4 ends the loop. An empty value yields no entries and so just clears the selection.
  while (start <= value.size()) {
    std::size_t bar = value.find('|', start);
    if (bar == std::string::npos) bar = value.size();
    const std::string entry = Trim(value.substr(start, bar - start));
    if (!entry.empty()) {
      const int i = Find(entry);
      if (i < 0) return FullName() + " has no entry \"" + entry + "\"";
      picks.push_back(i);
    }
    start = bar + 1;
  }
  SetFocus();
  list_->clearSelection();
  // Click fires as the selection changes, so with several picks a handler can run while only some
  // of them are selected.
  for (int i : picks) SetSelected(i, true);
  return {};
}

// ---- ScrollBar
ScrollBar::ScrollBar(Container& parent, std::string name, int index, bool vertical)
    : Control(parent, std::move(name), index,
              new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent.ContainerWidget())) {
  bar_ = static_cast<QScrollBar*>(Widget());
  bar_->setRange(0, 32767);
  QObject::connect(bar_, &QScrollBar::valueChanged, bar_, [this] { Fire(Change); });
  // Fires during a drag even when tracking is off; valueChanged, and with it Change, then waits
  // until the slider is released.
  QObject::connect(bar_, &QScrollBar::sliderMoved, bar_, [this] { Fire(Scroll); });
}
void ScrollBar::SetTracking(bool on) { bar_->setTracking(on); }
std::string ScrollBar::UserDrag(const std::string& value) {
  if (!Enabled()) return FullName() + " is disabled";
  // Scroll runs before the value is set, so its handler still reads the old value, and it has run
  // even if UserSet then refuses the new one.
  Fire(Scroll);
  return UserSet(value);
}
// Takes the limits in either order: 100 and 0 give 0 to 100, where Qt would shrink the range to
// the single value 100.
void ScrollBar::SetRange(int min, int max) { bar_->setRange(std::min(min, max), std::max(min, max)); }
void ScrollBar::SetValue(int v) { bar_->setValue(v); }
int ScrollBar::Value() const { return bar_->value(); }
int ScrollBar::Min() const { return bar_->minimum(); }
int ScrollBar::Max() const { return bar_->maximum(); }
void ScrollBar::SetSmallChange(int v) { bar_->setSingleStep(v); }
void ScrollBar::SetLargeChange(int v) { bar_->setPageStep(v); }
std::string ScrollBar::UserSet(const std::string& value) {
  if (!Enabled()) return FullName() + " is disabled";
  // One leading minus is taken off for the digit check only, and the number is read from the full
  // text: "-5" is checked as "5" and becomes -5. A lone "-" stays as it is and is refused.
  const std::string v = value.size() > 1 && value[0] == '-' ? value.substr(1) : value;
  if (!IsWhole(v)) return "a scroll bar takes a whole number, not \"" + value + "\"";
  const int n = std::stoi(value);
  if (n < Min() || n > Max()) return "the value " + value + " is outside the range of " + FullName();
  SetValue(n);
  return {};
}

// ---- TabStrip
TabStrip::TabStrip(Container& parent, std::string name, int index, int tabs)
    : Control(parent, std::move(name), index, new QTabWidget(parent.ContainerWidget())) {
  tabs_ = static_cast<QTabWidget*>(Widget());
  for (int i = 0; i < tabs; ++i) {
    // Needs no parent here, because addTab hands the page to the tab widget; the Page object only
    // makes it usable as a container.
    auto* w = new QWidget;
    tabs_->addTab(w, QString("Tab %1").arg(i));
    pages_.push_back(std::make_unique<Page>(this, w));
  }
  QObject::connect(tabs_, &QTabWidget::currentChanged, tabs_, [this] { Fire(Click); });
}
void TabStrip::SetTabCaption(int i, const std::string& caption) { tabs_->setTabText(i, ToQt(caption)); }
void TabStrip::SetCurrent(int i) { tabs_->setCurrentIndex(i); }
int TabStrip::Current() const { return tabs_->currentIndex(); }
std::string TabStrip::UserSet(const std::string& value) {
  if (!Enabled()) return FullName() + " is disabled";
  // Each tab is compared by caption and by position, counted from 0, and the first match wins.
  // With captions "A", "B", "1", the value "1" picks "B" by position before the third caption is
  // reached.
  for (int i = 0; i < Tabs(); ++i)
    if (FromQt(tabs_->tabText(i)) == value || (IsWhole(value) && std::stoi(value) == i)) {
      if (!tabs_->isTabEnabled(i)) return "tab " + value + " of " + FullName() + " is disabled";
      SetCurrent(i);
      return {};
    }
  return FullName() + " has no tab \"" + value + "\"";
}

// ---- Timer
Timer::Timer() {
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
    if (OnTimer) Dispatch(OnTimer);
  });
}
void Timer::SetInterval(int ms) {
  // Starting a timer that is already running begins its interval again; zero or less stops it.
  if (ms > 0) timer_.start(ms);
  else timer_.stop();
}

void MakeWholeNumberBox(TextBox& box, int max_length) {
  box.SetAlignment(Align::Right);
  box.SetMaxLength(max_length);
  // Takes the place of any KeyPress handler set before. It sees typed characters, those of UserSet
  // included, but not a text given to SetText.
  box.KeyPress = [](int& key) { DiscardRefusedKey(key, NumberBoxKeyAccepted); };
}

void SelectOnFocus(TextBox& box) {
  // The handlers are stored in the box they refer to, so the reference lasts as long as they do.
  // They replace any focus handlers the box had.
  box.GotFocus = [&box] { box.SelectAll(); };
  box.LostFocus = [&box] { box.SetSelLength(0); };
}

}  // namespace velmo::ui
