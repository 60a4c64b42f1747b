/*
 * Stands in for the installed host and logs the calls it gets as events, in call order, so that a
 * caller can check afterwards what was shown. Messages take their results from a queue of prepared
 * answers. Construction installs the recorder and destruction restores the host before it.
 */
#include "platform/recording_host.hpp"

namespace velmo {

RecordingHost::RecordingHost() : previous_(&host()) { InstallHost(this); }
RecordingHost::~RecordingHost() { InstallHost(previous_ == this ? nullptr : previous_); }

std::vector<MessageRequest> RecordingHost::Messages() const {
  std::vector<MessageRequest> out;
  for (const auto& e : events)
    if (e.kind == HostEvent::Message) out.push_back(e.message);
  return out;
}

std::vector<int> RecordingHost::GaugeValues() const {
  std::vector<int> out;
  for (const auto& e : events)
    if (e.kind == HostEvent::Gauge) out.push_back(e.value);
  return out;
}

// Drops the log and the unused answers; status_ and busy_ keep their last values.
void RecordingHost::Clear() {
  events.clear();
  answers_.clear();
  unanswered = 0;
}

MsgResult RecordingHost::ShowMessage(const MessageRequest& r) {
  MsgResult a;
  // Answers are used first in, first out; with none left the request's default is returned and
  // counted, so a test can notice a message it had no answer for.
  if (answers_.empty()) {
    ++unanswered;
    a = DefaultResult(r);
  } else {
    a = answers_.front();
    answers_.pop_front();
  }
  HostEvent e{HostEvent::Message, r, {}, 0, a};
  events.push_back(e);
  return a;
}

void RecordingHost::SetStatusText(const std::string& t) {
  status_ = t;
  events.push_back(HostEvent{HostEvent::Status, {}, t, 0, MsgResult::OK});
}

void RecordingHost::SetGauge(int percent) {
  events.push_back(HostEvent{HostEvent::Gauge, {}, {}, percent, MsgResult::OK});
}

void RecordingHost::SetGaugeCaption(const std::string& caption) {
  events.push_back(HostEvent{HostEvent::GaugeCaption, {}, caption, 0, MsgResult::OK});
}

void RecordingHost::SetBusy(bool busy) {
  busy_ = busy;
  events.push_back(HostEvent{HostEvent::Busy, {}, {}, busy ? 1 : 0, MsgResult::OK});
}

void RecordingHost::Repaint() { events.push_back(HostEvent{HostEvent::Repaint, {}, {}, 0, MsgResult::OK}); }

void RecordingHost::Beep() { events.push_back(HostEvent{HostEvent::Beep, {}, {}, 0, MsgResult::OK}); }

}  // namespace velmo
