// The McDonald and Kreitman entry and report on the recording host: the refusals in their order,
// the report's lists and notes, its failures (each with its message), counts beyond 16 bits, the
// transversion wording, the silent-table header and the silent and synonymous tables of
// polymorphic sites and fixed differences.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>

#include "analyses/divergence/polymorphic_fixed_table.hpp"
#include "analyses/neutrality/mk_fixture.hpp"
#include "analyses/neutrality/mk_report.hpp"
#include "data/startup_tables.hpp"
#include "platform/error.hpp"
#include "shell/result_output.hpp"

namespace velmo {
namespace {

using test::MkTest;
using test::OpenSpecies;
using test::OpenSpeciesRows;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Gives the report tests the state that printing needs and two ways to see a run: the text it
// wrote and the messages it showed on the recording host.
class MkReportTest : public MkTest {
 protected:
  void SetUp() override {
    MkTest::SetUp();
    // The names are loaded after the base class has reset the program state, because the report
    // prints the name of the genetic code.
    InitGeneticCodeNames();
  }
  void TearDown() override {
    // The hook is global. Clearing it here covers a test that leaves early through a failed
    // ASSERT, which would otherwise hand a throwing hook to the next report.
    McDonaldKreitmanSiteListHook = nullptr;
    MkTest::TearDown();
  }
  // Calls the report directly, without the checks and the closing messages of
  // StartMcDonaldKreitmanTest. The failure flag is cleared first, so its value afterwards belongs
  // to this run.
  static std::string Report(MkCountingMode mode = {}) {
    AnalysisFailed = 0;
    ReportMcDonaldKreitmanTest(1, 2, mode);
    return result_output().Text();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const MessageRequest& m : host_.Messages()) t.push_back(m.text);
    return t;
  }
};

// With all six sequences excluded the later conditions fail as well, so the first message also
// proves the order of the checks. Excluding 1 to 3 leaves one sequence in Sp1 and two in Sp2,
// which is refused because the intraspecific sample needs two. Sp2 may be a single sequence, as
// the last case shows.
TEST_F(MkReportTest, RefusalsInTheirOrder) {
  struct Case {
    std::vector<int> excluded;
    const char* message;  // nullptr: the test runs
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6}, "There are 0 included sequences. Can't compute the McDonald and Kreitman Test."},
      {{5, 6}, "There is only one population with included sequences. Can't compute the McDonald and Kreitman Test."},
      {{1, 2, 3, 4}, "There is only one population with included sequences. Can't compute the McDonald and Kreitman Test."},
      {{1, 2, 3}, "Two or more sequences are needed in the intraspecific Data to compute the McDonald and Kreitman Test."},
      {{5}, nullptr},
  };
  for (const Case& c : cases) {
    OpenSpecies(test::MkSmallRows(), test::MkSmallPositions(), {1, 2, 3, 4}, {5, 6});
    // Exclusion comes after the sets are made, so both sets still exist and only the number of
    // included sequences changes.
    for (int k : c.excluded) SequenceIncluded(k) = false;
    host_.Clear();
    result_output().Clear();
    AnalysisFailed = 0;
    StartMcDonaldKreitmanTest(1421);
    if (c.message == nullptr) {
      EXPECT_EQ(AnalysisFailed, 0);
      EXPECT_TRUE(host_.Messages().empty());
      EXPECT_TRUE(Has(result_output().Text(), " Interspecific Data: Sp2\r\n   Number of sequences: 1\r\n"));
      continue;
    }
    // This has to be an ASSERT: the checks below index the first message, which doesn't exist if
    // the test was not refused.
    ASSERT_EQ(host_.Messages().size(), 1u) << c.message;
    EXPECT_EQ(host_.Messages()[0].text, c.message);
    EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Information);
    EXPECT_EQ(host_.Messages()[0].title, "Velmo");
    // A refusal counts as a failed analysis and leaves the result text empty.
    EXPECT_EQ(AnalysisFailed, 1);
    EXPECT_EQ(result_output().Text(), "");
  }
}

