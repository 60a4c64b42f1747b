/*
 * Checks the genetic-code functions through the shared program state they work on. SetGeneticCode
 * fills AminoAcidOfCodon, indexed 1 to 64, and sets IsNuclearCode; GetCodonIndex and
 * CodonTextOfIndex translate between a codon's text and its index. BuildCodonDegeneracyTable
 * derives CodonDegeneracy from the code in force, so it has to be called again after each change
 * of code. The expected values are written out by hand as literal tables, independent of the
 * functions under test.
 */
#include "data/genetic_code.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/error.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

// The code tables and the nuclear flag outlive a test, so the state is reset on both sides: a test
// neither inherits a code from an earlier one nor leaves its own behind.
class GeneticCodeTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

// Joins cells 1 to 64 in index order, so that a whole code compares as one string. The index
// starts at 1; cell 0 is not part of the table.
std::string CurrentTable() {
  std::string s;
  for (int i = 1; i <= 64; ++i) s += AminoAcidOfCodon[i];
  return s;
}

// The ten codes against the NCBI translation tables. NCBI lists codons in the order T, C, A, G
// with the first base slowest, which is the codon-index order, so cells 1 to 64 joined are the
// table's amino-acid string. Source: Biopython 1.80, Bio.Data.CodonTable.unambiguous_dna_by_id
// (stop codons written "*"). Codes 1 to 10 are NCBI tables 1, 2, 5, 3, 4, 9, 14, 6, 12 and 13.
TEST_F(GeneticCodeTest, TenCodesMatchTheNcbiTables) {
  const struct {
    std::int16_t code;
    int ncbi;
    bool nuclear;
    const char* letters;
  } cases[] = {
      {1, 1, true, "FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
      {2, 2, false, "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNKKSS**VVVVAAAADDEEGGGG"},
      {3, 5, false, "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNKKSSSSVVVVAAAADDEEGGGG"},
      {4, 3, false, "FFLLSSSSYY**CCWWTTTTPPPPHHQQRRRRIIMMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
      {5, 4, false, "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
      {6, 9, false, "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIIMTTTTNNNKSSSSVVVVAAAADDEEGGGG"},
      {7, 14, false, "FFLLSSSSYYY*CCWWLLLLPPPPHHQQRRRRIIIMTTTTNNNKSSSSVVVVAAAADDEEGGGG"},
      {8, 6, true, "FFLLSSSSYYQQCC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
      {9, 12, true, "FFLLSSSSYY**CC*WLLLSPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
      {10, 13, false, "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNKKSSGGVVVVAAAADDEEGGGG"},
  };
  for (const auto& c : cases) {
    SetGeneticCode(c.code);
    EXPECT_EQ(CurrentTable(), c.letters) << "code " << c.code << " (NCBI " << c.ncbi << ")";
    EXPECT_EQ(IsNuclearCode, c.nuclear ? 1 : 0) << "code " << c.code;
  }
  // Every number outside 2 to 10 is the standard code, nuclear.
  for (std::int16_t code : {0, -1, 11, 32767}) {
    // Code 2 goes first so that a call which ignored the bad number would show: its table and its
    // flag of 0 would still be there.
    SetGeneticCode(2);
    SetGeneticCode(code);
    EXPECT_EQ(CurrentTable(), cases[0].letters) << "code " << code;
    EXPECT_EQ(IsNuclearCode, 1) << "code " << code;
  }
  // Every call starts from the standard code: AGA and AGG are R again after code 2.
  SetGeneticCode(2);
  SetGeneticCode(1);
  EXPECT_EQ(AminoAcidOfCodon[GetCodonIndex("AGA")], 'R');
  EXPECT_EQ(AminoAcidOfCodon[GetCodonIndex("AGG")], 'R');
}

TEST_F(GeneticCodeTest, StopCodonsOfEveryCode) {
  // The empty first entry lets the code number, which starts at 1, index the array directly.
  const char* const expected[] = {"",
                                  "TAA TAG TGA",
                                  "TAA TAG AGA AGG",
                                  "TAA TAG",
                                  "TAA TAG",
                                  "TAA TAG",
                                  "TAA TAG",
                                  "TAG",
                                  "TGA",
                                  "TAA TAG TGA",
                                  "TAA TAG"};
  for (std::int16_t code = 1; code <= 10; ++code) {
    SetGeneticCode(code);
    std::string stops;
    for (int i = 1; i <= 64; ++i) {
      if (AminoAcidOfCodon[i] != '*') continue;
      if (!stops.empty()) stops += ' ';
      stops += CodonTextOfIndex(i).str();
    }
    // Listed in codon-index order: TAA TAG TGA, then AGA AGG.
    EXPECT_EQ(stops, expected[code]) << "code " << code;
  }
}

TEST_F(GeneticCodeTest, CodonIndexAndBadCodons) {
  const struct {
    const char* codon;
    int index;
  } good[] = {{"TTT", 1}, {"TTC", 2}, {"TGA", 15}, {"TGG", 16}, {"CTT", 17}, {"ATG", 36}, {"GGG", 64}, {"ATGxyz", 36}};
  // With T, C, A, G as 0 to 3, the index is 16 * first + 4 * second + third + 1: ATG gives 32 + 0
  // + 3 + 1 = 36. Characters after the third are ignored, as "ATGxyz" shows.
  for (const auto& c : good) EXPECT_EQ(GetCodonIndex(c.codon), c.index) << c.codon;
  for (int i = 1; i <= 64; ++i) EXPECT_EQ(GetCodonIndex(CodonTextOfIndex(i).view()), i);

  // Only upper-case A, C, G and T count: lower case, U, ambiguity and gap symbols, blanks and
  // texts shorter than three characters must all raise a type mismatch.
  for (const char* bad : {"atg", "AUG", "ANG", "A-G", "A?G", "AT", "", "TTt", "T G"}) {
    try {
      (void)GetCodonIndex(bad);
      ADD_FAILURE() << "no error for '" << bad << "'";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kErrTypeMismatch) << bad;
    }
  }
}

TEST_F(GeneticCodeTest, DegeneracyDigitTable) {
  // Rows: stop alternatives 0 to 3 (and out of range); columns: synonymous 0 to 3.
  const char* const expected[6][5] = {
      {"0", "2", "3", "4", ""}, {"0", "1", "4", "", ""}, {"0", "4", "", "", ""},
      {"0", "", "", "", ""},    {"", "", "", "", ""},    {"", "", "", "", ""},
  };
  // A codon position has three alternative bases, so synonymous plus stop alternatives cannot
  // exceed 3. Beyond that, or with a count out of range such as 4 or -1, the digit is empty: one
  // stop with three synonymous gives "".
  const std::int16_t stops[] = {0, 1, 2, 3, 4, -1};
  const std::int16_t syn[] = {0, 1, 2, 3, 4};
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 5; ++c)
      EXPECT_EQ(GetDegeneracyDigit(syn[c], stops[r]), expected[r][c]) << "syn " << syn[c] << " stops " << stops[r];
  EXPECT_EQ(GetDegeneracyDigit(-1, 0), "");
}

// One digit per codon position. CGA under code 1 is "104": at the first base AGA is synonymous and
// TGA a stop, giving "1"; no second-base change is synonymous; all three third-base changes are,
// giving "4".
TEST_F(GeneticCodeTest, DegeneracyCells) {
  const struct {
    std::int16_t code;
    const char* codon;
    const char* digits;
  } cases[] = {
      {1, "TTT", "002"}, {1, "TTA", "202"}, {1, "CTA", "204"}, {1, "CGA", "104"}, {1, "AGA", "102"},
      {1, "TGT", "001"}, {1, "ATT", "003"}, {1, "ATG", "000"}, {1, "TGG", "000"}, {1, "TAT", "004"},
      {1, "GGG", "004"}, {2, "TGG", "002"}, {2, "AGT", "004"}, {9, "CTG", "000"}, {9, "CTA", "203"},
  };
  for (const auto& c : cases) {
    SetGeneticCode(c.code);
    BuildCodonDegeneracyTable();
    EXPECT_EQ(CodonDegeneracy[GetCodonIndex(c.codon)].str(), c.digits) << "code " << c.code << " " << c.codon;
  }
  for (std::int16_t code = 1; code <= 10; ++code) {
    SetGeneticCode(code);
    BuildCodonDegeneracyTable();
    for (int i = 1; i <= 64; ++i) {
      const std::string cell = CodonDegeneracy[i].str();
      // In none of the ten codes does a change of the second base alone keep the amino acid of a
      // sense codon, and zero synonymous alternatives give "0" whatever the stops.
      EXPECT_EQ(cell[1], '0') << "code " << code << " codon " << i;
      if (AminoAcidOfCodon[i] == '*') { EXPECT_EQ(cell, "000") << "code " << code << " codon " << i; }
    }
  }
  // The table describes the code it was built under until it is rebuilt.
  SetGeneticCode(1);
  BuildCodonDegeneracyTable();
  SetGeneticCode(2);
  // TGG would be "002" if rebuilt under code 2, where TGA also codes for Trp.
  EXPECT_EQ(CodonDegeneracy[GetCodonIndex("TGG")].str(), "000");
}

TEST_F(GeneticCodeTest, DifferencesAndThreeLetterNames) {
  const struct {
    const char* a;
    const char* b;
    int n;
  } diffs[] = {{"ATG", "ATG", 0}, {"ATG", "A-G", 1}, {"ATG", "CAT", 3}, {"ATG", "atg", 3}, {"AT", "ATG", 1}};
  // Case counts as a difference, and so do a gap and a missing character: "AT" against "ATG" gives
  // 1.
  for (const auto& d : diffs) EXPECT_EQ(CountCodonDifferences(d.a, d.b), d.n) << d.a << "/" << d.b;

  // Reads the table at call time, so the same codon follows the latest SetGeneticCode: TGA is
  // "***" under code 1 and "Trp" under code 2.
  const auto name = [](const char* codon) { return ThreeLetterAminoAcid(AminoAcidOfCodon[GetCodonIndex(codon)]); };
  SetGeneticCode(1);
  EXPECT_EQ(name("TGA"), "***");
  EXPECT_EQ(name("ATG"), "Met");
  EXPECT_EQ(name("GCT"), "Ala");
  SetGeneticCode(2);
  EXPECT_EQ(name("TGA"), "Trp");
  const std::string letters = "ACDEFGHIKLMNPQRSTVWY*";
  // Paired by position with the letters above; the two lists must keep the same order and length.
  const char* const names[] = {"Ala", "Cys", "Asp", "Glu", "Phe", "Gly", "His", "Ile", "Lys", "Leu", "Met",
                               "Asn", "Pro", "Gln", "Arg", "Ser", "Thr", "Val", "Trp", "Tyr", "***"};
  for (std::size_t i = 0; i < letters.size(); ++i) EXPECT_EQ(ThreeLetterAminoAcid(letters[i]), names[i]);
}

}  // namespace
}  // namespace velmo
