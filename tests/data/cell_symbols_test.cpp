// The cell rules of the data-file writers: the NEXUS rule as one truth table over cell, reference,
// row, match symbol and RNA, the symbols of the slot, and the reverse complement's, protein
// file's and stored rules.
#include <gtest/gtest.h>

#include <string>

#include "data/cell_symbols.hpp"
#include "data/data_model.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

class CellSymbolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    FileGapChar[1] = "-";
    FileMissingChar[1] = "?";
    FileMatchChar[1] = ".";
  }
  void TearDown() override { ResetProgramState(); }
};

TEST_F(CellSymbolsTest, CellSymbols) {
  struct Case {
    char cell, ref;
    int row, match, rna;
    const char* out;
  } cases[] = {
      {'-', '-', 2, 1, 0, "-"},  // a gap equal to the reference stays a gap
      {'?', '?', 2, 1, 0, "?"},  {'T', 'T', 1, 0, 1, "U"}, {'T', 'T', 2, 1, 1, "."},
      {'T', 'A', 2, 1, 1, "U"},  {'A', 'A', 1, 1, 0, "A"}, {'A', 'A', 2, 0, 0, "A"},
      {'C', 'A', 2, 1, 0, "C"},
  };
  for (const Case& c : cases) {
    FileUseMatchChar[1] = static_cast<std::int16_t>(c.match);
    FileIsRna[1] = static_cast<std::int16_t>(c.rna);
    EXPECT_EQ(CellRule::Nexus(1).Symbol(c.cell, c.ref, c.row == 1), c.out[0]) << c.cell << c.row;
  }
  FileGapChar[1] = "~";
  FileMissingChar[1] = "N";
  EXPECT_EQ(CellRule::Nexus(1).Symbol('-', 'A', true), '~');
  EXPECT_EQ(CellRule::Nexus(1).Symbol('?', 'A', true), 'N');
}

// The NEXUS rule as one truth table: cell x reference x row 1 or later x match on/off x RNA.
TEST_F(CellSymbolsTest, TheNexusRuleAgreesWithItsTable) {
  const char cells[] = {'A', 'T', '-', '?'};
  for (char cell : cells)
    for (char ref : cells)
      for (int row : {1, 2})
        for (int match : {0, 1})
          for (int rna : {0, 1}) {
            FileUseMatchChar[1] = static_cast<std::int16_t>(match);
            FileIsRna[1] = static_cast<std::int16_t>(rna);
            const bool matched = row != 1 && match == 1 && cell == ref;
            const char base = matched ? '.' : rna == 1 && cell == 'T' ? 'U' : cell;
            const char full = cell == '-' ? '-' : cell == '?' ? '?' : base;
            const std::string at = std::string(1, cell) + ref + std::to_string(row) + std::to_string(match) +
                                   std::to_string(rna);
            EXPECT_EQ(CellRule::Nexus(1).Symbol(cell, ref, row == 1), full) << at;
          }
}

// The other rules, cell by cell: the complement's bases (RNA's "U" for an A), the protein file's
// given symbols, and the stored cells with "?" as the missing symbol given; none changes a byte
// outside its rule.
TEST_F(CellSymbolsTest, ComplementProteinAndStoredRules) {
  FileUseMatchChar[1] = 1;
  FileGapChar[1] = "~";
  for (const int rna : {0, 1}) {
    FileIsRna[1] = static_cast<std::int16_t>(rna);
    const CellRule complement = CellRule::Complement(1);
    const CellRule protein = CellRule::Protein(1, 'X', '*', '=');
    const CellRule stored = CellRule::Stored('N');
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      const std::string bases = "ATCG", complements = rna ? "UAGC" : "TAGC";
      const std::size_t k = bases.find(c);
      const char want = c == '-' ? '~' : k != std::string::npos && b != 0 ? complements[k] : c;
      EXPECT_EQ(complement.Symbol(c, c, true), want) << b << " rna " << rna;
      EXPECT_EQ(protein.Symbol(c, c, true), c == '-' ? '*' : c == '?' ? 'X' : c) << b;
      EXPECT_EQ(stored.Symbol(c, c, false), c == '?' ? 'N' : c) << b;
    }
    // The match symbol for a later row's cell equal to the reference, never for a gap or missing.
    EXPECT_EQ(complement.Symbol('A', 'A', false), '.');
    EXPECT_EQ(complement.Symbol('A', 'A', true), rna ? 'U' : 'T');
    EXPECT_EQ(protein.Symbol('L', 'L', false), '=');
    EXPECT_EQ(protein.Symbol('-', '-', false), '*');
    EXPECT_EQ(protein.Symbol('?', '?', false), 'X');
  }
}

}  // namespace
}  // namespace velmo
