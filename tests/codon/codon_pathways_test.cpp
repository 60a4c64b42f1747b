#include "codon/codon_pathways.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "codon/codon_fixture.hpp"
#include "codon/codon_set_state.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

using test::ScriptedRandom;

class CodonPathwaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    StopCodonFound.ReDim(2);
    marks.ReDim(3, 3);
    classes.ReDim(3, 3);
  }
  void TearDown() override { ResetProgramState(); }

  // Classifies one pair in column 1 and returns the classes as "c1 c2 c3".
  std::string Classify(const char* a, const char* b, float* total = nullptr) {
    const std::int16_t d = CountDifferingCodonPositions(a, b, marks, 1);
    const float t = CountSynonymousChangesOnPathways(a, b, d, classes, marks, 1, sites);
    if (total) *total = t;
    return std::to_string(classes(1, 1)) + " " + std::to_string(classes(1, 2)) + " " + std::to_string(classes(1, 3));
  }

  CodonPairTable marks, classes;
  CodonSites sites{0, 4, 5, 6};
};

// One table of codon pairs under the standard code: the mean number of synonymous steps per valid
// pathway, the total over valid pathways, the classes of the chosen pathway, the stop flag and how
// many random draws the pair made (with every draw answered 0).
TEST_F(CodonPathwaysTest, PairsUnderTheStandardCode) {
  const struct {
    const char* a;
    const char* b;
    float mean;
    float total;
    const char* classes;
    int stop;
    int draws;
  } cases[] = {
      {"TTT", "TTC", 1, 1, "0 0 2", 0, 0},        // one difference, synonymous
      {"TTT", "TTA", 0, 0, "0 0 1", 0, 0},        // one difference, nonsynonymous
      {"TAA", "TAG", 1, 1, "0 0 2", 1, 0},        // two stop codons are synonymous
      {"TGG", "TAG", 0, 0, "0 1 0", 1, 0},        // a stop codon at one end
      {"TTA", "TGG", 1, 1, "0 1 2", 0, 0},        // one pathway through TGA: divisor 1
      {"TGG", "TAA", 0, 0, "0 1 1", 1, 0},        // both pathways through a stop: all 1, no draw
      {"TTA", "CTG", 2, 4, "2 0 2", 0, 0},        // two synonymous steps on both pathways
      {"TCT", "AGT", 0, 0, "1 1 0", 0, 0},        // Ser to Ser through two nonsynonymous steps
      {"TTT", "CAA", 0.5f, 2, "1 1 2", 0, 1},     // three differences, pathways 3 and 4 tie
      {"TTT", "TTT", 0, 0, "0 0 0", 0, 0},        // no difference
  };
  SetGeneticCode(1);
  for (const auto& c : cases) {
    StopCodonFound.Fill(0);
    ScriptedRandom random;
    float total = -1;
    EXPECT_EQ(Classify(c.a, c.b, &total), c.classes) << c.a << "/" << c.b;
    EXPECT_EQ(total, c.total) << c.a << "/" << c.b;
    EXPECT_EQ(StopCodonFound[1], c.stop) << c.a << "/" << c.b;
    EXPECT_EQ(random.draws, c.draws) << c.a << "/" << c.b;
    EXPECT_FLOAT_EQ(CodonPairSynonymousDifferences(c.a, GetCodonIndex(c.a), c.b, CountCodonDifferences(c.a, c.b)),
                    c.mean)
        << c.a << "/" << c.b;
  }
  // The stop flag goes to the cell of the current set.
  StopCodonFound.Fill(0);
  CurrentSetSelector = 1;
  (void)Classify("TAA", "TAG");
  EXPECT_EQ(StopCodonFound[1], 0);
  EXPECT_EQ(StopCodonFound[2], 1);
}

