#include "data/nexus_text.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/analysed_sets.hpp"
#include "data/cell_square.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code_names.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "data/range_list.hpp"
#include "platform/clock.hpp"
#include "platform/error.hpp"
#include "platform/text_file.hpp"

namespace velmo {
namespace {

char FirstChar(const FixedText1& t, char fallback) {
  const std::string s = t.str();
  return s.empty() ? fallback : s.front();
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += sep;
    out += lines[i];
  }
  return out;
}

// The included sequences of the file numbered 1, 2, ... in file order (0 for an excluded one).
Array1<std::int32_t> NumberIncludedInFileOrder() {
  Array1<std::int32_t> number(FileNumSequences);
  std::int32_t next = 0;
  for (long q = 1; q <= FileNumSequences; ++q)
    if (q <= SequenceIncluded.Upper() && SequenceIncluded[q]) number[q] = ++next;
  return number;
}

bool HasNumberedMember(const PoblacionSecuencias& set, const Array1<std::int32_t>& number) {
  for (std::int32_t m = 1; m <= set.max(); ++m) {
    const std::int32_t q = set.secuencia(m);
    if (q >= 1 && q <= number.Upper() && number[q] > 0) return true;
  }
  return false;
}

std::string TaxSetLine(std::int16_t set, const Array1<std::int32_t>& number) {
  return "   TaxSet " + SequenceSets[set].nombre() + " = " + FormatTaxSetMembers(set, number) + ";";
}

// Sixteen cells at once (a comparison gives -1 in each equal lane, 0 elsewhere).
constexpr std::int32_t kLanes = kCellSquare;
// The squares of a tile (side by side), and the bytes of a cache line.
constexpr std::int32_t kTileSquares = 16;
constexpr std::int32_t kLine = 64;

// Asks for the cache line holding p in the second-level cache, without waiting for it.
inline void PrefetchToSecondCache(const char* p) noexcept { __builtin_prefetch(p, 0, 2); }

}  // namespace

std::string NexusLineEnd(std::int16_t slot) {
  const std::int16_t e = slot >= 0 && slot <= FileLineEnding.Upper() ? FileLineEnding[slot] : 1;
  if (e == 2) return "\r";
  if (e == 3) return "\n";
  return "\r\n";
}

void PutLine(SafeFileWriter& file, std::string& text, std::string_view lineEnd) {
  text += lineEnd;
  file.Write(text);
}

void PutLineCopy(SafeFileWriter& file, std::string_view text, std::string_view lineEnd) {
  std::string line;
  line.reserve(text.size() + lineEnd.size());
  line.append(text);
  PutLine(file, line, lineEnd);
}

NexusCellSymbols::NexusCellSymbols(std::int16_t slot)
    : gap_(FirstChar(FileGapChar[slot], '-')),
      missing_(FirstChar(FileMissingChar[slot], '?')),
      match_(FirstChar(FileMatchChar[slot], '.')),
      use_match_(FileUseMatchChar[slot] == 1),
      rna_(FileIsRna[slot] == 1) {}

void NexusCellSymbols::FillRows(const SiteMatrix<char>& m, const std::int32_t* sites, std::int32_t count,
                                std::int32_t first, std::int32_t last, char* out, std::size_t stride) const {
  Fill<0>(m, sites, count, first, last, out, stride, {}, nullptr);
}

void NexusCellSymbols::FillRows(const SiteMatrix<char>& m, const std::int32_t* sites, std::int32_t count,
                                std::int32_t first, std::int32_t last, char* out, std::size_t stride,
                                const CellLineBreaks& lines, const char* references) const {
  // No width or no line end: one line. Lines shorter than a square or line ends of other lengths
  // are stored cell by cell in the squares a break cuts.
  if (lines.width == 0 || lines.lineEnd.empty()) {
    Fill<0>(m, sites, count, first, last, out, stride, {}, references);
  } else if (lines.width >= static_cast<std::size_t>(kLanes) && lines.lineEnd.size() == 1) {
    Fill<1>(m, sites, count, first, last, out, stride, lines, references);
  } else if (lines.width >= static_cast<std::size_t>(kLanes) && lines.lineEnd.size() == 2) {
    Fill<2>(m, sites, count, first, last, out, stride, lines, references);
  } else {
    Fill<-1>(m, sites, count, first, last, out, stride, lines, references);
  }
}

