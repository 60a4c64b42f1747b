// The codon-by-codon counts of the McDonald and Kreitman test: the walk over the region, the
// per-codon classification within a species, the divergence marks, the fixed differences, the
// pooling of both species and the noncoding counts. mk-small's figures are worked by hand in
// tests/data/mk/README.md.
#include <gtest/gtest.h>

#include <set>

#include "analyses/neutrality/mk_fixture.hpp"
#include "data/genetic_code.hpp"
#include "support/error_of.hpp"

namespace velmo {
namespace {

using test::CodesOf;
using test::MkTest;
using test::OpenSpecies;
using test::OpenSpeciesRows;

// The first flag restricts counting to transversions and the second adds the noncoding sites, so
// the four constants cover the four combinations. With both flags false, all changes count, in
// coding codons only.
constexpr MkCountingMode kAll{};
constexpr MkCountingMode kAllNoncoding{false, true};
constexpr MkCountingMode kTransversions{true, false};
constexpr MkCountingMode kTransversionsNoncoding{true, true};

// Both bounds are 1-based site numbers and both are included: Range(v, 28, 30) copies v[27] to
// v[29]. Nothing checks them, so `from` must be at least 1 and `to` at most v.size().
std::vector<int> Range(const std::vector<int>& v, int from, int to) {
  return std::vector<int>(v.begin() + from - 1, v.begin() + to);
}

TEST_F(MkTest, SmallFixtureCountsAsWorkedByHand) {
  OpenSpecies(test::MkSmallRows(), test::MkSmallPositions(), {1, 2, 3, 4}, {5, 6});
  RunMcDonaldKreitmanCounting(kAll);
  const std::vector<int> sp1 = CodesOf(PolymorphicChangeCodeSet1), sp2 = CodesOf(PolymorphicChangeCodeSet2);
  // In these codes each digit 1 or 2 is one nonsynonymous or synonymous change, and 9 marks an
  // unchanged site. Site 12 holds GAT and GAA (Asp, Glu), hence 1. Site 21 holds CTT, CTC and CTA,
  // all Leu, hence 22: three nucleotides need two changes.
  EXPECT_EQ(Range(sp1, 1, 21), (std::vector<int>{9, 9, 9, 9, 9, 9, 9, 9, 2, 9, 9, 1, 9, 9, 9, 9, 9, 2, 9, 9, 22}));
  EXPECT_EQ(Range(sp2, 13, 18), (std::vector<int>{9, 9, 2, 9, 9, 2}));
  // Only sequence 6 has a gap in codon 22-24 (A-G), yet both species get -5 there, so the ATG/ATA
  // difference within species 1 is not counted.
  EXPECT_EQ(Range(sp1, 22, 24), (std::vector<int>{-5, -5, -5}));
  EXPECT_EQ(Range(sp2, 22, 24), (std::vector<int>{-5, -5, -5}));
  // Codon 25-27 has four distinct codons in species 1 (TTT, CTT, TCT, TTC), which makes it
  // complex. Only the sign is checked here; PerCodonClassification pins exact negative codes.
  for (int s = 25; s <= 27; ++s) EXPECT_LT(sp1[static_cast<std::size_t>(s - 1)], 0) << s;
  EXPECT_EQ(Range(sp1, 28, 30), (std::vector<int>{0, 0, 0}));
  const std::vector<int> pooled = CodesOf(PooledChangeCodes);
  // Pooling writes 0 where neither species varies. Site 18 is 22 because the species carry
  // different synonymous pairs, AAA/AAG and AAC/AAT, and each adds its own change.
  EXPECT_EQ(Range(pooled, 9, 21), (std::vector<int>{2, 0, 0, 1, 0, 0, 2, 0, 0, 22, 0, 0, 22}));
  const std::vector<int> fixed = CodesOf(FixedChangeCode);
  EXPECT_EQ(Range(fixed, 1, 6), (std::vector<int>{9, 9, 2, 9, 1, 9}));
  // CodesOf returns a 0-based vector, so index 17 is site 18. Lys (AAA, AAG) faces Asn (AAC, AAT)
  // there, so the site is a fixed nonsynonymous difference as well as polymorphic in both species.
  EXPECT_EQ(fixed[17], 1);
  EXPECT_EQ(Range(fixed, 28, 30), (std::vector<int>{0, 0, 0}));  // noncoding sites stay 0
  // Of the nine coding codons only the gapped one is left out. The complex codon 25-27 is still
  // included in this figure, although it adds no changes.
  EXPECT_EQ(CodonsClassified, 8);
  EXPECT_EQ(CodonsWithGaps, 1);
  // The six are the digits 2 in the pooled codes: one each at sites 9 and 15, two each at sites 18
  // and 21. The single nonsynonymous change is at site 12.
  EXPECT_EQ(MkPolymorphicSynonymous, 6);
  EXPECT_EQ(MkPolymorphicNonsynonymous, 1);
  EXPECT_EQ(MkFixedSynonymous, 1);
  EXPECT_EQ(MkFixedNonsynonymous, 2);
  // Coding regions only: the noncoding counters stay 0.
  EXPECT_EQ(MkNoncodingChangesSet1 + MkNoncodingChangesSet2 + MkNoncodingPolymorphic + MkNoncodingFixed, 0);
  EXPECT_EQ(MkNoncodingSegregatingSites[0] + MkNoncodingSegregatingSites[1] + MkNoncodingSegregatingSitesEither, 0);
  // The run ends with species 2 selected. CountSilentChangesBothSpecies ends with 0 instead, so
  // code that follows either one can't assume the same selection.
  EXPECT_EQ(CurrentSetSelector, 1);
  EXPECT_EQ(StopCodonFound[1] + StopCodonFound[2], 0);
  for (long s = 1; s <= 30; ++s) EXPECT_EQ(CodonPathNotes[s], 0) << s;

  // Reopening resizes the per-site arrays and resets the counters, so the second run starts from
  // zero. Site 28 (A/G in species 1) then gives the polymorphic change, and site 29 (T against C)
  // the fixed one.
  test::OpenSpecies(test::MkSmallRows(), test::MkSmallPositions(), {1, 2, 3, 4}, {5, 6});
  RunMcDonaldKreitmanCounting(kAllNoncoding);
  EXPECT_EQ(MkNoncodingChangesSet1, 1);
  EXPECT_EQ(MkNoncodingChangesSet2, 0);
  EXPECT_EQ(MkNoncodingPolymorphic, 1);
  EXPECT_EQ(MkNoncodingFixed, 1);
  EXPECT_EQ(MkNoncodingSegregatingSites[0], 1);
  EXPECT_EQ(MkNoncodingSegregatingSitesEither, 1);
}

TEST_F(MkTest, WalkStartsAtAFirstPositionAndDropsACutCodon) {
  OpenSpeciesRows({"TTTCTT", "TTCCTC"}, {"TTTCTT"});
  RegionStart = 2;  // mid-codon: the walk begins at site 4
  const MkCodonList list = CollectRegionCodons();
  ASSERT_EQ(list.codons.size(), 1u);
  // Element 0 of CodonSites is unused, so that elements 1 to 3 match the codon positions.
  EXPECT_EQ(list.codons[0].sites, (CodonSites{0, 4, 5, 6}));
  RegionStart = 1;
  // Site 6 is now outside the region, so codon 4-6 is incomplete and dropped. Its sites keep the
  // initial 0 rather than 9, which tells a site that was not visited from one found unchanged.
  RegionEnd = 5;  // the second codon ends after positions 1 and 2
  const MkCodonList cut = CollectRegionCodons();
  CurrentSetSelector = 0;
  CountPolymorphicChangesWithinSpecies(cut, kAll);
  EXPECT_EQ(CodesOf(PolymorphicChangeCodeSet1), (std::vector<int>{9, 9, 2, 0, 0, 0}));
  // The sample size is that of the selected species, two sequences, and not the three in the file.
  EXPECT_EQ(AnalysisSampleSize, 2);
}

// Without the gap in the second row of species 2, codon 4-6 would be a synonymous CTT/CTC change
// in species 1. Both passes must run before the checks, because the codes of both species depend
// on both samples. TAA is the same in all rows, so its codes are plain 9s and only StopCodonFound,
// indexed 1 and 2 by species, records it.
TEST_F(MkTest, GapInSpecies2MarksBothSpeciesAndMonomorphicStopIsFlagged) {
  OpenSpeciesRows({"TAACTT", "TAACTC"}, {"TAACTT", "TAAC-T"});
  const MkCodonList list = CollectRegionCodons();
  CurrentSetSelector = 0;
  CountPolymorphicChangesWithinSpecies(list, kAll);
  CurrentSetSelector = 1;
  CountPolymorphicChangesWithinSpecies(list, kAll);
  EXPECT_EQ(CodesOf(PolymorphicChangeCodeSet1), (std::vector<int>{9, 9, 9, -5, -5, -5}));
  EXPECT_EQ(CodesOf(PolymorphicChangeCodeSet2), (std::vector<int>{9, 9, 9, -5, -5, -5}));
  EXPECT_EQ(StopCodonFound[1], 1);
  EXPECT_EQ(StopCodonFound[2], 1);
}

TEST_F(MkTest, UnknownCharacterFailsTheCountInsteadOfCrashing) {
  OpenSpeciesRows({"TTT", "TTC"}, {"TTT"});
  // The matrix is changed after opening because OpenSpeciesRows extracts the sets and would build
  // it afresh. The codon read for sequence 2 becomes TXC, and the classification must raise a type
  // mismatch.
  Set1Matrix(2, 2) = 'X';  // nothing the readers let through, but the count must not index with it
  CurrentSetSelector = 0;
  EXPECT_EQ(test::ErrorOf([&] { ClassifyChangesAtCodon(1, {0, 1, 2, 3}, kAll); }), kErrTypeMismatch);
}

// TTA and CTC within species 1 differ at positions 1 and 3; species 2 decides the path.
TEST_F(MkTest, PairOfTwoChangesFollowsTheOtherSpeciesIntermediate) {
  struct Case {
    std::vector<std::string> species2;
    float result;
    std::vector<int> classes;
  };
  const Case cases[] = {
      {{"TTC"}, 0, {1, 0, 1}},         // through TTC: Leu-Phe, Phe-Leu
      {{"CTA"}, 2, {2, 0, 2}},         // through CTA: Leu all the way
      {{"TTC", "CTA"}, -1, {0, 0, 0}},  // both intermediates
      {{"GGG"}, -1, {0, 0, 0}},         // neither
  };
  for (const Case& c : cases) {
    OpenSpeciesRows({"TTA", "CTC"}, c.species2);
    CurrentSetSelector = 0;
    // Each table has one row per codon pair and a column for each codon position. `marks` has to
    // be filled by CountDifferingCodonPositions first, since the classification takes it as input;
    // `classes` receives 1 or 2 at the positions that differ.
    CodonPairTable marks, classes;
    marks.ReDim(1, 3);
    classes.ReDim(1, 3);
    (void)CountDifferingCodonPositions("TTA", "CTC", marks, 1);
    const float r = ClassifyCodonPairChanges(CodonText("TTA"), CodonText("CTC"), {0, 1, 2, 3}, classes, marks);
    // Comparing floats exactly is sound here, because the expected results 0, 2 and -1 are
    // represented without rounding.
    EXPECT_EQ(r, c.result) << c.species2[0];
    EXPECT_EQ((std::vector<int>{classes(1, 1), classes(1, 2), classes(1, 3)}), c.classes) << c.species2[0];
  }
}

// The classification of one codon of species 1 from its distinct codons.
TEST_F(MkTest, PerCodonClassification) {
  struct Case {
    const char* what;
    std::vector<std::string> codons;
    std::int16_t genetic_code;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"one synonymous difference", {"TTT", "TTC"}, 1, {9, 9, 2}},
      {"two positions, one amino acid", {"TTA", "CTG"}, 1, {2, 9, 2}},
      {"three positions, one amino acid", {"TCT", "AGC"}, 1, {2, 2, 2}},
      {"three nucleotides, one amino acid", {"CTT", "CTC", "CTA"}, 1, {9, 9, 22}},
      {"three nucleotides, one differing", {"GAT", "GAC", "GAA"}, 1, {9, 9, 12}},
      {"three nucleotides, all differing", {"TTT", "TCT", "TAT"}, 1, {9, 11, 9}},
      {"four nucleotides, all synonymous", {"GGT", "GGC", "GGA", "GGG"}, 1, {9, 9, 222}},
      {"four nucleotides, two pairs", {"GAT", "GAC", "GAA", "GAG"}, 1, {9, 9, 122}},
      {"four nucleotides, three alike", {"ATT", "ATC", "ATA", "ATG"}, 1, {9, 9, 122}},
      {"four nucleotides, all distinct", {"TTT", "TCT", "TAT", "TGT"}, 1, {9, 111, 9}},
      {"the nuclear square", {"TTT", "TTC", "CTT", "CTC"}, 1, {1, 9, 2}},
      {"a mitochondrial square is complex", {"TTT", "TTC", "CTT", "CTC"}, 2, {-2, -9, -2}},
      {"five codons are complex", {"TTT", "TTC", "TTA", "TTG", "CTT"}, 1, {-2, -9, -4}},
      // Tree 1 (TTC-GTC-CTA) gives 11, 2 and tree 2 (GTC-TTC-CTA) 12, 1: equal sums.
      {"a tree tie goes to tree 1", {"CTA", "GTC", "TTC"}, 1, {11, 9, 2}},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.codons.size());
    // Each case must give the same codes under three seeds, so none of these results may hang on a
    // random draw. That includes the tree tie, which has to be settled by order.
    for (std::uint32_t seed : {1u, 2u, 3u}) {
      OpenSpeciesRows(c.codons, {"GGG"}, c.genetic_code);
      // Seeding comes after the species are opened, so that the classification starts from the
      // same generator state in each run with that seed.
      SeedRandom(seed);
      CurrentSetSelector = 0;
      ClassifyChangesAtCodon(0, {0, 1, 2, 3}, kAll);
      EXPECT_EQ(CodesOf(PolymorphicChangeCodeSet1), c.codes) << c.what << " (" << n << " codons), seed " << seed;
    }
  }
}

