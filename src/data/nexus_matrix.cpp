// The MATRIX rows of a NEXUS DATA or CHARACTERS block, sequential or interleaved.
#include <cmath>
#include <cstddef>
#include <vector>

#include "data/data_model.hpp"
#include "data/matrix_layout.hpp"
#include "data/nexus_reader.hpp"
#include "platform/convert.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"

namespace velmo {

namespace {

// The gauge follows the rows read, written only when its whole percentage grows.
void RaiseMatrixGauge(double value) { (void)RaiseGauge(static_cast<int>(std::floor(value))); }

void SetSequenceName(long taxon, const std::string& name) { SequenceNames(taxon) = name; }

// The name at the start of a row and where its symbols start. An unquoted name ends at the first
// blank or tab; a name in single quotes runs to its closing quote and is read without them, a
// doubled quote inside standing for one quote.
struct RowName {
  std::string name;
  std::size_t scan = 0;  // index where the symbols start
  bool ended = false;    // false: the line has no blank or tab after an unquoted name
};

RowName TakeRowName(const std::string& line) {
  RowName r;
  if (!line.empty() && line[0] == '\'') {
    std::size_t i = 1;
    for (; i < line.size(); ++i) {
      if (line[i] != '\'') {
        r.name.push_back(line[i]);
      } else if (i + 1 < line.size() && line[i + 1] == '\'') {
        r.name.push_back('\'');
        ++i;
      } else {
        break;
      }
    }
    r.scan = std::min(i + 1, line.size());
    r.ended = true;
    return r;
  }
  std::size_t blank = 0;
  while (blank < line.size() && line[blank] != ' ' && line[blank] != '\t') ++blank;
  if (blank == line.size()) {
    r.name = line;
    r.scan = line.size();
    return r;
  }
  r.name.assign(line, 0, blank);
  r.scan = blank;
  r.ended = true;
  return r;
}

// What a character of a row does, by the character table (tested on the upper-cased character
// in this order: bases, match symbol, gap symbol, blank and tab, missing symbol, "[", "U", ";").
enum Act : unsigned char { kBad, kStore, kMatch, kSkip, kComment, kEnd };
struct RowTable {
  Act act[256];
  char symbol[256];
};

RowTable MakeRowTable() {
  RowTable t{};
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    Act a = kBad;
    char sym = c;
    if (c == 'A' || c == 'C' || c == 'T' || c == 'G') a = kStore;
    else if (c == NexusMatchSymbol && c != kNul) a = kMatch;
    else if (c == NexusGapSymbol) a = kStore, sym = '-';
    else if (c == ' ' || c == '\t') a = kSkip;
    else if (c == NexusMissingSymbol) a = kStore, sym = '?';
    else if (c == '[') a = kComment;
    else if (c == 'U') a = kStore, sym = 'T';
    else if (c == ';') a = kEnd;
    t.act[b] = a;
    t.symbol[b] = sym;
  }
  return t;
}

// Where the symbols go. A sequential matrix is read row after row into sequence rows (NUL until
// a row stores a symbol) and laid out as the (site, sequence) matrix at the end; an interleaved
// one is written straight into FileSequenceMatrix, since the lines of one block all fill the same
// few sites. Cell (taxon, column) is g_cells[column * g_site_step + taxon * g_taxon_step - g_offset].
std::vector<char, LargeBlockAllocator<char>> g_rows;
char* g_cells = nullptr;
std::ptrdiff_t g_site_step = 0, g_taxon_step = 0, g_offset = 0;
RowTable g_table;

std::ptrdiff_t CellIndex(long taxon, long column) {
  return column * g_site_step + taxon * g_taxon_step - g_offset;
}
char& Cell(long taxon, long column) { return g_cells[CellIndex(taxon, column)]; }

enum class LineEnd { UsedUp, Semicolon, Failed, Rest };

// A symbol past column NCHAR fails the row; the report names that symbol as the file has it
// (upper-cased), so that the user sees which character overflows the row.
LineEnd Overflow(char c) {
  NexusBadCharacter = UCase(std::string_view(&c, 1));
  return LineEnd::Failed;
}

// Reads the symbols of one row from index i of the current line into Cell(taxon, column ...). A
// comment met once the row holds NCHAR symbols is passed over, on as many lines as it runs, and
// ends the row: what follows its "]" on that line is not read.
LineEnd ScanRow(NexusInput& in, std::string& line, std::size_t i, long taxon, long& column) {
  const long nchar = NexusDeclaredCharacters;
  char* const cells = g_cells;
  const std::ptrdiff_t row = CellIndex(taxon, 0), first = CellIndex(1, 0), step = g_site_step;
  const Act* const act = g_table.act;
  const char* const symbol = g_table.symbol;
  while (i < line.size()) {
    const auto b = static_cast<unsigned char>(line[i]);
    switch (act[b]) {
      case kSkip: ++i; continue;
      case kStore: {
        // A run of plain symbols, the common case. The column is counted in a local: a cell is a
        // byte, which the compiler must otherwise take as possibly overlapping `column`.
        const char* p = line.data() + i;
        const char* const e = line.data() + line.size();
        long c = column;
        while (p < e && act[static_cast<unsigned char>(*p)] == kStore) {
          if (c > nchar) {
            column = c;
            return Overflow(*p);
          }
          cells[row + c++ * step] = symbol[static_cast<unsigned char>(*p++)];
        }
        column = c;
        i = static_cast<std::size_t>(p - line.data());
        continue;
      }
      case kMatch:
        if (taxon == 1) {
          // The first sequence has no sequence above it to match.
          NexusBadCharacter = std::string(1, symbol[b]);
          throw NexusFailure{68, 1};
        }
        if (column > nchar) return Overflow(line[i]);
        cells[row + column * step] = cells[first + column * step];
        ++column;
        ++i;
        continue;
      case kComment: {
        line.erase(0, i);
        std::string scratch, dropped;
        SkipNexusCommentInFile(in, line, false, scratch, 2, dropped);
        if (column == nchar + 1) return LineEnd::Rest;
        i = 0;
        continue;
      }
      case kEnd: return LineEnd::Semicolon;
      case kBad:
        NexusBadCharacter = std::string(1, symbol[b]);
        return LineEnd::Failed;
    }
  }
  return LineEnd::UsedUp;
}

// A row that ends (at a ";" or at the end of the file) before NCHAR symbols: the read ends with
// the count of symbols it holds.
[[noreturn]] void ShortRow(long t, long column) {
  NexusShortRowSymbols = static_cast<std::int32_t>(column - 1);
  throw NexusFailure{66, t};
}

bool ReadNexusSequentialTaxon(NexusInput& in, std::string& line, long t) {
  const long nchar = NexusDeclaredCharacters;
  const RowName rn = TakeRowName(line);
  SetSequenceName(t, rn.name);
  std::size_t i = rn.scan;
  long column = 1;
  while (true) {
    const LineEnd e = ScanRow(in, line, i, t, column);
    if (e == LineEnd::Failed) return false;
    if (e == LineEnd::Semicolon) {
      if (column - 1 < nchar) ShortRow(t, column);
      if (t != NexusDeclaredTaxa) throw NexusFailure{67, t};
      return true;
    }
    if (e == LineEnd::Rest || column > nchar) return column - 1 == nchar;
    // More symbols are needed: the sequence goes on on the next lines.
    do {
      if (!in.ReadLine(line)) ShortRow(t, column);
    } while (line.empty());
    i = 0;
  }
}

// How an interleaved row ended: failed, at a ";" in taxon 1 (the matrix ends there), read, or
// read and closed by a ";" in the last taxon.
enum class RowEnd { Failed, MatrixEnd, Read, Closed };

// The row's symbols go on from `column`, which is left at the next column to fill. Block `k` (from
// 0) lists the taxa in the first block's order: the first block gives the names, and a later
// block's line that names a taxon must give that taxon's name, as names are kept (20 characters).
// A line that begins with ";" holds no name: the matrix ends there.
RowEnd ReadNexusInterleavedLine(NexusInput& in, std::string& line, long t, long& column, long k) {
  RowName rn = !line.empty() && line[0] == ';' ? RowName{} : TakeRowName(line);
  if (!rn.ended) {
    rn.name.clear();
    rn.scan = 0;
  }
  if (k == 0) {
    SetSequenceName(t, rn.name);
  } else if (rn.ended && !(SequenceNames(t) == FixedText20(rn.name))) {
    NexusRowName = rn.name;
    NexusRowBlock = static_cast<std::int32_t>(k + 1);
    throw NexusFailure{69, t};
  }
  const LineEnd e = ScanRow(in, line, rn.scan, t, column);
  if (e == LineEnd::Failed) return RowEnd::Failed;
  if (e == LineEnd::Semicolon) {
    if (t == 1) return RowEnd::MatrixEnd;
    if (t != NexusDeclaredTaxa) throw NexusFailure{67, t};
    return RowEnd::Closed;
  }
  return RowEnd::Read;
}

// After a block that leaves every taxon with NCHAR symbols and no ";" closing its last row: the
// next line with content must end the matrix (";"), end the block (END, the ";" left out) or begin
// the next block; anything else is one more block of rows, beyond NCHAR. `k` is the last block.
void EndAfterLastBlock(NexusInput& in, std::string& line, long k) {
  if (in.AtEnd()) return;
  std::string comments;
  ReadNexusLine(in, line, comments);
  if (line.empty() || line[0] == ';' || NexusBeginsWith(line, "END") || NexusBeginsWith(line, "BEGIN")) return;
  NexusRowBlock = static_cast<std::int32_t>(k + 2);
  throw NexusFailure{70, 1};
}

}  // namespace

