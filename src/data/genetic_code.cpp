/*
 * Keeps the current genetic code as a table of 64 amino acids and derives codon indexes, codon
 * texts and degeneracy digits from it. The ten codes are built once, as the standard code with a
 * few codons replaced, and SetGeneticCode copies one of them into the shared table.
 * BuildCodonDegeneracyTable reads that shared table, so it has to run again after a change of
 * code. All lookups rest on the base order T, C, A, G.
 */
#include "data/genetic_code.hpp"

#include <array>

#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"

namespace velmo {

namespace {
// Declared early because AminoAcidOfCodon is initialised from it before its definition. It reads
// only a compile-time constant, so it does not depend on the start-up order of other globals.
Array1<char> StandardCodeTable();
}  // namespace

// The program starts under the standard code. (IsNuclearCode is declared with the run state.)
Array1<char> AminoAcidOfCodon = StandardCodeTable();
Array1<FixedText<3>> CodonDegeneracy(64);

namespace {

// The standard code in codon-index order: rows of four by the first two bases (TT, TC, TA, TG,
// CT, ...), columns by the third base T, C, A, G.
constexpr std::string_view kStandardCode =
    "FFLLSSSSYY**CC*W"
    "LLLLPPPPHHQQRRRR"
    "IIIMTTTTNNKKSSRR"
    "VVVVAAAADDEEGGGG";

// Codons are written in upper case with T, since GetCodonIndex raises an error for U or lower
// case.
struct CodeChange {
  const char* codon;
  char amino_acid;
};

// Each code as its complete difference from the standard one.
struct GeneticCodeDefinition {
  bool nuclear;
  // The number of entries in use; the rest of the six hold a null codon and must not be read.
  int count;
  CodeChange changes[6];
};

// The row order is the code number. The index is not checked, so callers pass 1 to 10, through
// CodeRow where the number comes from outside.
const GeneticCodeDefinition& Definition(int code) {
  static const GeneticCodeDefinition kCodes[] = {
      {true, 0, {}},                                                                  // 1 Nuclear Universal
      {false, 4, {{"TGA", 'W'}, {"ATA", 'M'}, {"AGA", '*'}, {"AGG", '*'}}},           // 2 mtDNA Mammals
      {false, 4, {{"TGA", 'W'}, {"ATA", 'M'}, {"AGA", 'S'}, {"AGG", 'S'}}},           // 3 mtDNA Drosophila
      {false, 6, {{"TGA", 'W'}, {"CTT", 'T'}, {"CTC", 'T'}, {"CTA", 'T'}, {"CTG", 'T'}, {"ATA", 'M'}}},  // 4 Yeast
      {false, 1, {{"TGA", 'W'}}},                                                     // 5 Mold-Protozoan
      {false, 4, {{"AAA", 'N'}, {"AGA", 'S'}, {"AGG", 'S'}, {"TGA", 'W'}}},           // 6 Echinoderm
      {false, 5, {{"AAA", 'N'}, {"AGA", 'S'}, {"AGG", 'S'}, {"TAA", 'Y'}, {"TGA", 'W'}}},  // 7 Flatworm
      {true, 2, {{"TAA", 'Q'}, {"TAG", 'Q'}}},                                        // 8 Nuclear Ciliate
      {true, 1, {{"CTG", 'S'}}},                                                      // 9 Nuclear Candida
      {false, 4, {{"TGA", 'W'}, {"ATA", 'M'}, {"AGA", 'G'}, {"AGG", 'G'}}},           // 10 mtDNA Ascidian
  };
  return kCodes[code - 1];
}

// Folds every number without a code of its own into the standard one: 0, -3 and 11 all give 1.
int CodeRow(std::int16_t code) { return code >= 2 && code <= kGeneticCodeCount ? code : 1; }

// The ten codes, built once from the standard code and their changes.
const std::array<std::string, kGeneticCodeCount + 1>& AllCodes() {
  static const auto codes = [] {
    std::array<std::string, kGeneticCodeCount + 1> t;
    for (int code = 1; code <= kGeneticCodeCount; ++code) {
      std::string letters(kStandardCode);
      const GeneticCodeDefinition& d = Definition(code);
      for (int k = 0; k < d.count; ++k) {
        const CodeChange& c = d.changes[k];
        // For code 2, TGA has the digits 1, 4, 3 and so index 0 + 12 + 3 = 15; letter 14, counted
        // from 0, changes from a stop to W.
        letters[static_cast<std::size_t>(GetCodonIndex(c.codon) - 1)] = c.amino_acid;
      }
      t[static_cast<std::size_t>(code)] = letters;
    }
    return t;
  }();
  return codes;
}

// A base stands at its BaseDigit less 1; the two orders must stay the same.
constexpr char kBases[] = {'T', 'C', 'A', 'G'};

Array1<char> StandardCodeTable() {
  Array1<char> t(64);
  for (int i = 1; i <= 64; ++i) t[i] = kStandardCode[static_cast<std::size_t>(i - 1)];
  return t;
}

StateReset reset_degeneracy([] { CodonDegeneracy.ReDim(64); });
// The start-up builds the standard code.
StateReset reset_genetic_code([] { SetGeneticCode(0); }, ResetPhase::StartUp);

}  // namespace

// The view points into a table that lives until the program ends, so callers may keep it.
std::string_view AminoAcidsOfCode(std::int16_t code) { return AllCodes()[static_cast<std::size_t>(CodeRow(code))]; }

bool IsNuclearGeneticCode(std::int16_t code) { return Definition(CodeRow(code)).nuclear; }

void SetGeneticCode(std::int16_t code) {
  const std::string_view letters = AminoAcidsOfCode(code);
  if (AminoAcidOfCodon.Upper() != 64) AminoAcidOfCodon.ReDim(64);
  for (int i = 1; i <= 64; ++i) AminoAcidOfCodon[i] = letters[static_cast<std::size_t>(i - 1)];
  IsNuclearCode = IsNuclearGeneticCode(code) ? 1 : 0;
}

std::int16_t CodonIndexOfBases(char b1, char b2, char b3) {
  const int d1 = BaseDigit(b1), d2 = BaseDigit(b2), d3 = BaseDigit(b3);
  // Has to come before the index is computed: with digit 0 for N, TCN would give 0 + 4 + 0 = 4,
  // the index of TTG.
  if (d1 == 0 || d2 == 0 || d3 == 0) RaiseError(kErrTypeMismatch);
  return static_cast<std::int16_t>(CodonIndexOfDigits(d1, d2, d3));
}

std::int16_t GetCodonIndex(std::string_view codon) {
  if (codon.size() < 3) RaiseError(kErrTypeMismatch);
  return CodonIndexOfBases(codon[0], codon[1], codon[2]);
}

char BaseOfCodon(int index, int position) noexcept {
  if (index < 1 || index > 64) return '\0';
  const int i = index - 1;
  // Undoes the index formula: for 36, i is 35, and 35 / 16 = 2, 8 % 4 = 0 and 35 % 4 = 3 give A,
  // T, G.
  const int digit = position == 1 ? i / 16 : position == 2 ? (i / 4) % 4 : i % 4;
  return kBases[digit];
}

FixedText<3> CodonTextOfIndex(int index) {
  if (index < 1 || index > 64) RaiseError(kErrSubscript);
  const char text[3] = {BaseOfCodon(index, 1), BaseOfCodon(index, 2), BaseOfCodon(index, 3)};
  return FixedText<3>(std::string_view(text, 3));
}

std::string GetDegeneracyDigit(std::int16_t synonymous, std::int16_t stops) {
  // Rows by stop alternatives, columns by synonymous alternatives; "" marks an impossible pair.
  static const char* const kDigits[4][4] = {
      {"0", "2", "3", "4"}, {"0", "1", "4", ""}, {"0", "4", "", ""}, {"0", "", "", ""}};
  if (synonymous < 0 || synonymous > 3 || stops < 0 || stops > 3) return "";
  // The empty entries are pairs that add up to more than the three possible base changes.
  return kDigits[stops][synonymous];
}

void BuildCodonDegeneracyTable() {
  if (CodonDegeneracy.Upper() != 64) CodonDegeneracy.ReDim(64);
  for (int codon = 1; codon <= 64; ++codon) {
    // TTA (L) shows the count under the standard code: position 1 has one synonym, CTA, giving 2;
    // position 2 has two stops and no synonym, giving 0; position 3 has one synonym, TTG, giving
    // 2. The entry is "202".
    const char own = AminoAcidOfCodon[codon];
    std::string digits;
    for (int position = 1; position <= 3; ++position) {
      const int step = position == 1 ? 16 : position == 2 ? 4 : 1;
      const int own_digit = BaseDigit(BaseOfCodon(codon, position));
      std::int16_t synonymous = 0, stops = 0;
      for (int digit = 1; digit <= 4; ++digit) {
        if (digit == own_digit) continue;
        // Swapping one digit moves the index by whole steps and stays within 1 to 64: from TTT
        // (1), digit 3 at position 2 gives 1 + 2 * 4 = 9, TAT.
        const char other = AminoAcidOfCodon[codon + (digit - own_digit) * step];
        // Stops are tested first, so a stop codon never counts another stop as synonymous and its
        // entry is "000".
        if (other == '*')
          ++stops;
        else if (other == own)
          ++synonymous;
      }
      digits += GetDegeneracyDigit(synonymous, stops);
    }
    CodonDegeneracy[codon] = digits;
  }
}

// The characters are not checked as bases, so T against U or t counts as a difference.
std::int16_t CountCodonDifferences(std::string_view codon1, std::string_view codon2) {
  std::int16_t n = 0;
  for (long p = 1; p <= 3; ++p)
    if (CharAt(codon1, p) != CharAt(codon2, p)) ++n;
  return n;
}

std::string_view ThreeLetterAminoAcid(char letter) noexcept {
  switch (letter) {
    case 'A': return "Ala";
    case 'C': return "Cys";
    case 'D': return "Asp";
    case 'E': return "Glu";
    case 'F': return "Phe";
    case 'G': return "Gly";
    case 'H': return "His";
    case 'I': return "Ile";
    case 'K': return "Lys";
    case 'L': return "Leu";
    case 'M': return "Met";
    case 'N': return "Asn";
    case 'P': return "Pro";
    case 'Q': return "Gln";
    case 'R': return "Arg";
    case 'S': return "Ser";
    case 'T': return "Thr";
    case 'V': return "Val";
    case 'W': return "Trp";
    case 'Y': return "Tyr";
    case '*': return "***";
    default: return "???";
  }
}

}  // namespace velmo
