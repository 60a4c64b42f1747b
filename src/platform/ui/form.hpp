#pragma once
// Forms. A form is a class derived from Form whose members are its controls; it is registered
// by name and loaded on first reference:
//
//   class Form9 final : public ui::Form {
//    public:
//     static constexpr const char* kName = "Form9";
//     Form9() : Form(kName, "Options", 6000, 4000) { Command2.Click = [this] { Ok(); }; }
//     ui::TextBox Text1{*this, "Text1"};
//     ui::CommandButton Command2{*this, "Command2"};
//     void Load() override { ... }            // the form's Load event
//   };
//   VELMO_REGISTER_FORM(Form9);
//
//   ui::The<Form9>().Show(ui::Modal);        // loads Form9 (constructor, then Load) if needed
//
// Unload destroys the instance (its controls lose their values); the next reference loads a
// new one. Hide keeps it loaded. Show(Modal) returns when the form is no longer visible at the
// end of an event handler (see events.hpp). Modal shows nest.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/control.hpp"

namespace velmo::ui {

enum ShowMode { Modeless = 0, Modal = 1 };
// Why a form is being closed, as QueryUnload and Unload see it.
enum class UnloadMode { User = 0, Code = 1, Program = 2 };
enum class BorderStyle { Sizable, FixedSingle, FixedDialog };

class Form : public Container {
 public:
  enum class Kind { Window, Dialog, MdiChild };
  Form(std::string name, const std::string& caption, int width_twips, int height_twips, Kind kind = Kind::Dialog);
  ~Form() override;

  [[nodiscard]] const std::string& Name() const { return name_; }
  QWidget* ContainerWidget() const override { return client_; }
  Form& OwnerForm() override { return *this; }
  // The window (for an MDI child, its sub-window frame).
  [[nodiscard]] QWidget* Window() const;

  // Events, overridden by the form. QueryUnload and Unload may cancel.
  virtual void Load() {}
  virtual void Activate() {}
  virtual void Deactivate() {}
  virtual void QueryUnload(bool& cancel, UnloadMode mode) { (void)cancel; (void)mode; }
  virtual void UnloadEvent(bool& cancel) { (void)cancel; }
  virtual void Resize() {}

  void Show(ShowMode mode = Modeless);
  void Hide();
  // Closes the form as the code asks (QueryUnload and Unload with UnloadMode::Code); returns
  // false when one of them cancelled. The instance is destroyed once the running handlers end.
  bool Unload(UnloadMode mode = UnloadMode::Code);
  [[nodiscard]] bool Visible() const;
  [[nodiscard]] bool ShownModal() const { return modal_; }
  // The modal show has ended but has not yet returned to the code that opened it.
  [[nodiscard]] bool ModalEnding() const { return modal_ && end_modal_; }
  [[nodiscard]] bool IsUnloading() const { return unloaded_; }

  void SetCaption(const std::string& caption);
  [[nodiscard]] std::string Caption() const { return caption_; }
  void Move(int left, int top);
  void Move(int left, int top, int width, int height);
  [[nodiscard]] int Left() const;
  [[nodiscard]] int Top() const;
  [[nodiscard]] int Width() const;
  [[nodiscard]] int Height() const;
  void SetWidth(int twips) { Move(Left(), Top(), twips, Height()); }
  void SetHeight(int twips) { Move(Left(), Top(), Width(), twips); }
  // Height and width of the area inside the border, in twips.
  [[nodiscard]] int ScaleWidth() const;
  [[nodiscard]] int ScaleHeight() const;
  void SetBorderStyle(BorderStyle style);
  // Without a control box the window has no close button (call before the form is shown).
  void SetControlBox(bool on);
  void SetBackColor(const QColor& c);
  // Places the form in the middle of the main window (raised to 0 when it does not fit);
  // `extra_height` twips are added to the main window's height for the vertical middle.
  void CentreOnMainWindow(int extra_height = 0);
  void BringToFront();
  // Behind the other windows of its kind (a child window behind the other child windows).
  void SendToBack();
  int help_context = 0;
  std::string tag;

  // Controls by name ("Text1", "Text5(0)"); nullptr when the form has none of that name.
  [[nodiscard]] Control* FindControl(const std::string& full_name) const;
  // A second name by which FindControl reaches a control (a picture laid over a key that the
  // form draws as the key itself); the control stays listed once.
  void AddControlAlias(const std::string& full_name, Control& c) { aliases_.emplace_back(full_name, &c); }
  // Minimises the window (the user's minimise button).
  void Minimize();
  [[nodiscard]] bool Minimized() const;
  [[nodiscard]] const std::vector<Control*>& Controls() const { return controls_; }

  // Layer internals: controls register here; focus moves fire GotFocus and LostFocus.
  void AddControl(Control* c);
  void RemoveControl(Control* c);
  void NoteFocus(Control* c);
  void UserClose();  // the window's close button
  // F1: the help topic of the control (when it has one), else of the form, else of the main window.
  void ShowHelpFor(const Control* c);
  void EndModalIfHidden();
  void ForceUnload();  // unloads without QueryUnload (end of a script, end of the program)
  // The buttons that answer Enter and Esc (set by CommandButton::SetDefault / SetCancel).
  Control* default_button = nullptr;
  Control* cancel_button = nullptr;

 private:
  friend class FormWidget;
  void Activated();
  std::string name_;
  std::string caption_;
  Kind kind_;
  QWidget* root_;    // the top-level widget (or the sub-window's inner widget)
  QWidget* client_;  // where controls go
  QWidget* sub_ = nullptr;
  std::vector<Control*> controls_;
  std::vector<std::pair<std::string, Control*>> aliases_;
  Control* focused_ = nullptr;
  bool modal_ = false;
  bool unloaded_ = false;
  bool end_modal_ = false;
  void* loop_ = nullptr;
};

// The registry of forms by name.
using FormFactory = std::function<std::unique_ptr<Form>()>;
struct FormSlot {
  std::string name;
  FormFactory factory;
  std::unique_ptr<Form> instance;
};
FormSlot& RegisterForm(const std::string& name, FormFactory factory);
[[nodiscard]] FormSlot* FindFormSlot(const std::string& name);
// The names of every registered form, in name order.
[[nodiscard]] std::vector<std::string> RegisteredFormNames();
// The loaded form of that name (nullptr when it is not loaded or not registered).
[[nodiscard]] Form* LoadedForm(const std::string& name);
// Loads the form of that name when needed (nullptr when no form has that name).
Form* LoadForm(const std::string& name);
[[nodiscard]] std::vector<Form*> LoadedForms();
// The forms now shown modally, the innermost last.
[[nodiscard]] const std::vector<Form*>& ModalForms();
// Unloads every form (end of a script, end of the program); no cancelling.
void UnloadAllForms();
// Frees the forms unloaded since the last call (when no handler is running).
void CollectUnloadedForms();
// Deletes the widgets of freed forms at once (their deletion otherwise waits for the event loop).
void DeleteUnloadedWidgets();

template <class F>
FormSlot& SlotOf() {
  static FormSlot& slot = RegisterForm(F::kName, [] { return std::unique_ptr<Form>(new F()); });
  return slot;
}
template <class F>
F& The() {
  return static_cast<F&>(*LoadForm(SlotOf<F>().name));
}
template <class F>
[[nodiscard]] bool IsLoaded() {
  return SlotOf<F>().instance != nullptr;
}

#define VELMO_REGISTER_FORM(F) \
  [[maybe_unused]] static ::velmo::ui::FormSlot& velmo_form_slot_##F = ::velmo::ui::SlotOf<F>()

}  // namespace velmo::ui
