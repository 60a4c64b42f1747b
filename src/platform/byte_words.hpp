#pragma once
// Eight bytes tested at once: the loops over alignments and file buffers load a word of eight
// bytes and find or count the bytes that equal a given one without a branch per byte.
#include <bit>
#include <cstdint>
#include <cstring>

namespace velmo {

inline constexpr std::uint64_t kByteOnes = 0x0101010101010101ull;

// The eight bytes at p, the first in the lowest byte of the word.
[[nodiscard]] inline std::uint64_t LoadByteWord(const char* p) noexcept {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
  return x;
}

// 0x01 in each byte of x that equals b, 0 in every other byte, exactly: a byte of x ^ (b, b, ...)
// is zero only there, and the test below marks zero bytes without a carry from one byte to the
// next.
[[nodiscard]] inline std::uint64_t EqualByteMarks(std::uint64_t x, char b) noexcept {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t y = x ^ (kByteOnes * static_cast<unsigned char>(b));
  return (~(((y & kLow7) + kLow7) | y | kLow7)) >> 7;
}

// The index (0 to 7) of the lowest marked byte of a non-zero word of marks.
[[nodiscard]] inline int FirstMarkedByte(std::uint64_t marks) noexcept { return std::countr_zero(marks) / 8; }

// The sum of the eight byte lanes of a word.
[[nodiscard]] inline std::int64_t SumOfByteLanes(std::uint64_t v) noexcept {
  v = (v & 0x00FF00FF00FF00FFull) + ((v >> 8) & 0x00FF00FF00FF00FFull);
  return static_cast<std::int64_t>((v * 0x0001000100010001ull) >> 48);
}

// The number of set bits of a word, inline whatever the target: the byte lanes count their own
// bits, then add up. (std::popcount becomes a library call on processors it may not assume to
// have the instruction, which costs more than this in a loop over pairs.)
[[nodiscard]] inline std::int64_t CountSetBits(std::uint64_t x) noexcept {
  x = x - ((x >> 1) & 0x5555555555555555ull);
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return SumOfByteLanes(x);
}

}  // namespace velmo
