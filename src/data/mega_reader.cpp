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

// What a byte of an entry does. Each place in the file has its own rules, tested on the
// upper-cased byte in that place's order; a table per place gives the outcome of every byte at
// once. Store keeps `symbol`; Match hands the upper-cased byte to the reader of the place, which
// copies a cell of the first sequence or refuses; Refuse ends the read with `code` and the
// upper-cased byte.
enum class MegaAct : unsigned char { Skip, Store, Match, Comment, Refuse };
struct MegaActions {
  MegaAct act[256];
  char symbol[256];
  signed char code[256];
};

struct Symbols {
  char gap, missing, match;
  explicit Symbols(const MegaSymbols& s) : gap(Upper(s.gap)), missing(Upper(s.missing)), match(Upper(s.match)) {}
};

bool IsBase(char c) { return c == 'A' || c == 'C' || c == 'G' || c == 'T'; }

// The places: the first sequence of a sequential file (bases, gap, the shared rules, then the
// match symbol refused with code 0 and "#" with code 3), the other sequences of a sequential file
// and every entry after the first block of an interleaved one (bases, gap, match, the shared
// rules), and the first block of an interleaved file (the same with "#" refused with code 3).
// The shared rules: blank and tab skipped, the missing symbol or N stored as "?", U as "T", a
// double quote opening a comment. Anything else is refused with code 1.
enum class MegaPlace { SequentialFirst, Later, InterleavedFirstBlock };

MegaActions MakeMegaActions(const Symbols& sym, MegaPlace place) {
  MegaActions t{};
  for (int b = 0; b < 256; ++b) {
    const char c = Upper(static_cast<char>(b));
    MegaAct act = MegaAct::Refuse;
    char symbol = c;
    int code = 1;
    auto shared = [&]() {
      if (c == ' ' || c == '\t') act = MegaAct::Skip;
      else if (c == sym.missing || c == 'N') act = MegaAct::Store, symbol = '?';
      else if (c == 'U') act = MegaAct::Store, symbol = 'T';
      else if (c == '"') act = MegaAct::Comment;
      else return false;
      return true;
    };
    if (IsBase(c)) {
      act = MegaAct::Store;
    } else if (c == sym.gap) {
      act = MegaAct::Store, symbol = '-';
    } else if (place == MegaPlace::SequentialFirst) {
      if (shared()) {
      } else if (c == sym.match) code = 0;
      else if (c == '#') code = 3;
    } else if (c == sym.match) {
      act = MegaAct::Match;
    } else if (shared()) {
    } else if (c == '#' && place == MegaPlace::InterleavedFirstBlock) {
      code = 3;
    }
    t.act[b] = act;
    t.symbol[b] = symbol;
    t.code[b] = static_cast<signed char>(code);
  }
  return t;
}

// The line scanner shared by both layouts: the current line, the scan position and the count of
// characters read (line ends not counted), for the gauge. Only blanks, tabs, double quotes and
// "#" steer the scan, none of which upper-casing changes, so the line is scanned as read.
class MegaScanner {
 public:
  explicit MegaScanner(TextReader& f) : file_(f), progress_(f.Lof()) {}

  // Header: the lines up to the first one whose first character is "#". False when the file
  // ends first (even when its last line begins with "#"): no entry.
  bool ReadHeader() {
    do {
      NextLine();
    } while (line_.empty());
    while ((line_.empty() || line_[0] != '#') && !file_.Eof()) NextLine();
    return !file_.Eof();
  }

  // The name of the entry on the current line (column 2 up to the first blank or tab), then the
  // separators after it.
  FixedText20 TakeName() {
    std::size_t e = 1;
    while (e < line_.size() && line_[e] != ' ' && line_[e] != '\t') ++e;
    const FixedText20 name(line_.size() > 1 ? std::string_view(line_).substr(1, e - 1) : std::string_view());
    pos_ = std::min(e, line_.size());
    SkipMegaSeparators();
    return name;
  }

