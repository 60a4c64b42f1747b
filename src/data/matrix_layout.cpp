#include "data/matrix_layout.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmo {

void LayOutSequenceRows(const std::vector<const char*>& rows, long sites, SiteMatrix<char>& matrix) {
  const long n = static_cast<long>(rows.size());
  matrix.ReDim(sites, n);
  if (sites == 0 || n == 0) return;
  LayOutSequenceRowsAt(rows, 1, sites, matrix);
}

namespace {

#if !defined(__SSE2__)
// Transposes an 8 x 8 block of bytes held as eight words (byte j of word i is cell (i, j)), in
// three rounds that swap ever larger squares.
void Transpose8x8(std::uint64_t (&x)[8]) {
  for (int i = 0; i < 8; i += 2) {
    const std::uint64_t t = ((x[i] >> 8) ^ x[i + 1]) & 0x00FF00FF00FF00FFull;
    x[i + 1] ^= t;
    x[i] ^= t << 8;
  }
  for (int i : {0, 1, 4, 5}) {
    const std::uint64_t t = ((x[i] >> 16) ^ x[i + 2]) & 0x0000FFFF0000FFFFull;
    x[i + 2] ^= t;
    x[i] ^= t << 16;
  }
  for (int i = 0; i < 4; ++i) {
    const std::uint64_t t = ((x[i] >> 32) ^ x[i + 4]) & 0x00000000FFFFFFFFull;
    x[i + 4] ^= t;
    x[i] ^= t << 32;
  }
}

#endif

#if defined(__SSE2__)
// Moves a block of 16 sequences x 16 sites: row q + i, sites s to s + 15, becomes the cells of
// sequences q to q + 15 at sites s to s + 15 (`cell(s, q)` the first of each site's 16), in four
// rounds of interleaving ever larger pieces of two registers.
template <class Cell>
void Transpose16x16(const std::vector<const char*>& rows, long q, long s, Cell cell) {
  __m128i a[16], b[16];
  for (int i = 0; i < 16; ++i)
    a[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[static_cast<std::size_t>(q + i)] + s));
  for (int i = 0; i < 16; i += 2) {  // bytes of rows 2k and 2k+1, site by site
    b[i] = _mm_unpacklo_epi8(a[i], a[i + 1]);
    b[i + 1] = _mm_unpackhi_epi8(a[i], a[i + 1]);
  }
  for (int j = 0; j < 16; j += 4) {  // four rows a site: sites 0-3, 4-7, 8-11, 12-15
    a[j] = _mm_unpacklo_epi16(b[j], b[j + 2]);
    a[j + 1] = _mm_unpackhi_epi16(b[j], b[j + 2]);
    a[j + 2] = _mm_unpacklo_epi16(b[j + 1], b[j + 3]);
    a[j + 3] = _mm_unpackhi_epi16(b[j + 1], b[j + 3]);
  }
  for (int h = 0; h < 16; h += 8) {  // eight rows a site, two sites a register
    for (int k = 0; k < 4; ++k) {
      b[h + 2 * k] = _mm_unpacklo_epi32(a[h + k], a[h + 4 + k]);
      b[h + 2 * k + 1] = _mm_unpackhi_epi32(a[h + k], a[h + 4 + k]);
    }
  }
  for (int k = 0; k < 8; ++k) {  // sixteen rows a site
    const __m128i lo = _mm_unpacklo_epi64(b[k], b[8 + k]);
    const __m128i hi = _mm_unpackhi_epi64(b[k], b[8 + k]);
    const int site = (k / 2) * 4 + (k % 2) * 2;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&cell(s + site, q)), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&cell(s + site + 1, q)), hi);
  }
}
#endif

}  // namespace

