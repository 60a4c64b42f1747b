#include "data/nexus_text.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// One square of a tile: its sites' columns and row 1's cells, and where its cells go in a row.
struct TileSquare {
  const char* columns[kLanes];
  char refs[kLanes];
  std::size_t places[kLanes];  // each cell's place from the square's first, when stored one by one
  CellVector match_on[kLanes], ref[kLanes];
  const char* farthest;  // the column lying last in memory
  std::size_t at;        // the square's first cell in its row
  std::int32_t ni;       // its sites: 16 but in a short last square
  int before;            // its cells before the next line end
  bool run, whole;
};

// What the walks down a tile's rows share: where each cell goes, the rule's selections, the
// rows to fill.
template <int G>
struct RowLayout {
  const NexusCellSymbols* symbols;
  std::size_t width, phase, breakBytes;
  // The line end in the lanes from 16 on, for a square a break cuts.
  std::array<signed char, 48> endAt;
  bool map_t, map_missing, map_gap, use_match;
  CellVector t, t_symbol, query, missing, dash, gap, match;
  const char* end;  // one past the matrix's last cell
  std::int32_t first, last;
  char* out;
  std::size_t stride;
  const char* references;

  // Where the i-th listed site's cell goes in its row: past a line end after every `width`
  // characters of the line, the first line already holding `phase` of them.
  [[nodiscard]] std::size_t Place(std::size_t i) const noexcept {
    if constexpr (G == 0)
      return i;
    else
      return i + (phase + i) / width * breakBytes;
  }
  // The line end in the lanes from s on (s from -G to 16).
  [[nodiscard]] CellVector LineEndFrom(int s) const noexcept {
    CellVector v;
    std::memcpy(&v, endAt.data() + 16 - s, sizeof v);
    return v;
  }
};

// The squares of the tile of sites from t0 (up to kTileSquares of them, the last maybe short);
// gives their number.
template <int G>
[[gnu::always_inline]] inline std::int32_t SetUpTile(const RowLayout<G>& L, const SiteMatrix<char>& m,
                                                     const std::int32_t* sites, std::int32_t count, std::int32_t t0,
                                                     TileSquare* squares) {
  const std::int32_t tileSites = kTileSquares * kLanes;
  const std::int32_t nt = (std::min(tileSites, count - t0) + kLanes - 1) / kLanes;
  const bool use_match = L.use_match;
  for (std::int32_t b = 0; b < nt; ++b) {
    TileSquare& q = squares[b];
    const std::int32_t i0 = t0 + b * kLanes;
    q.ni = std::min(kLanes, count - i0);
    // A short last square repeats its first site in the lanes past its end, which are not
    // stored.
    for (std::int32_t i = 0; i < kLanes; ++i) {
      q.columns[i] = m.Site(sites[i0 + (i < q.ni ? i : 0)]);
      q.refs[i] = L.references != nullptr ? L.references[i0 + (i < q.ni ? i : 0)] : q.columns[i][1];
      q.ref[i] = SplatCell(q.refs[i]);
      q.match_on[i] = SplatCell(use_match && q.refs[i] != '-' && q.refs[i] != '?' ? -1 : 0);
    }
    q.farthest = q.columns[0];
    for (std::int32_t i = 1; i < kLanes; ++i) q.farthest = std::max(q.farthest, q.columns[i]);
    // Stored as one run of ni bytes when no line end falls among them; a full square a break
    // cuts by two stores; else cell by cell.
    q.at = L.Place(static_cast<std::size_t>(i0));
    q.before = kLanes;
    if constexpr (G != 0)
      q.before = static_cast<int>(
          std::min<std::size_t>(kLanes, L.width - (L.phase + static_cast<std::size_t>(i0)) % L.width));
    q.run = q.before >= q.ni;
    q.whole = q.run || (q.ni == kLanes && G > 0);
    if (!q.whole)
      for (std::int32_t i = 0; i < q.ni; ++i) q.places[i] = L.Place(static_cast<std::size_t>(i0 + i)) - q.at;
  }
  return nt;
}

