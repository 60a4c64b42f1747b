#pragma once
// Range lists: the compact text of a list of numbers used by the SETS lines of NEXUS files, the
// haplotype report and the report header ("1-3 5 7-8").
#include <cstdint>
#include <string>

#include "platform/array.hpp"

namespace velmo {

// Items 1 to the upper bound, in their order. A run of numbers each exactly one greater than the
// one before is written as first "-" last; any other item stands alone. Items are separated by
// one blank, with no blank before the first or after the last. An empty list raises error 5.
[[nodiscard]] std::string FormatRangeList(const Array1<std::int32_t>& items);

}  // namespace velmo