  // Reads the sites of one entry by the table of its place: a run of stored symbols goes to
  // `sink.StoreRun(bytes, count, symbols)` (the same as storing symbols[byte] for each byte in
  // turn), match symbols to `sink.Match(byte)`. Returns true when another entry follows.
  template <class Sink>
  bool ReadEntry(const MegaActions& actions, Sink& sink) {
    while (true) {
      while (pos_ < line_.size()) {
        const char* const data = line_.data();
        const std::size_t size = line_.size();
        const auto b = static_cast<unsigned char>(data[pos_]);
        if (actions.act[b] == MegaAct::Store) {
          std::size_t e = pos_ + 1;
          while (e < size && actions.act[static_cast<unsigned char>(data[e])] == MegaAct::Store) ++e;
          const std::size_t from = pos_;
          pos_ = e;
          sink.StoreRun(data + from, e - from, actions.symbol);
          continue;
        }
        ++pos_;
        switch (actions.act[b]) {
          case MegaAct::Skip: break;
          case MegaAct::Store: sink.Store(actions.symbol[b]); break;
          case MegaAct::Match: sink.Match(actions.symbol[b]); break;
          case MegaAct::Comment: SkipMegaQuotedComment(); break;
          case MegaAct::Refuse: throw MegaRefusal{actions.code[b], actions.symbol[b]};
        }
      }
      if (file_.Eof()) return false;
      do {
        NextLine();
      } while (line_.empty() && !file_.Eof());
      SkipMegaSeparators();
      if (pos_ < line_.size() && line_[pos_] == '#') return true;
    }
  }

  void Progress(bool first) { progress_.Show(chars_read_, first); }

 private:
  void NextLine() {
    file_.LineInput(line_);
    chars_read_ += static_cast<std::int64_t>(line_.size());
    pos_ = 0;
  }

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
      } while (line_.empty() && !file_.Eof());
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
      } while (line_.empty());
    }
  }

  TextReader& file_;
  ReadProgress progress_;
  std::string line_;
  std::size_t pos_ = 0;
  std::int64_t chars_read_ = 0;
};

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

// Appends the symbols of a run of bytes to a text.
void AppendRun(std::string& text, const char* bytes, std::size_t count, const char* symbols) {
  const std::size_t at = text.size();
  text.resize(at + count);
  char* out = text.data() + at;
  for (std::size_t k = 0; k < count; ++k) out[k] = symbols[static_cast<unsigned char>(bytes[k])];
}

// A symbol appended to a growing text (the first sequence of a sequential file).
struct AppendSink {
  std::string& text;
  void StoreRun(const char* bytes, std::size_t count, const char* symbols) { AppendRun(text, bytes, count, symbols); }
  void Store(char s) { text.push_back(s); }
  void Match(char) {}  // the first sequence's table refuses the match symbol
};

// A later sequence of a sequential file: exactly `sites` cells, a match copying the first
// sequence's cell; a symbol past the last site is refused as unequal lengths.
struct RowSink {
  char* row;
  const char* first;
  std::int64_t sites;
  std::int64_t length = 0;
  void StoreRun(const char* bytes, std::size_t count, const char* symbols) {
    if (static_cast<std::int64_t>(count) > sites - length) throw MegaRefusal{-1};
    char* out = row + length;
    for (std::size_t k = 0; k < count; ++k) out[k] = symbols[static_cast<unsigned char>(bytes[k])];
    length += static_cast<std::int64_t>(count);
  }
  void Store(char s) {
    if (length >= sites) throw MegaRefusal{-1};
    row[length++] = s;
  }
  void Match(char) {
    if (length >= sites) throw MegaRefusal{-1};
    Store(first[length]);
  }
};

// An entry of the first interleaved block: a match copies the first entry's cell; it is refused
// in the first entry (code 0) and past the first entry's width (code 30).
struct FirstBlockSink {
  std::string& text;
  const std::string* first;  // the first entry, once read
  std::int64_t width;
  void StoreRun(const char* bytes, std::size_t count, const char* symbols) { AppendRun(text, bytes, count, symbols); }
  void Store(char s) { text.push_back(s); }
  void Match(char c) {
    if (!first) throw MegaRefusal{0, c};
    if (static_cast<std::int64_t>(text.size()) >= width) throw MegaRefusal{30, c};
    text.push_back((*first)[text.size()]);
  }
};

// The sequences of an interleaved file while they are read: each a row of cells (NUL where no
// entry wrote) kept in segments of a power-of-two size taken from shared runs, so a row grows
// without being copied and the store holds the cells written plus one partly used segment per row.
class SegmentedRows {
 public:
  SegmentedRows(long n, std::size_t segment_bits)
      : bits_(segment_bits), mask_((std::size_t{1} << segment_bits) - 1), runs_(std::size_t{1} << segment_bits),
        segments_(static_cast<std::size_t>(n) + 1) {}

