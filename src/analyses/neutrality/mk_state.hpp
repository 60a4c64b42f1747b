#pragma once
// State shared by the McDonald and Kreitman test and the silent and synonymous modes of the table
// of polymorphic sites and fixed differences: the per-site change codes of both species, the
// codes of the differences between them, the counters of the 2 x 2 table and the counting mode.
//
// Change codes of a species (PolymorphicChangeCodeSet1, PolymorphicChangeCodeSet2) and of both
// species together (PooledChangeCodes): 0 a noncoding site or one outside every complete codon;
// 9 no change here; one digit per change, 1 nonsynonymous and 2 synonymous, smaller digits first
// (1, 2, 11, 12, 22, 111 ... 222); -5 a codon with a gap or missing data in either species; any
// other negative value a complex codon whose changes are left unresolved.
// FixedChangeCode: 0 noncoding or outside complete codons; 9 no divergence, 8 divergence that is
// not fixed, 7 a fixed difference; once classified, 1 a nonsynonymous and 2 a synonymous fixed
// difference (in the transversion modes a fixed transition keeps 7).
#include <cstdint>
#include <string>

#include "codon/codon_change_rules.hpp"
#include "platform/array.hpp"

namespace velmo {

extern Array1<std::int16_t> PolymorphicChangeCodeSet1;
extern Array1<std::int16_t> PolymorphicChangeCodeSet2;
extern Array1<std::int16_t> FixedChangeCode;
extern Array1<std::int16_t> PooledChangeCodes;

// The distinct codons of the codon being classified (species 1, or the species being walked), and
// those of species 2 while fixed differences are classified; from element 1, in codon-index order.
extern Array1<CodonText> CodonVariantList;
extern Array1<CodonText> CodonVariantListSet2;

extern std::int16_t MkGeneticCode;
extern std::string MkTableText;
extern std::int16_t MkPathNoteSummary;

// The table's coding counts: polymorphic changes of both species together, fixed differences.
extern std::int32_t MkPolymorphicSynonymous;
extern std::int32_t MkPolymorphicNonsynonymous;
extern std::int32_t MkFixedSynonymous;
extern std::int32_t MkFixedNonsynonymous;
// Noncoding counts (changes, or transversions in the transversion modes): within species 1, within
// species 2, within both together, fixed; and the noncoding segregating sites of species 1 and 2
// (elements 0 and 1) and of either.
extern std::int32_t MkNoncodingChangesSet1;
extern std::int32_t MkNoncodingChangesSet2;
extern std::int32_t MkNoncodingPolymorphic;
extern std::int32_t MkNoncodingFixed;
extern std::int32_t MkNoncodingSegregatingSites[2];
extern std::int32_t MkNoncodingSegregatingSitesEither;

// What a run counts, derived once from its option code: 1412 and 1422 count transversions only,
// every other value all mutations; 1411 and 1412 add the noncoding sites to the silent row.
struct MkCountingMode {
  bool transversions_only = false;
  bool noncoding = false;
};
[[nodiscard]] MkCountingMode MkCountingModeFor(std::int16_t option);

// Sizes the four per-site code arrays to 0..AnalysisNumSites, all 0, and StopCodonFound to 0..2.
void SizeMcDonaldKreitmanArrays();
// Sets the coding counters, the noncoding counters and CodonsClassified to 0.
void ResetMcDonaldKreitmanCounters();
// Shrinks the four per-site code arrays to a single element.
void ClearPolymorphismTableArrays();

}  // namespace velmo
