#pragma once
// The end of the program: Exit and closing the main window.
#include <cstdint>
#include <functional>

namespace velmo {

// Asks "       Exit Velmo ? " while a data file is open; on Yes (or with no file open) closes the
// session log, tells the help viewer to quit and ends the process with status 0. Returns 0
// when the user answered No.
std::int16_t salida_programa();

}  // namespace velmo
