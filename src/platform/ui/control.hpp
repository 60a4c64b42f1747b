#pragma once
// Controls: each wraps one Qt widget and offers the properties and events the forms use.
// Geometry is in twips. A control belongs to a form and sits in a container (the form itself,
// a frame, a panel, a picture box or a page of a tab strip); option buttons of one container form
// one group. Controls of a control array share a name and keep their indices.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmo::ui {

class Form;
class Control;

// Where controls can be placed.
class Container {
 public:
  virtual ~Container() = default;
  [[nodiscard]] virtual QWidget* ContainerWidget() const = 0;
  [[nodiscard]] virtual Form& OwnerForm() = 0;
};

class Control {
 public:
  Control(Container& parent, std::string name, int index, QWidget* widget);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] int Index() const { return index_; }  // -1 outside a control array
  [[nodiscard]] std::string FullName() const;         // "Text5(0)" or "Text1"
  [[nodiscard]] Form& OwnerForm() const { return *form_; }
  [[nodiscard]] QWidget* Widget() const { return widget_; }

  void Move(int left, int top);
  void Move(int left, int top, int width, int height);
  [[nodiscard]] int Left() const;
  [[nodiscard]] int Top() const;
  [[nodiscard]] int Width() const;
  [[nodiscard]] int Height() const;
  void SetLeft(int twips) { Move(twips, Top()); }
  void SetTop(int twips) { Move(Left(), twips); }
  void SetWidth(int twips) { Move(Left(), Top(), twips, Height()); }
  void SetHeight(int twips) { Move(Left(), Top(), Width(), twips); }

  [[nodiscard]] bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool on);
  // Visible as set by the program (a control of a hidden form still counts as visible).
  [[nodiscard]] bool Visible() const { return visible_; }
  void SetVisible(bool on);
  void SetToolTip(const std::string& text);
  void SetFont(const std::string& name, double points, bool bold = false);
  void SetForeColor(const QColor& c);
  void SetBackColor(const QColor& c);
  [[nodiscard]] QColor ForeColor() const;
  [[nodiscard]] QColor BackColor() const;
  void SetFocus();
  int help_context = 0;
  std::string tag;

  // Events. A control array's element calls the handlers with its own index already bound.
  std::function<void()> Click;
  std::function<void()> DblClick;
  std::function<void()> Change;
  // The character typed (8 Backspace, 13 Enter, 27 Esc included); set it to 0 to discard the
  // key, or to another code to type that instead.
  std::function<void(int& key)> KeyPress;
  std::function<void()> GotFocus;
  std::function<void()> LostFocus;

  // What a user does to the control, as the script driver does it. Each returns an empty
  // text on success, else why it cannot be done.
  virtual std::string UserSet(const std::string& value);
  virtual std::string UserClick();
  std::string UserKey(int key);
  // A key typed by the user (from the keyboard or the script driver): Enter and Esc reach the
  // form's default and cancel buttons, other keys pass KeyPress; true when the key was used up.
  virtual bool TypeKey(int key);
  // The text a window shows of the control (label caption, text box text, ...).
  [[nodiscard]] virtual std::string ShownText() const { return {}; }

 protected:
  // Runs an event handler through Dispatch when it is set.
  void Fire(const std::function<void()>& handler);
  // Runs KeyPress; returns the key to apply (0: discarded).
  int FilterKey(int key);
  // Called by the layer when the user moves into the control.
  friend class Form;

 private:
  Form* form_;
  std::string name_;
  int index_;
  QPointer<QWidget> widget_;
  QObject* key_filter_ = nullptr;
  bool enabled_ = true;
  bool visible_ = true;
};

// A control array: elements by index; handlers set on the array reach every element with its
// index, also elements added later.
template <class T>
class ControlArray {
 public:
  ControlArray(Container& parent, std::string name, std::vector<int> indices = {}) : parent_(&parent), name_(std::move(name)) {
    for (int i : indices) Add(i);
  }
  template <class... Args>
  T& Add(int index, Container* parent = nullptr, Args&&... args) {
    auto el = std::make_unique<T>(parent ? *parent : *parent_, name_, index, std::forward<Args>(args)...);
    T& ref = *el;
    elements_[index] = std::move(el);
    Bind(ref);
    return ref;
  }
  [[nodiscard]] bool Has(int index) const { return elements_.count(index) != 0; }
  T& operator()(int index) const { return *elements_.at(index); }
  [[nodiscard]] int Count() const { return static_cast<int>(elements_.size()); }
  template <class F>
  void ForEach(F f) const {
    for (auto& [i, el] : elements_) f(i, *el);
  }

  void OnClick(std::function<void(int)> f) { click_ = std::move(f); Rebind(); }
  void OnKeyPress(std::function<void(int, int&)> f) { key_ = std::move(f); Rebind(); }
  void OnLostFocus(std::function<void(int)> f) { lost_ = std::move(f); Rebind(); }
  void OnGotFocus(std::function<void(int)> f) { got_ = std::move(f); Rebind(); }

 private:
  void Rebind() { for (auto& [i, el] : elements_) Bind(*el); }
  void Bind(T& el) {
    const int i = el.Index();
    if (click_) el.Click = [f = click_, i] { f(i); };
    if (key_) el.KeyPress = [f = key_, i](int& k) { f(i, k); };
    if (lost_) el.LostFocus = [f = lost_, i] { f(i); };
    if (got_) el.GotFocus = [f = got_, i] { f(i); };
  }
  Container* parent_;
  std::string name_;
  std::map<int, std::unique_ptr<T>> elements_;
  std::function<void(int)> click_, lost_, got_;
  std::function<void(int, int&)> key_;
};

// The order in which Tab moves the focus through these controls: each directly after the one
// before it, the form's other controls keeping their places around them.
void SetTabOrder(const std::vector<Control*>& order);
// Whether Tab moves the focus through these controls in this order, each directly after the one
// before it.
[[nodiscard]] bool FollowsInTabOrder(const std::vector<Control*>& order);

}  // namespace velmo::ui
