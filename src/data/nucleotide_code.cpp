/*
 * Codes a text by its first character through the constexpr overload; empty text gives 0.
 */
#include "data/nucleotide_code.hpp"

namespace velmo {

std::int16_t EncodeNucleotide(std::string_view ch) { return ch.empty() ? 0 : EncodeNucleotide(ch.front()); }

}  // namespace velmo
