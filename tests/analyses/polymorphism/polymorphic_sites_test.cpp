// The Polymorphic Sites report and its protein-coding block on small alignments: the counts by
// class and variants, the position lists and their wrap, the listing cap, the codon lists, the
// change lists and the notes.
#include "analyses/polymorphism/polymorphic_sites.hpp"

#include "codon/codon_set_state.hpp"
#include "codon/codon_site_classes.hpp"
#include "codon/path_notes.hpp"
#include "data/genetic_code.hpp"
#include "polymorphism_fixture.hpp"

namespace velmo {
namespace {

using test::Lines;

// Runs the report writer on alignments built in memory and compares the text it leaves in the
// output with exact lines. A test opens its rows with OpenForRun, or with OpenCoding when it needs
// the coding block, then writes the report and reads it back through Text(), Body() or
// LineStarting(). The rows, codon positions, codon classes and region bounds are global state that
// opening sets up, so a test that plants its own codon classes does so after opening and before
// writing. Several tests write more than one report and rely on the text holding the latest one.
class PolymorphicSitesTest : public test::PolymorphismTest {
 protected:
  // The report's lines after the header (from the empty line that follows it).
  static std::vector<std::string> Body() {
    const std::vector<std::string> all = Lines(Text());
    // The slice starts one line early to keep the empty line in front of the gap count. If that
    // count is missing, the whole report comes back, so a failed comparison shows everything that
    // was written.
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].rfind("   Sites with alignment gaps", 0) == 0) return {all.begin() + static_cast<long>(i) - 1, all.end()};
    return all;
  }
  // Gives the first line with this prefix, or a marker no report line equals, so a missing line
  // fails the comparison with a readable value.
  static std::string LineStarting(const std::string& start) {
    for (const std::string& l : Lines(Text()))
      if (l.rfind(start, 0) == 0) return l;
    return "<none>";
  }
  // Opens the rows with every site coding (positions 1, 2, 3, ...) and the codon classes built.
  static void OpenCoding(const std::vector<std::string>& rows, std::int32_t from = 1) {
    test::OpenForRun(rows, 1);
    // Positions cycle 1, 2, 3 from the first site: site 3 gives 2 % 3 + 1 = 3 and site 4 gives 3 %
    // 3 + 1 = 1. They are set before the codon classes are refreshed.
    for (long s = 1; s <= NumSites; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>((s - 1) % 3 + 1);
    FileCodingRegionsDefined[FileSlot()] = 1;
    FileGeneticCode[FileSlot()] = 1;
    RefreshCodonSiteClasses(0);
    // Set last because OpenForRun puts the region start back to 1. The classes above are therefore
    // built while the region still begins at site 1, even when the report is to start inside a
    // codon.
    RegionStart = from;
  }
};

TEST_F(PolymorphicSitesTest, WorkedExample) {
  // By column: site 2 is C, C, C, C, T (a singleton); site 4 is T, T, A, A, A (informative); site
  // 9 is A, A, A, C, G (three variants, two mutations); site 12 has a gap. That leaves 12 - 3 - 1
  // = 8 invariable sites and 1 + 1 + 2 = 4 mutations.
  test::OpenForRun({"ACGTACGTACGT", "ACGTACGTACGT", "ACGAACGTACGT", "ACGAACGTCCG-", "ATGAACGTGCGT"}, 1);
  WritePolymorphicSitesReport();
  const std::vector<std::string> expected = {
      "",
      "   Sites with alignment gaps or missing data: 1",
      "   Invariable (monomorphic) sites: 8",
      "   Variable (polymorphic) sites: 3   (Total number of mutations: 4)",
      "      Singleton variable sites: 2",
      "      Parsimony informative sites: 1",
      "",
      "      Singleton variable sites (two variants): 1",
      "         Site positions:  2",
      "      Parsimony informative sites (two variants): 1",
      "         Site positions:  4",
      "      Singleton variable sites (three variants): 1",
      "         Site positions:  9",
      "      Parsimony informative sites (three variants): 0",
      "      Variable sites (four variants): 0",
      "",
      " Protein Coding Region assignation:  No",
  };
  EXPECT_EQ(Body(), expected);
  // None of the expected body lines contains 11, so the match has to come from the header.
  EXPECT_NE(Text().find("11"), std::string::npos);
}

TEST_F(PolymorphicSitesTest, PositionListsWrapAfterThirteenThenEveryFourteen) {
  for (int sites : {13, 14, 28}) {
    std::vector<std::string> rows(3, std::string(static_cast<std::size_t>(sites), 'A'));
    // One row of C against two of A makes each site a two-variant singleton, so the list runs
    // through every position from 1 to the last.
    rows[0] = std::string(static_cast<std::size_t>(sites), 'C');
    test::OpenForRun(rows, 1);
    WritePolymorphicSitesReport();
    std::string list;
    long count = 0;
    // The count carries over from call to call and decides where a line breaks, so it starts at 0
    // for each list.
    for (int s = 1; s <= sites; ++s) AppendSiteListEntry(list, count, s);
    const std::string text = Text();
    EXPECT_NE(text.find("      Singleton variable sites (two variants): " + std::to_string(sites) + "\r\n         Site positions: " + list + "\r\n"),
              std::string::npos) << sites;
    // Breaks come before entries 14 and 28, so 13, 14 and 28 sites give 0, 1 and 2 of them.
    const std::size_t breaks = static_cast<std::size_t>(sites / 14);
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), breaks) << sites;
  }
  std::string list;
  long count = 0;
  for (int s = 1; s <= 14; ++s) AppendSiteListEntry(list, count, s);
  EXPECT_EQ(list, " 1 2 3 4 5 6 7 8 9 10 11 12 13\r\n           14");
}

