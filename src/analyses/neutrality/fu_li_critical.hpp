#pragma once
// The critical values of Fu and Li's tests (D and F with an outgroup, D* and F* without one) and
// the significance code of a value: "    " not significant at 0.10, "#   " outside the 0.10
// bounds, "*   " outside the 0.05 bounds, "**  " outside the 0.02 bounds, "n.d." no row for the
// sample size. Grids show the code, reports its sentence.
#include <cstdint>
#include <string>

#include "platform/array.hpp"

namespace velmo {

// Four program-wide 51 x 7 single-precision tables, (row, column): column 0 the tabulated n,
// columns 1 to 6 the lower and upper bounds at P = 0.10, 0.05 and 0.02. Rows 3 (D, F) or 4 (D*,
// F*) to 30 hold n = row, rows 31 to 40 n = 32 to 50 by 2, rows 41 to 50 n = 55 to 100 by 5.
// All zero until InitFuLiCriticalTables.
extern SiteMatrix<float> FuLiDCriticalValues;
extern SiteMatrix<float> FuLiDStarCriticalValues;
extern SiteMatrix<float> FuLiFCriticalValues;
extern SiteMatrix<float> FuLiFStarCriticalValues;

enum class FuLiTable { D, F, Dstar, Fstar };

// Fills the four tables from the compiled rows; the same values every time. It cannot fail.
void InitFuLiCriticalTables();

// The row of `table` for the sample size n, or -1 when there is none ("n.d.").
[[nodiscard]] int FuLiTableRow(FuLiTable table, std::int32_t n);
// The code of x for the sample size n (the stored bounds widened to double, strict comparisons).
[[nodiscard]] std::string FuLiSignificance(FuLiTable table, std::int32_t n, double x);

// With n = Set1SequenceCount.
[[nodiscard]] std::string GetFuLiDStarSignificance(double value);
[[nodiscard]] std::string GetFuLiFStarSignificance(double value);
// With n = AnalysisSampleSize.
[[nodiscard]] std::string GetFuLiDSignificance(double value);
[[nodiscard]] std::string GetFuLiFSignificance(double value);

// The sentence of a code ("**, P < 0.02", ...); the empty text for anything that is not exactly
// one of the five codes.
[[nodiscard]] std::string DescribeSignificanceCode(const std::string& code);

}  // namespace velmo
