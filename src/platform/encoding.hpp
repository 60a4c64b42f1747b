#pragma once
// File contents are bytes. Text shown in a window is decoded as UTF-8 when it is valid UTF-8,
// else as Latin-1; this converts such bytes to UTF-8 for display.
#include <string>
#include <string_view>

namespace velmo {
[[nodiscard]] bool IsValidUtf8(std::string_view bytes);
[[nodiscard]] std::string DisplayText(std::string_view bytes);
}  // namespace velmo
