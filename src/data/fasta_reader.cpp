#include "data/fasta_reader.hpp"

#include <string_view>

#include "data/alignment_builder.hpp"
#include "data/character_rules.hpp"
#include "data/data_model.hpp"
#include "data/read_progress.hpp"
#include "data/reader_services.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/text_file.hpp"

namespace velmo {

namespace {

// The name of a header line: from its second byte, after blanks and tabs, up to the next blank
// or tab. A header without a name fails the read.
FixedText20 HeaderName(std::string_view line) {
  std::size_t p = 1;
  while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
  std::size_t e = p;
  while (e < line.size() && line[e] != ' ' && line[e] != '\t') ++e;
  if (e == p) RaiseError(kErrInvalidCall, "header without a name");
  return FixedText20(line.substr(p, e - p));
}

// Thrown out of the scan after a refusal box has been shown.
struct Refused {};

// One sequence line by the character rules; "*" and ">" are invalid inside a line.
void ScanLine(std::string_view line, AlignmentBuilder& rows, std::int64_t& site) {
  const AlignmentBuilder::Scan scan = rows.ScanLine(line, site);
  if (scan.stop == AlignmentBuilder::Stop::End) return;
  ReportScanStop(scan, line);
  throw Refused{};
}

}  // namespace

void ReadFastaFile(const std::string& path) {
  TextReader in;
  if (ConvertUnixLineEndings(path, in) == 0) {
    std::string text = "Input data file: ";
    text += DataFileShortName;
    text += "\r\rError Reading Nexus File";
    MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
    ReadErrorFlag = 1;
    return;
  }
  try {
    ReadProgress progress(in.Lof());
    std::string line;
    ReadFirstContentLine(in, line);
    std::int64_t bytes_read = static_cast<std::int64_t>(line.size());
    bool done = in.Eof();
    AlignmentBuilder rows(FileSequenceMatrix, &progress);
    while (!done) {
      const FixedText20 name = HeaderName(line);
      const bool first = rows.InFirst();
      if (!first) rows.BeginSequence(name);
      std::int64_t site = 0;
      in.LineInput(line);
      bytes_read += static_cast<std::int64_t>(line.size());
      while (line.empty() || line[0] != '>') {  // up to the next header
        ScanLine(line, rows, site);
        if (in.Eof()) {
          done = true;
          break;
        }
        in.LineInput(line);
        bytes_read += static_cast<std::int64_t>(line.size());
      }
      if (first) {
        rows.EndFirst(name, LaterBytes(in, line, done));
        progress.Show(bytes_read, true);
      } else {
        if (site != rows.Sites()) {
          ReportUnequalSequenceLengths();
          throw Refused{};
        }
        progress.Show(bytes_read, false);
      }
    }
    line.clear();
    line.shrink_to_fit();
    in.Close();
    StoreSequentialRead(rows);
  } catch (const Refused&) {
    ReadErrorFlag = 1;
  } catch (const std::exception& e) {
    FailRead(in, e);
  }
}

}  // namespace velmo
