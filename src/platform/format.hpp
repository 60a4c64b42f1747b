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
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
namespace format_detail {
// The four decimal digits of every x < 10^4, leading zeros included, as characters in memory
// order (read only on a little-endian machine).
extern const std::array<std::uint32_t, 10000> kFourDigitTexts;
// Every case of WriteFixed; the inline part below takes the common one.
char* WriteFixedGeneral(char* out, double value, int decimals, std::size_t width);
}  // namespace format_detail

// The common case is inline, so that a table whose decimals and width are constants gets them
// folded in: at most four decimals, a whole part below 10^4 and a value clear of a half.
[[gnu::always_inline]] inline char* WriteFixed(char* out, double value, int decimals, std::size_t width = 0) {
  constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4};
  if constexpr (std::endian::native == std::endian::little) {
    if (decimals >= 0 && decimals <= 4 && width <= 32) {
      const auto d = static_cast<std::size_t>(decimals);
      // s is |value| x 10^decimals; the rounding rule is that of WriteFixedGeneral.
      const double s = std::fabs(value) * kScale[d];
      if (s < 1e8) {
        const auto whole = static_cast<std::uint32_t>(s);
        const double frac = s - static_cast<double>(whole);  // exact
        if (std::fabs(frac - 0.5) > 2.4e-14 * s) {
          const std::uint32_t r = whole + (frac > 0.5 ? 1 : 0);
          std::uint32_t w = r, f = 0;
          switch (d) {
            case 1: w = r / 10, f = r % 10; break;
            case 2: w = r / 100, f = r % 100; break;
            case 3: w = r / 1000, f = r % 1000; break;
            case 4: w = r / 10000, f = r % 10000; break;
            default: break;
          }
          const std::size_t whole_digits = 1 + (w >= 10) + (w >= 100) + (w >= 1000);
          const std::size_t n = (value < 0 ? 1 : 0) + whole_digits + (d > 0 ? d + 1 : 0);
          // A text that fits its places ends where they end, whatever its digits: the end does
          // not wait for the digits, so the next cell of a table need not wait for this one.
          // A longer text, or a whole part of five digits and more, is rare: the general writer
          // takes it, which also keeps this end from becoming a data dependence.
          if (w < 10000 && n <= width) [[likely]] {
            std::memset(out, ' ', 32);
            char* p = out + (width - n);
            if (value < 0) *p++ = '-';
            const std::uint32_t whole_text = format_detail::kFourDigitTexts[w] >> (8 * (4 - whole_digits));
            std::memcpy(p, &whole_text, 4);
            p += whole_digits;
            if (d > 0) {
              *p++ = '.';
              const std::uint32_t decimal_text = format_detail::kFourDigitTexts[f] >> (8 * (4 - d));
              std::memcpy(p, &decimal_text, 4);
            }
            return out + width;
          }
        }
      }
    }
  }
  return format_detail::WriteFixedGeneral(out, value, decimals, width);
}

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
