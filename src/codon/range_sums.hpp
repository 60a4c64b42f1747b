#pragma once
// Sums of the per-site synonymous and nonsynonymous quantities over a range of sites (a region, a
// window or a locus), read after the two-set preparation and the classification of the sets.
// Ranges are inclusive; first after last gives 0. Each output is set to 0 first.
#include <cstdint>

namespace velmo {

// Kinds: 0 synonymous, 1 nonsynonymous, 2 silent, 3 all sites, 4 noncoding, 41 coding. Returns the
// within-set sum; `between` the sum between the sets (two-set mode only). Kinds 3 and 41 read the
// diversities of the set (0 set 1, other set 2) and the divergence, summed in double precision.
float SumPairwiseDifferencesOverRange(std::int32_t first, std::int32_t last, std::int16_t set, std::int16_t kind,
                                      float& between);
// Kinds: 1 synonymous changes (returned) and nonsynonymous ones (`nonsynonymous`), 2 noncoding
// mutations, 3 all mutations, 4 coding mutations, of the set (0 set 1, other set 2).
float SumChangesByClassOverRange(std::int32_t first, std::int32_t last, std::int16_t set, std::int16_t kind,
                                 float& nonsynonymous);
// The sum of column 0 to 3 of SiteSynNonsynCounts over the range, leaving out negative values.
float SumSynNonsynSitesOverRange(std::int32_t first, std::int32_t last, std::int16_t column);

}  // namespace velmo
