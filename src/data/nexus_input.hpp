#pragma once
// The line source of the NEXUS reader: the file's lines as the shared reader services give them
// (CR LF or CR; a file whose first break is LF alone through the LF rule of
// ConvertUnixLineEndings). A NUL byte in the file is refused: the kept block texts use NUL as
// their line separator.
#include <cstdint>
#include <string>

#include "platform/text_file.hpp"

namespace velmo {

// Raised when a NUL byte is read from a NEXUS file.
inline constexpr int kErrNexusNulByte = 9001;

class NexusInput {
 public:
  // Opens through ConvertUnixLineEndings; false (after its message) when the file cannot be read.
  bool Open(const std::string& path);
  void Close() noexcept { reader_.Close(); }
  [[nodiscard]] bool IsOpen() const noexcept { return reader_.IsOpen(); }
  // The next line without its line break; false at the end of the input.
  bool ReadLine(std::string& line);
  // The same, raising error 62 past the end.
  [[nodiscard]] std::string LineInput();
  // True when no line is left.
  [[nodiscard]] bool AtEnd() { return !reader_.IsOpen() || reader_.Eof(); }
  [[nodiscard]] std::int64_t Length() const noexcept { return reader_.Lof(); }

 private:
  TextReader reader_;
};

}  // namespace velmo
