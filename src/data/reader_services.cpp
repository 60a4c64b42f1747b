/*
 * Opens data files under a fitting line rule and reports refused reads in one common form.
 * ConvertUnixLineEndings has FindFirstLineBreak scan the file through a handle of its own, then
 * opens the caller's reader and sets its rule from the answer. The refusal texts take the file's
 * name from the global DataFilePath, so it must be set before a report. ReportDataFileReadError
 * and ReportDataFileNotFound leave ReadErrorFlag alone, which is why FailRead sets it itself.
 */
#include "data/reader_services.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "data/data_model.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"

namespace velmo {

namespace {

const std::string kCrText(1, kCr);

void ShowDataFileBox(const std::string& text, MsgIcon icon) {
  SetBusyIndicator(0);
  MsgBox(text, MsgButtons::OK, icon, "Velmo");
  host().SetStatusText("");
}

// The label brings its own trailing blanks, so each caller fixes the spacing before the path: two
// for the not-found box, one for the others.
std::string DataFileErrorText(std::string_view input_label, std::string_view reason) {
  std::string text = "        Data File Error !";
  text += NewLine;
  text += NewLine;
  text += input_label;
  text += DataFilePath;
  text += kCrText;
  text += kCrText;
  text += reason;
  return text;
}

}  // namespace

FirstLineBreak FindFirstLineBreak(const std::string& path) {
  std::error_code ec;
  // On POSIX systems fopen can open a directory for reading and fail only at the first read, so
  // directories are refused here. The error_code form does not throw for a missing path; that case
  // goes on to fopen, whose errno picks the error.
  if (std::filesystem::is_directory(path, ec)) RaiseError(kErrPathAccess);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) RaiseError(errno == ENOENT ? kErrFileNotFound : kErrPathAccess);
  // Blocks of at most 64 KiB, no larger than the file (a small file takes a small buffer), left
  // unfilled: fread writes every byte that is looked at.
  std::size_t size = std::size_t{1} << 16;
  struct stat info {};
  // The extra byte lets the first fread come up short: a 100-byte file gets a 101-byte buffer,
  // reads 100 and ends after one pass. An empty file still gets a buffer of one byte.
  if (fstat(fileno(f.get()), &info) == 0 && info.st_size >= 0 && static_cast<std::uint64_t>(info.st_size) < size)
    size = static_cast<std::size_t>(info.st_size) + 1;
  const auto chunk = std::make_unique_for_overwrite<char[]>(size);
  while (true) {
    const std::size_t got = std::fread(chunk.get(), 1, size, f.get());
    for (std::size_t i = 0; i < got; ++i) {
      if (chunk[i] == '\r') return FirstLineBreak::Cr;
      if (chunk[i] == '\n') return FirstLineBreak::Lf;
    }
    // A short read means either the end of the file or a failure, and only ferror tells them
    // apart. Without the check, a failed read would pass for a file with no line break.
    if (got < size) {
      if (std::ferror(f.get())) RaiseError(kErrPathAccess);
      return FirstLineBreak::None;
    }
  }
}

std::int16_t ConvertUnixLineEndings(const std::string& path, TextReader& reader) {
  const std::string kept_status = host().StatusText();
  host().SetStatusText("Transforming UNIX file. Please wait...");
  std::int16_t result = 0;
  // The scan and the open share one try, so an exception from either ends in the same box, a
  // closed reader and result 0.
  try {
    const FirstLineBreak first = FindFirstLineBreak(path);
    reader.Open(path);
    if (first == FirstLineBreak::Cr) {
      // Lines end at CR LF or CR as read, and where a line ends with LF alone, that LF's rule
      // holds for it.
      reader.SetLineBreaks(LineBreaks::AnySkipBlanksAfterLf);
      result = 2;
    } else {
      // LF first, or no break at all (one line, read unchanged under either rule).
      reader.SetLineBreaks(LineBreaks::AnySkipBlanks);
      result = 1;
    }
  } catch (const std::exception&) {
    reader.Close();
    MsgBox("Error Reading Nexus file", MsgButtons::OK, MsgIcon::Information, "Velmo");
    result = 0;
  }
  // Reached after success and failure alike, so the earlier status text returns in both cases.
  host().SetStatusText(kept_status);
  return result;
}