TEST_F(CodonPathwaysTest, RandomTieTakesThePlaceTheDrawNames) {
  SetGeneticCode(1);
  // TTT/CAA: pathways 3 (1 1 2) and 4 (2 1 1) tie; place = Int(2 r + 1).
  const struct {
    double r;
    const char* classes;
  } cases[] = {{0.0, "1 1 2"}, {0.49, "1 1 2"}, {0.5, "2 1 1"}, {1.0 - std::ldexp(1.0, -24), "2 1 1"}};
  for (const auto& c : cases) {
    ScriptedRandom random({c.r});
    EXPECT_EQ(Classify("TTT", "CAA"), c.classes) << c.r;
    EXPECT_EQ(random.draws, 1);
  }
}

// In single precision count x r + 1 rounds to count + 1 for r just below 1 when the count is 2 or
// 4; the place never goes past the tied list.
TEST_F(CodonPathwaysTest, TiedPlaceNeverPassesTheList) {
  const double largest_single_below_one = 1.0 - std::ldexp(1.0, -24);
  for (std::int16_t count = 1; count <= 6; ++count) {
    {
      ScriptedRandom random({largest_single_below_one});
      EXPECT_EQ(DrawTiedPlace(count), count) << count;
    }
    {
      // A double so close to 1 that it rounds to 1.0f is taken toward zero first.
      ScriptedRandom random({1.0 - 1e-12});
      EXPECT_EQ(DrawTiedPlace(count), count) << count;
    }
    ScriptedRandom random({0.0});
    EXPECT_EQ(DrawTiedPlace(count), 1);
  }
  ScriptedRandom random({0.25, 0.5, 0.74});
  EXPECT_EQ(DrawTiedPlace(4), 2);
  EXPECT_EQ(DrawTiedPlace(4), 3);
  EXPECT_EQ(DrawTiedPlace(4), 3);
}

// Under the McDonald and Kreitman test the other set's codons at the same codon break the tie of
// TTT/CAA (pathway 3: 1 1 2, pathway 4: 2 1 1), and the path notes mark the positions at which
// the pathways disagree.
TEST_F(CodonPathwaysTest, OtherSetBreaksTiesUnderMcDonaldKreitman) {
  SetGeneticCode(1);
  AnalysisCode = 1014;
  const struct {
    std::vector<const char*> other;  // codons of set 2 at sites 4 to 6
    const char* classes;
    int draws;
  } cases[] = {
      {{"GGG", "GGG"}, "1 1 2", 1},         // monomorphic: drawn (r = 0)
      {{"GGG", "GGA", "GGC"}, "1 1 2", 1},  // three distinct codons: drawn
      {{"GGG", "GAA"}, "1 1 2", 0},         // two differences: the first tied pathway
      {{"TTA", "CTA"}, "2 1 1", 0},         // synonymous change at position 1: pathway 4
      {{"TTT", "TTC"}, "1 1 2", 0},         // synonymous change at position 3: pathway 3
      {{"CTA", "CAA"}, "2 1 1", 0},         // both tied pathways match: the last one
      {{"TTT", "TAT"}, "2 1 1", 0},         // position 2 nonsynonymous: both match, the last
  };
  for (const auto& c : cases) {
    Set2SequenceCount = static_cast<std::int32_t>(c.other.size());
    Set2Matrix.ReDim(6, Set2SequenceCount);
    for (long q = 1; q <= Set2SequenceCount; ++q)
      for (int p = 1; p <= 3; ++p) Set2Matrix(3 + p, q) = c.other[static_cast<std::size_t>(q - 1)][p - 1];
    CodonPathNotes.ReDim(6);
    ScriptedRandom random;
    EXPECT_EQ(Classify("TTT", "CAA"), c.classes) << c.other[1];
    EXPECT_EQ(random.draws, c.draws) << c.other[1];
    // Pathway 1 (1 1 1) differs from another pathway at positions 1 and 3 only.
    EXPECT_EQ(CodonPathNotes[4], 1);
    EXPECT_EQ(CodonPathNotes[5], 0);
    EXPECT_EQ(CodonPathNotes[6], 1);
  }
  // Set 2 is classified: set 1 breaks the tie.
  CurrentSetSelector = 1;
  Set1SequenceCount = 2;
  Set1Matrix.ReDim(6, 2);
  for (int p = 1; p <= 3; ++p) {
    Set1Matrix(3 + p, 1) = "TTA"[p - 1];
    Set1Matrix(3 + p, 2) = "CTA"[p - 1];
  }
  EXPECT_EQ(Classify("TTT", "CAA"), "2 1 1");
  // When the three sites all carry notes already, nothing changes.
  CodonPathNotes.ReDim(6);
  CodonPathNotes[4] = 2;
  CodonPathNotes[5] = 2;
  CodonPathNotes[6] = 2;
  (void)Classify("TTT", "CAA");
  EXPECT_EQ(CodonPathNotes[5], 2);
  // Outside those analyses no note is written.
  AnalysisCode = 8;
  CodonPathNotes.ReDim(6);
  ScriptedRandom random;
  (void)Classify("TTT", "CAA");
  EXPECT_EQ(CodonPathNotes[4], 0);
}

