/*
 * Checks the codon label of each site and the parsimony rule for sites with three or four
 * nucleotides. The label tests write a small alignment and its coding positions into the global
 * program state, run BuildSiteCodonLabels and read SiteCodonLabels back, so the positions must be
 * set before the build. Because that state is shared, the fixture resets it around each test.
 */
#include "codon/codon_labels.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codon/codon_fixture.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

using test::LoadWorkingAlignment;
using test::SetCodingPositions;

class CodonLabelsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

std::vector<std::string> Labels() {
  std::vector<std::string> v;
  for (long s = 1; s <= NumSites; ++s) v.push_back(SiteCodonLabels[s].str());
  return v;
}

// A codon opens at position 1 and waits for a 2 and then a 3. In ATGGG with positions 1 2 1 2 3,
// sites 3 and 4 arrive out of turn and get 3#, and site 5 closes the codon as A, T, G, so the
// letters of Met fall on sites 1, 2 and 5. The leading digit alternates between 1 and 2 from codon
// to codon.
TEST_F(CodonLabelsTest, LabelsByCodonWalk) {
  const struct {
    const char* first_sequence;
    std::vector<int> positions;
    std::int16_t code;
    std::vector<std::string> labels;
  } cases[] = {
      {"ATGTAA", {1, 2, 3, 1, 2, 3}, 1, {"1M", "1e", "1t", "2*", "2*", "2*"}},
      {"ATCCG", {1, 2, 0, 0, 3}, 1, {"1M", "1e", "4n", "4n", "1t"}},
      {"ATGGG", {1, 2, 1, 2, 3}, 1, {"1M", "1e", "3#", "3#", "1t"}},
      {"GGATG", {2, 3, 1, 2, 3}, 1, {"3#", "3#", "1M", "1e", "1t"}},
      {"ATGAT", {1, 2, 3, 1, 2}, 1, {"1M", "1e", "1t", "  ", "  "}},
      {"A-G", {1, 2, 3}, 1, {"1?", "1?", "1?"}},
      {"A?GTTTGCA", {1, 2, 3, 1, 2, 3, 1, 2, 3}, 1, {"1?", "1?", "1?", "2P", "2h", "2e", "1A", "1l", "1a"}},
      {"ATGC", {0, 0, 0, 0}, 1, {"4n", "4n", "4n", "4n"}},
      {"TGA", {1, 2, 3}, 2, {"1T", "1r", "1p"}},
      {"TGA", {1, 2, 3}, 0, {"1*", "1*", "1*"}},
  };
  for (const auto& c : cases) {
    LoadWorkingAlignment({c.first_sequence, std::string(std::string_view(c.first_sequence).size(), 'A')});
    SetCodingPositions(c.positions);
    FileGeneticCode[FileSlot()] = c.code;
    // A code other than the file's is made current first, so the build has to switch to the file's
    // code itself.
    SetGeneticCode(5);
    BuildSiteCodonLabels(0);
    EXPECT_EQ(Labels(), c.labels) << c.first_sequence;
    EXPECT_EQ(SiteCodonLabels.Upper(), NumSites);
    // The file's code is made current.
    EXPECT_EQ(AminoAcidOfCodon[GetCodonIndex("TGA")], c.code == 2 ? 'W' : '*');
  }
}

TEST_F(CodonLabelsTest, BlankLabelDiffersFromEveryWrittenOne) {
  LoadWorkingAlignment({"ATGAT"});
  SetCodingPositions({1, 2, 3, 1, 2});
  BuildSiteCodonLabels(0);
  // Site 4 lies in the codon opened at the end and never closed, whose sites stay blank.
  const std::string blank = SiteCodonLabels[4].str();
  for (long s = 1; s <= 3; ++s) EXPECT_NE(SiteCodonLabels[s].str(), blank);
  for (const char* written : {"4n", "3#"}) EXPECT_NE(blank, written);
  EXPECT_NE(blank[0], '1');
  EXPECT_NE(blank[0], '2');
}

TEST_F(CodonLabelsTest, ParsimonyOfSitesWithThreeOrFourNucleotides) {
  const struct {
    std::string column;
    int informative;
  } cases[] = {
      {"ACGTTTTT", 0},  // counts 1, 1, 1, 5: three singletons
      {"AACGTTTT", 1},  // 2, 1, 1, 4
      {"ACTTTTTT", 0},  // 1, 1, 6
      {"AACTTTTT", 1},  // 2, 1, 5
      {"AAC-?TTT", 1},  // gaps and missing data are not counted
      {"AACCTTTT", 1},  // 2, 2, 4
      {"AAAATTTT", 0},  // two nucleotides: never by this rule
      {"ACG?????", 0},  // three singletons
  };
  std::vector<std::string> seqs(8);
  // Turns the table round: column i becomes site i + 1, and row q collects character q of every
  // column.
  for (const auto& c : cases)
    for (std::size_t q = 0; q < 8; ++q) seqs[q] += c.column[q];
  LoadWorkingAlignment(seqs);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(IsMultiStateSiteParsimonyInformative(static_cast<std::int32_t>(i + 1)), cases[i].informative)
        << cases[i].column;
}

}  // namespace
}  // namespace velmo
