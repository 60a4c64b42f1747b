#pragma once
// The text pieces every NEXUS file the program writes shares: the line end of the file, the line
// writer, the cell symbols of a matrix, the TaxSet and CharSet lines of a SETS block, the FORMAT
// command, the two ruler comments over a stretch of positions, the CODESET line and the program's
// own block. The whole-file writers build on these; a file written with them reads back through
// the program's NEXUS reader and through other NEXUS readers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/array.hpp"

namespace velmo {

class SafeFileWriter;

// Rows broken into lines: a line end after every `width` characters of a row, its first line
// already holding `phase` characters before the first cell (a name counted in the line). `gap`
// more bytes follow each line end before the row's next line (the other rows of a block when the
// lines are the blocks of an interleaved matrix).
struct CellLineBreaks {
  std::size_t width = 0;
  std::size_t phase = 0;
  std::string_view lineEnd;
  std::size_t gap = 0;
};

// The rows of a site-major matrix whose cells of a site share a cache line (a line's bytes): the
// layouts straight from the matrix take rows in groups of a multiple of it.
inline constexpr std::int32_t kCellRunRows = 64;

// A table of the symbol of every byte applied to 16 cells at once: each byte the table changes is
// compared with all 16 cells together, so the work is a few vector instructions per changed byte
// (none with the usual symbols), whatever the cells.
class CellSymbolRule {
 public:
  // The cells one Apply turns.
  static constexpr int kRun = 16;
  CellSymbolRule(const char* table, char match) noexcept;
  // The symbols of the 16 cells at c, into out (which may be c): each cell's from the table, but
  // the match symbol where keys (may be null) holds the same cell and that is neither a gap "-"
  // nor missing "?".
  void Apply(const unsigned char* c, const unsigned char* keys, unsigned char* out) const noexcept {
    constexpr int n = kRun;
    unsigned char cells[n], x[n];
    std::memcpy(cells, c, n);
    std::memcpy(x, c, n);
    for (int p = 0; p < changed_; ++p) {
      unsigned char from[n], to[n];
      std::memcpy(from, from_[p], n);
      std::memcpy(to, to_[p], n);
      for (int i = 0; i < n; ++i) x[i] = cells[i] == from[i] ? to[i] : x[i];
    }
    if (keys != nullptr) {
      unsigned char k[n];
      std::memcpy(k, keys, n);
      for (int i = 0; i < n; ++i) x[i] = ((cells[i] == k[i]) & (k[i] != '-') & (k[i] != '?')) ? match_ : x[i];
    }
    std::memcpy(out, x, n);
  }
  // The same over n >= 16 cells (keys and out alike), 16 at a time, the last run ending at the
  // last cell: the cells it shares with the run before are given the same symbols again, so out
  // must not overlap c.
  void ApplyAlong(const unsigned char* c, const unsigned char* keys, unsigned char* out, int n) const noexcept {
    for (int i = 0; i < n - kRun; i += kRun) Apply(c + i, keys != nullptr ? keys + i : nullptr, out + i);
    Apply(c + (n - kRun), keys != nullptr ? keys + (n - kRun) : nullptr, out + (n - kRun));
  }

