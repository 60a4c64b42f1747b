#pragma once
// Squares of 16 x 16 one-byte cells turned over in plain code, for laying the cells of a
// site-major matrix out as rows for writing.
#include <cstddef>
#include <utility>

namespace velmo {

inline constexpr int kCellSquare = 16;

// Cell k of row i of a 16 x 16 square becomes cell i of row k: `in` holds the square's rows one
// after another, `out`'s rows lie OutStride bytes apart. The compiler turns it into its vector
// instructions (a load of each row, rounds of interleaving, a store of each row).
template <std::size_t OutStride>
inline void TurnCellSquareInto(const unsigned char* __restrict in, unsigned char* __restrict out) noexcept {
  constexpr std::size_t n = kCellSquare;
  for (std::size_t i = 0; i < n; ++i)
    [&]<std::size_t... k>(std::index_sequence<k...>) { ((out[k * OutStride + i] = in[i * n + k]), ...); }(
        std::make_index_sequence<n>{});
}

}  // namespace velmo
