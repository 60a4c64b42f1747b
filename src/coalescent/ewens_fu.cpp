#include "coalescent/ewens_fu.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"

namespace velmo {

namespace {

using Units = __int128;  // a decimal number in [0, 1] as a count of 1e-28

constexpr Units Pow10(int e) {
  Units p = 1;
  for (int i = 0; i < e; ++i) p *= 10;
  return p;
}
constexpr Units kOne = Pow10(28);

// 10^0 .. 10^38, every power of ten a Units value holds.
constexpr std::array<Units, 39> kPowers = [] {
  std::array<Units, 39> p{};
  for (int e = 0; e < 39; ++e) p[static_cast<std::size_t>(e)] = Pow10(e);
  return p;
}();

using Wide = unsigned __int128;

// 5^0 .. 5^44: with a 53-bit integer times 5^p the exact value of x 10^p, x of 1e-30 or more.
constexpr std::array<Wide, 45> kPowersOfFive = [] {
  std::array<Wide, 45> p{};
  p[0] = 1;
  for (std::size_t e = 1; e < p.size(); ++e) p[e] = p[e - 1] * 5;
  return p;
}();

// A 192-bit whole number, least significant word first.
struct Word3 {
  std::uint64_t w[3];
  [[nodiscard]] bool Bit(int i) const { return ((w[i / 64] >> (i % 64)) & 1) != 0; }
  // Any of bits 0 .. i - 1 set.
  [[nodiscard]] bool AnyBelow(int i) const {
    for (int k = 0; k < 3 && i > 0; ++k, i -= 64) {
      const std::uint64_t mask = i >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << i) - 1;
      if ((w[k] & mask) != 0) return true;
    }
    return false;
  }
  // Any of bits i .. 191.
  [[nodiscard]] bool AnyFrom(int i) const {
    for (int k = 0; k < 3; ++k) {
      const int b = i - 64 * k;  // the first bit of w[k] counted
      if (b >= 64) continue;
      const std::uint64_t mask = b <= 0 ? ~std::uint64_t{0} : ~((std::uint64_t{1} << b) - 1);
      if ((w[k] & mask) != 0) return true;
    }
    return false;
  }
  // Bits s .. s + 63, 0 < s < 128 (those of a number below 2^(s + 64)).
  [[nodiscard]] std::uint64_t From(int s) const {
    const int k = s / 64, b = s % 64;
    if (b == 0) return w[k];
    return (w[k] >> b) | (w[k + 1] << (64 - b));
  }
};

Word3 Multiply(std::uint64_t m, Wide p) {
  const Wide low = static_cast<Wide>(m) * static_cast<std::uint64_t>(p);
  const Wide high = static_cast<Wide>(m) * static_cast<std::uint64_t>(p >> 64) + (low >> 64);
  return {{static_cast<std::uint64_t>(low), static_cast<std::uint64_t>(high), static_cast<std::uint64_t>(high >> 64)}};
}

// x in [1e-30, 1e14] as printf's "%.14e" writes it, d.dddddddddddddde[+-]XX: the 15 digits as
// one whole number (10^14 to 10^15 - 1) and the power of ten of the first, the exact value
// rounded to the nearest 15-digit number, halves to even. False when x lies outside the range.
bool FifteenDigits(double x, std::uint64_t& digits, int& exponent) {
  if (!(x >= 1e-30 && x <= 1e14)) return false;
  // x = m 2^(e2 - 53) with m of 53 bits (x is a normal number here).
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int e2 = static_cast<int>(bits >> 52) - 1022;
  // x 10^p = m 5^p 2^(e2 - 53 + p); p = 14 - exponent puts it in [10^14, 10^15). x lies in
  // [2^(e2 - 1), 2^e2): the power of ten of its first digit is this one or the next.
  int e10 = static_cast<int>(std::floor((e2 - 1) * 0.30102999566398120));
  constexpr std::uint64_t kLow = 100000000000000, kHigh = 1000000000000000;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int p = 14 - e10;
    const int s = 53 - e2 - p;  // x 10^p = m 5^p / 2^s
    if (p < 0 || p >= static_cast<int>(kPowersOfFive.size()) || s <= 0 || s >= 128) return false;
    const Word3 v = Multiply(m, kPowersOfFive[static_cast<std::size_t>(p)]);
    std::uint64_t n = v.From(s);
    if (v.AnyFrom(s + 64) || n >= kHigh) {
      ++e10;
      continue;
    }
    if (n < kLow) {
      --e10;
      continue;
    }
    if (v.Bit(s - 1) && (v.AnyBelow(s - 1) || (n % 2) != 0)) ++n;
    if (n == kHigh) {
      n = kLow;
      ++e10;
    }
    digits = n;
    exponent = e10;
    return true;
  }
  return false;
}

