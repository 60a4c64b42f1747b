/*
 * Runs the life of a form, from its registered factory through load, show, hide and unload to the
 * freeing of the object. Window events reach the Form through FormWidget, and handlers run inside
 * Dispatch. A slot owns the loaded instance; unloading moves it to g_unloaded, where it stays
 * valid for code still on the stack until CollectUnloadedForms frees it outside all handlers. A
 * modal Show waits in its own event loop, which EndModalIfHidden ends once the form is no longer
 * visible. g_modal and g_active track the open dialogs and the active form.
 */
#include "platform/ui/form.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QKeyEvent>
#include <algorithm>
#include <map>

#include "platform/ui/events.hpp"
#include "platform/ui/help.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/text_fit.hpp"
#include "platform/ui/units.hpp"

namespace velmo::ui {

// The top-level widget of a form: turns the close button into QueryUnload and Unload, and the
// window's activation into the Activate event.
class FormWidget : public QWidget {
 public:
  FormWidget(Form* form, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), form_(form) {}
  // The widget outlives its Form, because ~Form only schedules its deletion. Events that arrive in
  // between find form_ null and leave the form alone.
  void Detach() { form_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* e) override {
    // Qt is never allowed to close the window itself; Unload hides it if the form agrees. closing_
    // drops a second close that arrives while the first is still being answered, for instance
    // during a question asked in QueryUnload.
    e->ignore();
    if (form_ && !closing_) {
      closing_ = true;
      Form* f = form_;
      Dispatch([f] { f->UserClose(); });
      closing_ = false;
    }
  }
  bool event(QEvent* e) override {
    if (form_ && e->type() == QEvent::WindowActivate) {
      Form* f = form_;
      f->Activated();
    }
    return QWidget::event(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (form_ && e->key() == Qt::Key_F1) form_->ShowHelpFor(nullptr);
    else QWidget::keyPressEvent(e);
  }
  // A child window's content is shown with its frame, whichever code shows the frame.
  void showEvent(QShowEvent* e) override {
    QWidget::showEvent(e);
    if (!form_ || !form_->sub_) return;
    if (MainWindow* main = TheMainWindow(); main && main->on_child_shown) main->on_child_shown();
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (form_) {
      Form* f = form_;
      Dispatch([f] { f->Resize(); });
    }
  }

 private:
  Form* form_;
  bool closing_ = false;
};

namespace {
// Built at first use, so a RegisterForm call made during static initialisation finds the table
// ready. The slots are held by pointer and keep their addresses.
std::map<std::string, std::unique_ptr<FormSlot>>& Slots() {
  static std::map<std::string, std::unique_ptr<FormSlot>> table;
  return table;
}
std::vector<std::unique_ptr<Form>> g_unloaded;
// Not owned, innermost dialog last. Show adds the form and removes it after its event loop has
// ended, so a form already hidden or unloaded can still be listed.
std::vector<Form*> g_modal;
Form* g_active = nullptr;
}  // namespace

// An MDI child is wrapped in a subwindow, which Window() then returns in place of root_. Without a
// main MDI area it becomes an ordinary top-level window and sub_ stays unset.
Form::Form(std::string name, const std::string& caption, int width, int height, Kind kind)
    : name_(std::move(name)), kind_(kind) {
  if (kind == Kind::MdiChild && MainMdiArea()) {
    auto* w = new FormWidget(this, nullptr, Qt::Widget);
    root_ = w;
    auto* sub = MainMdiArea()->addSubWindow(w);
    // The subwindow must not delete itself on close: the Form holds plain pointers to it and
    // schedules its deletion in ~Form.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub_ = sub;
    sub->hide();
  } else {
    const Qt::WindowFlags flags = kind == Kind::Dialog ? (Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
                                                       : Qt::Window;
    root_ = new FormWidget(this, kind == Kind::Dialog ? MainWindowWidget() : nullptr, flags);
  }
  client_ = root_;
  root_->setObjectName(QString::fromStdString(name_));
  SetCaption(caption);
  Window()->resize(Px(width), Px(height));
  Trace("load " + name_);
}

Form::~Form() {
  if (g_active == this) g_active = nullptr;
  static_cast<FormWidget*>(root_)->Detach();
  // Controls are members of the derived class and are gone by now; they unregistered themselves.
  // Deleted once the event that unloaded the form has returned (see ~Control).
  QWidget* w = sub_ ? sub_ : root_;
  w->hide();
  w->deleteLater();
}

QWidget* Form::Window() const { return sub_ ? sub_ : root_; }

void Form::AddControl(Control* c) { controls_.push_back(c); }
// Clears every reference the form holds to the control, including its aliases and the focus, so
// that neither FindControl nor NoteFocus meets a dead pointer later.
void Form::RemoveControl(Control* c) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
  std::erase_if(aliases_, [c](const auto& alias) { return alias.second == c; });
  if (focused_ == c) focused_ = nullptr;
}

// A control's own full name wins over an alias of the same spelling; an unknown name gives null.
Control* Form::FindControl(const std::string& full_name) const {
  for (Control* c : controls_)
    if (c->FullName() == full_name) return c;
  for (const auto& [name, c] : aliases_)
    if (name == full_name) return c;
  return nullptr;
}

void Form::Minimize() {
  if (unloaded_) return;
  Trace("minimize " + name_);
  Window()->showMinimized();
}

bool Form::Minimized() const { return Window()->isMinimized(); }

void Form::NoteFocus(Control* c) {
  if (c == focused_) return;
  Control* old = focused_;
  // Set before the handlers run, so a repeated report of the same control returns at the top and
  // does not fire the events twice.
  focused_ = c;
  if (old && old->LostFocus) Dispatch(old->LostFocus);
  if (c && c->GotFocus) Dispatch(c->GotFocus);
}

void Form::Activated() {
  if (g_active == this || unloaded_ || !Window()->isVisible()) return;
  // A window behind the innermost shown modal dialog cannot become active (the platform may
  // still report a late activation of it).
  for (auto it = g_modal.rbegin(); it != g_modal.rend(); ++it) {
    if (!(*it)->Visible()) continue;
    // With dialog B shown over dialog A, a late activation of A stops here because A is in g_modal
    // but is not the innermost. The modality test lets through a form that Show is just opening:
    // it is already application-modal but not yet in g_modal.
    if (*it != this && (std::find(g_modal.begin(), g_modal.end(), this) != g_modal.end() ||
                        Window()->windowModality() != Qt::ApplicationModal))
      return;
    break;
  }
  Form* previous = g_active;
  // Set before Deactivate and Activate run, so another activation of this form from inside them
  // returns at once.
  g_active = this;
  Trace("activate " + name_);
  if (previous) Dispatch([previous] { previous->Deactivate(); });
  Dispatch([this] { Activate(); });
}

void Form::SetCaption(const std::string& caption) {
  caption_ = caption;
  Window()->setWindowTitle(ToQt(caption));
  if (sub_) root_->setWindowTitle(ToQt(caption));
  NotifyWindowListChanged();
}

bool Form::Visible() const { return !unloaded_ && Window()->isVisible(); }

// Modeless, it returns at once; modal, it returns only after the form was hidden or unloaded.
// Showing a form that is already modal just raises it and starts no second loop.
void Form::Show(ShowMode mode) {
  if (unloaded_) return;
  QWidget* w = Window();
  // A caption wider than its control widens the control (and what holds it) before it shows.
  FitTexts(*this);
  HoldControls(*this);
  if (mode == Modeless || modal_) {
    const bool was = w->isVisible();
    w->show();
    w->raise();
    if (sub_ && MainMdiArea()) MainMdiArea()->setActiveSubWindow(static_cast<QMdiSubWindow*>(sub_));
    if (!was) Trace("show " + name_);
    Activated();
    NotifyWindowListChanged();
    return;
  }
  // Qt applies a change of modality only when the window is next shown, so a visible window is
  // hidden first. The same holds when the modality is taken back after the loop.
  if (w->isVisible()) w->hide();
  w->setWindowModality(Qt::ApplicationModal);
  w->show();
  w->raise();
  w->activateWindow();
  modal_ = true;
  end_modal_ = false;
  g_modal.push_back(this);
  Trace("show " + name_ + " modal");
  NotifyWindowListChanged();
  Activated();
  // quit() has no effect on a loop that is not running yet, so end_modal_ carries the decision: a
  // form hidden in its Activate handler sets the flag and exec() is never entered. loop_ points
  // into this stack frame and must be cleared before Show returns.
  QEventLoop loop;
  loop_ = &loop;
  // The handler that showed the form may itself have hidden it already (Activate or Load).
  EndModalIfHidden();
  while (!end_modal_) loop.exec();
  loop_ = nullptr;
  modal_ = false;
  g_modal.erase(std::remove(g_modal.begin(), g_modal.end(), this), g_modal.end());
  if (!unloaded_) {
    const bool vis = w->isVisible();
    if (vis) w->hide();
    w->setWindowModality(Qt::NonModal);
    if (vis) w->show();
  }
  Trace("end modal " + name_);
  // The dialog underneath becomes the active window again.
  if (!g_modal.empty() && g_modal.back()->Visible()) g_modal.back()->Activated();
}

void Form::EndModalIfHidden() {
  // Dispatch calls this for each modal form after every handler, so it must do nothing for a form
  // that is still visible or already ending.
  if (!modal_ || end_modal_) return;
  if (Visible()) return;
  end_modal_ = true;
  if (loop_) static_cast<QEventLoop*>(loop_)->quit();
}

void Form::Hide() {
  if (unloaded_) return;
  if (Window()->isVisible()) {
    Window()->hide();
    Trace("hide " + name_);
    NotifyWindowListChanged();
  }
  if (g_active == this) g_active = nullptr;
  // Inside a handler the modal show goes on until Dispatch finds the form hidden; outside one, no
  // Dispatch would follow, so it is ended here.
  if (HandlerDepth() == 0) EndModalIfHidden();
}

// Both QueryUnload and UnloadEvent can refuse by setting cancel; the form then stays loaded and
// the result is false. A form already unloaded gives true without asking again.
bool Form::Unload(UnloadMode mode) {
  if (unloaded_) return true;
  bool cancel = false;
  QueryUnload(cancel, mode);
  if (cancel) return false;
  UnloadEvent(cancel);
  if (cancel) return false;
  // Set before hiding, so that window events caused by hide() already find the form unloaded.
  unloaded_ = true;
  Window()->hide();
  if (g_active == this) g_active = nullptr;
  Trace("unload " + name_);
  // The emptied slot lets LoadForm create a new instance while this one is still in use. The
  // comparison keeps an old form from taking out an instance that is not itself.
  if (FormSlot* s = FindFormSlot(name_); s && s->instance.get() == this) g_unloaded.push_back(std::move(s->instance));
  NotifyWindowListChanged();
  if (HandlerDepth() == 0) {
    EndModalIfHidden();
    // This can delete the form itself, so nothing after it may touch a member.
    if (!modal_) CollectUnloadedForms();
  }
  return true;
}

// Unloads without asking QueryUnload or UnloadEvent. It ends no modal loop; UnloadAllForms does
// that after all its forms are marked.
void Form::ForceUnload() {
  if (unloaded_) return;
  unloaded_ = true;
  Window()->hide();
  if (g_active == this) g_active = nullptr;
  Trace("unload " + name_);
  if (FormSlot* s = FindFormSlot(name_); s && s->instance.get() == this) g_unloaded.push_back(std::move(s->instance));
}

void Form::ShowHelpFor(const Control* c) {
  // The first context that is not 0 wins: the control's, then this form's, then the main window's.
  // A control with 0 on a form with 12 opens 12.
  int context = c && c->help_context ? c->help_context : help_context;
  if (!context)
    if (Form* main = LoadedForm(kMainWindowName)) context = main->help_context;
  Dispatch([context] { ShowHelp(context); });
}

void Form::UserClose() { Unload(UnloadMode::User); }

void Form::Move(int left, int top) { Window()->move(Px(left), Px(top)); }
void Form::Move(int left, int top, int width, int height) {
  Window()->move(Px(left), Px(top));
  // At least one pixel each way, since a small number of twips can come out as 0 pixels.
  Window()->resize(std::max(1, Px(width)), std::max(1, Px(height)));
}
int Form::Left() const { return Twips(Window()->x()); }
int Form::Top() const { return Twips(Window()->y()); }
int Form::Width() const { return Twips(Window()->frameGeometry().width()); }
int Form::Height() const { return Twips(Window()->frameGeometry().height()); }
int Form::ScaleWidth() const { return Twips(client_->width()); }
int Form::ScaleHeight() const { return Twips(client_->height()); }

void Form::SetBorderStyle(BorderStyle style) {
  if (style == BorderStyle::Sizable) {
    Window()->setMinimumSize(0, 0);
    Window()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    // Locks the size the window has now, so the form must get its size before this call; a later
    // resize is held to it.
    Window()->setFixedSize(Window()->size());
  }
}

void Form::SetControlBox(bool on) {
  QWidget* w = Window();
  const Qt::WindowFlags flags = w->windowFlags() | Qt::CustomizeWindowHint;
  // setWindowFlags hides a visible window, so call this before Show. CustomizeWindowHint makes Qt
  // go by the title bar hints given here.
  w->setWindowFlags(on ? flags | Qt::WindowCloseButtonHint : flags & ~Qt::WindowCloseButtonHint);
}

void Form::SetBackColor(const QColor& c) {
  QPalette p = client_->palette();
  p.setColor(QPalette::Window, c);
  client_->setPalette(p);
  client_->setAutoFillBackground(true);
}

void Form::CentreOnMainWindow(int extra_height) {
  QWidget* main = MainWindowWidget();
  const QRect area = main ? main->geometry() : QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->size());
  // A main window at x 100, 800 wide, and a form 300 wide give 100 + (800 - 300) / 2 = 350. A
  // negative result becomes 0. extra_height, in twips, moves the form down by half its amount.
  const int left = std::max(0, area.x() + (area.width() - Window()->width()) / 2);
  const int top = std::max(0, area.y() + (area.height() + Px(extra_height) - Window()->height()) / 2);
  Window()->move(left, top);
}

void Form::BringToFront() {
  if (unloaded_) return;
  Window()->show();
  Window()->raise();
  if (sub_ && MainMdiArea()) MainMdiArea()->setActiveSubWindow(static_cast<QMdiSubWindow*>(sub_));
  Activated();
}

void Form::SendToBack() {
  if (unloaded_) return;
  Window()->lower();
}

FormSlot& RegisterForm(const std::string& name, FormFactory factory) {
  auto& s = Slots()[name];
  if (!s) s = std::make_unique<FormSlot>();
  s->name = name;
  // Registering a name again replaces the factory but keeps an instance that is already loaded.
  s->factory = std::move(factory);
  return *s;
}

FormSlot* FindFormSlot(const std::string& name) {
  auto it = Slots().find(name);
  return it == Slots().end() ? nullptr : it->second.get();
}

std::vector<std::string> RegisteredFormNames() {
  std::vector<std::string> names;
  for (const auto& [name, s] : Slots()) names.push_back(name);
  return names;
}

Form* LoadedForm(const std::string& name) {
  FormSlot* s = FindFormSlot(name);
  return s ? s->instance.get() : nullptr;
}

Form* LoadForm(const std::string& name) {
  FormSlot* s = FindFormSlot(name);
  if (!s) return nullptr;
  if (!s->instance) {
    // Stored before Load runs, so that code in Load which looks up this name gets this form
    // instead of creating another.
    s->instance = s->factory();
    Form* f = s->instance.get();
    Dispatch([f] { f->Load(); });
    if (!s->instance) return f;  // unloaded by its own Load: still valid until collected
  }
  return s->instance.get();
}

std::vector<Form*> LoadedForms() {
  std::vector<Form*> out;
  for (auto& [name, s] : Slots())
    if (s->instance) out.push_back(s->instance.get());
  return out;
}

const std::vector<Form*>& ModalForms() { return g_modal; }

void UnloadAllForms() {
  for (auto& [name, s] : Slots()) {
    if (!s->instance || name == kMainWindowName) continue;
    s->instance->ForceUnload();
  }
  // This only tells the loops to quit. Each Show removes its own entry from g_modal when it
  // returns, so with dialogs open the list is still filled below and the freeing waits for a later
  // collection.
  for (Form* f : std::vector<Form*>(g_modal)) f->EndModalIfHidden();
  g_active = nullptr;
  NotifyWindowListChanged();
  if (HandlerDepth() == 0 && g_modal.empty()) CollectUnloadedForms();
}

void CollectUnloadedForms() {
  if (HandlerDepth() > 0) return;
  // A form whose modal show is still on the stack is freed once that show has returned.
  std::vector<std::unique_ptr<Form>> keep;
  // Taken out of the global list first, so that a form's destructor that leads to another unload
  // adds to an empty list and not to the one being destroyed.
  auto dead = std::move(g_unloaded);
  g_unloaded.clear();
  for (auto& f : dead)
    if (f->ShownModal()) keep.push_back(std::move(f));
  dead.clear();
  for (auto& f : keep) g_unloaded.push_back(std::move(f));
}

// Carries out the pending deleteLater calls now, including those from ~Form, without waiting for
// the event loop.
void DeleteUnloadedWidgets() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace velmo::ui