 private:
  // The changed bytes and their symbols, each in all 16 places.
  unsigned char from_[256][kRun], to_[256][kRun];
  int changed_ = 0;
  unsigned char match_;
};

// How LayOutRowsDownColumns turns the cells of a site-major matrix into symbols.
struct CellRowWalk {
  const char* table = nullptr;       // the symbol of every byte
  char match = '.';                  // the symbol of a cell equal to its site's reference cell
  const char* references = nullptr;  // per listed site, the reference cell (null: no match symbol);
                                     // a gap or missing reference gives no match symbol
  std::int32_t reference = 0;        // the row that keeps its own symbols (0: none)
  const char* blank = nullptr;       // per listed site, nonzero: a gap in every row (may be null)
  CellLineBreaks lines;              // the rows broken into lines (width 0: one line)
};

// The symbols of the rows rows[0..count-1] (ascending, 1..m.Sequences()) of m at the nsites listed
// sites: the o-th row's i-th cell goes to out + o * stride + i + (phase + i) / width *
// (lineEnd.size() + gap) (the line ends before it, and the bytes between lines, are the
// caller's). The sites go about a thousand at a time down all the rows a short run at a time:
// each run's cells are copied from the columns, turned into symbols where they lie and stored row
// by row, a stretch between line ends at a time; no cell costs a read of its own across the
// matrix.
void LayOutRowsDownColumns(const SiteMatrix<char>& m, const std::int32_t* sites, std::int32_t nsites,
                           const std::int32_t* rows, std::int32_t count, const CellRowWalk& walk, char* out,
                           std::size_t stride);

// The program's version as files name it.
inline constexpr std::string_view kNexusProgramVersion = "Ver. 1.00.0";

// The line end of the file slot's setting: 2 CR, 3 LF, anything else CR LF.
[[nodiscard]] std::string NexusLineEnd(std::int16_t slot);
// Appends lineEnd to text (the caller's text changes) and writes it as bytes.
void PutLine(SafeFileWriter& file, std::string& text, std::string_view lineEnd);
// Writes text and lineEnd, leaving the caller's text as it was.
void PutLineCopy(SafeFileWriter& file, std::string_view text, std::string_view lineEnd);

// The symbol of a matrix cell under the slot's settings, row 1 being the reference row: "-" the
// gap symbol, "?" the missing symbol, a cell equal to the reference in another row the match
// symbol when it is in use, "T" of an RNA file "U", any other cell itself. Left in out too.
std::string GetNexusCellSymbol(char cell, char reference, std::string& out, std::int16_t slot, std::int32_t row);

// The same rules, read once from the slot's settings, for writers that turn many cells.
class NexusCellSymbols {
 public:
  explicit NexusCellSymbols(std::int16_t slot);
  // The cells as stored but "?" as `missing`: no match symbol, no "U" (the flat data files).
  [[nodiscard]] static NexusCellSymbols Stored(char missing) noexcept {
    NexusCellSymbols s;
    s.missing_ = missing;
    return s;
  }
  [[nodiscard]] char Symbol(char cell, char reference, bool first_row) const noexcept {
    if (cell == '-') return gap_;
    if (cell == '?') return missing_;
    if (!first_row && use_match_ && cell == reference) return match_;
    if (rna_ && cell == 'T') return 'U';
    return cell;
  }
  // The symbols of rows first..last (first >= 1) at count sites of a site-major matrix: row r at
  // the i-th of the sites goes to out[(r - first) * stride + i], laid out by
  // LayOutRowsDownColumns.
  void FillRows(const SiteMatrix<char>& m, const std::int32_t* sites, std::int32_t count, std::int32_t first,
                std::int32_t last, char* out, std::size_t stride) const;
  // The same with the rows broken into lines as they stand in a file: the i-th site's cell goes
  // to i + (phase + i) / width * lineEnd.size() from the row's start, after the line ends
  // before it. The line ends themselves are the caller's (the rows' bytes between the lines).
  // references, when given, holds row 1's cell of each listed site, read once by a caller that
  // fills many groups of rows.
  void FillRows(const SiteMatrix<char>& m, const std::int32_t* sites, std::int32_t count, std::int32_t first,
                std::int32_t last, char* out, std::size_t stride, const CellLineBreaks& lines,
                const char* references = nullptr) const;

