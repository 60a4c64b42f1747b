#pragma once
// Tests of independence of a 2 x 2 table of counts: a and b in the first row, c and d in the
// second. None of the chi-square and G routines handles an error: a zero row or column total
// raises error 11, a cell of 0 or less in a G routine error 5, an integer product beyond 32 bits
// error 6.
#include <cstdint>

namespace velmo {

[[nodiscard]] float ComputeChiSquare2x2(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
// With Yates' correction: the term |ad - bc| - N/2 is floored at 0, so the correction never moves
// a table past independence.
[[nodiscard]] float ComputeChiSquareYates2x2(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
// G, and G divided by Williams' factor q in `g_williams`. A table with ad = bc gives 0 for both
// (the sum of the x ln x terms is then only a rounding residue, which may be negative).
[[nodiscard]] float ComputeGTestWilliams2x2(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                                            float& g_williams);
// G of a table of real cells, never below 0, and exactly 0 for a table with ad = bc.
[[nodiscard]] float ComputeGTest2x2(float a, float b, float c, float d);

// The table that G with Yates' correction is computed on: each cell moved towards independence by
// min(0.5, |ad - bc| / N) (a and d down and b and c up when ad > bc, the other way when ad < bc).
struct ShiftedTable2x2 {
  float a, b, c, d;
};
[[nodiscard]] ShiftedTable2x2 ShiftTableTowardsIndependence2x2(std::int32_t a, std::int32_t b, std::int32_t c,
                                                               std::int32_t d);
// G with Yates' correction: G of the shifted table. Where |ad - bc| <= N/2 the shift reaches
// independence and G is exactly 0 (the shifted cells, rounded to single precision, would leave a
// residue whose P is below 1), as the chi-square's corrected term is.
[[nodiscard]] float ComputeGTestYates2x2(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);

}  // namespace velmo
