#include "platform/ui/script.hpp"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <cstdio>
#include <cstdlib>
#include <QEventLoop>
#include <QTimer>
#include <deque>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "platform/clock.hpp"
#include "platform/error.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"
#include <algorithm>

#include "platform/ui/controls.hpp"
#include "platform/ui/dialogs.hpp"
#include "platform/ui/events.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/grid.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/menu.hpp"
#include "platform/ui/picture_box.hpp"
#include "platform/ui/qt_printer.hpp"
#include "platform/ui/startup.hpp"
#include "platform/ui/text_fit.hpp"
#include "platform/ui/units.hpp"

namespace velmo::ui {
namespace {

// The number counts the lines of the script from 1, skipped ones included, so a failure points at
// the right place in the file.
struct Line {
  int number;
  std::string text;
};

// The first word of a text and the rest after the blanks that follow it.
std::pair<std::string, std::string> SplitWord(const std::string& s) {
  const std::string t = LTrim(s);
  // Only a space separates words. "set F.C  x" gives "set" and "F.C  x", and a text of one word
  // gives an empty rest.
  const auto blank = t.find(' ');
  if (blank == std::string::npos) return {t, {}};
  return {t.substr(0, blank), LTrim(t.substr(blank + 1))};
}

// An argument that runs to the end of the line: taken verbatim inside double quotes (a quote
// inside is written \", a backslash \\, a carriage return \r and a line feed \n), else without
// trailing blanks.
std::string Verbatim(const std::string& s) {
  // Quotes are what make an empty argument or outer blanks possible: "" yields an empty text,
  // which expect-caption can then ask for. A single quote mark alone is too short to open a quoted
  // argument and is taken as it stands.
  if (s.size() >= 2 && s.front() == '"') {
    std::string out;
    for (std::size_t i = 1; i < s.size(); ++i) {
      if (s[i] == '\\' && i + 1 < s.size()) {
        const char c = s[++i];
        out.push_back(c == 'r' ? '\r' : c == 'n' ? '\n' : c);
      } else if (s[i] == '"') {
        // The closing quote ends the argument, and what follows it on the line is not used.
        return out;
      } else {
        out.push_back(s[i]);
      }
    }
    return out;
  }
  return RTrim(s);
}

std::optional<MsgResult> ParseButton(const std::string& s) {
  // The names come from ButtonName, so a script spells a button exactly as the log does.
  for (MsgResult r : {MsgResult::OK, MsgResult::Cancel, MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore,
                      MsgResult::Yes, MsgResult::No})
    if (s == ButtonName(r)) return r;
  return std::nullopt;
}

// The innermost modal form that is shown (a modal form hidden during a run blocks nothing).
Form* TopModal() {
  const auto& modal = ModalForms();
  // The list runs from the outermost modal form to the innermost, hence the search from the back.
  for (auto it = modal.rbegin(); it != modal.rend(); ++it)
    if ((*it)->Visible()) return *it;
  return nullptr;
}

class Runner;
// Set while Run is in its event loop, so that EndProgramProcess can close the log of the script
// that is running.
Runner* g_running = nullptr;

// A menu and its items, one line each, indented by depth.
void DumpMenu(const MenuItem& m, int depth, std::string& out) {
  out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + m.FullName() + " \"" + m.Caption() + "\"";
  // An item without an action has no shortcut to show; its line goes straight on to the enabled
  // state.
  if (m.Action()) {
    const std::string sc = m.Action()->shortcut().toString().toStdString();
    if (!sc.empty()) out += " " + sc;
  }
  out += std::string(m.Enabled() ? " enabled" : " disabled") + (m.Visible() ? " visible" : " hidden");
  if (m.Checked()) out += " checked";
  out += "\n";
  for (const auto& child : m.Items()) DumpMenu(*child, depth + 1, out);
}

std::string DumpMenusAndToolbar() {
  std::string out;
  MainWindow* w = TheMainWindow();
  // Without a main window the dump is empty, not an error.
  if (!w) return out;
  for (const auto& m : w->Menus().Menus()) DumpMenu(*m, 0, out);
  w->SSCommand1.ForEach([&out](int i, CommandButton& b) {
    out += "SSCommand1(" + std::to_string(i) + ") left=" + std::to_string(b.Left()) + " \"" +
           b.Widget()->toolTip().toStdString() + "\" picture=" + b.tag + "\n";
  });
  return out;
}

std::string ControlKind(const Control& c) {
  // The first type that fits wins, so a class derived from another one in this chain has to be
  // tested before its base. A control that fits none of them is called "control".
  if (dynamic_cast<const Label*>(&c)) return "label";
  if (dynamic_cast<const TextBox*>(&c)) return "textbox";
  if (dynamic_cast<const CheckBox*>(&c)) return "checkbox";
  if (dynamic_cast<const OptionButton*>(&c)) return "option";
  if (dynamic_cast<const CommandButton*>(&c)) return "button";
  if (dynamic_cast<const PictureBox*>(&c)) return "picture";
  if (dynamic_cast<const Frame*>(&c)) return "frame";
  if (dynamic_cast<const Grid*>(&c)) return "grid";
  if (dynamic_cast<const ListControl*>(&c)) return "list";
  return "control";
}

std::string RgbText(const QColor& c) {
  return std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue());
}

// One line per control: name, kind, left, top, width, height (twips, inside its container),
// visible, enabled, fore and back colour, caption or text.
std::string DumpControls(const Form& f) {
  std::string out;
  for (const Control* c : f.Controls())
    out += c->FullName() + " " + ControlKind(*c) + " " + std::to_string(c->Left()) + " " + std::to_string(c->Top()) +
           " " + std::to_string(c->Width()) + " " + std::to_string(c->Height()) + " " +
           (c->Visible() ? "visible" : "hidden") + " " + (c->Enabled() ? "enabled" : "disabled") + " fore=" +
           RgbText(c->ForeColor()) + " back=" + RgbText(c->BackColor()) + " \"" + c->ShownText() + "\"\n";
  return out;
}

// Holds the script, its place in it and the queued answers, and is itself the object that dialogs
// ask. One object serves one run, because next_ and done_ are never set back.
class Runner final : public DialogAnswers {
 public:
  Runner(std::string_view text, const std::string& log_path) {
    std::istringstream in{std::string(text)};
    std::string s;
    int n = 0;
    while (std::getline(in, s)) {
      ++n;
      // Lines are split at the line feed, so a file with CR LF endings leaves a carriage return to
      // remove.
      if (!s.empty() && s.back() == '\r') s.pop_back();
      const std::string t = Trim(s);
      // A # starts a comment only as the first character that is not blank; elsewhere it belongs
      // to the command.
      if (t.empty() || t[0] == '#') continue;
      lines_.push_back({n, t});
    }
    if (!log_path.empty()) log_file_.open(log_path, std::ios::binary | std::ios::trunc);
    timer_.setSingleShot(true);
    // Single shot with no delay: the timer fires once when some event loop next gets control, and
    // Step has to start it again for the line after.
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Step(); });
  }

  ScriptResult Run() {
    // Whoever answered dialogs before is remembered and put back at the end, so a run leaves that
    // setting as it found it.
    previous_answers_ = InstalledDialogAnswers();
    InstallDialogAnswers(this);
    g_running = this;
    // Trace lines of the program go into the script's log, indented under the command that caused
    // them.
    SetTraceSink([this](const std::string& l) { Log("    " + l); });
    QEventLoop loop;
    // The function refers to the loop on this stack frame. Finish calls it while this frame still
    // waits for done_, so the loop is there to be stopped.
    finish_ = [&loop] { loop.quit(); };
    timer_.start();
    // Ending the program (closing the main window) leaves every event loop; the script still
    // runs to its end, where the remaining lines fail.
    while (!done_) loop.exec();
    SetTraceSink(nullptr);
    g_running = nullptr;
    InstallDialogAnswers(previous_answers_);
    CollectUnloadedForms();
    return result_;
  }

  MsgResult Message(const MessageRequest& r) override {
    // Noted before the answer is looked up, so expect-message knows the text of a box that had no
    // answer.
    last_message_ = r.text;
    have_message_ = true;
    if (answers_.empty()) {
      Fail("unanswered message box " + DescribeMessage(r));
      // The code that asked still needs a result to carry on with; the failure stops the script at
      // its next step.
      return DefaultResult(r);
    }
    const MsgResult a = answers_.front();
    answers_.pop_front();
    // A user can only press one of the box's buttons: an answer that is not one of them would
    // be taken by the caller as whatever it tests for, so the script fails instead.
    if (!HasButton(r.buttons, a)) {
      Fail("answer " + std::string(ButtonName(a)) + " is not a button of the message box " + DescribeMessage(r));
      return DefaultResult(r);
    }
    return a;
  }
  std::optional<std::string> File(const FileDialogRequest& r) override {
    // An empty queue is a failure, while a queued nullopt is a chosen cancel. The caller gets
    // nullopt in both cases.
    if (files_.empty()) {
      Fail(std::string("unanswered ") + (r.save ? "save" : "open") + " dialog \"" + r.title + "\"");
      return std::nullopt;
    }
    auto a = files_.front();
    files_.pop_front();
    Log("    answered " + (a ? *a : std::string("cancel")));
    return a;
  }
  PrintAnswer Print() override {
    if (prints_.empty()) {
      Fail("unanswered print dialog");
      // An unanswered print dialog counts as cancelled, so nothing is printed by accident.
      return {true, {}};
    }
    PrintAnswer a = prints_.front();
    prints_.pop_front();
    Log("    answered " + (a.cancelled ? std::string("cancel") : a.pdf_path));
    return a;
  }
  std::optional<std::string> Popup(const std::string& menu, int x, int y) override {
    const std::string where = "pop-up menu " + menu + " at " + std::to_string(x) + "," + std::to_string(y);
    if (popups_.empty()) {
      // The position takes part only in the log and in the reason for a failure; the answer is
      // picked by order alone.
      Fail("unanswered " + where);
      return std::nullopt;
    }
    auto a = popups_.front();
    popups_.pop_front();
    Log("    " + where + " answered " + (a ? *a : std::string("cancel")));
    return a;
  }
  void PopupRefused(const std::string& reason) override { Fail(reason); }
  std::optional<PageOrientation> PageSetup(PageOrientation) override {
    if (setups_.empty()) {
      Fail("unanswered page setup dialog");
      return std::nullopt;
    }
    auto a = setups_.front();
    setups_.pop_front();
    return a;
  }

 private:
  void Log(const std::string& line) {
    result_.log.push_back(line);
    // Flushed line by line, so the file is complete up to the last line even if the process stops
    // abruptly.
    if (log_file_) log_file_ << line << '\n' << std::flush;
  }

  void Fail(const std::string& reason) {
    // The first failure is the one reported. What goes wrong afterwards, such as an error returned
    // by the command whose dialog had no answer, is only logged.
    if (!result_.ok) {
      Log("    (after the failure) " + reason);
      return;
    }
    result_.ok = false;
    result_.line = current_line_;
    result_.reason = reason;
    Log("FAILED at line " + std::to_string(current_line_) + ": " + reason);
  }

  // Runs one line for each firing of the timer. It can be entered again while an earlier call is
  // still inside Execute, because a modal dialog opened there runs its own event loop. The state
  // is therefore settled before Execute is called and checked again after it.
  void Step() {
    if (done_) return;
    // Wait until every modal show that has ended has returned to the code that opened it.
    if (!ModalForms().empty() && ModalForms().back()->ModalEnding()) {
      // Looks again at the next turn of the event loop instead of waiting here, which would keep
      // the ending dialog from returning.
      timer_.start();
      return;
    }
    // Checked only while lines remain, so a script whose last line closes the main window can
    // still succeed.
    if (result_.ok && next_ < lines_.size() && !LoadedForm(kMainWindowName)) {
      current_line_ = lines_[next_].number;
      Fail("the program has ended (its main window is closed)");
    }
    if (!result_.ok || next_ >= lines_.size()) {
      Finish();
      return;
    }
    // next_ moves on before the command runs, or a Step inside a dialog would take the same line
    // again. The reference stays good because lines_ does not change after the constructor.
    const Line& l = lines_[next_++];
    current_line_ = l.number;
    Log(std::to_string(l.number) + ": " + l.text);
    timer_.start();  // the next line runs inside any modal dialog this one opens
    std::string error;
    try {
      error = Execute(l.text);
    } catch (const std::exception& e) {
      // An exception thrown by a command fails the script with its text, like a returned reason.
      error = e.what();
    }
    if (!error.empty()) {
      current_line_ = l.number;
      Fail(error);
    }
    // The timer may have fired inside a dialog during Execute. It is started only if nothing is
    // pending, and not at all once the script is done.
    if (!done_ && !timer_.isActive()) timer_.start();
  }

  // The program ends its process while the script runs (a confirmed Exit): the script ends
  // there, cleanly; the lines after the one that ended the program are not run.
 public:
  [[noreturn]] void EndOfProgram(int status) {
    Log("    the program ended with status " + std::to_string(status));
    Log(result_.ok ? "OK" : "FAILED");
    if (log_file_) log_file_.flush();
    // _Exit runs no destructors and flushes no streams, so the log file and the C streams are
    // flushed by hand first.
    std::fflush(nullptr);
    // A failed script gives 1 whatever status the program asked for; otherwise the program's own
    // status goes out.
    std::_Exit(result_.ok ? status : 1);
  }

 private:
  void Finish() {
    // Set first, so that a Step still to come returns at once and the loop in Run can end.
    done_ = true;
    timer_.stop();
    if (result_.ok) {
      // An answer nobody asked for means that an expected dialog never came. With two answers
      // queued and one message box shown, the script fails with "unused: 1 message-box answer(s)".
      std::string left;
      if (!answers_.empty()) left += " " + std::to_string(answers_.size()) + " message-box answer(s)";
      if (!files_.empty()) left += " " + std::to_string(files_.size()) + " file-dialog answer(s)";
      if (!prints_.empty()) left += " " + std::to_string(prints_.size()) + " print-dialog answer(s)";
      if (!setups_.empty()) left += " " + std::to_string(setups_.size()) + " page-setup answer(s)";
      if (!popups_.empty()) left += " " + std::to_string(popups_.size()) + " pop-up answer(s)";
      if (!left.empty()) Fail("unused:" + left);
    }
    // The printer a script chose lasts for the script.
    if (printer_chosen_) TheQtPrinter().SetDefaultTarget(QtPrinter::Target::Printer);
    // A modal dialog still open would keep the code that opened it waiting.
    for (Form* f : std::vector<Form*>(ModalForms())) {
      Log("    closing " + f->Name() + " (the script ended while it was shown modally)");
      f->ForceUnload();
      f->EndModalIfHidden();
    }
    Log(result_.ok ? "OK" : "FAILED");
    // This may run inside a dialog's event loop. The loop in Run is only told to stop here and
    // ends once the inner ones have returned.
    if (finish_) finish_();
  }

  // The form of a "FORM" or "FORM.CONTROL" target, which must be shown and reachable.
  std::string Reach(const std::string& name, Form*& form) {
    // A known form that is not loaded and a name no form has give different reasons, so a spelling
    // mistake in the script stands out.
    form = LoadedForm(name);
    if (!form) return FindFormSlot(name) ? "form " + name + " is not loaded" : "unknown form " + name;
    if (!form->Visible()) return "form " + name + " is not shown";
    // With a modal form shown, that form alone can be reached; every other one is refused.
    if (Form* top = TopModal(); top && top != form) return "form " + name + " is behind the modal dialog " + top->Name();
    return {};
  }

  // Finds the control of a FORM.CONTROL name. Commands that act as a user need it reachable; those
  // that only read pass false for need_reach, and can then look at a hidden or disabled control or
  // at a form behind a dialog. The form has to be loaded in both cases.
  std::string Target(const std::string& target, Control*& control, bool need_reach = true) {
    const auto dot = target.find('.');
    if (dot == std::string::npos) return "expected FORM.CONTROL, not \"" + target + "\"";
    const std::string fname = target.substr(0, dot), cname = target.substr(dot + 1);
    Form* form = nullptr;
    if (need_reach) {
      if (std::string e = Reach(fname, form); !e.empty()) return e;
    } else {
      form = LoadedForm(fname);
      if (!form) return FindFormSlot(fname) ? "form " + fname + " is not loaded" : "unknown form " + fname;
    }
    control = form->FindControl(cname);
    if (!control) return "unknown control " + target;
    if (need_reach) {
      // Visibility is judged up to the form's window, so a control inside a hidden container
      // counts as hidden although it was not hidden itself.
      if (!control->Widget()->isVisibleTo(form->Window())) return target + " is hidden";
      if (!control->Widget()->isEnabled()) return target + " is disabled";
    }
    return {};
  }

  // Presses a key with its modifiers ("Ctrl+O", "F1") as the keyboard does: the press and the
  // release go to the control that has the focus in the window in front (the innermost modal
  // dialog, else the main window), so a shortcut of the menus takes the press before that control
  // sees it, and a menu's shortcut does nothing while a modal dialog is shown.
  std::string PressKey(const std::string& text) {
    // The portable format reads "Ctrl+O" the same way whatever the language of the system.
    const QKeySequence keys = QKeySequence::fromString(ToQt(text), QKeySequence::PortableText);
    // Exactly one combination is taken, so a sequence such as "Ctrl+K, Ctrl+C", which counts two,
    // is refused.
    if (keys.count() != 1 || keys[0].key() == Qt::Key_unknown)
      return "key takes FORM.CONTROL KEYCODE or a key such as Ctrl+O, not \"" + text + "\"";
    Form* top = TopModal();
    QWidget* window = top ? top->Window() : MainWindowWidget();
    if (!window) return "no window is shown";
    // The keyboard types into the active window, and the shortcuts act in it: the window in front
    // becomes the active one (the platform may have left none active after a dialog closed).
    if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
    // The press may close the window and delete the receiver with it. The guarded pointer then
    // turns null and the release is not sent.
    QPointer<QWidget> receiver = window->focusWidget() ? window->focusWidget() : window;
    const QKeyCombination key = keys[0];
    QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    QApplication::sendEvent(receiver, &press);
    if (receiver) {
      QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers());
      QApplication::sendEvent(receiver, &release);
    }
    return {};
  }

  std::string WriteFile(const std::string& path, const std::string& bytes) {
    // An exception from the writer passes up through Execute, and Step makes it the reason for the
    // failure.
    SafeFileWriter w;
    w.Open(path);
    w.Write(bytes);
    w.Commit();
    Log("    wrote " + path);
    return {};
  }

  // Carries out one command and returns an empty text, or the reason it failed. Some commands only
  // queue an answer for a later dialog, some act on a control, form or menu as a user would, and
  // the rest write a file or compare what is shown with what is expected.
  std::string Execute(const std::string& text) {
    auto [cmd, rest] = SplitWord(text);
    if (cmd == "answer") {
      const auto b = ParseButton(rest);
      if (!b) return "unknown button \"" + rest + "\" (OK, Cancel, Yes, No, Abort, Retry, Ignore)";
      answers_.push_back(*b);
      return {};
    }
    if (cmd == "file") {
      const std::string p = Verbatim(rest);
      if (p.empty()) return "file needs a path or cancel";
      // The word cancel means cancelling even inside quotes, so a file of that name has to be
      // given with its folder.
      files_.push_back(p == "cancel" ? std::nullopt : std::optional<std::string>(p));
      return {};
    }
    if (cmd == "print") {
      const std::string p = Verbatim(rest);
      if (p.empty()) return "print needs a PDF path or cancel";
      prints_.push_back(p == "cancel" ? PrintAnswer{true, {}} : PrintAnswer{false, p});
      return {};
    }
    if (cmd == "popup") {
      const std::string item = Verbatim(rest);
      if (item.empty()) return "popup needs a menu item or cancel";
      popups_.push_back(item == "cancel" ? std::nullopt : std::optional<std::string>(item));
      return {};
    }
    if (cmd == "printer") {
      const std::string p = Verbatim(rest);
      if (p.empty()) return "printer needs a PDF path or none";
      // The default target also becomes the current one. Finish goes back to the printer, for
      // which printer_chosen_ is noted below.
      if (p == "none") TheQtPrinter().SetDefaultTarget(QtPrinter::Target::None);
      else TheQtPrinter().SetDefaultTarget(QtPrinter::Target::Pdf, p);
      Log("    printer " + p);
      printer_chosen_ = true;
      return {};
    }
    if (cmd == "dump-controls") {
      auto [fname, path] = SplitWord(rest);
      const std::string p = Verbatim(path);
      if (p.empty()) return "dump-controls needs a form and a path";
      Form* f = LoadedForm(fname);
      if (!f) return FindFormSlot(fname) ? "form " + fname + " is not loaded" : "unknown form " + fname;
      return WriteFile(p, DumpControls(*f));
    }
    if (cmd == "page-setup") {
      if (rest == "portrait") setups_.push_back(PageOrientation::Portrait);
      else if (rest == "landscape") setups_.push_back(PageOrientation::Landscape);
      else if (rest == "cancel") setups_.push_back(std::nullopt);
      else return "page-setup takes portrait, landscape or cancel";
      return {};
    }
    if (cmd == "clock") {
      DateTime t;
      // The separators are read as plain characters and compared afterwards. A slash in place of a
      // dash is read without trouble and then refused by the test below.
      char dash1 = 0, dash2 = 0, colon = 0;
      std::istringstream in(rest);
      in >> t.year >> dash1 >> t.month >> dash2 >> t.day >> t.hour >> colon >> t.minute;
      if (!in || dash1 != '-' || dash2 != '-' || colon != ':' || t.month < 1 || t.month > 12 || t.day < 1 ||
          t.day > 31 || t.hour > 23 || t.minute > 59)
        return "clock takes YYYY-MM-DD HH:MM, not \"" + rest + "\"";
      FixClock(t);
      return {};
    }
    if (cmd == "dump-menus") {
      const std::string p = Verbatim(rest);
      if (p.empty()) return "dump-menus needs a path";
      return WriteFile(p, DumpMenusAndToolbar());
    }
    if (cmd == "expect-caption") {
      auto [target, value] = SplitWord(rest);
      const std::string want = Verbatim(value);
      std::string shown;
      // A name is tried as a menu item first, then as a form if it has no dot, then as a control.
      // A menu item therefore hides a form of the same name.
      if (MenuItem* m = FindMenuItem(target)) {
        shown = m->Caption();
      } else if (target.find('.') == std::string::npos) {
        Form* f = LoadedForm(target);
        if (!f) return "unknown form or menu item " + target;
        shown = f->Caption();
      } else {
        Control* c = nullptr;
        // The control need not be reachable, so the caption of a hidden or disabled one can be
        // checked too.
        if (std::string e = Target(target, c, false); !e.empty()) return e;
        shown = c->ShownText();
      }
      if (shown != want) return target + " shows \"" + shown + "\", not \"" + want + "\"";
      return {};
    }
    if (cmd == "menu") {
      MenuItem* m = FindMenuItem(rest);
      if (!m) return "unknown menu item " + rest;
      // A user cannot open the menus while a modal dialog is shown, so the script may not either.
      if (Form* top = TopModal()) return "the menus are behind the modal dialog " + top->Name();
      return m->UserClick();
    }
    if (cmd == "invoke") {
      // Runs the Click of a menu item the program never shows, as its own code would call it;
      // a user cannot reach such an item, so this exists for tests only.
      MenuItem* m = FindMenuItem(rest);
      if (!m) return "unknown menu item " + rest;
      if (Form* top = TopModal()) return "the menus are behind the modal dialog " + top->Name();
      if (m->Caption() == "-") return "menu item " + m->FullName() + " is a separator";
      // Together these tests leave only hidden, enabled items that are not separators; a visible
      // one has to go through menu, which acts as the user does.
      if (m->Visible()) return "menu item " + m->FullName() + " is visible (choose it with menu)";
      if (!m->Enabled()) return "menu item " + m->FullName() + " is disabled";
      Dispatch(m->Click);
      return {};
    }
    if (cmd == "set") {
      auto [target, value] = SplitWord(rest);
      Control* c = nullptr;
      if (std::string e = Target(target, c); !e.empty()) return e;
      // The control decides whether a user could enter the value, and its reason for refusing
      // becomes the failure.
      return c->UserSet(Verbatim(value));
    }
    if (cmd == "click") {
      auto [target, cell] = SplitWord(rest);
      Control* c = nullptr;
      if (std::string e = Target(target, c); !e.empty()) return e;
      // With a cell the click goes through UserSet, the same way as set, which is why other
      // controls are turned away here first.
      if (!cell.empty()) {
        if (!dynamic_cast<Grid*>(c)) return "only a grid takes a cell after click";
        return c->UserSet(cell);
      }
      return c->UserClick();
    }
    if (cmd == "drag") {
      auto [target, value] = SplitWord(rest);
      Control* c = nullptr;
      if (std::string e = Target(target, c); !e.empty()) return e;
      auto* bar = dynamic_cast<ScrollBar*>(c);
      if (!bar) return target + " is not a scroll bar";
      return bar->UserDrag(Verbatim(value));
    }
    if (cmd == "key") {
      auto [target, code] = SplitWord(rest);
      // One word is a key for the window in front, as in "key Ctrl+O"; two words are a control and
      // a key code, as in "key F.C 13".
      if (code.empty()) return PressKey(target);
      Control* c = nullptr;
      if (std::string e = Target(target, c); !e.empty()) return e;
      // Stays at -1 when the text is no number, so the range test below refuses both cases with
      // one message.
      int k = -1;
      try {
        k = std::stoi(code);
      } catch (const std::exception&) {
      }
      if (k < 0 || k > 255) return "key takes a key code 0 to 255, not \"" + code + "\"";
      return c->UserKey(k);
    }
    if (cmd == "minimize") {
      Form* f = nullptr;
      if (std::string e = Reach(rest, f); !e.empty()) return e;
      // The action goes through Dispatch, like the Click handler in invoke, instead of being
      // called directly.
      Dispatch([f] { f->Minimize(); });
      return {};
    }
    if (cmd == "close") {
      Form* f = nullptr;
      if (std::string e = Reach(rest, f); !e.empty()) return e;
      Dispatch([f] { f->UserClose(); });
      return {};
    }
    if (cmd == "save-grid" || cmd == "save-grid-colours") {
      // A control array of grids is written with its shown elements side by side, in index order.
      auto [target, path] = SplitWord(rest);
      const std::string p = Verbatim(path);
      const auto dot = target.find('.');
      // A name without an index in brackets may stand for a whole control array. If the form has a
      // control of exactly that name, or no shown grids are found, the single-grid code further
      // down takes over.
      if (dot != std::string::npos && target.find('(') == std::string::npos) {
        Form* f = LoadedForm(target.substr(0, dot));
        std::vector<Grid*> grids;
        if (f && !f->FindControl(target.substr(dot + 1)))
          for (Control* e : f->Controls())
            if (e->Name() == target.substr(dot + 1) && e->Index() >= 0 && e->Widget()->isVisibleTo(f->Window()))
              if (auto* g = dynamic_cast<Grid*>(e)) grids.push_back(g);
        if (!grids.empty()) {
          if (p.empty()) return cmd + " needs a path";
          // The order of the form's controls need not be that of the indexes, and the columns have
          // to come out by index.
          std::sort(grids.begin(), grids.end(), [](Grid* a, Grid* b) { return a->Index() < b->Index(); });
          std::vector<std::string> lines;
          for (Grid* g : grids) {
            const auto rows = g->ShownRows(cmd == "save-grid-colours");
            // Grids may differ in length, so the list grows to the longest. With one row "a" in
            // the first grid and rows "c" and "d" in the second, the lines are "a", tab, "c" and
            // then tab, "d".
            if (lines.size() < rows.size()) lines.resize(rows.size());
            for (std::size_t r = 0; r < rows.size(); ++r) lines[r] += (g == grids.front() ? "" : "\t") + rows[r];
          }
          std::string out;
          for (const auto& l : lines) out += l + "\n";
          return WriteFile(p, out);
        }
      }
      // A single grid with its colours is finished here, while plain save-grid goes on to the next
      // block.
      if (cmd == "save-grid-colours") {
        Control* c = nullptr;
        if (std::string e = Target(target, c, false); !e.empty()) return e;
        auto* g = dynamic_cast<Grid*>(c);
        if (!g) return target + " is not a grid";
        std::string out;
        for (const auto& row : g->ShownRows(true)) out += row + "\n";
        return WriteFile(p, out);
      }
    }
    if (cmd == "save-text" || cmd == "save-grid" || cmd == "save-list") {
      auto [target, path] = SplitWord(rest);
      const std::string p = Verbatim(path);
      if (p.empty()) return cmd + " needs a path";
      Control* c = nullptr;
      // Saving only reads, so a control on a form behind a dialog can be saved as well.
      if (std::string e = Target(target, c, false); !e.empty()) return e;
      if (cmd == "save-text") return WriteFile(p, c->ShownText());
      if (cmd == "save-grid") {
        auto* g = dynamic_cast<Grid*>(c);
        if (!g) return target + " is not a grid";
        std::string out;
        for (const auto& row : g->ShownRows()) out += row + "\n";
        return WriteFile(p, out);
      }
      auto* l = dynamic_cast<ListControl*>(c);
      if (!l) return target + " is not a list or combo box";
      std::string out;
      // Both markers are two characters wide, so the items line up whether selected or not.
      for (int i = 0; i < l->ListCount(); ++i) out += (l->Selected(i) ? "* " : "  ") + l->List(i) + "\n";
      return WriteFile(p, out);
    }
    if (cmd == "check-text") {
      Form* f = LoadedForm(rest);
      if (!f) return FindFormSlot(rest) ? "form " + rest + " is not loaded" : "unknown form " + rest;
      if (!f->Visible()) return "form " + rest + " is not shown";
      const std::vector<CutText> cuts = FindCutTexts(*f);
      if (cuts.empty()) return {};
      // The reason runs over several lines: the count first, then the description of the cut
      // texts.
      return std::to_string(cuts.size()) + " text(s) of " + rest + " cut:\n" + DescribeCutTexts(cuts);
    }
    if (cmd == "expect-message") {
      const std::string want = Verbatim(rest);
      if (!have_message_) return "no message box was shown";
      // Part of the message is enough. The text stays until the next box, so several checks can
      // look at different parts of the same message.
      if (last_message_.find(want) == std::string::npos)
        return "the last message box did not contain \"" + want + "\"";
      return {};
    }
    if (cmd == "expect-enabled") {
      auto [name, want] = SplitWord(rest);
      if (want != "0" && want != "1") return "expect-enabled takes 0 or 1";
      bool enabled = false;
      // Menu items come first here as well. A name that is no menu item and has no dot cannot be a
      // control, so it is reported as an unknown menu item.
      if (MenuItem* m = FindMenuItem(name)) {
        enabled = m->Enabled();
      } else {
        Control* c = nullptr;
        if (name.find('.') == std::string::npos) return "unknown menu item " + name;
        if (std::string e = Target(name, c, false); !e.empty()) return e;
        enabled = c->Enabled();
      }
      if (enabled != (want == "1")) return name + (enabled ? " is enabled" : " is disabled");
      return {};
    }
    if (cmd == "expect-tab-order") {
      std::vector<Control*> order;
      // Takes one name off the front on each pass and stops when nothing is left; three names give
      // three controls in the order written.
      for (std::string left = rest;;) {
        auto [name, more] = SplitWord(left);
        if (name.empty()) break;
        Control* c = nullptr;
        if (std::string e = Target(name, c, false); !e.empty()) return e;
        order.push_back(c);
        left = more;
      }
      if (order.size() < 2) return "expect-tab-order takes two controls or more";
      if (!FollowsInTabOrder(order)) return "Tab does not move the focus through " + rest + " in this order";
      return {};
    }
    if (cmd == "expect-value") {
      auto [target, value] = SplitWord(rest);
      const std::string want = Verbatim(value);
      Control* c = nullptr;
      if (std::string e = Target(target, c, false); !e.empty()) return e;
      std::string shown;
      // Values are compared as text: a check box and a tab strip by their number, an option button
      // as 1 or 0, the others by the text they hold.
      if (auto* box = dynamic_cast<CheckBox*>(c)) shown = std::to_string(box->Value());
      else if (auto* option = dynamic_cast<OptionButton*>(c)) shown = option->Value() ? "1" : "0";
      else if (auto* text = dynamic_cast<TextBox*>(c)) shown = text->Text();
      else if (auto* combo = dynamic_cast<ComboBox*>(c)) shown = combo->Text();
      else if (auto* tabs = dynamic_cast<TabStrip*>(c)) shown = std::to_string(tabs->Current());
      else return target + " has no value (check box, option button, text box, combo box or tab strip)";
      if (shown != want) return target + " holds \"" + shown + "\", not \"" + want + "\"";
      return {};
    }
    return "unknown command \"" + cmd + "\"";
  }

  std::vector<Line> lines_;
  // The index of the first line not yet started; equal to the size of lines_ when the script has
  // run out.
  std::size_t next_ = 0;
  int current_line_ = 0;
  bool done_ = false;
  QTimer timer_;
  // Filled in by Run, and usable only while Run is waiting in its loop.
  std::function<void()> finish_;
  std::ofstream log_file_;
  ScriptResult result_;
  DialogAnswers* previous_answers_ = nullptr;
  // The five answer queues are first in, first out, one for each kind of dialog, so only answers
  // of the same kind have to be in the order of their dialogs.
  std::deque<MsgResult> answers_;
  std::deque<std::optional<std::string>> files_;
  std::deque<PrintAnswer> prints_;
  std::deque<std::optional<PageOrientation>> setups_;
  std::deque<std::optional<std::string>> popups_;
  bool printer_chosen_ = false;
  std::string last_message_;
  // Tells a box with an empty text from no box at all.
  bool have_message_ = false;
};

}  // namespace

