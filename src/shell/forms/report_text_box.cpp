#include "shell/forms/report_text_box.hpp"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

#include "platform/encoding.hpp"
#include "platform/ui/units.hpp"

namespace velmo {
namespace {

// The length of the part of `tail` that can be shown now: a trailing CR may be the first half of
// a CR LF, and a trailing incomplete UTF-8 sequence waits for its remaining bytes.
std::size_t CompletePart(std::string_view tail) {
  std::size_t n = tail.size();
  if (n > 0 && tail[n - 1] == '\r') --n;
  std::size_t lead = n;
  for (std::size_t k = 0; k < 3 && lead > 0; ++k) {
    const auto c = static_cast<unsigned char>(tail[lead - 1]);
    if ((c & 0xC0) != 0x80) break;
    --lead;
  }
  if (lead > 0) {
    const auto c = static_cast<unsigned char>(tail[lead - 1]);
    const std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (need > 1 && (n - (lead - 1)) < need) return lead - 1;
  }
  return n;
}

}  // namespace

ReportTextBox::ReportTextBox(ui::Container& parent, std::string name)
    : ui::Control(parent, std::move(name), -1, new QPlainTextEdit(parent.ContainerWidget())) {
  edit_ = static_cast<QPlainTextEdit*>(Widget());
  edit_->setReadOnly(true);
  edit_->setUndoRedoEnabled(false);
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Every typed character is discarded: the report is read-only.
  KeyPress = [](int& key) { key = 0; };
  updates_ = std::make_unique<QObject>();
}

ReportTextBox::~ReportTextBox() = default;

void ReportTextBox::SetText(std::string_view bytes) {
  text_.assign(bytes);
  shown_ = 0;
  edit_->clear();
  ScheduleUpdate();
}

void ReportTextBox::Append(std::string_view bytes) {
  text_.append(bytes);
  ScheduleUpdate();
}

void ReportTextBox::ScheduleUpdate() {
  if (scheduled_) return;
  scheduled_ = true;
  QTimer::singleShot(0, updates_.get(), [this] { UpdateWidget(); });
}

void ReportTextBox::UpdateWidget() {
  scheduled_ = false;
  const std::string_view tail = std::string_view(text_).substr(shown_);
  const std::size_t n = CompletePart(tail);
  if (n == 0) return;
  const std::string_view part = tail.substr(0, n);
  QTextCursor cursor(edit_->document());
  cursor.movePosition(QTextCursor::End);
  // A long tail goes in by pieces of whole lines: the converted copies stay small and are
  // reused, where one copy of a report of tens of megabytes would take fresh memory from the
  // system each time. Text that is not UTF-8 is shown byte by byte as a whole, so it goes in
  // at once, as each piece's reading would depend on its own bytes.
  constexpr std::size_t kPiece = std::size_t{1} << 18;
  if (part.size() <= kPiece || !IsValidUtf8(part)) {
    cursor.insertText(ui::ToQt(part));
  } else {
    cursor.beginEditBlock();
    for (std::size_t at = 0; at < part.size();) {
      std::size_t end = part.size();
      if (part.size() - at > kPiece) {
        const std::size_t line_end = part.find('\n', at + kPiece);
        if (line_end != std::string_view::npos) end = line_end + 1;
      }
      cursor.insertText(ui::ToQt(part.substr(at, end - at)));
      at = end;
    }
    cursor.endEditBlock();
  }
  shown_ += n;
}

bool ReportTextBox::TypeKey(int key) {
  (void)FilterKey(key);
  return true;
}

}  // namespace velmo
