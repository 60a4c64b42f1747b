#include "data/derived_nexus.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "data/analysed_sets.hpp"
#include "data/cell_square.hpp"
#include "data/data_model.hpp"
#include "data/nexus_text.hpp"
#include "data/sequence_sets.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/large_block.hpp"
#include "platform/text_file.hpp"

namespace velmo {
namespace {

// Rows are laid out many at a time, up to about groupBytes (and never fewer than 16 rows, a
// multiple of 16 when more), so that a site-major matrix is read in long runs down each column.
constexpr std::int32_t kGroupStep = 16;

std::int32_t RowsPerGroup(std::size_t groupBytes, std::size_t rowBytes) {
  const std::size_t fit = groupBytes / std::max<std::size_t>(rowBytes, 1);
  const std::size_t rows = std::max<std::size_t>(kGroupStep, fit - fit % kGroupStep);
  return static_cast<std::int32_t>(std::min<std::size_t>(rows, std::size_t{1} << 30));
}

// Row texts are turned row by row, so their groups need not hold whole squares: a group small
// enough to stay in the processor's cache until it is written, of at least one row.
constexpr std::size_t kTextGroupBytes = std::size_t{256} << 10;
// The matrix's lines are written in pieces of about this size (larger when a group of rows is).
constexpr std::size_t kPendingBytes = std::size_t{512} << 10;
std::int32_t TextRowsPerGroup(std::size_t groupBytes, std::size_t rowBytes) {
  const std::size_t rows = std::max<std::size_t>(1, groupBytes / std::max<std::size_t>(rowBytes, 1));
  return static_cast<std::int32_t>(std::min<std::size_t>(rows, std::size_t{1} << 30));
}

char FirstChar(const std::string& s, char fallback) { return s.empty() ? fallback : s.front(); }

DerivedCellRule IdentityRule() {
  DerivedCellRule r;
  for (int c = 0; c < 256; ++c) r.table[c] = static_cast<char>(c);
  return r;
}

// The labels "\t[j]\tnt_site", five to a line.
void WriteCharLabels(SafeFileWriter& file, const Array1<std::int32_t>& sites, std::int32_t nchar,
                     const std::string& lineEnd) {
  // The lines laid out in the buffer kept from one derived file to the next (its pages mapped
  // once; the matrix asks for it only after the labels) and written in large pieces: a label
  // takes at most 7 characters and two numbers of at most 11.
  constexpr std::size_t kLabelBytes = 7 + 2 * 11;
  const std::size_t le = lineEnd.size();
  char* const begin = DerivedScratch(kTextGroupBytes + 5 * kLabelBytes + 3 * le + 16);
  char* p = begin;
  const auto put = [&p](std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    p += s.size();
  };
  put("CHARLABELS");
  put(lineEnd);
  for (std::int32_t j = 1; j <= nchar; ++j) {
    put("\t[");
    p = std::to_chars(p, p + 11, j).ptr;
    put("]\tnt_");
    p = std::to_chars(p, p + 11, sites[j]).ptr;
    if (j % 5 == 0 || j == nchar) {
      put(lineEnd);
      if (static_cast<std::size_t>(p - begin) >= kTextGroupBytes) {
        file.Write(std::string_view(begin, static_cast<std::size_t>(p - begin)));
        p = begin;
      }
    }
  }
  put(";");
  put(lineEnd);
  put(lineEnd);
  file.Write(std::string_view(begin, static_cast<std::size_t>(p - begin)));
}

}  // namespace

DerivedCellLanes::DerivedCellLanes(const DerivedCellRule& rule) noexcept : rule_(rule) {
  for (int c = 0; c < 256; ++c)
    if (rule.table[c] != static_cast<char>(c)) {
      if (changes_ < kMostChanges) {
        from_[changes_] = static_cast<unsigned char>(c);
        to_[changes_] = rule.table[c];
      }
      ++changes_;
    }
}

namespace {

// The table's changes over sixteen lanes. The changed bytes are distinct, so a lane equals at
// most one of them: each change adds its difference (from ^ to) in the lanes equal to its byte,
// and one exclusive or turns those lanes into their new bytes. `change` holds the differences.
template <int K>
inline CellVector MapLanes(CellVector c, const CellVector* from, const CellVector* change) noexcept {
  if constexpr (K == 0) {
    return c;
  } else {
    CellVector d = (c == from[0]) & change[0];
    for (int k = 1; k < K; ++k) d |= (c == from[k]) & change[k];
    return c ^ d;
  }
}

// Sixteen-cell runs from the cells' rows: how far ahead (in rows) a walk down the columns asks
// for their cells, and the bytes of a cache line.
constexpr std::int32_t kAhead = 256;
constexpr std::int32_t kLine = 64;

#if defined(__x86_64__)
// What a walk down the rows of FillRows reads besides the square's own columns: the rows wanted,
// where each goes, and the rule's vectors.
template <int K>
struct RowWalk {
  std::int32_t first, last, rowsInColumn, reference;
  bool reference_inside, use_match, read_reference, has_blank;
  const std::int32_t* slot;  // output row of each matrix row from first (-1: not written)
  const char* wanted;        // per sixteen rows from first: any written
  char* out;
  std::size_t stride;
  const char* table;
  CellVector from[K + 1], change[K + 1];
  CellVector dash, symbol;
};

// The rows first..last of one square of sixteen sites, thirty-two rows at a time: each column's
// run of 32 cells fills a 32-byte register, and the in-lane interleaving turns two squares of 16
// rows at once, the low halves giving rows base..base+15 and the high halves the 16 after. The
// same cells, rule and stores as the sixteen-row walk. Needs rowsInColumn >= 32.
template <int K>
__attribute__((target("avx2"))) void WalkSquarePairsWide(const RowWalk<K>& w, std::int32_t i0, std::int32_t ni,
                                                        const char* const* columns, const char* refs,
                                                        const char* blanks) {
  __m256i from[K + 1], change[K + 1], refw[kCellSquare], onw[kCellSquare], blankw[kCellSquare];
  for (int k = 0; k < K; ++k) {
    from[k] = WidenCells(w.from[k]);
    change[k] = WidenCells(w.change[k]);
  }
  const __m256i dash = WidenCells(w.dash), symbol = WidenCells(w.symbol);
  // Each site's reference cell, whether it may give the match symbol, and whether its column
  // reads as a gap, in every lane.
  for (int i = 0; i < kCellSquare; ++i) {
    refw[i] = _mm256_set1_epi8(refs[i]);
    onw[i] = _mm256_set1_epi8(w.read_reference && refs[i] != '-' && refs[i] != '?' ? -1 : 0);
    blankw[i] = _mm256_set1_epi8(blanks[i] ? -1 : 0);
  }
  constexpr std::int32_t kPair = 2 * kCellSquare;
  __m256i v[kCellSquare];
  for (std::int32_t r0 = w.first; r0 <= w.last; r0 += kPair) {
    const std::size_t q = static_cast<std::size_t>((r0 - w.first) / kCellSquare);
    if (!w.wanted[q] && (r0 + kCellSquare > w.last || !w.wanted[q + 1])) continue;
    // A pair that runs past the column is read as the 32 rows that end it; only r0..last stored.
    const std::int32_t base = r0 + kPair - 1 > w.rowsInColumn ? w.rowsInColumn - kPair + 1 : r0;
    if (r0 + kAhead <= w.last)
      for (std::int32_t i = 0; i < kCellSquare; ++i) __builtin_prefetch(columns[i] + r0 + kAhead);
#pragma GCC unroll 16
    for (std::int32_t i = 0; i < kCellSquare; ++i) {
      __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns[i] + base));
      if (w.has_blank) c = _mm256_blendv_epi8(c, dash, blankw[i]);
      __m256i x = c;
      if constexpr (K > 0) {
        __m256i d = _mm256_and_si256(_mm256_cmpeq_epi8(c, from[0]), change[0]);
        for (int k = 1; k < K; ++k) d = _mm256_or_si256(d, _mm256_and_si256(_mm256_cmpeq_epi8(c, from[k]), change[k]));
        x = _mm256_xor_si256(c, d);
      }
      if (w.use_match) x = _mm256_blendv_epi8(x, symbol, _mm256_and_si256(_mm256_cmpeq_epi8(c, refw[i]), onw[i]));
      v[i] = x;
    }
    // The reference row keeps its own symbols.
    if (w.use_match && w.reference_inside && w.reference >= base && w.reference < base + kPair)
      for (std::int32_t i = 0; i < kCellSquare; ++i) {
        alignas(32) char cells[kPair];
        _mm256_store_si256(reinterpret_cast<__m256i*>(cells), v[i]);
        cells[w.reference - base] = w.table[static_cast<unsigned char>(refs[i])];
        v[i] = _mm256_load_si256(reinterpret_cast<const __m256i*>(cells));
      }
    // Lane k of site i becomes lane i of row k, in each half.
    TurnCellSquarePair(v);
#pragma GCC unroll 2
    for (std::int32_t half = 0; half < 2; ++half)
#pragma GCC unroll 16
      for (std::int32_t r = 0; r < kCellSquare; ++r) {
        const std::int32_t row = base + half * kCellSquare + r;
        if (row < r0 || row > w.last) continue;
        const std::int32_t o = w.slot[static_cast<std::size_t>(row - w.first)];
        if (o < 0) continue;
        char* to_row = w.out + static_cast<std::size_t>(o) * w.stride + static_cast<std::size_t>(i0);
        const __m128i cells = half == 0 ? _mm256_castsi256_si128(v[r]) : _mm256_extracti128_si256(v[r], 1);
        if (ni == kCellSquare) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(to_row), cells);
        } else {
          alignas(16) char part[kCellSquare];
          _mm_store_si128(reinterpret_cast<__m128i*>(part), cells);
          std::memcpy(to_row, part, static_cast<std::size_t>(ni));
        }
      }
  }
}

