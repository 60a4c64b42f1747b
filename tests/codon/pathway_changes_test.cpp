// The pathway counting of one codon pair and the codon walk, beyond the synonymous engine's table:
// identical codons, the means over 1 to 6 kept pathways, a given index trusted, equal texts, and a
// walk that already starts on a first position.
#include "codon/pathway_changes.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "codon/codon_pathways.hpp"
#include "codon/codon_reading.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

class PathwayChangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    SetGeneticCode(1);
  }
  void TearDown() override { ResetProgramState(); }
};

std::string CodonOf(int index) {
  static const char kBases[] = "TCAG";
  const int i = index - 1;
  return {kBases[i / 16], kBases[i / 4 % 4], kBases[i % 4]};
}

TEST_F(PathwayChangesTest, IdenticalCodonsAndEqualTexts) {
  std::int16_t a = 0, b = 0;
  CodonChanges ch{};
  ch[2][1] = 7;
  CountCodonPathwayChanges("GAT", a, "GAT", b, ch);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(ch[p][0] + ch[p][1], 0.0f);
  std::int16_t position = 9;
  EXPECT_EQ(FindCodonDifferencePosition("GAT", a, "GAT", b, position), 1);
  EXPECT_EQ(position, 9);
}

TEST_F(PathwayChangesTest, GivenIndexIsTrusted) {
  // CTT to CTC is synonymous; with the index of TTT (Phe) for the second codon it is counted as
  // a change between Leu and Phe.
  std::int16_t a = 0, b = static_cast<std::int16_t>(GetCodonIndex("TTT"));
  CodonChanges ch{};
  CountCodonPathwayChanges("CTT", a, "CTC", b, ch);
  EXPECT_EQ(ch[3][0], 0.0f);
  EXPECT_EQ(ch[3][1], 1.0f);
}

TEST_F(PathwayChangesTest, MeansOverTheKeptPathways) {
  // For each number of kept pathways from 1 to 6, the first pair of codons (stop codons included,
  // two or three differences, the genetic codes in turn) that keeps that many: the changes at each
  // position are the share of kept pathways whose step there is synonymous. Five never happens: each
  // stop intermediate lies on two of the six pathways.
  for (int kept : {1, 2, 3, 4, 6}) {
    bool found = false;
    for (std::int16_t code = 1; code <= 10 && !found; ++code) {
      SetGeneticCode(code);
      for (int from = 1; from <= 64 && !found; ++from)
        for (int to = 1; to <= 64 && !found; ++to) {
          const std::string c1 = CodonOf(from), c2 = CodonOf(to);
          std::array<std::int16_t, 4> differs{};
          int d = 0;
          for (int p = 1; p <= 3; ++p) d += differs[static_cast<std::size_t>(p)] = c1[p - 1] != c2[p - 1];
          if (d < 2) continue;
          const CodonPathwaySet paths = EnumerateCodonPathways(from, to, d, differs);
          if (paths.valid != kept) continue;
          found = true;
          std::array<int, 4> synonymous{};
          for (const CodonPathway& path : paths.path)
            if (&path != &paths.path[0] && &path - &paths.path[0] <= paths.count && path.valid)
              for (int p = 1; p <= 3; ++p) synonymous[static_cast<std::size_t>(p)] += path.synonymous_at[static_cast<std::size_t>(p)];
          std::int16_t a = 0, b = 0;
          CodonChanges ch{};
          CountCodonPathwayChanges(c1, a, c2, b, ch);
          for (int p = 1; p <= 3; ++p) {
            EXPECT_FLOAT_EQ(ch[p][0], static_cast<float>(synonymous[static_cast<std::size_t>(p)]) / kept) << c1 << c2;
            EXPECT_FLOAT_EQ(ch[p][0] + ch[p][1], differs[static_cast<std::size_t>(p)] ? 1.0f : 0.0f) << c1 << c2;
          }
        }
    }
    EXPECT_TRUE(found) << kept;
  }
}

TEST_F(PathwayChangesTest, WalkStartingOnAFirstPosition) {
  NumSites = 6;
  SiteCodonPosition.ReDim(6);
  const int map[] = {0, 1, 2, 3, 0, 1, 2};
  for (int s = 1; s <= 6; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>(map[s]);
  std::int32_t site = 1;
  AdvanceToFirstCodonPosition(0, site, 6);
  EXPECT_EQ(site, 1);
  site = 2;
  AdvanceToFirstCodonPosition(0, site, 6);
  EXPECT_EQ(site, 5);
}

}  // namespace
}  // namespace velmo
