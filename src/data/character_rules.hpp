#pragma once
// The character rules of sequence lines, shared by the FASTA, NBRF/PIR and PHYLIP readers. A line
// is taken as if upper-cased first (ASCII letters only), then: A, C, G, T and "-" are stored as
// they are, U as T, N and "?" as "?"; "." copies the first sequence's symbol at that site (and is
// refused in the first sequence); blanks and tabs are skipped; "*" ends an NBRF/PIR sequence and
// is invalid elsewhere; every other byte is invalid.
#include <array>
#include <cstdint>

namespace velmo {

enum class CharRule : std::uint8_t { Store, Match, Skip, Star, Invalid };

struct SequenceCharTable {
  std::array<CharRule, 256> rule;
  std::array<char, 256> stored;  // the symbol stored for a Store byte
  std::array<char, 256> upper;   // the byte upper-cased, as messages show it
};

[[nodiscard]] const SequenceCharTable& SequenceChars();

[[nodiscard]] inline CharRule RuleOf(char c) { return SequenceChars().rule[static_cast<unsigned char>(c)]; }

}  // namespace velmo