// The written rows gathered 64 at a time from the runs of the columns that hold them, for a
// processor with 64-byte vectors and byte permutes. A chunk is 64 consecutive written rows; each
// of its runs is 64 matrix rows of a column from `start`, whose cells index[lane] go to the lanes
// `lanes` of the chunk. Rows ascend, so a chunk's rows come from a few runs when they lie close
// together, and no cell of a row that is not written is turned or stored.
struct ChunkRun {
  alignas(64) unsigned char index[64];
  std::uint64_t lanes;
  std::uint64_t read;  // the cells of the run read: up to its last index, never past a wanted row
  std::int32_t start;
};
struct RowChunk {
  std::int32_t first_run, runs;  // runs[first_run .. first_run + runs)
  std::int32_t first_out, count;  // written rows first_out .. first_out + count - 1
  std::uint64_t reference_lane;  // the lane of the reference row, which keeps its own symbols
};
struct ChunkPlan {
  std::vector<ChunkRun> runs;
  std::vector<RowChunk> chunks;
};

ChunkPlan PlanRowChunks(const std::int32_t* rows, std::int32_t count, std::int32_t reference) {
  ChunkPlan plan;
  for (std::int32_t c0 = 0; c0 < count; c0 += 64) {
    RowChunk chunk{static_cast<std::int32_t>(plan.runs.size()), 0, c0, std::min<std::int32_t>(64, count - c0), 0};
    for (std::int32_t o = c0; o < c0 + chunk.count;) {
      ChunkRun run{};
      run.start = rows[o];
      std::int32_t most = 0;
      for (; o < c0 + chunk.count && rows[o] - run.start < 64; ++o) {
        const std::int32_t lane = o - c0;
        most = rows[o] - run.start;
        run.index[lane] = static_cast<unsigned char>(most);
        run.lanes |= std::uint64_t{1} << lane;
        if (rows[o] == reference) chunk.reference_lane = std::uint64_t{1} << lane;
      }
      run.read = most == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (most + 1)) - 1;
      plan.runs.push_back(run);
      ++chunk.runs;
    }
    plan.chunks.push_back(chunk);
  }
  return plan;
}

// Row `lane` of a chunk (when the chunk has it): its cells of the square's ni sites.
__attribute__((target("avx512f,avx512bw,avx512vl"), always_inline)) inline void StoreChunkRow(
    char* to_chunk, std::size_t stride, std::int32_t count, std::int32_t lane, std::int32_t ni, __mmask16 part,
    __m128i cells) noexcept {
  if (lane >= count) return;
  char* const to_row = to_chunk + static_cast<std::size_t>(lane) * stride;
  if (ni == kCellSquare) _mm_storeu_si128(reinterpret_cast<__m128i*>(to_row), cells);
  else _mm_mask_storeu_epi8(to_row, part, cells);
}

