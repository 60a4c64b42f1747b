#include "data/phylip_reader.hpp"

#include <algorithm>
#include <limits>

#include "data/character_rules.hpp"
#include "data/data_model.hpp"
#include "data/read_progress.hpp"
#include "data/reader_services.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"

namespace velmo {

std::int16_t PhylipInterleavedLayout = 0;

namespace {

constexpr std::int32_t kMaxSequences = 32767;  // the body's sequence counter is 16-bit

bool BlankOnly(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

// Thrown out of a body reader after its box has been shown.
struct Refused {};

// Reads the next line that is not empty or made of blanks (error 62 past the end of the file).
void NextDataLine(TextReader& in, std::string& line) {
  do in.LineInput(line);
  while (BlankOnly(line));
}

void ReopenPastHeader(TextReader& in, const std::string& path) {
  const LineBreaks rule = in.GetLineBreaks();
  in.Open(path);
  in.SetLineBreaks(rule);
  std::string header;
  ReadFirstContentLine(in, header);
}

// Scans one data line from `from` (0-based), storing sequence j's symbols after site `site`.
// A symbol beyond NumSites refuses with code 2; "." in sequence 1 with code 5; an invalid byte
// with code 4.
void ScanData(TextReader& in, std::string_view line, std::size_t from, std::int32_t j, std::int64_t& site) {
  const SequenceCharTable& chars = SequenceChars();
  const std::size_t stride = static_cast<std::size_t>(FileSequenceMatrix.Sequences()) + 1;
  char* base = FileSequenceMatrix.Site(0);
  for (std::size_t p = from; p < line.size(); ++p) {
    const auto b = static_cast<unsigned char>(line[p]);
    const CharRule rule = chars.rule[b];
    if (rule == CharRule::Skip) continue;
    if (rule == CharRule::Store || rule == CharRule::Match) {
      if (rule == CharRule::Match && j == 1) {
        ReportPhylipError(5, in, ".", j);
        throw Refused{};
      }
      if (site + 1 > NumSites) {
        ReportPhylipError(2, in, "", j);
        throw Refused{};
      }
      ++site;
      const std::size_t cell = static_cast<std::size_t>(site) * stride;
      base[cell + static_cast<std::size_t>(j)] = rule == CharRule::Match ? base[cell + 1] : chars.stored[b];
      continue;
    }
    ReportPhylipError(4, in, std::string_view(&chars.upper[b], 1), j);
    throw Refused{};
  }
}

void TakeName(std::int32_t j, std::string_view line) { SequenceNames(j) = FixedText20(CutText(line, 10)); }

}  // namespace

void ReportPhylipError(std::int16_t code, TextReader& in, std::string_view character, std::int32_t sequence) {
  SetBusyIndicator(0);
  const std::string head = std::string("     Data File Error !") + NewLine + NewLine + "Input data file: " + DataFilePath;
  std::string text;
  switch (code) {
    case 1: text = head + "\r\rInvalid number of sites"; break;
    case 2: text = head + (sequence == 1 ? "\r\rInvalid number of sites" : "\r\rSequences are of unequal lengths"); break;
    case 3: text = std::string("PHYLIP file format Error !") + NewLine + NewLine + "Input data file: " + DataFilePath + NewLine + NewLine; break;
    case 4:
      text = head + "\rInvalid character '";
      text += ShowUnprintable(character);
      text += "' detected in sequence " + CStr(static_cast<long long>(sequence)) + CheckAmbiguityCode(character);
      break;
    case 5: text = head + "\rThe dot '.' character is not allowed in the first sequence"; break;
    case 6: text = head + "\r\rInvalid number of sequences"; break;
    default: break;
  }
  if (!text.empty()) MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
  ReadErrorFlag = 1;
  in.Close();
  host().SetStatusText("");
}

bool ParsePhylipHeader(TextReader& in, std::string_view header, std::int16_t /*file_index*/) {
  std::size_t p = 0;
  while (p < header.size() && header[p] == ' ') ++p;
  const std::size_t blank = header.find(' ', p);
  const std::size_t first_end = blank == std::string_view::npos ? header.size() : blank;
  NumSequences = CLng(Val(header.substr(0, first_end)));
  const std::string_view rest = blank == std::string_view::npos ? std::string_view() : header.substr(blank + 1);
  std::int64_t sites = 0;
  for (const char c : rest) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') {
      ReportPhylipError(3, in, "", 0);
      return false;
    }
    sites = sites * 10 + (c - '0');
    if (sites > std::numeric_limits<std::int32_t>::max()) RaiseError(kErrOverflow);
  }
  // Every sequence (its name), every site and every cell takes at least one byte of the file: a
  // header that declares more is refused before anything is sized (a header of 0 sequences is
  // refused after the header, but its sites size the matrix here).
  const std::int64_t bytes = in.Lof();
  if (NumSequences < 0 || NumSequences > bytes || sites > bytes ||
      static_cast<std::int64_t>(NumSequences) * sites > bytes) {
    ReportPhylipError(3, in, "", 0);
    return false;
  }
  NumSites = static_cast<std::int32_t>(sites);
  SequenceNames.ReDim(NumSequences);
  FileSequenceMatrix.ReDim(NumSites, NumSequences);
  return true;
}