// The next tile's runs lie far apart in memory and its rows' lines are not in the cache: while
// a tile is turned, its walk asks for them a share at each step down the rows, the runs into the
// second cache (the step before a run is read asks for its line in the first), the lines of the
// step's rows that the next tile stores into the first, for writing.
struct NextTileRequests {
  std::int32_t tile, cols, per;
  std::size_t from, to;
};

template <int G>
[[gnu::always_inline]] inline NextTileRequests PlanNextTile(const RowLayout<G>& L, std::int32_t count, std::int32_t t0,
                                                            std::int32_t stepRows) {
  NextTileRequests n;
  const std::int32_t tileSites = kTileSquares * kLanes;
  n.tile = t0 + tileSites;
  n.cols = std::max(0, std::min(tileSites, count - n.tile));
  const std::int32_t steps = (L.last - L.first) / stepRows + 1;
  n.per = (n.cols + steps - 1) / steps;
  n.from = n.cols > 0 ? L.Place(static_cast<std::size_t>(n.tile)) : 0;
  n.to = n.cols > 0 ? L.Place(static_cast<std::size_t>(n.tile + n.cols - 1)) + 1 : 0;
  return n;
}

template <int G>
[[gnu::always_inline]] inline void RequestNextTile(const RowLayout<G>& L, const NextTileRequests& n,
                                                   const SiteMatrix<char>& m, const std::int32_t* sites,
                                                   std::int32_t step, std::int32_t r0, std::int32_t nr) {
  if (n.cols <= 0) return;
  const std::int32_t first = L.first, last = L.last;
  for (std::int32_t j = step * n.per; j < std::min(n.cols, (step + 1) * n.per); ++j) {
    const char* next = m.Site(sites[n.tile + j]);
    if (L.references == nullptr || first == 1) PrefetchToSecondCache(next + 1);
    for (std::int32_t r = first; r < last; r += kLine) PrefetchToSecondCache(next + r);
    PrefetchToSecondCache(next + last);
  }
  for (std::int32_t r = 0; r < nr; ++r) {
    const char* row = L.out + static_cast<std::size_t>(r0 - first + r) * L.stride;
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(row + n.to);
    for (std::uintptr_t line = reinterpret_cast<std::uintptr_t>(row + n.from) & ~std::uintptr_t{kLine - 1}; line < end;
         line += kLine)
      __builtin_prefetch(reinterpret_cast<const void*>(line), 1, 3);
  }
}

// Stores nr rows of a turned square from `rows`, one row a stride on: row r's cells are
// cells[r * step].
template <int G>
[[gnu::always_inline]] inline void StoreSquareRows(const RowLayout<G>& L, const TileSquare& q, const CellVector* cells,
                                                   std::int32_t nr, char* rows, std::size_t step = 1) {
  const std::int32_t ni = q.ni;
  const std::size_t stride = L.stride;
  struct Rows {
    const CellVector* cells;
    std::size_t step;
    const CellVector& operator[](std::int32_t r) const { return cells[static_cast<std::size_t>(r) * step]; }
  } v{cells, step};
  if (!q.whole) {
    for (std::int32_t r = 0; r < nr; ++r)
      for (std::int32_t i = 0; i < ni; ++i) rows[static_cast<std::size_t>(r) * stride + q.places[i]] = v[r][i];
  } else if (q.run && ni == kLanes) {
    for (std::int32_t r = 0; r < nr; ++r) std::memcpy(rows + static_cast<std::size_t>(r) * stride, &v[r], sizeof v[r]);
  } else if (q.run) {
    for (std::int32_t r = 0; r < nr; ++r)
      std::memcpy(rows + static_cast<std::size_t>(r) * stride, &v[r], static_cast<std::size_t>(ni));
  } else if constexpr (G > 0) {
    // A line end after `before` cells: the 16 + G bytes from the square's first cell are the
    // cells below it, the line end and the rest, stored as their first 16 bytes and their last
    // 16 (which agree where they overlap).
    const int before = q.before;
    const CellVector headCells = LanesBelow(before), headEnd = LanesBelow(before + G);
    const CellVector tailCells = LanesBelow(before - G);
    const CellVector endInHead = L.LineEndFrom(before), endInTail = L.LineEndFrom(before - G);
    for (std::int32_t r = 0; r < nr; ++r) {
      const CellVector head = PickCells(headCells, v[r], PickCells(headEnd, endInHead, LanesUp<G>(v[r])));
      const CellVector rest = PickCells(tailCells, LanesDown<G>(v[r]), PickCells(headCells, endInTail, v[r]));
      char* p = rows + static_cast<std::size_t>(r) * stride;
      std::memcpy(p, &head, sizeof head);
      std::memcpy(p + G, &rest, sizeof rest);
    }
  }
}