TEST_F(MkReportTest, ListsAndNotes) {
  // Fourteen codons TTT/TTC in species 1: the fourteenth site opens the second line.
  std::string a, b;
  // The comma operator keeps both appends in the loop body without braces, so the two rows grow
  // together.
  for (int k = 0; k < 14; ++k) a += "TTT", b += "TTC";
  // Species 2 repeats the first row, so no fixed differences arise and the changes listed are the
  // 14 within species 1, at sites 3, 6, up to 42. Thirteen sites fit on a line.
  OpenSpeciesRows({a, b}, {a});
  std::string text = Report();
  EXPECT_TRUE(Has(text, " Total number of Synonymous changes: 14\r\n           3 6 9 12 15 18 21 24 27 30 33 36 39\r\n"
                        "           42\r\n"))
      << text;
  EXPECT_FALSE(Has(text, "Total number of codons with alignment gaps"));
  EXPECT_FALSE(Has(text, "complex codons"));
  EXPECT_TRUE(Has(text, " Total number of codons: 14     Total number of codons analyzed: 14\r\n"));

  // A gap in species 2 only: one entry of the gap list, nothing counted for species 1.
  OpenSpeciesRows({"CTT", "CTC"}, {"CTT", "C-T"});
  text = Report();
  EXPECT_TRUE(Has(text, "   Total number of codons with alignment gaps or missing data: 1\r\n        Codons: (1,2,3) \r\n"))
      << text;
  EXPECT_TRUE(Has(text, " Polymorphic Changes Within Species 1 =======\r\n Segregating sites: 0   Total number of mutations: 0"));

  // Five gap codons: the list breaks after the fourth.
  OpenSpeciesRows({std::string(15, 'A'), std::string(15, 'A')}, {std::string(15, 'A'), "A--A--A--A--A--"});
  text = Report();
  EXPECT_TRUE(Has(text, ": 5\r\n        Codons: (1,2,3) (4,5,6) (7,8,9) (10,11,12)\r\n          (13,14,15) \r\n")) << text;

  // TTA and CTC: the two pathways disagree and species 2 holds neither intermediate.
  OpenSpeciesRows({"TTA", "CTC"}, {"GGG"});
  SeedRandom(7);
  text = Report();
  EXPECT_TRUE(Has(text, " Some codons with multiple evolutionary paths were detected.\r\n"
                        "    The number of synonymous and nonsynonymous mutations were estimated\r\n"
                        "    using the Velmo conservative criteria (see the help file).\r\n"
                        "      Sites affected:  1 3\r\n\r\n ======= Polymorphic Changes Within Species 1"))
      << text;

  // The gap rule of the whole file adds its line after the region line.
  GapExclusionMode(1) = 2;
  text = Report();
  EXPECT_TRUE(Has(text, "     Number of sites: 3\r\n Sites with alignment gaps in the complete data file have been excluded\r\n"
                        " Total number of codons: "));
}

// The stop codon TAA is in the single sequence of species 2; species 1 has TAC. It is a warning
// and not a failure: a message box appears, the report is still written in full, and
// AnalysisFailed stays 0.
TEST_F(MkReportTest, StopCodonInSpecies2OnlyShowsTheBoxAndEndsWithTheNote) {
  OpenSpeciesRows({"TACCTT", "TACCTC"}, {"TAACTT"});
  const std::string text = Report();
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Exclamation);
  EXPECT_TRUE(Has(host_.Messages()[0].text, "Stop codons have been found in the coding region. Velmo has considered"));
  const std::string note = " The G test can not be performed\r\n\r\n\r\n"
                           " Stop codons have been found in the coding region. Velmo has considered\r\n"
                           "  that they could code for a rare amino acid (the 21st amino acid;\r\n"
                           "  for example for Selenocysteine, Secys)";
  // Without this check a shorter text would make the unsigned subtraction below wrap round, and
  // substr would throw instead of giving a readable failure.
  ASSERT_GE(text.size(), note.size());
  EXPECT_EQ(text.substr(text.size() - note.size()), note);
  EXPECT_EQ(AnalysisFailed, 0);
}

