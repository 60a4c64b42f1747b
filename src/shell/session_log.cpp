/*
 * Keeps one output file open across analyses and appends the output of each to it. Opening asks
 * for the path and writes a banner, each append adds one output with a separator, and closing
 * writes a last line. OutputLogActive and OutputLogFileNumber carry the state between these calls,
 * and the two menu items follow the flag so that just one of them is enabled.
 */
#include "shell/session_log.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "shell/output_header.hpp"
#include "shell/output_hooks.hpp"
#include "shell/output_layout.hpp"
#include "shell/output_writers.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {
namespace {

void SetMenuItem(const std::string& item, const std::string& caption, bool enabled) {
  // Without an installed hook the menu change is simply skipped.
  if (output_hooks().set_menu_item) output_hooks().set_menu_item(item, caption, enabled);
}

std::string WillNotSendText(const std::string& path, const std::string& reason) {
  return "Can't save the output on the file: " + path + NewLine + reason + NewLine + NewLine +
         "Velmo will not send the output to any file.";
}

void EnterClosedState() {
  OutputLogActive = 0;
  OutputLogFileNumber = 0;
  // Comes last because the menus are drawn from OutputLogActive, which must already be 0.
  ShowSessionLogMenus();
}

}  // namespace

void ShowSessionLogMenus() {
  if (OutputLogActive == 1) {
    const std::string name = GetFileNameFromPath(OutputLogPath);
    SetMenuItem("MenuSendAllOutput", "Send All Output to File: " + name, false);
    SetMenuItem("MenuCloseOutput", "Close &Output File: " + name, true);
  } else {
    SetMenuItem("MenuSendAllOutput", "Send &All Output to File...", true);
    SetMenuItem("MenuCloseOutput", "Close &Output File", false);
  }
}

void OpenSessionLog() {
  const auto path = AskSaveFile({"Save All Output on File", kOutputFilesFilter, "*.out"});
  if (!path) return;
  OutputLogPath = *path;
  RefreshOutputWindowsNow();
  BringMainWindowToFront();
  try {
    OutputLogFileNumber = OpenOutputFile(*path, OutputFileKind::Stream);
    MsgBox("All Output (except graphs) will be saved on file: " + NewLine + *path, MsgButtons::OK,
           MsgIcon::Exclamation, "Velmo");
    WriteOutputBanner(OutputLogFileNumber);
    // Flushed inside the try, so that a write error shows up here, before the log is marked
    // active.
    FlushOutputFile(OutputLogFileNumber);
  } catch (const std::exception& e) {
    // The number is assigned only when OpenOutputFile returns; a 0 here means the opening itself
    // failed and there is no file to abandon.
    if (OutputLogFileNumber != 0) AbandonOutputFile(OutputLogFileNumber);
    OutputLogFileNumber = 0;
    const int number = ErrorNumberOf(e);
    const bool used = number == kErrFileAlreadyOpen || number == kErrPermissionDenied;
    MsgBox(WillNotSendText(*path, used ? "File already used ?" : "Is it a Read-Only File ?"), MsgButtons::OK,
           MsgIcon::Exclamation, "Velmo");
    return;
  }
  // Reached only with the banner written; after a failure the flag and the menus stay as they
  // were.
  OutputLogActive = 1;
  ShowSessionLogMenus();
}

void AppendOutputToSessionLog(std::int16_t file) {
  WriteToSessionLog(file, [file] {
    WriteOutputTitleAndText(file);
    // Output kind 18 has an extra block, placed between the text and the grids.
    if (OutputKind == 18) WriteDNASliderBlock(file, 1);
    WriteOutputGrid(file);
    WritePolDivGrid(file);
    WritePermutationTestGrid(file);
    PrintLineToFile(file, LogSeparatorItem());
  });
  SetBusyIndicator(0);
}

void CloseSessionLog() {
  // With no log open there is nothing to write, but the state and menus are still brought to
  // closed.
  if (OutputLogActive != 1 || OutputLogFileNumber == 0) {
    EnterClosedState();
    return;
  }
  const std::int16_t file = OutputLogFileNumber;
  try {
    PrintLineToFile(file, SessionClosingLine());
    CloseOutputFile(file);
  } catch (const std::exception&) {
    // This call shows the message and enters the closed state itself, hence the return.
    AbandonSessionLogAfterFailure();
    return;
  }
  EnterClosedState();
}

void AbandonSessionLogAfterFailure() {
  // The busy state ends before the message box, which waits for the user.
  SetBusyIndicator(0);
  ShowOutputStatus();
  MsgBox("Can't save the output on the file: " + OutputLogPath + NewLine + NewLine +
             "Velmo will not send the output to any file.",
         MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
  if (OutputLogFileNumber != 0) AbandonOutputFile(OutputLogFileNumber);
  EnterClosedState();
}

}  // namespace velmo
