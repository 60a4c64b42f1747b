#pragma once
// The parsimony rule for a site with three or four different nucleotides: it is informative when
// at least two of its nucleotides each occur in two or more sequences. Counted over A, C, G and T
// (gaps and missing data are not counted): informative when all four occur and at most two of them
// occur exactly once, or when exactly three occur and at most one of them occurs exactly once. A
// site with fewer than three nucleotides is never informative by this rule.
#include <array>

namespace velmo {

// Counts of A, C, G and T (in that order).
using NucleotideCounts = std::array<long, 4>;

// Counts the nucleotides of cells[1..count] (cell 0 unused); other characters are not counted.
[[nodiscard]] NucleotideCounts CountNucleotides(const char* cells, long count);
[[nodiscard]] bool IsParsimonyInformativeMultiState(const NucleotideCounts& counts);

}  // namespace velmo
