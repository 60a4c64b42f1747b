/*
 * Checks the class that RefreshCodonSiteClasses gives each site from the codons found in the
 * alignment, together with the counters, the stop flag and the progress gauge it leaves behind.
 * Each test puts an alignment, coding positions and sometimes a genetic code into the global
 * state, runs the refresh and reads CodonSiteClass. Ties are settled by random draws, so tests
 * that depend on them install a ScriptedRandom before the refresh.
 */
#include "codon/codon_site_classes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codon/codon_fixture.hpp"
#include "codon/codon_labels.hpp"
#include "codon/codon_set_state.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

using test::AllCoding;
using test::LoadWorkingAlignment;
using test::OpenFastaFixture;
using test::ScriptedRandom;
using test::SetCodingPositions;

class CodonSiteClassesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }

  // Both ends are included, and first may be 0 to read the unused cell below site 1.
  static std::vector<int> Classes(long first, long last) {
    std::vector<int> v;
    for (long s = first; s <= last; ++s) v.push_back(CodonSiteClass[s]);
    return v;
  }

  // classes.fas: each codon one case; positions 1 2 3 over sites 1 to 54, then an intron codon
  // (1 2 0 3), a codon with a repeated first position (1 1 2 3), two more codons and a trailing
  // open codon (1 2).
  static void LoadClassesFixture(std::int16_t code) {
    OpenFastaFixture("classes.fas");
    std::vector<int> positions = AllCoding(54);
    for (int p : {1, 2, 0, 3, 1, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}) positions.push_back(p);
    // The fixture must have 54 + 16 = 70 sites. A failed ASSERT leaves only this helper, so the
    // calling test would go on without coding positions.
    ASSERT_EQ(static_cast<long>(positions.size()), NumSites);
    SetCodingPositions(positions);
    FileGeneticCode[FileSlot()] = code;
  }
};

