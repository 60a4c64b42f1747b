#pragma once
// The session output log: File > Send All Output to File opens it with the banner, every
// published output and every tool report is appended with a separator, File > Close Output File
// and the program's exit close it with the closing line. The log is flushed after each output and
// report, so an abrupt end keeps everything appended so far.
//
// A write failure of the log is the log's own: it shows one warning, closes the log (without
// closing line, menus restored) and leaves the published output shown and savable.
#include <cstdint>

namespace velmo {

void OpenSessionLog();
// Appends the current output (called when Save and Print are switched on for a published output
// while the log is open).
void AppendOutputToSessionLog(std::int16_t file);
void CloseSessionLog();

// Runs `write` on the log and flushes it; on a failure the log is closed as described above.
// Used by the appenders of outputs and tool reports.
template <class Write>
void WriteToSessionLog(std::int16_t file, Write write);
// The failure path: the warning, then the log closed without its closing line.
void AbandonSessionLogAfterFailure();
// Restores the two log items of the File menu (log closed) or names the log's file (open).
void ShowSessionLogMenus();

}  // namespace velmo

#include "platform/output_file.hpp"

template <class Write>
void velmo::WriteToSessionLog(std::int16_t file, Write write) {
  try {
    write();
    FlushOutputFile(file);
  } catch (const std::exception&) {
    AbandonSessionLogAfterFailure();
  }
}