// Codes 1 and 2 are classified fixed differences, 9 is a site alike in all sequences, 8 a site
// that varies without a fixed difference, and 7 a site left unclassified. In "the closest pair
// decides", CTT is one step from ATT and CTC is two, so CTT-ATT (Leu, Ile) gives the 1 at position
// 1, while position 3 is 8 because T occurs in both species.
TEST_F(MkTest, FixedDifferences) {
  struct Case {
    const char* what;
    std::vector<std::string> sp1, sp2;
    std::vector<int> fixed;
    int syn, non;
  };
  const Case cases[] = {
      {"synonymous", {"CTT", "CTT"}, {"CTC"}, {9, 9, 2}, 1, 0},
      {"nonsynonymous", {"CTT", "CTT"}, {"CAT"}, {9, 1, 9}, 0, 1},
      {"the closest pair decides", {"CTT", "CTC"}, {"ATT"}, {1, 9, 8}, 0, 1},
      {"no fixed position", {"CTT", "CTC"}, {"CTT"}, {9, 9, 8}, 0, 0},
      {"a complex codon is not classified", {"TTT", "CTT", "TCT", "TTC"}, {"GGG"}, {7, 7, 7}, 0, 0},
      // AAA and AAG against AAC and AAT: every pair nonsynonymous at 3, the first decides.
      {"best pairs at one fixed position", {"AAA", "AAG"}, {"AAC", "AAT"}, {9, 9, 1}, 0, 1},
  };
  for (const Case& c : cases) {
    OpenSpeciesRows(c.sp1, c.sp2);
    RunMcDonaldKreitmanCounting(kAll);
    EXPECT_EQ(CodesOf(FixedChangeCode), c.fixed) << c.what;
    EXPECT_EQ(MkFixedSynonymous, c.syn) << c.what;
    EXPECT_EQ(MkFixedNonsynonymous, c.non) << c.what;
  }
  // T against A at position 2 would be a fixed difference, but the gap in the second sequence
  // excludes the whole codon: the site gets 7 and nothing is counted. FixedChangeCode is read
  // directly here, so index 2 is site 2.
  OpenSpeciesRows({"CTT", "CT-"}, {"CAT"});
  RunMcDonaldKreitmanCounting(kAll);
  EXPECT_EQ(FixedChangeCode[2], 7);
  EXPECT_EQ(MkFixedNonsynonymous, 0);
  EXPECT_EQ(CodonsWithGaps, 1);
  EXPECT_EQ(CodonsClassified, 0);
  // A complex codon also ends with 7s, but unlike a gapped one it still adds to CodonsClassified.
  OpenSpeciesRows({"TTT", "CTT", "TCT", "TTC"}, {"GGG"});
  RunMcDonaldKreitmanCounting(kAll);
  EXPECT_EQ(CodonsWithGaps, 0);
  EXPECT_EQ(CodonsClassified, 1);
}

