#include "platform/format.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace velmo {
namespace {

// A non-negative decimal number as its digits and the position of the decimal point:
// value = 0.d1d2d3... x 10^point.
struct Decimal {
  std::string digits;  // no leading zeros unless the value is zero ("")
  int point = 0;
};

// |value| taken to `sig` significant digits, exactly as its decimal text.
Decimal ToDecimal(double value, int sig) {
  Decimal d;
  value = std::fabs(value);
  if (value == 0.0) return d;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", sig - 1, value);
  // buf: d.ddddde[+-]xx
  std::string mant;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') mant.push_back(*p);
  const int exp10 = std::atoi(p + 1);
  while (!mant.empty() && mant.back() == '0') mant.pop_back();
  d.digits = mant;
  d.point = exp10 + 1;
  if (d.digits.empty()) d.point = 0;
  return d;
}

// Rounds half away from zero to `decimals` places after the point.
Decimal RoundDecimal(Decimal d, int decimals) {
  const int keep = d.point + decimals;  // digits to keep
  if (static_cast<int>(d.digits.size()) <= keep) return d;
  if (keep < 0) return Decimal{};
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      d.point += 1;
    } else {
      d.digits[static_cast<std::size_t>(i)]++;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
  return d;
}

// Digit of position `k` before the point (k = 1 units, 2 tens, ...) or after it (k = -1 tenths...).
char DigitAt(const Decimal& d, int k) {
  const int idx = k > 0 ? d.point - k : d.point - k - 1;
  if (idx < 0 || idx >= static_cast<int>(d.digits.size())) return '0';
  return d.digits[static_cast<std::size_t>(idx)];
}

std::vector<std::string> SplitSections(std::string_view mask) {
  std::vector<std::string> out(1);
  for (char c : mask) {
    if (c == ';') out.emplace_back();
    else out.back().push_back(c);
  }
  return out;
}

// Writes |value| through one section. Returns the text and whether the rounded value is zero.
std::string FormatScientific(double value, const std::string& section, std::size_t e_pos, bool* rounds_to_zero);

std::string FormatSection(double value, const std::string& section, bool* rounds_to_zero) {
  for (std::size_t i = 0; i + 1 < section.size(); ++i)
    if ((section[i] == 'E' || section[i] == 'e') && (section[i + 1] == '+' || section[i + 1] == '-'))
      return FormatScientific(value, section, i, rounds_to_zero);
  // The number field: from the first placeholder to the last placeholder or point.
  std::size_t first = std::string::npos, last = 0;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '0' || c == '#' || c == '.') {
      if (first == std::string::npos) first = i;
      last = i;
    }
  }
  if (first == std::string::npos) {
    *rounds_to_zero = value == 0.0;
    return section;  // a mask of literals only
  }
  const std::string prefix = section.substr(0, first);
  const std::string suffix = section.substr(last + 1);
  const std::string field = section.substr(first, last - first + 1);
  const auto dot = field.find('.');
  const std::string int_part = field.substr(0, dot);
  const std::string dec_part = dot == std::string::npos ? std::string() : field.substr(dot + 1);
  int int_min = 0;
  for (char c : int_part)
    if (c == '0') ++int_min;
  int dec_zero = 0, dec_max = 0;
  for (char c : dec_part) {
    if (c == '0' || c == '#') ++dec_max;
    if (c == '0') dec_zero = dec_max;
  }

  Decimal d = RoundDecimal(ToDecimal(value, 15), dec_max);
  *rounds_to_zero = d.digits.empty();

  std::string text = prefix;
  const int int_digits = std::max(d.point, 0);
  for (int k = std::max(int_digits, int_min); k >= 1; --k) text.push_back(DigitAt(d, k));
  if (dot != std::string::npos) {
    text.push_back('.');
    int shown = dec_max;
    while (shown > dec_zero && DigitAt(d, -shown) == '0') --shown;
    for (int k = 1; k <= shown; ++k) text.push_back(DigitAt(d, -k));
  }
  text += suffix;
  return text;
}

