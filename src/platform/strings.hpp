#pragma once
// String helpers with the program's 1-based conventions. Texts are bytes; case conversion
// touches only the ASCII letters, so 8-bit names pass through unchanged.
#include <cstddef>
#include <string>
#include <string_view>

namespace velmo {

// The upper case of one character: a to z become A to Z, every other byte stays.
[[nodiscard]] constexpr char UpperAscii(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
[[nodiscard]] std::string UCase(std::string_view s);
[[nodiscard]] std::string LCase(std::string_view s);
// Trimming removes blanks (' ') only; tabs and line breaks stay.
[[nodiscard]] std::string Trim(std::string_view s);
[[nodiscard]] std::string LTrim(std::string_view s);
[[nodiscard]] std::string RTrim(std::string_view s);
// Position (from 1) of the first occurrence of `needle` in `hay` at or after position `start`;
// 0 when absent. An empty needle is found at `start` (when start <= length + 1).
[[nodiscard]] long InStr(long start, std::string_view hay, std::string_view needle);
[[nodiscard]] inline long InStr(std::string_view hay, std::string_view needle) { return InStr(1, hay, needle); }
[[nodiscard]] std::string Left(std::string_view s, long n);
// Substring from position `start` (1-based) of at most `length` bytes; to the end when length < 0.
[[nodiscard]] std::string Mid(std::string_view s, long start, long length = -1);
// The byte at position `pos` (1-based) as a one-character text, empty when out of range.
[[nodiscard]] std::string CharAt(std::string_view s, long pos);
// A run of n copies of c.
[[nodiscard]] std::string StringOf(long n, char c);
[[nodiscard]] inline std::string Space(long n) { return StringOf(n, ' '); }
[[nodiscard]] inline long Len(std::string_view s) { return static_cast<long>(s.size()); }
// Replaces every occurrence of `from` by `to`.
[[nodiscard]] std::string Replace(std::string_view s, std::string_view from, std::string_view to);

// Cuts of names and labels to a number of bytes. Names are bytes, usually UTF-8: a cut keeps
// every character whole, so it may keep fewer bytes than asked for. A byte that is not part of a
// well-formed UTF-8 character counts as a character of its own.
// The length of the longest start of s of at most n bytes that ends on a character boundary.
[[nodiscard]] std::size_t CutLength(std::string_view s, std::size_t n) noexcept;
// s cut to at most n bytes on a character boundary.
[[nodiscard]] std::string CutText(std::string_view s, std::size_t n);
// s cut as CutText, then padded with blanks to min(size, n) bytes: the cut takes as many bytes as
// a plain cut of n bytes would, so columns laid out by bytes stay in place.
[[nodiscard]] std::string CutTextKeepingWidth(std::string_view s, std::size_t n);

// The text with every byte that does not print (a control byte, DEL, or a byte outside a
// well-formed UTF-8 character) written as its code, "\x00"; the other bytes as they are.
[[nodiscard]] std::string ShowUnprintable(std::string_view s);

// Line breaks of report text and messages.
inline constexpr std::string_view kCrLf = "\r\n";
inline constexpr char kCr = '\r';
inline constexpr char kLf = '\n';

}  // namespace velmo