// Rows r0..r0+nr-1 (nr up to 16) of the square of sites from i0, stored from `rows`.
template <int G>
[[gnu::always_inline]] inline void SquareRows(const RowLayout<G>& L, const TileSquare& q, std::size_t i0,
                                              std::int32_t r0, std::int32_t nr, char* rows) {
  const std::int32_t ni = q.ni;
  // A square of 16 rows may read past the last of them where the matrix goes on (the next
  // site's column): the cells beyond `last` are turned but not stored. The matrix's last rows
  // go cell by cell.
  if (nr < kLanes && q.farthest + r0 + kLanes > L.end) {
    for (std::int32_t r = 0; r < nr; ++r)
      for (std::int32_t i = 0; i < ni; ++i)
        rows[static_cast<std::size_t>(r) * L.stride + (L.Place(i0 + static_cast<std::size_t>(i)) - q.at)] =
            L.symbols->Symbol(q.columns[i][r0 + r], q.refs[i], r0 + r == 1);
    return;
  }
  // Down the columns, ask for the line after the one being read.
  if (((r0 - L.first) & (kLine - 1)) == 0 && r0 + kLine + kLanes <= L.last)
    for (std::int32_t i = 0; i < kLanes; ++i) __builtin_prefetch(q.columns[i] + r0 + kLine + kLanes);
  CellVector v[kLanes];
  for (std::int32_t i = 0; i < kLanes; ++i) {
    CellVector c;
    std::memcpy(&c, q.columns[i] + r0, sizeof c);
    CellVector x = c;
    if (L.map_t) x = PickCells(c == L.t, L.t_symbol, x);
    if (L.map_missing) x = PickCells(c == L.query, L.missing, x);
    if (L.map_gap) x = PickCells(c == L.dash, L.gap, x);
    if (L.use_match) x = PickCells((c == q.ref[i]) & q.match_on[i], L.match, x);
    v[i] = x;
    if (r0 == 1) v[i][0] = L.symbols->Symbol(q.refs[i], q.refs[i], true);  // the reference row itself
  }
  // Lane k of site i becomes lane i of row k.
  TurnCellSquare(v);
  StoreSquareRows(L, q, v, nr, rows);
}

// The tiles walked 16 rows at a time.
template <int G>
void WalkTiles(const RowLayout<G>& layout, const SiteMatrix<char>& m, const std::int32_t* sites, std::int32_t count) {
  const RowLayout<G> L = layout;
  TileSquare squares[kTileSquares];
  for (std::int32_t t0 = 0; t0 < count; t0 += kTileSquares * kLanes) {
    const std::int32_t nt = SetUpTile(L, m, sites, count, t0, squares);
    const NextTileRequests next = PlanNextTile(L, count, t0, kLanes);
    std::int32_t step = 0;
    for (std::int32_t r0 = L.first; r0 <= L.last; r0 += kLanes, ++step) {
      const std::int32_t nr = std::min(kLanes, L.last - r0 + 1);
      RequestNextTile(L, next, m, sites, step, r0, nr);
      for (std::int32_t b = 0; b < nt; ++b) {
        const TileSquare& q = squares[b];
        SquareRows(L, q, static_cast<std::size_t>(t0 + b * kLanes), r0, nr,
                   L.out + static_cast<std::size_t>(r0 - L.first) * L.stride + q.at);
      }
    }
  }
}

