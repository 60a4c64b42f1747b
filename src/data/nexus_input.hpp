#pragma once
// The line source of the NEXUS reader. A line ends at CR LF or at CR alone; a file whose first
// line break is a line feed alone is read as its CR LF conversion would read: LF, CR and CR LF
// each end a line, and after every line break the blanks, CRs and LFs that follow are skipped.
// A NUL byte in the file is refused: the kept block texts use NUL as their line separator.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace velmo {

// Raised when a NUL byte is read from a NEXUS file.
inline constexpr int kErrNexusNulByte = 9001;

class NexusInput {
 public:
  NexusInput() = default;
  ~NexusInput();
  NexusInput(const NexusInput&) = delete;
  NexusInput& operator=(const NexusInput&) = delete;

  // Raises the runtime's file errors when the file cannot be opened.
  void Open(const std::string& path);
  void Close() noexcept;
  [[nodiscard]] bool IsOpen() const noexcept { return file_ != nullptr; }
  // The next line without its line break; false at the end of the input.
  bool ReadLine(std::string& line);
  // The same, raising error 62 past the end.
  [[nodiscard]] std::string LineInput();
  // True when no line is left.
  [[nodiscard]] bool AtEnd();
  [[nodiscard]] std::int64_t Length() const noexcept { return length_; }

 private:
  int Get();
  int Peek();
  bool Fill();
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::size_t pos_ = 0, end_ = 0;
  std::int64_t length_ = 0;
  int mode_ = 0;  // 0 not known yet, 1 CR / CR LF, 2 LF
};

}  // namespace velmo