 private:
  NexusCellSymbols() = default;
  char gap_ = '-';
  char missing_ = '?';
  char match_ = '.';
  bool use_match_ = false;
  bool rna_ = false;
};

// The members of a set, in member order, that have a new number above 0 (newNumber indexed by
// data-file sequence number), as a range list of those numbers. Error 5 when none has one.
[[nodiscard]] std::string FormatTaxSetMembers(std::int16_t set, const Array1<std::int32_t>& newNumber);
// "   TaxSet name = members;" per set with an included member, the taxa numbered as the included
// sequences in file order; lines joined by sep, "" when no set qualifies.
[[nodiscard]] std::string FormatNexusTaxSets(std::string_view sep);
// For files made from the analysed set 1: as FormatNexusTaxSets when ChosenSet1 is 0; otherwise
// only the chosen set, its included members numbered 1, 2, ... in member order.
[[nodiscard]] std::string FormatNexusTaxSetsForGenerated(std::string_view sep);

// The places i (ascending) whose positions(i) is a site of character set `set`; positions holds,
// from index 1, the ascending alignment sites written to a file. result gets elements 1 to k (k 0:
// element 0 alone).
void FindPlacesInCharacterSet(std::int16_t set, const Array1<std::int32_t>& positions, Array1<std::int32_t>& result);
// "   CharSet name = places;" per character set with at least one place; lines joined by sep.
[[nodiscard]] std::string FormatNexusCharSetsForPositions(const Array1<std::int32_t>& positions, std::string_view sep);

// "   CharSet name = sites;" per character set, its sites as a range list; a set without a site
// is written "   CharSet name = ;" (an empty set, as NEXUS readers take it). Lines joined by sep.
[[nodiscard]] std::string FormatNexusCharSets(std::string_view sep);
// As FormatNexusCharSetsForPositions, the places mirrored in the region first by
// ReversePositionList: for the reverse complement, whose place 1 is the region's last site.
[[nodiscard]] std::string FormatNexusCharSetsReversed(const Array1<std::int32_t>& positions, std::string_view sep);
// result(n - i + 1) = RegionEnd - RegionStart + 2 - places(i), i = 1..n: an ascending list of
// places of the region stays ascending.
void ReversePositionList(const Array1<std::int32_t>& places, Array1<std::int32_t>& result);

// The symbol of a cell at a site known to hold no gap or missing cell: the match symbol for a
// cell equal to the reference in a later row when it is in use, "U" for "T" of an RNA file.
std::string NexusBaseSymbol(char cell, char reference, std::string& out, std::int16_t slot, std::int32_t row);
// GetNexusCellSymbol, except that with AnalysisOptionA 1 and AnalysisOptionB 2 every cell of a
// class-5 site becomes the gap symbol.
std::string NexusCellSymbolForSiteClass(std::int16_t siteClass, char cell, char reference, std::string& out,
                                        std::int16_t slot, std::int32_t row);
// "?" becomes "N"; every other cell, "-" included, stays. Only cell is read.
std::string MissingToNKeepGap(char cell, char reference, std::string& out, std::int16_t slot, std::int32_t row);
[[nodiscard]] char MissingToN(char cell) noexcept;

// The body of a CODONPOSSET command for sites first..last, numbered from 1 at first: the
// noncoding list "      N:" and the lists "      1:" to "      3:" of the sites that hold each
// codon position (runs of every third site as "a-b\3"), the lists present joined by "," + sep.
// "" when the file has no coding regions.
[[nodiscard]] std::string FormatCodonPositionSets(std::string_view sep, std::int32_t first, std::int32_t last);

// A text put inside a bracketed comment: "[" and "]" become "(" and ")", since NEXUS comments
// nest and a bracket would end the comment early or swallow the rest of the file.
[[nodiscard]] std::string NexusCommentSafe(std::string text);

// "FORMAT DATATYPE=DNA  MISSING=? GAP=-[ MATCHCHAR=.][ INTERLEAVE ];" from the slot's settings.
[[nodiscard]] std::string FormatNexusFormatCommand(std::int16_t slot, bool interleaved);
// The numbering and the marking ruler comments over positions first..last, for a name column of
// width nameWidth: "[" + nameWidth + 1 blanks + one column per position + "]". A multiple of 10
// is written with its last digit in its column; digits that would overwrite the "[" are dropped.
[[nodiscard]] std::pair<std::string, std::string> FormatNexusRulerLines(long nameWidth, std::int32_t first,
                                                                         std::int32_t last);
// "   CODESET * UNTITLED = " + the NEXUS name of the genetic code + ": all;".
[[nodiscard]] std::string FormatNexusCodesetLine(std::int16_t geneticCode);
// The five lines of the program's own block for the slot's genome and chromosomal location.
[[nodiscard]] std::vector<std::string> FormatNexusProgramBlock(std::int16_t slot);
// Today's date as the files' head comments write it, "mmm d, yyyy".
[[nodiscard]] std::string NexusDateText();

}  // namespace velmo
