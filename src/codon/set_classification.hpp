#pragma once
// Codon change classes of an analysed set: every site of every complete codon of the coding
// regions gets the code of the changes that the set's sequences show there (the codes of
// CodonSiteClass: 9 none, one digit per change, -2 to -9 complex, -5 gap or missing data), in
// CodonSiteClassSet1 (set 1) or CodonSiteClassSet2 (set 2). The set is chosen by
// CurrentSetSelector for the sequences, the site classes that resolve complex codons, the target
// array and the stop flag, and by the walk's argument for the gap test and the sample size;
// callers set both alike.
#include <cstdint>

#include "codon/codon_change_rules.hpp"
#include "codon/codon_pathways.hpp"
#include "platform/array.hpp"

namespace velmo {

// The distinct codons of the set at the polymorphic codon being classified, from 1, in ascending
// codon index.
extern Array1<CodonText> SetCodonVariantList;

// Clears StopCodonFound, CodonsClassified and CodonsWithGaps; set 0: set 1 classified under the
// open file's genetic code (installed here with its degeneracy table); set 1: set 2 classified
// under the code already current. Any other value only clears. CurrentSetSelector ends at 0.
void ClassifySegregatingSitesSynNonsyn(std::int16_t set);
// Walks the whole alignment and classifies every complete codon for set 1 (0) or set 2 (other).
// Expects the target sized 0..NumSites with zeros and CurrentSetSelector equal to the set; adds to
// the counters and flags as the caller left them. Raises the gauge from 0 to 100.
void WalkCodonsClassifyChanges(std::int16_t set);
// One gap-free codon: `invariant` of its sites have class 0 in the set.
void AnalyseCodonVariants(std::int16_t invariant, const CodonSites& sites);
// The codes of a polymorphic codon from SetCodonVariantList(1..count) into classes(1..3);
// returns the code of position 3.
std::int16_t CountCodonSetPathwayChanges(std::int16_t count, const CodonSites& sites, CodonPositionValues& classes);
// 1 when some site of first..last has the stop-codon mark (column 3 of SiteSynNonsynCounts), else 0.
[[nodiscard]] std::int16_t HasStopCodonInRange(std::int32_t first, std::int32_t last);

}  // namespace velmo
