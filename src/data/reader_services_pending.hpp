#pragma once
// Stand-ins for the shared reader services until they land (same names and meaning).
#include <cstdint>
#include <string>

namespace velmo {
// The DNA ambiguity note for M, R, W, S, Y and K (any case), else "".
[[nodiscard]] std::string CheckAmbiguityCode(const std::string& character);
// Busy state off and the status panel emptied.
void ReaderBusyOff();
// The data-file refusals of the MEGA reader (they set ReadErrorFlag).
void ReportMegaFileError(std::int16_t code, const std::string& character);
void ReportUnequalSequenceLengths();
// error_number: the error being handled, 0 for none.
void ReportDataFileReadError(int error_number);
}  // namespace velmo
