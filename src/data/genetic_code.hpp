#pragma once
// The genetic codes and the codon tables derived from them.
//
// A codon index numbers a codon of three bases from 1 to 64: each base has a digit (T 1, C 2, A 3,
// G 4) and the index is 16 (d1 - 1) + 4 (d2 - 1) + d3, the first position varying slowest. Every
// per-codon table of the program is addressed by it.
//
// There is one current genetic code for the whole program: `AminoAcidOfCodon` and `IsNuclearCode`
// describe the code of the last `SetGeneticCode`, which may be one the user is previewing, so every
// routine that translates the open file's codons sets the file's code itself first.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/run_state.hpp"
#include "platform/array.hpp"
#include "platform/fixed_text.hpp"

namespace velmo {

// The ten genetic codes are numbered 1 to 10; any other number stands for the standard code.
inline constexpr std::int16_t kGeneticCodeCount = 10;

// One-letter amino acid per codon index 1 to 64 under the current code ("*" for a stop codon).
extern Array1<char> AminoAcidOfCodon;
// IsNuclearCode (declared with the run state) is 1 when the current code is a nuclear code (1, 8,
// 9 and any number outside 2 to 10), else 0; SetGeneticCode writes it.
// Three degeneracy digits per codon index (one per position): "0" no synonymous alternative,
// "1" one half, "2" one third, "3" two thirds, "4" all, among the single-base changes that do not
// give a stop codon. Blank until the first BuildCodonDegeneracyTable.
extern Array1<FixedText<3>> CodonDegeneracy;

// Makes a code current: every cell is rewritten, so nothing of a previous code survives.
void SetGeneticCode(std::int16_t code);
// The 64 one-letter amino acids of a code in codon-index order, without making it current.
[[nodiscard]] std::string_view AminoAcidsOfCode(std::int16_t code);
// True for the codes that are nuclear (1, 8, 9 and the numbers that stand for the standard code).
[[nodiscard]] bool IsNuclearGeneticCode(std::int16_t code);

namespace detail {
inline constexpr std::array<signed char, 256> kBaseDigits = [] {
  std::array<signed char, 256> d{};
  d[static_cast<unsigned char>('T')] = 1;
  d[static_cast<unsigned char>('C')] = 2;
  d[static_cast<unsigned char>('A')] = 3;
  d[static_cast<unsigned char>('G')] = 4;
  return d;
}();
}  // namespace detail

// The digit of a base (T 1, C 2, A 3, G 4), 0 for any other character.
[[nodiscard]] constexpr int BaseDigit(char base) noexcept { return detail::kBaseDigits[static_cast<unsigned char>(base)]; }
// The index (1 to 64) of the codon whose bases have the digits d1, d2, d3 (each 1 to 4).
[[nodiscard]] constexpr int CodonIndexOfDigits(int d1, int d2, int d3) noexcept { return 16 * (d1 - 1) + 4 * (d2 - 1) + d3; }
// The index of a codon given by its three bases; error 13 (type mismatch) unless each is an
// upper-case T, C, A or G.
[[nodiscard]] std::int16_t CodonIndexOfBases(char b1, char b2, char b3);
// The index of a codon text; only its first three characters are read. Error 13 for a text shorter
// than three characters or with any other character in its first three places.
[[nodiscard]] std::int16_t GetCodonIndex(std::string_view codon);
// The base (T, C, A or G) at position 1, 2 or 3 of a codon index (0 for an index outside 1 to 64).
[[nodiscard]] char BaseOfCodon(int index, int position) noexcept;
// The three-letter text of a codon index; error 9 outside 1 to 64.
[[nodiscard]] FixedText<3> CodonTextOfIndex(int index);

// The degeneracy digit of a codon position from its number of synonymous and of stop
// alternatives; empty outside the digit table.
[[nodiscard]] std::string GetDegeneracyDigit(std::int16_t synonymous, std::int16_t stops);
// Fills CodonDegeneracy from the current AminoAcidOfCodon.
void BuildCodonDegeneracyTable();

// The number of positions 1 to 3 at which two codon texts differ, character by character.
[[nodiscard]] std::int16_t CountCodonDifferences(std::string_view codon1, std::string_view codon2);
// The three-letter name of a one-letter amino acid ("***" for "*"); "???" for any other letter.
[[nodiscard]] std::string_view ThreeLetterAminoAcid(char letter) noexcept;

}  // namespace velmo
