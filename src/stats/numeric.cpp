#include "stats/numeric.hpp"

#include <cmath>
#include <vector>

#include "platform/convert.hpp"
#include "platform/error.hpp"

namespace velmo {

const std::array<numeric_detail::LogStep, 128> numeric_detail::kLogSteps = [] {
  std::array<LogStep, 128> steps{};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const double least = 1.0 + static_cast<double>(i) / 128.0;
    steps[i].inverse = 1.0 / least;
    steps[i].log_step = -std::log(steps[i].inverse);
  }
  return steps;
}();

namespace {

// Running sums of 1/i and 1/i^2: element n holds the sums for i = 1 to n - 1, added in the same
// order as a fresh loop, so cached and fresh sums are identical. The coalescent asks for them per
// site and replicate. Sizes beyond the cache's reach are summed directly.
constexpr std::int32_t kCachedSizes = 1 << 16;

struct HarmonicSums {
  double s1, s2;
};

HarmonicSums SumsBelow(std::int32_t n) {
  if (n <= 1) return {0, 0};
  if (n > kCachedSizes) {
    HarmonicSums s{0, 0};
    for (std::int32_t i = 1; i <= n - 1; ++i) {
      const double di = i;
      s.s1 += 1 / di;
      s.s2 += 1 / (di * di);
    }
    return s;
  }
  static std::vector<HarmonicSums> cache{{0, 0}, {0, 0}};
  while (static_cast<std::int32_t>(cache.size()) <= n) {
    const double i = static_cast<double>(cache.size() - 1);
    const HarmonicSums& last = cache.back();
    cache.push_back({last.s1 + 1 / i, last.s2 + 1 / (i * i)});
  }
  return cache[static_cast<std::size_t>(n)];
}

}  // namespace

float ComputeHarmonicA1(std::int32_t n) { return static_cast<float>(SumsBelow(n).s1); }

double ComputeHarmonicA1Double(std::int32_t n) { return SumsBelow(n).s1; }

double ComputeHarmonicSumsFractional(double n, double& a2) {
  const double whole = std::floor(n);
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) RaiseError(kErrOverflow);
  const auto m = static_cast<std::int32_t>(whole);
  const HarmonicSums s = SumsBelow(m);
  const double j = m >= 2 ? m : 1;
  a2 = s.s2 + (n - m) * (1 / (j * j));
  return s.s1 + (n - m) * (1 / j);
}

double CorrectJukesCantor(double& p) {
  const double x = (4.0 / 3.0) * p;
  p = x;
  if (x >= 1) return 5;
  return -(3.0 / 4.0) * Log(1 - x);
}

std::int16_t GetLastSignificantDecimal(std::string_view number) {
  const long length = static_cast<long>(number.size());
  const auto sep = number.find_first_of(".,");
  const long p = sep == std::string_view::npos ? 0 : static_cast<long>(sep) + 1;
  if (length <= 16) return static_cast<std::int16_t>(p ? 17 - p : 16 - length);
  return CheckInt16(p ? length - p : 0);
}

}  // namespace velmo
