#pragma once
// The script driver: runs a script of user actions against the real windows, in-process, one
// line at a time from the event loop, so that commands also run inside the modal dialogs that
// earlier commands opened. Message-box, file-dialog, print-dialog and page-setup answers are
// queued by the script before the command that raises them. The commands are listed in
// docs/SCRIPTING.md. The program must be started (StartProgram) before a script runs.
#include <string>
#include <string_view>
#include <vector>

namespace velmo::ui {

struct ScriptResult {
  bool ok = true;
  int line = 0;        // the line that failed (from 1)
  std::string reason;  // why it failed
  std::vector<std::string> log;
};

// Runs the script text; `log_path` (when not empty) receives the log as it is written. Forms
// left open stay open for the next script, except modal dialogs, which are closed at the end.
ScriptResult RunScript(std::string_view text, const std::string& log_path = "");

// Ends the process at once with the status (no window's close handler runs; open files are
// flushed). While a script runs, its log ends first with "the program ended with status N" and
// "OK" (or "FAILED"), and the process exits with the status (1 when the script had failed).
[[noreturn]] void EndProgramProcess(int status);

// velmo-script SCRIPT [--log FILE]: starts the program, runs the script, returns 0 on success.
int ScriptMain(int argc, char** argv);

}  // namespace velmo::ui