// The rows of `plan` of one square of sixteen sites: each chunk's cells of a column gathered into
// one 64-byte register by masked loads and byte permutes, the rule applied to the written cells
// only, the four squares of the chunk turned at once and each written row's sixteen cells stored.
// The same cells, rule and symbols as the other walks.
template <int K>
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"))) void WalkRowChunks(
    const RowWalk<K>& w, const ChunkPlan& plan, std::int32_t i0, std::int32_t ni, const char* const* columns,
    const char* refs, const char* blanks) {
  __m512i from[K + 1], to[K + 1], refw[kCellSquare];
  for (int k = 0; k < K; ++k) {
    from[k] = _mm512_set1_epi8(static_cast<char>(w.from[k][0]));
    to[k] = _mm512_set1_epi8(static_cast<char>(w.from[k][0] ^ w.change[k][0]));
  }
  const __m512i dash = _mm512_set1_epi8('-'), symbol = _mm512_set1_epi8(static_cast<char>(w.symbol[0]));
  bool matchOn[kCellSquare];
  for (int i = 0; i < kCellSquare; ++i) {
    refw[i] = _mm512_set1_epi8(refs[i]);
    matchOn[i] = w.use_match && w.read_reference && refs[i] != '-' && refs[i] != '?';
  }
  const __mmask16 part = static_cast<__mmask16>((1u << ni) - 1);
  std::int32_t fetched = w.first + kAhead;  // the rows before it were asked for with the sites
  __m512i v[kCellSquare];
  for (const RowChunk& chunk : plan.chunks) {
    const ChunkRun* const runs = plan.runs.data() + chunk.first_run;
    // Down the columns, ask for the lines a few chunks ahead.
    const std::int32_t ahead = std::min(w.last, runs[chunk.runs - 1].start + 63 + kAhead);
    for (; fetched <= ahead; fetched += kLine)
      for (std::int32_t i = 0; i < kCellSquare; ++i) __builtin_prefetch(columns[i] + fetched);
#pragma GCC unroll 16
    for (std::int32_t i = 0; i < kCellSquare; ++i) {
      __m512i c = _mm512_setzero_si512();
      for (std::int32_t u = 0; u < chunk.runs; ++u) {
        const ChunkRun& run = runs[u];
        const __m512i cells = _mm512_maskz_loadu_epi8(run.read, columns[i] + run.start);
        c = _mm512_mask_permutexvar_epi8(c, run.lanes, _mm512_load_si512(run.index), cells);
      }
      if (blanks[i]) c = dash;
      __m512i x = c;
      for (int k = 0; k < K; ++k) x = _mm512_mask_mov_epi8(x, _mm512_cmpeq_epi8_mask(c, from[k]), to[k]);
      if (matchOn[i]) x = _mm512_mask_mov_epi8(x, _mm512_cmpeq_epi8_mask(c, refw[i]) & ~chunk.reference_lane, symbol);
      v[i] = x;
    }
    // Lane k of site i becomes lane i of row k, in each quarter: quarter q holds the chunk's rows
    // 16q .. 16q + 15.
    TurnCellSquareFour(v);
    char* const to_chunk = w.out + static_cast<std::size_t>(chunk.first_out) * w.stride + static_cast<std::size_t>(i0);
#pragma GCC unroll 16
    for (std::int32_t r = 0; r < kCellSquare; ++r) {
      StoreChunkRow(to_chunk, w.stride, chunk.count, r, ni, part, _mm512_maskz_extracti32x4_epi32(0xF, v[r], 0));
      StoreChunkRow(to_chunk, w.stride, chunk.count, 16 + r, ni, part, _mm512_maskz_extracti32x4_epi32(0xF, v[r], 1));
      StoreChunkRow(to_chunk, w.stride, chunk.count, 32 + r, ni, part, _mm512_maskz_extracti32x4_epi32(0xF, v[r], 2));
      StoreChunkRow(to_chunk, w.stride, chunk.count, 48 + r, ni, part, _mm512_maskz_extracti32x4_epi32(0xF, v[r], 3));
    }
  }
}
#endif

}  // namespace

template <int K>
void DerivedCellLanes::ApplyWith(const char* in, const char* reference, char* out, std::int32_t cells,
                                 bool match) const noexcept {
  if (K == 0 && !match) {
    if (out != in && cells > 0) std::memmove(out, in, static_cast<std::size_t>(cells));
    return;
  }
  CellVector from[K + 1], change[K + 1];
  for (int k = 0; k < K; ++k) {
    from[k] = SplatCell(static_cast<char>(from_[k]));
    change[k] = SplatCell(static_cast<char>(from_[k] ^ static_cast<unsigned char>(to_[k])));
  }
  // The match symbol comes last, as Symbol tests it first, and never for a gap or missing cell.
  const CellVector dash = SplatCell('-'), query = SplatCell('?'), symbol = SplatCell(rule_.match);
  const auto turn = [&](const char* c16, const char* r16, char* o16) {
    CellVector c;
    std::memcpy(&c, c16, sizeof c);
    CellVector x = MapLanes<K>(c, from, change);
    if (match) {
      CellVector r;
      std::memcpy(&r, r16, sizeof r);
      x = PickCells((c == r) & (c != dash) & (c != query), symbol, x);
    }
    std::memcpy(o16, &x, sizeof x);
  };
  std::int32_t i = 0;
  for (; i + kCellSquare <= cells; i += kCellSquare) {
    // A row is a long run in memory of its own: ask for its cells a few lines ahead.
    if ((i & (kLine - 1)) == 0) {
      __builtin_prefetch(in + i + 8 * kLine);
      if (match) __builtin_prefetch(reference + i + 8 * kLine);
    }
    turn(in + i, match ? reference + i : nullptr, out + i);
  }
  if (i < cells) {
    // The last cells through a copy of sixteen (the lanes past them are not stored).
    const std::size_t rest = static_cast<std::size_t>(cells - i);
    char c16[kCellSquare] = {}, r16[kCellSquare] = {}, o16[kCellSquare];
    std::memcpy(c16, in + i, rest);
    if (match) std::memcpy(r16, reference + i, rest);
    turn(c16, r16, o16);
    std::memcpy(out + i, o16, rest);
  }
}

void DerivedCellLanes::Apply(const char* in, const char* reference, char* out, std::int32_t cells,
                             bool first_row) const noexcept {
  const bool match = rule_.use_match && !first_row;
  switch (changes_) {
    case 0: return ApplyWith<0>(in, reference, out, cells, match);
    case 1: return ApplyWith<1>(in, reference, out, cells, match);
    case 2: return ApplyWith<2>(in, reference, out, cells, match);
    case 3: return ApplyWith<3>(in, reference, out, cells, match);
    case 4: return ApplyWith<4>(in, reference, out, cells, match);
    case 5: return ApplyWith<5>(in, reference, out, cells, match);
    case 6: return ApplyWith<6>(in, reference, out, cells, match);
    case 7: return ApplyWith<7>(in, reference, out, cells, match);
    case 8: return ApplyWith<8>(in, reference, out, cells, match);
    default:
      for (std::int32_t i = 0; i < cells; ++i) out[i] = rule_.Symbol(in[i], match ? reference[i] : '\0', !match);
  }
}

