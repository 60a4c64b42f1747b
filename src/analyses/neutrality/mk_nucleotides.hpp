#pragma once
// The nucleotide tests of the McDonald and Kreitman counts and the noncoding counts. A set of
// nucleotides is a 4-bit mask (A, T, C, G from the lowest bit: the letter order in which the
// sets are spelled); the letter forms take the spelled sets, any other character marking nothing.
#include <cstdint>
#include <string_view>

#include "analyses/neutrality/mk_state.hpp"
#include "platform/array.hpp"

namespace velmo {

inline constexpr std::uint8_t kNucleotideA = 1, kNucleotideT = 2, kNucleotideC = 4, kNucleotideG = 8;

// The mask of the letters A, T, C, G in `letters`; other characters mark nothing.
[[nodiscard]] std::uint8_t NucleotideMaskOf(std::string_view letters);

// 0 when exactly one nucleotide occurs, 4 when A and G or C and T occur (a transition), else 3.
[[nodiscard]] std::int16_t ClassifyNucleotideChange(std::uint8_t present);
[[nodiscard]] std::int16_t ClassifyNucleotideChange(std::string_view a, std::string_view b);
// 1 when the fixed difference between the two species' sets must be a transversion, else 0.
[[nodiscard]] std::int16_t TestAlleleChangeClass(std::uint8_t a, std::uint8_t b);
[[nodiscard]] std::int16_t TestAlleleChangeClass(std::string_view a, std::string_view b);
// The transversion polymorphisms the two species' sets are counted for together at a site.
[[nodiscard]] std::int16_t CountChangesBetweenAlleleSets(std::uint8_t a, std::uint8_t b);
[[nodiscard]] std::int16_t CountChangesBetweenAlleleSets(std::string_view a, std::string_view b);

// The nucleotides of species 1 (low four bits) and species 2 (high four bits) at every site,
// 1..AnalysisNumSites, read once per run from Set1Matrix and Set2Matrix.
extern Array1<std::uint8_t> MkNucleotideMasks;
void BuildNucleotideMasks();
[[nodiscard]] inline std::uint8_t Species1Nucleotides(long site) { return MkNucleotideMasks[site] & 15; }
[[nodiscard]] inline std::uint8_t Species2Nucleotides(long site) { return MkNucleotideMasks[site] >> 4; }

// The noncoding sites of the region (codon position 0, no class 5 in either species) added to the
// noncoding counters: every mutation, with the segregating sites (all-mutation modes), or the
// transversions only.
void CountNoncodingChanges();
void CountTransversionsWithinAndBetween();

}  // namespace velmo
