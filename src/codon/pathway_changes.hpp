#pragma once
// Synonymous and nonsynonymous changes between two codons, position by position, averaged over
// the evolutionary pathways that join them (one base change per step, every order of the changed
// positions, a pathway through a stop codon left out); the silent fraction of each position of a
// codon; and the tables of both over all 64 x 64 codon pairs of the current genetic code.
#include <array>
#include <cstdint>
#include <string_view>

namespace velmo {

// changes[position 1..3][kind]: kind 0 synonymous, 1 nonsynonymous (position 0 unused).
using CodonChanges = std::array<std::array<float, 2>, 4>;
// Silent fraction of positions 1..3 (element 0 unused).
using CodonFractions = std::array<float, 4>;

// The first position (1 to 3) at which the two texts differ goes into `position` (unchanged when
// they are equal). Returns 1 when the amino acids of index1 and index2 are equal, else 0; the
// indices are not recomputed from the texts.
std::int16_t FindCodonDifferencePosition(std::string_view codon1, std::int16_t index1, std::string_view codon2,
                                         std::int16_t index2, std::int16_t& position);

// Fills `changes` for two codons of T, C, A, G. An index of 0 is first computed from its text
// (error 13 for another character) and left in the caller's variable. One difference: synonymous
// or not by the two amino acids, no stop test. Two or three: the mean over the kept pathways;
// when every pathway passes through a stop codon each differing position counts one
// nonsynonymous change. Equal codons give zeros.
void CountCodonPathwayChanges(std::string_view codon1, std::int16_t& index1, std::string_view codon2,
                              std::int16_t& index2, CodonChanges& changes);

// Silent fractions of a codon index from its CodonDegeneracy digits: position 1 from the first
// digit and position 3 from the third ("0" 0, "1" 1/2, "2" 1/3, "3" 2/3, "4" 1, other 0);
// position 2 is always 0. Needs BuildCodonDegeneracyTable under the current code.
void GetCodonSilentFractions(std::int16_t codon, CodonFractions& fractions);

// Every codon pair of the current genetic code, tabulated once: the per-position changes, the
// synonymous share of CodonPairSynonymousDifferences and the nonsynonymous share, and the silent
// fractions of every codon. Indices are 0 to 63 (codon index - 1).
class CodonPairTables {
 public:
  // Builds the tables from the current AminoAcidOfCodon and CodonDegeneracy.
  void Build();
  [[nodiscard]] const CodonChanges& Changes(int a, int b) const { return changes_[a * 64 + b]; }
  [[nodiscard]] float Synonymous(int a, int b) const { return synonymous_[a * 64 + b]; }
  // The nonsynonymous share of a pair: its differing positions less the synonymous share, in
  // single precision.
  [[nodiscard]] float Nonsynonymous(int a, int b) const { return nonsynonymous_[a * 64 + b]; }
  [[nodiscard]] const CodonFractions& Fractions(int a) const { return fractions_[a]; }

 private:
  std::array<CodonChanges, 64 * 64> changes_{};
  std::array<float, 64 * 64> synonymous_{};
  std::array<float, 64 * 64> nonsynonymous_{};
  std::array<CodonFractions, 64> fractions_{};
};

// The tables of the current genetic code, built again only when AminoAcidOfCodon or
// CodonDegeneracy changed since the last call.
[[nodiscard]] const CodonPairTables& CurrentCodonPairTables();

}  // namespace velmo