template <int K>
void DerivedCellLanes::ApplyRowsWith(const char* const* rows, std::size_t offset, std::int32_t count,
                                     const char* reference, std::int32_t first_row, std::int32_t cells, char* out,
                                     std::size_t stride) const noexcept {
  CellVector from[K + 1], change[K + 1];
  for (int k = 0; k < K; ++k) {
    from[k] = SplatCell(static_cast<char>(from_[k]));
    change[k] = SplatCell(static_cast<char>(from_[k] ^ static_cast<unsigned char>(to_[k])));
  }
  const bool use_match = rule_.use_match;
  const CellVector dash = SplatCell('-'), query = SplatCell('?'), symbol = SplatCell(rule_.match);
  const char* ref = reference + offset;
  const auto turn = [&](const char* in, char* o16, std::int32_t i, bool match) {
    CellVector c;
    std::memcpy(&c, in + i, sizeof c);
    CellVector x = MapLanes<K>(c, from, change);
    if (match) {
      CellVector r;
      std::memcpy(&r, ref + i, sizeof r);
      x = PickCells((c == r) & (c != dash) & (c != query), symbol, x);
    }
    std::memcpy(o16 + i, &x, sizeof x);
  };
  // A short run (an interleaved block) has a few sixteen-cell places, the same in every row:
  // the reference's cells there, and whether each may give the match symbol (never a gap or
  // missing reference, so never a gap or missing cell), are read once for all the rows.
  constexpr int kShortPlaces = 5;
  std::int32_t places[kShortPlaces];
  int nplaces = 0;
  CellVector place_ref[kShortPlaces], place_on[kShortPlaces];
  if (cells >= kCellSquare && cells <= (kShortPlaces - 1) * kCellSquare) {
    for (std::int32_t i = 0; i + kCellSquare <= cells; i += kCellSquare) places[nplaces++] = i;
    if (cells % kCellSquare != 0) places[nplaces++] = cells - kCellSquare;
    for (int p = 0; p < nplaces && use_match; ++p) {
      std::memcpy(&place_ref[p], ref + places[p], sizeof place_ref[p]);
      place_on[p] = (place_ref[p] != dash) & (place_ref[p] != query);
    }
  }
  for (std::int32_t o = 0; o < count; ++o) {
    const char* in = rows[o] + offset;
    char* to_row = out + static_cast<std::size_t>(o) * stride;
    const bool match = use_match && o != first_row;
    // The rows lie apart in memory, too many for the processor to follow each as a run of its
    // own: ask for a later row's cells while this one is turned, and for the cells of this row's
    // next runs (the next blocks of an interleaved matrix), which are read after all the rows.
    if (o + 8 < count) __builtin_prefetch(rows[o + 8] + offset);
    __builtin_prefetch(in + cells + kLine);
    if (cells > kLine) __builtin_prefetch(in + 2 * kLine);
    if (nplaces > 0) {
      for (int p = 0; p < nplaces; ++p) {
        CellVector c;
        std::memcpy(&c, in + places[p], sizeof c);
        CellVector x = MapLanes<K>(c, from, change);
        if (match) x = PickCells((c == place_ref[p]) & place_on[p], symbol, x);
        std::memcpy(to_row + places[p], &x, sizeof x);
      }
      continue;
    }
    if (cells < kCellSquare) {
      for (std::int32_t i = 0; i < cells; ++i) to_row[i] = rule_.Symbol(in[i], match ? ref[i] : '\0', !match);
      continue;
    }
    std::int32_t i = 0;
    for (; i + kCellSquare <= cells; i += kCellSquare) turn(in, to_row, i, match);
    // The last cells as the sixteen that end the run: the lanes turned twice get the same symbol.
    if (i < cells) turn(in, to_row, cells - kCellSquare, match);
  }
}

void DerivedCellLanes::ApplyRows(const char* const* rows, std::size_t offset, std::int32_t count,
                                 const char* reference, std::int32_t first_row, std::int32_t cells, char* out,
                                 std::size_t stride) const noexcept {
  if (count < 1 || cells < 1) return;
  switch (changes_) {
    case 0: return ApplyRowsWith<0>(rows, offset, count, reference, first_row, cells, out, stride);
    case 1: return ApplyRowsWith<1>(rows, offset, count, reference, first_row, cells, out, stride);
    case 2: return ApplyRowsWith<2>(rows, offset, count, reference, first_row, cells, out, stride);
    case 3: return ApplyRowsWith<3>(rows, offset, count, reference, first_row, cells, out, stride);
    case 4: return ApplyRowsWith<4>(rows, offset, count, reference, first_row, cells, out, stride);
    case 5: return ApplyRowsWith<5>(rows, offset, count, reference, first_row, cells, out, stride);
    case 6: return ApplyRowsWith<6>(rows, offset, count, reference, first_row, cells, out, stride);
    case 7: return ApplyRowsWith<7>(rows, offset, count, reference, first_row, cells, out, stride);
    case 8: return ApplyRowsWith<8>(rows, offset, count, reference, first_row, cells, out, stride);
    default:
      for (std::int32_t o = 0; o < count; ++o)
        Apply(rows[o] + offset, reference + offset, out + static_cast<std::size_t>(o) * stride, cells, o == first_row);
  }
}

