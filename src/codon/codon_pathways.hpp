#pragma once
// Evolutionary pathways between two codons: one nucleotide change per step, in every order of
// the changed positions, leaving out every pathway that passes through a stop codon. Two codons
// are synonymous when their letters in AminoAcidOfCodon are equal (two stop codons included).
//
// Pathway order, by the positions in the order they change: one difference p: (p); two, p < q:
// (p, q), (q, p); three: (1,2,3), (2,1,3), (1,3,2), (3,1,2), (2,3,1), (3,2,1).
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/array.hpp"

namespace velmo {

// Tables indexed (column, position): one column per codon pair, positions 1 to 3 (0 unused).
// Column 0 is kept free for the tie-break by the other set's codons.
using CodonPairTable = SiteMatrix<std::int16_t>;
// The site numbers of a codon's positions 1, 2 and 3 (element 0 unused).
using CodonSites = std::array<std::int32_t, 4>;

// One pathway: the positions in the order they change, whether no intermediate codon is a stop
// codon, and a mark at each position that a synonymous step changes.
struct CodonPathway {
  std::array<std::int8_t, 3> order{};
  bool valid = true;
  std::array<std::int8_t, 4> synonymous_at{};
  int synonymous_steps = 0;
};

// The d! pathways between two codons, numbered from 1 (element 0 unused).
struct CodonPathwaySet {
  int count = 0;
  int valid = 0;
  std::array<CodonPathway, 7> path{};
};

// Enumerates the pathways from codon index `from` to codon index `to` that differ at `d`
// positions; for d = 2 the unchanged position is the one whose mark in `differs` is 0. Any d
// other than 1, 2 or 3 gives no pathway. Uses the current AminoAcidOfCodon.
[[nodiscard]] CodonPathwaySet EnumerateCodonPathways(int from, int to, int d, const std::array<std::int16_t, 4>& differs);

// The number of positions at which two codons differ; marks(column, p) becomes 1 where they differ
// and 0 where they agree.
std::int16_t CountDifferingCodonPositions(std::string_view codon1, std::string_view codon2, CodonPairTable& marks,
                                          std::int16_t column);

// Classifies the positions of one codon pair into classes(column, 1..3): 0 unchanged, 1 changed by
// a nonsynonymous step, 2 by a synonymous step, along one chosen pathway; tied pathways that
// disagree are broken at random, or by the other set's codons under the McDonald and Kreitman test
// and the VOV Aveziz output. `d` and marks(column) must be what CountDifferingCodonPositions gave.
// Returns the number of synonymous steps summed over all valid pathways. Sets StopCodonFound of the
// current set when either codon is a stop codon; under those two analyses it also marks
// CodonPathNotes.
float CountSynonymousChangesOnPathways(std::string_view codon1, std::string_view codon2, std::int16_t d,
                                       CodonPairTable& classes, CodonPairTable& marks, std::int16_t column,
                                       const CodonSites& sites);

// The place (1 to tied count) in the tied list of the pathway to use, decided by the codons of the
// other set at the same codon. `pathway_classes` are the class codes of every pathway (index from 1,
// positions 1 to 3); `tied` lists pathway numbers from element 1.
std::int16_t ChooseTiedCodonPathway(const std::array<std::array<std::int16_t, 4>, 7>& pathway_classes,
                                    const std::array<std::int16_t, 7>& tied, std::int16_t tied_count,
                                    const CodonSites& sites, CodonPairTable& marks, CodonPairTable& classes);

// The mean number of synonymous steps per valid pathway (0 when none is valid), in single precision.
// Codon 1's amino acid is read through the index given.
[[nodiscard]] float CodonPairSynonymousDifferences(std::string_view codon1, std::int16_t index1,
                                                   std::string_view codon2, std::int16_t d);

// A random place among `count` tied entries: the integer part of count x r + 1 in single
// precision, r the next value of the platform's random source taken toward zero to a single
// below 1; never past `count` (rounding can give count + 1 for r just below 1).
[[nodiscard]] std::int16_t DrawTiedPlace(std::int16_t count);

}  // namespace velmo