#if defined(__x86_64__)
// Where the processor has 32-byte vectors the rows go 32 at a time: each column's run of 32
// cells fills one register, the rule is applied on 32 lanes, and the in-lane interleaving turns
// two squares at once, the low halves giving rows r0..r0+15 and the high halves the 16 after.
// The same cells, rule and stores as the walk of 16 rows.
template <int G>
__attribute__((target("avx2"), always_inline)) inline void SquarePairRows(const RowLayout<G>& L, const TileSquare& q,
                                                                          std::int32_t r0, std::int32_t nr, char* rows) {
  // Down the columns, ask for the line after the one the next pair reads (nearer, the request
  // comes too late for the walk of a few squares, as in a block of an interleaved file).
  constexpr std::int32_t kAhead = kLine + 2 * kLanes;
  if (((r0 - L.first) & (kLine - 1)) == 0 && r0 + kAhead <= L.last)
    for (std::int32_t i = 0; i < kLanes; ++i) __builtin_prefetch(q.columns[i] + r0 + kAhead);
  const __m256i t = WidenCells(L.t), t_symbol = WidenCells(L.t_symbol), query = WidenCells(L.query);
  const __m256i missing = WidenCells(L.missing), dash = WidenCells(L.dash), gap = WidenCells(L.gap);
  const __m256i match = WidenCells(L.match);
  __m256i v[kLanes];
#pragma GCC unroll 16
  for (std::int32_t i = 0; i < kLanes; ++i) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q.columns[i] + r0));
    __m256i x = c;
    if (L.map_t) x = _mm256_blendv_epi8(x, t_symbol, _mm256_cmpeq_epi8(c, t));
    if (L.map_missing) x = _mm256_blendv_epi8(x, missing, _mm256_cmpeq_epi8(c, query));
    if (L.map_gap) x = _mm256_blendv_epi8(x, gap, _mm256_cmpeq_epi8(c, dash));
    if (L.use_match)
      x = _mm256_blendv_epi8(x, match, _mm256_and_si256(_mm256_cmpeq_epi8(c, WidenCells(q.ref[i])), WidenCells(q.match_on[i])));
    v[i] = x;
  }
  if (r0 == 1)  // the reference row itself
    for (std::int32_t i = 0; i < kLanes; ++i)
      v[i] = _mm256_insert_epi8(v[i], L.symbols->Symbol(q.refs[i], q.refs[i], true), 0);
  // Lane k of site i becomes lane i of row k, in each half.
  TurnCellSquarePair(v);
  // A whole run of 16 cells in every row (most squares) is stored straight from the registers'
  // halves; the other store modes read the rows from the registers laid down in memory.
  if (q.run && q.ni == kLanes) {
    const std::size_t stride = L.stride;
#pragma GCC unroll 16
    for (std::int32_t r = 0; r < kLanes; ++r)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(rows + static_cast<std::size_t>(r) * stride), _mm256_castsi256_si128(v[r]));
    char* const upper = rows + static_cast<std::size_t>(kLanes) * stride;
    for (std::int32_t r = 0; r < nr - kLanes; ++r)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(upper + static_cast<std::size_t>(r) * stride), _mm256_extracti128_si256(v[r], 1));
    return;
  }
  // Row r's cells are the low half of v[r], row r + 16's the high half.
  CellVector cells[2 * kLanes];
  for (std::int32_t r = 0; r < kLanes; ++r) _mm256_storeu_si256(reinterpret_cast<__m256i*>(&cells[2 * r]), v[r]);
  StoreSquareRows(L, q, cells, kLanes, rows, 2);
  StoreSquareRows(L, q, cells + 1, nr - kLanes, rows + static_cast<std::size_t>(kLanes) * L.stride, 2);
}

