// The positions filter: the degeneracy digits, the class codes of the codons, the kinds and the
// gap options, checked on small alignments and against a plain restatement of the selection on
// seeded random alignments; the removal in memory and its all-or-nothing commit.
#include <gtest/gtest.h>

#include <new>
#include <set>
#include <random>
#include <sstream>

#include "platform/text_file.hpp"

#include "codon/codon_labels.hpp"
#include "codon/codon_site_classes.hpp"
#include "data/genetic_code.hpp"
#include "seqsets/inclusion.hpp"
#include "seqsets/positions_filter.hpp"
#include "seqsets_fixture.hpp"
#include "support/data_fixture.hpp"
#include "shell/result_output.hpp"

namespace velmo {
namespace {

using test::OpenAlignment;
using test::ValuesOf;
using test::AddSet;

// Open prepares the globals the filter reads, and Select and Codes then run it on them. Select
// goes through the whole selection, while Codes stops after the codon class codes. A test may
// change the region between Open and either of them, but a new Open sets it back to all sites.
class PositionsFilterTest : public test::SeqsetsTest {
 protected:
  // An alignment with its codon positions (0 noncoding), the region over all sites, set 1 all
  // included sequences.
  void Open(const std::vector<std::string>& rows, const std::vector<int>& positions) {
    OpenAlignment(rows);
    for (std::size_t i = 0; i < positions.size(); ++i)
      SiteCodonPosition[static_cast<long>(i) + 1] = static_cast<std::int16_t>(positions[i]);
    FileCodingRegionsDefined[1] = 1;
    FileGeneticCode[1] = 1;
    RegionStart = 1;
    RegionEnd = NumSites;
    ExtractSequenceSetForAnalysis(0);
  }
  std::vector<std::int32_t> Select(int kind, int gaps) {
    AnalysisOptionB = static_cast<std::int16_t>(kind);
    AnalysisOptionA = static_cast<std::int16_t>(gaps);
    // Emptied first, so that sites kept by an earlier call cannot pass for the result of this one.
    FilterKeptSites.ReDim(0);
    SelectPositionsForFilter();
    EXPECT_EQ(AnalysisFailed, 0);
    return ValuesOf(FilterKeptSites);
  }
  std::vector<std::int32_t> Codes() {
    AnalysisOptionB = kFilterZeroFold;
    AnalysisOptionA = kGapsIncluded;
    SetGeneticCode(1);
    // The digits belong to the genetic code in force, so they are built after SetGeneticCode and
    // again whenever the code changes.
    BuildFilterDegeneracyCodes();
    FilterSiteCodes.ReDim(NumSites);
    std::int32_t first = RegionStart, last = RegionEnd;
    ComputeCodonPositionDegeneracy(first, last);
    return ValuesOf(FilterSiteCodes);
  }
};

using Sites = std::vector<std::int32_t>;

// Each digit tells how many bases at that codon position give the same amino acid, with 0 when no
// other base does. TTA gives 202: CTA and TTG are also Leu, and no change of the second base keeps
// it. Stops count as one amino acid, so TAA gives 022 through TGA and TAG.
TEST_F(PositionsFilterTest, DegeneracyDigitsOfTheStandardCode) {
  SetGeneticCode(1);
  BuildFilterDegeneracyCodes();
  const std::pair<const char*, const char*> cases[] = {{"TTT", "002"}, {"CTT", "004"}, {"TTA", "202"},
                                                       {"ATT", "003"}, {"ATG", "000"}, {"TGG", "000"},
                                                       {"TAA", "022"}, {"CGA", "204"}, {"AGA", "202"}};
  for (const auto& [codon, digits] : cases)
    EXPECT_EQ(FilterCodonDegeneracyCodes[GetCodonIndex(codon)].str(), digits) << codon;
}

// A code is 6 for a zero-fold position, 2, 3 or 4 for the other folds, 8 where sequences disagree
// and 9 where no sequence has the codon complete. A codon with a gapped site adds 50 if its three
// sites are monomorphic and 60 otherwise. CTT (004) with TTA (202) gives 8, 6, 8; GGG (004) with
// AGG (202) beside a gapped row gives 68, 66, 68.
TEST_F(PositionsFilterTest, ClassCodesOfCodons) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::vector<int> positions;
    Sites codes;
  } cases[] = {
      {"one sequence CTT", {"CTT"}, {1, 2, 3}, {6, 6, 4}},
      {"CTT and TTA", {"CTT", "TTA"}, {1, 2, 3}, {8, 6, 8}},
      {"ATT: three-fold third position", {"ATT"}, {1, 2, 3}, {6, 6, 3}},
      {"positions 1, 2, a noncoding site, 3", {"CTAT", "CTGT"}, {1, 2, 0, 3}, {6, 6, 0, 4}},
      {"region starts at position 2", {"TTCTT"}, {2, 3, 1, 2, 3}, {0, 0, 6, 6, 4}},
      {"codon cut by the end", {"CTTCT"}, {1, 2, 3, 1, 2}, {6, 6, 4, 0, 0}},
      {"gapped GGG, monomorphic", {"GGG", "GG-", "GGG"}, {1, 2, 3}, {56, 56, 54}},
      {"gapped codon, polymorphic: GGG and AGG disagree", {"GGG", "GG-", "AGG"}, {1, 2, 3}, {68, 66, 68}},
      {"gapped codon complete in no sequence, monomorphic", {"GG-", "?GG"}, {1, 2, 3}, {59, 59, 59}},
      {"gapped codon complete in no sequence, polymorphic", {"GG-", "?AG"}, {1, 2, 3}, {69, 69, 69}},
  };
  for (const Case& c : cases) {
    Open(c.rows, c.positions);
    EXPECT_EQ(Codes(), c.codes) << c.what;
  }
}

