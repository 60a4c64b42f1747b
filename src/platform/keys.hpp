#pragma once
// Keys that the program's text boxes take, by the character code a key press gives.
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

}  // namespace velmo