TEST_F(PolymorphicSitesTest, VariantsSingletonsAndMutations) {
  // Each row is a single site. It is informative when at least two variants occur twice or more:
  // A, A, C, C, G qualifies, while A, C, G, G has only G repeated and stays a singleton. Mutations
  // are the variants less one.
  struct Case {
    std::vector<std::string> rows;
    const char* line;
    const char* mutations;
  } cases[] = {
      {{"A", "A", "C", "C", "G"}, "      Parsimony informative sites (three variants): 1", "(Total number of mutations: 2)"},
      {{"A", "C", "G", "G"}, "      Singleton variable sites (three variants): 1", "(Total number of mutations: 2)"},
      {{"A", "A", "C"}, "      Singleton variable sites (two variants): 1", "(Total number of mutations: 1)"},
      {{"A", "A", "C", "C", "G", "T"}, "      Parsimony informative sites (four variants): 1", "(Total number of mutations: 3)"},
      {{"A", "C", "G", "T"}, "      Singleton variable sites (four variants): 1", "(Total number of mutations: 3)"},
  };
  for (const Case& c : cases) {
    test::OpenForRun(c.rows, 1);
    WritePolymorphicSitesReport();
    // The line end closes the count, so an expected 1 cannot match the start of a longer number.
    EXPECT_NE(Text().find(std::string(c.line) + "\r\n"), std::string::npos) << c.line;
    EXPECT_NE(Text().find(c.mutations), std::string::npos) << c.line;
  }
}

TEST_F(PolymorphicSitesTest, InvariableAndAllGapRegions) {
  test::OpenForRun({"ACGT", "ACGT"}, 1);
  WritePolymorphicSitesReport();
  EXPECT_EQ(LineStarting("   Variable (polymorphic)"), "   Variable (polymorphic) sites: 0   (Total number of mutations: 0)");
  EXPECT_EQ(Text().find("Site positions"), std::string::npos);
  // With no site of three or four variants, one zero line stands for both the singleton and the
  // informative line.
  EXPECT_NE(Text().find("      Variable sites (three variants): 0\r\n      Variable sites (four variants): 0\r\n"),
            std::string::npos);

  // Each column has one gap or missing base, so no site is left to compare and the counts must
  // still come out as zero.
  test::OpenForRun({"AC-T", "-CG?", "A?GT"}, 1);
  WritePolymorphicSitesReport();
  EXPECT_EQ(LineStarting("   Sites with alignment gaps"), "   Sites with alignment gaps or missing data: 4");
  EXPECT_EQ(LineStarting("   Variable (polymorphic)"), "   Variable (polymorphic) sites: 0   (Total number of mutations: 0)");
}

