#pragma once
// Keys that the program's text boxes take, by the character code a key press gives, and whether a
// box's text is one its key filter could have typed (pasted text may not be).
#include <algorithm>
#include <string_view>

namespace velmo {

inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;

// Number boxes take the digits 0 to 9, Backspace and Enter; every other key is discarded.
[[nodiscard]] constexpr bool NumberBoxKeyAccepted(int key) noexcept {
  return (key >= '0' && key <= '9') || key == kKeyBackspace || key == kKeyEnter;
}

// Decimal boxes take the keys of number boxes and the separators "." and ",".
[[nodiscard]] constexpr bool DecimalBoxKeyAccepted(int key) noexcept {
  return NumberBoxKeyAccepted(key) || key == '.' || key == ',';
}

// Signed decimal boxes also take "-".
[[nodiscard]] constexpr bool SignedDecimalBoxKeyAccepted(int key) noexcept {
  return DecimalBoxKeyAccepted(key) || key == '-';
}

// A key press a box's filter refuses is discarded: the key becomes 0, which the box ignores.
// `others` are what the filter reads beside the key (the other boxes' texts of a symbol filter).
template <typename Filter, typename... Others>
void DiscardRefusedKey(int& key, Filter accepted, const Others&... others) {
  if (!accepted(key, others...)) key = 0;
}

// A text made only of the printable keys a filter accepts (an empty text too).
template <typename Filter>
[[nodiscard]] bool IsTypedText(std::string_view text, Filter accepted) {
  return std::all_of(text.begin(), text.end(), [&](char c) {
    const int ch = static_cast<unsigned char>(c);
    return accepted(ch) && ch != kKeyBackspace && ch != kKeyEnter;
  });
}
[[nodiscard]] inline bool IsDigitsText(std::string_view text) { return IsTypedText(text, NumberBoxKeyAccepted); }
[[nodiscard]] inline bool IsDecimalKeysText(std::string_view text) { return IsTypedText(text, DecimalBoxKeyAccepted); }
[[nodiscard]] inline bool IsSignedDecimalKeysText(std::string_view text) {
  return IsTypedText(text, SignedDecimalBoxKeyAccepted);
}

}  // namespace velmo
