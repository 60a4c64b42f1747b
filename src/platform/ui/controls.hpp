#pragma once
// The standard controls: label, text box, check box, option button, command button (also with a
// picture), frame, panel (with a flood-percentage gauge), combo box, list box, scroll bar, tab
// strip and timer. Setting a value from code fires the same event as the user's change
// (Change of a text box, Click of a check box, option button, combo or list box).
#include <QPixmap>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/ui/control.hpp"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QCheckBox;
class QRadioButton;
class QPushButton;
class QGroupBox;
class QComboBox;
class QListWidget;
class QScrollBar;
class QTabWidget;

namespace velmo::ui {

enum class Align { Left = 0, Right = 1, Center = 2 };

class Label : public Control {
 public:
  Label(Container& parent, std::string name, int index = -1, const std::string& caption = "");
  void SetCaption(const std::string& text);
  [[nodiscard]] const std::string& Caption() const { return caption_; }
  void SetAlignment(Align a);
  void SetBorder(bool on);
  void SetWordWrap(bool on);
  void SetTransparent(bool on);
  void SetAutoSize(bool on);
  std::string ShownText() const override { return caption_; }

 private:
  QLabel* label_;
  std::string caption_;
  bool auto_size_ = false;
};

// A text box: single-line, or multi-line (then Text() gives CR LF line breaks). Typed keys pass
// KeyPress first, which is how number boxes filter their keys.
class TextBox : public Control {
 public:
  TextBox(Container& parent, std::string name, int index = -1, bool multi_line = false);
  void SetText(const std::string& text);
  [[nodiscard]] std::string Text() const;
  void SetMaxLength(int n);  // 0: no limit
  void SetAlignment(Align a);
  void SetLocked(bool on);
  void SetSelStart(int pos);
  void SetSelLength(int n);
  [[nodiscard]] int SelLength() const;
  void SelectAll();
  std::string UserSet(const std::string& value) override;
  bool TypeKey(int key) override;
  std::string ShownText() const override { return Text(); }

 private:
  void Insert(int key);
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* edit_ = nullptr;
  bool multi_;
  bool locked_ = false;
  int max_length_ = 0;
};

// Makes a right-aligned box of at most max_length characters that takes only a whole number's
// keys (digits and the editing keys).
void MakeWholeNumberBox(TextBox& box, int max_length);

// Makes a box select its whole text when it gets the focus and drop the selection when it loses
// it, so that a typed value replaces the one shown.
void SelectOnFocus(TextBox& box);

class CheckBox : public Control {
 public:
  CheckBox(Container& parent, std::string name, int index = -1, const std::string& caption = "");
  void SetCaption(const std::string& text);
  [[nodiscard]] std::string Caption() const;
  void SetValue(int v);  // 0 clear, 1 checked, 2 greyed
  [[nodiscard]] int Value() const;
  std::string UserSet(const std::string& value) override;
  std::string UserClick() override;
  std::string ShownText() const override { return Caption(); }

 private:
  QCheckBox* box_;
};

// Option buttons in one container form one group: selecting one clears the others.
class OptionButton : public Control {
 public:
  OptionButton(Container& parent, std::string name, int index = -1, const std::string& caption = "");
  void SetCaption(const std::string& text);
  [[nodiscard]] std::string Caption() const;
  void SetValue(bool on);
  [[nodiscard]] bool Value() const;
  std::string UserSet(const std::string& value) override;
  std::string UserClick() override;
  std::string ShownText() const override { return Caption(); }

 private:
  QRadioButton* button_;
};

class CommandButton : public Control {
 public:
  CommandButton(Container& parent, std::string name, int index = -1, const std::string& caption = "");
  void SetCaption(const std::string& text);
  [[nodiscard]] std::string Caption() const;
  // The default button answers Enter in its form, the cancel button Esc.
  void SetDefault(bool on);
  void SetCancel(bool on);
  // The picture shows at its size in logical pixels, scaled down to the inside of the button
  // when it is larger (and again when the button is resized).
  void SetPicture(const QPixmap& picture);
  std::string UserClick() override;
  // Enter presses the button that has the focus, not the form's default button.
  bool TypeKey(int key) override;
  std::string ShownText() const override { return Caption(); }

 private:
  QPushButton* button_;
};

// A frame with a caption; holds controls (its option buttons are one group).
class Frame : public Control, public Container {
 public:
  Frame(Container& parent, std::string name, int index = -1, const std::string& caption = "");
  void SetCaption(const std::string& text);
  QWidget* ContainerWidget() const override { return Widget(); }
  Form& OwnerForm() override { return Control::OwnerForm(); }
  // Disabled, a frame disables what it holds without changing their own Enabled values.
  std::string ShownText() const override { return caption_; }