// A failing report step: its message, no text, then the entry's M14a.
TEST_F(MkReportTest, AFailingReportStepFailsTheRun) {
  struct Case {
    // A plain function pointer is enough, since the lambdas capture nothing. The report calls it
    // while it runs, which lets the test fail a step at will.
    void (*hook)();
    const char* message;
    MsgIcon icon;
  };
  const Case cases[] = {
      {[] { throw std::bad_alloc(); },
       "           Out of memory !!!\r\n\r\nI can't compute the McDonald and Kreitman test. Try to reduce the number of "
       "programs running, or try to increase the RAM or virtual memory.",
       MsgIcon::Critical},
      {[] { RaiseError(kErrOverflow); }, "Error computing the McDonald and Kreitman test.", MsgIcon::Exclamation},
  };
  for (const Case& c : cases) {
    OpenSpecies(test::MkSmallRows(), test::MkSmallPositions(), {1, 2, 3, 4}, {5, 6});
    host_.Clear();
    result_output().Clear();
    AnalysisFailed = 0;
    McDonaldKreitmanSiteListHook = c.hook;
    // The run goes through the entry because two messages are expected: the report handles the
    // exception and shows its own, then the entry sees the failure and adds M14a. Calling the
    // report alone would give only the first.
    StartMcDonaldKreitmanTest(1421);
    McDonaldKreitmanSiteListHook = nullptr;
    EXPECT_EQ(AnalysisFailed, 1);
    // The text stays empty, so a report that fails part of the way leaves no partial output
    // behind.
    EXPECT_EQ(result_output().Text(), "");
    ASSERT_EQ(host_.Messages().size(), 2u);
    EXPECT_EQ(host_.Messages()[0].text, c.message);
    EXPECT_EQ(host_.Messages()[0].icon, c.icon);
    EXPECT_EQ(host_.Messages()[1].text, "Error computing MK test. M14a");
    EXPECT_EQ(host_.Messages()[1].icon, MsgIcon::Exclamation);
    EXPECT_EQ(PolymorphicChangeCodeSet1.Upper(), 0);  // the arrays shrink whatever happened
  }
}

// A character no reader lets through reaches the counting: its message, then M14a. A set
// number outside the file's sets fails outside the report: M14b.
TEST_F(MkReportTest, CountingAndEntryFailures) {
  OpenSpecies(test::MkSmallRows(), test::MkSmallPositions(), {1, 2, 3, 4}, {5, 6});
  // The first index is the site and the second the sequence: species 1 has only four sequences, so
  // 8 can only be a site. The change follows the opening, which extracts the matrix.
  Set1Matrix(8, 2) = 'X';
  // The report is called without the entry, so only its own message is expected.
  ReportMcDonaldKreitmanTest(1, 2, {});
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Error computing the McDonald and Kreitman test."}));
  EXPECT_EQ(result_output().Text(), "");

  OpenSpecies(test::MkSmallRows(), test::MkSmallPositions(), {1, 2, 3, 4}, {5, 6});
  host_.Clear();
  AnalysisFailed = 0;
  // Only two sets exist, so set 9 makes the entry itself fail, and the message ends in M14b rather
  // than M14a.
  ChosenSet1 = 9;
  StartMcDonaldKreitmanTest(1421);
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Error computing MK test. M14b"}));
}

// 33,000 codons with one synonymous change each and, with the noncoding sites, 33,000 polymorphic
// noncoding sites: figures past 16 bits print in full.
TEST_F(MkReportTest, CountsBeyondSixteenBits) {
  const int codons = 33000;
  std::vector<std::string> rows(5);
  std::vector<int> positions;
  for (int k = 0; k < codons; ++k) {
    // Each pass adds four sites. The second row differs at the third codon position (TTC against
    // TTT, synonymous) and the third row at the noncoding site (G against A), which gives one
    // change of each kind per codon.
    for (int r = 0; r < 5; ++r) rows[static_cast<std::size_t>(r)] += r == 1 ? "TTCA" : r == 2 ? "TTTG" : "TTTA";
    positions.insert(positions.end(), {1, 2, 3, 0});
  }
  OpenSpecies(rows, positions, {1, 2, 3, 4}, {5});
  const std::string text = Report(MkCountingModeFor(1411));
  // 33,000 is past the signed 16-bit limit of 32,767, and the sum of both kinds, 66,000, is past
  // the unsigned limit of 65,535. A narrow counter or a narrow conversion while printing would
  // therefore show up.
  EXPECT_TRUE(Has(text, " Segregating sites: 66000   Total number of mutations: 66000\r\n"
                        " Total number of changes in noncoding regions: 33000\r\n"
                        " Total number of Synonymous changes: 33000\r\n"))
      << text.substr(0, 2000);
  EXPECT_TRUE(Has(text, " Total number of codons: 33000     Total number of codons analyzed: 33000"));
  EXPECT_TRUE(Has(text, "Polymorphic sites: 66000"));
  EXPECT_EQ(AnalysisFailed, 0);
}

