/*
 * Splits items into lines and prints each one after testing that its height still fits on the
 * page. Start has to run first, because it sets the origin and position on which the later tests
 * depend. Row adds an earlier break at PageLimit, and Abort swallows its own failures so that it
 * can be called while another error is handled.
 */
#include "shell/page_writer.hpp"

#include <string>

#include "platform/error.hpp"

namespace velmo {
namespace {
constexpr double kFirstTop = 1.5;
constexpr double kNextTop = 1.0;
constexpr double kTwipsPerCm = 567.0;
}  // namespace

void PageWriter::Start(PageOrientation orientation) {
  if (!p_.Available()) RaiseError(kErrInvalidCall);
  p_.SetOrientation(orientation);
  p_.SetOrigin(-0.5, 0);
  p_.SetCurrentX(0);
  p_.SetCurrentY(kFirstTop);
}

float PageWriter::PageLimit() const {
  const float twips = static_cast<float>(p_.PaperHeight() * kTwipsPerCm);
  // A paper height of 29.7 cm gives (16839.9 - 850) / 567, about 28.2 cm.
  return (twips - 850.0f) / 567.0f;
}

void PageWriter::Item(std::string_view text) {
  std::size_t begin = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') continue;
    Place(text.substr(begin, i - begin));
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    begin = i + 1;
  }
  // Placed even when empty: this is how an empty item prints a blank line.
  Place(text.substr(begin));
}

void PageWriter::Row(std::string_view text) {
  if (p_.CurrentY() > PageLimit()) BreakPage();
  Item(text);
}

void PageWriter::BreakPage() {
  p_.NewPage();
  p_.SetCurrentX(0);
  p_.SetCurrentY(kNextTop);
}

void PageWriter::Place(std::string_view line) {
  const std::string text(line);
  const double h = p_.TextHeight(text);
  if (p_.CurrentY() + h > p_.PageHeight()) {
    BreakPage();
    // A page that cannot hold one line is a printer failure, not an endless run of pages.
    if (p_.CurrentY() + h > p_.PageHeight()) RaiseError(kErrInvalidCall);
  }
  p_.SetCurrentX(0);
  p_.PrintLine(text);
}

void PageWriter::Abort() noexcept {
  try {
    p_.KillDoc();
  } catch (...) {
  }
}

}  // namespace velmo
