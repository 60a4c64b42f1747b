#pragma once
// The host services on Qt: message boxes (or the script driver's answers), the status text and
// gauge of the main window's status bar, and the busy state. While busy, the wait cursor shows
// over the whole program and no key or mouse input reaches any window, so no other command can
// start; Repaint paints the windows at once (the gauge moves) during a long synchronous loop without
// handling any other event.
#include <memory>
#include <string>

#include "platform/host.hpp"

class QObject;

namespace velmo::ui {

class QtHost final : public Host {
 public:
  QtHost();
  ~QtHost() override;
  MsgResult ShowMessage(const MessageRequest& request) override;
  void SetStatusText(const std::string& text) override;
  std::string StatusText() const override { return status_; }
  void SetGauge(int percent) override;
  void SetGaugeCaption(const std::string& caption) override;
  void SetBusy(bool busy) override;
  bool Busy() const override { return busy_; }
  void Repaint() override;
  void Beep() override;

 private:
  std::string status_;
  bool busy_ = false;
  std::unique_ptr<QObject> input_blocker_;
};

}  // namespace velmo::ui