// The mean number of synonymous differences against the Nei-Gojobori counts of Biopython 1.80
// (Bio.codonalign.codonseq._count_diff_NG86, first value), for pairs whose pathways avoid stop
// codons under the code used. Biopython also counts pathways through stop codons, so such pairs
// (TTT/CAA: 0.5 here, 1/3 there) differ by design and are left out.
TEST_F(CodonPathwaysTest, MeanSynonymousDifferencesAgreeWithNeiGojobori) {
  const struct {
    std::int16_t code;
    const char* a;
    const char* b;
    double ng86;
  } cases[] = {
      {1, "TTT", "TTC", 1.0},        {1, "TTT", "TTA", 0.0},        {1, "TTT", "CTC", 1.0},
      {1, "TTA", "CTG", 2.0},        {1, "TCT", "AGT", 0.0},        {1, "GCT", "GAC", 1.0},
      {1, "ATG", "CCC", 0.6666666666666666}, {1, "AAA", "GGG", 0.9999999999999999}, {1, "CGA", "AGG", 2.0},
      {2, "ATG", "CCC", 0.6666666666666666}, {2, "GCT", "GAC", 1.0},
  };
  for (const auto& c : cases) {
    SetGeneticCode(c.code);
    const float mean = CodonPairSynonymousDifferences(c.a, GetCodonIndex(c.a), c.b, CountCodonDifferences(c.a, c.b));
    EXPECT_NEAR(mean, c.ng86, 1e-6) << c.a << "/" << c.b << " code " << c.code;
  }
}

TEST_F(CodonPathwaysTest, EnumeratorOrderAndStops) {
  SetGeneticCode(1);
  // Three differences: the six orders, and which pathways pass through a stop codon.
  const CodonPathwaySet set = EnumerateCodonPathways(GetCodonIndex("TTT"), GetCodonIndex("CAA"), 3, {0, 1, 1, 1});
  ASSERT_EQ(set.count, 6);
  EXPECT_EQ(set.valid, 4);
  const int orders[6][3] = {{1, 2, 3}, {2, 1, 3}, {1, 3, 2}, {3, 1, 2}, {2, 3, 1}, {3, 2, 1}};
  const bool valid[6] = {true, true, true, true, false, false};  // TAT then TAA; TTA then TAA
  for (int k = 0; k < 6; ++k) {
    for (int s = 0; s < 3; ++s) EXPECT_EQ(set.path[k + 1].order[s], orders[k][s]);
    EXPECT_EQ(set.path[k + 1].valid, valid[k]) << k + 1;
  }
  // Two differences: the unchanged position is the one whose mark is 0.
  const CodonPathwaySet two = EnumerateCodonPathways(GetCodonIndex("TTA"), GetCodonIndex("CTG"), 2, {0, 1, 0, 1});
  ASSERT_EQ(two.count, 2);
  EXPECT_EQ(two.path[1].order[0], 1);
  EXPECT_EQ(two.path[1].order[1], 3);
  EXPECT_EQ(two.path[2].order[0], 3);
  EXPECT_EQ(EnumerateCodonPathways(1, 1, 0, {}).count, 0);
}

}  // namespace
}  // namespace velmo
