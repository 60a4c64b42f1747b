#pragma once
// Harmonic sums of a sample size, the Jukes-Cantor correction and the count of significant
// decimals of a number written as text, and a quick logarithm for tables of rounded values.
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

namespace velmo {

// a1 = 1 + 1/2 + ... + 1/(n - 1), summed in double precision in increasing order; 0 for n <= 1.
// The single-precision form rounds the sum once, at the end.
[[nodiscard]] float ComputeHarmonicA1(std::int32_t n);
[[nodiscard]] double ComputeHarmonicA1Double(std::int32_t n);
// a1 (result) and a2 = 1 + 1/4 + ... + 1/(n - 1)^2 (in `a2`) for a sample size that need not be
// whole, interpolated linearly between the neighbouring whole sizes; for n below 1 both are n.
// A whole part outside the 32-bit range raises error 6.
[[nodiscard]] double ComputeHarmonicSumsFractional(double n, double& a2);

// The Jukes-Cantor distance -3/4 ln(1 - 4p/3) of a proportion p of differing sites. p is
// replaced by 4p/3; when that is 1 or more the correction does not apply and the result is 5.
[[nodiscard]] double CorrectJukesCantor(double& p);

// How many decimals of a number written as text are significant: with L its length and p the
// position of its first "." or ",", 17 - p (16 - L without a separator) for L <= 16, and L - p
// (0 without a separator) for longer texts.
[[nodiscard]] std::int16_t GetLastSignificantDecimal(std::string_view number);

// The natural logarithm of a positive, finite, normal x, within kQuickLogError * (1 + |ln x|)
// of the exact value, and exactly 0 for 1: the exponent, a 128-entry table on the leading bits
// of the mantissa, and a six-term series on the remainder below 1/128. Quicker than std::log and
// not the same to the last bit: it is for tables that round the result far more coarsely than
// that, and that take std::log themselves where the rounding is within reach of the error.
inline constexpr double kQuickLogError = 1e-14;
namespace numeric_detail {
struct LogStep {
  double inverse;   // about 1 / c for the least mantissa c of the step
  double log_step;  // -ln(inverse), to the last bit
};
extern const std::array<LogStep, 128> kLogSteps;
}  // namespace numeric_detail
// QuickLog2 takes two values at once; QuickLog is its one-value form, with the same bits.
using Double2 = double __attribute__((vector_size(16)));
using Bits2 = std::uint64_t __attribute__((vector_size(16)));
[[nodiscard, gnu::always_inline]] inline Double2 QuickLog2(Double2 x) {
  const auto bits = std::bit_cast<Bits2>(x);
  // The biased exponent as a double, through the mantissa of 2^52; then the unbiased one.
  const Double2 exponent = std::bit_cast<Double2>((bits >> 52) | 0x4330'0000'0000'0000ull) - (0x1p52 + 1023.0);
  const Bits2 index = (bits >> 45) & 127;
  const numeric_detail::LogStep& step0 = numeric_detail::kLogSteps[index[0]];
  const numeric_detail::LogStep& step1 = numeric_detail::kLogSteps[index[1]];
  const Double2 inverse = {step0.inverse, step1.inverse};
  const Double2 log_step = {step0.log_step, step1.log_step};
  const auto m = std::bit_cast<Double2>((bits & 0x000F'FFFF'FFFF'FFFFull) | 0x3FF0'0000'0000'0000ull);
  const Double2 r = m * inverse - 1.0;  // -2^-53 < r < 1/128, exact but for the product's rounding
  // The series in three short chains rather than one long one, so that the values of a table
  // are worked out side by side.
  const Double2 r2 = r * r;
  const Double2 series = r + r2 * (-0.5 + r * (1.0 / 3.0)) + (r2 * r2) * ((-0.25 + r * 0.2) + r2 * (-1.0 / 6.0));
  constexpr double kLn2 = 0.6931471805599453094;
  return exponent * kLn2 + log_step + series;
}
[[nodiscard]] inline double QuickLog(double x) { return QuickLog2(Double2{x, x})[0]; }

}  // namespace velmo
