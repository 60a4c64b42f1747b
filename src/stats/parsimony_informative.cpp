/*
 * Tallies a site's nucleotides, then judges from the tallies alone whether at least two of them
 * recur.
 */
#include "stats/parsimony_informative.hpp"

namespace velmo {

NucleotideCounts CountNucleotides(const char* cells, long count) {
  NucleotideCounts n{};
  for (long i = 1; i <= count; ++i) {
    switch (cells[i]) {
      case 'A': ++n[0]; break;
      case 'C': ++n[1]; break;
      case 'G': ++n[2]; break;
      case 'T': ++n[3]; break;
      default: break;
    }
  }
  return n;
}

bool IsParsimonyInformativeMultiState(const NucleotideCounts& counts) {
  int absent = 0, single = 0;
  for (long c : counts) {
    if (c == 0) ++absent;
    if (c == 1) ++single;
  }
  // Counts 4, 2, 1, 0 pass with one single; 5, 1, 1, 0 have two and fail.
  return (absent == 0 && single <= 2) || (absent == 1 && single <= 1);
}

}  // namespace velmo