// 5^p as a double and what it leaves out (5^p - value, rounded), the value cut in two halves of
// 26 bits whose products with another such half are exact, and 2^p: 10^p = 2^p 5^p, for
// p = 0 .. 44.
struct TenPower {
  double value, rest, high, low, two;
};
constexpr double kSplitter = 134217729.0;  // 2^27 + 1
constexpr std::array<TenPower, 45> kTenPowers = [] {
  std::array<TenPower, 45> t{};
  for (std::size_t p = 0; p < t.size(); ++p) {
    const auto exact = static_cast<Units>(kPowersOfFive[p]);
    const auto value = static_cast<double>(exact);
    const double c = kSplitter * value;
    const double high = c - (c - value);
    t[p] = {value, static_cast<double>(exact - static_cast<Units>(value)), high, value - high,
            static_cast<double>(Units{1} << p)};
  }
  return t;
}();

// FifteenDigits for x in [1e-30, 1e14) in plain double arithmetic: x 10^p = (x 2^p) 5^p, x 2^p
// exact, as an unevaluated sum of two doubles (the product with 5^p's value split exactly,
// Dekker's way, plus the product with its rest), within 1e-15 of the exact value; the nearest
// whole number then follows unless the exact value lies within 1/1024 of a half, or the digits
// near 10^14 or 10^15. False in those cases (FifteenDigits decides them) and outside the range.
[[gnu::always_inline]] inline bool QuickFifteenDigits(double x, std::uint64_t& digits, int& exponent) {
  if (!(x >= 1e-30 && x < 1e14)) return false;
  const int e2 = static_cast<int>(std::bit_cast<std::uint64_t>(x) >> 52) - 1022;  // x in [2^(e2-1), 2^e2)
  int e10 = ((e2 - 1) * 1233) >> 12;  // about (e2 - 1) log10(2): the power of ten of x's first digit or next to it
  constexpr double kLow = 100000000000000.0, kHigh = 1000000000000000.0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int p = 14 - e10;
    if (p < 0 || p >= static_cast<int>(kTenPowers.size())) return false;
    const TenPower& t = kTenPowers[static_cast<std::size_t>(p)];
    const double scaled = x * t.two;  // exact: a power of two
    const double product = scaled * t.value;
    if (product < kLow - 2) {
      --e10;
      continue;
    }
    if (product > kHigh + 2) {
      ++e10;
      continue;
    }
    if (product < kLow + 2 || product > kHigh - 2) return false;
    const double c = kSplitter * scaled;
    const double x_high = c - (c - scaled), x_low = scaled - x_high;
    const double error = ((x_high * t.high - product) + x_high * t.low + x_low * t.high) + x_low * t.low;
    const double tail = error + scaled * t.rest;  // x 10^p - product, to about 1e-16
    const double whole = (product + 0x1p52) - 0x1p52;  // product to the nearest whole number
    const double fraction = (product - whole) + tail;
    auto n = static_cast<std::uint64_t>(whole);
    constexpr double kMargin = 1.0 / 1024;
    if (fraction > 0.5 - kMargin) {
      if (fraction < 0.5 + kMargin) return false;
      ++n;
    } else if (fraction < -0.5 + kMargin) {
      if (fraction > -0.5 - kMargin) return false;
      --n;
    }
    digits = n;
    exponent = e10;
    return true;
  }
  return false;
}