TEST_F(PolymorphicSitesTest, ListingStopsAboveOneThousandVariableSites) {
  // The two sides of the cap: 1000 positions are still listed, 1001 are not, and the count line
  // appears either way.
  for (int variable : {1000, 1001}) {
    std::vector<std::string> rows(2, std::string(1100, 'A'));
    for (int s = 0; s < variable; ++s) rows[0][static_cast<std::size_t>(s)] = 'G';
    test::OpenForRun(rows, 1);
    WritePolymorphicSitesReport();
    EXPECT_EQ(Text().find("Site positions") != std::string::npos, variable == 1000) << variable;
    EXPECT_EQ(LineStarting("      Singleton variable sites (two"),
              "      Singleton variable sites (two variants): " + std::to_string(variable));
  }
}

TEST_F(PolymorphicSitesTest, CodonListsOfGapCodons) {
  std::string a(30, 'A'), b = a;
  a.replace(0, 30, "GCTGCTGCTGCTGCTGCTGCTGCTGCTGCT");
  b = a;
  b[10] = '-';  // codon 10-12
  b[22] = '?';  // codon 22-24
  OpenCoding({a, a, b});
  WritePolymorphicSitesReport();
  // Only two sites hold a gap or missing base, but each removes its whole codon: 2 x 3 = 6, which
  // leaves 24 of the 30 sites.
  EXPECT_EQ(LineStarting("     Total number of sites in codons with alignment gaps"),
            "     Total number of sites in codons with alignment gaps or missing data: 6");
  EXPECT_EQ(LineStarting("        Codons: "), "        Codons: (10,11,12) (22,23,24) ");
  EXPECT_EQ(LineStarting("   Total number of sites in coding regions: "), "   Total number of sites in coding regions: 30");
  EXPECT_EQ(LineStarting("     Total number of sites excluding"),
            "     Total number of sites excluding complex codons or codons with gaps: 24");

  // The region now starts at the middle site of codon 10-12, so the list opens without the
  // parenthesis and the 10.
  OpenCoding({a, a, b}, 11);
  WritePolymorphicSitesReport();
  EXPECT_EQ(LineStarting("        Codons: "), "        Codons: 11,12) (22,23,24) ");

  std::string c = a;
  // Gaps the middle site of the first five codons (sites 2, 5, 8, 11 and 14). The list wraps after
  // four codons, so the fifth starts a new line.
  for (int codon = 0; codon < 5; ++codon) c[static_cast<std::size_t>(codon * 3 + 1)] = '-';
  OpenCoding({a, c});
  WritePolymorphicSitesReport();
  EXPECT_NE(Text().find("        Codons: (1,2,3) (4,5,6) (7,8,9) (10,11,12)\r\n          (13,14,15) "), std::string::npos);
}

