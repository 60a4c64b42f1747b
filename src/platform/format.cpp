#include "platform/format.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/error.hpp"

namespace velmo {

constexpr std::array<std::uint32_t, 10000> format_detail::kFourDigitTexts = [] {
  std::array<std::uint32_t, 10000> t{};
  for (std::uint32_t i = 0; i < 10000; ++i)
    t[i] = (('0' + i / 1000) | ('0' + i / 100 % 10) << 8 | ('0' + i / 10 % 10) << 16 | ('0' + i % 10) << 24);
  return t;
}();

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
  // The shortest road to the correctly rounded digits (ties to even), the same text as
  // printf's "%.*e" gives in the default rounding mode.
  if (sig >= 1 && sig <= 40) {
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific, sig - 1);
    *r.ptr = '\0';
  } else {
    std::snprintf(buf, sizeof buf, "%.*e", sig - 1, value);
  }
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

// The eight decimal digits of x < 10^8, leading zeros included, as characters in memory order
// (the first digit in the lowest byte): the halves split in 32-bit lanes, then in 16-bit and
// 8-bit lanes, each quotient by a multiplication and shift that is exact below the lane's bound.
std::uint64_t EightDigits(std::uint32_t x) {
  std::uint64_t v = (x / 10000) | (static_cast<std::uint64_t>(x % 10000) << 32);
  const std::uint64_t hundreds = ((v * 10486) >> 20) & 0x0000007F0000007Full;
  v = hundreds | ((v - hundreds * 100) << 16);
  const std::uint64_t tens = ((v * 103) >> 10) & 0x000F000F000F000Full;
  v = tens | ((v - tens * 10) << 8);
  return v + 0x3030303030303030ull;
}

// r split at `decimals` places, 0 to 8 (false for more): divisions by constants, which the
// compiler turns into multiplications.
bool SplitDecimals(std::uint64_t r, std::size_t decimals, std::uint64_t& whole, std::uint64_t& fraction) {
  switch (decimals) {
    case 0: whole = r, fraction = 0; return true;
    case 1: whole = r / 10, fraction = r % 10; return true;
    case 2: whole = r / 100, fraction = r % 100; return true;
    case 3: whole = r / 1000, fraction = r % 1000; return true;
    case 4: whole = r / 10000, fraction = r % 10000; return true;
    case 5: whole = r / 100000, fraction = r % 100000; return true;
    case 6: whole = r / 1000000, fraction = r % 1000000; return true;
    case 7: whole = r / 10000000, fraction = r % 10000000; return true;
    case 8: whole = r / 100000000, fraction = r % 100000000; return true;
    default: return false;
  }
}