// Best pairs that disagree at two or three fixed positions: a draw picks one, so two seeds that
// draw differently give different classes.
TEST_F(MkTest, DisagreeingBestPairsAtSeveralFixedPositionsAreDrawn) {
  struct Case {
    std::vector<std::string> sp1, sp2;
    std::vector<int> seed1, seed2;
  };
  // Two fixed positions (1 and 3), then three; every pair is equally close and scores alike.
  const Case cases[] = {{{"TTT"}, {"GTG", "CTG"}, {2, 9, 1}, {1, 9, 2}},
                        {{"AGT"}, {"TCG", "CCG"}, {1, 1, 2}, {2, 1, 1}}};
  for (const Case& c : cases) {
    for (std::uint32_t seed : {1u, 2u}) {
      OpenSpeciesRows(c.sp1, c.sp2);
      SeedRandom(seed);
      RunMcDonaldKreitmanCounting(kAll);
      EXPECT_EQ(CodesOf(FixedChangeCode), seed == 1 ? c.seed1 : c.seed2) << c.sp2[0] << " seed " << seed;
    }
  }
}

// A change found in both species is counted once: A/G in each gives 2, not 22. Otherwise the
// digits combine, nonsynonymous first: 12 from GAT/GAC/GAA and 1 from GAT/GAG pool to 112. With
// transversions only, C and T merge, so the A, C, T site that pools to 12 becomes 1.
TEST_F(MkTest, PoolingRows) {
  struct Case {
    const char* what;
    std::vector<std::string> sp1, sp2;
    bool transversions;
    int site;
    int pooled;
  };
  const Case cases[] = {
      {"one species varies", {"GAT", "GAC", "GAA"}, {"GAT"}, false, 3, 12},
      {"A/G against C/T", {"ATT", "GTT"}, {"CTT", "TTT"}, false, 1, 11},
      {"both A/G", {"AAA", "AAG"}, {"AAA", "AAG"}, false, 3, 2},
      {"2 and 2, three nucleotides", {"AAA", "AAG"}, {"AAA", "AAC"}, false, 3, 12},
      {"2 and 3, four nucleotides, nonsynonymous placed first", {"GAT", "GAC", "GAA"}, {"GAT", "GAG"}, false, 3, 112},
      {"2 and 3, four nucleotides, synonymous placed last", {"CTT", "CTC", "CTA"}, {"CTT", "CTG"}, false, 3, 222},
      {"2 and 3, three nucleotides", {"GAT", "GAC", "GAA"}, {"GAT", "GAA"}, false, 3, 12},
      {"2 and 3, three nucleotides, transversions", {"GAT", "GAC", "GAA"}, {"GAT", "GAA"}, true, 3, 1},
      {"3 and 3, four nucleotides", {"GAT", "GAC", "GAA"}, {"GAT", "GAC", "GAG"}, false, 3, 122},
      {"3 and 3, three nucleotides", {"GAT", "GAC", "GAA"}, {"GAT", "GAC", "GAA"}, false, 3, 12},
      {"4 and 4", {"GAT", "GAC", "GAA", "GAG"}, {"GAT", "GAC", "GAA", "GAG"}, false, 3, 122},
      {"4 and 2", {"GAT", "GAC", "GAA", "GAG"}, {"GAT", "GAC"}, false, 3, 122},
      // Collapsed, both species carry GAC and GAA (one transversion each); the sets ATC and TCG share
      // the transition pair C, T: two changes.
      {"3 and 3, four nucleotides, transversions", {"GAT", "GAC", "GAA"}, {"GAT", "GAC", "GAG"}, true, 3, 11},
  };
  for (const Case& c : cases) {
    OpenSpeciesRows(c.sp1, c.sp2);
    RunMcDonaldKreitmanCounting(c.transversions ? kTransversions : kAll);
    EXPECT_EQ(PooledChangeCodes[c.site], c.pooled) << c.what;
    // The region is a single codon that varies at one site, so the totals for the whole region
    // must equal the digit counts of that one pooled code. For 122 that is two synonymous changes
    // and one nonsynonymous.
    EXPECT_EQ(MkPolymorphicSynonymous, CountCodeDigits(c.pooled, 2)) << c.what;
    EXPECT_EQ(MkPolymorphicNonsynonymous, CountCodeDigits(c.pooled, 1)) << c.what;
  }
}

