#pragma once
// The table of ln i! shared by the discrete distributions and Fisher's exact test. Users build it
// for the largest index they read and build it for 1 afterwards, which leaves two zero elements.
#include <cstdint>

namespace velmo {

// Rebuilds the table for the indices 0 to n (0 <= n <= 2^31 - 1, memory permitting): element
// i = ln 2 + ... + ln i. A negative n raises error 9 and an allocation that fails error 7, both
// leaving the table as it was. The distributions keep their own bound (CheckLogFactorialIndex).
void BuildLogFactorialTable(std::int32_t n);

// Read-only view of the table: its number of elements (n + 1 after a build for n, 0 before the
// first build) and element i (error 9 outside it).
[[nodiscard]] long LogFactorialTableSize() noexcept;
[[nodiscard]] double LogFactorialTableElement(long i);
// The elements themselves, for the exact test's inner loop (which checks its indices first).
[[nodiscard]] const double* LogFactorialTableData() noexcept;

// ln i! for 0 <= i <= 32767 from the running sums behind the table, without touching the table.
// The sums are the same additions in the same order as a build, so the values are identical.
[[nodiscard]] double LogFactorial(std::int32_t i);

// The running sums themselves for the indices 0 to n (0 <= n <= 32767, error 6 or 9 outside), for
// a user that reads many of them once and needs no table of its own: no copy is made, and the
// values are those a build for n would hold. Valid until the next call that grows the sums.
[[nodiscard]] const double* LogFactorialSumsThrough(std::int32_t n);

// The largest count the library's distributions (and LogFactorial) take.
inline constexpr std::int32_t kMaxLogFactorialIndex = 32767;

// Error 6 above 32767, error 9 below 0: the range check of every count that indexes the table.
void CheckLogFactorialIndex(std::int32_t n);

}  // namespace velmo
