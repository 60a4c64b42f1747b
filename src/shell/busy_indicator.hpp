#pragma once
// The busy state: the wait cursor over the whole program and the gauge at 1 % (1), or the normal
// cursor and the gauge's idle caption "For Help, press F1" (any other value). A flag, not a
// count: one call with 0 ends any number of calls with 1.
#include <cstdint>

namespace velmo {
void SetBusyIndicator(std::int16_t busy);
}  // namespace velmo