void LayOutSequenceRowsAt(const std::vector<const char*>& rows, long first_site, long count, SiteMatrix<char>& matrix,
                          long first_sequence) {
  const long n = static_cast<long>(rows.size());
  if (count <= 0 || n == 0) return;
  if (first_sequence < 1 || first_sequence + n - 1 > matrix.Sequences() || first_site < 1 ||
      first_site + count - 1 > matrix.Sites())
    RaiseError(kErrSubscript);
  const std::size_t stride = static_cast<std::size_t>(matrix.Sequences()) + 1;
  // Cell (first_site + s, first_sequence + q) is base[s * stride + q].
  char* base = matrix.Site(first_site) + first_sequence;
  auto cell = [&](long s, long q) -> char& { return base[static_cast<std::size_t>(s) * stride + static_cast<std::size_t>(q)]; };
  constexpr long kTile = 64;
#if defined(__SSE2__)
  // Blocks of 16 sequences x 16 sites, in tiles of 64 x 64 so that reads and writes stay in cache.
  const long n16 = n - n % 16, count16 = count - count % 16;
  for (long q0 = 0; q0 < n16; q0 += kTile) {
    const long q1 = std::min(n16, q0 + kTile);
    for (long s0 = 0; s0 < count16; s0 += kTile) {
      const long s1 = std::min(count16, s0 + kTile);
      for (long q = q0; q < q1; q += 16)
        for (long s = s0; s < s1; s += 16) Transpose16x16(rows, q, s, cell);
    }
  }
  // The sites past the last full block of 16, then the sequences past the last full 16, site by
  // site so that each site's cells are written together.
  for (long q = 0; q < n16; ++q)
    for (long s = count16; s < count; ++s) cell(s, q) = rows[static_cast<std::size_t>(q)][s];
  if (n16 < n)
    for (long s = 0; s < count; ++s)
      for (long q = n16; q < n; ++q) cell(s, q) = rows[static_cast<std::size_t>(q)][s];
#else
  // Blocks of 8 sequences x 8 sites, in tiles of 64 x 64 so that reads and writes stay in cache.
  const long n8 = n - n % 8, count8 = count - count % 8;
  for (long q0 = 0; q0 < n8; q0 += kTile) {
    const long q1 = std::min(n8, q0 + kTile);
    for (long s0 = 0; s0 < count8; s0 += kTile) {
      const long s1 = std::min(count8, s0 + kTile);
      for (long q = q0; q < q1; q += 8) {
        for (long s = s0; s < s1; s += 8) {
          std::uint64_t x[8];
          for (int i = 0; i < 8; ++i) std::memcpy(&x[i], rows[static_cast<std::size_t>(q + i)] + s, 8);
          Transpose8x8(x);
          for (int j = 0; j < 8; ++j) std::memcpy(&cell(s + j, q), &x[j], 8);
        }
      }
    }
  }
  // The sites past the last full block of 8, and the sequences past the last full 8.
  for (long q = 0; q < n8; ++q)
    for (long s = count8; s < count; ++s) cell(s, q) = rows[static_cast<std::size_t>(q)][s];
  for (long q = n8; q < n; ++q) {
    const char* row = rows[static_cast<std::size_t>(q)];
    for (long s = 0; s < count; ++s) cell(s, q) = row[s];
  }
#endif
}

CellRuns::~CellRuns() {
  for (const Block& b : blocks_) FreeLargeBlock(b.cells, b.bytes);
}

char* CellRuns::Take() {
  if (used_ == per_block_) {
    constexpr std::size_t kMostBytes = std::size_t{8} << 20;
    const std::size_t most = std::max<std::size_t>(1, kMostBytes / run_);
    const std::size_t runs = std::min(most, blocks_.empty() ? std::size_t{16} : per_block_ * 2);
    if (runs > static_cast<std::size_t>(-1) / run_) throw std::bad_alloc();
    blocks_.reserve(blocks_.size() + 1);
    const std::size_t bytes = runs * run_;
    blocks_.push_back({static_cast<char*>(AllocateLargeBlock(bytes)), bytes});
    per_block_ = runs;
    used_ = 0;
  }
  char* cells = blocks_.back().cells + run_ * used_++;
  std::memset(cells, 0, run_);
  return cells;
}

}  // namespace velmo
