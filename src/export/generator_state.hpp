#pragma once
// What a data-file generator leaves for its file writer in the same run: the columns chosen (their
// count and alignment sites), the rows of the derived matrix, the haplotypes with their members,
// the data-file numbers of the analysed rows and the summary of codon path notes. Each generator
// run replaces it; nothing of it survives into the next run.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/array.hpp"

namespace velmo {

struct GeneratorState {
  // Columns of the derived matrix (the protein file: amino-acid positions, -1 when a gap broke
  // the reading frame).
  std::int32_t GeneratedColumnCount = 0;
  // The alignment site of each column 1..GeneratedColumnCount, ascending (the reverse complement:
  // the region's sites in forward order).
  Array1<std::int32_t> GeneratedSitePositions;
  // Row texts 1..n, one character per column (element 0 unused).
  std::vector<std::string> GeneratedRows;
  // Element k (1..h): the set-1 rows of haplotype k, ascending; element 0 holds the single value 0.
  std::vector<std::vector<std::int32_t>> HaplotypeMembers;
  // The data-file sequence number of each set-1 row 1..n.
  Array1<std::int32_t> UsedSequenceNumbers;
  // Codon path notes over the region: 0 none, 1 multiple paths, 10 complex, 11 both.
  std::int16_t PathNoteKind = 0;
};

extern GeneratorState Generated;

}  // namespace velmo
