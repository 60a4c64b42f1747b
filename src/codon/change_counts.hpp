#pragma once
// Reading the per-site codes: the changes a codon change code counts (digit 2 one synonymous,
// digit 1 one nonsynonymous change; 9, zero and negative codes none) and the mutations of a site
// from its variability class (1, 1, 2, 3 for classes 1 to 4; none for 0 and 5).
#include <cstdint>

namespace velmo {

struct ChangeDigits {
  int synonymous = 0;
  int nonsynonymous = 0;
};

[[nodiscard]] constexpr ChangeDigits CountChangeDigits(int code) {
  ChangeDigits c;
  for (int v = code; v > 0; v /= 10) {
    if (v % 10 == 2) ++c.synonymous;
    if (v % 10 == 1) ++c.nonsynonymous;
  }
  return c;
}

[[nodiscard]] constexpr int MutationsOfSiteClass(int site_class) {
  return site_class == 1 ? 1 : (site_class >= 2 && site_class <= 4) ? site_class - 1 : 0;
}

}  // namespace velmo
