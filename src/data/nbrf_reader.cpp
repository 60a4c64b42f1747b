#include "data/nbrf_reader.hpp"

#include <string_view>

#include "data/alignment_builder.hpp"
#include "data/character_rules.hpp"
#include "data/data_model.hpp"
#include "data/read_progress.hpp"
#include "data/reader_services.hpp"
#include "platform/error.hpp"
#include "platform/text_file.hpp"

namespace velmo {

namespace {

// The name of a header: from column 5, after blanks and tabs, the rest of the line with every tab
// read as a blank. A header without a name fails the read.
FixedText20 EntryName(std::string_view line) {
  if (line.size() < 5) RaiseError(kErrInvalidCall, "header without a name");
  std::size_t p = 4;
  while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
  if (p == line.size()) RaiseError(kErrInvalidCall, "header without a name");
  std::string name(line.substr(p));
  for (char& c : name)
    if (c == '\t') c = ' ';
  return FixedText20(name);
}

struct Refused {};

class NbrfReader {
 public:
  explicit NbrfReader(TextReader& in) : rows_(FileSequenceMatrix, &progress_), in_(in), progress_(in.Lof()) {}

  void Read() {
    ReadFirstContentLine(in_, line_);
    bytes_read_ += static_cast<std::int64_t>(line_.size());
    if (in_.Eof()) return;  // a file of one line holds no entry
    while (true) {
      // Header, description, first sequence line.
      const FixedText20 name = EntryName(line_);
      if (!rows_.InFirst()) rows_.BeginSequence(name);
      Next();
      Next();
      sites_ = 0;
      bool star = false;
      bool last = false;
      while (true) {
        star = Scan();
        if (in_.Eof()) {
          last = true;
          break;
        }
        if (star) {
          // Comments up to the next header; a header on the very last line is ignored.
          do Next();
          while (!(!line_.empty() && line_[0] == '>') && !in_.Eof());
          if (in_.Eof()) last = true;
          break;
        }
        Next();
        if (!line_.empty() && line_[0] == '>') break;
      }
      EndEntry(name, last);
      if (last) return;
    }
  }

  AlignmentBuilder rows_;

 private:
  void Next() {
    in_.LineInput(line_);
    bytes_read_ += static_cast<std::int64_t>(line_.size());
  }

  // One sequence line; true when a "*" ended the sequence.
  bool Scan() {
    const AlignmentBuilder::Scan scan = rows_.ScanLine(line_, sites_);
    if (scan.stop == AlignmentBuilder::Stop::End) return false;
    if (scan.stop == AlignmentBuilder::Stop::Star) return true;
    ReportScanStop(scan, line_);
    throw Refused{};
  }

  void EndEntry(const FixedText20& name, bool last) {
    if (rows_.InFirst()) {
      rows_.EndFirst(name, LaterBytes(in_, line_, last));
      progress_.Show(bytes_read_, true);
      return;
    }
    if (sites_ != rows_.Sites()) {
      ReportUnequalSequenceLengths();
      throw Refused{};
    }
    progress_.Show(bytes_read_, false);
  }

  TextReader& in_;
  ReadProgress progress_;
  std::string line_;
  std::int64_t bytes_read_ = 0;
  std::int64_t sites_ = 0;
};

}  // namespace

void ReadNbrfFile(const std::string& path) {
  TextReader in;
  try {
    OpenKeepingEveryLine(path, in);
    NbrfReader reader(in);
    reader.Read();
    in.Close();
    StoreSequentialRead(reader.rows_);
  } catch (const Refused&) {
    ReadErrorFlag = 1;
  } catch (const std::exception& e) {
    FailRead(in, e);
  }
}

}  // namespace velmo
