#include "coalescent/ewens_fu.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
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

// x >= 0 rounded to 15 significant digits, then to the nearest unit of 1e-28 (halves to even).
Units ToUnits(double x) {
  if (!(x > 0)) return 0;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", x);  // d.dddddddddddddde[+-]XX: 15 significant digits
  Units mantissa = 0;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') mantissa = mantissa * 10 + (*p - '0');
  const int exponent = std::atoi(p + 1);
  const int shift = exponent - 14 + 28;  // value = mantissa * 10^(shift - 28)
  if (shift >= 0) return mantissa * Pow10(shift);
  if (shift < -16) return 0;  // below half a unit
  const Units div = Pow10(-shift);
  Units q = mantissa / div;
  const Units r = mantissa % div;
  if (2 * r > div || (2 * r == div && (q % 2) != 0)) ++q;
  return q;
}

// The nearest double to a count of units.
double ToDouble(Units u) {
  std::string digits;
  if (u == 0) digits = "0";
  for (; u > 0; u /= 10) digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
  return std::strtod((digits + "e-28").c_str(), nullptr);
}

// P(K = k | n, theta), each cell computed once per call; -1 marks a cell not yet known.
class EwensTable {
 public:
  EwensTable(double theta, std::int32_t n)
      : theta_(theta), n_(n), cells_(static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(n + 1), -1.0) {}
  double Prob(std::int32_t n, std::int32_t k) {
    double& cell = cells_[static_cast<std::size_t>(n) * static_cast<std::size_t>(n_ + 1) + static_cast<std::size_t>(k)];
    if (cell >= 0) return cell;
    double p;
    if (k == 1) {
      p = EwensProbSingleAllele(theta_, n);
    } else if (k == n) {
      p = EwensProbAllDistinct(theta_, n);
    } else {
      const double a = Prob(n - 1, k - 1);
      const double b = Prob(n - 1, k);
      p = b * (n - 1) / (n + theta_ - 1) + (theta_ / (n + theta_ - 1)) * a;
    }
    cell = p;
    return p;
  }

 private:
  double theta_;
  std::int32_t n_;
  std::vector<double> cells_;
};

double SumLogThetaPlus(double theta, std::int32_t n) {
  double s = 0;
  for (std::int32_t i = 0; i < n; ++i) s += Log(theta + i);
  return s;
}

}  // namespace

double EwensProbAllDistinct(double theta, std::int32_t n) {
  return std::exp(n * Log(theta) - SumLogThetaPlus(theta, n));
}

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

double FuFsFromProbabilities(const std::vector<double>& terms, double& pLe, double& pEq) {
  Units sum = 0;
  for (double p : terms) sum += ToUnits(p);
  const double last = terms.empty() ? 0.0 : terms.back();
  pLe = ToDouble(sum);
  pEq = last;
  const Units q = sum - ToUnits(last);  // P(K < k)
  try {
    if (q < ToUnits(1e-13)) {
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
    std::vector<double> terms;
    if (k >= 1) {
      EwensTable table(theta, n);
      terms.reserve(static_cast<std::size_t>(k));
      for (std::int32_t c = 1; c <= k; ++c) terms.push_back(table.Prob(n, c));
    }
    return FuFsFromProbabilities(terms, pLe, pEq);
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