void EndProgramProcess(int status) {
  // EndOfProgram does not return, so the lines below are reached only when no script is running.
  if (g_running) g_running->EndOfProgram(status);
  std::fflush(nullptr);
  std::_Exit(status);
}

ScriptResult RunScript(std::string_view text, const std::string& log_path) {
  if (!qApp) return {false, 0, "no QApplication: the program is not started", {}};
  Runner r(text, log_path);
  return r.Run();
}

// Reads the script, starts the program and runs the script in it. The exit status is 0 for
// success, 1 for a failed script and 2 when the arguments or the script file could not be used.
int ScriptMain(int argc, char** argv) {
  std::string script, log;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // A --log at the very end has no file name after it, so it falls through to the usage text, as
    // does a second script name.
    if (a == "--log" && i + 1 < argc) log = argv[++i];
    else if (script.empty() && !a.empty() && a[0] != '-') script = a;
    else {
      std::cerr << "usage: velmo-script SCRIPT [--log FILE]\n";
      return 2;
    }
  }
  if (script.empty()) {
    std::cerr << "usage: velmo-script SCRIPT [--log FILE]\n";
    return 2;
  }
  std::ifstream in(script, std::ios::binary);
  if (!in) {
    std::cerr << "velmo-script: cannot read " << script << "\n";
    return 2;
  }
  std::stringstream text;
  // The script is read whole before the program starts, so an unreadable file costs no start-up
  // and the commands cannot change the script under way.
  text << in.rdbuf();
  QApplication app(argc, argv);
  StartProgram();
  const ScriptResult r = RunScript(text.str(), log);
  // The program is stopped before the result is printed, whether the script succeeded or not.
  StopProgram();
  if (!r.ok) {
    std::cerr << script << ":" << r.line << ": " << r.reason << "\n";
    return 1;
  }
  return 0;
}

}  // namespace velmo::ui
