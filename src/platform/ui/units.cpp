/*
 * Converts text between the program's bytes and Qt strings, settling line breaks on the way:
 * single line feeds inside Qt, CR LF outside on request.
 */
#include "platform/ui/units.hpp"

#include "platform/encoding.hpp"

namespace velmo::ui {

QString ToQt(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      text.push_back('\n');
      // Skips the line feed of a CR LF pair, so it gives one break, not two.
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      text.push_back(bytes[i]);
    }
  }
  return QString::fromUtf8(DisplayText(text));
}

std::string FromQt(const QString& text, bool crlf) {
  std::string out = text.toUtf8().toStdString();
  if (!crlf) return out;
  std::string r;
  r.reserve(out.size() + out.size() / 16);
  for (char c : out) {
    if (c == '\n') r.push_back('\r');
    r.push_back(c);
  }
  return r;
}

}  // namespace velmo::ui