// Writes the digits of r ending at `end`, two at a time from the right: `decimals` of them,
// the point, then `whole_digits`. Returns the start.
template <class Unsigned>
char* WriteDigits(char* end, Unsigned r, std::size_t decimals, std::size_t whole_digits) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char* q = end;
  std::size_t k = 0;
  for (; k + 2 <= decimals; k += 2, r /= 100) {
    q -= 2;
    std::memcpy(q, kPairs + 2 * (r % 100), 2);
  }
  if (k < decimals) {
    *--q = static_cast<char>('0' + r % 10);
    r /= 10;
  }
  if (decimals > 0) *--q = '.';
  for (k = 0; k + 2 <= whole_digits; k += 2, r /= 100) {
    q -= 2;
    std::memcpy(q, kPairs + 2 * (r % 100), 2);
  }
  if (k < whole_digits) *--q = static_cast<char>('0' + r % 10);
  return q;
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
  if (!std::isfinite(value)) return CStr(value);  // no digits to lay out: "NaN", "Inf", "-Inf"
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
  if (!mask.empty() && mask.find_first_not_of('@') == std::string_view::npos) {
    // Placeholders alone, the common mask: the text, with blanks before or after it when shorter.
    const std::size_t k = mask.size(), n = text.size();
    if (n >= k) return std::string(text);
    std::string out(k, ' ');
    text.copy(out.data() + (left ? 0 : k - n), n);
    return out;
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

char* format_detail::WriteFixedGeneral(char* out, double value, int decimals, std::size_t width) {
  static constexpr const char* kMasks[] = {"0",         "0.0",        "0.00",        "0.000",        "0.0000",
                                           "0.00000",   "0.000000",   "0.0000000",   "0.00000000",   "0.000000000"};
  static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  static constexpr std::uint64_t kTenPowers[] = {1,           10,           100,           1000,           10000,
                                                 100000,      1000000,      10000000,      100000000,      1000000000,
                                                 10000000000, 100000000000, 1000000000000, 10000000000000};
  static constexpr char kBlanks[] = "                                ";  // 32
  constexpr std::size_t kMaxWidth = sizeof kBlanks - 1;
  if (decimals < 0 || decimals > 9 || width > kMaxWidth) RaiseError(kErrInvalidCall);
  const auto d = static_cast<std::size_t>(decimals);
  // s is |value| x 10^decimals within half a unit in its last place. Format first takes the
  // value to 15 significant digits (moving it by at most 5e-15 of itself), then rounds half
  // away from zero. Both roads give the integer nearest to s unless s lies within about 1e-14
  // of itself from a half; allowing twice that covers every rounding on the way. The bound
  // on s keeps that reach far below a half and the whole part of s exact in 64 bits.
  const double s = std::fabs(value) * kScale[d];
  const auto whole = s < 1e13 ? static_cast<std::uint64_t>(s) : 0;
  const double frac = s - static_cast<double>(whole);  // exact
  if (!(s < 1e13) || std::fabs(frac - 0.5) <= 2.4e-14 * s) {
    const std::string text = Format(value, kMasks[d]);
    const std::size_t pad = text.size() < width ? width - text.size() : 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, text.data(), text.size());  // at most 320 bytes: 309 whole digits, sign, decimals
    return out + pad + text.size();
  }
  const std::uint64_t r = whole + (frac > 0.5 ? 1 : 0);  // at most 10^13
  std::memcpy(out, kBlanks, kMaxWidth);
  std::uint64_t whole_part = 0, decimal_part = 0;
  constexpr bool kDigitsInMemoryOrder = std::endian::native == std::endian::little;
  // Parts of at most four digits in places that hold them are written by the inline part of
  // WriteFixed; here come the rest.
  if (kDigitsInMemoryOrder && SplitDecimals(r, d, whole_part, decimal_part) && whole_part < 100000000) {
    // Parts below 10^8: each part's digits are made as one word of eight and stored at once;
    // the bytes a store writes past its part are overwritten by what follows, or lie past the
    // end of the text.
    const auto w = static_cast<std::uint32_t>(whole_part);
    const std::uint32_t w1 = w | 1u;  // the same number of digits, and one for zero
    const auto log10_floor = static_cast<std::size_t>((std::bit_width(w1) * 1233) >> 12);
    const std::size_t whole_digits = log10_floor + (w1 >= kTenPowers[log10_floor] ? 1 : 0);
    const std::size_t n = (value < 0 ? 1 : 0) + whole_digits + (d > 0 ? d + 1 : 0);
    char* p = out + (n < width ? width - n : 0);
    if (value < 0) *p++ = '-';
    const std::uint64_t whole_text = EightDigits(w) >> (8 * (8 - whole_digits));
    std::memcpy(p, &whole_text, 8);
    p += whole_digits;
    if (d > 0) {
      *p++ = '.';
      const std::uint64_t decimal_text = EightDigits(static_cast<std::uint32_t>(decimal_part)) >> (8 * (8 - d));
      std::memcpy(p, &decimal_text, 8);
      p += d;
    }
    if (n <= width) [[likely]] return out + width;
    return p;
  }
  // Nine decimals or eight whole digits and more: digit by digit, two at a time. The number
  // of digits comes from the bit length (1233 / 4096 is just below log10 2).
  const auto log10_floor = static_cast<std::size_t>((std::bit_width(r | 1) * 1233) >> 12);
  const std::size_t digits = log10_floor + ((r | 1) >= kTenPowers[log10_floor] ? 1 : 0);
  const std::size_t whole_digits = digits > d ? digits - d : 1;
  const std::size_t n = (value < 0 ? 1 : 0) + whole_digits + (d > 0 ? d + 1 : 0);
  char* const text_end = out + (n < width ? width - n : 0) + n;
  char* q = WriteDigits(text_end, r, d, whole_digits);
  if (value < 0) *--q = '-';
  return text_end;
}

std::string CStr(double value) { return PlainNumber(value, 15); }
std::string CStrSingle(float value) { return PlainNumber(static_cast<double>(value), 7); }
std::string CStr(long long value) { return std::to_string(value); }

}  // namespace velmo
