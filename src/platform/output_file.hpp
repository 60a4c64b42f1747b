#pragma once
// Files open for text output by file number, as the reports use them: a number stands for one
// open file until it is closed; 0 is never a file number. Two kinds:
//  - Replace: the bytes go to a temporary file beside the target (SafeFileWriter), which replaces
//    the target only when the file is closed without a failure (saved output, tool reports, the
//    large pairwise tables); abandoning it leaves the target as it was.
//  - Stream: written in place and buffered (the session log, which flushes after each output).
// Opening refuses, before anything is written: a path the program already holds open for output
// (error 55, also through another name of the same file), a folder or a missing folder (75), an
// existing file without write permission or a folder that cannot be written (70).
#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

enum class OutputFileKind { Replace = 1, Stream = 2 };

[[nodiscard]] std::int16_t OpenOutputFile(const std::string& path, OutputFileKind kind);
// Writes the bytes as they are; a failed write raises error 75.
void PrintToFile(std::int16_t file, std::string_view bytes);
// The text followed by CR LF.
void PrintLineToFile(std::int16_t file, std::string_view text);
void FlushOutputFile(std::int16_t file);
// Closes the file (a Replace file then replaces its target); a failure raises error 75 and, for a
// Replace file, leaves the target untouched. The number is free afterwards in every case.
void CloseOutputFile(std::int16_t file);
// Closes without completing: a Replace file's temporary file is removed; a Stream file keeps what
// was written.
void AbandonOutputFile(std::int16_t file) noexcept;
[[nodiscard]] bool IsOutputFileOpen(std::int16_t file) noexcept;
// True when the path names a file the program holds open for output.
[[nodiscard]] bool IsPathHeldOpen(const std::string& path);
[[nodiscard]] std::string OutputFilePath(std::int16_t file);
// Abandons every open file (program-wide state reset).
void AbandonAllOutputFiles() noexcept;

// Fault injection for tests: every write fails (error 75) once this many more bytes were
// written; a negative value turns it off.
void FailOutputWritesAfter(long long bytes) noexcept;

}  // namespace velmo