bool DetectPhylipLayout(TextReader& in, std::int32_t sites) {
  PhylipInterleavedLayout = 0;
  // The lines after the first data line are looked at as the file has them: the rule of a file
  // whose lines end in LF drops the blanks after each line break, and with them the blank name
  // column of a continuation line. (The header's break is behind: the first data line reads as
  // the body readers read it.) The body readers reopen the file under the reader's own rule.
  struct KeepRule {
    TextReader& in;
    const LineBreaks rule = in.GetLineBreaks();
    ~KeepRule() { in.SetLineBreaks(rule); }
  } keep{in};
  if (keep.rule != LineBreaks::CrOrCrLf) in.SetLineBreaks(LineBreaks::Any);
  std::string line;
  NextDataLine(in, line);
  std::int64_t count = 0;
  for (std::size_t p = 10; p < line.size(); ++p)
    if (line[p] != ' ' && line[p] != '\t') ++count;
  if (count > sites) {
    ReportPhylipError(1, in, "", 1);
    return false;
  }
  bool interleaved = false;
  if (count < sites) {
    std::string second;
    bool found = false;
    while (!in.Eof()) {
      in.LineInput(second);
      if (!BlankOnly(second)) {
        found = true;
        break;
      }
    }
    if (found) {
      const SequenceCharTable& chars = SequenceChars();
      auto symbol = [&](char c) {
        const char up = chars.upper[static_cast<unsigned char>(c)];
        return up == 'N' || up == 'A' || up == 'T' || up == 'U' || up == 'C' || up == 'G' || up == '-' || up == '?' ||
               up == '\t';
      };
      // A line that begins with blanks and holds nothing but symbols after them continues the
      // first sequence with its name column left empty.
      const bool indented_symbols =
          second[0] == ' ' && std::all_of(second.begin(), second.end(), [&](char c) { return c == ' ' || symbol(c); });
      // Otherwise the first ten columns decide: anything but a symbol there is the next
      // sequence's name. A continuation line shorter than ten characters (the last piece of a
      // row the writer breaks after 40,000 characters) holds symbols only: sequential.
      if (!indented_symbols)
        for (std::size_t p = 0; p < 10 && p < second.size(); ++p)
          if (!symbol(second[p])) {
            interleaved = true;
            break;
          }
    }
  }
  if (interleaved) {
    // A block width of 0 would come from a name alone on its line, which the interleaved body
    // refuses anyway; a width of 0 must never reach the writers.
    if (count == 0) {
      ReportPhylipError(3, in, "", 1);
      return false;
    }
    PhylipInterleavedLayout = 1;
    FileBlockWidth(1) = static_cast<std::int32_t>(count);
  }
  in.Close();
  return true;
}

