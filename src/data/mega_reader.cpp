#include "data/mega_reader.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "data/data_model.hpp"
#include "data/matrix_layout.hpp"
#include "data/read_progress.hpp"
#include "data/reader_services.hpp"
#include "platform/error.hpp"
#include "platform/fixed_text.hpp"

namespace velmo {

namespace {

// A refusal: a MEGA code (0, 1, 3, 30) with its character, or unequal lengths.
struct MegaRefusal {
  int code;  // -1 unequal lengths
  char character = 0;
};

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The line scanner shared by both layouts: the current line upper-cased, the scan position and
// the count of characters read (line ends not counted), for the gauge.
class MegaScanner {
 public:
  explicit MegaScanner(TextReader& f) : file_(f), progress_(f.Lof()) {}

  // Header: the lines up to the first one whose first character is "#". False when the file
  // ends first (even when its last line begins with "#"): no entry.
  bool ReadHeader() {
    do {
      NextLineOrFail();
    } while (raw_.empty());
    while ((raw_.empty() || raw_[0] != '#') && !file_.Eof()) NextLineOrFail();
    return !file_.Eof();
  }

  // The name of the entry on the current line (column 2 up to the first blank or tab), then the
  // separators after it.
  FixedText20 TakeName() {
    std::size_t e = 1;
    while (e < raw_.size() && raw_[e] != ' ' && raw_[e] != '\t') ++e;
    const FixedText20 name(raw_.size() > 1 ? std::string_view(raw_).substr(1, e - 1) : std::string_view());
    pos_ = std::min(e, line_.size());
    SkipMegaSeparators();
    return name;
  }

  // Reads the sites of one entry through `take(c)`, which applies the character rules to every
  // upper-cased character other than a comment. Returns true when another entry follows.
  template <class Take>
  bool ReadEntry(Take take) {
    while (true) {
      while (pos_ < line_.size()) {
        const char c = line_[pos_];
        ++pos_;
        if (take(c) == kComment) SkipMegaQuotedComment();
      }
      if (file_.Eof()) return false;
      do {
        NextLine();
      } while (raw_.empty() && !file_.Eof());
      SkipMegaSeparators();
      if (pos_ < line_.size() && line_[pos_] == '#') return true;
    }
  }

  void Progress(bool first) { progress_.Show(chars_read_, first); }

  static constexpr int kComment = 1;

 private:
  void NextLine() {
    file_.LineInput(raw_);
    chars_read_ += static_cast<std::int64_t>(raw_.size());
    line_.resize(raw_.size());
    for (std::size_t i = 0; i < raw_.size(); ++i) line_[i] = Upper(raw_[i]);
    pos_ = 0;
  }
  void NextLineOrFail() { NextLine(); }

  // Past blanks, tabs and comments, reading further lines when the current one is used up
  // (empty lines skipped); nothing when the file is at its end.
  void SkipMegaSeparators() {
    if (file_.Eof()) return;
    while (true) {
      while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
      if (pos_ < line_.size()) {
        if (line_[pos_] != '"') return;
        ++pos_;
        SkipMegaQuotedComment();
        continue;
      }
      if (file_.Eof()) return;
      do {
        NextLine();
      } while (raw_.empty() && !file_.Eof());
    }
  }

  // From just after an opening double quote up to and including the closing one, over lines if
  // need be; the end of the file inside it fails the read.
  void SkipMegaQuotedComment() {
    while (true) {
      while (pos_ < line_.size()) {
        if (line_[pos_++] == '"') return;
      }
      do {
        NextLine();  // raises past the end of the file
      } while (raw_.empty());
    }
  }

