#pragma once
// Squares of 16 x 16 one-byte cells turned over in vector registers, for moving the cells of text
// rows into the site-major layout of the matrix as a file is read, and runs of 16 cells compared
// at once. The vectors are the compilers' portable ones: they become the machine's baseline vector
// instructions, or plain code where it has none.

namespace velmo {

using CellVector = signed char __attribute__((vector_size(16)));
inline constexpr int kCellSquare = 16;

// The byte c in every lane.
[[nodiscard]] inline CellVector SplatCell(char c) noexcept {
  CellVector v;
  for (int i = 0; i < kCellSquare; ++i) v[i] = static_cast<signed char>(c);
  return v;
}

namespace cell_square_detail {
// One round: rows i and i + 8 interleaved, lane by lane, into rows 2i and 2i + 1.
inline void InterleaveRows(const CellVector* v, CellVector* w) noexcept {
  for (int i = 0; i < kCellSquare / 2; ++i) {
    w[2 * i] = __builtin_shufflevector(v[i], v[i + 8], 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    w[2 * i + 1] = __builtin_shufflevector(v[i], v[i + 8], 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  }
}
}  // namespace cell_square_detail

// Lane k of v[i] becomes lane i of v[k]: four rounds of interleaving.
inline void TurnCellSquare(CellVector (&v)[kCellSquare]) noexcept {
  CellVector w[kCellSquare];
  cell_square_detail::InterleaveRows(v, w);
  cell_square_detail::InterleaveRows(w, v);
  cell_square_detail::InterleaveRows(v, w);
  cell_square_detail::InterleaveRows(w, v);
}

}  // namespace velmo
