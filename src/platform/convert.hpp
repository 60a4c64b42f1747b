#pragma once
// Text to number, integer conversions and checked arithmetic.
#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

// The leading number of a text: leading blanks and tabs are skipped, then an optional sign,
// digits with at most one decimal point, and an optional exponent (E or D). Reading stops at the
// first character that does not fit; a text that does not start with a number reads as 0.
[[nodiscard]] double Val(std::string_view text);
// True when the whole text (blanks around it allowed) is one number.
[[nodiscard]] bool IsNumeric(std::string_view text);
// A decimal typed with "." or "," as its separator: at most one of them, then every "," becomes
// ".". False (text partly rewritten) otherwise.
[[nodiscard]] bool NormalizeDecimalText(std::string& text);

// Rounding to whole numbers, half to even, with error 6 (overflow) outside the width.
[[nodiscard]] std::int16_t CInt(double value);
[[nodiscard]] std::int32_t CLng(double value);
// The same from a text: a text that is not a number raises error 13 (type mismatch).
[[nodiscard]] std::int32_t CLngText(std::string_view text);
// A whole number typed or pasted into a number box: blanks around it, an optional sign and
// digits only. Error 13 for any other text (a decimal point, an exponent, a letter, no digit),
// error 6 beyond 32 bits.
[[nodiscard]] std::int32_t CLngWholeText(std::string_view text);
// Floor.
[[nodiscard]] double Int(double value);
// To single precision, with error 6 beyond its range.
[[nodiscard]] float CSng(double value);

// Checked arithmetic where the procedures rely on the runtime's errors: a / b raises 11
// (division by zero) for b = 0, or 6 (overflow) for 0 / 0; a result that is not finite raises 6.
[[nodiscard]] double Divide(double a, double b);
// A value stored into a 16- or 32-bit integer: error 6 outside the width.
[[nodiscard]] std::int16_t CheckInt16(long long value);
[[nodiscard]] std::int32_t CheckInt32(long long value);
// Error 6 unless the value is finite.
double CheckFinite(double value);
// Square root and logarithm with the runtime's error 5 for arguments out of their domain.
[[nodiscard]] double Sqr(double value);
[[nodiscard]] double Log(double value);

}  // namespace velmo
