#pragma once
// The counts table of the population size changes analysis: the mismatch distribution, the
// segregating-sites table and the folded site-frequency spectrum (element j: sites whose
// minor-variant count is j). Recreated by whichever step fills it.
#include <cstdint>

#include "platform/array.hpp"

namespace velmo {
extern Array1<std::int32_t> MismatchCounts;
}  // namespace velmo
