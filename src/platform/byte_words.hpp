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

// The sum of the eight byte lanes of a word.
[[nodiscard]] inline std::int64_t SumOfByteLanes(std::uint64_t v) noexcept {
  v = (v & 0x00FF00FF00FF00FFull) + ((v >> 8) & 0x00FF00FF00FF00FFull);
  return static_cast<std::int64_t>((v * 0x0001000100010001ull) >> 48);
}

// How a hot loop counts bits: with the portable arithmetic below, or with the processor's
// instruction (x86-64 popcnt), which the baseline target may not assume and so is chosen at run
// time (WithBitCounts).
enum class BitCounts { Portable, Instruction };

// The number of set bits of a word. Portable: the byte lanes count their own bits, then add up,
// inline whatever the target (std::popcount becomes a library call on processors it may not
// assume to have the instruction, which costs more than this in a loop over pairs).
// Instruction: one popcnt, once inlined into code compiled for it (WithBitCounts); elsewhere the
// same number from the library.
template <BitCounts kHow>
[[nodiscard, gnu::always_inline]] inline std::int64_t CountSetBitsBy(std::uint64_t x) noexcept {
  if constexpr (kHow == BitCounts::Instruction) {
    return __builtin_popcountll(x);
  } else {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return SumOfByteLanes(x);
  }
}
// The portable count, for the counts outside the hot loops (a few bits per site).
[[nodiscard]] inline std::int64_t CountSetBits(std::uint64_t x) noexcept { return CountSetBitsBy<BitCounts::Portable>(x); }

// Whether this processor has the bit-count instruction, asked once.
[[nodiscard]] inline bool HasBitCountInstruction() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = __builtin_cpu_supports("popcnt");
  return has;
#else
  return false;
#endif
}

namespace detail {
// Whether WithBitCounts takes the instruction where the processor has it (tests turn it off to
// run the portable path on the same data).
inline bool bit_count_instruction_allowed = true;

#if defined(__x86_64__) || defined(__i386__)
// Compiled for the instruction, with every call the kernel makes inlined into it, so that each
// CountSetBitsBy<Instruction> in it is one popcnt.
template <class Kernel>
[[gnu::target("popcnt"), gnu::flatten]] decltype(auto) RunWithBitCountInstruction(Kernel& kernel) {
  return kernel.template operator()<BitCounts::Instruction>();
}
#endif
}  // namespace detail

// Runs a hot loop, `kernel.template operator()<how>()` (a lambda `[&]<BitCounts how>() {...}`
// whose counts call CountSetBitsBy<how>), with the processor's instruction when it has it and the
// portable count otherwise; both give the same numbers. The kernel is inlined whole into the
// instruction's copy, so it should be the loop alone, not a call into the rest of the program.
template <class Kernel>
decltype(auto) WithBitCounts(Kernel&& kernel) {
#if defined(__x86_64__) || defined(__i386__)
  if (detail::bit_count_instruction_allowed && HasBitCountInstruction()) return detail::RunWithBitCountInstruction(kernel);
#endif
  return kernel.template operator()<BitCounts::Portable>();
}

}  // namespace velmo