  // The segment holding cell p (from 0) of row q, made when missing; `start` is its first cell.
  char* Segment(long q, std::int64_t p, std::int64_t& start) {
    auto& segs = segments_[static_cast<std::size_t>(q)];
    const std::size_t k = static_cast<std::size_t>(p) >> bits_;
    if (segs.size() <= k) segs.resize(k + 1, nullptr);
    if (!segs[k]) segs[k] = runs_.Take();
    start = static_cast<std::int64_t>(k << bits_);
    return segs[k];
  }
  [[nodiscard]] std::int64_t SegmentSize() const noexcept { return static_cast<std::int64_t>(mask_ + 1); }
  // Cell p of row q; NUL where nothing was written.
  [[nodiscard]] char Get(long q, std::int64_t p) const {
    const auto& segs = segments_[static_cast<std::size_t>(q)];
    const std::size_t k = static_cast<std::size_t>(p) >> bits_;
    return k < segs.size() && segs[k] ? segs[k][static_cast<std::size_t>(p) & mask_] : '\0';
  }
  // Whether cells 0 to length - 1 of row q were all written (none is NUL).
  [[nodiscard]] bool Filled(long q, std::int64_t length) const {
    const auto& segs = segments_[static_cast<std::size_t>(q)];
    const std::size_t size = mask_ + 1;
    for (std::size_t k = 0; static_cast<std::int64_t>(k * size) < length; ++k) {
      if (k >= segs.size() || !segs[k]) return false;
      const std::size_t count = std::min<std::size_t>(size, static_cast<std::size_t>(length) - k * size);
      if (std::memchr(segs[k], '\0', count)) return false;
    }
    return true;
  }
  // Rows 1 to n, all Filled to `sites`, as the (site, sequence) matrix.
  void LayOut(long n, std::int64_t sites, SiteMatrix<char>& matrix) const {
    matrix.ReDim(static_cast<long>(sites), n);
    const std::size_t size = mask_ + 1;
    std::vector<const char*> rows(static_cast<std::size_t>(n));
    for (std::size_t k = 0; static_cast<std::int64_t>(k * size) < sites; ++k) {
      for (long q = 1; q <= n; ++q) rows[static_cast<std::size_t>(q - 1)] = segments_[static_cast<std::size_t>(q)][k];
      const auto count = static_cast<long>(std::min<std::size_t>(size, static_cast<std::size_t>(sites) - k * size));
      LayOutSequenceRowsAt(rows, static_cast<long>(k * size) + 1, count, matrix);
    }
  }

 private:
  std::size_t bits_, mask_;
  CellRuns runs_;
  std::vector<std::vector<char*>> segments_;
};

// An entry of a later interleaved block, written from `current` on into row q; a match copies
// the first sequence's cell at that site (NUL where it has none) and is refused in row 1.
struct LaterBlockSink {
  SegmentedRows& rows;
  long q;
  std::int64_t& current;
  std::int64_t& row_length;
  char* segment = nullptr;
  std::int64_t start = 0, end = 0;  // the cells `segment` holds
  void StoreRun(const char* bytes, std::size_t count, const char* symbols) {
    std::int64_t p = current;
    const std::int64_t stop = p + static_cast<std::int64_t>(count);
    while (p < stop) {
      if (p < start || p >= end) {
        segment = rows.Segment(q, p, start);
        end = start + rows.SegmentSize();
      }
      const std::int64_t upto = std::min(stop, end);
      char* out = segment + (p - start);
      for (std::int64_t k = 0, e = upto - p; k < e; ++k) out[k] = symbols[static_cast<unsigned char>(bytes[k])];
      bytes += upto - p;
      p = upto;
    }
    current = stop;
    if (current > row_length) row_length = current;
  }
  void Store(char s) {
    const std::int64_t p = current++;
    if (p < start || p >= end) {
      segment = rows.Segment(q, p, start);
      end = start + rows.SegmentSize();
    }
    segment[p - start] = s;
    if (current > row_length) row_length = current;
  }
  void Match(char c) {
    if (q == 1) throw MegaRefusal{0, c};
    Store(rows.Get(1, current));
  }
};

}  // namespace