 private:
  QGroupBox* box_;
  std::string caption_;
};

// A three-dimensional panel: a caption, an optional flood-percentage gauge, and room for
// controls. Panels aligned to the top or bottom of the main window are its toolbar and status bar.
class Panel : public Control, public Container {
 public:
  Panel(Container& parent, std::string name, int index = -1, const std::string& caption = "");
  void SetCaption(const std::string& text);
  [[nodiscard]] const std::string& Caption() const { return caption_; }
  void SetAlignment(Align a);
  // The gauge: with flood on, the panel fills from the left to `percent` and shows "NN%".
  void SetFlood(bool on);
  void SetFloodPercent(int percent);
  [[nodiscard]] int FloodPercent() const { return percent_; }
  void SetFloodColor(const QColor& c);
  QWidget* ContainerWidget() const override { return Widget(); }
  Form& OwnerForm() override { return Control::OwnerForm(); }
  std::string ShownText() const override;

 private:
  friend class PanelWidget;
  std::string caption_;
  Align align_ = Align::Center;
  bool flood_ = false;
  int percent_ = 0;
  QColor flood_color_{0, 0, 255};
};

class ListControl : public Control {
 public:
  using Control::Control;
  virtual void AddItem(const std::string& text, int index = -1) = 0;
  virtual void Clear() = 0;
  [[nodiscard]] virtual int ListCount() const = 0;
  [[nodiscard]] virtual std::string List(int index) const = 0;
  virtual void SetListIndex(int index) = 0;  // -1: nothing selected
  [[nodiscard]] virtual int ListIndex() const = 0;
  [[nodiscard]] virtual bool Selected(int index) const { return index == ListIndex(); }
  void SetItemData(int index, long value);
  [[nodiscard]] long ItemData(int index) const;
  // Finds an entry by its index ("3") or by its text.
  [[nodiscard]] int Find(const std::string& entry) const;
  std::string UserSet(const std::string& value) override;

 protected:
  // Keeps the item data in step with an entry added at `index`.
  void NoteInserted(int index);
  std::vector<long> data_;
};

// A combo box; `drop_down_list` allows no typing.
class ComboBox : public ListControl {
 public:
  ComboBox(Container& parent, std::string name, int index = -1, bool drop_down_list = true);
  void AddItem(const std::string& text, int index = -1) override;
  void Clear() override;
  int ListCount() const override;
  std::string List(int index) const override;
  void SetListIndex(int index) override;
  int ListIndex() const override;
  void SetText(const std::string& text);
  [[nodiscard]] std::string Text() const;
  std::string ShownText() const override { return Text(); }

 private:
  QComboBox* combo_;
  bool quiet_ = false;
};

class ListBox : public ListControl {
 public:
  ListBox(Container& parent, std::string name, int index = -1, bool multi_select = false);
  void AddItem(const std::string& text, int index = -1) override;
  void Clear() override;
  int ListCount() const override;
  std::string List(int index) const override;
  void SetListIndex(int index) override;
  int ListIndex() const override;
  bool Selected(int index) const override;
  void SetSelected(int index, bool on);
  // Entries separated by "|" select several entries of a multi-select list.
  std::string UserSet(const std::string& value) override;

 private:
  QListWidget* list_;
  bool multi_;
  bool quiet_ = false;
};

class ScrollBar : public Control {
 public:
  ScrollBar(Container& parent, std::string name, int index = -1, bool vertical = false);
  void SetRange(int min, int max);
  void SetValue(int v);
  [[nodiscard]] int Value() const;
  [[nodiscard]] int Min() const;
  [[nodiscard]] int Max() const;
  void SetSmallChange(int v);
  void SetLargeChange(int v);
  // Tracking off: a thumb being dragged raises Scroll as it moves and Change once, where it is
  // let go. On (the default), every move of the thumb is a Change.
  void SetTracking(bool on);
  std::string UserSet(const std::string& value) override;
  // Drags the thumb to the value: Scroll, then the Change of the new value.
  std::string UserDrag(const std::string& value);
  std::function<void()> Scroll;

 private:
  QScrollBar* bar_;
};

// A tab strip: each tab is a container for its own controls; Click fires when the tab changes.
class TabStrip : public Control {
 public:
  TabStrip(Container& parent, std::string name, int index = -1, int tabs = 1);
  class Page : public Container {
   public:
    Page(TabStrip* strip, QWidget* w) : strip_(strip), widget_(w) {}
    QWidget* ContainerWidget() const override { return widget_; }
    Form& OwnerForm() override { return strip_->OwnerForm(); }

   private:
    TabStrip* strip_;
    QWidget* widget_;
  };
  Page& Tab(int i) { return *pages_.at(static_cast<std::size_t>(i)); }
  [[nodiscard]] int Tabs() const { return static_cast<int>(pages_.size()); }
  void SetTabCaption(int i, const std::string& caption);
  void SetCurrent(int i);
  [[nodiscard]] int Current() const;
  std::string UserSet(const std::string& value) override;

 private:
  QTabWidget* tabs_;
  std::vector<std::unique_ptr<Page>> pages_;
};

// A timer: OnTimer fires every `ms` milliseconds set by SetInterval (0 stops it).
class Timer {
 public:
  Timer();
  void SetInterval(int ms);
  std::function<void()> OnTimer;

 private:
  QTimer timer_;
};

}  // namespace velmo::ui
