#pragma once
// The busy state as the user sees it: the wait cursor and the gauge of the main window, through
// the host. Readers, recomputations and runs turn it on and off around their work.
#include <cstdint>

namespace velmo {

// 1: busy on (wait cursor, gauge showing progress from 1 %). Any other value: busy off (gauge at
// 0 %, default cursor, gauge caption "For Help, press F1"). A flag, not a count.
void SetBusyIndicator(std::int16_t busy);

}  // namespace velmo
