#pragma once
// Golden files, in one place for every test program. Each read of a golden is recorded in
// <build>/golden-reads/, so that the last step of the test command can name a golden file under
// tests/data that no test reads (tests/golden_files_read.cmake). With VELMO_UPDATE_GOLDEN set, a
// test writes its golden from the program's output and then fails, naming what it wrote: a shell
// that keeps the variable cannot pass by comparing goldens with themselves, and an update is a
// deliberate second run without it.
#include <string>

namespace velmo::test {

// True while VELMO_UPDATE_GOLDEN is set to a non-empty value.
[[nodiscard]] bool UpdatingGoldens();
// Reads a golden file, recording it as read.
[[nodiscard]] std::string ReadGolden(const std::string& path);
// Records a golden that a test reads by other means (a picture loaded, a file copied).
void NoteGoldenRead(const std::string& path);
// Writes a golden file from the program's output and fails the running test, naming the file.
void UpdateGolden(const std::string& path, const std::string& content);
// Fails the running test for a golden it wrote by other means (a picture saved).
void ReportGoldenWritten(const std::string& path);

}  // namespace velmo::test
