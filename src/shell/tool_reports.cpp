/*
 * Sends the report held in ReportText to one of three places: the open session log, the printer or
 * a file the user picks. The log and the saved file share WriteDialogResultBody, while printing
 * builds the same title block and text through a PageWriter.
 */
#include "shell/tool_reports.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/output_file.hpp"
#include "shell/output_hooks.hpp"
#include "shell/output_layout.hpp"
#include "shell/output_print.hpp"
#include "shell/output_writers.hpp"
#include "shell/page_writer.hpp"
#include "shell/run_helpers.hpp"
#include "shell/session_log.hpp"

namespace velmo {
namespace {

// The last three digits of the code pick the title, so 1009 reads entry 9; a code outside the
// table gives an empty title.
std::string ToolTitle() {
  const long code = AnalysisCode % 1000;
  return code >= 0 && code <= AnalysisTitles.Upper() ? AnalysisTitles[code] : std::string();
}

}  // namespace

void WriteDialogResultBody(std::int16_t file) { WriteDialogResultBody(file, ToolTitle()); }

void WriteDialogResultBody(std::int16_t file, const std::string& title) {
  for (const auto& l : TitleBlockLines(title)) PrintLineToFile(file, l);
  PrintLineToFile(file, ReportText);
}

void LogDialogResult(std::int16_t file) {
  WriteToSessionLog(file, [file] {
    WriteDialogResultBody(file);
    PrintLineToFile(file, LogSeparatorItem());
  });
  // Reached after a failed write too, because WriteToSessionLog handles the exception itself.
  SetBusyIndicator(0);
}

void PrintDialogResult() { PrintDialogResult(ToolTitle()); }

void PrintDialogResult(const std::string& title) {
  PageWriter writer(printer());
  try {
    writer.Start(CurrentPrinterOrientation());
    writer.Item("");
    writer.Item(OutputBannerItem());
    writer.Item("");
    writer.Item("");
    for (const auto& l : TitleBlockLines(title)) writer.Item(l);
    writer.Item(ReportText);
    writer.End();
  } catch (const std::exception&) {
    // Ends the unfinished print job before the error is shown.
    writer.Abort();
    ShowPrinterError();
  }
}

void SaveDialogResult() { SaveDialogResult(ToolTitle()); }

void SaveDialogResult(const std::string& title) {
  const auto path = AskSaveFile({"Save Output on File", kOutputFilesFilter, "*.out"});
  if (!path) return;
  DataFilePath = *path;
  std::int16_t file = 0;
  try {
    file = OpenOutputFile(*path, OutputFileKind::Replace);
    WriteOutputBanner(file);
    WriteDialogResultBody(file, title);
    const std::int16_t done = file;
    // Cleared before closing, so if CloseOutputFile throws, the handler does not abandon a file
    // already handed over for closing; a failure earlier still finds the number and abandons it.
    file = 0;
    CloseOutputFile(done);
  } catch (const std::exception&) {
    if (file != 0) AbandonOutputFile(file);
    MsgBox("Can't save the output on the file: " + *path, MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
  }
}

}  // namespace velmo
