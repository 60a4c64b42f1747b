#pragma once
// Number to text, as the reports need it.
//
// Numeric masks ("0", "0.000", "0.#####", " 0.000;-0.000", ...): "0" is a digit always shown,
// "#" a digit shown only when significant, "." the decimal point (shown even when no decimal
// digit follows it), any other character is copied. Up to three sections separated by ";" give
// the positive, negative and zero forms; in a negative section the value is written without its
// sign (the section carries its own). Rounding: the value is first taken to 15 significant
// digits, then rounded half away from zero to the mask's decimals. A negative value that rounds
// to zero under a one-section mask keeps its minus sign ("-0.000"), as the platform did; reports
// that must not show it say so and test for it. A value that is not a number or infinite is
// written as its plain text ("NaN", "Inf", "-Inf") under any numeric mask.
//
// Text masks: a run of k "@" right-aligns a text in k places, filling with blanks on the left;
// a leading "!" left-aligns it, filling on the right; a longer text is written whole.
#include <cstddef>
#include <string>
#include <string_view>

namespace velmo {

[[nodiscard]] std::string Format(double value, std::string_view mask);
// A text through an "@" / "!@" mask.
[[nodiscard]] std::string FormatText(std::string_view text, std::string_view mask);

// Writes at `out` exactly what FormatText(Format(value, mask), width_mask) gives, where `mask`
// is "0" for no decimals or "0." and `decimals` zeros (0 to 9), and `width_mask` is `width`
// "@" (0 to 32 places; 0: not aligned). Returns the end of the text; `out` must have room for
// kFixedTextRoom bytes, which holds every double, and the bytes of that room past the text may
// change. Built for tables of millions of cells: the
// common case is one multiplication and integer digits, with no mask to read and no decimal
// text of the value; a value within rounding reach of a half goes through Format itself.
inline constexpr std::size_t kFixedTextRoom = 384;
char* WriteFixed(char* out, double value, int decimals, std::size_t width = 0);

// Plain text of a number: up to 15 significant digits (7 for single precision), no trailing
// zeros, no leading blank; exponent form ("1E+15", "1.5E-05") from 10^15 (10^7 for single
// precision) up and below 0.0001.
[[nodiscard]] std::string CStr(double value);
[[nodiscard]] std::string CStrSingle(float value);
[[nodiscard]] std::string CStr(long long value);
[[nodiscard]] inline std::string CStr(int value) { return CStr(static_cast<long long>(value)); }
[[nodiscard]] inline std::string CStr(long value) { return CStr(static_cast<long long>(value)); }
[[nodiscard]] inline std::string CStr(short value) { return CStr(static_cast<long long>(value)); }
// The leading-blank form: a blank before a non-negative number, the minus sign otherwise.
[[nodiscard]] std::string Str(double value);
[[nodiscard]] std::string StrSingle(float value);
[[nodiscard]] std::string Str(long long value);
[[nodiscard]] inline std::string Str(int value) { return Str(static_cast<long long>(value)); }
[[nodiscard]] inline std::string Str(long value) { return Str(static_cast<long long>(value)); }
[[nodiscard]] inline std::string Str(short value) { return Str(static_cast<long long>(value)); }

}  // namespace velmo
