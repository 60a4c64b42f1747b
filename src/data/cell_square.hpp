#pragma once
#include <cstddef>
#include <utility>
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

// Cell k of row i of a 16 x 16 square becomes cell i of row k: `in` holds the square's rows one
// after another, `out`'s rows lie OutStride bytes apart. Plain code the compiler turns into its
// vector instructions (a load of each row, rounds of interleaving, a store of each row).
template <std::size_t OutStride>
inline void TurnCellSquareInto(const unsigned char* __restrict in, unsigned char* __restrict out) noexcept {
  constexpr std::size_t n = kCellSquare;
  for (std::size_t i = 0; i < n; ++i)
    [&]<std::size_t... k>(std::index_sequence<k...>) { ((out[k * OutStride + i] = in[i * n + k]), ...); }(
        std::make_index_sequence<n>{});
}

}  // namespace velmo
