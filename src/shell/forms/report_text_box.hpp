#pragma once
// The text box of the text output window: it keeps the whole report as bytes (what saving and
// printing read) and shows it read-only. Appending adds the new bytes to the report and brings the
// widget up to date from the appended tail when the window next paints, so a report built by many
// appends costs its length once, not once per append.
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/control.hpp"

class QObject;
class QPlainTextEdit;

namespace velmo {

class ReportTextBox final : public ui::Control {
 public:
  ReportTextBox(ui::Container& parent, std::string name);
  ~ReportTextBox() override;
  // The report's bytes.
  [[nodiscard]] const std::string& Text() const { return text_; }
  void SetText(std::string_view bytes);
  // The same as SetText(Text() + bytes).
  void Append(std::string_view bytes);
  // Shows what was appended since the last update (runs by itself once events run again).
  void UpdateWidget();
  std::string ShownText() const override { return text_; }
  bool TypeKey(int key) override;

 private:
  void ScheduleUpdate();
  QPlainTextEdit* edit_;
  std::string text_;
  std::size_t shown_ = 0;  // bytes of text_ already in the widget
  bool scheduled_ = false;
  // Receives the scheduled update; it goes with the box, so an update still pending when the
  // window is unloaded and destroyed (a run that wrote its text, then failed) is dropped, while
  // the widget itself is deleted only later.
  std::unique_ptr<QObject> updates_;
};

}  // namespace velmo
