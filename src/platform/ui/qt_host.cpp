/*
 * Passes the program's messages, status and progress to the Qt windows, and does without a main
 * window or an application object where there is none. Message boxes go to the installed answers
 * first and to a real dialog otherwise. The busy state rests on busy_ and one event filter on the
 * application object, which SetBusy puts on and takes off and ShowMessage lifts while a real box
 * is open.
 */
#include "platform/ui/qt_host.hpp"

#include <QApplication>
#include <QEvent>

#include "platform/ui/dialogs.hpp"
#include "platform/ui/events.hpp"
#include "platform/ui/main_window.hpp"

namespace velmo::ui {
namespace {
// Installed on the application object, it sees an event before its receiver does, and returning
// true drops it. Close is among them so that a window cannot be closed in the middle of a run;
// paint and timer events pass.
class InputBlocker : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::Close:
        return true;
      default:
        return false;
    }
  }
};
}  // namespace

QtHost::QtHost() = default;
QtHost::~QtHost() {
  // Without this the wait cursor would outlive the host.
  if (busy_) SetBusy(false);
}

MsgResult QtHost::ShowMessage(const MessageRequest& r) {
  MsgResult a;
  if (DialogAnswers* answers = InstalledDialogAnswers()) {
    a = answers->Message(r);
  } else {
    // A message box during a busy run still takes its answer.
    if (busy_) qApp->removeEventFilter(input_blocker_.get());
    a = ShowMessageBox(r);
    // busy_ is read again because the state may have changed while the box was open.
    if (busy_) qApp->installEventFilter(input_blocker_.get());
  }
  Trace("message " + DescribeMessage(r) + " -> " + std::string(ButtonName(a)));
  return a;
}

void QtHost::SetStatusText(const std::string& text) {
  // Kept here too, so StatusText answers even without a main window.
  status_ = text;
  if (MainWindow* m = TheMainWindow()) m->Panel3D2.SetCaption(text);
}

void QtHost::SetGauge(int percent) {
  if (MainWindow* m = TheMainWindow()) {
    m->gauge1.SetFlood(true);
    m->gauge1.SetFloodPercent(percent);
  }
}

void QtHost::SetGaugeCaption(const std::string& caption) {
  if (MainWindow* m = TheMainWindow()) {
    // The gauge shows either a filled part or a caption, so the caption turns the fill off and
    // SetGauge turns it on again.
    m->gauge1.SetFlood(false);
    m->gauge1.SetFloodPercent(0);
    m->gauge1.SetCaption(caption);
  }
}

void QtHost::SetBusy(bool busy) {
  // Calls do not nest: a second true is ignored and one false ends the state. This also keeps the
  // override cursor, which Qt stacks, at one entry.
  if (busy == busy_) return;
  busy_ = busy;
  if (!qApp) return;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!input_blocker_) input_blocker_ = std::make_unique<InputBlocker>();
    qApp->installEventFilter(input_blocker_.get());
  } else {
    qApp->removeEventFilter(input_blocker_.get());
    QApplication::restoreOverrideCursor();
  }
}

void QtHost::Repaint() {
  // Paints at once without running the event loop, so no other event is handled meanwhile.
  if (!qApp) return;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->repaint();
}

void QtHost::Beep() {
  if (qApp) QApplication::beep();
}

}  // namespace velmo::ui
