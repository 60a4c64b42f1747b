#include "shell/set_counters.hpp"

#include "data/data_model.hpp"
#include "seqsets/sequence_sets.hpp"

namespace velmo {
namespace {

std::int16_t IncludedMembers(const PoblacionSecuencias& set) {
  std::int16_t n = 0;
  for (std::int16_t j = 1; j <= static_cast<std::int16_t>(set.max()); ++j) {
    const long seq = static_cast<long>(set.secuencia(j));
    if (seq >= 1 && seq <= SequenceIncluded.Upper() && SequenceIncluded(seq)) ++n;
  }
  return n;
}

}  // namespace

std::int16_t CountSetsWithMoreIncludedThan(std::int16_t threshold) {
  std::int16_t n = 0;
  for (long k = 1; k <= SequenceSets.Upper(); ++k)
    if (IncludedMembers(SequenceSets(k)) > threshold) ++n;
  return n;
}

std::int16_t CountActiveSetsWithMoreIncludedThan(std::int16_t threshold) {
  std::int16_t n = 0;
  for (long k = 1; k <= SequenceSets.Upper(); ++k)
    if (SequenceSets(k).active() == 1 && IncludedMembers(SequenceSets(k)) > threshold) ++n;
  return n;
}

std::int16_t CountInactiveMultiSequenceSets() {
  std::int16_t n = 0;
  for (long k = 1; k <= SequenceSets.Upper(); ++k)
    if (SequenceSets(k).active() == 0 && SequenceSets(k).max() > 1) ++n;
  return n;
}

void DeactivateSingleSequenceSets() {
  for (long k = 1; k <= SequenceSets.Upper(); ++k)
    if (SequenceSets(k).max() == 1) SequenceSets(k).activePop(0);
}

void ActivateFlaggedSets(const Array1<std::int16_t>& flags) {
  for (long k = 1; k <= SequenceSets.Upper() && k <= flags.Upper(); ++k)
    if (flags(k) == 1 && SequenceSets(k).max() >= 2) SequenceSets(k).activePop(1);
}

}  // namespace velmo
