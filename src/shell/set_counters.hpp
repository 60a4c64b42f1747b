#pragma once
// Counters over the sequence sets, the activation rules applied after the sets were edited, the
// two-character code of a site of the analysed set, and the distinct two-site haplotypes.
#include <cstdint>
#include <string>

#include "platform/array.hpp"

namespace velmo {

// Sets whose number of included members is greater than threshold.
[[nodiscard]] std::int16_t CountSetsWithMoreIncludedThan(std::int16_t threshold);
// The same, counting active sets only.
[[nodiscard]] std::int16_t CountActiveSetsWithMoreIncludedThan(std::int16_t threshold);
// Inactive sets with more than one member.
[[nodiscard]] std::int16_t CountInactiveMultiSequenceSets();
// Included members of set `set` (1 to the last set; error 9 otherwise).
[[nodiscard]] std::int16_t CountIncludedInSet(std::int16_t set);
// Every set of exactly one member becomes inactive.
void DeactivateSingleSequenceSets();
// Sets flagged 1 (they had fewer than two members before the sets were edited) become active again
// once they hold two or more members; other sets, and sets past the end of `flags`, are untouched.
void ActivateFlaggedSets(const Array1<std::int16_t>& flags);
// Variability code of the site (from SiteClassSet1) followed by its codon change code (from
// CodonSiteClassSet1); either part may be empty.
[[nodiscard]] std::string FormatSiteClassCode(std::int16_t slot, std::int32_t site);
// Distinct pairs (Set1Matrix at site1, site2) over the rows of set 1: 1, 2, or 3 meaning three or
// more (the scan stops at the third).
[[nodiscard]] std::int16_t CountTwoSiteHaplotypes(std::int32_t site1, std::int32_t site2);

}  // namespace velmo
