#pragma once
// Sixteen one-byte cells side by side in a vector, for comparing a run of cells (a site's rows, a
// row's sites) at once, and squares of 16 x 16 cells turned over in vectors as a file's text rows
// are moved into the site-major layout of the matrix. The vectors are the compilers' portable
// ones: they become the machine's baseline vector instructions, or plain code where it has none.

namespace velmo {

inline constexpr int kCellLanes = 16;
using CellVector = signed char __attribute__((vector_size(kCellLanes)));

// The byte c in every lane.
[[nodiscard]] inline CellVector SplatCell(char c) noexcept {
  CellVector v;
  for (int i = 0; i < kCellLanes; ++i) v[i] = static_cast<signed char>(c);
  return v;
}

namespace cell_lanes_detail {
// One round: rows i and i + 8 interleaved, lane by lane, into rows 2i and 2i + 1.
inline void InterleaveRows(const CellVector* v, CellVector* w) noexcept {
  for (int i = 0; i < kCellLanes / 2; ++i) {
    w[2 * i] = __builtin_shufflevector(v[i], v[i + 8], 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    w[2 * i + 1] = __builtin_shufflevector(v[i], v[i + 8], 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  }
}
}  // namespace cell_lanes_detail

// Lane k of v[i] becomes lane i of v[k]: four rounds of interleaving.
inline void TurnCellSquare(CellVector (&v)[kCellLanes]) noexcept {
  CellVector w[kCellLanes];
  cell_lanes_detail::InterleaveRows(v, w);
  cell_lanes_detail::InterleaveRows(w, v);
  cell_lanes_detail::InterleaveRows(v, w);
  cell_lanes_detail::InterleaveRows(w, v);
}

}  // namespace velmo
