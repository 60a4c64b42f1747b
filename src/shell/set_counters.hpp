#pragma once
// Counters over the sequence sets and the activation rules applied after the sets were edited.
#include <cstdint>

#include "platform/array.hpp"

namespace velmo {

// Sets whose number of included members is greater than threshold.
[[nodiscard]] std::int16_t CountSetsWithMoreIncludedThan(std::int16_t threshold);
// The same, counting active sets only.
[[nodiscard]] std::int16_t CountActiveSetsWithMoreIncludedThan(std::int16_t threshold);
// Inactive sets with more than one member.
[[nodiscard]] std::int16_t CountInactiveMultiSequenceSets();
// Every set of exactly one member becomes inactive.
void DeactivateSingleSequenceSets();
// Sets flagged 1 become active again once they hold two or more members.
void ActivateFlaggedSets(const Array1<std::int16_t>& flags);

}  // namespace velmo