// "0.000000E+00": one integer digit, the mask's decimals, and a signed exponent of at least as
// many digits as the mask has after the sign ("E-" shows the sign only for negative exponents).
std::string FormatScientific(double value, const std::string& section, std::size_t e_pos, bool* rounds_to_zero) {
  const std::string mantissa_mask = section.substr(0, e_pos);
  const char e_char = section[e_pos];
  const bool always_sign = section[e_pos + 1] == '+';
  std::size_t k = e_pos + 2;
  int exp_min = 0;
  while (k < section.size() && (section[k] == '0' || section[k] == '#')) {
    if (section[k] == '0') ++exp_min;
    ++k;
  }
  const std::string suffix = section.substr(k);
  int decimals = 0;
  if (const auto dot = mantissa_mask.find('.'); dot != std::string::npos)
    for (std::size_t i = dot + 1; i < mantissa_mask.size(); ++i)
      if (mantissa_mask[i] == '0' || mantissa_mask[i] == '#') ++decimals;
  Decimal d = ToDecimal(value, 15);
  int exp10 = 0;
  if (!d.digits.empty()) {
    exp10 = d.point - 1;
    d.point = 1;  // mantissa in [1, 10)
    d = RoundDecimal(d, decimals);
    if (d.point == 2) {  // rounded up to 10
      d.point = 1;
      ++exp10;
    }
  }
  *rounds_to_zero = d.digits.empty();
  // The mantissa is written from the decimal digits, so no digit is lost to a second rounding.
  const auto first = mantissa_mask.find_first_of("0#.");
  std::string text = mantissa_mask.substr(0, first == std::string::npos ? 0 : first);
  text.push_back(d.digits.empty() ? '0' : d.digits[0]);
  if (mantissa_mask.find('.') != std::string::npos) {
    text.push_back('.');
    for (int i = 1; i <= decimals; ++i)
      text.push_back(static_cast<std::size_t>(i) < d.digits.size() ? d.digits[static_cast<std::size_t>(i)] : '0');
  }
  text.push_back(e_char);
  if (exp10 < 0) text.push_back('-');
  else if (always_sign) text.push_back('+');
  std::string e = std::to_string(exp10 < 0 ? -exp10 : exp10);
  while (static_cast<int>(e.size()) < exp_min) e.insert(e.begin(), '0');
  return text + e + suffix;
}

std::string PlainNumber(double value, int sig) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  Decimal d = ToDecimal(value, sig);
  if (d.digits.empty()) return "0";
  const bool neg = value < 0;
  std::string out = neg ? "-" : "";
  const int exp10 = d.point - 1;
  if (exp10 >= sig || exp10 < -4) {
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
      out.push_back('.');
      out.append(d.digits.substr(1));
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
    return out + buf;
  }
  if (d.point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.point), '0');
    out += d.digits;
    return out;
  }
  for (int k = d.point; k >= 1; --k) out.push_back(DigitAt(d, k));
  if (static_cast<int>(d.digits.size()) > d.point) {
    out.push_back('.');
    out.append(d.digits.substr(static_cast<std::size_t>(d.point)));
  }
  return out;
}

}  // namespace

std::string Format(double value, std::string_view mask) {
  if (mask.find('@') != std::string_view::npos) return FormatText(CStr(value), mask);
  const auto sections = SplitSections(mask);
  bool zero = false;
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
    std::string t = FormatSection(value, sections[1], &zero);
    return t;
  }
  if (value == 0.0 && sections.size() >= 3 && !sections[2].empty()) return FormatSection(0.0, sections[2], &zero);
  std::string t = FormatSection(value, sections[0], &zero);
  if (value < 0) t.insert(t.begin(), '-');
  return t;
}

std::string FormatText(std::string_view text, std::string_view mask) {
  bool left = false;
  if (!mask.empty() && mask.front() == '!') {
    left = true;
    mask.remove_prefix(1);
  }
  std::vector<std::size_t> slots;
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (mask[i] == '@') slots.push_back(i);
  std::string out(mask);
  const std::size_t k = slots.size();
  if (k == 0) return out;
  const std::size_t n = text.size();
  if (n >= k) {
    // The text does not fit: it is written whole in place of the placeholders.
    std::string r;
    std::size_t ti = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
      if (mask[i] != '@') {
        r.push_back(mask[i]);
        continue;
      }
      if (i == slots.front()) {
        r.append(text.substr(0, n - (k - 1)));
        ti = n - (k - 1);
      } else {
        r.push_back(text[ti++]);
      }
    }
    return r;
  }
  for (std::size_t s = 0; s < k; ++s) out[slots[s]] = ' ';
  const std::size_t offset = left ? 0 : k - n;
  for (std::size_t j = 0; j < n; ++j) out[slots[offset + j]] = text[j];
  return out;
}

std::string CStr(double value) { return PlainNumber(value, 15); }
std::string CStrSingle(float value) { return PlainNumber(static_cast<double>(value), 7); }
std::string CStr(long long value) { return std::to_string(value); }
std::string Str(double value) { return value < 0 ? CStr(value) : " " + CStr(value); }
std::string StrSingle(float value) { return value < 0 ? CStrSingle(value) : " " + CStrSingle(value); }
std::string Str(long long value) { return value < 0 ? CStr(value) : " " + CStr(value); }

}  // namespace velmo
