#pragma once
// The codon-level rules of the preferred/unpreferred analysis: the preference class of a codon
// under the current codon-preference table, the class of a change between two codons, the count
// of sample sequences carrying a base, and the classification of one codon in each design.
#include <array>
#include <cstdint>
#include <string_view>

#include "analyses/preferred/pref_state.hpp"

namespace velmo {

using PrefCodon = std::array<char, 3>;
using PrefSiteTriple = std::array<std::int32_t, 4>;  // sites of positions 1 to 3 at [1]..[3]

// Preference classes: 0 unpreferred (state 0), 1 preferred (4 to 6), 2 only codon of its amino
// acid (2), 3 stop (3), 4 unknown preference (1).
[[nodiscard]] std::int16_t PreferenceClassOfState(std::int16_t state);
[[nodiscard]] std::int16_t CodonPreferenceClass(const PrefCodon& codon);

// The class of the change from `ancestral` to `derived` (0 nonsynonymous, 1 P->P, 2 P->U, 3 U->P,
// 4 U->U, 5 a codon of unknown preference, 6 a codon of stop state); the two amino acids under the
// run's genetic code go to the outputs. A state other than 0 counts as preferred.
[[nodiscard]] std::int16_t ClassifySynonymousChange(const PrefCodon& ancestral, const PrefCodon& derived,
                                                    char& ancestral_amino_acid, char& derived_amino_acid);
// The same from the two table states and amino acids.
[[nodiscard]] std::int16_t ChangeClassOfStates(std::int16_t ancestral_state, std::int16_t derived_state,
                                               char ancestral_amino_acid, char derived_amino_acid);

// The number of set-1 sequences whose base at the site is `base`.
[[nodiscard]] std::int32_t CountSequencesWithBase(char base, std::int32_t site);
// The first set-1 sequence (from 2 on) whose base at the site differs from sequence 1's; its base.
[[nodiscard]] char FirstDifferingBase(std::int32_t site);

// Row 1 of a set's matrix at the three sites.
[[nodiscard]] PrefCodon CodonOfSet1(const PrefSiteTriple& sites);
[[nodiscard]] bool CodesForStop(const PrefCodon& codon);

// One codon of the one-outgroup walk: m is the number of its sites with class 0 in set 1 (3 or
// 2; no site has class 3, 4 or 5 and at most one class 1 or 2).
void ClassifyPolymorphicCodonOneOutgroup(std::int16_t m, const PrefSiteTriple& sites);
// One codon of the two-outgroup walk, under the same precondition; the close outgroup has no gap
// or missing data at the three sites.
void ClassifyCodonTwoOutgroups(std::int16_t m, const PrefSiteTriple& sites);

// Appends a change row (the changes grid keeps an empty row after the last one: a row beyond what
// the grid control holds raises error 30009).
void AddPrefChangeRow(const PrefChangeRow& row);

}  // namespace velmo
