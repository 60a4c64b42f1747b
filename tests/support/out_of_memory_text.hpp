#pragma once
// The program's out-of-memory message as a save shows it, written out here so that a change of
// the text shows in the tests: as the box holds it, and escaped for a script's expect-message.
#include <string>

namespace velmo::test {

inline const std::string kOutOfMemoryText =
    std::string(18, ' ') +
    "Out of memory\r\rThere is insufficient memory to complete the calculation. Try to reduce the number of programs running";
inline const std::string kOutOfMemoryScriptText =
    std::string(18, ' ') +
    "Out of memory\\r\\rThere is insufficient memory to complete the calculation. Try to reduce the number of programs "
    "running";

}  // namespace velmo::test
