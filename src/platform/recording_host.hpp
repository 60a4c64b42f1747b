#pragma once
// A host that records every call and answers message boxes from a queue. Tests install it to
// see exactly what a procedure showed, in order. A box with no queued answer is answered with its
// default button and counted in `unanswered`, so a test can fail on it.
#include <deque>
#include <string>
#include <vector>

#include "platform/host.hpp"

namespace velmo {

struct HostEvent {
  enum Kind { Message, Status, Gauge, GaugeCaption, Busy, Repaint, Beep } kind;
  MessageRequest message;  // for Message
  std::string text;        // status text or gauge caption
  int value = 0;           // gauge percent, busy 0/1
  MsgResult answer = MsgResult::OK;
};

class RecordingHost final : public Host {
 public:
  RecordingHost();   // installs itself
  ~RecordingHost() override;  // restores the previous host

  void QueueAnswer(MsgResult r) { answers_.push_back(r); }
  // The message boxes shown so far.
  [[nodiscard]] std::vector<MessageRequest> Messages() const;
  // Only the gauge values, in order.
  [[nodiscard]] std::vector<int> GaugeValues() const;
  void Clear();

  MsgResult ShowMessage(const MessageRequest& r) override;
  void SetStatusText(const std::string& t) override;
  std::string StatusText() const override { return status_; }
  void SetGauge(int percent) override;
  void SetGaugeCaption(const std::string& caption) override;
  void SetBusy(bool busy) override;
  bool Busy() const override { return busy_; }
  void Repaint() override;
  void Beep() override;

  std::vector<HostEvent> events;
  int unanswered = 0;

 private:
  std::deque<MsgResult> answers_;
  std::string status_;
  bool busy_ = false;
  Host* previous_;
};

}  // namespace velmo
