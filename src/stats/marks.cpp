/*
 * Tests thresholds from the strictest down, so the first match decides the mark. A NaN fails every
 * comparison and gets the unmarked string.
 */
#include "stats/marks.hpp"

namespace velmo {

std::string FormatChiSquareStars(float chi_square) {
  if (chi_square >= 10.828f) return "***";
  if (chi_square >= 6.635f) return "** ";
  if (chi_square > 3.841f) return "*  ";
  return "   ";
}

std::string FormatPValueStars(float p) {
  if (p < 0.001f) return "***";
  if (p < 0.01f) return "**";
  if (p < 0.05f) return "*";
  return "  (not significant)";
}

std::string FormatPValueStarsNs(float p) {
  if (p < 0.001f) return " ***";
  if (p < 0.01f) return " **";
  if (p < 0.05f) return " *";
  return " ns";
}

}  // namespace velmo
