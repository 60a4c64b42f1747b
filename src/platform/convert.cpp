/*
 * Reads numbers from text, narrows them and does checked arithmetic, raising a numbered error
 * where a result has no valid value. Val and IsNumeric share the scanner NumberPrefix: the first
 * uses the prefix it finds, the second also demands that only blanks follow. The text conversions
 * check the form first and then pass through Val and CLng, which leaves rounding and range to one
 * place.
 */
#include "platform/convert.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/error.hpp"

namespace velmo {
namespace {

// Length of the number at the start of `s` (after `skip` leading blanks); 0 when none.
std::size_t NumberPrefix(std::string_view s, std::size_t i, std::size_t* digits_seen) {
  const std::size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  bool point = false;
  while (i < s.size()) {
    if (s[i] >= '0' && s[i] <= '9') {
      ++digits;
      ++i;
    } else if (s[i] == '.' && !point) {
      point = true;
      ++i;
    } else {
      break;
    }
  }
  *digits_seen = digits;
  // A sign or a point alone is not a number.
  if (digits == 0) return 0;
  // The exponent counts only when it has a digit, so a second cursor looks ahead: "12E+" has
  // length 2, "1.5d+3" length 6.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    std::size_t exp_digits = 0;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      ++j;
      ++exp_digits;
    }
    if (exp_digits > 0) i = j;
  }
  return i - start;
}

// strtod does not know the D exponent, so "1.5d3" is read as "1.5E3", 1500. A number too large
// comes back infinite, which CLng reports as overflow.
double ParsePrefix(std::string_view s, std::size_t i, std::size_t len) {
  std::string t(s.substr(i, len));
  for (char& c : t)
    if (c == 'd' || c == 'D') c = 'E';
  return std::strtod(t.c_str(), nullptr);
}

// The whole number nearest v, a tie to the even one (the default rounding mode). Below 2^51 in
// magnitude, adding and taking away 1.5 * 2^52 does exactly that (the sum's last place is the
// units' place) without the library call; the sign of a zero result is lost, which the whole-
// number conversions below do not keep anyway.
double RoundHalfEven(double v) {
  constexpr double kUnitsPlace = 6755399441055744.0;  // 1.5 * 2^52
  if (std::fabs(v) < 2251799813685248.0) return (v + kUnitsPlace) - kUnitsPlace;  // 2^51
  return std::nearbyint(v);
}

}  // namespace

double Val(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::size_t digits = 0;
  const std::size_t len = NumberPrefix(text, i, &digits);
  if (len == 0) return 0.0;
  return ParsePrefix(text, i, len);
}

bool NormalizeDecimalText(std::string& text) {
  int separators = 0;
  // Looks at separators alone, so a text of letters passes too. "1,2,3" fails at its second comma
  // and is left as "1.2,3".
  for (char& ch : text) {
    if (ch == '.' || ch == ',') {
      if (++separators == 2) return false;
      ch = '.';
    }
  }
  return true;
}

bool IsNumeric(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::size_t digits = 0;
  const std::size_t len = NumberPrefix(text, i, &digits);
  if (len == 0) return false;
  std::size_t j = i + len;
  while (j < text.size() && text[j] == ' ') ++j;
  return j == text.size();
}

std::int16_t CInt(double value) {
  // NaN would slip through both range comparisons below, and casting it to an integer is
  // undefined.
  if (!std::isfinite(value)) RaiseError(kErrOverflow);
  const double r = RoundHalfEven(value);
  // The range is tested after rounding: 32767.5 goes to the even 32768 and overflows, while
  // -32768.5 goes to -32768 and fits.
  if (r < -32768.0 || r > 32767.0) RaiseError(kErrOverflow);
  return static_cast<std::int16_t>(r);
}

std::int32_t CLng(double value) {
  if (!std::isfinite(value)) RaiseError(kErrOverflow);
  const double r = RoundHalfEven(value);
  if (r < -2147483648.0 || r > 2147483647.0) RaiseError(kErrOverflow);
  return static_cast<std::int32_t>(r);
}

std::int32_t CLngText(std::string_view text) {
  // Without this check Val would read "12abc" as 12 and "abc" as 0.
  if (!IsNumeric(text)) RaiseError(kErrTypeMismatch);
  return CLng(Val(text));
}

std::int32_t CLngWholeText(std::string_view text) {
  std::size_t i = 0, end = text.size();
  while (i < end && text[i] == ' ') ++i;
  while (end > i && text[end - 1] == ' ') --end;
  std::size_t first_digit = i;
  if (first_digit < end && (text[first_digit] == '+' || text[first_digit] == '-')) ++first_digit;
  // Stops an empty text, blanks or a lone sign, which the loop below would pass for want of a
  // character to refuse.
  if (first_digit == end) RaiseError(kErrTypeMismatch);
  for (std::size_t k = first_digit; k < end; ++k)
    if (text[k] < '0' || text[k] > '9') RaiseError(kErrTypeMismatch);
  return CLng(Val(text.substr(i, end - i)));
}

double Int(double value) { return std::floor(value); }

float CSng(double value) {
  if (std::isnan(value)) RaiseError(kErrOverflow);
  // The range is compared in double precision before the cast, since converting a value beyond the
  // float range is undefined. A value too small for a float becomes 0 without an error.
  if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()) && std::isfinite(value))
    RaiseError(kErrOverflow);
  if (std::isinf(value)) RaiseError(kErrOverflow);
  return static_cast<float>(value);
}

double Divide(double a, double b) {
  // Tested before dividing, because the quotient would be infinite or NaN and CheckFinite would
  // report overflow for both cases.
  if (b == 0.0) RaiseError(a == 0.0 ? kErrOverflow : kErrDivisionByZero);
  return CheckFinite(a / b);
}

std::int16_t CheckInt16(long long value) {
  if (value < -32768 || value > 32767) RaiseError(kErrOverflow);
  return static_cast<std::int16_t>(value);
}

std::int32_t CheckInt32(long long value) {
  if (value < -2147483648LL || value > 2147483647LL) RaiseError(kErrOverflow);
  return static_cast<std::int32_t>(value);
}

double CheckFinite(double value) {
  if (!std::isfinite(value)) RaiseError(kErrOverflow);
  return value;
}

double Sqr(double value) {
  if (value < 0) RaiseError(kErrInvalidCall);
  return std::sqrt(value);
}

double Log(double value) {
  // Written as a negated test so that NaN is refused along with zero and negatives; Sqr lets NaN
  // through.
  if (!(value > 0)) RaiseError(kErrInvalidCall);
  return std::log(value);
}

}  // namespace velmo
