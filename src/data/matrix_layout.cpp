#include "data/matrix_layout.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "data/cell_lanes.hpp"

namespace velmo {

void LayOutSequenceRows(const std::vector<const char*>& rows, long sites, SiteMatrix<char>& matrix) {
  const long n = static_cast<long>(rows.size());
  matrix.ReDim(sites, n);
  if (sites == 0 || n == 0) return;
  LayOutSequenceRowsAt(rows, 1, sites, matrix);
}

void LayOutSequenceRowsAt(const std::vector<const char*>& rows, long first_site, long count, SiteMatrix<char>& matrix,
                          long first_sequence) {
  const long n = static_cast<long>(rows.size());
  if (count <= 0 || n == 0) return;
  if (first_sequence < 0 || first_sequence + n - 1 > matrix.Sequences() || first_site < 1 ||
      first_site + count - 1 > matrix.Sites())
    RaiseError(kErrSubscript);
  const std::size_t stride = static_cast<std::size_t>(matrix.Sequences()) + 1;
  // Cell (first_site + s, first_sequence + q) is base[s * stride + q].
  char* base = matrix.Site(first_site) + first_sequence;
  auto cell = [&](long s, long q) -> char& { return base[static_cast<std::size_t>(s) * stride + static_cast<std::size_t>(q)]; };
  constexpr long kTile = 64;
  // Blocks of 16 sequences x 16 sites, in tiles of 64 x 64 so that reads and writes stay in cache:
  // row q + i, sites s to s + 15, becomes the cells of sequences q to q + 15 at those sites.
  const long n16 = n - n % kCellLanes, count16 = count - count % kCellLanes;
  CellVector v[kCellLanes];
  for (long q0 = 0; q0 < n16; q0 += kTile) {
    const long q1 = std::min(n16, q0 + kTile);
    for (long s0 = 0; s0 < count16; s0 += kTile) {
      const long s1 = std::min(count16, s0 + kTile);
      for (long q = q0; q < q1; q += kCellLanes)
        for (long s = s0; s < s1; s += kCellLanes) {
          for (int i = 0; i < kCellLanes; ++i) std::memcpy(&v[i], rows[static_cast<std::size_t>(q + i)] + s, sizeof v[i]);
          TurnCellSquare(v);
          for (int j = 0; j < kCellLanes; ++j) std::memcpy(&cell(s + j, q), &v[j], sizeof v[j]);
        }
    }
  }
  // The sites past the last full block of 16, then the sequences past the last full 16, site by
  // site so that each site's cells are written together.
  for (long q = 0; q < n16; ++q)
    for (long s = count16; s < count; ++s) cell(s, q) = rows[static_cast<std::size_t>(q)][s];
  if (n16 < n)
    for (long s = 0; s < count; ++s)
      for (long q = n16; q < n; ++q) cell(s, q) = rows[static_cast<std::size_t>(q)][s];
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
