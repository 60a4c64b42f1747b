/*
 * Holds the program-wide list of sequence sets and the append-or-overwrite rule by which a set's
 * member list grows one element at a time.
 */
#include "seqsets/sequence_sets.hpp"

#include "platform/state.hpp"

namespace velmo {

Array1<PoblacionSecuencias> SequenceSets(0);

double PoblacionSecuencias::secuencia(std::int16_t i) const { return members_(i); }

void PoblacionSecuencias::secuenciaPop(double j, double value) {
  if (j == max_ + 1) {
    members_.ReDimPreserve(static_cast<long>(j));
    members_(static_cast<long>(j)) = value;
    max_ = j;
    return;
  }
  // The cast turns away fractions: with three members, 2.5 is in range but differs from 2.
  if (j >= 1 && j <= max_ && j == static_cast<double>(static_cast<long>(j))) {
    members_(static_cast<long>(j)) = value;
    return;
  }
  RaiseError(kErrSubscript);
}

void ClearSequenceSets() { SequenceSets.ReDim(0); }

namespace {
const StateReset reset_sequence_sets([] { ClearSequenceSets(); });
}  // namespace

}  // namespace velmo