template <int K>
void DerivedCellLanes::FillRowsWith(const SiteMatrix<char>& m, const std::int32_t* sites, std::int32_t nsites,
                                    const std::int32_t* rows, std::int32_t count, std::int32_t reference,
                                    const char* blank, char* out, std::size_t stride) const {
  const std::int32_t first = rows[0], last = rows[count - 1];
  const std::int32_t rowsInColumn = static_cast<std::int32_t>(m.Sequences());
#if defined(__x86_64__)
  // Where the processor has 64-byte vectors with byte permutes and the columns hold 64 rows, the
  // written rows go 64 at a time, gathered from the columns' runs; else, where it has 32-byte
  // vectors (checked once) and the columns hold 32 rows, the rows go thirty-two at a time.
  static const bool has_chunks = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                 __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
  static const bool has_wide = __builtin_cpu_supports("avx2");
  const bool chunked = has_chunks && rowsInColumn >= 4 * kCellSquare;
  const bool wide = !chunked && has_wide && rowsInColumn >= 2 * kCellSquare;
#else
  constexpr bool chunked = false;
  constexpr bool wide = false;
#endif
  // The output row of each matrix row from first to last (-1: not written), and whether a square
  // of sixteen rows holds any written row, for the walks down every row (the chunks have their
  // own plan).
  const std::int32_t span = chunked ? 0 : last - first + 1;
  std::vector<std::int32_t> slot(static_cast<std::size_t>(span), -1);
  std::vector<char> wanted(static_cast<std::size_t>((span + kCellSquare - 1) / kCellSquare), 0);
  if (!chunked)
    for (std::int32_t o = 0; o < count; ++o) {
      slot[static_cast<std::size_t>(rows[o] - first)] = o;
      wanted[static_cast<std::size_t>((rows[o] - first) / kCellSquare)] = 1;
    }
  const bool use_match = rule_.use_match;
  const bool read_reference = use_match && reference >= 1;
  // Without columns read as gaps the cells go to the rule as they are.
  const bool has_blank = blank != nullptr;
  const bool reference_inside = std::binary_search(rows, rows + count, reference);
  CellVector from[K + 1], change[K + 1];
  for (int k = 0; k < K; ++k) {
    from[k] = SplatCell(static_cast<char>(from_[k]));
    change[k] = SplatCell(static_cast<char>(from_[k] ^ static_cast<unsigned char>(to_[k])));
  }
  const CellVector dash = SplatCell('-'), symbol = SplatCell(rule_.match);
#if defined(__x86_64__)
  // An interleaved matrix lays out the same rows block after block: their plan is kept for the
  // next call of this thread while the rows and the reference stay the same.
  thread_local struct {
    std::vector<std::int32_t> rows;
    std::int32_t reference = 0;
    ChunkPlan plan;
  } kept;
  const std::int32_t planReference = reference_inside ? reference : 0;
  if (chunked && (kept.reference != planReference || kept.rows.size() != static_cast<std::size_t>(count) ||
                  !std::equal(rows, rows + count, kept.rows.begin()))) {
    kept.rows.assign(rows, rows + count);
    kept.reference = planReference;
    kept.plan = PlanRowChunks(rows, count, planReference);
  }
  const ChunkPlan& plan = kept.plan;
#endif
#if defined(__x86_64__)
  RowWalk<K> walk{first, last, rowsInColumn, reference, reference_inside, use_match, read_reference, has_blank, slot.data(),
                  wanted.data(), out, stride, rule_.table, {}, {}, dash, symbol};
  for (int k = 0; k < K; ++k) {
    walk.from[k] = from[k];
    walk.change[k] = change[k];
  }
#endif
  const char* columns[kCellSquare];
  char refs[kCellSquare], blanks[kCellSquare];
  CellVector ref[kCellSquare], match_on[kCellSquare], blank_on[kCellSquare], v[kCellSquare];
  const auto cellAt = [&](std::int32_t i, std::int32_t r) { return blanks[i] ? '-' : columns[i][r]; };
  // The first rows of the sites from..to - 1 (and their reference cells), asked for ahead.
  const auto askFor = [&](std::int32_t from, std::int32_t to) {
    for (std::int32_t i = from; i < std::min(nsites, to); ++i) {
      const char* next = m.Site(sites[i]);
      const std::int32_t until = std::min(last, first + kAhead);
      for (std::int32_t r = first; r < until; r += kLine) __builtin_prefetch(next + r);
      __builtin_prefetch(next + until);
      if (read_reference) __builtin_prefetch(next + reference);
    }
  };
  askFor(0, kCellSquare);
  for (std::int32_t i0 = 0; i0 < nsites; i0 += kCellSquare) {
    const std::int32_t ni = std::min(kCellSquare, nsites - i0);
    // A short last block repeats its first site in the lanes past its end, which are not stored.
    for (std::int32_t i = 0; i < kCellSquare; ++i) {
      const std::int32_t at = i0 + (i < ni ? i : 0);
      columns[i] = m.Site(sites[at]);
      blanks[i] = has_blank && blank[at] != 0;
      // The reference's cell only counts for the match symbol: without it the reference row's
      // cells (far from the group's rows) are never read.
      refs[i] = read_reference ? (blanks[i] ? '-' : columns[i][reference]) : '\0';
    }
    // The sixteen-row walk's selections of each site (the wide walk makes its own).
    if (!wide && !chunked)
      for (std::int32_t i = 0; i < kCellSquare; ++i) {
        ref[i] = SplatCell(refs[i]);
        match_on[i] = SplatCell(read_reference && refs[i] != '-' && refs[i] != '?' ? -1 : 0);
        blank_on[i] = SplatCell(blanks[i] ? -1 : 0);
      }
    // The next sites' runs lie far apart in memory: ask for them while these are turned.
    askFor(i0 + kCellSquare, i0 + 2 * kCellSquare);
#if defined(__x86_64__)
    if (chunked) {
      WalkRowChunks<K>(walk, plan, i0, ni, columns, refs, blanks);
      continue;
    }
    if (wide) {
      WalkSquarePairsWide<K>(walk, i0, ni, columns, refs, blanks);
      continue;
    }
#endif
    for (std::int32_t r0 = first; r0 <= last; r0 += kCellSquare) {
      if (!wanted[static_cast<std::size_t>((r0 - first) / kCellSquare)]) continue;
      const std::int32_t nr = std::min(kCellSquare, last - r0 + 1);
      // A short last square is read as sixteen rows of the columns all the same: from r0 while the
      // columns go on, else the sixteen ending at its last row; only its own rows are stored.
      std::int32_t base = r0;
      if (nr < kCellSquare && r0 + kCellSquare - 1 > rowsInColumn) base = last - kCellSquare + 1;
      if (base < 1) {  // a matrix of fewer than sixteen rows: cell by cell
        for (std::int32_t r = 0; r < nr; ++r) {
          const std::int32_t o = slot[static_cast<std::size_t>(r0 - first + r)];
          if (o < 0) continue;
          char* to_row = out + static_cast<std::size_t>(o) * stride + static_cast<std::size_t>(i0);
          for (std::int32_t i = 0; i < ni; ++i)
            to_row[i] = rule_.Symbol(cellAt(i, r0 + r), refs[i], r0 + r == reference || reference < 1);
        }
        continue;
      }
      // Down a long run, ask a few lines ahead in each column.
      if (r0 + kAhead <= last)
        for (std::int32_t i = 0; i < kCellSquare; ++i) __builtin_prefetch(columns[i] + r0 + kAhead);
      for (std::int32_t i = 0; i < kCellSquare; ++i) {
        CellVector c;
        std::memcpy(&c, columns[i] + base, sizeof c);
        if (has_blank) c = PickCells(blank_on[i], dash, c);
        CellVector x = MapLanes<K>(c, from, change);
        if (use_match) x = PickCells((c == ref[i]) & match_on[i], symbol, x);
        v[i] = x;
      }
      // The reference row keeps its own symbols.
      if (use_match && reference_inside && reference >= base && reference < base + kCellSquare)
        for (std::int32_t i = 0; i < kCellSquare; ++i)
          v[i][reference - base] = static_cast<signed char>(rule_.table[static_cast<unsigned char>(refs[i])]);
      // Lane k of site i becomes lane i of row k.
      TurnCellSquare(v);
      for (std::int32_t r = 0; r < kCellSquare; ++r) {
        const std::int32_t row = base + r;
        if (row < r0 || row > last) continue;
        const std::int32_t o = slot[static_cast<std::size_t>(row - first)];
        if (o < 0) continue;
        char* to_row = out + static_cast<std::size_t>(o) * stride + static_cast<std::size_t>(i0);
        if (ni == kCellSquare) std::memcpy(to_row, &v[r], sizeof v[r]);
        else std::memcpy(to_row, &v[r], static_cast<std::size_t>(ni));
      }
    }
  }
}