void ReadMegaSequentialData(TextReader& file, const MegaSymbols& chosen) {
  RunMegaReader(file, [&] {
    const Symbols sym(chosen);
    MegaScanner scan(file);
    if (!scan.ReadHeader()) {
      NumSequences = 0;
      return;
    }
    // The first entry fixes the number of sites; every later one is collected as a row of exactly
    // that many cells, and the matrix is laid out once at the end.
    const MegaActions first_rules = MakeMegaActions(sym, MegaPlace::SequentialFirst);
    const MegaActions later_rules = MakeMegaActions(sym, MegaPlace::Later);
    std::vector<FixedText20> names;
    names.push_back(scan.TakeName());
    std::string first_row;
    AppendSink first{first_row};
    bool more = scan.ReadEntry(first_rules, first);
    if (first_row.size() > static_cast<std::size_t>(INT32_MAX)) RaiseError(kErrOverflow);
    const auto sites = static_cast<std::int64_t>(first_row.size());
    scan.Progress(true);
    std::vector<const char*> rows{first_row.data()};
    CellRuns runs(static_cast<std::size_t>(sites));
    while (more) {
      names.push_back(scan.TakeName());
      RowSink row{runs.Take(), first_row.data(), sites};
      more = scan.ReadEntry(later_rules, row);
      if (row.length != sites) throw MegaRefusal{-1};
      rows.push_back(row.row);
      scan.Progress(false);
    }
    // Entries without a single site are no alignment.
    if (sites == 0) RaiseError(kErrInvalidCall, "no site");
    if (rows.size() > 32767) RaiseError(kErrOverflow);
    LayOutSequenceRows(rows, static_cast<long>(sites), FileSequenceMatrix);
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
    const MegaActions first_block_rules = MakeMegaActions(sym, MegaPlace::InterleavedFirstBlock);
    const MegaActions later_rules = MakeMegaActions(sym, MegaPlace::Later);
    // The first block's entries, one per sequence (index 0 unused).
    std::vector<std::string> block(1);
    std::vector<FixedText20> names(1);
    std::int64_t width = 0;
    long p = 1;
    bool more = true;
    FixedText20 name = scan.TakeName();
    // First block.
    while (true) {
      std::string text;
      const bool first_entry = p == 1;
      FirstBlockSink sink{text, first_entry ? nullptr : &block[1], width};
      more = scan.ReadEntry(first_block_rules, sink);
      if (first_entry)
        width = static_cast<std::int64_t>(text.size());
      else if (static_cast<std::int64_t>(text.size()) != width)
        throw MegaRefusal{30, 0};
      block.push_back(std::move(text));
      names.push_back(name);
      scan.Progress(first_entry);
      ++p;
      if (!more) break;
      name = scan.TakeName();
      if (name == names[1]) break;  // the first name again: the second block begins
    }
    const long n = static_cast<long>(block.size()) - 1;
    if (n > 32767) RaiseError(kErrOverflow);
    // Every stored cell takes a byte of the file, and a read that succeeds fills all n rows to
    // one length, so no row of it grows past `width` plus the bytes left over n: segments of
    // about a sixty-fourth of that keep the unused part of each row small.
    const std::int64_t bound = width + std::max<std::int64_t>(file.Lof() - file.Loc(), 0) / n;
    std::size_t bits = 6;
    while (bits < 16 && (std::int64_t{1} << bits) < bound / 64) ++bits;
    SegmentedRows rows(n, bits);
    for (long q = 1; q <= n; ++q) {
      const std::string& text = block[static_cast<std::size_t>(q)];
      std::int64_t start = 0;
      for (std::int64_t k = 0; k < width; ++k) {
        char* segment = rows.Segment(q, k, start);
        segment[k - start] = text[static_cast<std::size_t>(k)];
      }
    }
    std::vector<std::string>().swap(block);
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
      LaterBlockSink sink{rows, q, current, lengths[static_cast<std::size_t>(q)]};
      more = scan.ReadEntry(later_rules, sink);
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
    for (long q = 1; q <= n; ++q)
      if (lengths[static_cast<std::size_t>(q)] != current || !rows.Filled(q, current)) throw MegaRefusal{30, 0};
    NumSites = static_cast<std::int32_t>(current);
    NumSequences = n;
    SequenceNames.ReDim(n);
    for (long q = 1; q <= n; ++q) SequenceNames(q) = names[static_cast<std::size_t>(q)];
    rows.LayOut(n, current, FileSequenceMatrix);
    FileInterleaved(1) = 1;
    FileBlockWidth(1) = static_cast<std::int32_t>(width);
  });
}

void ReadMegaFile(const std::string& path, std::int16_t layout, const MegaSymbols& symbols) {
  TextReader file;
  try {
    OpenKeepingEveryLine(path, file);
    std::string first;
    ReadFirstContentLine(file, first);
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
