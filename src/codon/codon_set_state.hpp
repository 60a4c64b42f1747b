#pragma once
// State shared by the codon routines and the analyses that classify sequence sets.
#include <cstdint>

#include "platform/array.hpp"

namespace velmo {

// Which analysed set the shared codon routines work on: 0 set 1 (or the working alignment), any
// other value set 2. It picks the set matrix, the set's site classes, the target of the per-set
// change classes, the cell CurrentSetSelector + 1 of StopCodonFound and, when the codons of the
// other set break pathway ties, which set that is.
extern std::int16_t CurrentSetSelector;

// Footnote mark per site: 0 none, 1 a codon with multiple evolutionary paths, 2 a codon with a
// complex evolutionary path. Each analysis that prints the notes sizes it afresh.
extern Array1<std::int16_t> CodonPathNotes;

}  // namespace velmo