  TextReader& file_;
  ReadProgress progress_;
  std::string raw_, line_;
  std::size_t pos_ = 0;
  std::int64_t chars_read_ = 0;
};

struct Symbols {
  char gap, missing, match;
  explicit Symbols(const MegaSymbols& s) : gap(Upper(s.gap)), missing(Upper(s.missing)), match(Upper(s.match)) {}
};

bool IsBase(char c) { return c == 'A' || c == 'C' || c == 'G' || c == 'T'; }

constexpr int kNotShared = -1;

// The rules every layout applies after its own first ones: blank and tab skipped, the missing
// symbol or N stored as "?", U as "T", a double quote opening a comment. 0 taken,
// MegaScanner::kComment a comment, kNotShared none of these.
template <class Store>
int SharedRules(char c, const Symbols& sym, Store store) {
  if (c == ' ' || c == '\t') return 0;
  if (c == sym.missing || c == 'N') {
    store('?');
    return 0;
  }
  if (c == 'U') {
    store('T');
    return 0;
  }
  if (c == '"') return MegaScanner::kComment;
  return kNotShared;
}

// Reads through a reader body and turns every failure into its report; the file is closed on
// every path.
template <class Body>
void RunMegaReader(TextReader& file, Body body) {
  try {
    body();
  } catch (const MegaRefusal& r) {
    if (r.code < 0)
      ReportUnequalSequenceLengths();
    else
      ReportMegaFileError(static_cast<std::int16_t>(r.code), std::string(1, r.character));
  } catch (const std::exception& e) {
    ReportDataFileReadError(ErrorNumberOf(e));
    ReadErrorFlag = 1;
  }
  file.Close();
}

}  // namespace

void ReadMegaSequentialData(TextReader& file, const MegaSymbols& chosen) {
  RunMegaReader(file, [&] {
    const Symbols sym(chosen);
    MegaScanner scan(file);
    if (!scan.ReadHeader()) {
      NumSequences = 0;
      return;
    }
    // Each entry is collected as a row; the matrix is laid out once at the end.
    std::vector<std::string> rows;
    std::vector<FixedText20> names;
    std::int64_t sites = 0;
    bool more = true;
    while (more) {
      names.push_back(scan.TakeName());
      const bool first = rows.empty();
      rows.emplace_back();
      std::string& row = rows.back();
      if (first) {
        more = scan.ReadEntry([&](char c) {
          if (IsBase(c)) row.push_back(c);
          else if (c == sym.gap) row.push_back('-');
          else if (const int r = SharedRules(c, sym, [&](char x) { row.push_back(x); }); r != kNotShared) return r;
          else if (c == sym.match) throw MegaRefusal{0, c};
          else if (c == '#') throw MegaRefusal{3, c};
          else throw MegaRefusal{1, c};
          return 0;
        });
        if (row.size() > static_cast<std::size_t>(INT32_MAX)) RaiseError(kErrOverflow);
        sites = static_cast<std::int64_t>(row.size());
      } else {
        row.reserve(static_cast<std::size_t>(sites));
        const std::string& first_row = rows.front();
        auto store = [&](char symbol) {
          if (static_cast<std::int64_t>(row.size()) >= sites) throw MegaRefusal{-1};
          row.push_back(symbol);
        };
        more = scan.ReadEntry([&](char c) {
          if (IsBase(c)) store(c);
          else if (c == sym.gap) store('-');
          else if (c == sym.match) {
            if (static_cast<std::int64_t>(row.size()) >= sites) throw MegaRefusal{-1};
            store(first_row[row.size()]);
          }
          else if (const int r = SharedRules(c, sym, store); r != kNotShared) return r;
          else throw MegaRefusal{1, c};
          return 0;
        });
        if (static_cast<std::int64_t>(row.size()) != sites) throw MegaRefusal{-1};
      }
      scan.Progress(first);
    }
    // Entries without a single site are no alignment.
    if (sites == 0) RaiseError(kErrInvalidCall, "no site");
    if (rows.size() > 32767) RaiseError(kErrOverflow);
    std::vector<const char*> row_data;
    for (const auto& r : rows) row_data.push_back(r.data());
    LayOutSequenceRows(row_data, static_cast<long>(sites), FileSequenceMatrix);
    SequenceNames.ReDim(static_cast<long>(names.size()));
    for (std::size_t q = 0; q < names.size(); ++q) SequenceNames(static_cast<long>(q + 1)) = names[q];
    NumSites = static_cast<std::int32_t>(sites);
    NumSequences = static_cast<std::int32_t>(rows.size());
    FileInterleaved(1) = 0;
    FileBlockWidth(1) = 60;
  });
}

void ReadMegaInterleavedData(TextReader& file, const MegaSymbols& chosen) {
  RunMegaReader(file, [&] {
    const Symbols sym(chosen);
    MegaScanner scan(file);
    if (!scan.ReadHeader()) {
      NumSequences = 0;
      return;
    }
    // Rows are sequence-major while reading; the matrix is laid out once at the end.
    std::vector<std::string> rows(1);
    std::vector<FixedText20> names(1);
    std::int64_t width = 0;
    long p = 1;
    bool more = true;
    FixedText20 name = scan.TakeName();
    // First block.
    while (true) {
      std::string text;
      const bool first_entry = p == 1;
      more = scan.ReadEntry([&](char c) {
        if (IsBase(c)) text.push_back(c);
        else if (c == sym.gap) text.push_back('-');
        else if (c == sym.match) {
          if (first_entry) throw MegaRefusal{0, c};
          if (static_cast<std::int64_t>(text.size()) >= width) throw MegaRefusal{30, c};
          text.push_back(rows[1][text.size()]);
        }
        else if (const int r = SharedRules(c, sym, [&](char x) { text.push_back(x); }); r != kNotShared) return r;
        else if (c == '#') throw MegaRefusal{3, c};
        else throw MegaRefusal{1, c};
        return 0;
      });
      if (first_entry)
        width = static_cast<std::int64_t>(text.size());
      else if (static_cast<std::int64_t>(text.size()) != width)
        throw MegaRefusal{30, 0};
      rows.push_back(std::move(text));
      names.push_back(name);
      scan.Progress(first_entry);
      ++p;
      if (!more) break;
      name = scan.TakeName();
      if (name == names[1]) break;  // the first name again: the second block begins
    }
    const long n = static_cast<long>(rows.size()) - 1;
    if (n > 32767) RaiseError(kErrOverflow);
    std::vector<std::int64_t> lengths(static_cast<std::size_t>(n) + 1, width);
    std::int64_t offset = width, current = width;
    std::int64_t differing = 0, differing_end = -1;
    // Later blocks: `name` is the current entry's name.
    while (more) {
      long q = p % n;
      if (q == 0) q = n;
      if (!(name == names[static_cast<std::size_t>(q)])) throw MegaRefusal{30, 0};
      if (q == 1)
        offset = current;
      else
        current = offset;
      std::string& row = rows[static_cast<std::size_t>(q)];
      std::int64_t& row_length = lengths[static_cast<std::size_t>(q)];
      auto store = [&](char s) {
        ++current;
        if (static_cast<std::int64_t>(row.size()) < current)
          row.resize(std::max<std::size_t>(static_cast<std::size_t>(current), 2 * row.size()), '\0');
        row[static_cast<std::size_t>(current - 1)] = s;
        if (current > row_length) row_length = current;
      };
      more = scan.ReadEntry([&](char c) {
        if (IsBase(c)) store(c);
        else if (c == sym.gap) store('-');
        else if (c == sym.match) {
          if (q == 1) throw MegaRefusal{0, c};
          const std::string& first = rows[1];
          store(current < static_cast<std::int64_t>(first.size()) ? first[static_cast<std::size_t>(current)] : '\0');
        }
        else if (const int r = SharedRules(c, sym, store); r != kNotShared) return r;
        else throw MegaRefusal{1, c};
        return 0;
      });
      if (current != offset + width) {
        if (differing == 0) differing_end = current;
        ++differing;
        if (current != differing_end || differing > n) throw MegaRefusal{30, 0};
      }
      scan.Progress(false);
      ++p;
      if (more) name = scan.TakeName();
    }
    // Every sequence must fill every site: a missing or short entry leaves a hole.
    if (current < 1) RaiseError(kErrInvalidCall, "no site");
    for (long q = 1; q <= n; ++q) {
      const std::string& row = rows[static_cast<std::size_t>(q)];
      if (lengths[static_cast<std::size_t>(q)] != current ||
          std::memchr(row.data(), '\0', static_cast<std::size_t>(current)))
        throw MegaRefusal{30, 0};
    }
    NumSites = static_cast<std::int32_t>(current);
    NumSequences = n;
    std::vector<const char*> row_data;
    SequenceNames.ReDim(n);
    for (long q = 1; q <= n; ++q) {
      SequenceNames(q) = names[static_cast<std::size_t>(q)];
      row_data.push_back(rows[static_cast<std::size_t>(q)].data());
    }
    LayOutSequenceRows(row_data, NumSites, FileSequenceMatrix);
    FileInterleaved(1) = 1;
    FileBlockWidth(1) = static_cast<std::int32_t>(width);
  });
}

void ReadMegaFile(const std::string& path, std::int16_t layout, const MegaSymbols& symbols) {
  TextReader file;
  try {
    OpenKeepingEveryLine(path, file);
    std::string first;
    file.LineInput(first);
  } catch (const std::exception& e) {
    file.Close();
    ReportDataFileReadError(ErrorNumberOf(e));
    ReadErrorFlag = 1;
    return;
  }
  if (layout == 1)
    ReadMegaInterleavedData(file, symbols);
  else
    ReadMegaSequentialData(file, symbols);
}

bool MegaSymbolKeyAccepted(int key, std::string_view other1, std::string_view other2) {
  if (key < 33 || key > 126) return false;  // Enter, Backspace, the blank and control keys
  const char c = static_cast<char>(key);
  if (((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && c != 'N' && c != 'n') return false;
  if (c == '#' || c == '*' || c == '"') return false;
  if (other1 == std::string_view(&c, 1) || other2 == std::string_view(&c, 1)) return false;
  return true;
}

bool MegaSymbolsComplete(std::string_view gap, std::string_view match, std::string_view missing) {
  auto ok = [](std::string_view box, std::string_view a, std::string_view b) {
    return box.size() == 1 && MegaSymbolKeyAccepted(static_cast<unsigned char>(box[0]), a, b);
  };
  return ok(gap, match, missing) && ok(match, gap, missing) && ok(missing, gap, match);
}

}  // namespace velmo
