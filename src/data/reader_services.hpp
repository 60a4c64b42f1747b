#pragma once
// Services shared by the data-file readers: the line rules of the files,
// the data-file refusal boxes, and the note on DNA ambiguity codes.
//
// Each refusal box turns the busy state off first and empties the status text afterwards. The
// readers own their file and close it on every return, so the boxes take no file.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "platform/text_file.hpp"

namespace velmo {

enum class FirstLineBreak { None, Cr, Lf };

// The first line break of a file (CR alone or CR LF count as Cr). Raises the file's open or read
// error.
[[nodiscard]] FirstLineBreak FindFirstLineBreak(const std::string& path);

// Opens a FASTA, NEXUS or PHYLIP file for line input. While it looks, the status text reads
// "Transforming UNIX file. Please wait..."; the previous text is put back afterwards.
//   2: the first line break is CR or CR LF: lines end at CR LF, CR or LF; after an LF alone the
//      blanks, CRs and LFs that follow are skipped, as in a file of LF breaks.
//   1: the first line break is LF alone: any LF, CR or CR LF ends a line, and the blanks, CRs and
//      LFs after each break are skipped, so empty lines and leading blanks disappear (the first
//      line is kept whole).
//   0: the file cannot be read: "Error Reading Nexus file" was shown; `reader` is closed.
// Nothing is written anywhere: the lines stream from the file itself.
[[nodiscard]] std::int16_t ConvertUnixLineEndings(const std::string& path, TextReader& reader);

// True when the line holds anything but blanks and tabs. The first line with content decides a
// file's format; the lines before it are passed over by every reader.
[[nodiscard]] bool LineHasContent(std::string_view line);
// Reads lines up to the first with content, which `line` takes (LineInput's error past the end).
void ReadFirstContentLine(TextReader& reader, std::string& line);

// Opens a NBRF/PIR or MEGA file, whose every line counts: CR LF, CR and LF alone end lines, mixed
// in one file as they come, and no line is dropped. Raises the open error.
void OpenKeepingEveryLine(const std::string& path, TextReader& reader);

// "        Data File Error !" + NewLine + NewLine + "Input data file: " + DataFilePath + CR + CR +
// the reason, warning icon, title "Velmo". Codes 0, 1, 3 and 30 (other codes show nothing). Sets
// ReadErrorFlag.
void ReportMegaFileError(std::int16_t code, std::string_view character);
// The box for the error being handled (0 for none): 7 out of memory, 8888 a PHYLIP distance
// matrix, anything else "Bad or unknown file format". Does not set ReadErrorFlag.
void ReportDataFileReadError(int error_number);
void ReportDataFileNotFound();
// A reader's failure path for an error it caught: closes its file, shows ReportDataFileReadError
// for the error and sets ReadErrorFlag.
void FailRead(TextReader& reader, const std::exception& error);
// "Sequences are of unequal lengths"; sets ReadErrorFlag.
void ReportUnequalSequenceLengths();
// NewLine + NewLine + "NOTE: Velmo does not accept DNA ambiguity codes!" for M, R, W, S, Y, K in
// either case; empty otherwise.
[[nodiscard]] std::string CheckAmbiguityCode(std::string_view character);

}  // namespace velmo
