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

// The common case of WriteFixed in its two steps, for tables that work out their values apart
// from writing them.
//
// RoundScaled: s = |value| x 10^decimals rounded as WriteFixed rounds it (half up), when s is
// below 10^8 and farther than `reach` from a half; -1 otherwise, and the value then goes
// through WriteFixed. `reach` is at least WriteFixed's own, 2.4e-14 x s: near a half, WriteFixed
// takes the value to 15 significant digits first. A caller whose value is only known within
// some error passes that error (scaled) as `reach`, and gets -1 wherever the error could
// change the text.
[[gnu::always_inline]] inline std::int64_t RoundScaled(double s, double reach) {
  if (!(s < 1e8)) return -1;  // also not a number
  const auto whole = static_cast<std::uint32_t>(s);
  const double frac = s - static_cast<double>(whole);  // exact
  if (!(std::fabs(frac - 0.5) > reach)) return -1;
  return static_cast<std::int64_t>(whole) + (frac > 0.5 ? 1 : 0);
}

// WriteRoundedFixed: the text WriteFixed writes for a value that RoundScaled took to `rounded`
// (0 <= decimals <= 4, width <= 32; the sign is `negative`). Returns its end, or nullptr when the
// text is rare (a whole part of five digits and more, or longer than `width`): WriteFixed then
// takes the value itself. `out` has room for 32 bytes.
[[gnu::always_inline]] inline char* WriteRoundedFixed(char* out, std::int64_t rounded, int decimals, std::size_t width,
                                                      bool negative) {
  if constexpr (std::endian::native != std::endian::little) return nullptr;
  const auto d = static_cast<std::size_t>(decimals);
  const auto r = static_cast<std::uint32_t>(rounded);
  std::uint32_t w = r, f = 0;
  switch (d) {
    case 1: w = r / 10, f = r % 10; break;
    case 2: w = r / 100, f = r % 100; break;
    case 3: w = r / 1000, f = r % 1000; break;
    case 4: w = r / 10000, f = r % 10000; break;
    default: break;
  }
  const std::size_t whole_digits = 1 + (w >= 10) + (w >= 100) + (w >= 1000);
  const std::size_t n = (negative ? 1 : 0) + whole_digits + (d > 0 ? d + 1 : 0);
  // A text that fits its places ends where they end, whatever its digits: the end does not
  // wait for the digits, so the next cell of a table need not wait for this one. The rare
  // texts go back to the caller, which also keeps this end from becoming a data dependence.
  if (w >= 10000 || n > width) [[unlikely]]
    return nullptr;
  std::memset(out, ' ', 32);
  char* p = out + (width - n);
  if (negative) *p++ = '-';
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

// The text WriteRoundedFixed writes for `rounded` below 100,000 with four decimals in six
// places ("w.dddd"), as the number whose eight bytes in memory order are the text and two zero
// bytes (on a little-endian machine: ask kFourDecimalTextsAsNumbers first).
inline constexpr bool kFourDecimalTextsAsNumbers = std::endian::native == std::endian::little;
[[gnu::always_inline]] inline std::uint64_t FourDecimalsBelowTenText(std::uint32_t rounded) {
  const std::uint32_t w = rounded / 10000, f = rounded % 10000;
  return static_cast<std::uint64_t>('0' + w) | std::uint64_t{'.'} << 8 |
         static_cast<std::uint64_t>(format_detail::kFourDigitTexts[f]) << 16;
}

// The common case is inline, so that a table whose decimals and width are constants gets them
// folded in: at most four decimals, a whole part below 10^4 and a value clear of a half.
[[gnu::always_inline]] inline char* WriteFixed(char* out, double value, int decimals, std::size_t width = 0) {
  constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4};
  if (decimals >= 0 && decimals <= 4 && width <= 32) {
    const double s = std::fabs(value) * kScale[decimals];
    const std::int64_t rounded = RoundScaled(s, 2.4e-14 * s);
    if (rounded >= 0) {
      if (char* end = WriteRoundedFixed(out, rounded, decimals, width, value < 0)) [[likely]]
        return end;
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

}  // namespace velmo
