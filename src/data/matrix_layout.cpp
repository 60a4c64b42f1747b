#include "data/matrix_layout.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace velmo {

void LayOutSequenceRows(const std::vector<const char*>& rows, long sites, SiteMatrix<char>& matrix) {
  const long n = static_cast<long>(rows.size());
  matrix.ReDim(sites, n);
  if (sites == 0 || n == 0) return;
  LayOutSequenceRowsAt(rows, 1, sites, matrix);
}

namespace {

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
  // Blocks of 8 sequences x 8 sites, in tiles of 64 x 64 so that reads and writes stay in cache.
  const long n8 = n - n % 8, count8 = count - count % 8;
  constexpr long kTile = 64;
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
}

char* CellRuns::Take() {
  if (used_ == per_block_) {
    constexpr std::size_t kMostBytes = std::size_t{8} << 20;
    const std::size_t most = std::max<std::size_t>(1, kMostBytes / run_);
    per_block_ = std::min(most, blocks_.empty() ? std::size_t{16} : per_block_ * 2);
    blocks_.emplace_back(per_block_ * run_, '\0');
    used_ = 0;
  }
  return blocks_.back().data() + run_ * used_++;
}

}  // namespace velmo