// Coding Positions judges gaps by codon: excluding them drops all of 4-6 because of the gap at
// site 6. The other kinds judge the site itself, so first positions 4 and 10 stay under "if
// polymorphic" although their codons are gapped. Site 2 (A, -, A) goes under that option and site
// 3 (G, A, -) stays.
TEST_F(PositionsFilterTest, KindsAndGapOptions) {
  // Sites: 1 N, 2 N gapped monomorphic, 3 N gapped polymorphic; 4-6 codon with a gap at its third
  // site and a polymorphism at its first; 7-9 codon without gaps; 10-12 gapped codon monomorphic.
  const std::vector<std::string> rows = {"AAGCTTATGGGG", "A-ACTTATGGGG", "AA-TT-ATGGG-"};
  const std::vector<int> pos = {0, 0, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3};
  struct Case {
    int kind, gaps;
    Sites kept;
  } cases[] = {
      {kFilterCoding, kGapsExcluded, {7, 8, 9}},
      {kFilterCoding, kGapsIfPolymorphic, {4, 5, 6, 7, 8, 9}},
      {kFilterCoding, kGapsIncluded, {4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {kFilterNoncoding, kGapsExcluded, {1}},
      {kFilterNoncoding, kGapsIfPolymorphic, {1, 3}},
      {kFilterNoncoding, kGapsIncluded, {1, 2, 3}},
      {kFilterThird, kGapsExcluded, {9}},
      {kFilterThird, kGapsIncluded, {6, 9, 12}},
      {kFilterFirst, kGapsIfPolymorphic, {4, 7, 10}},
      {kFilterZeroFold, kGapsIncluded, {4, 5, 7, 8, 9, 10, 11}},
      {kFilterFourFold, kGapsIncluded, {6, 12}},
      {kFilterFourFold, kGapsExcluded, {}},
      {kFilterTwoFold, kGapsIncluded, {}},
  };
  for (const Case& c : cases) {
    // The alignment is opened again for each case, so no case starts from globals the previous
    // selection changed.
    Open(rows, pos);
    EXPECT_EQ(Select(c.kind, c.gaps), c.kept) << FilterKindName(static_cast<std::int16_t>(c.kind)) << " " << c.gaps;
    EXPECT_EQ(FilterKeptCount, static_cast<std::int32_t>(c.kept.size()));
  }
}

TEST_F(PositionsFilterTest, RegionBoundsTheSelectionAndTheReportCountsIt) {
  Open({"ACTTCTTAA", "ACTTCTTAA"}, {0, 1, 2, 3, 1, 2, 3, 0, 0});
  RegionStart = 3;  // inside the first codon: its positions are no codon here
  RegionEnd = 8;
  // Second positions are picked by their number alone, so site 3 counts even though its codon
  // starts outside the region. Coding Positions needs a whole codon inside it, and the first one
  // found is 5-7.
  EXPECT_EQ(Select(kFilterSecond, kGapsIncluded), (Sites{3, 6}));
  EXPECT_EQ(Select(kFilterCoding, kGapsIncluded), (Sites{5, 6, 7}));
  EXPECT_EQ(Select(kFilterNoncoding, kGapsIncluded), (Sites{8}));
  Open({"CTT"}, {1, 2, 3});
  // A selection that keeps nothing is a normal result here: the list has upper bound 0 and the
  // report gives a count of 0.
  EXPECT_EQ(Select(kFilterNoncoding, kGapsIncluded), Sites{});
  EXPECT_EQ(FilterKeptSites.Upper(), 0);
  const std::string text = result_output().Text();
  const std::string tail = NewLine + " Positions Considered:  Non Coding Positions" + NewLine +
                           " Total Number of Non Coding Positions: 0" + NewLine + NewLine +
                           " Sites with alignment gaps were included";
  // Stops the test if the report is too short; otherwise the subtraction below would wrap around
  // and substr would throw.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(PositionsFilterTest, GapReportWords) {
  const std::pair<int, const char*> cases[] = {
      {1, "excluded"}, {2, "included if they were polymorphic"}, {3, "included"}};
  for (const auto& [gaps, word] : cases) {
    Open({"CTT"}, {1, 2, 3});
    // Clears the report of the previous option, so the search below sees this one alone.
    result_output().SetText("");
    (void)Select(kFilterCoding, gaps);
    const std::string text = result_output().Text();
    EXPECT_NE(text.find(" Sites with alignment gaps were " + std::string(word)), std::string::npos) << word;
    // The sentence for option 3 is the beginning of the one for option 2, so finding it is not
    // enough: the report must also end with the word.
    EXPECT_EQ(text.substr(text.size() - std::string(word).size()), word);
  }
}

// The selection restated plainly, step by step, for the comparison on random alignments.
struct Literal {
  // Indexed by site number from 1; entry 0 is unused.
  std::vector<std::int32_t> codes;
  Sites kept;
};

// Works out the expected result from the extracted set 1, its site classes, the codon positions
// and the region, so Open must have run. It changes no global and calls none of the filter's own
// functions. First it gives each complete codon its class codes, then it marks the sites of the
// wanted kind with 1, then it applies the gap option to those marks.
Literal LiteralSelection(int kind, int gaps) {
  const std::int32_t n = AnalysisSampleSize;
  const auto cell = [](long s, long r) { return std::as_const(Set1Matrix)(s, r); };
  // Gaps and missing data are not counted as bases, so A, -, A is monomorphic, and so is a site
  // with no base at all.
  const auto monomorphic = [&](long s) {
    std::set<char> bases;
    for (long r = 1; r <= n; ++r)
      if (std::string("ACGT").find(cell(s, r)) != std::string::npos) bases.insert(cell(s, r));
    return bases.size() < 2;
  };
  const std::string aa(AminoAcidsOfCode(1));
  // The amino acids are looked up in T, C, A, G order at 16 * first + 4 * second + third: ATG is
  // 16 * 2 + 4 * 0 + 3 = 35.
  const std::string b = "TCAG";
  // Needs a codon of T, C, A and G alone, since any other character has no place in the index.
  // Codons with gaps or missing data are therefore passed over before this is called.
  const auto digits = [&](const std::string& codon) {
    std::string d;
    const int own = 16 * static_cast<int>(b.find(codon[0])) + 4 * static_cast<int>(b.find(codon[1])) +
                    static_cast<int>(b.find(codon[2]));
    for (int p = 0; p < 3; ++p) {
      int same = 0;
      for (char x : b) {
        if (x == codon[p]) continue;
        std::string other = codon;
        other[p] = x;
        const int i = 16 * static_cast<int>(b.find(other[0])) + 4 * static_cast<int>(b.find(other[1])) +
                      static_cast<int>(b.find(other[2]));
        if (aa[static_cast<std::size_t>(i)] == aa[static_cast<std::size_t>(own)]) ++same;
      }
      // One to three synonymous changes mean a fold of two to four, because the codon's own base
      // counts too; no synonymous change is written 0.
      d += "0234"[same];
    }
    return d;
  };
  Literal out;
  out.codes.assign(static_cast<std::size_t>(NumSites) + 1, 0);
  auto& code = out.codes;
  const auto pos = [](long s) { return SiteCodonPosition[s]; };
  // Coding Positions and the fold kinds need codon codes. Kinds 1 to 4 go by the codon position
  // alone and leave the codes at 0.
  if (kind == 0 || kind >= 5) {
    long s = RegionStart;
    while (s < RegionEnd && pos(s) != 1) ++s;
    while (s <= RegionEnd) {
      long sites[4] = {0, 0, 0, 0};
      int found = 0;
      // Takes the sites in the order 1, 2, 3 and passes over any whose position is not the next
      // one expected. Positions 1, 2, 0, 3 therefore make one codon of sites 1, 2 and 4, with the
      // noncoding site left at code 0.
      while (s <= RegionEnd && found < 3) {
        if (pos(s) == found + 1) sites[++found] = s;
        ++s;
      }
      // A codon cut off by the end of the region gets no code, and nothing can follow it.
      if (found < 3) break;
      bool gapped = false;
      for (int p = 1; p <= 3; ++p) gapped = gapped || SiteClassSet1[sites[p]] == 5;
      std::string ref;
      bool differs[3] = {false, false, false};
      for (long r = 1; r <= n; ++r) {
        std::string codon{cell(sites[1], r), cell(sites[2], r), cell(sites[3], r)};
        // In a gapped codon, sequences that lack one of its bases have no say; if that leaves
        // none, ref stays empty and the codon gets code 9.
        if (gapped && codon.find_first_of("-?") != std::string::npos) continue;
        const std::string d = digits(codon);
        // The first sequence with a complete codon sets the reference digits, and any later
        // difference marks that position alone.
        if (ref.empty()) ref = d;
        for (int p = 0; p < 3; ++p) differs[p] = differs[p] || d[static_cast<std::size_t>(p)] != ref[static_cast<std::size_t>(p)];
      }
      int mono = 0;
      for (int p = 1; p <= 3; ++p) mono += monomorphic(sites[p]) ? 1 : 0;
      for (int p = 0; p < 3; ++p) {
        // The order of the tests matters: without a reference there are no digits to read, and a
        // disagreement outranks the fold of the first sequence.
        std::int32_t c = ref.empty() ? 9 : differs[p] ? 8 : ref[static_cast<std::size_t>(p)] == '0' ? 6 : ref[static_cast<std::size_t>(p)] - '0';
        // One polymorphic site is enough to put all three sites in the sixties, so the codon is
        // later kept or dropped as a whole.
        if (gapped) c += mono == 3 ? 50 : 60;
        code[static_cast<std::size_t>(sites[p + 1])] = c;
      }
    }
  }
  for (long s = RegionStart; s <= RegionEnd; ++s) {
    const std::int32_t c = code[static_cast<std::size_t>(s)];
    // Indexed by kind: coding, noncoding, first, second, third, zero-fold, two-fold, four-fold.
    // Coding takes just the codes up to 49 here; gapped codons, at 50 and above, wait for the gap
    // option. The fold kinds accept a code with or without its 50 or 60, so 4, 54 and 64 are all
    // four-fold.
    const bool pick[8] = {pos(s) != 0 && c >= 1 && c <= 49, pos(s) == 0, pos(s) == 1, pos(s) == 2, pos(s) == 3,
                          c == 6 || c == 56 || c == 66, c == 2 || c == 52 || c == 62, c == 4 || c == 54 || c == 64};
    // No class code is 1, so the value can serve as the mark of a selected site.
    if (pick[kind]) code[static_cast<std::size_t>(s)] = 1;
  }
  // For Coding Positions the gap option adds sites, since gapped codons were not marked above:
  // option 2 takes codes above 60, option 3 those from 50. For the other kinds it removes sites:
  // option 1 each gapped one, option 2 the gapped monomorphic ones.
  for (long s = RegionStart; s <= RegionEnd; ++s) {
    std::int32_t& c = code[static_cast<std::size_t>(s)];
    const bool five = SiteClassSet1[s] == 5;
    if (gaps == 1 && kind >= 1 && five) c = 0;
    if (gaps == 2 && kind >= 1 && five && monomorphic(s)) c = 0;
    if (gaps == 2 && kind == 0 && c > 60) c = 1;
    if (gaps == 3 && kind == 0 && c >= 50) c = 1;
  }
  for (long s = RegionStart; s <= RegionEnd; ++s)
    if (code[static_cast<std::size_t>(s)] == 1) out.kept.push_back(static_cast<std::int32_t>(s));
  return out;
}

TEST_F(PositionsFilterTest, AgreesWithThePlainSelectionOnRandomAlignments) {
  std::mt19937 rng(18);
  // The standard fixes the numbers mt19937 yields but not those of its distributions, so a plain
  // remainder keeps the trials the same on each platform.
  const auto pick = [&](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
  for (int trial = 0; trial < 40; ++trial) {
    const int n = 1 + pick(6);
    const int sites = 10 + pick(50);
    // Codons of 2 or 3 distinct variants, with introns, positions out of order, gaps and missing data.
    std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(sites), 'A'));
    std::vector<int> positions;
    for (int s = 0; s < sites; ++s) {
      const int r = pick(10);
      // Seven sites in ten follow the 1, 2, 3 cycle and two are noncoding; the last gets any
      // position from 0 to 3, which breaks codons up.
      positions.push_back(r < 7 ? (s % 3) + 1 : r < 9 ? 0 : pick(4));
      const char base[2] = {"ACGT"[pick(4)], "ACGT"[pick(4)]};
      for (int q = 0; q < n; ++q) {
        const int x = pick(40);
        rows[static_cast<std::size_t>(q)][static_cast<std::size_t>(s)] = x == 0 ? '-' : x == 1 ? '?' : base[pick(2)];
      }
    }
    Open(rows, positions);
    // With at least 10 sites the start is at most 4 and the end at least 7, so the region is not
    // empty, though it may cut codons at both ends.
    RegionStart = 1 + pick(4);
    RegionEnd = sites - pick(4);
    for (int kind = 0; kind <= 7; ++kind)
      for (int gaps = 1; gaps <= 3; ++gaps) {
        const Literal want = LiteralSelection(kind, gaps);
        EXPECT_EQ(Select(kind, gaps), want.kept) << trial << " " << kind << " " << gaps;
        // The codes are compared too, not just the kept sites, over the whole alignment: sites
        // outside the region must stay 0.
        for (long s = 1; s <= NumSites; ++s)
          ASSERT_EQ(FilterSiteCodes[s], want.codes[static_cast<std::size_t>(s)]) << trial << " site " << s;
      }
  }
}

// --- Removal in memory ---

struct ModelImage {
  // The data a removal rewrites, copied so that states before and after a failure can be compared.
  // The comparison covers the members listed here, so data to be watched as well must be added
  // both to them and to Take.
  SiteMatrix<char> file, working;
  Array1<std::int16_t> file_classes, classes, positions, codon_classes;
  Array1<double> diversities;
  Array1<FixedText2> labels;
  std::int32_t sites;
  std::vector<std::vector<std::int32_t>> sets;
  static ModelImage Take() {
    ModelImage m{FileSequenceMatrix, SequenceMatrix, FileSiteClass, SiteClass, SiteCodonPosition, CodonSiteClass,
                 SiteDiversity, SiteCodonLabels, NumSites, {}};
    for (long k = 1; k <= DomainSets.Upper(); ++k) m.sets.push_back(ValuesOf(DomainSets[k].Sites));
    return m;
  }
  bool operator==(const ModelImage&) const = default;
};

void AddCharacterSet(const std::string& name, const std::vector<std::int32_t>& sites) {
  const long k = DomainSets.Upper() + 1;
  // Grows the array by one and keeps the sets already there; the new set takes the last place.
  DomainSets.ReDimPreserve(k);
  DomainSets[k].Name = name;
  DomainSets[k].Sites.ReDim(static_cast<long>(sites.size()));
  for (std::size_t i = 0; i < sites.size(); ++i) DomainSets[k].Sites[static_cast<long>(i) + 1] = sites[i];
}

TEST_F(PositionsFilterTest, RemovalEdgeCases) {
  // 300 coding sites, third positions: 100 noncoding sites, the coding flag kept.
  std::string gene;
  for (int c = 0; c < 100; ++c) gene += c % 2 ? "CTT" : "CTA";
  std::vector<int> all;
  for (int s = 0; s < 300; ++s) all.push_back(s % 3 + 1);
  Open({gene, gene}, all);
  (void)Select(kFilterThird, kGapsIncluded);
  RemoveUnselectedPositions();
  EXPECT_EQ(NumSites, 100);
  EXPECT_EQ(ValuesOf(SiteCodonPosition), std::vector<std::int16_t>(100, 0));
  EXPECT_EQ(FileCodingRegionsDefined[1], 1);
  // The second codon is CTT, so the second site kept is its T; the first codon, CTA, would give an
  // A.
  EXPECT_EQ(SequenceMatrix(2, 1), 'T');

  // Coding sites 11-40 and 61-90 of 100: 60 sites numbered 1, 2, 3 again, labels rebuilt.
  std::string row(100, 'A');
  std::vector<int> two(100, 0);
  for (int s = 10; s < 40; ++s) two[static_cast<std::size_t>(s)] = (s - 10) % 3 + 1;
  for (int s = 60; s < 90; ++s) two[static_cast<std::size_t>(s)] = (s - 60) % 3 + 1;
  Open({row, row}, two);
  (void)Select(kFilterCoding, kGapsIncluded);
  RemoveUnselectedPositions();
  EXPECT_EQ(NumSites, 60);
  // The count runs on across the join: new site 31 was site 61 and begins a codon, because the
  // first block holds ten whole codons.
  for (long s = 1; s <= 60; ++s) EXPECT_EQ(SiteCodonPosition[s], (s - 1) % 3 + 1) << s;
  EXPECT_EQ(SiteCodonLabels[1].str(), "1L");  // AAA: Lys, first codon
  EXPECT_EQ(CodonSiteClass.Upper(), 60);

  // Region 101-200: every site outside goes too.
  Open({std::string(300, 'C'), std::string(300, 'C')}, std::vector<int>(300, 0));
  RegionStart = 101;
  RegionEnd = 200;
  (void)Select(kFilterNoncoding, kGapsIncluded);
  RemoveUnselectedPositions();
  EXPECT_EQ(NumSites, 100);
  EXPECT_EQ(RegionEnd, 100);
  EXPECT_EQ(RegionStart, 101);  // left as it was
}

TEST_F(PositionsFilterTest, RemovalRewritesAndLeaves) {
  Open({"ACGTTA-", "ACGATAC", "TCGTTAC"}, {0, 1, 2, 3, 1, 2, 3});
  AddSet("pop", {1, 2});
  AddCharacterSet("mixed", {1, 2, 5});
  AddCharacterSet("gone", {3});
  SiteDiversity[4] = 0.75;
  // Three different starting values, one of them 0, so that the -1 expected below cannot be a
  // leftover.
  NexusLastBlockIndex[1] = 3;
  NexusDataBlockIndex[1] = 0;
  NexusTaxaBlockIndex[1] = 1;
  FileHasSetsBlock = 1;
  EstimatedTau = 2.5;
  EstimatedThetaInitial = 1;
  EstimatedThetaFinal = 3;
  const auto classes_before = SiteClass;
  (void)Select(kFilterFirst, kGapsIncluded);  // sites 2 and 5
  RemoveUnselectedPositions();
  EXPECT_EQ(NumSites, 2);
  EXPECT_EQ(AnalysisNumSites, 2);
  // Indexes are site, then sequence: kept site 1 was site 2, a C in sequence 1. The T in sequence
  // 3 below comes from old site 5.
  EXPECT_EQ(SequenceMatrix(1, 1), 'C');
  EXPECT_EQ(FileSequenceMatrix(2, 3), 'T');
  EXPECT_EQ(SiteClass[1], classes_before[2]);
  EXPECT_EQ(SiteClass[2], classes_before[5]);
  // The 0.75 was on site 4, which is not kept, so it must not turn up in the two entries left.
  EXPECT_EQ(SiteDiversity.Upper(), 2);
  EXPECT_EQ(SiteDiversity[1], 0.0);
  for (auto* index : {&NexusLastBlockIndex, &NexusDataBlockIndex, &NexusTaxaBlockIndex})
    EXPECT_EQ((*index)[1], -1);
  EXPECT_EQ(FileHasSetsBlock, 0);
  EXPECT_EQ(EstimatedTau, 0);
  EXPECT_EQ(EstimatedThetaInitial, 0);
  EXPECT_EQ(EstimatedThetaFinal, 0);
  EXPECT_EQ(SequenceSets.Upper(), 1);
  ASSERT_EQ(DomainSets.Upper(), 1);  // "gone" kept no site
  EXPECT_EQ(DomainSets[1].Name, "mixed");
  // Sites are renumbered, not just filtered: 1 is dropped, 2 becomes 1 and 5 becomes 2.
  EXPECT_EQ(ValuesOf(DomainSets[1].Sites), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(FileNumSequences, 3);
  EXPECT_EQ(DataViewOpen, 1);
}

// The probe receives the number of each step as the removal reaches it and throws at the chosen
// one. A number that is not reached fails EXPECT_THROW, so the bound of 8 must not exceed the
// steps the removal reports.
TEST_F(PositionsFilterTest, RemovalFailingAtAnyStepLeavesTheDataAsItWas) {
  for (int step = 1; step <= 8; ++step) {
    Open({"ACGTTAC", "ACGATAC", "TCGTTAC"}, {0, 1, 2, 3, 1, 2, 3});
    AddCharacterSet("c", {2, 3});
    // Fills the codon classes before the image is taken, so that it holds them as well.
    RefreshCodonSiteClasses(0);
    (void)Select(kFilterCoding, kGapsIncluded);
    const ModelImage before = ModelImage::Take();
    PositionsRemovalProbe = [step](int at) {
      if (at == step) throw std::bad_alloc();
    };
    EXPECT_THROW(RemoveUnselectedPositions(), std::bad_alloc) << step;
    PositionsRemovalProbe = nullptr;
    EXPECT_TRUE(ModelImage::Take() == before) << step;
  }
}

// The kept columns of a matrix, cut out plainly cell by cell.
std::vector<std::string> KeptColumns(const SiteMatrix<char>& m, const Sites& kept) {
  std::vector<std::string> rows;
  for (long r = 1; r <= m.Sequences(); ++r) {
    std::string row;
    for (std::int32_t s : kept) row += m(s, r);
    rows.push_back(row);
  }
  return rows;
}

// On seeded random alignments (one to six sequences, gaps, missing data, stop codons, introns),
// with every sequence included or one left out: both matrices hold the kept columns, the working
// one reading the file's cells exactly while every sequence is included, and the codon labels and
// classes after "Coding Positions" are those of the reduced alignment opened anew.
TEST_F(PositionsFilterTest, RemovalAgreesWithTheReducedAlignmentOpenedAnew) {
  std::mt19937 rng(110);
  const auto pick = [&](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
  for (int trial = 0; trial < 30; ++trial) {
    const int n = 1 + pick(6);
    const int sites = 6 + pick(60);
    std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(sites), 'A'));
    std::vector<int> positions;
    for (int s = 0; s < sites; ++s) {
      positions.push_back(pick(8) == 0 ? 0 : (s % 3) + 1);
      const char base[2] = {"TCAG"[pick(4)], "TCAG"[pick(4)]};
      for (int q = 0; q < n; ++q) {
        const int x = pick(50);
        rows[static_cast<std::size_t>(q)][static_cast<std::size_t>(s)] = x == 0 ? '-' : x == 1 ? '?' : base[pick(2)];
      }
    }
    const bool leave_one_out = n >= 2 && trial % 2 == 1;
    const int kind = trial % 3 == 0 ? kFilterThird : kFilterCoding;
    SCOPED_TRACE("trial " + std::to_string(trial));
    Open(rows, positions);
    if (leave_one_out) {
      Array1<bool> flags = SequenceIncluded;
      flags(1 + pick(n)) = false;
      ASSERT_TRUE(ApplyInclusion(flags, 1, 0));
      // Open extracted set 1 with every sequence; it is extracted again so that the selection does
      // not see the one just left out.
      ExtractSequenceSetForAnalysis(0);
    }
    RefreshCodonSiteClasses(0);
    const Sites kept = Select(kind, kGapsIncluded);
    if (kept.empty()) continue;
    // Expected columns and classes are read before the removal, which overwrites the data they
    // come from.
    const auto file_rows = KeptColumns(FileSequenceMatrix, kept);
    const auto working_rows = KeptColumns(SequenceMatrix, kept);
    std::vector<std::int16_t> classes;
    for (std::int32_t s : kept) classes.push_back(SiteClass[s]);
    RemoveUnselectedPositions();
    // After the removal the kept sites are numbered from 1 without holes, so reading sites 1 to n
    // gives the whole matrix.
    Sites all(kept.size());
    for (std::size_t j = 0; j < all.size(); ++j) all[j] = static_cast<std::int32_t>(j) + 1;
    EXPECT_EQ(KeptColumns(FileSequenceMatrix, all), file_rows);
    EXPECT_EQ(KeptColumns(SequenceMatrix, all), working_rows);
    EXPECT_EQ(SequenceMatrix.SharesCellsWith(FileSequenceMatrix), !leave_one_out);
    EXPECT_EQ(ValuesOf(SiteClass), classes);
    if (kind != kFilterCoding) continue;  // no coding position is left: nothing to rebuild
    // Saved now, because opening the reduced alignment below replaces these globals.
    const auto labels = ValuesOf(SiteCodonLabels);
    const auto codon_classes = ValuesOf(CodonSiteClass);
    const auto counts = std::make_pair(CodonsClassified, CodonsWithGaps);
    const auto stops = ValuesOf(StopCodonFound);

    // The reduced alignment opened anew, its positions as the removal numbers them.
    std::vector<int> renumbered;
    // With gaps included, Coding Positions keeps whole codons, so the plain 1, 2, 3 cycle numbers
    // them correctly.
    for (std::size_t j = 0; j < kept.size(); ++j) renumbered.push_back(static_cast<int>(j % 3) + 1);
    // The rows hold just the included sequences, so the new alignment needs no exclusion of its
    // own to match.
    Open(working_rows, renumbered);
    BuildSiteCodonLabels(0);
    RefreshCodonSiteClasses(0);
    EXPECT_EQ(ValuesOf(SiteCodonLabels), labels);
    EXPECT_EQ(ValuesOf(CodonSiteClass), codon_classes);
    EXPECT_EQ(std::make_pair(CodonsClassified, CodonsWithGaps), counts);
    EXPECT_EQ(ValuesOf(StopCodonFound), stops);
  }
}

// ApplyPositionsFilter makes the selection itself from the two options. Memory failure and other
// runtime errors get different messages, and neither run may change the number of sites. Argument
// 2 removes positions in memory and 1 is the NEXUS file road, as their refusal messages tell.
TEST_F(PositionsFilterTest, FailuresOfTheRunShowTheirMessage) {
  Open({"ACGTTAC", "ACGATAC"}, {0, 1, 2, 3, 1, 2, 3});
  AnalysisOptionB = kFilterCoding;
  AnalysisOptionA = kGapsIncluded;
  PositionsRemovalProbe = [](int at) {
    if (at == 2) throw std::bad_alloc();
  };
  ApplyPositionsFilter(2);
  PositionsRemovalProbe = [](int at) {
    if (at == 3) RaiseError(kErrSubscript);
  };
  // Cleared between the runs, so that the 1 expected below comes from the second failure.
  AnalysisFailed = 0;
  ApplyPositionsFilter(2);
  PositionsRemovalProbe = nullptr;
  ASSERT_EQ(host_.Messages().size(), 2u);
  EXPECT_EQ(host_.Messages()[0].text, "           Out of memory !!!" + NewLine + NewLine +
                                          "I can't compute. Try to reduce the number of programs running, or try to "
                                          "increase the RAM or virtual memory.");
  EXPECT_EQ(host_.Messages()[1].text, "Error in M26 module.");
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(NumSites, 7);
  EXPECT_FALSE(host().Busy());

  // Nothing of the kind: the message, nothing removed.
  AnalysisFailed = 0;
  // Site 1 is noncoding, so a region of that site alone holds no coding position.
  RegionStart = RegionEnd = 1;
  ApplyPositionsFilter(2);
  EXPECT_EQ(host_.Messages().back().text,
            "There are 0 Coding Positions in the selected region. Velmo can not delete all nucleotide positions.");
  ApplyPositionsFilter(1);
  EXPECT_EQ(host_.Messages().back().text,
            "There are 0 Coding Positions in the selected region. Velmo can not generate a NEXUS Data file.");
  EXPECT_EQ(NumSites, 7);
  EXPECT_EQ(OutputKind, 26);
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// The digits for the standard and the vertebrate mitochondrial code agree with those counted from
// Biopython's codon tables (tests/data/filter/crosscheck/degeneracy_digits.txt).
TEST(PositionsFilterCrossCheck, DegeneracyDigitsAgreeWithBiopython) {
  const std::string recorded =
      ReadWholeFile(std::string(VELMO_TEST_DATA_DIR) + "/filter/crosscheck/degeneracy_digits.txt");
  std::istringstream in(recorded);
  std::string line;
  int checked = 0;
  int code = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    int table = 0;
    std::string codon, digits;
    f >> table >> codon >> digits;
    // Rows of one table stand together, so the digits are rebuilt when the table number changes;
    // starting from 0 makes the first row build them.
    if (table != code) {
      SetGeneticCode(static_cast<std::int16_t>(table));
      BuildFilterDegeneracyCodes();
      code = table;
    }
    EXPECT_EQ(FilterCodonDegeneracyCodes[GetCodonIndex(codon)].str(), digits) << table << " " << codon;
    ++checked;
  }
  // Two tables of 64 codons each; the count makes an empty or shortened data file fail instead of
  // passing without a check.
  EXPECT_EQ(checked, 128);
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// The OK road of the filter's dialog: the region boxes as typed or pasted, and the data set.
TEST_F(PositionsFilterTest, DialogRefusals) {
  struct Case {
    const char* from;
    const char* to;
    // True where the refusal leaves RegionEnd at 0. With 5 and 3 both boxes are valid numbers
    // within the 7 sites and only their order is wrong, so the end is not cleared. A sign, an
    // exponent or a leading space makes a box invalid.
    bool end_cleared;
  } cases[] = {{"0", "7", true}, {"1", "8", true}, {"", "7", true}, {"1", "", true},
               {"5", "3", false}, {"+1", "7", true}, {"1e0", "7", true}, {" 1", "7", true}};
  for (const Case& c : cases) {
    // Sets RegionEnd back to 7, so a 0 found after the call was put there by that call.
    Open({"ACGTTAC", "ACGATAC"}, {0, 1, 2, 3, 1, 2, 3});
    AnalysisNumSites = NumSites;
    InputRejected = 0;
    FilterDialogChoice choice;
    choice.FromSite = c.from;
    choice.ToSite = c.to;
    bool unloaded = false;
    EXPECT_FALSE(FilterPositionsFileOpt(choice, [&] { unloaded = true; })) << c.from << "-" << c.to;
    EXPECT_FALSE(unloaded);
    EXPECT_EQ(host_.Messages().back().text, " Invalid Selection ");
    EXPECT_EQ(InputRejected, 1);
    EXPECT_EQ(RegionEnd == 0, c.end_cleared) << c.from << "-" << c.to;
  }
  // A set without an included member: the singular minimum, the dialog kept.
  Open({"ACGTTAC", "ACGATAC"}, {0, 1, 2, 3, 1, 2, 3});
  AnalysisNumSites = NumSites;
  AnalysisCode = 26;
  AddSet("none", {2});
  // The set's one member is now excluded, which leaves it without a sequence to analyse.
  SequenceIncluded(2) = false;
  FilterDialogChoice choice;
  choice.FromSite = "1";
  choice.ToSite = "7";
  choice.DataSet = 1;
  EXPECT_FALSE(FilterPositionsFileOpt(choice, {}));
  EXPECT_EQ(host_.Messages().back().text,
            "Invalid Selection !" + NewLine + NewLine + "At least 1 sequence is needed for the present analysis");
  // And a run: the options stored, the dialog unloaded first, the positions removed.
  choice.DataSet = 0;
  // Sequence 2 is still excluded, so the run sees ACGTTAC alone; it has no gap, and its first
  // codon positions, sites 2 and 5, are the two sites left at the end.
  choice.Kind = kFilterFirst;
  choice.GapOption = kGapsExcluded;
  bool unloaded = false;
  EXPECT_TRUE(FilterPositionsFileOpt(choice, [&] { unloaded = true; }));
  EXPECT_TRUE(unloaded);
  EXPECT_EQ(AnalysisOptionA, 1);
  EXPECT_EQ(AnalysisOptionB, kFilterFirst);
  EXPECT_EQ(NumSites, 2);
}

}  // namespace
}  // namespace velmo
