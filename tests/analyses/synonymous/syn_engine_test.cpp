// The per-set codon engine: pathway changes, the codon walk of a set, change classes by set, path
// notes, the per-site sites and differences and their range sums.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "codon/change_counts.hpp"
#include "codon/codon_pathways.hpp"
#include "codon/codon_reading.hpp"
#include "codon/codon_set1_classes.hpp"
#include "codon/codon_set_state.hpp"
#include "codon/codon_site_classes.hpp"
#include "data/genetic_code.hpp"
#include "codon/path_notes.hpp"
#include "codon/pathway_changes.hpp"
#include "codon/range_sums.hpp"
#include "codon/set_classification.hpp"
#include "codon/site_syn_nonsyn.hpp"
#include "codon/codon_fixture.hpp"
#include "analyses/synonymous/syn_engine_fixture.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "support/analysed_set_fixture.hpp"
#include "support/error_of.hpp"

namespace velmo {
namespace {

using test::CodingPositions;
using test::OpenCodingAlignment;
using test::ScriptedRandom;
using test::ErrorOf;
using test::SplitIntoTwoSets;

// The engine passes data between its steps through program-wide globals, so each test begins and
// ends with a full reset. A test that resets again midway also drops what it had opened and has to
// rebuild its alignment, and some then install host_ again.
class SynEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
  RecordingHost host_;
};

// Copies the entries first to last, both included, widened to int so that they compare directly
// with a vector<int> of expected codes. A reversed range gives an empty vector.
std::vector<int> Codes(const Array1<std::int16_t>& a, long first, long last) {
  std::vector<int> v;
  for (long s = first; s <= last; ++s) v.push_back(a[s]);
  return v;
}

// Passes both codon indices as 0, which makes CountCodonPathwayChanges look them up from the
// texts. In the result, ch[p][0] holds the synonymous and ch[p][1] the nonsynonymous changes of
// position p, with p from 1 to 3.
CodonChanges ChangesOf(const std::string& a, const std::string& b) {
  std::int16_t ia = 0, ib = 0;
  CodonChanges ch{};
  CountCodonPathwayChanges(a, ia, b, ib, ch);
  return ch;
}

// --- Pathway changes ---

TEST_F(SynEngineTest, PathwayChangesAreSymmetricAndAddUpUnderEveryCode) {
  // Covers all 64 by 64 ordered pairs under each code, so identical codons and stop codons on
  // either side are included.
  for (std::int16_t code = 1; code <= kGeneticCodeCount; ++code) {
    SetGeneticCode(code);
    for (int a = 1; a <= 64; ++a)
      for (int b = 1; b <= 64; ++b) {
        const std::string ta = CodonTextOfIndex(a).str(), tb = CodonTextOfIndex(b).str();
        // The two directions are compared with exact equality below, so the sums over pathways
        // must not depend on which codon comes first.
        const CodonChanges ab = ChangesOf(ta, tb), ba = ChangesOf(tb, ta);
        const std::int16_t d = CountCodonDifferences(ta, tb);
        float syn = 0, all = 0;
        for (int p = 1; p <= 3; ++p) {
          ASSERT_EQ(ab[p][0], ba[p][0]) << code << ' ' << ta << ' ' << tb;
          ASSERT_EQ(ab[p][1], ba[p][1]) << code << ' ' << ta << ' ' << tb;
          syn += ab[p][0];
          all += ab[p][0] + ab[p][1];
        }
        // Identical codons have no pathway, so 0 is expected without asking the pair function. For
        // the others, the three per-position synonymous shares must add up to that function's
        // single total.
        const float expected = d == 0 ? 0.0f : CodonPairSynonymousDifferences(ta, static_cast<std::int16_t>(a), tb, d);
        ASSERT_NEAR(syn, expected, 1e-6) << code << ' ' << ta << ' ' << tb;
        // Dropping pathways through stops changes how the changes split but not how many there
        // are: over the three positions both kinds add up to the number of differing positions.
        ASSERT_NEAR(all, d, 1e-6) << code << ' ' << ta << ' ' << tb;
      }
  }
}

// Worked case TTA to TGG: changing position 2 first gives TGA, a stop, so that pathway is dropped.
// The other goes through TTG, synonymous at position 3, and then to TGG, nonsynonymous at position
// 2. For AAA to TGG the two kept pathways are AAA, AGA, AGG, TGG and AAA, AAG, AGG, TGG, both with
// their one synonymous step at position 3.
TEST_F(SynEngineTest, PathwayChangesOfTheStopCases) {
  SetGeneticCode(1);
  const struct {
    const char *a, *b;
    std::array<float, 4> syn, non;
    const char* what;
  } cases[] = {
      {"TTA", "TGG", {0, 0, 0, 1}, {0, 0, 1, 0}, "TGA dropped, TTG kept"},
      {"TTA", "TTG", {0, 0, 0, 1}, {0, 0, 0, 0}, "one synonymous difference"},
      {"TAA", "TAG", {0, 0, 0, 1}, {0, 0, 0, 0}, "stop to stop is synonymous"},
      {"TGG", "TAA", {0, 0, 0, 0}, {0, 0, 1, 1}, "both intermediates stops: TAG, TGA"},
      {"AAA", "TGG", {0, 0, 0, 1}, {0, 1, 1, 0}, "three differences, two of six pathways kept"},
  };
  for (const auto& c : cases) {
    const CodonChanges ch = ChangesOf(c.a, c.b);
    for (int p = 1; p <= 3; ++p) {
      EXPECT_FLOAT_EQ(ch[p][0], c.syn[p]) << c.what << " position " << p;
      EXPECT_FLOAT_EQ(ch[p][1], c.non[p]) << c.what << " position " << p;
    }
  }
  // TAT to AGA: of the six pathways only those avoiding TAA, TGA, TAG remain; the means are over them.
  const CodonChanges some = ChangesOf("TAT", "AGA");
  // Three pathways are left here: through AAT and AGT, through AAT and AAA, and through TGT and
  // AGT. Dividing by these three and not by six keeps the total of each position at 1.
  for (int p = 1; p <= 3; ++p) EXPECT_FLOAT_EQ(some[p][0] + some[p][1], 1.0f);
  // An index of 0 is computed and written back; a given index is kept.
  std::int16_t ia = 0, ib = 55;
  CodonChanges ch{};
  CountCodonPathwayChanges("CTT", ia, "CTC", ib, ch);
  EXPECT_EQ(ia, GetCodonIndex("CTT"));
  EXPECT_EQ(ib, 55);
  CodonFractions f{};
  // The search below reads CodonDegeneracy, so the table has to be built for the current code
  // first.
  BuildCodonDegeneracyTable();
  // Looks for the first codon whose positions are twofold, nondegenerate and fourfold, such as CTA
  // under the standard code. One of the three changes at position 1 (to TTA) is silent, none at
  // position 2 and all three at position 3, hence 1/3, 0 and 1. A probe still 0 means that no such
  // codon was found.
  std::int16_t probe = 0;
  for (int i = 1; i <= 64 && probe == 0; ++i)
    if (CodonDegeneracy[i].view() == "204") probe = static_cast<std::int16_t>(i);
  ASSERT_NE(probe, 0);
  GetCodonSilentFractions(probe, f);
  EXPECT_FLOAT_EQ(f[1], 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(f[2], 0.0f);
  EXPECT_FLOAT_EQ(f[3], 1.0f);
}

TEST_F(SynEngineTest, ThreeDifferencesWithEveryPathwayThroughAStop) {
  // Under the standard code, from TAC to ATA... search every pair for the all-dropped case and
  // check that it scores one nonsynonymous change per position.
  int found = 0;
  for (std::int16_t code = 1; code <= kGeneticCodeCount; ++code) {
  SetGeneticCode(code);
  for (int a = 1; a <= 64; ++a)
    for (int b = 1; b <= 64; ++b) {
      const std::string ta = CodonTextOfIndex(a).str(), tb = CodonTextOfIndex(b).str();
      if (CountCodonDifferences(ta, tb) != 3) continue;
      // Marks all three positions as differing. Slot 0 is unused because positions count from 1.
      std::array<std::int16_t, 4> all{0, 1, 1, 1};
      // Keeps only pairs for which no pathway avoids a stop, where there is nothing to average
      // over and the fallback of one nonsynonymous change per position applies.
      if (EnumerateCodonPathways(a, b, 3, all).valid != 0) continue;
      ++found;
      const CodonChanges ch = ChangesOf(ta, tb);
      for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(ch[p][0], 0.0f);
        EXPECT_EQ(ch[p][1], 1.0f);
      }
    }
  }
  // Without this check the test would also pass if no pair ever reached the assertions.
  EXPECT_GT(found, 0);
}

// --- Codon walk of a set ---

TEST_F(SynEngineTest, CodonWalkOfASet) {
  // positions 1 2 2 3 | 1 0 2 3 | 1 2 (cut)
  OpenCodingAlignment({"ATGCATCCATT", "ATGCATCC-TT"}, {1, 2, 2, 3, 1, 0, 2, 3, 1, 2, 0});
  // Class 5 marks a site with missing data, here the gap at site 9. Set 2 is then made a copy of
  // set 1 with a further class 5 at site 2, so the two sets report different gap flags for the
  // first codon.
  test::LoadSet1({"ATGCATCCATT", "ATGCATCC-TT"}, {0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0});
  Set2Matrix = Set1Matrix;
  SiteClassSet2 = SiteClassSet1;
  SiteClassSet2[2] = 5;
  struct Step {
    std::int32_t first_after;
    std::int16_t found;
    CodonSites sites;
    std::int32_t gap1, gap2;
  };
  // The first codon takes sites 1, 2 and 4, passing over the second position 2 at site 3, and
  // leaves the walk at site 5. The next one passes over the noncoding site 6. The last finds only
  // two positions before the sites run out, moves the start to 12, past the last site, and reports
  // no gap although site 9 has class 5.
  const Step steps[] = {{5, 3, {0, 1, 2, 4}, 0, 1}, {9, 3, {0, 5, 7, 8}, 0, 0}, {12, 2, {0, 9, 10, 0}, 0, 0}};
  std::int32_t first = 1, first2 = 1;
  for (const Step& step : steps) {
    CodonSites s1{}, s2{};
    std::int16_t f1 = 0, f2 = 0;
    const std::int32_t gap1 = CollectCodonSitePositions(first, 11, f1, s1);
    // The last argument chooses whose classes are read: 0 for set 1 and 1 for set 2. Only the
    // first codon's gap flag differs, through the class 5 at site 2.
    const std::int32_t gap2 = NextCodonPositions(first2, 11, f2, s2, 1);
    EXPECT_EQ(first, step.first_after);
    EXPECT_EQ(first2, step.first_after);
    EXPECT_EQ(f1, step.found);
    EXPECT_EQ(s1, step.sites);
    EXPECT_EQ(s2, step.sites);
    EXPECT_EQ(gap1, step.gap1);
    EXPECT_EQ(gap2, step.gap2);
  }
  // Sites 5, 7 and 8 of row 1 read A, C and C; the noncoding T at site 6 is not part of the codon.
  EXPECT_EQ(ExtractCodonString({0, 5, 7, 8}, 1), "ACC");
  EXPECT_EQ(ExtractCodonString({0, 5, 7, 8}, 2), BuildCodonStringFromSets({0, 5, 7, 8}, 2, 0));
  // Site 2 is inside a codon, so the call moves on to the next position 1, at site 5. The calls
  // after it cover the cases where the site is not moved to a position 1.
  std::int32_t site = 2;
  AdvanceToFirstCodonPosition(0, site, 11);
  EXPECT_EQ(site, 5);
  site = 10;
  AdvanceToFirstCodonPosition(0, site, 11);
  EXPECT_EQ(site, 11) << "no position 1 left: the last site";
  site = 2;
  AdvanceToFirstCodonPosition(1, site, 11);
  EXPECT_EQ(site, 2) << "another slot leaves the site";
  site = 12;
  AdvanceToFirstCodonPosition(0, site, 11);
  EXPECT_EQ(site, 12) << "a site past the last stays";
}

// --- Change classes by set ---

struct ClassCase {
  std::vector<std::string> codons;
  std::int16_t code;
  // Classes of the codon's three positions. 9 means no change. Otherwise each digit is one change,
  // 1 nonsynonymous and 2 synonymous, so 12 is one of each. Negative codes mark a complex codon:
  // minus the number of nucleotides at the position, or -9 where it does not vary.
  std::vector<int> expected;
  const char* what;
};

TEST_F(SynEngineTest, ChangeClassesOfOneCodonInASet) {
  // In the five-codon case position 1 has T and C, position 2 only T and position 3 all four
  // nucleotides, which gives -2, -9, -4. The last two cases use the same four codons, so their
  // different results come from the genetic code alone.
  const ClassCase cases[] = {
      {{"GCT", "GCC", "GCA"}, 1, {9, 9, 22}, "star of one amino acid"},
      {{"TTT", "TTC", "TTA"}, 1, {9, 9, 12}, "Phe Phe Leu"},
      {{"TCT", "AGT"}, 1, {2, 2, 9}, "two Ser codons through nonsynonymous steps"},
      {{"TTT", "TTC", "TTA", "CTG", "CTA"}, 1, {-2, -9, -4}, "five codons"},
      {{"TTA", "TTG", "CTA", "CTG"}, 9, {1, 9, 2}, "square under the Candida code"},
      {{"TTA", "TTG", "CTA", "CTG"}, 2, {-2, -9, -2}, "square under a mitochondrial code"},
  };
  for (const auto& c : cases) {
    ResetProgramState();
    std::vector<std::string> rows;
    for (const auto& codon : c.codons) rows.push_back(codon + "ATG");
    // Repeats the first codon in an extra row, which adds no new nucleotide at any position. The
    // ATG after every codon is constant, so sites 4 to 6 are expected to be 9.
    rows.push_back(c.codons[0] + "ATG");
    OpenCodingAlignment(rows, CodingPositions(6), c.code);
    ChosenSet1 = 0;
    ExtractSequenceSetForAnalysis(0);
    ClassifySegregatingSitesSynNonsyn(0);
    EXPECT_EQ(Codes(CodonSiteClassSet1, 1, 6), (std::vector<int>{c.expected[0], c.expected[1], c.expected[2], 9, 9, 9}))
        << c.what;
    // The constant ATG counts as classified too, so the total is 2 and not 1.
    EXPECT_EQ(CodonsClassified, 2) << c.what;
  }
}

TEST_F(SynEngineTest, ChangeClassesOfTwoSets) {
  // Set 1: rows 1-3; set 2: rows 4-5. Codon 1 varies in set 1 only, codon 2 is a stop codon
  // monomorphic in set 2, codon 3 has a gap in set 1, codon 4 is complex in set 1 and holds a
  // stop codon.
  const std::vector<std::string> rows = {"TTTATGGCTTTTAAA", "TTCATGG-TTTCAAA", "TTAATGGCTTTAAAA",
                                         "TTTTAAGCTCTGAAA", "TTTTAAGCTCTGAAA"};
  OpenCodingAlignment(rows, CodingPositions(15));
  SplitIntoTwoSets(3, 5);
  ClassifySegregatingSitesSynNonsyn(0);
  // Codons 1 and 4 both read TTT, TTC and TTA in rows 1 to 3 and so get the same 9, 9, 12. The gap
  // at site 8 alone gives all three sites of codon 3 the code -5.
  EXPECT_EQ(Codes(CodonSiteClassSet1, 1, 12), (std::vector<int>{9, 9, 12, 9, 9, 9, -5, -5, -5, 9, 9, 12}));
  EXPECT_EQ(CodonsWithGaps, 1);
  EXPECT_EQ(StopCodonFound[1], 0);
  // The selector must be back at 0 after classifying either set, since later codon reading depends
  // on which set is current.
  EXPECT_EQ(CurrentSetSelector, 0);
  ClassifySegregatingSitesSynNonsyn(1);
  EXPECT_EQ(Codes(CodonSiteClassSet2, 1, 12), (std::vector<int>{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
  EXPECT_EQ(StopCodonFound[1], 0) << "classifying set 2 clears set 1's flag";
  EXPECT_EQ(StopCodonFound[2], 1) << "the monomorphic TAA of set 2";
  EXPECT_EQ(CurrentSetSelector, 0);
  // The gap count belongs to the latest call: the codon counted for set 1 is not carried over to
  // set 2, which has no gaps.
  EXPECT_EQ(CodonsWithGaps, 0);

  // A complex codon holding a stop does not set the flag; the varying positions are resolved by
  // the set's classes, not the working alignment's.
  ResetProgramState();
  InstallHost(&host_);
  OpenCodingAlignment({"TTTAAA", "TAAAAA", "TCCAAA", "AGCAAA", "GTTAAA", "CTTAAA", "CTTAAA"}, CodingPositions(6));
  // Leaves out the two CTT rows. At position 1 the five chosen rows hold T, A and G, which gives
  // -3, while the whole alignment also holds C and has class 4. A result of -4 at site 1 would
  // show that the wrong classes were read.
  test::AppendSet("five", {1, 2, 3, 4, 5});
  ExtractSequenceSetForAnalysis(1);
  ClassifySegregatingSitesSynNonsyn(0);
  EXPECT_EQ(StopCodonFound[1], 0);
  EXPECT_EQ(Codes(CodonSiteClassSet1, 1, 3), (std::vector<int>{-3, -4, -3}));
  EXPECT_EQ(SiteClass[1], 4);
  EXPECT_NE(SiteClass[1], SiteClassSet1[1]);
}

TEST_F(SynEngineTest, TreeTieDrawsFromTheRandomSource) {
  // TTT TTC CTA: positions 1 and 3 vary; both trees count the same changes.
  const std::vector<std::string> rows = {"TTT", "TTC", "CTA"};
  std::vector<std::vector<int>> seen;
  // One value on each side of one half, so that a choice between two equal trees can go either
  // way.
  for (double u : {0.0, 0.7}) {
    ResetProgramState();
    OpenCodingAlignment(rows, CodingPositions(3));
    ExtractSequenceSetForAnalysis(0);
    // The classifier is not handed this source, so it has to exist before the call. At least one
    // draw shows that the tie was settled by a random number and not by the order of the trees.
    ScriptedRandom random({u, u, u, u});
    ClassifySegregatingSitesSynNonsyn(0);
    seen.push_back(Codes(CodonSiteClassSet1, 1, 3));
    EXPECT_GE(random.draws, 1);
  }
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(SynEngineTest, SetOfAllIncludedReproducesTheWorkingClassification) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    ResetProgramState();
    const test::RandomAlignment a = test::MakeRandomAlignment(seed, 9, 60);
    OpenCodingAlignment(a.rows, a.positions);
    {
      // The inner block ends the first script before the second one is made. Both hold the same
      // numbers, so ties are settled alike in the two runs as long as they draw in the same order.
      ScriptedRandom random({0.1, 0.9, 0.6, 0.2, 0.8, 0.4, 0.3, 0.7});
      RefreshCodonSiteClasses(0);
    }
    // Kept as a copy so that the comparison does not depend on what the second run does to the
    // working arrays.
    const Array1<std::int16_t> whole = CodonSiteClass;
    ExtractSequenceSetForAnalysis(0);
    ScriptedRandom random({0.1, 0.9, 0.6, 0.2, 0.8, 0.4, 0.3, 0.7});
    // WalkCodonsClassifyChanges is called directly here, so the test itself selects set 1 and
    // sizes the class array before the walk.
    CurrentSetSelector = 0;
    CodonSiteClassSet1.ReDim(NumSites);
    WalkCodonsClassifyChanges(0);
    EXPECT_EQ(Codes(CodonSiteClassSet1, 1, NumSites), Codes(whole, 1, NumSites)) << "seed " << seed;
  }
}

// --- Path notes ---

TEST_F(SynEngineTest, PathNotes) {
  CodonSiteClassSet1.ReDim(140);
  CodonPathNotes.ReDim(140);
  SiteSynNonsynDifferences.ReDim(140, 2);
  const std::vector<int> codes = {9, 12, 9, 22, 22, -2, -9, -4, 1, 11, 111, -5};
  for (std::size_t i = 0; i < codes.size(); ++i) CodonSiteClassSet1[10 + static_cast<long>(i)] = static_cast<std::int16_t>(codes[i]);
  // Sites 13 and 14 both have class 22, only synonymous changes, but site 14 now has a
  // nonsynonymous share as well. That disagreement is what earns it note 1, while site 13 stays at
  // 0.
  SiteSynNonsynDifferences(14, 1) = 0.25f;
  MarkComplexAndMultiplePathSites(10, 21);
  // Note 1 stands for multiple paths and note 2 for a complex codon. In a complex codon only the
  // varying positions are noted: -2 and -4 get a 2, -9 does not, and neither does the gap code -5.
  EXPECT_EQ(Codes(CodonPathNotes, 10, 21), (std::vector<int>{0, 1, 0, 0, 1, 2, 0, 2, 0, 0, 0, 0}));
  const struct {
    long first, last;
    int has, classified;
  } ranges[] = {{10, 12, 1, 1}, {13, 13, 0, 0}, {15, 17, 1, 10}, {10, 21, 1, 11}, {12, 10, 0, 0}, {16, 17, 1, 10}, {18, 21, 0, 0}};
  for (const auto& r : ranges) {
    EXPECT_EQ(HasMultipleOrComplexPathCodonInRange(r.first, r.last), r.has) << r.first << ".." << r.last;
    EXPECT_EQ(ClassifyPathNotes(r.first, r.last), r.classified) << r.first << ".." << r.last;
  }
  // Kind 3 lists sites with either note, kind 2 only the complex ones, and kind 4 matches nothing
  // and gives an empty text.
  EXPECT_EQ(FormatAffectedSitesList(3, 10, 21), " 11 14 15 17");
  EXPECT_EQ(FormatAffectedSitesList(2, 10, 21), " 15 17");
  EXPECT_EQ(FormatAffectedSitesList(4, 10, 21), "");
  // Sizing the array again also clears it; otherwise sites 11 and 14 would appear in the list over
  // 1 to 140.
  CodonPathNotes.ReDim(140);
  for (long s = 101; s <= 130; ++s) CodonPathNotes[s] = 1;
  std::string expected;
  for (long s = 101; s <= 130; ++s) {
    // Each three-digit site takes four characters with its blank. The first line holds 13 sites,
    // 101 to 113. The next holds 14, 114 to 127, after its indent of ten blanks.
    if (s == 114 || s == 128) expected += "\r\n          ";
    expected += ' ' + std::to_string(s);
  }
  EXPECT_EQ(FormatAffectedSitesList(1, 1, 140), expected);
  EXPECT_EQ(ComplexPathNote(true).substr(0, 5), " #, S");
  EXPECT_EQ(MultiplePathNote(false),
            " Some codons with multiple evolutionary paths were detected.\r\n"
            "    The number of synonymous and nonsynonymous mutations were estimated\r\n"
            "    using the Velmo conservative criteria (see the help file).\r\n      Sites affected: ");
}

TEST_F(SynEngineTest, ChangeDigitsAndSiteMutations) {
  // Digits are counted one by one, so 122 gives two synonymous changes and one nonsynonymous. The
  // codes 9, 0 and the negative ones count as no change.
  const struct {
    int code, syn, non;
  } digits[] = {{9, 0, 0}, {0, 0, 0}, {-2, 0, 0}, {1, 0, 1}, {2, 1, 0}, {12, 1, 1}, {122, 2, 1}, {111, 0, 3}, {222, 3, 0}};
  for (const auto& d : digits) {
    EXPECT_EQ(CountChangeDigits(d.code).synonymous, d.syn) << d.code;
    EXPECT_EQ(CountChangeDigits(d.code).nonsynonymous, d.non) << d.code;
  }
  // Indexed by site class. Classes 1 and 2 both stand for one mutation, 3 and 4 for one fewer than
  // their number of nucleotides, and the missing-data class 5 for none.
  const int mutations[] = {0, 1, 1, 2, 3, 0};
  for (int c = 0; c <= 5; ++c) EXPECT_EQ(MutationsOfSiteClass(c), mutations[c]) << c;
}

// --- Per-site sites and differences ---

// The engine's loops written plainly: every row's codon, every pair, one pathway call per pair,
// each cell summed in double.
struct Literal {
  // Per site, counted from 1: synonymous sites, nonsynonymous sites, silent sites (synonymous plus
  // noncoding) and a flag for a stop codon. A -1 marks a codon left out because of a gap.
  std::vector<std::array<double, 4>> counts;
  // Per site: synonymous, nonsynonymous and silent differences within set 1, then the same three
  // between the sets.
  std::vector<std::array<double, 6>> diffs;
};

// Reference result for the two-set preparation, built from the extracted sets and their site
// classes. The counts come first because their -1 marks decide which codons the difference loops
// leave out. Sums are kept in double and divided only once all sequences or pairs are in.
Literal LiteralTwoSets() {
  const std::int32_t last = AnalysisNumSites;
  // Modes 0 and 10 compare two sets. Mode 1 uses set 1 alone, so n2 becomes 0 and the site
  // averages are over n1 sequences.
  const bool two = AnalysisOptionB % 10 == 0;
  const std::int32_t n1 = Set1SequenceCount, n2 = AnalysisOptionB == 1 ? 0 : Set2SequenceCount;
  Literal L;
  L.counts.assign(static_cast<std::size_t>(last) + 1, {});
  L.diffs.assign(static_cast<std::size_t>(last) + 1, {});
  // Hands each complete codon to body together with the chosen set's gap flag. An incomplete codon
  // at the end stops the walk and is never passed on.
  auto walk = [&](std::int16_t set, auto&& body) {
    std::int32_t first = 1;
    AdvanceToFirstCodonPosition(0, first, last);
    while (first <= last) {
      CodonSites sites{};
      std::int16_t found = 0;
      const bool gap = NextCodonPositions(first, last, found, sites, set) != 0;
      if (found < 3) break;
      body(sites, gap);
    }
  };
  for (std::int16_t set = 0; set <= (two ? 1 : 0); ++set) {
    const Array1<std::int16_t>& cls = set == 0 ? SiteClassSet1 : SiteClassSet2;
    const std::int32_t n = set == 0 ? n1 : n2;
    walk(set, [&](const CodonSites& sites, bool gap) {
      // Set 1 is walked first, so a codon it has marked stays out for set 2. A gap found only in
      // set 2 overwrites what set 1 had already added, and so a gap in either set removes the
      // codon from both.
      if (L.counts[sites[1]][0] < 0 || gap) {
        for (int p = 1; p <= 3; ++p) L.counts[sites[p]][0] = L.counts[sites[p]][1] = -1;
        return;
      }
      // If no position varies, every sequence has the same codon, so the first one is read and
      // weighted by n. The result equals the full loop over the rows.
      const bool mono = cls[sites[1]] == 0 && cls[sites[2]] == 0 && cls[sites[3]] == 0;
      for (std::int32_t r = 1; r <= n; ++r) {
        const std::string c = BuildCodonStringFromSets(sites, r, set);
        const std::int16_t idx = GetCodonIndex(c);
        if (AminoAcidOfCodon[idx] == '*')
          for (int p = 1; p <= 3; ++p) L.counts[sites[p]][3] = 1;
        CodonFractions f{};
        GetCodonSilentFractions(idx, f);
        const double w = mono ? n : 1;
        for (int p = 1; p <= 3; ++p) {
          L.counts[sites[p]][0] += w * f[p];
          L.counts[sites[p]][1] += w * (1.0 - f[p]);
        }
        if (mono) break;
      }
    });
  }
  for (std::int32_t s = 1; s <= last; ++s) {
    auto& c = L.counts[static_cast<std::size_t>(s)];
    // Each sequence adds f and 1 - f to a coding site, so a counted site sums to n1 + n2 and its
    // two averages add up to 1. The test keeps the -1 marks from being divided.
    if (c[0] > 0 || c[1] > 0) {
      c[0] /= n1 + n2;
      c[1] /= n1 + n2;
    }
    // A noncoding site counts as one silent site, or -5 if either analysed set has missing data
    // there. Adding the synonymous count afterwards carries -1 over for codons left out and leaves
    // noncoding sites as they are.
    if (SiteCodonPosition[s] == 0)
      c[2] = (SiteClassSet1[s] == 5 || (two && SiteClassSet2[s] == 5)) ? -5 : 1;
    c[2] += c[0];
  }
  const double within_pairs = n1 * (n1 - 1.0) / 2.0;
  walk(0, [&](const CodonSites& sites, bool gap) {
    if (L.counts[sites[1]][0] < 0 || gap) return;
    // This return also protects the division below: with a single sequence within_pairs is 0, but
    // nothing varies in the set, so the division is not reached.
    if (SiteClassSet1[sites[1]] == 0 && SiteClassSet1[sites[2]] == 0 && SiteClassSet1[sites[3]] == 0) return;
    for (std::int32_t r = 1; r < n1; ++r)
      for (std::int32_t q = r + 1; q <= n1; ++q) {
        const std::string a = BuildCodonStringFromSets(sites, r, 0), b = BuildCodonStringFromSets(sites, q, 0);
        if (a == b) continue;
        std::int16_t ia = GetCodonIndex(a), ib = GetCodonIndex(b);
        CodonChanges ch{};
        CountCodonPathwayChanges(a, ia, b, ib, ch);
        for (int p = 1; p <= 3; ++p) {
          L.diffs[sites[p]][0] += ch[p][0];
          L.diffs[sites[p]][1] += ch[p][1];
        }
      }
    for (int p = 1; p <= 3; ++p) {
      L.diffs[sites[p]][0] /= within_pairs;
      L.diffs[sites[p]][1] /= within_pairs;
    }
  });
  if (two) {
    const double between_pairs = static_cast<double>(Set1SequenceCount) * Set2SequenceCount;
    // Walking with set 2's classes finds that set's gaps; those of set 1 are already known from
    // the -1 in the counts.
    walk(1, [&](const CodonSites& sites, bool gap) {
      if (L.counts[sites[1]][0] < 0 || gap) return;
      // With no divergence at any of the three sites, all codons are equal across the sets and
      // every pair would add 0.
      if (SiteDivergence[sites[1]] == 0 && SiteDivergence[sites[2]] == 0 && SiteDivergence[sites[3]] == 0) return;
      for (std::int32_t r = 1; r <= Set1SequenceCount; ++r)
        for (std::int32_t q = 1; q <= Set2SequenceCount; ++q) {
          const std::string a = BuildCodonStringFromSets(sites, r, 0), b = BuildCodonStringFromSets(sites, q, 1);
          if (a == b) continue;
          std::int16_t ia = 0, ib = 0;
          CodonChanges ch{};
          CountCodonPathwayChanges(a, ia, b, ib, ch);
          for (int p = 1; p <= 3; ++p) {
            L.diffs[sites[p]][3] += ch[p][0];
            L.diffs[sites[p]][4] += ch[p][1];
          }
        }
      for (int p = 1; p <= 3; ++p) {
        L.diffs[sites[p]][3] /= between_pairs;
        L.diffs[sites[p]][4] /= between_pairs;
      }
    });
  }
  for (std::int32_t s = 1; s <= last; ++s) {
    auto& d = L.diffs[static_cast<std::size_t>(s)];
    const bool missing = SiteClassSet1[s] == 5 || (two && SiteClassSet2[s] == 5);
    // Noncoding sites without missing data bring their plain nucleotide diversity and divergence
    // into the silent columns, to which the synonymous differences are then added.
    if (SiteCodonPosition[s] == 0 && !missing) {
      d[2] = SiteDiversitySet1[s];
      if (two) d[5] = SiteDivergence[s];
    }
    d[2] += d[0];
    if (two) d[5] += d[3];
  }
  return L;
}

// The tolerance is 1e-6 absolute for values up to 1 and relative above that, which leaves room for
// the engine's results being float while the reference is double.
void ExpectClose(double expected, float actual, const std::string& where) {
  EXPECT_NEAR(actual, expected, 1e-6 * std::max(1.0, std::fabs(expected))) << where;
}

TEST_F(SynEngineTest, PreparationsMatchTheLiteralLoops) {
  for (std::uint32_t seed = 11; seed <= 16; ++seed) {
    for (std::int16_t mode : {0, 1, 10}) {
      ResetProgramState();
        const int n = 7 + static_cast<int>(seed % 5);
      const test::RandomAlignment a = test::MakeRandomAlignment(seed, n, 40);
      OpenCodingAlignment(a.rows, a.positions);
      // Mode 10 is run with a single sequence in set 1. Otherwise set 1 takes the larger part: 8
      // sequences split into 5 and 3.
      SplitIntoTwoSets(mode == 10 ? 1 : n / 2 + 1, n);
      AnalysisOptionB = mode;
      ClassifySegregatingSitesSynNonsyn(0);
      PreparePairwiseSynNonsynArraysTwoSets();
      ASSERT_EQ(AnalysisFailed, 0);
      const Literal L = LiteralTwoSets();
      // Two-set modes have six difference columns and one-set mode three. Sequences() gives the
      // highest column index, hence columns - 1.
      const int columns = mode % 10 == 0 ? 6 : 3;
      ASSERT_EQ(SiteSynNonsynDifferences.Sequences(), columns - 1);
      for (std::int32_t s = 1; s <= AnalysisNumSites; ++s) {
        const std::string where = "seed " + std::to_string(seed) + " mode " + std::to_string(mode) + " site " + std::to_string(s);
        for (int c = 0; c <= 3; ++c) ExpectClose(L.counts[static_cast<std::size_t>(s)][c], SiteSynNonsynCounts(s, c), where + " count " + std::to_string(c));
        for (int c = 0; c < columns; ++c)
          ExpectClose(L.diffs[static_cast<std::size_t>(s)][c], SiteSynNonsynDifferences(s, c), where + " diff " + std::to_string(c));
      }
      EXPECT_EQ(DivergenceGeneticCode, 1);
      EXPECT_EQ(GaugePercent(), 100);

      // The one-set preparation over a region: the within-set columns of the same codons inside it,
      // counts all zero, only set 1's gaps leave a codon out.
      RegionStart = 4;
      RegionEnd = AnalysisNumSites - 5;
      // The one-set preparation refills the same global matrix, so the two-set values are copied
      // beforehand.
      const SiteMatrix<float> two_set_diffs = SiteSynNonsynDifferences;
      PreparePairwiseSynNonsynArraysOneSet();
      for (std::int32_t s = 1; s <= AnalysisNumSites; ++s)
        for (int c = 0; c <= 3; ++c) ASSERT_EQ(SiteSynNonsynCounts(s, c), 0.0f);
      std::int32_t first = RegionStart;
      // The region may begin inside a codon, so the check starts at the first position 1 in it,
      // and it ends at a codon cut by RegionEnd.
      AdvanceToFirstCodonPosition(0, first, RegionEnd);
      while (first <= RegionEnd) {
        CodonSites sites{};
        std::int16_t found = 0;
        const bool gap = NextCodonPositions(first, RegionEnd, found, sites, 0) != 0;
        if (found < 3) break;
        // A codon with a gap only in set 2 was left out of the two-set run but is analysed here,
        // so there is no earlier value to compare it with.
        const bool in_two_set = two_set_diffs.Sites() > 0 && L.counts[sites[1]][0] >= 0;
        for (int p = 1; p <= 3; ++p)
          for (int c = 0; c <= 1; ++c) {
            if (gap) {
              EXPECT_EQ(SiteSynNonsynDifferences(sites[p], c), 0.0f);
            } else if (in_two_set) {
              EXPECT_EQ(SiteSynNonsynDifferences(sites[p], c), two_set_diffs(sites[p], c)) << "site " << sites[p];
            }
          }
      }
    }
  }
}

TEST_F(SynEngineTest, PerSiteEdgeCases) {
  // Codons: TTA/CTA (Leu, one synonymous difference at position 1), GGG monomorphic, a codon with
  // a gap in set 2, a codon read as a stop in one sequence, positions 1 2 2 3, a noncoding "?".
  const std::vector<std::string> rows = {"TTAGGGCCCTAATGCAC", "CTAGGGCCCTACTGCAC", "TTAGGGCCCTACTGCAC",
                                         "TTAGGGCC-TACTGCA?"};
  const std::vector<int> positions = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 2, 3, 0};
  // The last codon is made of sites 13, 14 and 16. The walk passes over site 15, the second
  // position 2, so that site must keep zeros in every count column.
  OpenCodingAlignment(rows, positions);
  SplitIntoTwoSets(2, 4);
  AnalysisOptionB = 0;
  ClassifySegregatingSitesSynNonsyn(0);
  PreparePairwiseSynNonsynArraysTwoSets();
  EXPECT_FLOAT_EQ(SiteSynNonsynDifferences(1, 0), 1.0f) << "TTA/CTA: one synonymous difference per pair";
  EXPECT_FLOAT_EQ(SiteSynNonsynDifferences(1, 1), 0.0f);
  // Any change at the third position of GGG still gives glycine and none at the first two does, so
  // the synonymous sites are 0, 0 and 1.
  const float ggg_syn[] = {0, 0, 1};
  for (int p = 0; p < 3; ++p) {
    EXPECT_FLOAT_EQ(SiteSynNonsynCounts(4 + p, 0), ggg_syn[p]);
    EXPECT_FLOAT_EQ(SiteSynNonsynCounts(4 + p, 1), 1 - ggg_syn[p]);
  }
  for (int s = 7; s <= 9; ++s) {
    EXPECT_EQ(SiteSynNonsynCounts(s, 0), -1.0f) << "gap in set 2";
    EXPECT_EQ(SiteSynNonsynCounts(s, 2), -1.0f);
    for (int c = 0; c <= 5; ++c) EXPECT_EQ(SiteSynNonsynDifferences(s, c), 0.0f);
  }
  for (int s = 10; s <= 12; ++s) EXPECT_EQ(SiteSynNonsynCounts(s, 3), 1.0f) << "TAA in sequence 1";
  EXPECT_EQ(HasStopCodonInRange(10, 12), 1);
  EXPECT_EQ(HasStopCodonInRange(1, 9), 0);
  EXPECT_EQ(HasStopCodonInRange(12, 10), 0);
  for (int c = 0; c <= 3; ++c) EXPECT_EQ(SiteSynNonsynCounts(15, c), 0.0f) << "the second position 2";
  EXPECT_GT(SiteSynNonsynCounts(14, 1), 0.0f);
  EXPECT_EQ(SiteSynNonsynCounts(17, 2), -5.0f) << "noncoding \"?\"";
  EXPECT_EQ(SiteSynNonsynDifferences(17, 2), 0.0f);
  EXPECT_EQ(SiteSynNonsynDifferences(17, 5), 0.0f);
  // After the one-set preparation the codon with a gap in set 2 is analysed within set 1.
  RegionStart = 1;
  RegionEnd = 17;
  PreparePairwiseSynNonsynArraysOneSet();
  EXPECT_FLOAT_EQ(SiteSynNonsynDifferences(1, 0), 1.0f);
  // A region cut after positions 1 and 2 of the first codon adds nothing.
  RegionEnd = 2;
  PreparePairwiseSynNonsynArraysOneSet();
  EXPECT_EQ(SiteSynNonsynDifferences(1, 0), 0.0f);

  // Set 1 of one sequence: nothing within the set and no division by zero.
  ResetProgramState();
  InstallHost(&host_);
  OpenCodingAlignment(rows, positions);
  // Set 1 is now only the TTA of row 1, and set 2 holds CTA, TTA and TTA. One of the three
  // between-set pairs differs, synonymously at position 1, hence the 1/3 in column 3.
  SplitIntoTwoSets(1, 4);
  AnalysisOptionB = 10;
  ClassifySegregatingSitesSynNonsyn(0);
  PreparePairwiseSynNonsynArraysTwoSets();
  for (std::int32_t s = 1; s <= 17; ++s) {
    EXPECT_EQ(SiteSynNonsynDifferences(s, 0), 0.0f);
    EXPECT_EQ(SiteSynNonsynDifferences(s, 1), 0.0f);
  }
  EXPECT_FLOAT_EQ(SiteSynNonsynDifferences(1, 3), 1.0f / 3.0f) << "TTA against two TTA and one CTA";
}

TEST_F(SynEngineTest, GaugeBandsAndErrorsOfThePreparations) {
  OpenCodingAlignment({"TTATTT", "CTATTC"}, CodingPositions(6));
  SplitIntoTwoSets(1, 2);
  AnalysisOptionB = 0;
  ClassifySegregatingSitesSynNonsyn(0);
  // Set to 0 so that the value read afterwards comes from the preparation and not from an earlier
  // step. The band depends on the mode: the gauge ends at 75 in two-set mode and at 100 in one-set
  // mode.
  SetGaugePercent(0);
  RegionStart = 1;
  RegionEnd = 6;
  PreparePairwiseSynNonsynArraysOneSet();
  EXPECT_EQ(GaugePercent(), 75) << "one-set preparation with two-set mode: 50 to 75";
  AnalysisOptionB = 1;
  SetGaugePercent(0);
  PreparePairwiseSynNonsynArraysOneSet();
  EXPECT_EQ(GaugePercent(), 100);
  // A character other than T, C, A, G reaching the codon lookup fails the sites step with its
  // message; the preparation still ends with the genetic code set.
  AnalysisOptionB = 0;
  // Written straight into the extracted matrix, after the sets were classified. Class 1 at the
  // site keeps the codon from being treated as monomorphic.
  Set1Matrix(1, 1) = 'N';
  SiteClassSet1[1] = 1;
  // Differs from the code 1 used so far, so the checks below show that the file's code was applied
  // even though the sites step had failed.
  FileGeneticCode[FileSlot()] = 4;
  PreparePairwiseSynNonsynArraysTwoSets();
  EXPECT_EQ(AnalysisFailed, 1);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].text, "Error computing the number of Synonymous sites in M3b");
  EXPECT_EQ(DivergenceGeneticCode, 4);
  EXPECT_EQ(GeneticCodeSnapshot, 4);
}