TEST_F(MkTest, NucleotideTests) {
  struct Change {
    const char *a, *b;
    int result;
  };
  // The results are 0 for the same nucleotide, 4 for a transition and 3 for anything else,
  // including empty or unknown text.
  for (const Change& c : {Change{"A", "A", 0}, {"A", "G", 4}, {"C", "T", 4}, {"A", "T", 3}, {"G", "C", 3}, {"", "", 3},
                          {"-", "?", 3}})
    EXPECT_EQ(ClassifyNucleotideChange(c.a, c.b), c.result) << c.a << c.b;
  // 1 means that the species differ by a transversion once transitions are merged: AG against TC
  // is purines against pyrimidines. AT against CG gives 0, because each side has one of both
  // kinds.
  for (const Change& c : {Change{"AG", "C", 1}, {"AT", "G", 0}, {"AG", "TC", 1}, {"AT", "CG", 0}, {"ATC", "G", 0},
                          {"A", "C", 1}, {"A", "G", 0}})
    EXPECT_EQ(TestAlleleChangeClass(c.a, c.b), c.result) << c.a << " " << c.b;
  for (const Change& c : {Change{"AT", "AT", 1}, {"AT", "CG", 2}, {"AT", "AC", 1}, {"AT", "TG", 2}, {"AC", "CG", 2},
                          {"ATG", "ACG", 2}, {"ATC", "ACG", 1}, {"AT", "ACG", 2}, {"ATCG", "A", 1}, {"G", "ATCG", 1}})
    EXPECT_EQ(CountChangesBetweenAlleleSets(c.a, c.b), c.result) << c.a << " " << c.b;
}

