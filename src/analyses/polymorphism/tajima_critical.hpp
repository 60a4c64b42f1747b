#pragma once
// Critical limits of Tajima's D and the significance mark of a value. Rows 4 to 50 hold the
// sample sizes 4 to 50; rows 51 to 76 the anchor sizes 55 to 100 by 5, 110 to 150 by 10, 175,
// 200, 250 to 500 by 50, 600, 800 and 1000. Columns: 0 the sample size, then the lower and upper
// limits at P = 0.10, 0.05, 0.01 and 0.001, in single precision.
#include <cstdint>
#include <string>

#include "platform/array.hpp"

namespace velmo {

// Rows 0 to 76, columns 0 to 8 (rows 0 to 3 unused).
extern SiteMatrix<float> TajimaDCriticalTable;

// Fills the table (always with the same constants).
void InitTajimaDCriticalTable();
// The row of the table for n sequences: n itself for 4 to 50, the nearest anchor for 51 to 1200
// (a size halfway between two anchors takes the larger, 1001 to 1200 take 1000); 0 outside.
[[nodiscard]] long TajimaDCriticalRow(std::int32_t n);
// "***", "**", "*", "#" when D lies outside the limits of P = 0.001, 0.01, 0.05, 0.10; "" inside
// them; "n.d." for a sample size (Set1SequenceCount) below 4 or above 1200. The table must be filled.
[[nodiscard]] std::string TajimaDSignificanceMark(double d);
// The wording of a mark in the reports ("Not significant, P > 0.10" ... "Not determined").
[[nodiscard]] std::string SignificanceCodeToText(const std::string& mark);

}  // namespace velmo