TEST_F(CodonSiteClassesTest, EveryCaseOfTheFixture) {
  LoadClassesFixture(1);
  ScriptedRandom random;  // every draw 0: the first alternative
  // The open road's two calls.
  BuildSiteCodonLabels(0);
  RefreshCodonSiteClasses(0);
  const struct {
    long site;
    const char* label;
  } labels[] = {{1, "1*"}, {3, "1*"}, {4, "2P"}, {5, "2h"}, {6, "2e"}, {52, "2M"}, {54, "2t"}, {55, "1T"},
                {56, "1h"}, {57, "4n"}, {58, "1r"}, {59, "2G"}, {60, "3#"}, {61, "2l"}, {62, "2u"}, {63, "1P"},
                {66, "2P"}, {69, "  "}, {70, "  "}};
  for (const auto& l : labels) EXPECT_EQ(SiteCodonLabels[l.site].str(), l.label) << "site " << l.site;
  const struct {
    long first;
    std::vector<int> expected;
    const char* what;
  } cases[] = {
      {1, {9, 9, 9}, "monomorphic TAA"},
      {4, {9, 9, 2}, "TTT/TTC"},
      {7, {9, 9, 1}, "TTT/TTA"},
      {10, {2, 9, 2}, "TTA/CTG: synonymous whatever the pathway"},
      {13, {9, 9, 12}, "star TTT TTC TTA"},
      {16, {9, 9, 22}, "star CTT CTC CTA"},
      {19, {111, 9, 9}, "star TTT CTT ATT GTT"},
      {22, {112, 9, 9}, "star TTA CTA ATA GTA"},
      {25, {9, 9, 122}, "star TTT TTC TTA TTG"},
      {28, {9, 9, 222}, "star GCT GCC GCA GCG"},
      {31, {1, 9, 2}, "chain TTT TTC CTC"},
      {34, {2, 9, 12}, "two trees, no tie"},
      {37, {2, 9, 12}, "two trees tied by 9, the first drawn"},
      {40, {2, 9, 2}, "square of Leu codons under a nuclear code"},
      {43, {-2, -2, -3}, "three positions varying"},
      {46, {-3, -9, -2}, "five distinct codons"},
      {49, {-5, -5, -5}, "a gap"},
      {52, {-5, -5, -5}, "missing data"},
      {55, {9, 9, 0, 2}, "a codon across a noncoding site"},
      {59, {9, 0, 9, 2}, "a repeated first position is passed over"},
      {63, {-3, -3, -9}, "two positions with three nucleotides each"},
      {66, {-3, -9, -2}, "four codons that are no square"},
      {69, {0, 0}, "an open codon at the end"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Classes(c.first, c.first + static_cast<long>(c.expected.size()) - 1), c.expected) << c.what;
  EXPECT_EQ(CodonSiteClass.Upper(), NumSites);
  // Sites 1 to 54 hold 18 codons and sites 55 to 68 hold 4 more, 22 complete codons in all. The
  // two with a gap or missing data are counted apart, which leaves 20; the open codon at sites 69
  // and 70 is in neither count.
  EXPECT_EQ(CodonsClassified, 20);
  EXPECT_EQ(CodonsWithGaps, 2);
  // Cell 1 belongs to set selector 0, which the refresh uses; the monomorphic TAA at sites 1 to 3
  // is enough to raise it.
  EXPECT_EQ(StopCodonFound[1], 1);
  EXPECT_EQ(StopCodonFound[2], 0);
  EXPECT_EQ(AnalysisSampleSize, 6);
  EXPECT_EQ(DataViewStale[FileSlot()], 1);
  // The only draws: the tied pathways of CTA to TTT and the tie between the two trees.
  EXPECT_EQ(random.draws, 2);
}

// The same four codons at sites 40 to 42 are classified under several codes. Where the code does
// not allow the square to be resolved, the varying sites fall back to negative classes. Code 0
// gives the same result as code 1.
TEST_F(CodonSiteClassesTest, SquareByGeneticCode) {
  const struct {
    std::int16_t code;
    std::vector<int> expected;
  } cases[] = {{1, {2, 9, 2}}, {2, {-2, -9, -2}}, {9, {1, 9, 2}}, {0, {2, 9, 2}}};
  for (const auto& c : cases) {
    LoadClassesFixture(c.code);
    SetGeneticCode(5);
    RefreshCodonSiteClasses(0);
    EXPECT_EQ(Classes(40, 42), c.expected) << "code " << c.code;
    // The file's code is left current.
    EXPECT_EQ(AminoAcidOfCodon[GetCodonIndex("TGA")], c.code == 2 ? 'W' : '*') << "code " << c.code;
  }
}

// Between CTA and TTT the pathway through TTA is synonymous at position 1 and not at position 3,
// while the one through CTT is the reverse, so they tie. By the place rule Int(2 r + 1), 0.2 names
// the first place just as 0.0 does; the last case therefore ends differently from the first
// because of its pathway draw of 0.7.
TEST_F(CodonSiteClassesTest, TwoTreeTieTakesEachAlternative) {
  LoadClassesFixture(1);
  // Sites 37 to 39 hold TTT, CTC and CTA. The pathway tie of CTA to TTT is drawn first, then the
  // tie between the trees.
  const struct {
    std::deque<double> draws;
    std::vector<int> expected;
  } cases[] = {{{0.0, 0.0}, {2, 9, 12}}, {{0.0, 0.5}, {1, 9, 22}}, {{0.0, 0.99}, {1, 9, 22}}, {{0.7, 0.2}, {1, 9, 22}}};
  for (const auto& c : cases) {
    ScriptedRandom random(c.draws);
    RefreshCodonSiteClasses(0);
    EXPECT_EQ(Classes(37, 39), c.expected) << c.draws[0] << " " << c.draws[1];
  }
}

TEST_F(CodonSiteClassesTest, ComplexCodonWithAStopSetsNoFlag) {
  LoadWorkingAlignment({"TAA", "TAC", "TAT", "TAG", "TGG", "TGG"});
  SetCodingPositions(AllCoding(3));
  ScriptedRandom random;
  RefreshCodonSiteClasses(0);
  // In a complex codon the class is minus the number of nucleotides at the site, with -9 where
  // there is only one. Here position 1 is T throughout, position 2 has A and G, and position 3 has
  // all four, which gives -9, -2, -4. No pathway is drawn for such a codon.
  EXPECT_EQ(Classes(1, 3), (std::vector<int>{-9, -2, -4}));
  EXPECT_EQ(StopCodonFound[1], 0);
  EXPECT_EQ(random.draws, 0);
}

TEST_F(CodonSiteClassesTest, AllSixtyFourCodonsAtOneCodon) {
  OpenFastaFixture("all64.fas");
  ASSERT_EQ(NumSequences, 64);
  SetCodingPositions(AllCoding(3));
  RefreshCodonSiteClasses(0);
  // All four nucleotides occur at each position, so each site gets -4, and the list of distinct
  // codons is filled up to its cell 64.
  EXPECT_EQ(Classes(1, 3), (std::vector<int>{-4, -4, -4}));
  EXPECT_EQ(CodonsClassified, 1);
  EXPECT_EQ(DistinctCodons[1], "TTT");
  EXPECT_EQ(DistinctCodons[64], "GGG");
}

TEST_F(CodonSiteClassesTest, OneSequenceAndNoCodingRegions) {
  // One included sequence: every classified site is 9.
  LoadWorkingAlignment({"ATGTAACC"});
  SetCodingPositions(AllCoding(8));
  RefreshCodonSiteClasses(0);
  // ATG and TAA are complete codons without variation, while the last two sites open a codon that
  // never closes and stay 0.
  EXPECT_EQ(Classes(1, 8), (std::vector<int>{9, 9, 9, 9, 9, 9, 0, 0}));
  EXPECT_EQ(StopCodonFound[1], 1);

  // Without coding regions every cell is 0, the counters are 0 and the view is still stale.
  for (std::int16_t defined : {0, -1}) {
    // The positions set above remain in place, so it is the flag alone that switches
    // classification off, for -1 as well as 0. The selector is moved to 1 and the stale mark
    // cleared so that the refresh has to put both back.
    FileCodingRegionsDefined[FileSlot()] = defined;
    DataViewStale[FileSlot()] = 0;
    CurrentSetSelector = 1;
    RefreshCodonSiteClasses(0);
    EXPECT_EQ(Classes(0, 8), std::vector<int>(9, 0));
    EXPECT_EQ(CodonsClassified, 0);
    EXPECT_EQ(CodonsWithGaps, 0);
    EXPECT_EQ(StopCodonFound[1], 0);
    EXPECT_EQ(CurrentSetSelector, 0);
    EXPECT_EQ(DataViewStale[FileSlot()], 1);
  }
}

TEST_F(CodonSiteClassesTest, ArraysFollowTheNumberOfSites) {
  LoadClassesFixture(1);
  RefreshCodonSiteClasses(0);
  // Positions removed: fewer sites, and the classes are sized to them.
  LoadWorkingAlignment({"TTTTTC", "TTCTTC"});
  SetCodingPositions(AllCoding(6));
  RefreshCodonSiteClasses(0);
  EXPECT_EQ(CodonSiteClass.Upper(), 6);
  // The first codon is TTT in one sequence and TTC in the other, both Phe, hence 2 at site 3. The
  // second is TTC in both, hence 9 throughout.
  EXPECT_EQ(Classes(1, 6), (std::vector<int>{9, 9, 2, 9, 9, 9}));
}

TEST_F(CodonSiteClassesTest, GaugeGrowsToOneHundred) {
  LoadClassesFixture(1);
  RecordingHost rec;
  ScriptedRandom random;
  RefreshCodonSiteClasses(0);
  const std::vector<int> gauge = rec.GaugeValues();
  ASSERT_FALSE(gauge.empty());
  // The values must rise strictly, so a step that does not change the whole percentage may not be
  // reported again; 0 to 100 then gives at most 101 values.
  for (std::size_t i = 1; i < gauge.size(); ++i) EXPECT_GT(gauge[i], gauge[i - 1]);
  EXPECT_EQ(gauge.back(), 100);
  EXPECT_LE(gauge.size(), 101u);
}

}  // namespace
}  // namespace velmo
