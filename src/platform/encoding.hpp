#pragma once
// File contents are bytes. Text shown in a window is decoded as UTF-8 when it is valid UTF-8,
// else as Latin-1; this converts such bytes to UTF-8 for display.
#include <cstddef>
#include <string>
#include <string_view>

namespace velmo {
// The length of the well-formed UTF-8 character that starts at bytes[p]: 1 for an ASCII byte, 2
// to 4 for a character of several bytes, 0 when the bytes there do not form one (a stray or
// continuation byte, an overlong form, a surrogate, beyond U+10FFFF, or cut by the end).
[[nodiscard]] std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t p) noexcept;
[[nodiscard]] bool IsValidUtf8(std::string_view bytes);
[[nodiscard]] std::string DisplayText(std::string_view bytes);
}  // namespace velmo
