/*
 * Holds the list of sequence sets and changes their members, by appending one at a time or by
 * copying a whole set.
 */
#include "data/sequence_sets.hpp"

#include "platform/state.hpp"

namespace velmo {

Array1<PoblacionSecuencias> SequenceSets(0);

std::int32_t PoblacionSecuencias::secuencia(std::int32_t i) const { return members_(i); }

void PoblacionSecuencias::secuenciaPop(std::int32_t j, std::int32_t value) {
  // Tested before anything changes; with two members only j = 3 passes.
  if (j != max_ + 1) RaiseError(kErrSubscript);
  members_.ReDimPreserve(j);
  members_(j) = value;
  max_ = j;
}

void PoblacionSecuencias::Copy(const PoblacionSecuencias& other) {
  // Without this return, ReDim would wipe the members before they are copied.
  if (&other == this) return;
  nombre_ = other.nombre_;
  active_ = other.active_;
  max_ = other.max_;
  members_.ReDim(max_);
  for (std::int32_t i = 1; i <= max_; ++i) members_(i) = other.members_(i);
}

void ClearSequenceSets() { SequenceSets.ReDim(0); }

std::string SequenceSetName(std::int16_t set) {
  return set >= 1 && set <= SequenceSets.Upper() ? SequenceSets(set).nombre() : std::string();
}

namespace {
const StateReset reset_sequence_sets([] { ClearSequenceSets(); });
}  // namespace

}  // namespace velmo