void DerivedCellLanes::FillRows(const SiteMatrix<char>& m, const std::int32_t* sites, std::int32_t nsites,
                                const std::int32_t* rows, std::int32_t count, std::int32_t reference,
                                const char* blank, char* out, std::size_t stride) const {
  if (count < 1 || nsites < 1) return;
  for (std::int32_t o = 0; o < count; ++o)
    if (rows[o] < 1 || rows[o] > m.Sequences() || (o > 0 && rows[o] <= rows[o - 1])) RaiseError(kErrSubscript);
  if (reference > m.Sequences()) RaiseError(kErrSubscript);
  switch (changes_) {
    case 0: return FillRowsWith<0>(m, sites, nsites, rows, count, reference, blank, out, stride);
    case 1: return FillRowsWith<1>(m, sites, nsites, rows, count, reference, blank, out, stride);
    case 2: return FillRowsWith<2>(m, sites, nsites, rows, count, reference, blank, out, stride);
    case 3: return FillRowsWith<3>(m, sites, nsites, rows, count, reference, blank, out, stride);
    case 4: return FillRowsWith<4>(m, sites, nsites, rows, count, reference, blank, out, stride);
    case 5: return FillRowsWith<5>(m, sites, nsites, rows, count, reference, blank, out, stride);
    case 6: return FillRowsWith<6>(m, sites, nsites, rows, count, reference, blank, out, stride);
    case 7: return FillRowsWith<7>(m, sites, nsites, rows, count, reference, blank, out, stride);
    case 8: return FillRowsWith<8>(m, sites, nsites, rows, count, reference, blank, out, stride);
    default: {
      // A rule of many changes: cell by cell, the rows still in output order.
      for (std::int32_t o = 0; o < count; ++o) {
        char* to_row = out + static_cast<std::size_t>(o) * stride;
        for (std::int32_t i = 0; i < nsites; ++i) {
          const bool b = blank != nullptr && blank[i] != 0;
          const char c = b ? '-' : m(sites[i], rows[o]);
          const char r = reference >= 1 ? (b ? '-' : m(sites[i], reference)) : '\0';
          to_row[i] = rule_.Symbol(c, r, rows[o] == reference || reference < 1);
        }
      }
    }
  }
}

char* DerivedScratch(std::size_t bytes) {
  static thread_local KeptBlock kept;
  return kept.Room(bytes, kKeptScratchBytes);
}

RowBlock::RowBlock(std::int32_t count, std::size_t width)
    : count_(std::max(count, 0)), width_(width), bytes_(static_cast<std::size_t>(count_) * width_ + 1),
      cells_(static_cast<char*>(AllocateLargeBlock(bytes_))) {
  PrefaultForWriting(cells_, bytes_);
}

RowBlock::~RowBlock() { FreeLargeBlock(cells_, bytes_); }

void ForEachRowAtSites(const SiteMatrix<char>& m, const std::int32_t* sites, std::int32_t count, std::int32_t first,
                       std::int32_t last, const std::function<void(std::int32_t, const char*)>& row,
                       std::size_t groupBytes) {
  if (first > last) return;
  const std::size_t width = static_cast<std::size_t>(std::max(count, 0));
  const std::int32_t group = std::min(RowsPerGroup(groupBytes, width), last - first + 1);
  // Every cell of a group is laid out before it is read: the buffer is not cleared.
  const std::unique_ptr<char[]> cells(new char[static_cast<std::size_t>(group) * width + 1]);
  PrefaultForWriting(cells.get(), static_cast<std::size_t>(group) * width + 1);
  const NexusCellSymbols stored = NexusCellSymbols::Stored('?');
  for (std::int32_t r0 = first; r0 <= last; r0 += group) {
    const std::int32_t r1 = r0 + std::min(last - r0, group - 1);
    if (width > 0) stored.FillRows(m, sites, count, r0, r1, cells.get(), width);
    for (std::int32_t r = r0; r <= r1; ++r) row(r, cells.get() + static_cast<std::size_t>(r - r0) * width);
  }
}

DerivedCellRule DerivedCellRule::Nexus(std::int16_t slot) {
  DerivedCellRule r = IdentityRule();
  r.table[static_cast<unsigned char>('-')] = FirstChar(FileGapChar[slot].str(), '-');
  r.table[static_cast<unsigned char>('?')] = FirstChar(FileMissingChar[slot].str(), '?');
  if (FileIsRna[slot] == 1) r.table[static_cast<unsigned char>('T')] = 'U';
  r.use_match = FileUseMatchChar[slot] == 1;
  r.match = FirstChar(FileMatchChar[slot].str(), '.');
  return r;
}

DerivedCellRule DerivedCellRule::Complement(std::int16_t slot) {
  DerivedCellRule r = Nexus(slot);
  r.table[static_cast<unsigned char>('A')] = FileIsRna[slot] == 1 ? 'U' : 'T';
  r.table[static_cast<unsigned char>('T')] = 'A';
  r.table[static_cast<unsigned char>('C')] = 'G';
  r.table[static_cast<unsigned char>('G')] = 'C';
  return r;
}

DerivedCellRule DerivedCellRule::Protein(std::int16_t slot, char missing, char gap, char match) {
  DerivedCellRule r = IdentityRule();
  r.table[static_cast<unsigned char>('-')] = gap;
  r.table[static_cast<unsigned char>('?')] = missing;
  r.use_match = FileUseMatchChar[slot] == 1;
  r.match = match;
  return r;
}

void WriteDerivedNexusHead(SafeFileWriter& file, const std::string& lineEnd, const std::vector<std::string>& comments,
                           bool extra_empty_line) {
  PutLineCopy(file, "#NEXUS", lineEnd);
  std::string block = "[File generated by Velmo " + std::string(kNexusProgramVersion) + ";     " + NexusDateText() + "]";
  for (const std::string& c : comments) block += lineEnd + c;
  block += lineEnd;
  if (extra_empty_line) block += lineEnd;
  PutLine(file, block, lineEnd);
}

