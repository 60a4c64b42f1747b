#pragma once
// Harmonic sums of a sample size, the Jukes-Cantor correction and the count of significant
// decimals of a number written as text.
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

}  // namespace velmo
