#pragma once
// Codon change class per site of the analysed sets 1 and 2, as the codon classification leaves
// them for the shared per-site codes (0, 1, 2, 9, 11, 12, 22, 111, 112, 122, 222 and -2 to -9).
#include <cstdint>

#include "platform/array.hpp"

namespace velmo {
extern Array1<std::int16_t> CodonSiteClassSet1;
extern Array1<std::int16_t> CodonSiteClassSet2;
}  // namespace velmo
