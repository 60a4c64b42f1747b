/*
 * Routes message boxes, status text, busy state and the gauge from the program's code to whichever
 * host is installed, and answers questions about a box's buttons. Calls go through one pointer
 * that starts at a built-in host with no windows, so they work before anything is installed. The
 * gauge percentage is kept here beside the host, because a Host can be told a percentage but not
 * asked for it.
 */
#include "platform/host.hpp"

#include "platform/state.hpp"

namespace velmo {

std::string_view ButtonName(MsgResult r) {
  switch (r) {
    case MsgResult::OK: return "OK";
    case MsgResult::Cancel: return "Cancel";
    case MsgResult::Abort: return "Abort";
    case MsgResult::Retry: return "Retry";
    case MsgResult::Ignore: return "Ignore";
    case MsgResult::Yes: return "Yes";
    case MsgResult::No: return "No";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "?";
}

std::string_view IconName(MsgIcon i) {
  switch (i) {
    case MsgIcon::None: return "none";
    case MsgIcon::Critical: return "critical";
    case MsgIcon::Question: return "question";
    case MsgIcon::Exclamation: return "warning";
    case MsgIcon::Information: return "information";
  }
  return "?";
}

std::string_view ButtonsName(MsgButtons b) {
  switch (b) {
    case MsgButtons::OK: return "OK";
    case MsgButtons::OKCancel: return "OK/Cancel";
    case MsgButtons::AbortRetryIgnore: return "Abort/Retry/Ignore";
    case MsgButtons::YesNoCancel: return "Yes/No/Cancel";
    case MsgButtons::YesNo: return "Yes/No";
    case MsgButtons::RetryCancel: return "Retry/Cancel";
  }
  return "?";
}

// A default_button that names no button of the box falls back to the first: YesNoCancel gives No
// for 2 and Cancel for 3, while OKCancel gives OK for 3.
MsgResult DefaultResult(const MessageRequest& r) {
  const int d = r.default_button;
  switch (r.buttons) {
    case MsgButtons::OK: return MsgResult::OK;
    case MsgButtons::OKCancel: return d == 2 ? MsgResult::Cancel : MsgResult::OK;
    case MsgButtons::AbortRetryIgnore:
      return d == 2 ? MsgResult::Retry : d == 3 ? MsgResult::Ignore : MsgResult::Abort;
    case MsgButtons::YesNoCancel: return d == 2 ? MsgResult::No : d == 3 ? MsgResult::Cancel : MsgResult::Yes;
    case MsgButtons::YesNo: return d == 2 ? MsgResult::No : MsgResult::Yes;
    case MsgButtons::RetryCancel: return d == 2 ? MsgResult::Cancel : MsgResult::Retry;
  }
  return MsgResult::OK;
}

// Keep these sets in step with DefaultResult, whose answer must be a button of the same box.
bool HasButton(MsgButtons buttons, MsgResult r) {
  switch (buttons) {
    case MsgButtons::OK: return r == MsgResult::OK;
    case MsgButtons::OKCancel: return r == MsgResult::OK || r == MsgResult::Cancel;
    case MsgButtons::AbortRetryIgnore: return r == MsgResult::Abort || r == MsgResult::Retry || r == MsgResult::Ignore;
    case MsgButtons::YesNoCancel: return r == MsgResult::Yes || r == MsgResult::No || r == MsgResult::Cancel;
    case MsgButtons::YesNo: return r == MsgResult::Yes || r == MsgResult::No;
    case MsgButtons::RetryCancel: return r == MsgResult::Retry || r == MsgResult::Cancel;
  }
  return false;
}

namespace {
// Remembers status text and busy state so that they read back as written; gauge, repaint and beep
// calls do nothing.
class SilentHost final : public Host {
 public:
  MsgResult ShowMessage(const MessageRequest& r) override { return DefaultResult(r); }
  void SetStatusText(const std::string& t) override { status_ = t; }
  std::string StatusText() const override { return status_; }
  void SetGauge(int) override {}
  void SetGaugeCaption(const std::string&) override {}
  void SetBusy(bool b) override { busy_ = b; }
  bool Busy() const override { return busy_; }
  void Repaint() override {}
  void Beep() override {}

 private:
  std::string status_;
  bool busy_ = false;
};
SilentHost g_silent;
// Never null, so host() can dereference it unchecked.
Host* g_host = &g_silent;
int g_gauge_percent = 0;
// Zeroes the stored number only; the host's gauge is not told.
StateReset reset_gauge([] { g_gauge_percent = 0; });
}  // namespace

int GaugePercent() { return g_gauge_percent; }

// Stores first, so a host that calls GaugePercent() from SetGauge sees the new value. The
// percentage is not clamped.
void SetGaugePercent(int percent) {
  g_gauge_percent = percent;
  g_host->SetGauge(percent);
}

// At 40, a call with 35 or 40 writes nothing and 41 does; a new loop therefore has to lower the
// value through SetGaugePercent first.
bool RaiseGauge(int percent) {
  if (percent <= g_gauge_percent) return false;
  SetGaugePercent(percent);
  return true;
}

Host& host() { return *g_host; }
// The pointer is not owned: the caller keeps the host alive while installed. Nothing is carried
// over to the new host, neither status text, busy state nor gauge.
void InstallHost(Host* h) { g_host = h ? h : &g_silent; }

// MessageRequest takes the default button before the title, the reverse of the parameters here.
MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title,
                 int default_button) {
  return host().ShowMessage(MessageRequest{text, buttons, icon, default_button, title});
}

}  // namespace velmo