void WriteDerivedNexusTaxaHeader(SafeFileWriter& file, std::int16_t slot, const std::vector<std::string>& names,
                                 std::int32_t ntax, std::int32_t nchar, const std::string& lineEnd,
                                 bool taxa_block) {
  const auto put = [&](const std::string& text) { PutLineCopy(file, text, lineEnd); };
  if (FileNexusLayout[slot] == 1 && !taxa_block) {
    put("BEGIN DATA;");
    put("DIMENSIONS NTAX=" + std::to_string(ntax) + " NCHAR=" + std::to_string(nchar) + ";");
    return;
  }
  put("BEGIN TAXA;");
  put("DIMENSIONS NTAX=" + std::to_string(ntax) + ";");
  put("TAXLABELS");
  for (std::int32_t r = 1; r <= ntax; ++r) put(names[static_cast<std::size_t>(r)] + (r == ntax ? ";" : ""));
  put("END;");
  put("");
  put("BEGIN CHARACTERS;");
  put("DIMENSIONS NCHAR=" + std::to_string(nchar) + ";");
}

void WriteDerivedNexusMatrix(SafeFileWriter& file, std::int16_t slot, std::int32_t ntax, std::int32_t nchar,
                             const std::vector<std::string>& names, const std::string& lineEnd,
                             const DerivedMatrix& derived, std::size_t groupBytes) {
  std::size_t width = 3;
  for (std::int32_t r = 1; r <= ntax; ++r) width = std::max(width, names[static_cast<std::size_t>(r)].size());
  const bool interleaved = FileInterleaved[slot] == 1 && FileBlockWidth[slot] < nchar && FileBlockWidth[slot] > 0;
  const bool blocks_apart = interleaved && !derived.single_block;
  const std::int32_t w = blocks_apart ? FileBlockWidth[slot] : nchar;
  PutLineCopy(file, derived.format ? derived.format(interleaved) : FormatNexusFormatCommand(slot, interleaved), lineEnd);
  if (derived.empty_line_after_format) PutLineCopy(file, "", lineEnd);
  if (derived.char_labels != nullptr) WriteCharLabels(file, *derived.char_labels, nchar, lineEnd);
  PutLineCopy(file, "MATRIX", lineEnd);
  const bool texts = derived.rows != nullptr || derived.row_block != nullptr;
  if (derived.rows != nullptr) {
    if (static_cast<std::int32_t>(derived.rows->size()) <= ntax) RaiseError(kErrSubscript);
    for (std::int32_t r = 1; r <= ntax; ++r)
      if (static_cast<std::int32_t>((*derived.rows)[static_cast<std::size_t>(r)].size()) < nchar) RaiseError(kErrSubscript);
  } else if (derived.row_block != nullptr) {
    if (derived.row_block->Count() < ntax || (ntax > 0 && derived.row_block->Width() < static_cast<std::size_t>(std::max(nchar, 0))))
      RaiseError(kErrSubscript);
  } else if (nchar > 0 && derived.sites == nullptr) {
    RaiseError(kErrSubscript);
  }
  const NexusCellSymbols symbols(slot);
  const SiteMatrix<char>& m = Set1Matrix;
  const std::size_t lead = width + 2;
  const DerivedCellLanes lanes(derived.rule);
  const auto textOf = [&derived](std::int32_t r) -> const char* {
    return derived.rows != nullptr ? (*derived.rows)[static_cast<std::size_t>(r)].data() : derived.row_block->Row(r);
  };
  // The row texts of taxa 1..ntax.
  std::vector<const char*> rowTexts;
  if (texts) {
    rowTexts.resize(static_cast<std::size_t>(std::max(ntax, 0)));
    for (std::int32_t r = 1; r <= ntax; ++r) rowTexts[static_cast<std::size_t>(r - 1)] = textOf(r);
  }
  // Under a rule over the set-1 sites, the set row of each taxon; taxon 1's cells are the
  // reference of every group.
  std::vector<std::int32_t> ownRows;
  const std::int32_t* taxonRows = derived.taxon_rows;
  if (!texts && derived.rule_over_sites && taxonRows == nullptr) {
    ownRows.resize(static_cast<std::size_t>(std::max(ntax, 0)));
    for (std::int32_t r = 1; r <= ntax; ++r) ownRows[static_cast<std::size_t>(r - 1)] = r;
    taxonRows = ownRows.data();
  }
  // Row texts need no long runs down the matrix's columns: their groups stay in cache. Under a
  // rule over the sites a group of a few megabytes reads a few cache lines of each column at a
  // time, in the block kept from one file to the next.
  if (texts) groupBytes = std::min(groupBytes, kTextGroupBytes);
  else if (derived.rule_over_sites) groupBytes = std::min(groupBytes, kSiteGatherBytes);

  // The matrix's lines gather in one buffer and go to the file a few hundred kilobytes at a time
  // (or a group of rows at a time when a group is larger): the short blocks of an interleaved
  // matrix and their rulers cost no write each. A buffer of a few megabytes is the kept one, so
  // a file written again finds its pages mapped; a larger one is this matrix's own, its huge
  // pages sparing their first touch thousands of page faults. Every byte written is laid out
  // first, so the buffer is not cleared.
  struct Pending {
    char* bytes = nullptr;
    std::size_t size = 0;
    std::size_t used = 0;
    bool scratch = false;
    ~Pending() {
      if (!scratch) FreeLargeBlock(bytes, size);
    }
  } out;
  // Room past the laid-out bytes for the names' whole-width copies.
  constexpr std::size_t kLeadCopy = 32;
  const auto flush = [&] {
    if (out.used > 0) file.Write(std::string_view(out.bytes, out.used));
    out.used = 0;
  };
  // Room for n more bytes (and kLeadCopy past them) at out.bytes + out.used.
  const auto room = [&](std::size_t n) -> char* {
    if (out.used + n + kLeadCopy > out.size) {
      flush();
      if (n + kLeadCopy > out.size) {
        const std::size_t size = std::max(n + kLeadCopy, kPendingBytes);
        if (!out.scratch) FreeLargeBlock(out.bytes, out.size);
        out.bytes = nullptr;
        out.size = 0;
        out.scratch = size <= kKeptScratchBytes;
        out.bytes = out.scratch ? DerivedScratch(size) : static_cast<char*>(AllocateLargeBlock(size));
        out.size = size;
        if (!out.scratch) PrefaultForWriting(out.bytes, size);
      }
    }
    return out.bytes + out.used;
  };
  const auto append = [&](std::string_view text) {
    std::memcpy(room(text.size()), text.data(), text.size());
    out.used += text.size();
  };
  const auto appendRulers = [&](std::int32_t first, std::int32_t last) {
    auto [numbers, marks] = FormatNexusRulerLines(static_cast<long>(width), first, last);
    append(numbers);
    append(lineEnd);
    append(marks);
    append(lineEnd);
  };
  // Each taxon's name padded to the name column, kLeadCopy wide (blanks past the column) when the
  // column fits in it, so that it is laid out with one copy of a fixed width.
  const std::size_t leadStride = std::max(lead, kLeadCopy);
  std::string leads(leadStride * static_cast<std::size_t>(std::max(ntax, 0)), ' ');
  for (std::int32_t r = 1; r <= ntax; ++r) {
    const std::string& name = names[static_cast<std::size_t>(r)];
    std::memcpy(leads.data() + leadStride * static_cast<std::size_t>(r - 1), name.data(), name.size());
  }

  // Rows r0..r1 laid out at the end of the buffer as the file holds them: each row's slot of
  // slotLength bytes is its padded name, `cells` symbols of the columns from `from` (1-based) on,
  // the line end and `after` (the empty line between long rows), without the last row's `after`
  // when it ends the matrix. A name is copied kLeadCopy wide: the blanks past its column land on
  // bytes laid out after it (its cells and line end, the next row's name) or past the end.
  const auto writeRows = [&](std::int32_t r0, std::int32_t r1, std::int32_t from, std::int32_t cells,
                             std::string_view after) {
    const std::size_t slotLength = lead + static_cast<std::size_t>(cells) + lineEnd.size() + after.size();
    const std::size_t used = slotLength * static_cast<std::size_t>(r1 - r0 + 1);
    char* const block = room(used);
    for (std::int32_t r = r0; r <= r1; ++r) {
      char* p = block + slotLength * static_cast<std::size_t>(r - r0);
      const char* name = leads.data() + leadStride * static_cast<std::size_t>(r - 1);
      if (lead <= kLeadCopy) std::memcpy(p, name, kLeadCopy);
      else std::memcpy(p, name, lead);
      p += lead + static_cast<std::size_t>(cells);
      std::memcpy(p, lineEnd.data(), lineEnd.size());
      if (!after.empty()) std::memcpy(p + lineEnd.size(), after.data(), after.size());
    }
    if (cells > 0) {
      if (!texts && !derived.rule_over_sites) {
        symbols.FillRows(m, derived.sites + (from - 1), cells, r0, r1, block + lead, slotLength);
      } else if (!texts) {
        // Straight from the matrix under the rule.
        lanes.FillRows(m, derived.sites + (from - 1), cells, taxonRows + (r0 - 1), r1 - r0 + 1, ntax >= 1 ? taxonRows[0] : 0,
                       derived.blank_sites != nullptr ? derived.blank_sites + (from - 1) : nullptr, block + lead, slotLength);
      } else {
        lanes.ApplyRows(rowTexts.data() + (r0 - 1), static_cast<std::size_t>(from - 1), r1 - r0 + 1, rowTexts[0], 1 - r0, cells,
                        block + lead, slotLength);
      }
    }
    out.used += r1 == ntax ? used - after.size() : used;
  };

  if (!blocks_apart) {
    if (nchar < 1000) appendRulers(1, nchar);
    const std::string_view after = nchar > 150 ? std::string_view(lineEnd) : std::string_view();
    const std::size_t rowBytes = lead + static_cast<std::size_t>(nchar) + 2 * lineEnd.size();
    const std::int32_t group = texts ? TextRowsPerGroup(groupBytes, rowBytes) : RowsPerGroup(groupBytes, rowBytes);
    for (std::int32_t r0 = 1; r0 <= ntax; r0 += group) {
      const std::int32_t r1 = r0 + std::min(ntax - r0, group - 1);
      writeRows(r0, r1, 1, nchar, after);
      if (derived.gauge)
        for (std::int32_t r = r0; r <= r1; ++r) (void)RaiseGauge(static_cast<int>(100.0 * r / ntax));
    }
  } else {
    const std::int32_t blocks = (nchar + w - 1) / w;
    const std::size_t rowBytes = lead + static_cast<std::size_t>(w) + lineEnd.size();
    const std::int32_t group = texts ? TextRowsPerGroup(groupBytes, rowBytes) : RowsPerGroup(groupBytes, rowBytes);
    for (std::int32_t b = 0; b < blocks; ++b) {
      const std::int32_t first = w * b + 1;
      const std::int32_t last = std::min(nchar, w * (b + 1));
      appendRulers(first, last);
      for (std::int32_t r0 = 1; r0 <= ntax; r0 += group)
        writeRows(r0, r0 + std::min(ntax - r0, group - 1), first, last - first + 1, {});
      if (b + 1 < blocks) append(lineEnd);
      if (derived.gauge) (void)RaiseGauge(static_cast<int>(100.0 * last / nchar));
    }
  }
  flush();
  PutLineCopy(file, ";", lineEnd);
  PutLineCopy(file, "END;", lineEnd);
  PutLineCopy(file, "", lineEnd);
}

