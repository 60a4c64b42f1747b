#pragma once
// Print, save and log for the tools that show their result inside their own dialog (coalescent
// simulations, tests of independence, discrete distributions): the report is ReportText, its
// title that of AnalysisCode.
#include <cstdint>

namespace velmo {

// The title block, then ReportText as one item followed by a line end.
void WriteDialogResultBody(std::int16_t file);
// Appends the report and a separator to the session log (a log failure closes the log).
void LogDialogResult(std::int16_t file);
void PrintDialogResult();
void SaveDialogResult();

}  // namespace velmo
