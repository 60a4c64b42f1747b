#pragma once
// Helpers every command, reader and analysis calls around a computation.
#include <cstdint>

namespace velmo {

// 1: busy on (wait cursor, gauge showing progress from 1 %). Any other value: busy off (gauge at
// 0 %, default cursor, gauge caption "For Help, press F1").
void SetBusyIndicator(std::int16_t busy);

}  // namespace velmo