bool LineHasContent(std::string_view line) { return line.find_first_not_of(" \t") != std::string_view::npos; }

void ReadFirstContentLine(TextReader& reader, std::string& line) {
  // There is no end test here: in a file of blank lines only, the loop is left through the error
  // that LineInput raises.
  do reader.LineInput(line);
  while (!LineHasContent(line));
}

void OpenKeepingEveryLine(const std::string& path, TextReader& reader) {
  reader.Open(path);
  reader.SetLineBreaks(LineBreaks::Any);
}

void ReportMegaFileError(std::int16_t code, std::string_view character) {
  std::string reason;
  switch (code) {
    case 0: reason = "The character '.' is not allowed in the first sequence"; break;
    case 1:
      reason = "Invalid character detected:  '";
      reason += ShowUnprintable(character);
      reason += "'";
      // Appended without a test because it is empty for other characters: "r" brings the note, "N"
      // does not.
      reason += CheckAmbiguityCode(character);
      break;
    case 3:
      reason = "Bad or unknown file format. Velmo can not read MEGA Data Files with Genetic Distances Information.";
      break;
    case 30: reason = "Blocks of sequences (interleaved format) are of unequal lengths."; break;
    default: break;
  }
  // An unlisted code leaves the reason empty. The busy state and status text are then still
  // cleared and ReadErrorFlag still set, but without a box.
  if (!reason.empty()) {
    ShowDataFileBox(DataFileErrorText("Input data file: ", reason), MsgIcon::Exclamation);
  } else {
    SetBusyIndicator(0);
    host().SetStatusText("");
  }
  ReadErrorFlag = 1;
}

void ReportDataFileReadError(int error_number) {
  if (error_number == kErrOutOfMemory) {
    std::string text = "        Out of memory !!!";
    text += NewLine;
    text += NewLine;
    text += "Try to reduce the number of programs running, or try to increase the RAM or virtual memory.";
    ShowDataFileBox(text, MsgIcon::Critical);
    return;
  }
  // kErrReaderRaised is the one number that selects the PHYLIP distance text; 0 and all numbers
  // not tested above get the general reason.
  const std::string_view reason =
      error_number == kErrReaderRaised
          ? "Bad or unknown file format. Velmo can not read PHYLIP Data Files with Genetic Distances Information."
          : "Bad or unknown file format";
  ShowDataFileBox(DataFileErrorText("Input data file: ", reason), MsgIcon::Exclamation);
}

void FailRead(TextReader& reader, const std::exception& error) {
  // The file is closed before the box appears, so it is not held open while the box waits for the
  // user.
  reader.Close();
  ReportDataFileReadError(ErrorNumberOf(error));
  ReadErrorFlag = 1;
}

void ReportDataFileNotFound() {
  ShowDataFileBox(DataFileErrorText("Input data file:  ", " File not found or already open"), MsgIcon::Exclamation);
}

void ReportUnequalSequenceLengths() {
  ShowDataFileBox(DataFileErrorText("Input data file: ", "Sequences are of unequal lengths"), MsgIcon::Exclamation);
  ReadErrorFlag = 1;
}

std::string CheckAmbiguityCode(std::string_view character) {
  // The whole string is compared, so an empty or longer text gets no note.
  const std::string c = UCase(character);
  if (c == "M" || c == "R" || c == "W" || c == "S" || c == "Y" || c == "K")
    return NewLine + NewLine + "NOTE: Velmo does not accept DNA ambiguity codes!";
  return "";
}

}  // namespace velmo
