#pragma once
// The per-site codon classification of the working alignment (all included sequences): after
// every change of the alignment, the coding positions, the genetic code, the included sequences or
// the gap settings, RefreshCodonSiteClasses rebuilds CodonSiteClass (declared with the data model):
//   0 not in a classified codon; 9 no change; 1, 2, 11, 12, 22, 111, 112, 122, 222 one digit per
//   change (1 nonsynonymous, 2 synonymous); -2, -3, -4 a varying position of a complex codon with
//   that many nucleotides; -9 a constant position of a complex codon; -5 a codon with a gap or
//   missing data.
// with the counters CodonsClassified and CodonsWithGaps and the flags of StopCodonFound.
#include <cstdint>

#include "codon/codon_change_rules.hpp"
#include "codon/codon_pathways.hpp"
#include "platform/array.hpp"

namespace velmo {

// The distinct codons of the polymorphic codon being classified, from 1, in ascending codon index.
extern Array1<CodonText> DistinctCodons;

// Resets and rebuilds the classification. Every caller passes 0. Sets CurrentSetSelector to the
// selector, leaves the file's genetic code current when coding regions are defined, and always
// raises DataViewStale of the open file.
void RefreshCodonSiteClasses(std::int16_t selector);
// Walks the coding sites and classifies every complete codon.
void ClassifyAllCodons();
// Classifies one gap-free codon given how many of its sites are invariable (SiteClass 0).
void ClassifyOneCodon(std::int16_t invariable, const CodonSites& sites);
// Classifies a polymorphic codon from DistinctCodons(1..count) and the SiteClass of its sites into
// classes(1..3); returns the class of position 3.
std::int16_t ClassifyPolymorphicCodon(std::int16_t count, const CodonSites& sites, CodonPositionValues& classes);

}  // namespace velmo
