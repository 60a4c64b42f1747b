#pragma once
// Significance marks printed beside a chi-square value or a probability. The thresholds are
// single-precision constants compared in single precision.
#include <string>

namespace velmo {

// "***" from 10.828, "** " from 6.635, "*  " above 3.841, else three blanks (one degree of freedom).
[[nodiscard]] std::string FormatChiSquareStars(float chi_square);
// "***", "**", "*" below 0.001, 0.01, 0.05; otherwise "  (not significant)".
[[nodiscard]] std::string FormatPValueStars(float p);
// " ***", " **", " *" below 0.001, 0.01, 0.05; otherwise " ns".
[[nodiscard]] std::string FormatPValueStarsNs(float p);

}  // namespace velmo