namespace {

// -1 in the lanes below k (k from -16 to 32), 0 in the others.
CellVector LanesBelow(int k) noexcept {
  static const auto table = [] {
    std::array<signed char, 64> t{};
    for (int x = 0; x < 32; ++x) t[static_cast<std::size_t>(x)] = -1;
    return t;
  }();
  CellVector v;
  std::memcpy(&v, table.data() + 32 - k, sizeof v);
  return v;
}

// Lane j holds lane j - G of v, or lane j + G: the whole vector shifted by G bytes (zeros come
// in, in lanes the callers mask off).
template <int G>
CellVector LanesUp(CellVector v) noexcept {
  const CellVector zero{};
  if constexpr (G == 1)
    return __builtin_shufflevector(v, zero, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14);
  else
    return __builtin_shufflevector(v, zero, 16, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13);
}
template <int G>
CellVector LanesDown(CellVector v) noexcept {
  const CellVector zero{};
  if constexpr (G == 1)
    return __builtin_shufflevector(v, zero, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  else
    return __builtin_shufflevector(v, zero, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16);
}

}  // namespace

template <int G>
void NexusCellSymbols::Fill(const SiteMatrix<char>& m, const std::int32_t* sites, std::int32_t count,
                            std::int32_t first, std::int32_t last, char* out, std::size_t stride,
                            const CellLineBreaks& lines, const char* references) const {
  if (first > last || count < 1) return;
  if (first < 1 || last > m.Sequences()) RaiseError(kErrSubscript);
  // Where the i-th listed site's cell goes in its row: past a line end after every `width`
  // characters of the line, the first line already holding `phase` of them.
  const std::size_t width = lines.width, phase = lines.phase % std::max<std::size_t>(width, 1);
  const std::size_t breakBytes = lines.lineEnd.size();
  const auto place = [&](std::size_t i) -> std::size_t {
    if constexpr (G == 0)
      return i;
    else
      return i + (phase + i) / width * breakBytes;
  };
  // The line end in the lanes from s on (s from -G to 16), for a square a break cuts.
  std::array<signed char, 48> endAt{};
  if constexpr (G > 0) std::memcpy(endAt.data() + 16, lines.lineEnd.data(), G);
  const auto lineEndFrom = [&endAt](int s) {
    CellVector v;
    std::memcpy(&v, endAt.data() + 16 - s, sizeof v);
    return v;
  };
  // A square of 16 rows may read past the last of them where the matrix goes on (the next
  // site's column): the cells beyond `last` are turned but not stored.
  const char* const end = m.Site(m.Sites()) + m.Sequences() + 1;
  // The rules of Symbol as selections applied in reverse order of precedence, so that the last
  // one that holds decides, as the first test that holds does there. A site whose reference cell
  // is a gap or missing gives no match symbol (a cell equal to it keeps its own symbol), so the
  // match selection can come last. A selection that changes no cell is left out: with the usual
  // symbols only the match selection is made, in the flat files only the missing one.
  const bool map_t = rna_, map_missing = missing_ != '?', map_gap = gap_ != '-';
  const CellVector t = SplatCell('T'), t_symbol = SplatCell(rna_ ? 'U' : 'T');
  const CellVector query = SplatCell('?'), missing = SplatCell(missing_);
  const CellVector dash = SplatCell('-'), gap = SplatCell(gap_), match = SplatCell(match_);
  // The squares are taken a tile of up to kTileSquares side by side at a time, and the tile's
  // rows 16 at a time: each row's cells of the tile are stored in one stretch while its lines
  // are in the nearest cache, and each column's run of the rows is read down in order.
  struct Square {
    const char* columns[kLanes];
    char refs[kLanes];
    std::size_t places[kLanes];
    CellVector match_on[kLanes], ref[kLanes];
    const char* farthest;
    std::size_t at;
    std::int32_t ni;
    int before;
    bool run, whole;
  };
  Square squares[kTileSquares];
  CellVector v[kLanes];
  const std::int32_t tileSites = kTileSquares * kLanes;
  for (std::int32_t t0 = 0; t0 < count; t0 += tileSites) {
    const std::int32_t nt = (std::min(tileSites, count - t0) + kLanes - 1) / kLanes;
    for (std::int32_t b = 0; b < nt; ++b) {
      Square& q = squares[b];
      const std::int32_t i0 = t0 + b * kLanes;
      q.ni = std::min(kLanes, count - i0);
      // A short last square repeats its first site in the lanes past its end, which are not
      // stored.
      for (std::int32_t i = 0; i < kLanes; ++i) {
        q.columns[i] = m.Site(sites[i0 + (i < q.ni ? i : 0)]);
        q.refs[i] = references != nullptr ? references[i0 + (i < q.ni ? i : 0)] : q.columns[i][1];
        q.ref[i] = SplatCell(q.refs[i]);
        q.match_on[i] = SplatCell(use_match_ && q.refs[i] != '-' && q.refs[i] != '?' ? -1 : 0);
      }
      q.farthest = q.columns[0];
      for (std::int32_t i = 1; i < kLanes; ++i) q.farthest = std::max(q.farthest, q.columns[i]);
      // The square's first cell in its row and the cells before the next line end (a break
      // inside the square when fewer than 16). Stored as one run of ni bytes when no break falls
      // among them; a full square a break cuts by two stores; else cell by cell.
      q.at = place(static_cast<std::size_t>(i0));
      q.before = kLanes;
      if constexpr (G != 0)
        q.before =
            static_cast<int>(std::min<std::size_t>(kLanes, width - (phase + static_cast<std::size_t>(i0)) % width));
      q.run = q.before >= q.ni;
      q.whole = q.run || (q.ni == kLanes && G > 0);
      if (!q.whole)
        for (std::int32_t i = 0; i < q.ni; ++i) q.places[i] = place(static_cast<std::size_t>(i0 + i)) - q.at;
    }
    // The next tile's runs lie far apart in memory and its rows' lines are not in the cache:
    // while this tile is turned, ask for them a share at each step, the runs into the second
    // cache (the step before a run is read asks for its line in the first), the lines of these
    // rows that the next tile stores into the first, for writing.
    const std::int32_t nextTile = t0 + tileSites;
    const std::int32_t nextCols = std::max(0, std::min(tileSites, count - nextTile));
    const std::int32_t steps = (last - first) / kLanes + 1;
    const std::int32_t per = (nextCols + steps - 1) / steps;
    const std::size_t from = nextCols > 0 ? place(static_cast<std::size_t>(nextTile)) : 0;
    const std::size_t to = nextCols > 0 ? place(static_cast<std::size_t>(nextTile + nextCols - 1)) + 1 : 0;
    std::int32_t step = 0;
    for (std::int32_t r0 = first; r0 <= last; r0 += kLanes, ++step) {
      const std::int32_t nr = std::min(kLanes, last - r0 + 1);
      if (nextCols > 0) {
        for (std::int32_t j = step * per; j < std::min(nextCols, (step + 1) * per); ++j) {
          const char* next = m.Site(sites[nextTile + j]);
          if (references == nullptr || first == 1) PrefetchToSecondCache(next + 1);
          for (std::int32_t r = first; r < last; r += kLine) PrefetchToSecondCache(next + r);
          PrefetchToSecondCache(next + last);
        }
        for (std::int32_t r = 0; r < nr; ++r) {
          const char* row = out + static_cast<std::size_t>(r0 - first + r) * stride;
          const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(row + to);
          for (std::uintptr_t line = reinterpret_cast<std::uintptr_t>(row + from) & ~std::uintptr_t{kLine - 1}; line < end;
               line += kLine)
            __builtin_prefetch(reinterpret_cast<const void*>(line), 1, 3);
        }
      }
      for (std::int32_t b = 0; b < nt; ++b) {
        Square& q = squares[b];
        const std::int32_t ni = q.ni;
        char* rows = out + static_cast<std::size_t>(r0 - first) * stride + q.at;
        if (nr < kLanes && q.farthest + r0 + kLanes > end) {  // the matrix's last rows: cell by cell
          const std::size_t i0 = static_cast<std::size_t>(t0 + b * kLanes);
          for (std::int32_t r = 0; r < nr; ++r)
            for (std::int32_t i = 0; i < ni; ++i)
              rows[static_cast<std::size_t>(r) * stride + (place(i0 + static_cast<std::size_t>(i)) - q.at)] =
                  Symbol(q.columns[i][r0 + r], q.refs[i], r0 + r == 1);
          continue;
        }
        // Down the columns, ask for the line after the one being read.
        if (((r0 - first) & (kLine - 1)) == 0 && r0 + kLine + kLanes <= last)
          for (std::int32_t i = 0; i < kLanes; ++i) __builtin_prefetch(q.columns[i] + r0 + kLine + kLanes);
        for (std::int32_t i = 0; i < kLanes; ++i) {
          CellVector c;
          std::memcpy(&c, q.columns[i] + r0, sizeof c);
          CellVector x = c;
          if (map_t) x = PickCells(c == t, t_symbol, x);
          if (map_missing) x = PickCells(c == query, missing, x);
          if (map_gap) x = PickCells(c == dash, gap, x);
          if (use_match_) x = PickCells((c == q.ref[i]) & q.match_on[i], match, x);
          v[i] = x;
          if (r0 == 1) v[i][0] = Symbol(q.refs[i], q.refs[i], true);  // the reference row itself
        }
        // Lane k of site i becomes lane i of row k.
        TurnCellSquare(v);
        if (!q.whole) {
          for (std::int32_t r = 0; r < nr; ++r)
            for (std::int32_t i = 0; i < ni; ++i) rows[static_cast<std::size_t>(r) * stride + q.places[i]] = v[r][i];
        } else if (q.run && ni == kLanes) {
          for (std::int32_t r = 0; r < nr; ++r)
            std::memcpy(rows + static_cast<std::size_t>(r) * stride, &v[r], sizeof v[r]);
        } else if (q.run) {
          for (std::int32_t r = 0; r < nr; ++r)
            std::memcpy(rows + static_cast<std::size_t>(r) * stride, &v[r], static_cast<std::size_t>(ni));
        } else if constexpr (G > 0) {
          // A line end after `before` cells: the 16 + G bytes from the square's first cell are
          // the cells below it, the line end and the rest, stored as their first 16 bytes and
          // their last 16 (which agree where they overlap).
          const int before = q.before;
          const CellVector headCells = LanesBelow(before), headEnd = LanesBelow(before + G);
          const CellVector tailCells = LanesBelow(before - G);
          const CellVector endInHead = lineEndFrom(before), endInTail = lineEndFrom(before - G);
          for (std::int32_t r = 0; r < nr; ++r) {
            const CellVector head =
                PickCells(headCells, v[r], PickCells(headEnd, endInHead, LanesUp<G>(v[r])));
            const CellVector rest =
                PickCells(tailCells, LanesDown<G>(v[r]), PickCells(headCells, endInTail, v[r]));
            char* p = rows + static_cast<std::size_t>(r) * stride;
            std::memcpy(p, &head, sizeof head);
            std::memcpy(p + G, &rest, sizeof rest);
          }
        }
      }
    }
  }
}

std::string GetNexusCellSymbol(char cell, char reference, std::string& out, std::int16_t slot, std::int32_t row) {
  out = std::string(1, NexusCellSymbols(slot).Symbol(cell, reference, row == 1));
  return out;
}

std::string FormatTaxSetMembers(std::int16_t set, const Array1<std::int32_t>& newNumber) {
  const PoblacionSecuencias& s = SequenceSets[set];
  std::vector<std::int32_t> kept;
  for (std::int32_t m = 1; m <= s.max(); ++m) {
    const std::int32_t q = s.secuencia(m);
    if (q >= 1 && q <= newNumber.Upper() && newNumber[q] > 0) kept.push_back(newNumber[q]);
  }
  Array1<std::int32_t> items(static_cast<long>(kept.size()));
  for (std::size_t i = 0; i < kept.size(); ++i) items[static_cast<long>(i) + 1] = kept[i];
  return FormatRangeList(items);
}

std::string FormatNexusTaxSets(std::string_view sep) {
  const Array1<std::int32_t> number = NumberIncludedInFileOrder();
  std::vector<std::string> lines;
  for (long k = 1; k <= SequenceSets.Upper(); ++k)
    if (HasNumberedMember(SequenceSets[k], number)) lines.push_back(TaxSetLine(static_cast<std::int16_t>(k), number));
  return JoinLines(lines, sep);
}

std::string FormatNexusTaxSetsForGenerated(std::string_view sep) {
  if (ChosenSet1 < 1) return FormatNexusTaxSets(sep);
  const PoblacionSecuencias& set = SequenceSets[ChosenSet1];
  Array1<std::int32_t> number(FileNumSequences);
  std::int32_t next = 0;
  for (std::int32_t m = 1; m <= set.max(); ++m) {
    const std::int32_t q = set.secuencia(m);
    if (q >= 1 && q <= FileNumSequences && q <= SequenceIncluded.Upper() && SequenceIncluded[q] && number[q] == 0)
      number[q] = ++next;
  }
  if (!HasNumberedMember(set, number)) return {};
  return TaxSetLine(ChosenSet1, number);
}

void FindPlacesInCharacterSet(std::int16_t set, const Array1<std::int32_t>& positions, Array1<std::int32_t>& result) {
  const Array1<std::int32_t>& sites = DomainSets[set].Sites;
  std::vector<std::int32_t> places;
  const long n_sites = sites.Upper();
  if (n_sites >= 1) {
    long j = 1;
    // The positions ascend: those below the set's first site are passed over at once.
    const std::int32_t* begin = positions.Upper() >= 1 ? &positions[1] : nullptr;
    const long skipped = begin ? std::lower_bound(begin, begin + positions.Upper(), sites[1]) - begin : 0;
    for (long i = 1 + skipped; i <= positions.Upper(); ++i) {
      const std::int32_t p = positions[i];
      if (p > sites[n_sites]) break;
      while (j <= n_sites && sites[j] < p) ++j;
      if (j > n_sites) break;
      if (sites[j] == p) {
        places.push_back(static_cast<std::int32_t>(i));
        ++j;
      }
    }
  }
  result.ReDim(static_cast<long>(places.size()));
  for (std::size_t i = 0; i < places.size(); ++i) result[static_cast<long>(i) + 1] = places[i];
}

std::string FormatNexusCharSetsForPositions(const Array1<std::int32_t>& positions, std::string_view sep) {
  std::vector<std::string> lines;
  Array1<std::int32_t> places;
  for (long k = 1; k <= DomainSets.Upper(); ++k) {
    FindPlacesInCharacterSet(static_cast<std::int16_t>(k), positions, places);
    if (places.Upper() < 1) continue;
    lines.push_back("   CharSet " + DomainSets[k].Name + " = " + FormatRangeList(places) + ";");
  }
  return JoinLines(lines, sep);
}

std::string FormatNexusCharSets(std::string_view sep) {
  std::vector<std::string> lines;
  for (long k = 1; k <= DomainSets.Upper(); ++k) {
    const CharacterSet& set = DomainSets[k];
    lines.push_back("   CharSet " + set.Name + " = " + (set.Sites.Upper() >= 1 ? FormatRangeList(set.Sites) : "") + ";");
  }
  return JoinLines(lines, sep);
}

void ReversePositionList(const Array1<std::int32_t>& places, Array1<std::int32_t>& result) {
  const long n = places.Upper();
  result.ReDim(n);
  const std::int64_t mirror = static_cast<std::int64_t>(RegionEnd) - RegionStart + 2;
  for (long i = 1; i <= n; ++i) result[n - i + 1] = static_cast<std::int32_t>(mirror - places[i]);
}

std::string FormatNexusCharSetsReversed(const Array1<std::int32_t>& positions, std::string_view sep) {
  std::vector<std::string> lines;
  Array1<std::int32_t> places, mirrored;
  for (long k = 1; k <= DomainSets.Upper(); ++k) {
    FindPlacesInCharacterSet(static_cast<std::int16_t>(k), positions, places);
    if (places.Upper() < 1) continue;
    ReversePositionList(places, mirrored);
    lines.push_back("   CharSet " + DomainSets[k].Name + " = " + FormatRangeList(mirrored) + ";");
  }
  return JoinLines(lines, sep);
}

std::string NexusBaseSymbol(char cell, char reference, std::string& out, std::int16_t slot, std::int32_t row) {
  char c = cell;
  if (row != 1 && FileUseMatchChar[slot] == 1 && cell == reference)
    c = FirstChar(FileMatchChar[slot], '.');
  else if (FileIsRna[slot] == 1 && cell == 'T')
    c = 'U';
  out = std::string(1, c);
  return out;
}

std::string NexusCellSymbolForSiteClass(std::int16_t siteClass, char cell, char reference, std::string& out,
                                        std::int16_t slot, std::int32_t row) {
  if (siteClass == 5 && AnalysisOptionA == 1 && AnalysisOptionB == 2) {
    out = std::string(1, FirstChar(FileGapChar[slot], '-'));
    return out;
  }
  return GetNexusCellSymbol(cell, reference, out, slot, row);
}

std::string MissingToNKeepGap(char cell, char, std::string& out, std::int16_t, std::int32_t) {
  out = std::string(1, MissingToN(cell));
  return out;
}

char MissingToN(char cell) noexcept { return cell == '?' ? 'N' : cell; }

std::string FormatCodonPositionSets(std::string_view sep, std::int32_t first, std::int32_t last) {
  if (FileCodingRegionsDefined[FileSlot()] != 1 || last < first) return {};
  const auto p = [](std::int32_t s) -> std::int16_t {
    return s >= 1 && s <= SiteCodonPosition.Upper() ? SiteCodonPosition[s] : 0;
  };
  const auto r = [first](std::int64_t s) { return std::to_string(s - first + 1); };
  std::vector<std::string> lists;
  std::string noncoding;
  for (std::int32_t s = first; s <= last; ++s) {
    if (p(s) != 0) continue;
    std::int32_t b = s;
    while (b < last && p(b + 1) == 0) ++b;
    noncoding += " " + r(s);
    if (b > s) noncoding += "-" + r(b);
    s = b;
  }
  if (!noncoding.empty()) lists.push_back("      N:" + noncoding);
  for (std::int16_t k = 1; k <= 3; ++k) {
    std::string items;
    for (std::int64_t v = first; v <= last;) {
      if (p(static_cast<std::int32_t>(v)) != k) {
        ++v;
        continue;
      }
      std::int64_t i = 1;
      while (v + 2 < last && p(static_cast<std::int32_t>(v + 1)) != k && p(static_cast<std::int32_t>(v + 2)) != k &&
             p(static_cast<std::int32_t>(v + 3)) == k) {
        v += 3;
        ++i;
      }
      if (i == 1)
        items += " " + r(v);
      else
        items += " " + r(v - 3 * (i - 1)) + "-" + r(v) + "\\3";
      if (last - v == 1 || last - v == 2) {
        for (std::int64_t s = v + 1; s <= last; ++s)
          if (p(static_cast<std::int32_t>(s)) == k) items += " " + r(s);
        break;
      }
      ++v;
    }
    if (!items.empty()) lists.push_back("      " + std::to_string(k) + ":" + items);
  }
  std::string sepComma = "," + std::string(sep);
  return JoinLines(lists, sepComma);
}

std::string NexusCommentSafe(std::string text) {
  for (char& c : text) {
    if (c == '[') c = '(';
    if (c == ']') c = ')';
  }
  return text;
}

std::string FormatNexusFormatCommand(std::int16_t slot, bool interleaved) {
  std::string f = "FORMAT DATATYPE=";
  f += FileIsRna[slot] != 0 ? "RNA " : "DNA ";
  f += " MISSING=" + FileMissingChar[slot].str() + " GAP=" + FileGapChar[slot].str();
  if (FileUseMatchChar[slot] == 1) f += " MATCHCHAR=" + FileMatchChar[slot].str();
  if (interleaved) f += " INTERLEAVE ";
  f += ";";
  return f;
}

std::pair<std::string, std::string> FormatNexusRulerLines(long nameWidth, std::int32_t first, std::int32_t last) {
  const long lead = nameWidth + 1;
  const long columns = last >= first ? static_cast<long>(last - first) + 1 : 0;
  std::string numbers(static_cast<std::size_t>(1 + lead + columns), ' ');
  std::string marks(numbers.size(), ' ');
  numbers[0] = marks[0] = '[';
  // The first multiple of 10 at or after `first`.
  std::int32_t s = first % 10 == 0 ? first : first + (10 - first % 10);
  for (; s <= last; s += 10) {
    const long column = 1 + lead + (s - first);
    marks[static_cast<std::size_t>(column)] = '*';
    const std::string digits = std::to_string(s);
    for (long d = 0; d < static_cast<long>(digits.size()); ++d) {
      const long at = column - d;
      if (at < 1) break;  // never over the opening bracket
      numbers[static_cast<std::size_t>(at)] = digits[digits.size() - 1 - static_cast<std::size_t>(d)];
    }
  }
  numbers += ']';
  marks += ']';
  return {numbers, marks};
}

std::string FormatNexusCodesetLine(std::int16_t geneticCode) {
  const long code = geneticCode >= 0 && geneticCode <= GeneticCodeNames.Sites() ? geneticCode : 1;
  return "   CODESET * UNTITLED = " + GeneticCodeNames(code, 3) + ": all;";
}

std::vector<std::string> FormatNexusProgramBlock(std::int16_t slot) {
  const long loc = FileChromosomalLocation[slot];
  const std::string keyword =
      loc >= 0 && loc <= ChromosomalLocationNames.Sites() ? ChromosomalLocationNames(loc, 1) : "Autosome";
  return {"BEGIN Velmo;", std::string("   Genome= ") + (FileHaploid[slot] != 0 ? "Haploid" : "Diploid") + ";",
          "   ChromosomalLocation= " + keyword + ";", "   Velmoversion= " + std::string(kNexusProgramVersion) + ";",
          "END;"};
}

std::string NexusDateText() { return FormatDateTime(Now(), "mmm d, yyyy"); }

}  // namespace velmo