void ReadPhylipSequential(TextReader& in, std::int16_t /*file_index*/, const std::string& path) {
  std::int32_t j = 1;
  std::int64_t site = 0;
  try {
    ReopenPastHeader(in, path);
    std::string line;
    ReadProgress progress(NumSequences);
    for (j = 1; j <= NumSequences; ++j) {
      if (j > kMaxSequences) RaiseError(kErrOverflow);
      site = 0;
      bool first_line = true;
      while (!in.Eof() && site < NumSites) {
        NextDataLine(in, line);
        if (first_line) {
          TakeName(j, line);
          ScanData(in, line, 10, j, site);
          first_line = false;
        } else {
          ScanData(in, line, 0, j, site);
        }
      }
      progress.Show(j, true);
      if (in.Eof()) {
        if (j == 1 && site < NumSites) {
          ReportPhylipError(2, in, "", 1);
          return;
        }
        if (j > 1 && j < NumSequences) {
          ReportPhylipError(6, in, "", j);
          return;
        }
        if (j > 1 && site < NumSites) {
          ReportPhylipError(2, in, "", j);
          return;
        }
      }
    }
    in.Close();
    FileInterleaved(1) = 0;
    FileBlockWidth(1) = 60;
  } catch (const Refused&) {
  } catch (const std::exception&) {
    ReportPhylipError(3, in, "", j);
  }
}

void ReadPhylipInterleaved(TextReader& in, std::int16_t /*file_index*/, const std::string& path) {
  std::int32_t i = 1;
  try {
    ReopenPastHeader(in, path);
    std::string line;
    ReadProgress progress(NumSites);
    std::int64_t b = 0;
    while (!in.Eof() && b < NumSites) {
      std::int64_t block_end = 0;
      for (i = 1; i <= NumSequences; ++i) {
        if (i > kMaxSequences) RaiseError(kErrOverflow);
        std::int64_t site = b;
        if (!in.Eof()) {
          NextDataLine(in, line);
          if (b == 0) {
            TakeName(i, line);
            ScanData(in, line, 10, i, site);
          } else {
            ScanData(in, line, 0, i, site);
          }
        }
        if (in.Eof() && site < NumSites) {
          ReportPhylipError(2, in, "", i);
          return;
        }
        if (i == 1) {
          block_end = site;
        } else if (site != block_end) {
          ReportPhylipError(2, in, "", i);
          return;
        }
      }
      b = block_end;
      progress.Show(b, false);
    }
    if (b < NumSites) {
      ReportPhylipError(2, in, "", NumSequences);
      return;
    }
    in.Close();
    FileInterleaved(1) = 1;
  } catch (const Refused&) {
  } catch (const std::exception&) {
    ReportPhylipError(3, in, "", i);
  }
}

bool ReadPhylipFile(const std::string& path, std::int16_t file_index) {
  TextReader in;
  if (ConvertUnixLineEndings(path, in) == 0) {
    ReportPhylipError(3, in, "", 0);
    return false;
  }
  try {
    std::string header;
    ReadFirstContentLine(in, header);
    if (!ParsePhylipHeader(in, header, file_index)) return false;
    if (NumSites == 0) {
      ReportDataFileReadError(kErrReaderRaised);
      ReadErrorFlag = 1;
      return false;
    }
    // No sequence to read: the interleaved body would read nothing and never reach NumSites.
    if (NumSequences == 0) {
      ReportPhylipError(3, in, "", 0);
      return false;
    }
    if (!DetectPhylipLayout(in, NumSites)) return false;
    if (PhylipInterleavedLayout == 1)
      ReadPhylipInterleaved(in, file_index, path);
    else
      ReadPhylipSequential(in, file_index, path);
    return ReadErrorFlag != 1;
  } catch (const std::exception& e) {
    FailRead(in, e);
    return false;
  }
}

}  // namespace velmo