// The tiles walked 32 rows at a time. A pair of squares reaching past the matrix's end, or
// holding no more than 16 of the rows, goes as its squares of 16.
template <int G>
__attribute__((target("avx2"))) void WalkTilesWide(const RowLayout<G>& layout, const SiteMatrix<char>& m,
                                                   const std::int32_t* sites, std::int32_t count) {
  const RowLayout<G> L = layout;
  constexpr std::int32_t kPair = 2 * kLanes;
  TileSquare squares[kTileSquares];
  for (std::int32_t t0 = 0; t0 < count; t0 += kTileSquares * kLanes) {
    const std::int32_t nt = SetUpTile(L, m, sites, count, t0, squares);
    // A step of 32 rows does twice the work of one of 16: its share of the next tile's requests
    // is made in parts between its squares, each part with the row lines of 4 of its rows.
    constexpr std::int32_t parts = 8, partRows = kPair / parts;
    const NextTileRequests next = PlanNextTile(L, count, t0, partRows);
    std::int32_t step = 0;
    for (std::int32_t r0 = L.first; r0 <= L.last; r0 += kPair, ++step) {
      const std::int32_t nr = std::min(kPair, L.last - r0 + 1);
      std::int32_t part = 0;
      for (std::int32_t b = 0; b < nt; ++b) {
        for (; part < parts && b == part * nt / parts; ++part)
          if (part * partRows < nr)
            RequestNextTile(L, next, m, sites, parts * step + part, r0 + part * partRows,
                            std::min(partRows, nr - part * partRows));
        const TileSquare& q = squares[b];
        const std::size_t i0 = static_cast<std::size_t>(t0 + b * kLanes);
        char* rows = L.out + static_cast<std::size_t>(r0 - L.first) * L.stride + q.at;
        if (nr > kLanes && q.farthest + r0 + kPair <= L.end) {
          SquarePairRows(L, q, r0, nr, rows);
        } else {
          SquareRows(L, q, i0, r0, std::min(kLanes, nr), rows);
          if (nr > kLanes)
            SquareRows(L, q, i0, r0 + kLanes, nr - kLanes, rows + static_cast<std::size_t>(kLanes) * L.stride);
        }
      }
    }
  }
}
#endif

}  // namespace

template <int G>
void NexusCellSymbols::Fill(const SiteMatrix<char>& m, const std::int32_t* sites, std::int32_t count,
                            std::int32_t first, std::int32_t last, char* out, std::size_t stride,
                            const CellLineBreaks& lines, const char* references) const {
  if (first > last || count < 1) return;
  if (first < 1 || last > m.Sequences()) RaiseError(kErrSubscript);
  RowLayout<G> L{};
  L.symbols = this;
  L.width = lines.width;
  L.phase = lines.phase % std::max<std::size_t>(lines.width, 1);
  L.breakBytes = lines.lineEnd.size();
  if constexpr (G > 0) std::memcpy(L.endAt.data() + 16, lines.lineEnd.data(), G);
  // The rules of Symbol as selections applied in reverse order of precedence, so that the last
  // one that holds decides, as the first test that holds does there. A site whose reference cell
  // is a gap or missing gives no match symbol (a cell equal to it keeps its own symbol), so the
  // match selection can come last. A selection that changes no cell is left out: with the usual
  // symbols only the match selection is made, in the flat files only the missing one.
  L.map_t = rna_;
  L.map_missing = missing_ != '?';
  L.map_gap = gap_ != '-';
  L.use_match = use_match_;
  L.t = SplatCell('T');
  L.t_symbol = SplatCell(rna_ ? 'U' : 'T');
  L.query = SplatCell('?');
  L.missing = SplatCell(missing_);
  L.dash = SplatCell('-');
  L.gap = SplatCell(gap_);
  L.match = SplatCell(match_);
  L.end = m.Site(m.Sites()) + m.Sequences() + 1;
  L.first = first;
  L.last = last;
  L.out = out;
  L.stride = stride;
  L.references = references;
  // The squares are taken a tile of up to kTileSquares side by side at a time, and the tile's
  // rows 16 or 32 at a time: each row's cells of the tile are stored in one stretch while its
  // lines are in the nearest cache, and each column's run of the rows is read down in order.
#if defined(__x86_64__)
  static const bool wide = __builtin_cpu_supports("avx2");
  if (wide && last - first + 1 > kLanes) {
    WalkTilesWide(L, m, sites, count);
    return;
  }
#endif
  WalkTiles(L, m, sites, count);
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
