#pragma once
// The numeric code of a nucleotide character, shared by the gene-flow engine and Fay and Wu's H.
#include <cstdint>
#include <string_view>

namespace velmo {

// 0 for "A", 1 for "C", 2 for "G", 3 for "T", 5 for a gap "-" or missing "?", 0 for any other
// character (the first character of `ch` is read; an empty text reads as "other"). It does not fail.
[[nodiscard]] constexpr std::int16_t EncodeNucleotide(char ch) {
  switch (ch) {
    case 'A': return 0;
    case 'C': return 1;
    case 'G': return 2;
    case 'T': return 3;
    case '-':
    case '?': return 5;
    default: return 0;
  }
}
[[nodiscard]] std::int16_t EncodeNucleotide(std::string_view ch);

}  // namespace velmo