// The three tests as the letter texts spell them (A, T, C, G order), against the mask forms, over
// every pair of non-empty nucleotide sets.
int LetterChange(const std::string& a, const std::string& b) {
  const std::string both = a + b;
  auto has = [&](char c) { return both.find(c) != std::string::npos; };
  const int n = has('A') + has('C') + has('G') + has('T');
  if (n == 1) return 0;
  return (has('A') && has('G')) || (has('C') && has('T')) ? 4 : 3;
}
int LetterAlleleClass(const std::string& a, const std::string& b) {
  if (a.size() > 2 || b.size() > 2) return 0;
  if (a.size() == 2 && b.size() == 2)
    return LetterChange(a.substr(0, 1), a.substr(1)) == 4 && LetterChange(b.substr(0, 1), b.substr(1)) == 4 ? 1 : 0;
  if (a.size() == 1 && b.size() == 1) return LetterChange(a, b) == 3 ? 1 : 0;
  // With a pair against a single nucleotide only the pair is tested: AG against C gives 1, AT
  // against G gives 0.
  const std::string& pair = a.size() == 2 ? a : b;
  return LetterChange(pair.substr(0, 1), pair.substr(1)) == 4 ? 1 : 0;
}
int LetterBetween(const std::string& a, const std::string& b) {
  if (a.size() == 4 || b.size() == 4) return 1;
  // The pairs are compared letter by letter, so the result depends on the A, T, C, G spelling. AT
  // against TG gives 2, although both hold T; spelled GT, the second letters would match and the
  // result would be 1.
  if (a.size() == 2 && b.size() == 2) return a[0] != b[0] && a[1] != b[1] ? 2 : 1;
  int marks[4] = {0, 0, 0, 0};
  const std::string order = "ACGT";
  // Each mark is the number of sets, 0 to 2, that hold the nucleotide. A 0 means that the union
  // has fewer than four nucleotides, and the answer is then 1.
  for (int k = 0; k < 4; ++k) marks[k] = (a.find(order[k]) != std::string::npos) + (b.find(order[k]) != std::string::npos);
  for (int m : marks)
    if (m == 0) return 1;
  if (a.size() + b.size() == 5) return 2;
  std::string shared;
  for (int k = 0; k < 4; ++k)
    if (marks[k] == 2) shared += order[static_cast<std::size_t>(k)];
  if (shared.empty()) return LetterChange("", "") - 2;
  // Only two sets of three reach this line, and they share exactly two nucleotides. Subtracting 2
  // turns a shared transition pair (4) into 2 changes and a transversion pair (3) into 1: ATG and
  // ACG share A and G, so 2.
  return LetterChange(shared.substr(shared.size() - 1), shared.substr(0, 1)) - 2;
}

