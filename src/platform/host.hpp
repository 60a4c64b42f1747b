#pragma once
// Host services: what the Qt-free code asks of the windows. The program installs the Qt host at
// start-up; tests install a RecordingHost. Message texts are bytes; a line break is CR LF or CR.
#include <string>
#include <string_view>

namespace velmo {

enum class MsgButtons { OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class MsgIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
  std::string text;
  MsgButtons buttons = MsgButtons::OK;
  MsgIcon icon = MsgIcon::None;
  int default_button = 1;  // 1, 2 or 3: which button is the default
  std::string title = "Velmo";
};

[[nodiscard]] std::string_view ButtonName(MsgResult r);
[[nodiscard]] std::string_view IconName(MsgIcon i);
[[nodiscard]] std::string_view ButtonsName(MsgButtons b);
// The button that is the default of a request (its 1st, 2nd or 3rd button).
[[nodiscard]] MsgResult DefaultResult(const MessageRequest& r);
// Whether a box with these buttons has the button that gives r.
[[nodiscard]] bool HasButton(MsgButtons buttons, MsgResult r);

class Host {
 public:
  virtual ~Host() = default;
  virtual MsgResult ShowMessage(const MessageRequest& request) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  [[nodiscard]] virtual std::string StatusText() const = 0;
  // The gauge: a percentage while busy, or a caption when idle ("For Help, press F1").
  virtual void SetGauge(int percent) = 0;
  virtual void SetGaugeCaption(const std::string& caption) = 0;
  // The busy state: wait cursor over the whole program, no user command until it is off.
  virtual void SetBusy(bool busy) = 0;
  [[nodiscard]] virtual bool Busy() const = 0;
  // Repaint what is visible during a long synchronous loop.
  virtual void Repaint() = 0;
  // The system beep.
  virtual void Beep() = 0;
};

// The installed host (a silent one that answers every box with its default button until a real
// host is installed).
[[nodiscard]] Host& host();
void InstallHost(Host* h);  // nullptr restores the silent host

// The gauge's flood percentage as the procedures read it: the value last written through
// SetGaugePercent or RaiseGauge (0 at start-up and after a state reset). Write the gauge through
// these, not through Host::SetGauge, so that the percentage stays readable: long loops write it
// only when their percentage grows.
[[nodiscard]] int GaugePercent();
void SetGaugePercent(int percent);
// Writes the percentage to the gauge only when it is larger than GaugePercent(); true when written.
bool RaiseGauge(int percent);

// Shorthand for a message box.
MsgResult MsgBox(const std::string& text, MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
                 const std::string& title = "Velmo", int default_button = 1);

}  // namespace velmo
