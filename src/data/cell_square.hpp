#pragma once
// Squares of 16 x 16 one-byte cells turned over in vector registers, for moving cells between the
// sequence-major layout of text rows and the site-major layout of the matrix. The compilers lower
// these vectors to the machine's vector instructions, or to plain code where it has none.

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velmo {

using CellVector = signed char __attribute__((vector_size(16)));
inline constexpr int kCellSquare = 16;

// The byte c in every lane.
[[nodiscard]] inline CellVector SplatCell(char c) noexcept {
  CellVector v;
  for (int i = 0; i < kCellSquare; ++i) v[i] = static_cast<signed char>(c);
  return v;
}

// yes in the lanes where mask is -1 (a comparison's "equal"), no where it is 0.
[[nodiscard]] inline CellVector PickCells(CellVector mask, CellVector yes, CellVector no) noexcept {
  return (mask & yes) | (~mask & no);
}

namespace cell_square_detail {
// One round: rows i and i + 8 interleaved, lane by lane, into rows 2i and 2i + 1.
inline void InterleaveRows(const CellVector* v, CellVector* w) noexcept {
#pragma GCC unroll 8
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

#if defined(__x86_64__)
namespace cell_square_detail {
// The same round over 32-byte registers, within each 16-byte half.
__attribute__((target("avx2"), always_inline)) inline void InterleaveRowsWide(const __m256i* v, __m256i* w) noexcept {
#pragma GCC unroll 8
  for (int i = 0; i < kCellSquare / 2; ++i) {
    w[2 * i] = _mm256_unpacklo_epi8(v[i], v[i + 8]);
    w[2 * i + 1] = _mm256_unpackhi_epi8(v[i], v[i + 8]);
  }
}
}  // namespace cell_square_detail

// The sixteen lanes of v in both halves of a 32-byte register.
__attribute__((target("avx2"), always_inline)) inline __m256i WidenCells(const CellVector& v) noexcept {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&v)));
}

// Two squares side by side in the halves of 32-byte registers, turned at once: lane k of v[i]
// becomes lane i of v[k] in each half (the low halves hold one square, the high halves the
// other). Only for code that has checked that the processor has AVX2.
__attribute__((target("avx2"), always_inline)) inline void TurnCellSquarePair(__m256i (&v)[kCellSquare]) noexcept {
  __m256i w[kCellSquare];
  cell_square_detail::InterleaveRowsWide(v, w);
  cell_square_detail::InterleaveRowsWide(w, v);
  cell_square_detail::InterleaveRowsWide(v, w);
  cell_square_detail::InterleaveRowsWide(w, v);
}

namespace cell_square_detail {
// The same round over 64-byte registers, within each 16-byte quarter.
__attribute__((target("avx512f,avx512bw"), always_inline)) inline void InterleaveRowsFour(const __m512i* v,
                                                                                         __m512i* w) noexcept {
#pragma GCC unroll 8
  for (int i = 0; i < kCellSquare / 2; ++i) {
    w[2 * i] = _mm512_unpacklo_epi8(v[i], v[i + 8]);
    w[2 * i + 1] = _mm512_unpackhi_epi8(v[i], v[i + 8]);
  }
}
}  // namespace cell_square_detail

// Four squares side by side in the quarters of 64-byte registers, turned at once: lane k of v[i]
// becomes lane i of v[k] in each quarter. Only for code that has checked that the processor has
// AVX-512 BW.
__attribute__((target("avx512f,avx512bw"), always_inline)) inline void TurnCellSquareFour(
    __m512i (&v)[kCellSquare]) noexcept {
  __m512i w[kCellSquare];
  cell_square_detail::InterleaveRowsFour(v, w);
  cell_square_detail::InterleaveRowsFour(w, v);
  cell_square_detail::InterleaveRowsFour(v, w);
  cell_square_detail::InterleaveRowsFour(w, v);
}
#endif

}  // namespace velmo