TEST_F(MkTest, MaskAndLetterFormsAgree) {
  std::vector<std::string> sets;
  for (int m = 1; m < 16; ++m) {
    std::string s;
    // The letters are appended in A, T, C, G order because LetterBetween relies on it. The bits of
    // `m` only enumerate the 15 sets; the masks under test come from NucleotideMaskOf, so the two
    // bit layouts need not agree.
    for (int k = 0; k < 4; ++k)
      if ((m >> k) & 1) s += "ATCG"[k];
    sets.push_back(s);
  }
  for (const std::string& a : sets)
    for (const std::string& b : sets) {
      const std::uint8_t ma = NucleotideMaskOf(a), mb = NucleotideMaskOf(b);
      ASSERT_EQ(ClassifyNucleotideChange(static_cast<std::uint8_t>(ma | mb)), LetterChange(a, b)) << a << " " << b;
      ASSERT_EQ(TestAlleleChangeClass(ma, mb), LetterAlleleClass(a, b)) << a << " " << b;
      ASSERT_EQ(CountChangesBetweenAlleleSets(ma, mb), LetterBetween(a, b)) << a << " " << b;
    }
}

// A site can count as polymorphic and fixed at once: A/G against C/T has one change in each
// species and no shared nucleotide. Under transversions A/T against C/G is not fixed, since A
// merges with G and C with T, leaving both species with both kinds. A gap drops the site, even
// though A against C would differ.
TEST_F(MkTest, NoncodingSites) {
  struct Case {
    const char* what;
    std::vector<std::string> sp1, sp2;
    bool transversions;
    int within1, within2, pooled, fixed;
  };
  const Case cases[] = {
      {"transversions: A/G against C", {"A", "G"}, {"C"}, true, 0, 0, 0, 1},
      {"all: A/G against A/C", {"A", "G"}, {"A", "C"}, false, 1, 1, 2, 0},
      {"all: A/G against C/T", {"A", "G"}, {"C", "T"}, false, 1, 1, 2, 1},
      {"transversions: A/T against C/G", {"A", "T"}, {"C", "G"}, true, 1, 1, 2, 0},
      {"a gap adds nothing", {"A", "-"}, {"C"}, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows = c.sp1;
    rows.insert(rows.end(), c.sp2.begin(), c.sp2.end());
    std::vector<int> a, b;
    for (int k = 1; k <= static_cast<int>(rows.size()); ++k) (k <= static_cast<int>(c.sp1.size()) ? a : b).push_back(k);
    // The species are opened through OpenSpecies because OpenSpeciesRows would mark the site as
    // coding; position 0 makes it noncoding.
    OpenSpecies(rows, {0}, a, b);
    RunMcDonaldKreitmanCounting(c.transversions ? kTransversionsNoncoding : kAllNoncoding);
    EXPECT_EQ(MkNoncodingChangesSet1, c.within1) << c.what;
    EXPECT_EQ(MkNoncodingChangesSet2, c.within2) << c.what;
    EXPECT_EQ(MkNoncodingPolymorphic, c.pooled) << c.what;
    EXPECT_EQ(MkNoncodingFixed, c.fixed) << c.what;
    EXPECT_EQ(FixedChangeCode[1], 0) << c.what;
  }
}

// Transversions only: a transition-only position counts as unchanged, positions with three or
// four nucleotides merge their transitions, fixed transitions keep 7.
TEST_F(MkTest, TransversionsOnly) {
  struct Case {
    const char* what;
    std::vector<std::string> sp1, sp2;
    std::vector<int> sp1_codes, fixed;
    int ps, pn, ds, dn;
  };
  const Case cases[] = {
      {"a transition within the species", {"TTT", "TTC"}, {"TTT"}, {9, 9, 9}, {9, 9, 8}, 0, 0, 0, 0},
      {"a transversion within the species", {"TTT", "TTA"}, {"TTT"}, {9, 9, 1}, {9, 9, 8}, 0, 1, 0, 0},
      {"three nucleotides merge to a transversion", {"CTT", "CTC", "CTA"}, {"CTT"}, {9, 9, 2}, {9, 9, 8}, 1, 0, 0, 0},
      {"a fixed transition keeps 7", {"CTT", "CTT"}, {"CTC"}, {9, 9, 9}, {9, 9, 7}, 0, 0, 0, 0},
      {"a fixed transversion counts", {"CTT", "CTT"}, {"CTA"}, {9, 9, 9}, {9, 9, 2}, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    OpenSpeciesRows(c.sp1, c.sp2);
    RunMcDonaldKreitmanCounting(kTransversions);
    EXPECT_EQ(CodesOf(PolymorphicChangeCodeSet1), c.sp1_codes) << c.what;
    EXPECT_EQ(CodesOf(FixedChangeCode), c.fixed) << c.what;
    EXPECT_EQ(MkPolymorphicSynonymous, c.ps) << c.what;
    EXPECT_EQ(MkPolymorphicNonsynonymous, c.pn) << c.what;
    EXPECT_EQ(MkFixedSynonymous, c.ds) << c.what;
    EXPECT_EQ(MkFixedNonsynonymous, c.dn) << c.what;
  }
}

// The codes are written straight into the arrays, so only the reading of them is tested. A coding
// site counts its digits 2, so 12 gives one silent change; 8, 9, 7 and negative codes give none. A
// noncoding site ignores the codes and takes its class minus one: class 3 gives 2 mutations.
TEST_F(MkTest, SilentCountsFromTheCodes) {
  OpenSpecies({"CTTAA", "CTCGC", "CTAAG", "CTTAT"}, {1, 2, 3, 0, 0}, {1, 2, 3}, {4});
  struct Case {
    int site;
    std::int16_t sp1, sp2, fixed_code;
    int silent, fixed;
  };
  // Site 5 is noncoding, class 3 in species 1 (A, C, G) and a fixed difference against T; then
  // its class is made 4, which stands for three mutations.
  for (const Case& c : {Case{3, 22, 9, 2, 2, 1}, {3, 9, 9, 9, 0, 0}, {3, 12, 9, 8, 1, 0}, {3, -5, -5, 7, 0, 0},
                        {5, 0, 0, 0, 2, 1}, {5, 0, 0, 0, 3, 1}}) {
    if (c.silent == 3) SiteClassSet1[5] = 4;
    PolymorphicChangeCodeSet1[c.site] = c.sp1;
    PolymorphicChangeCodeSet2[c.site] = c.sp2;
    FixedChangeCode[c.site] = c.fixed_code;
    // Starting from -1, which no case expects, shows that the function sets its output argument
    // even when there is no fixed difference.
    std::int32_t fixed = -1;
    EXPECT_EQ(GetSilentSiteMutationCounts(c.site, fixed), c.silent) << c.sp1;
    EXPECT_EQ(fixed, c.fixed) << c.sp1;
  }
}

TEST_F(MkTest, SilentAndSynonymousSiteCounts) {
  // Species 2 is sequence 5 alone, so the gap that sequence 6 has at site 23 is not part of this
  // sample.
  OpenSpecies(test::MkSmallRows(), test::MkSmallPositions(), {1, 2, 3, 4}, {5});
  CountSilentChangesBothSpecies();
  EXPECT_EQ(CurrentSetSelector, 0);
  struct Case {
    int site, silent, silent_fixed, synonymous, synonymous_fixed;
  };
  // 21: code 22; 3: fixed synonymous; 12: code 1; 23: a gap codon; 28: noncoding polymorphic;
  // 29: noncoding fixed; 5: fixed nonsynonymous.
  for (const Case& c : {Case{21, 2, 0, 2, 0}, {3, 0, 1, 0, 1}, {12, 0, 0, 0, 0}, {9, 1, 0, 1, 0}, {23, 0, 0, 0, 0},
                        {28, 1, 0, 0, 0}, {29, 0, 1, 0, 0}, {5, 0, 0, 0, 0}}) {
    std::int32_t fixed = -1;
    EXPECT_EQ(GetSilentSiteMutationCounts(c.site, fixed), c.silent) << c.site;
    EXPECT_EQ(fixed, c.silent_fixed) << c.site;
    // `fixed` still holds the silent result here and must be overwritten. Site 29 shows it: 1 as a
    // silent fixed difference, 0 in the synonymous count, which leaves noncoding sites out.
    EXPECT_EQ(GetSynonymousSiteMutationCounts(c.site, fixed), c.synonymous) << c.site;
    EXPECT_EQ(fixed, c.synonymous_fixed) << c.site;
  }
}

}  // namespace
}  // namespace velmo