// m / 10^k to the nearest whole number, halves to even, for 1 <= k <= 16 (each k a constant
// divisor, which the compiler turns into a multiplication).
template <std::uint64_t kDivisor>
std::uint64_t DivideRounded(std::uint64_t m) {
  std::uint64_t q = m / kDivisor;
  const std::uint64_t r = m % kDivisor;
  if (2 * r > kDivisor || (2 * r == kDivisor && (q % 2) != 0)) ++q;
  return q;
}
template <std::size_t... k>
constexpr std::array<std::uint64_t (*)(std::uint64_t), sizeof...(k)> MakeDividers(std::index_sequence<k...>) {
  return {&DivideRounded<static_cast<std::uint64_t>(Pow10(static_cast<int>(k) + 1))>...};
}
constexpr auto kDividers = MakeDividers(std::make_index_sequence<16>{});

// x >= 0 rounded to 15 significant digits, then to the nearest unit of 1e-28 (halves to even).
[[gnu::always_inline]] inline Units ToUnits(double x) {
  if (!(x > 0)) return 0;
  if (x < 9e-30) return 0;  // below 1e-29 after the rounding: under half a unit
  std::uint64_t mantissa = 0;  // below 10^15
  int exponent = 0;
  if (!QuickFifteenDigits(x, mantissa, exponent) && !FifteenDigits(x, mantissa, exponent)) {
    char buf[40];
    // d.dddddddddddddde[+-]XX: 15 significant digits, rounded as printf's "%.14e" rounds.
    const auto written = std::to_chars(buf, buf + sizeof buf - 1, x, std::chars_format::scientific, 14);
    *written.ptr = '\0';
    const char* p = buf;
    for (; *p != 'e'; ++p)
      if (*p >= '0' && *p <= '9') mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    exponent = std::atoi(p + 1);
  }
  const int shift = exponent - 14 + 28;  // value = mantissa * 10^(shift - 28)
  if (shift >= 0)
    return static_cast<Units>(mantissa) * (shift < 39 ? kPowers[static_cast<std::size_t>(shift)] : Pow10(shift));
  if (shift < -16) return 0;  // below half a unit
  return static_cast<Units>(kDividers[static_cast<std::size_t>(-shift - 1)](mantissa));
}

// The nearest double to a count of units (halves to even, as strtod reads "u e-28"): u / 10^28 is
// u / 5^28 scaled by 2^-28, and u / 5^28 is taken to 53 bits from a 128-bit quotient of 54 or 55
// bits, its remainder deciding the halves. Counts of 2^120 or more go through the text.
double ToDouble(Units u) {
  if (u <= 0) return 0.0;  // no digits to read (a count below zero has none either)
  const auto v = static_cast<Wide>(u);
  const auto bits_of = [](Wide w) {
    const auto high = static_cast<std::uint64_t>(w >> 64);
    return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<std::uint64_t>(w));
  };
  if (const int length = bits_of(v); length <= 120) {
    constexpr Wide kFive28 = kPowersOfFive[28];  // about 2^65.01
    const int shift = 120 - length;
    const Wide scaled = v << shift;  // in [2^119, 2^120)
    const Wide quotient = scaled / kFive28;
    const bool inexact = scaled % kFive28 != 0;
    const int extra = bits_of(quotient) - 53;  // 1 or 2
    auto mantissa = static_cast<std::uint64_t>(quotient >> extra);
    const auto dropped = static_cast<std::uint64_t>(quotient) & ((std::uint64_t{1} << extra) - 1);
    const std::uint64_t half = std::uint64_t{1} << (extra - 1);
    if (dropped > half || (dropped == half && (inexact || (mantissa & 1) != 0))) ++mantissa;
    return std::ldexp(static_cast<double>(mantissa), extra - shift - 28);
  }
  // The decimal digits of u, in parts of 18 from the lowest, then "e-28" read back.
  constexpr Units kPart = 1000000000000000000;
  std::uint64_t parts[3];
  int count = 0;
  for (; u > 0; u /= kPart) parts[count++] = static_cast<std::uint64_t>(u % kPart);
  char text[64];
  char* p = std::to_chars(text, text + 20, parts[count - 1]).ptr;
  for (int i = count - 2; i >= 0; --i) {
    std::uint64_t v = parts[i];
    for (int d = 17; d >= 0; --d, v /= 10) p[d] = static_cast<char>('0' + v % 10);
    p += 18;
  }
  std::memcpy(p, "e-28", 5);
  return std::strtod(text, nullptr);
}

