#pragma once
// The codon-by-codon counting of the McDonald and Kreitman test, also used by the silent and
// synonymous modes of the table of polymorphic sites and fixed differences: the changes within
// each species (one change code per site), the marks of diverged sites, the classification of the
// fixed differences between the species, the pooling of both species' changes and the driver
// that runs them in order. Species 1 is analysed set 1, species 2 set 2; CurrentSetSelector says
// which species the per-species steps work on (0 species 1, 1 species 2). The per-site arrays must
// be sized first (SizeMcDonaldKreitmanArrays), the site classes and SiteDivergence computed.
#include <cstdint>
#include <vector>

#include "analyses/neutrality/mk_state.hpp"
#include "codon/codon_change_rules.hpp"
#include "codon/codon_pathways.hpp"

namespace velmo {

// The complete codons of RegionStart..RegionEnd, collected once per run (the codon walk from the
// first position-1 site; a codon cut by the region's end is left out). `next` is the site after
// a codon's third position, `first` the walk's first site (both for the gauge).
struct MkCodon {
  CodonSites sites{};
  std::int32_t next = 0;
};
struct MkCodonList {
  std::vector<MkCodon> codons;
  std::int32_t first = 1;
};
[[nodiscard]] MkCodonList CollectRegionCodons();

// The changes within the species of CurrentSetSelector at every codon of the list, into its
// change codes: -5 at a codon with a class-5 site in either species, else ClassifyChangesAtCodon.
// Sets AnalysisSampleSize to the species' number of sequences; raises the gauge 0-33 (species 1)
// or 33-66 (species 2).
void CountPolymorphicChangesWithinSpecies(const MkCodonList& list, MkCountingMode mode);
// One codon without gaps, `monomorphic` of its sites of class 0 in the species.
void ClassifyChangesAtCodon(std::int16_t monomorphic, const CodonSites& sites, MkCountingMode mode);

// Transitions merged at the positions whose site class (in `site_classes`, positions 1 to 3) is 3
// or 4: T to C, then A to G at positions 1 and 2, G to A at position 3; the list is then rebuilt
// of its distinct codons in index order. Returns the new count (n unchanged when nothing merges).
[[nodiscard]] std::int16_t CollapseCodonPositionVariants(Array1<CodonText>& list, std::int16_t n,
                                                         const CodonPositionValues& site_classes);
// 0 one nucleotide at position p of list(1..n), 1 a transition pair among them, else 2.
[[nodiscard]] std::int16_t ClassifyCodonPositionVariation(const Array1<CodonText>& list, std::int16_t n, int p);

// Two codons of the species that differ at the two positions marked in marks(1, p): the path
// through the one intermediate codon that the other species carries. Returns its synonymous steps
// (0 to 2) with classes(1, p) 2 for a synonymous and 1 for a nonsynonymous step, 0 unchanged; -1
// with classes(1, 1..3) at 0 when the other species carries both intermediates or neither.
float ClassifyCodonPairChanges(const CodonText& codon1, const CodonText& codon2, const CodonSites& sites,
                               CodonPairTable& classes, const CodonPairTable& marks);

// The codes of a polymorphic codon of the species from CodonVariantList(1..k) into classes(1..3);
// returns classes(3).
std::int16_t ClassifyPolymorphicCodonChanges(std::int16_t k, const CodonSites& sites, CodonPositionValues& classes);

// FixedChangeCode over the region where species 1's code is not 0: 9 no divergence, 7 a fixed
// difference (SiteDivergence exactly 1), 8 other divergence.
void MarkSiteDivergenceClasses();

// The fixed differences at every codon of the list: counts CodonsWithGaps (reset here) and
// CodonsClassified, writes the class of each fixed difference over its 7 and sets
// MkFixedSynonymous and MkFixedNonsynonymous. Raises the gauge 66-90.
void CountFixedDifferencesBetweenSpecies(const MkCodonList& list, MkCountingMode mode);
// The chosen class of each fixed position of a codon from CodonVariantList(1..k1) (species 1) and
// CodonVariantListSet2(1..k2) into codes(1..3); returns codes(3). In the transversion modes a
// class is 10 x class + the nucleotide change (13, 14, 23, 24).
std::int16_t ClassifyFixedCodonDifference(std::int16_t k1, std::int16_t k2, const CodonSites& sites,
                                          CodonPositionValues& codes, MkCountingMode mode);

// PooledChangeCodes over the region and MkPolymorphicSynonymous and MkPolymorphicNonsynonymous.
// Needs the nucleotide masks (BuildNucleotideMasks).
void CountPooledPolymorphicChanges(MkCountingMode mode);

// The counting steps of a McDonald and Kreitman run, in order: both species, the divergence marks,
// the fixed differences, the pooling and, in the noncoding modes, the noncoding counts.
// CurrentSetSelector ends at 1.
void RunMcDonaldKreitmanCounting(MkCountingMode mode);
// Both species, the divergence marks and the fixed differences, counting all mutations (the
// silent and synonymous tables); CurrentSetSelector ends at 0.
void CountSilentChangesBothSpecies();

// Per-site counts of the silent and synonymous tables. Silent: at a site analysed in both species
// the synonymous changes of species 1 and whether the fixed difference is synonymous; at a
// noncoding site without gaps the mutations of species 1's site class and whether the site is a
// fixed difference. Synonymous: the coding part only.
[[nodiscard]] std::int32_t GetSilentSiteMutationCounts(std::int32_t site, std::int32_t& fixed);
[[nodiscard]] std::int32_t GetSynonymousSiteMutationCounts(std::int32_t site, std::int32_t& fixed);

// The number of times the digit appears in a change code.
[[nodiscard]] int CountCodeDigits(std::int32_t code, int digit);

}  // namespace velmo