TEST_F(PolymorphicSitesTest, ChangeListsAndExtraVariants) {
  // Site 3: GCT, GCC, GCA (three variants, two synonymous changes, one segregating site).
  OpenCoding({"GCTAAA", "GCCAAA", "GCAAAA"});
  WritePolymorphicSitesReport();
  // A site with two changes counts once as segregating and twice as mutations, and its position is
  // listed once per change, hence 3 3.
  EXPECT_EQ(LineStarting(" Segregating sites: "), " Segregating sites: 1   Total number of mutations: 2");
  EXPECT_NE(Text().find("   Total number of Synonymous changes: 2\r\n           3 3\r\n   Total number of Replacement changes: 0"),
            std::string::npos);
  OpenCoding({"GCTAAA", "GCCAAA", "GCAAAA", "GCGAAA"});
  WritePolymorphicSitesReport();
  EXPECT_EQ(LineStarting(" Segregating sites: "), " Segregating sites: 1   Total number of mutations: 3");

  // Codes set by hand: 12 is one replacement and one synonymous change, 22 two synonymous ones.
  OpenCoding({"AAAAAA", "AAAAAA"});
  // The rows are identical, so these two codes are the only source of changes. Site 2 goes into
  // both lists and site 5 twice into the synonymous one, giving 1 + 2 = 3 synonymous changes and 1
  // replacement.
  CodonSiteClass[2] = 12;
  CodonSiteClass[5] = 22;
  WritePolymorphicSitesReport();
  EXPECT_NE(Text().find("   Total number of Synonymous changes: 3\r\n           2 5 5\r\n"
                        "   Total number of Replacement changes: 1\r\n           2"),
            std::string::npos);
}

TEST_F(PolymorphicSitesTest, ComplexCodonsOnlyWriteNoNote) {
  OpenCoding({"AAAAAA", "AAAAAA"});
  for (long s = 4; s <= 6; ++s) CodonSiteClass[s] = -3;
  WritePolymorphicSitesReport();
  EXPECT_EQ(LineStarting("     Total number of sites in other codons"),
            "     Total number of sites in other codons (complex codons) no analyzed: 3");
  EXPECT_EQ(LineStarting("        Codons: "), "        Codons: (4,5,6) ");
  EXPECT_EQ(Text().find("!, Some codons"), std::string::npos);
  // The notes keep their full size after the report; only their contents are reset.
  EXPECT_EQ(CodonPathNotes.Upper(), AnalysisNumSites);
  EXPECT_EQ(CodonPathNotes[4], 0);  // cleared at the end
}

TEST_F(PolymorphicSitesTest, LongListsAreLeftOut) {
  // 3003 sites make 1001 whole codons. The classes planted below give 1002 gap sites, 1000
  // synonymous changes and 999 replacement changes.
  OpenCoding({std::string(3003, 'A'), std::string(3003, 'A')});
  for (long s = 1; s <= 1002; ++s) CodonSiteClass[s] = -5;
  for (long s = 1003; s <= 2002; ++s) CodonSiteClass[s] = 2;
  for (long s = 2003; s <= 3001; ++s) CodonSiteClass[s] = 1;
  WritePolymorphicSitesReport();
  const std::string t = Text();
  // The section heading follows the count after one empty line, which leaves no room for a codon
  // list.
  EXPECT_NE(t.find("in codons with alignment gaps or missing data: 1002\r\n\r\n ======= Synonymous"), std::string::npos);
  EXPECT_EQ(t.find("        Codons: "), std::string::npos);
  // The replacement line comes straight after the synonymous count, so no positions are written
  // for 1000 changes, although the site position list still appears at 1000.
  EXPECT_NE(t.find("   Total number of Synonymous changes: 1000\r\n   Total number of Replacement changes: 999\r\n"),
            std::string::npos);
}

// Counts beyond 16 bits: 33,000 codons each with one synonymous change.
TEST_F(PolymorphicSitesTest, ManyChangesAreCounted) {
  std::string a, b;
  // GCT and GCC both code for alanine, so each codon adds one synonymous change at its third site.
  // 33000 is above 32767, the largest signed 16-bit value.
  for (int codon = 0; codon < 33000; ++codon) {
    a += "GCT";
    b += "GCC";
  }
  OpenCoding({a, b});
  WritePolymorphicSitesReport();
  EXPECT_EQ(LineStarting("   Total number of Synonymous changes: "), "   Total number of Synonymous changes: 33000");
  EXPECT_EQ(LineStarting(" Segregating sites: "), " Segregating sites: 33000   Total number of mutations: 33000");
}

}  // namespace
}  // namespace velmo
