#pragma once
// The character rules of sequence lines, shared by the FASTA, NBRF/PIR and PHYLIP readers. A line
// is taken as if upper-cased first (ASCII letters only), then: A, C, G, T and "-" are stored as
// they are, U as T, N and "?" as "?"; "." copies the first sequence's symbol at that site (and is
// refused in the first sequence); blanks and tabs are skipped; "*" ends an NBRF/PIR sequence and
// is invalid elsewhere; every other byte is invalid.
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/byte_words.hpp"

namespace velmo {

enum class CharRule : std::uint8_t { Store, Match, Skip, Star, Invalid };

struct SequenceCharTable {
  std::array<CharRule, 256> rule;
  std::array<char, 256> stored;  // the symbol stored for a Store byte
  std::array<char, 256> upper;   // the byte upper-cased, as messages show it
};

namespace detail {
constexpr SequenceCharTable BuildSequenceChars() {
  SequenceCharTable t{};
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const char up = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    const auto i = static_cast<std::size_t>(b);
    t.upper[i] = up;
    t.rule[i] = CharRule::Invalid;
    t.stored[i] = 0;
    switch (up) {
      case 'A': case 'C': case 'G': case 'T': case '-': t.rule[i] = CharRule::Store; t.stored[i] = up; break;
      case 'U': t.rule[i] = CharRule::Store; t.stored[i] = 'T'; break;
      case 'N': case '?': t.rule[i] = CharRule::Store; t.stored[i] = '?'; break;
      case '.': t.rule[i] = CharRule::Match; break;
      case ' ': case '\t': t.rule[i] = CharRule::Skip; break;
      case '*': t.rule[i] = CharRule::Star; break;
      default: break;
    }
  }
  return t;
}
inline constexpr SequenceCharTable kSequenceChars = BuildSequenceChars();
}  // namespace detail

[[nodiscard]] inline const SequenceCharTable& SequenceChars() noexcept { return detail::kSequenceChars; }

// The common case of a sequence line, eight bytes at once: true when the eight bytes at p are all
// A, C, G or T in either case (bytes stored as they are, upper-cased); `upper` then holds them
// upper-cased, in the order of p. A byte b has b | 0x20 equal to 'a' only for 'A' and 'a' (and so
// for c, g and t), so the test is exact.
[[nodiscard]] inline bool PlainSymbolWord(const char* p, std::uint64_t& upper) noexcept {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  const std::uint64_t lower = x | (kByteOnes * 0x20);
  const std::uint64_t marks = EqualByteMarks(lower, 'a') | EqualByteMarks(lower, 'c') | EqualByteMarks(lower, 'g') |
                              EqualByteMarks(lower, 't');
  upper = x & ~(kByteOnes * 0x20);
  return marks == kByteOnes;
}

}  // namespace velmo
