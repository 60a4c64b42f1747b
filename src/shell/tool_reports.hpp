#pragma once
// Print, save and log for the tools that show their result inside their own dialog (coalescent
// simulations, tests of independence, discrete distributions): the report is ReportText, its
// title that of AnalysisCode.
#include <cstdint>
#include <string>

namespace velmo {

// The title block, then ReportText as one item followed by a line end.
void WriteDialogResultBody(std::int16_t file);
void WriteDialogResultBody(std::int16_t file, const std::string& title);
// Appends the report and a separator to the session log (a log failure closes the log).
void LogDialogResult(std::int16_t file);
// Print and save under the entry of AnalysisTitles for AnalysisCode, or under `title`: the title
// kept with ReportText when the report was built, which a window whose title follows its active
// tab passes so that the report keeps the title it was computed under.
void PrintDialogResult();
void PrintDialogResult(const std::string& title);
void SaveDialogResult();
void SaveDialogResult(const std::string& title);

}  // namespace velmo
