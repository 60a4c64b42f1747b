#pragma once
// Ewens' sampling distribution of the number of distinct alleles (haplotypes) K among n genes
// with the mutation parameter theta, and Fu's Fs = ln(S' / (1 - S')) with S' = P(K >= k).
#include <cstdint>
#include <vector>

namespace velmo {

// Fs is undefined (S' is 0 or 1 as far as the sum can tell).
inline constexpr double kFuFsUndefined = 1234567;
// An error was reported to the user; nothing was computed.
inline constexpr double kFuFsFailed = 12345678;

// Fs for n genes with k observed haplotypes; pLe = P(K <= k) (Strobeck's S) and pEq = P(K = k)
// once every term is summed (left as passed after an error). P(K = i) is worked out for this call
// only, row by row of the recursion over the sample size: O(n k) time, O(k) memory. An error
// (theta <= 0, out of memory) shows its message titled "Velmo" and gives kFuFsFailed;
// AnalysisFailed is not touched. Callers pass 1 <= k <= n <= 500.
[[nodiscard]] double ComputeFuFs(std::int16_t n, std::int16_t k, double theta, double& pLe, double& pEq);

// Steps of ComputeFuFs after the probabilities, for the terms P(K = 1) .. P(K = k): the sum in
// units of 1e-28 (each term first rounded to 15 significant digits, then to the nearest unit), so
// that P(K < k) and its complement are exact; then the Fs rules. No message.
[[nodiscard]] double FuFsFromProbabilities(const std::vector<double>& terms, double& pLe, double& pEq);

// The table of ComputeFuFs works out this many cells at once at most (2 or 4; by default 4),
// within what the processor's vectors take; every width gives the same doubles, and tests set
// the limit to check each one. Gives the width then used. Program state (reset to 4).
int LimitEwensTableLanes(int lanes);

// E[K] = 1 + sum over i = 1..n-1 of theta / (theta + i).
[[nodiscard]] double ComputeExpectedHaplotypeNumber(std::int16_t n, double theta);
// P(K = 1) in closed form; a theta <= 0 raises the runtime's error 5.
[[nodiscard]] double EwensProbSingleAllele(double theta, std::int32_t n);

}  // namespace velmo
