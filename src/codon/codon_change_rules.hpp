#pragma once
// The case rules that turn the distinct codons found at one polymorphic codon into one change code
// per position: one digit per change (1 nonsynonymous, 2 synonymous, smaller digits first), 9 for
// no change, and for codons too complex to resolve the negative codes (-2, -3, -4 a varying
// position with that many nucleotides, -9 a constant one). Shared by the classification of the
// working alignment and the classification of an analysed set, which pass their own codon list and
// site classes.
#include <array>
#include <cstdint>
#include <functional>

#include "codon/codon_pathways.hpp"
#include "platform/array.hpp"
#include "platform/fixed_text.hpp"

namespace velmo {

using CodonText = FixedText<3>;
// Per-position values, positions 1 to 3 (element 0 unused).
using CodonPositionValues = std::array<std::int16_t, 4>;

// What an analysis may change in the rules. `two_step_pair`, when set, is asked first for two codons
// that differ at two positions: it returns true with the classes (0, 1, 2 per position) when it can
// order the two changes itself. `first_tree_on_tie` gives a tie between two trees to the first
// tree instead of drawing.
struct CodonResolveRules {
  std::function<bool(const CodonText&, const CodonText&, const CodonSites&, CodonPositionValues&)> two_step_pair;
  bool first_tree_on_tie = false;
};

// Classifies a polymorphic codon. `codons`(1..count) are its distinct codons in ascending codon
// index (count >= 2); `site_classes` the variability classes (0 to 4) of its three sites, which
// decide the codes of an unresolved varying position; `sites` its three site numbers. Fills
// classes(1..3) with the final codes and returns the code of position 3. Pathway ties and a tie
// between two trees draw from the platform's random source.
std::int16_t ResolvePolymorphicCodon(const Array1<CodonText>& codons, std::int16_t count,
                                     const CodonPositionValues& site_classes, const CodonSites& sites,
                                     CodonPositionValues& classes, const CodonResolveRules& rules = {});

// The distinct codons of a 64-bit presence mask (bit i - 1 for codon index i), in ascending
// index, into list(1..n); returns n. The list is resized to hold exactly n codons.
std::int16_t ListPresentCodons(std::uint64_t present, Array1<CodonText>& list);

}  // namespace velmo