bool ReadNexusMatrix(NexusInput& in, std::string& line, std::int16_t slot, const std::string& interleave) {
  const long ntax = NexusDeclaredTaxa;
  const long nchar = NexusDeclaredCharacters;
  // The matrix starts the gauge again from 1 %.
  if (GaugePercent() != 1) SetGaugePercent(1);
  g_table = MakeRowTable();
  struct Release {
    ~Release() {
      decltype(g_rows)().swap(g_rows);
      g_cells = nullptr;
    }
  } release;
  auto lay_out = [&] {
    std::vector<const char*> rows;
    for (long t = 1; t <= ntax; ++t) rows.push_back(&Cell(t, 1));
    LayOutSequenceRows(rows, nchar, FileSequenceMatrix);
  };
  if (interleave != "S") {
    g_rows.assign(static_cast<std::size_t>(ntax) * static_cast<std::size_t>(nchar), kNul);
    // Row t starts at (t - 1) * nchar: column c of taxon t is c + t * nchar - nchar - 1.
    g_site_step = 1;
    g_taxon_step = nchar;
    g_offset = nchar + 1;
    g_cells = g_rows.data();
  } else {
    FileSequenceMatrix.ReDim(nchar, ntax);
    g_site_step = ntax + 1;
    g_taxon_step = 1;
    g_offset = 0;
    g_cells = FileSequenceMatrix.Site(0);
  }
  std::string comments;
  if (interleave != "S") {
    for (long t = 1; t <= ntax; ++t) {
      if (!ReadNexusSequentialTaxon(in, line, t)) throw NexusFailure{64, t};
      RaiseMatrixGauge(static_cast<double>(t) / static_cast<double>(ntax) * 100.0);
      if (t < ntax) {
        comments.clear();
        ReadNexusLine(in, line, comments);
      }
    }
    lay_out();
    FileInterleaved(slot) = 0;
    FileBlockWidth(slot) = 60;
    return true;
  }

  // Each taxon's line of a block goes on from where that taxon's line of the block before ended,
  // so the blocks may differ in width (a file put together locus by locus). The block width kept
  // for writing is that of the first line. The matrix ends after the block that leaves every
  // taxon with NCHAR symbols, at a ";" that closes the last taxon's row, or at a ";" in the
  // place of taxon 1's line; a taxon still short of NCHAR there is named by its first empty
  // cell. While a taxon lacks symbols and no ";" has come, blocks are read on, so that a row too
  // long or too short in an earlier block is named where it shows.
  std::vector<long> next(static_cast<std::size_t>(ntax) + 1, 1);
  long k = 0, b = 0, t = 1, full = 0;
  while (true) {
    long& column = next[static_cast<std::size_t>(t)];
    const long start = column;
    const RowEnd r = ReadNexusInterleavedLine(in, line, t, column, k);
    if (r == RowEnd::Failed) throw NexusFailure{64, t};
    if (k == 0 && t == 1) {
      b = column - 1;
      // A first row with no symbol gives no block width to read the matrix by.
      if (b == 0 && r == RowEnd::MatrixEnd) throw NexusFailure{67, 1};
      if (b == 0) ShortRow(1, column);
    }
    if (r == RowEnd::MatrixEnd) break;
    if (start <= nchar && column > nchar) ++full;
    if (t < ntax) {
      ++t;
    } else {
      if (r == RowEnd::Closed) break;
      if (full == ntax) {
        EndAfterLastBlock(in, line, k);
        break;
      }
      t = 1;
      ++k;
    }
    comments.clear();
    ReadNexusLine(in, line, comments);
    if (t == 1) RaiseMatrixGauge(static_cast<double>(next[1] - 1) / static_cast<double>(nchar) * 100.0);
  }
  FileBlockWidth(slot) = b;
  FileInterleaved(slot) = 1;

  // The first sequence with a cell that no row filled.
  long missing = 0;
  for (long site = 1; site <= nchar && missing != 1; ++site) {
    const char* cells = FileSequenceMatrix.Site(site);
    const long upto = missing ? missing - 1 : ntax;
    for (long t = 1; t <= upto; ++t)
      if (cells[t] == kNul) {
        missing = t;
        break;
      }
  }
  if (missing) throw NexusFailure{65, missing};
  return true;
}

}  // namespace velmo