// The gauge rises through the species (0-33, 33-66), the fixed differences (66-90) and the table
// (95, 97, 100), never falling.
TEST_F(MkReportTest, GaugeRises) {
  OpenSpecies(test::MkSmallRows(), test::MkSmallPositions(), {1, 2, 3, 4}, {5, 6});
  // The gauge is set to 0 before the host is cleared, so that this call is not among the recorded
  // values.
  SetGaugePercent(0);
  host_.Clear();
  (void)Report();
  const std::vector<int> g = host_.GaugeValues();
  ASSERT_FALSE(g.empty());
  // Strictly greater: a repeated value fails as well as a falling one.
  for (std::size_t i = 1; i < g.size(); ++i) EXPECT_GT(g[i], g[i - 1]) << i;
  for (int mark : {33, 66, 90, 95, 97, 100}) EXPECT_NE(std::find(g.begin(), g.end(), mark), g.end()) << mark;
  // The first value after 33 must not pass 66, so the second species has to report within its own
  // band.
  EXPECT_LT(*std::find_if(g.begin(), g.end(), [](int v) { return v > 33; }), 67);
}

TEST_F(MkReportTest, RegionWithoutACompleteCodon) {
  OpenSpecies(test::MkSmallRows(), test::MkSmallPositions(), {1, 2, 3, 4}, {5, 6});
  // Site 26 is the second position of codon 25-27, so the walk finds no first position before the
  // noncoding sites 28 to 30. Zero codons is a valid result: the noncoding counts still appear,
  // with the polymorphic site 28 and the fixed site 29.
  RegionStart = 26;
  RegionEnd = 30;
  const std::string text = Report(MkCountingModeFor(1411));
  EXPECT_TRUE(Has(text, " Total number of codons: 0     Total number of codons analyzed: 0\r\n\r\n Genetic Code: "))
      << text;
  EXPECT_TRUE(Has(text, " Segregating sites: 1   Total number of mutations: 1\r\n"
                        " Total number of changes in noncoding regions: 1\r\n"));
  EXPECT_TRUE(Has(text, " Total number of Fixed Differences in noncoding regions: 1\r\n"));
  EXPECT_TRUE(Has(text, "     Fixed differences between species:    1   Polymorphic sites:    1\r\n"));
}

TEST_F(MkReportTest, TransversionWording) {
  OpenSpecies(test::MkSmallRows(), test::MkSmallPositions(), {1, 2, 3, 4}, {5, 6});
  // The fixed difference at site 3 is T against C, a transition, so no synonymous one is left.
  // Site 5 (T against A) and site 18 (A/G against C/T) remain as the two nonsynonymous
  // transversions.
  const std::string text = Report(MkCountingModeFor(1412));
  for (const char* part :
       {" ======= Transversions Within Species 1 =======\r\n Total number of transversions: ",
        " ======= Transversions Within Species 2 =======", " ======== Transversions Within Species ========",
        " ======= Fixed Transversions Between Species ========\r\n"
        " Total number of Fixed Differences in noncoding regions: 0\r\n"  // site 29 is a transition
        " Total number of Synonymous Transversions: 0\r\n Total number of Nonsynonymous Transversions: 2\r\n"
        "           5 18\r\n",
        " Silent Substitutions: "})
    EXPECT_TRUE(Has(text, part)) << part << "\n" << text;
  EXPECT_FALSE(Has(text, "Segregating sites"));
  // Coding regions only: no noncoding lines, the synonymous heading.
  const std::string coding = Report(MkCountingModeFor(1422));
  EXPECT_FALSE(Has(coding, "in noncoding regions: "));
  EXPECT_TRUE(Has(coding, " Synonymous Substitutions: "));
}