TEST_F(SynEngineTest, TenThousandSequencesKeepTheirDigits) {
  // Half the sequences have CTT and half CTC, so 5000 * 5000 = 25,000,000 of the 49,995,000 pairs
  // differ, which gives 0.50005. A float total raised by 1 for each pair would stop growing at
  // 16,777,216, so this catches a loss of precision in the sum.
  std::vector<std::string> rows(10000, "CTT");
  for (std::size_t r = 5000; r < rows.size(); ++r) rows[r] = "CTC";
  OpenCodingAlignment(rows, CodingPositions(3));
  ExtractSequenceSetForAnalysis(0);
  RegionStart = 1;
  RegionEnd = 3;
  PreparePairwiseSynNonsynArraysOneSet();
  EXPECT_FLOAT_EQ(SiteSynNonsynDifferences(3, 0), 0.50005f);
}

// --- Range sums ---

TEST_F(SynEngineTest, RangeSumsByKindAndMode) {
  // Codon 1 (sites 1-3): class 122 at site 3 of set 1; codon 2 (4-6) complex; codon 3 (7-9) with
  // a gap at site 8; site 10 noncoding with A, C, G, T; site 11 noncoding with "?" in set 2.
  const long n = 11;
  // No alignment is opened here: the arrays that the range sums read are filled by hand, so every
  // expected total can be worked out from the values below.
  SiteCodonPosition.ReDim(n);
  for (long s = 1; s <= 9; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>((s - 1) % 3 + 1);
  SiteClassSet1.ReDim(n);
  SiteClassSet2.ReDim(n);
  SiteDiversitySet1.ReDim(n);
  SiteDiversitySet2.ReDim(n);
  SiteDivergence.ReDim(n);
  CodonSiteClassSet1.ReDim(n);
  CodonSiteClassSet2.ReDim(n);
  SiteSynNonsynCounts.ReDim(n, 3);
  SiteSynNonsynDifferences.ReDim(n, 5);
  // Both lists start with a filler for index 0, because sites count from 1.
  const std::int16_t codes1[] = {0, 9, 9, 122, -2, -9, -4, -5, -5, -5, 0, 0};
  const std::int16_t classes1[] = {0, 0, 0, 3, 1, 0, 4, 0, 5, 0, 4, 4};
  for (long s = 1; s <= n; ++s) {
    CodonSiteClassSet1[s] = codes1[s];
    SiteClassSet1[s] = classes1[s];
    SiteDiversitySet1[s] = 0.5;
    SiteDivergence[s] = 0.25;
    // Every column gets its own multiple of 1/8, which float holds exactly, so a total shows which
    // column was summed: 11 sites of column 0 give 1.375.
    for (int c = 0; c <= 5; ++c) SiteSynNonsynDifferences(s, c) = static_cast<float>(c + 1) / 8.0f;
  }
  // Missing in set 2 only, so site 11 is left out when two sets are analysed and counts when set 1
  // stands alone.
  SiteClassSet2[11] = 5;
  for (long s = 1; s <= 6; ++s) {
    SiteSynNonsynCounts(s, 0) = 0.25f;
    SiteSynNonsynCounts(s, 1) = 0.75f;
    SiteSynNonsynCounts(s, 2) = 0.25f;
  }
  for (long s = 7; s <= 9; ++s)
    for (int c = 0; c <= 2; ++c) SiteSynNonsynCounts(s, c) = -1.0f;
  SiteSynNonsynCounts(10, 2) = 1.0f;
  SiteSynNonsynCounts(11, 2) = -5.0f;

  // Totals are written as number of sites times value per site. Kind 3 sums diversity and
  // divergence and leaves out sites with missing data: 9 sites in two-set mode, without 8 and 11,
  // and 10 in one-set mode, without 8. The between-set total is 0 in one-set mode, and an unknown
  // kind or a reversed range gives 0 for both.
  const struct {
    std::int16_t option_b, kind;
    long first, last;
    float within, between;
  } pairwise[] = {
      {0, 0, 1, 11, 11 * 1 / 8.0f, 11 * 4 / 8.0f}, {0, 1, 1, 11, 11 * 2 / 8.0f, 11 * 5 / 8.0f},
      {0, 2, 1, 11, 11 * 3 / 8.0f, 11 * 6 / 8.0f}, {0, 4, 1, 11, 11 * 2 / 8.0f, 11 * 2 / 8.0f},
      {1, 2, 1, 11, 11 * 3 / 8.0f, 0},             {0, 3, 1, 11, 9 * 0.5f, 9 * 0.25f},
      {0, 41, 1, 11, 8 * 0.5f, 8 * 0.25f},         {1, 3, 1, 11, 10 * 0.5f, 0},
      {0, 5, 1, 11, 0, 0},                         {0, 0, 11, 1, 0, 0},
  };
  for (const auto& c : pairwise) {
    AnalysisOptionB = c.option_b;
    // Starts at a value no case expects, so the function has to write the output even when the
    // answer is 0.
    float between = 99;
    EXPECT_FLOAT_EQ(SumPairwiseDifferencesOverRange(c.first, c.last, 0, c.kind, between), c.within) << "kind " << c.kind;
    EXPECT_FLOAT_EQ(between, c.between) << "kind " << c.kind << " mode " << c.option_b;
  }
  // Kind 3 adds the mutations of the site classes: class 3 at site 3 gives 2, class 1 at site 4
  // gives 1, and class 4 at sites 6 and 10 gives 3 each, 9 in all. Kind 4 takes only the coding
  // sites of these, giving 6, and kind 2 only the noncoding ones.
  const struct {
    std::int16_t option_b, kind;
    long first, last;
    float count, nonsyn;
  } changes[] = {
      {0, 1, 1, 11, 2, 1},  // 122: two synonymous, one nonsynonymous; complex codons add nothing
      {0, 2, 1, 11, 3, 0},  // site 10, four nucleotides
      {0, 3, 1, 11, 2 + 1 + 3 + 3, 0},      // site 11 has "?" in set 2
      {1, 3, 1, 11, 2 + 1 + 3 + 3 + 3, 0},  // one set: site 11 counts
      {0, 4, 1, 11, 2 + 1 + 3, 0},
      {0, 0, 1, 11, 0, 0},
      {0, 5, 1, 11, 0, 0},
      {0, 1, 11, 1, 0, 0},
  };
  for (const auto& c : changes) {
    AnalysisOptionB = c.option_b;
    float nonsyn = 99;
    EXPECT_FLOAT_EQ(SumChangesByClassOverRange(c.first, c.last, 0, c.kind, nonsyn), c.count) << "kind " << c.kind;
    EXPECT_FLOAT_EQ(nonsyn, c.nonsyn) << "kind " << c.kind;
  }
  // Sites 1 to 6 give 6 * 0.25 = 1.5. Column 2 adds the 1.0 of noncoding site 10 and reaches 2.5.
  // Negative cells are marks and not amounts, so they must not lower the sum.
  EXPECT_FLOAT_EQ(SumSynNonsynSitesOverRange(1, 11, 0), 1.5f) << "the gap codon's -1 left out";
  EXPECT_FLOAT_EQ(SumSynNonsynSitesOverRange(1, 11, 2), 2.5f) << "the -5 of site 11 left out";
  EXPECT_FLOAT_EQ(SumSynNonsynSitesOverRange(11, 1, 0), 0.0f);
  // Site 12 is past the size of the arrays. The range is not clipped to them, and the access
  // raises the subscript error.
  EXPECT_EQ(ErrorOf([] { (void)SumSynNonsynSitesOverRange(1, 12, 0); }), kErrSubscript);
}

}  // namespace
}  // namespace velmo
