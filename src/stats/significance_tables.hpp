#pragma once
// Significance marks from two fixed tables: the exact critical values of the Mann-Whitney U
// statistic for small samples, and the two-tailed critical values of Student's t.
// Marks, from the most stringent level down: "***", "**", "*", "#" (the 10 % level), "ns".
#include <cstdint>
#include <string>

namespace velmo {

// The critical U for the larger sample size m (3..20), the smaller n (2..m) and the level
// k = 0..3 (one-tailed 0.05, 0.025, 0.005, 0.001): the smallest u whose upper tail under the
// exact null distribution is at most the level, or 1000 when no u reaches it. Error 9 outside.
[[nodiscard]] std::int16_t MannWhitneyUCriticalValue(int m, int n, int level);
// The mark of u (the larger of U and its complement) for samples of these sizes, in either
// order. Sizes outside the table raise error 9; a u that is not a number gets "ns".
[[nodiscard]] std::string MarkMannWhitneyUSignificance(std::int16_t size1, std::int16_t size2, double u);

// The table's rows: degrees of freedom and the critical |t| for two-tailed P = 0.10, 0.05, 0.01
// and 0.001, each held as the single-precision number nearest to its three-decimal value.
inline constexpr int kStudentTRows = 37;
[[nodiscard]] const float (&StudentTCriticalRow(int row))[5];
// The row (0-based) used for df: its own row for 1..30, the nearest tabulated one (midway going
// up) for 31..10000, and the row for 10000 for any other df.
[[nodiscard]] int StudentTRowFor(std::int32_t df);
// Replaces t by |t| and marks it against the row for df; the comparison is strict and in double
// precision against the values held.
[[nodiscard]] std::string MarkStudentTSignificance(double& t, std::int32_t df);

}  // namespace velmo