double SumLogThetaPlus(double theta, std::int32_t n) {
  double s = 0;
  for (std::int32_t i = 0; i < n; ++i) s += Log(theta + i);
  return s;
}

}  // namespace

double EwensProbSingleAllele(double theta, std::int32_t n) {
  double middle = 0;
  for (std::int32_t i = 2; i <= n - 1; ++i) middle += std::log(static_cast<double>(i));
  const double lt = Log(theta);
  return std::exp(lt + middle - SumLogThetaPlus(theta, n));
}

double ComputeExpectedHaplotypeNumber(std::int16_t n, double theta) {
  double e = 1;
  for (std::int32_t i = 1; i <= n - 1; ++i) e += theta / (theta + i);
  return e;
}

namespace {

// Element m: the sum over 2 <= i < m of log(i), added in that order, as EwensProbSingleAllele
// adds it; for the samples the callers pass (up to 500), worked out once.
const std::vector<double>& MiddleLogSums() {
  static const std::vector<double> sums = [] {
    std::vector<double> v(513, 0.0);
    double middle = 0;
    for (std::size_t m = 3; m < v.size(); ++m) v[m] = middle += std::log(static_cast<double>(m - 1));
    return v;
  }();
  return sums;
}

// Rows 1 .. n of P(K = c | m, theta), from the recursion
//   P(m, c) = P(m - 1, c) (m - 1) / (m + theta - 1) + theta / (m + theta - 1) P(m - 1, c - 1)
// with P(m, 1) and P(m, m) in their closed forms, cells 1 .. width of each row (2 <= width <= n);
// `row` and `next` hold width + 2 cells each, zero. The table is filled one m at a time, each cell
// from the row before, so every cell is the same double the recursion gives, however many cells
// a vector of `Lanes` takes at once (each lane does the operations of one cell in the same
// order); the closed forms take their log sums as running sums, which add the same terms in the
// same order as EwensProbSingleAllele. Gives the array holding row n.
template <class Lanes>
[[gnu::always_inline]] inline double* FillEwensRows(double theta, std::int32_t n, std::int32_t width, double* row,
                                                    double* next) {
  constexpr std::size_t kLanes = sizeof(Lanes) / sizeof(double);
  const double lt = Log(theta);
  double sum_log_theta = 0;  // over 0 <= i < m: Log(theta + i)
  double middle = 0;         // over 2 <= i < m: log(i)
  const std::vector<double>& middles = MiddleLogSums();
  for (std::int32_t m = 1; m <= n; ++m) {
    sum_log_theta += Log(theta + (m - 1));
    if (static_cast<std::size_t>(m) < middles.size())
      middle = middles[static_cast<std::size_t>(m)];
    else
      middle += std::log(static_cast<double>(m - 1));
    if (m >= 3) {
      const double denominator = m + theta - 1;
      const double from_fewer = theta / denominator;
      const double before = m - 1;
      const auto top = static_cast<std::size_t>(std::min(m - 1, width));
      std::size_t i = 2;
      for (; i + kLanes - 1 <= top; i += kLanes) {
        Lanes same, fewer;
        std::memcpy(&same, &row[i], sizeof same);
        std::memcpy(&fewer, &row[i - 1], sizeof fewer);
        const Lanes cell = same * before / denominator + from_fewer * fewer;
        std::memcpy(&next[i], &cell, sizeof cell);
      }
      for (; i <= top; ++i) next[i] = row[i] * before / denominator + from_fewer * row[i - 1];
    }
    next[1] = std::exp(lt + middle - sum_log_theta);
    if (m >= 2 && m <= width) next[static_cast<std::size_t>(m)] = std::exp(m * lt - sum_log_theta);
    std::swap(row, next);
  }
  return row;
}

using PairOfCells = double __attribute__((vector_size(16)));
double* FillEwensRowsByPairs(double theta, std::int32_t n, std::int32_t width, double* row, double* next) {
  return FillEwensRows<PairOfCells>(theta, n, width, row, next);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Four cells at a time where the processor has 256-bit vectors (AVX): the divisions, which bound
// the table's time, then take half as many instructions; IEEE division, multiplication and
// addition give the same doubles in either width (no fused operations: the build contracts none).
#define VELMO_EWENS_WIDE_VECTORS 1
using FourCells = double __attribute__((vector_size(32)));
__attribute__((target("avx"))) double* FillEwensRowsByFours(double theta, std::int32_t n, std::int32_t width,
                                                            double* row, double* next) {
  return FillEwensRows<FourCells>(theta, n, width, row, next);
}
#endif

// The widest vector the processor offers the table, in cells.
int WidestTableLanes() {
#ifdef VELMO_EWENS_WIDE_VECTORS
  static const int lanes = __builtin_cpu_supports("avx") ? 4 : 2;
  return lanes;
#else
  return 2;
#endif
}

int table_lane_limit = 4;
StateReset reset_table_lane_limit([] { table_lane_limit = 4; });

// The cells the table works out at once: 4 or 2.
int TableLanes() { return std::min(WidestTableLanes(), table_lane_limit) >= 4 ? 4 : 2; }

// P(K = c | n, theta) for c = 1..k; terms with c > n are 0. The terms, and the two rows of the
// table, are lists kept from call to call (the overview asks for Fs once per domain).
const std::vector<double>& EwensTerms(double theta, std::int32_t n, std::int32_t k) {
  thread_local std::vector<double> terms, row, next;
  terms.clear();
  if (k == 1 || n <= 1) {
    terms.push_back(EwensProbSingleAllele(theta, n));
    terms.resize(static_cast<std::size_t>(k), 0.0);
    return terms;
  }
  const std::int32_t width = std::min(k, n);
  row.assign(static_cast<std::size_t>(width) + 2, 0.0);
  next.assign(row.size(), 0.0);
  const double* last = nullptr;
#ifdef VELMO_EWENS_WIDE_VECTORS
  if (TableLanes() == 4) last = FillEwensRowsByFours(theta, n, width, row.data(), next.data());
#endif
  if (last == nullptr) last = FillEwensRowsByPairs(theta, n, width, row.data(), next.data());
  terms.assign(last + 1, last + 1 + width);
  terms.resize(static_cast<std::size_t>(k), 0.0);
  return terms;
}

}  // namespace

int LimitEwensTableLanes(int lanes) {
  table_lane_limit = lanes;
  return TableLanes();
}

double FuFsFromProbabilities(const std::vector<double>& terms, double& pLe, double& pEq) {
  Units sum = 0, last_units = 0;
  for (double p : terms) sum += last_units = ToUnits(p);
  const double last = terms.empty() ? 0.0 : terms.back();
  pLe = ToDouble(sum);
  pEq = last;
  const Units q = sum - last_units;  // P(K < k)
  static const Units kSmall = ToUnits(1e-13);
  try {
    if (q < kSmall) {
      if (q == 0) return kFuFsUndefined;
      return Log(ToDouble(kOne - q)) - Log(ToDouble(q));
    }
    if (q >= Pow10(13) * 999999999999999) {
      if (last > 0 && last < 1e-13) return Log(last) - Log(ToDouble(q));
      return kFuFsUndefined;
    }
    return Log(ToDouble(kOne - q)) - Log(ToDouble(q));
  } catch (const RuntimeError&) {
    return kFuFsUndefined;
  }
}

double ComputeFuFs(std::int16_t n, std::int16_t k, double theta, double& pLe, double& pEq) {
  try {
    static const std::vector<double> kNoTerms;
    return FuFsFromProbabilities(k >= 1 ? EwensTerms(theta, n, k) : kNoTerms, pLe, pEq);
  } catch (const std::exception& e) {
    if (ErrorNumberOf(e) == kErrOutOfMemory)
      MsgBox(std::string("           Out of memory !!!") + std::string(kCrLf) + std::string(kCrLf) +
                 "I can't compute the Fs (Fu 1997) statistic. Try to reduce the number of programs running, or try to "
                 "increase the RAM or virtual memory.",
             MsgButtons::OK, MsgIcon::Critical);
    else
      MsgBox("Error computing the Fs (Fu 1997) statistic.", MsgButtons::OK, MsgIcon::Exclamation);
    return kFuFsFailed;
  }
}

}  // namespace velmo
