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
  const SequenceCharTable& chars = SequenceChars();
  try {
    ReadProgress progress(in.Lof());
    std::string line;
    in.LineInput(line);
    std::int64_t bytes_read = static_cast<std::int64_t>(line.size());
    bool done = in.Eof();
    AlignmentBuilder rows;
    bool first = true;
    while (!done) {
      const FixedText20 name = HeaderName(line);
      if (!first) rows.BeginSequence(name);
      const std::int64_t sites = rows.Sites();
      std::int64_t c = 0;
      in.LineInput(line);
      bytes_read += static_cast<std::int64_t>(line.size());
      while (true) {
        if (!line.empty() && line[0] == '>') break;  // the next header
        for (const char ch : line) {
          const auto b = static_cast<unsigned char>(ch);
          switch (chars.rule[b]) {
            case CharRule::Skip: continue;
            case CharRule::Store:
            case CharRule::Match: {
              char symbol = chars.stored[b];
              if (chars.rule[b] == CharRule::Match) {
                if (first) {
                  ReportMegaFileError(0, ".");
                  throw Refused{};
                }
                symbol = 0;
              }
              ++c;
              if (first) {
                rows.StoreFirst(symbol);
              } else {
                if (c > sites) {
                  ReportUnequalSequenceLengths();
                  throw Refused{};
                }
                rows.Store(c, symbol ? symbol : rows.First(c));
              }
              break;
            }
            case CharRule::Star:
            case CharRule::Invalid:
              ReportMegaFileError(1, std::string_view(&chars.upper[b], 1));
              throw Refused{};
          }
        }
        if (in.Eof()) {
          done = true;
          break;
        }
        in.LineInput(line);
        bytes_read += static_cast<std::int64_t>(line.size());
      }
      if (first) {
        rows.EndFirst(name);
        first = false;
        progress.Show(bytes_read, true);
      } else {
        if (c != sites) {
          ReportUnequalSequenceLengths();
          throw Refused{};
        }
        progress.Show(bytes_read, false);
      }
    }
    line.clear();
    line.shrink_to_fit();
    in.Close();
    if (!first) rows.LayOut(FileSequenceMatrix, SequenceNames);
    NumSites = rows.Sites();
    NumSequences = rows.Sequences();
    FileInterleaved(1) = 0;
    FileBlockWidth(1) = 60;
  } catch (const Refused&) {
    ReadErrorFlag = 1;
  } catch (const std::exception& e) {
    in.Close();
    ReportDataFileReadError(ErrorNumberOf(e));
    ReadErrorFlag = 1;
  }
}

}  // namespace velmo