TEST_F(MkReportTest, SilentTableHeaderInBothModes) {
  OpenSpecies(test::MkSmallRows(), test::MkSmallPositions(), {1, 2, 3, 4}, {5, 6});
  DataFileShortName = "/d/mk.nex";
  // This has to follow OpenSpecies, which sets the code to 1014; the same line is needed again
  // after each reopening.
  AnalysisCode = 1018;
  GapExclusionMode(1) = 2;
  // The last argument chooses the analysis: 1 for silent sites, noncoding ones included, and 2 for
  // synonymous sites. Here 7 of 9 codons count as analyzed, because the complex codon 25-27 is
  // left out along with the gapped one, whereas CodonsClassified keeps it and gives 8.
  PrepareSilentSiteAnalysis(1, 2, 1);
  EXPECT_EQ(CurrentSetSelector, 0);
  EXPECT_EQ(result_output().Text(),
            "\r\n Input Data File: /d/mk.nex"
            "\r\n Intraspecific Data: Sp1"
            "\r\n   Number of sequences: 4"
            "\r\n Interspecific Data (outgroup): Sp2"
            "\r\n   Sequence Name: s6                  "
            "\r\n"
            "\r\n === Analysis of Silent Sites (Noncoding and Synonymous positions) ==="
            "\r\n Selected region: 1-30     Number of sites: 30"
            "\r\n Sites with alignment gaps in the complete data file have been excluded"
            "\r\n   Total number of codons: 9     Total number of codons analyzed: 7"
            "\r\n      Total number of codons with alignment gaps or missing data: 1\r\n        Codons: (22,23,24) "
            "\r\n      Total number of complex codons no analyzed: 1\r\n        Codons: (25,26,27) "
            "\r\n"
            "\r\n Genetic Code: Nuclear Universal"
            "\r\n Protein Coding, and Non-Coding Regions: "
            "\r\n   Number of protein coding regions (exons): 1\r\n"
            "   Number of noncoding regions (intronic and flanking regions): 1\r\n"
            "     Protein coding region, from site: 1  to  27\r\n"
            "       Non coding region, from site: 28  to  30\r\n");
  GapExclusionMode(1) = 1;
  PrepareSilentSiteAnalysis(1, 2, 2);
  EXPECT_TRUE(Has(result_output().Text(), "\r\n\r\n ========== Analysis of Synonymous Sites ==========\r\n Selected region: 1-30"));
  EXPECT_TRUE(host_.Messages().empty());

  OpenSpeciesRows({"TACCTT", "TACCTC"}, {"TAACTT"});
  AnalysisCode = 1018;
  PrepareSilentSiteAnalysis(1, 2, 1);
  // The stop codon of the outgroup gives one box and the note after the list of regions, as in the
  // main report.
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_TRUE(Has(result_output().Text(), "to  6\r\n\r\n Stop codons have been found in the coding region. Velmo has "
                                          "considered\r\n  that they could code for a rare amino acid (the 21st amino "
                                          "acid;\r\n  for example for Selenocysteine, Secys)\r\n"));
}

// The table of polymorphic sites and fixed differences in its silent and synonymous modes, Sp1
// against the outgroup: site 3 is a synonymous fixed difference in both.
TEST_F(MkReportTest, PolymorphicAndFixedTableModes) {
  struct Case {
    std::int16_t mode;
    std::vector<std::pair<int, std::int16_t>> rows;
  };
  const std::int16_t P = kPolymorphicRow, F = kFixedDifferenceRow;
  const Case cases[] = {
      {1, {{3, F}, {9, P}, {18, P}, {21, P}, {21, P}, {28, P}, {29, F}}},
      {2, {{3, F}, {9, P}, {18, P}, {21, P}, {21, P}}},
  };
  for (const Case& c : cases) {
    OpenSpecies(test::MkSmallRows(), test::MkSmallPositions(), {1, 2, 3, 4}, {5});
    AnalysisCode = 1018;
    AnalysisOptionA = c.mode;
    McDonaldKreitmanSiteCounts source(c.mode);
    const std::vector<SubstitutionRow> rows = ListPolymorphicAndFixedSites(1, 2, c.mode, &source);
    std::vector<std::pair<int, std::int16_t>> got;
    for (const SubstitutionRow& r : rows) got.emplace_back(r.site, r.kind);
    EXPECT_EQ(got, c.rows) << c.mode;
    // The grid keeps its number of rows as text in `tag`, repeated sites included.
    EXPECT_EQ(PolymorphicFixedGrid(rows).tag, std::to_string(c.rows.size()));
    // The listing releases the per-site arrays when it ends, which is why the species are opened
    // again before the second listing.
    EXPECT_EQ(PolymorphicChangeCodeSet1.Upper(), 0);
    // Without a source of its own the table counts with the registered one, the same.
    OpenSpecies(test::MkSmallRows(), test::MkSmallPositions(), {1, 2, 3, 4}, {5});
    AnalysisCode = 1018;
    std::vector<std::pair<int, std::int16_t>> registered;
    // No source is passed here, so the registered one must give the same rows in the same order as
    // the explicit McDonaldKreitmanSiteCounts.
    for (const SubstitutionRow& r : ListPolymorphicAndFixedSites(1, 2, c.mode)) registered.emplace_back(r.site, r.kind);
    EXPECT_EQ(registered, c.rows) << c.mode;
  }
}

}  // namespace
}  // namespace velmo