void WriteDerivedNexusCodons(SafeFileWriter& file, std::int16_t slot, const std::string& lineEnd,
                             const std::vector<std::string>& positionLines) {
  PutLineCopy(file, "BEGIN CODONS; ", lineEnd);
  for (const std::string& line : positionLines) PutLineCopy(file, line, lineEnd);
  PutLineCopy(file, FormatNexusCodesetLine(FileGeneticCode[slot]), lineEnd);
  PutLineCopy(file, "END;", lineEnd);
  PutLineCopy(file, "", lineEnd);
}

void WriteDerivedNexusSets(SafeFileWriter& file, const std::string& lineEnd, const std::optional<std::string>& taxsets,
                           const std::optional<std::string>& charsets) {
  if (!taxsets && !charsets) return;
  PutLineCopy(file, "BEGIN SETS;", lineEnd);
  if (taxsets) PutLineCopy(file, *taxsets, lineEnd);
  if (charsets && !charsets->empty()) PutLineCopy(file, *charsets, lineEnd);
  PutLineCopy(file, "END;", lineEnd);
  PutLineCopy(file, "", lineEnd);
}

void WriteDerivedNexusProgramBlock(SafeFileWriter& file, std::int16_t slot, const std::string& lineEnd) {
  for (const std::string& line : FormatNexusProgramBlock(slot)) PutLineCopy(file, line, lineEnd);
}

}  // namespace velmo
