/*
 * Connects a Qt widget with the Control that wraps it: properties set in twips or colours go to
 * the widget, while its key presses and focus changes come back as calls on the control and its
 * form. A dynamic property on the widget holds the way back to the control; the constructor sets
 * it and the destructor clears it. Typed keys, from the keyboard filter or from UserKey, meet in
 * TypeKey, which tries the form's default and cancel buttons before KeyPress.
 */
#include "platform/ui/control.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QToolTip>

#include "platform/ui/events.hpp"
#include "platform/ui/fonts.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/units.hpp"

namespace velmo::ui {
namespace {

const char* kControlProperty = "velmo_control";

// Key presses of a control: Enter and Esc reach the form's default and cancel buttons, every
// other character goes through the KeyPress handler first.
class KeyFilter : public QObject {
 public:
  // The widget owns the filter, so Qt deletes it with the widget if the control has not done so
  // before.
  explicit KeyFilter(Control* c) : QObject(c->Widget()), control_(c) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_F1 && k->modifiers() == Qt::NoModifier) {
      control_->OwnerForm().ShowHelpFor(control_);
      return true;
    }
    // Shortcuts and access keys (Ctrl, Alt) are the menus' and the buttons', not typed keys.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // Code 0 stands for a key without a character, which the widget then handles itself: "A" gives
    // 65, an arrow key has no text and stays 0.
    int code = 0;
    if (k->key() == Qt::Key_Backspace) code = 8;
    else if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) code = 13;
    else if (k->key() == Qt::Key_Escape) code = 27;
    else if (!k->text().isEmpty() && k->text()[0].unicode() >= 32 && k->text()[0].unicode() < 256)
      code = k->text()[0].unicode();
    if (code == 0) return false;
    // A result of true keeps the event from the widget, so a control that returns true must have
    // applied the key itself.
    return control_->TypeKey(code);
  }

 private:
  Control* control_;
};

// Focus moves anywhere in the program reach the form of the control that got the focus.
void WatchFocus() {
  // One connection serves the whole program; a second would report each focus change twice.
  // Without a QApplication the flag stays false, so a later control tries again.
  static bool watching = false;
  if (watching || !qApp) return;
  watching = true;
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
    // The focus can land on an inner widget that carries no property, so the nearest marked
    // ancestor counts. When the focus leaves the program, now is null and nothing is reported.
    for (QWidget* w = now; w; w = w->parentWidget()) {
      const QVariant v = w->property(kControlProperty);
      if (v.isValid()) {
        auto* c = static_cast<Control*>(v.value<void*>());
        c->OwnerForm().NoteFocus(c);
        return;
      }
    }
  });
}

}  // namespace

Control::Control(Container& parent, std::string name, int index, QWidget* widget)
    : form_(&parent.OwnerForm()), name_(std::move(name)), index_(index), widget_(widget) {
  widget->setProperty(kControlProperty, QVariant::fromValue<void*>(this));
  widget->setObjectName(QString::fromStdString(FullName()));
  key_filter_ = new KeyFilter(this);
  widget->installEventFilter(key_filter_);
  // Qt keeps a child hidden when it is created under a parent that is already on screen, until it
  // is shown explicitly.
  widget->show();
  // Only the Control part exists at this point: a virtual function called from AddControl would
  // reach Control's version, not that of the derived class.
  form_->AddControl(this);
  WatchFocus();
}

Control::~Control() {
  form_->RemoveControl(this);
  // The QPointer is null when Qt has already deleted the widget, for example together with its
  // parent; the key filter went with it then.
  if (widget_) {
    // The widget may be in the middle of delivering the event that unloaded the form (a button's
    // Click): it is cut off from this control now and deleted once that event has returned.
    widget_->setProperty(kControlProperty, QVariant());
    delete key_filter_;
    QObject::disconnect(widget_, nullptr, nullptr, nullptr);
    widget_->hide();
    widget_->deleteLater();
  }
}

std::string Control::FullName() const {
  return index_ < 0 ? name_ : name_ + "(" + std::to_string(index_) + ")";
}

void Control::Move(int left, int top) { widget_->move(Px(left), Px(top)); }
void Control::Move(int left, int top, int width, int height) {
  widget_->setGeometry(Px(left), Px(top), std::max(0, Px(width)), std::max(0, Px(height)));
}
// The widget keeps whole pixels, so the twips read back can differ from those last passed to Move.
int Control::Left() const { return Twips(widget_->x()); }
int Control::Top() const { return Twips(widget_->y()); }
int Control::Width() const { return Twips(widget_->width()); }
int Control::Height() const { return Twips(widget_->height()); }

void Control::SetEnabled(bool on) {
  // Kept separately because QWidget::isEnabled is also false when only a parent is disabled.
  enabled_ = on;
  widget_->setEnabled(on);
}
void Control::SetVisible(bool on) {
  visible_ = on;
  widget_->setVisible(on);
}
void Control::SetToolTip(const std::string& text) { widget_->setToolTip(ToQt(text)); }
void Control::SetFont(const std::string& name, double points, bool bold) {
  widget_->setFont(FormFont(name, points, bold));
}
void Control::SetForeColor(const QColor& c) {
  QPalette p = widget_->palette();
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::Text, c);
  p.setColor(QPalette::ButtonText, c);
  widget_->setPalette(p);
}
void Control::SetBackColor(const QColor& c) {
  QPalette p = widget_->palette();
  p.setColor(QPalette::Window, c);
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Button, c);
  widget_->setPalette(p);
  // Without this a plain child widget such as a label would not paint its new Window colour.
  widget_->setAutoFillBackground(true);
}
QColor Control::ForeColor() const { return widget_->palette().color(QPalette::WindowText); }
QColor Control::BackColor() const { return widget_->palette().color(QPalette::Window); }
void Control::SetFocus() {
  widget_->setFocus(Qt::OtherFocusReason);
  // Qt reports no focus change while the window is inactive, so the form is told directly; in an
  // active window it can hear of the same move twice.
  form_->NoteFocus(this);
}

void Control::Fire(const std::function<void()>& handler) {
  if (handler) Dispatch(handler);
}

int Control::FilterKey(int key) {
  if (!KeyPress) return key;
  int k = key;
  // The handler changes the local k by reference, so Dispatch has to finish the call before it
  // returns.
  Dispatch([&] { KeyPress(k); });
  return k;
}

std::string Control::UserSet(const std::string&) { return "cannot set a value of " + FullName(); }
std::string Control::UserClick() {
  Fire(Click);
  return {};
}
std::string Control::UserKey(int key) {
  if (!Enabled()) return FullName() + " is disabled";
  TypeKey(key);
  return {};
}

bool Control::TypeKey(int key) {
  Form& f = OwnerForm();
  if (key == 13 && f.default_button && f.default_button->Enabled() && f.default_button->Visible()) {
    f.default_button->UserClick();
    return true;
  }
  if (key == 27 && f.cancel_button && f.cancel_button->Enabled() && f.cancel_button->Visible()) {
    f.cancel_button->UserClick();
    return true;
  }
  return KeyPress && FilterKey(key) == 0;
}

void SetTabOrder(const std::vector<Control*>& order) {
  // The pairs must go from front to back: for A, B, C, B is placed after A and then C after B. In
  // reverse, moving B behind A would part it from C.
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1]->Widget(), order[i]->Widget());
}

bool FollowsInTabOrder(const std::vector<Control*>& order) {
  for (std::size_t i = 1; i < order.size(); ++i)
    if (order[i - 1]->Widget()->nextInFocusChain() != order[i]->Widget()) return false;
  return true;
}

}  // namespace velmo::ui
