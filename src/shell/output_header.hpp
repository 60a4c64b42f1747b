#pragma once
// Name texts of the open data file. (The report header and the other text helpers join this file.)
#include <cstdint>
#include <string>

namespace velmo {
// The name of the data file from the caption of Window-menu entry `index` (only entry 0 exists):
// the text after its last separator, the whole caption when it has none.
[[nodiscard]] std::string GetDataFileTitle(std::int16_t index);
}  // namespace velmo
