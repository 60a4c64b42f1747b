#pragma once
// What every part of the windowing layer shares: texts between the program's bytes and Qt,
// geometry in twips, and colours as the program writes them.
#include <QColor>
#include <QString>
#include <string>
#include <string_view>

namespace velmo::ui {

// 1440 twips to an inch; at 96 dpi 15 twips make one pixel (Qt scales pixels on high-DPI screens).
inline constexpr int kTwipsPerPixel = 15;
[[nodiscard]] constexpr int Px(int twips) { return (twips + (twips >= 0 ? 7 : -7)) / kTwipsPerPixel; }
[[nodiscard]] constexpr int Twips(int pixels) { return pixels * kTwipsPerPixel; }

// The program's bytes for display (UTF-8 when valid, else Latin-1); line breaks CR LF or CR
// become the line feeds Qt shows.
[[nodiscard]] QString ToQt(std::string_view bytes);
// A text of a window back to bytes (UTF-8); with `crlf` line feeds become CR LF.
[[nodiscard]] std::string FromQt(const QString& text, bool crlf = false);
// A caption with "&" access keys passes to Qt unchanged, "&&" included.

// Colours given as red, green, blue.
[[nodiscard]] inline QColor Rgb(int r, int g, int b) { return QColor(r, g, b); }

}  // namespace velmo::ui
