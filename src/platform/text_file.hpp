#pragma once
// Text files as bytes.
//
// Reading: a line ends at CR LF or at CR alone; a line feed alone does not end a line (it stays
// in the line's text). A reader may choose another rule (LineBreaks): any of LF, CR and CR LF
// then ends a line, in one file mixed as they come, and optionally the blanks, CRs and LFs that
// follow each break, or each LF alone, are skipped (empty lines and leading blanks disappear).
// Writing: lines end with CR LF unless a line ending is chosen. A write that replaces a user's file
// goes to a temporary file in the same folder that takes the original's place only once it is
// complete and synced, so a failure never leaves a truncated file.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>


namespace velmo {

enum class LineEnding { CrLf = 1, Cr = 2, Lf = 3 };
// The runtime's error number for an errno of a failed open: 53 not found, 70 permission denied
// (EACCES, EPERM, EROFS), 52 bad name, 75 any other failure.
[[nodiscard]] int OpenErrorNumber(int err);

enum class LineBreaks {
  CrOrCrLf,          // CR LF or CR ends a line; LF stays in the line
  Any,               // LF, CR or CR LF ends a line; nothing is dropped
  AnySkipBlanks,     // as Any, and blanks, CRs and LFs after each break are skipped
  AnySkipBlanksAfterLf,  // as Any, and blanks, CRs and LFs after an LF alone are skipped
};
[[nodiscard]] std::string_view LineEndingText(LineEnding e);

class TextReader {
 public:
  TextReader() = default;
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Opens for reading; raises error 53 (file not found) or 75 (path access) on failure.
  void Open(const std::string& path);
  // The line-break rule from here on (CrOrCrLf after Open).
  void SetLineBreaks(LineBreaks rule) noexcept { breaks_ = rule; }
  [[nodiscard]] LineBreaks GetLineBreaks() const noexcept { return breaks_; }
  [[nodiscard]] bool IsOpen() const noexcept { return file_ != nullptr; }
  void Close() noexcept;

  // Reads the next line without its terminator into `line`, returning false at the end of the
  // file. The line's storage is reused from call to call, so long lines cost no repeated
  // allocation.
  bool ReadLine(std::string& line);
  // Same as ReadLine but raises error 62 past the end of the file.
  void LineInput(std::string& line);
  // Reads up to n bytes.
  [[nodiscard]] std::string ReadBytes(std::size_t n);
  [[nodiscard]] bool Eof();
  // Length of the file in bytes, and bytes consumed so far.
  [[nodiscard]] std::int64_t Lof() const noexcept { return length_; }
  [[nodiscard]] std::int64_t Loc() const noexcept { return consumed_; }

 private:
  int Get();
  int Peek();
  bool Fill();
  void SkipAfterBreak();
  void EndBreak();  // takes the break at the read position and what the rule skips after it
  std::FILE* file_ = nullptr;
  std::int64_t length_ = 0;
  std::int64_t consumed_ = 0;
  LineBreaks breaks_ = LineBreaks::CrOrCrLf;
  char usual_break_ = '\r';  // the byte that ended the last line: the one looked for first
  // At most 64 KiB, no larger than the file: a small file takes a small buffer. Left unfilled
  // (fread writes every byte that is looked at) and kept from one Open to the next.
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;  // bytes of buffer_
  std::size_t size_ = 0;      // bytes of buffer_ this file reads at a time
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

// Writes to a new file (or replaces one safely): the bytes go to a temporary file in the
// target's folder, and Commit puts it in the target's place once it is complete and on the disk.
// Without Commit the target is untouched. Where the file system allows it the temporary file has
// no name (O_TMPFILE) and gets the target's name only at Commit, so a program killed while it
// writes leaves nothing behind; elsewhere it is a hidden file `.NAME.PID-NNNNNN.tmp` beside the
// target (PID: the writing process). Short writes are gathered in a buffer; a long one goes to the
// file at once.
class SafeFileWriter {
 public:
  // The two kinds of temporary file.
  enum class Road { Unnamed = 1, Named = 2 };

  SafeFileWriter() = default;
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  // Raises error 75 (path access) or 70 (permission denied) when the folder cannot be written.
  void Open(const std::string& path);
  [[nodiscard]] bool IsOpen() const noexcept { return fd_ >= 0; }
  // A failed write is reported by Commit.
  void Write(std::string_view bytes);
  void WriteLine(std::string_view text, LineEnding ending = LineEnding::CrLf);
  // Writes out the buffer, syncs the file, puts it in the target's place and syncs the folder;
  // raises error 75 on failure (target untouched, temporary file gone).
  void Commit();
  // Drops the temporary file; the target is untouched.
  void Abandon() noexcept;
  // The kind of temporary file the open writer holds.
  [[nodiscard]] Road road() const noexcept { return temp_.empty() ? Road::Unnamed : Road::Named; }
  // True once a write failed (Commit will refuse).
  [[nodiscard]] bool Failed() const noexcept { return failed_; }

  // For tests: every writer opened from now on takes this road (the unnamed one only where the
  // file system has it; else the named one); an empty value restores the choice by the file system.
  static void ForceRoad(std::optional<Road> road) noexcept;
  // For tests: a function called after each Write, once the bytes written so far are in the
  // temporary file, so that a test can make a writer fail part way through (by raising there);
  // an empty function, as in the program, leaves writing as it is.
  static void SetWriteProbe(std::function<void()> probe);

 private:
  void Put(const char* p, std::size_t n);
  void FlushBuffer();
  void PutInPlace();
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  std::size_t buffered_ = 0;
  std::int64_t written_ = 0;  // bytes in the file
  std::int64_t hinted_ = 0;   // bytes already sent on their way to the disk
  std::string target_;
  std::string temp_;  // the named temporary file; empty for an unnamed one
  bool failed_ = false;
};

// Removes the temporary files of replace-writes of `target` that a killed process left beside
// it: hidden files of its temporary names, older than a day, whose process no longer runs (a
// name without a process, as earlier versions wrote them, counts as such). Every successful
// replace-write calls it.
void RemoveStaleTemporaries(const std::string& target) noexcept;

// Whole-file helpers.
[[nodiscard]] std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, std::string_view bytes);  // through SafeFileWriter

}  // namespace velmo
