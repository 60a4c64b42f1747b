// The text of the preferred/unpreferred analysis: the unpreferred-versus-preferred test with its
// frequency grid, the codon lists and the blocks of both reports.
#include "analyses/preferred/pref_report.hpp"

#include "analyses/preferred/pref_fixture.hpp"
#include "analyses/preferred/pref_grids.hpp"
#include "data/sequence_sets.hpp"
#include "platform/strings.hpp"

namespace velmo {
namespace {

using test::PrefTest;

// Fills the tallies by hand instead of running a walk, so the numbers behind each expected text
// stand in the test itself.
class PrefTextTest : public PrefTest {
 protected:
  // n sample sequences, one outgroup (design 1) or two (design 2); the derived counts of the
  // unpreferred and the preferred changes.
  void Tally(std::int32_t n, std::int16_t design, const std::vector<int>& unpreferred, const std::vector<int>& preferred) {
    // The sample size and the design must be set before the frequency grid is made, because its
    // number of rows depends on both.
    Set1SequenceCount = n;
    AnalysisOptionB = design;
    PrefCodons = {};
    PrefCodons.frequency_grid = SetupPrefFrequencyGrid();
    auto& table = PrefCodons.coding.PrefDerivedCountTable;
    // Row 0 holds the unpreferred changes and row 1 the preferred ones. A column is the number of
    // sequences with the derived state, so n + 1 columns let the index reach n, the fixed changes.
    for (auto& row : table) row.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int k : unpreferred) ++table[0][static_cast<std::size_t>(k)];
    for (int k : preferred) ++table[1][static_cast<std::size_t>(k)];
    // These totals must equal the sums of the two table rows, since both describe the same
    // changes.
    PrefCodons.coding.PrefChangeClassCounts[2] = static_cast<std::int32_t>(unpreferred.size());
    PrefCodons.coding.PrefChangeClassCounts[3] = static_cast<std::int32_t>(preferred.size());
  }
  static std::vector<int> Repeat(int count, int k) { return std::vector<int>(static_cast<std::size_t>(count), k); }
};

TEST_F(PrefTextTest, TheTestNeedsTwoAndThreeChanges) {
  struct Case {
    std::vector<int> unpreferred, preferred;
    const char* table;  // "" no test
  };
  // One group needs at least two changes and the other at least three: 2/2 gives no text and 2/3
  // is the smallest pair that does. Groups of 20 and 20 still use the Mann-Whitney table, while 25
  // and 4 go to Student's t.
  const Case cases[] = {
      {{1}, {1, 2, 3}, ""},
      {{2, 3}, {1}, ""},
      {{1, 2}, {2, 3}, ""},
      {{1, 2}, {1, 2, 3}, "(Mann-Whitney table)"},
      {Repeat(20, 2), Repeat(20, 5), "(Mann-Whitney table)"},
      {Repeat(25, 3), {1, 2, 4, 6}, "(Student's t-table)"},
  };
  for (const Case& c : cases) {
    Tally(10, 1, c.unpreferred, c.preferred);
    const std::string t = WriteUnprefVsPrefMannWhitney(9);
    const std::string what = std::to_string(c.unpreferred.size()) + "/" + std::to_string(c.preferred.size());
    if (std::string(c.table).empty()) {
      EXPECT_EQ(t, "") << what;
      continue;
    }
    EXPECT_NE(t.find(c.table), std::string::npos) << what << t;
    const bool t_table = std::string(c.table) == "(Student's t-table)";
    // The statistic that is looked up stands last, next to the name of its table: U for the
    // Mann-Whitney table, z for Student's t.
    EXPECT_LT(t.find(t_table ? "U = " : "z = "), t.find(t_table ? "z = " : "U = ")) << what;
    EXPECT_TRUE(t.starts_with("\r\n ============ Unpreferred vs Preferred Synonymous Changes ============\r\n")) << what;
  }
}

TEST_F(PrefTextTest, TheLineOfTwoAndThreeChanges) {
  // Ranks of 2, 3 against 1, 2, 8: R1 = 6.5, U1 = 2.5, U = 3.5; one tie of two.
  Tally(10, 1, {2, 3}, {1, 2, 8});
  // The mean of U is 2 * 3 / 2 = 3. The tie lowers the variance from 3 to 2.85, so z = (3.5 - 3) /
  // sqrt(2.85) = 0.2962, with no continuity correction. The U printed is the larger of 2.5 and
  // 3.5.
  EXPECT_EQ(WriteUnprefVsPrefMannWhitney(9),
            "\r\n ============ Unpreferred vs Preferred Synonymous Changes ============\r\n"
            " Mann-Whitney test. Two-tailed test corrected for multiple ties.\r\n"
            "   N1 = 2;   N2 = 3;   z = 0.2962;   U = 3.50 ns  (Mann-Whitney table)\r\n"
            "      ns, Not significant\r\n");
}

TEST_F(PrefTextTest, FrequencyRows) {
  // With no preferred changes there is no test, yet the call still fills the grid, which is why
  // its text is dropped below. Grid row r holds derived count r, so the counts 1, 1, 4 put 2 in
  // row 1 and 1 in row 4.
  Tally(10, 1, {1, 1, 4}, {});
  (void)WriteUnprefVsPrefMannWhitney(9);
  const ResultGrid& g = PrefCodons.frequency_grid;
  // Ten sequences in design 1 give a header and the counts 1 to 9. Count 10 would be a fixed
  // change, which has no row in this design.
  ASSERT_EQ(g.rows, 10);
  EXPECT_EQ(g.Cell(1, 0), " 1" + std::string(12, ' '));
  EXPECT_EQ(g.Cell(1, 1), '2' + std::string(10, ' '));
  EXPECT_EQ(g.Cell(4, 1), '1' + std::string(10, ' '));
  EXPECT_EQ(g.Cell(9, 0), " 9" + std::string(12, ' '));
  for (long r = 1; r <= 9; ++r) EXPECT_EQ(g.Cell(r, 0).find("Fixed"), std::string::npos);
  // Design 2 counts up to n itself, so the last row, 5 of 5 sequences, carries the fixed label.
  Tally(5, 2, {5}, {});
  (void)WriteUnprefVsPrefMannWhitney(5);
  EXPECT_EQ(PrefCodons.frequency_grid.rows, 6);
  EXPECT_EQ(PrefCodons.frequency_grid.Cell(5, 0), " 5 (Fixed)    ");
  // Going back to design 1 must rebuild the grid: the same five sequences now give one row less.
  Tally(5, 1, {}, {});
  EXPECT_EQ(PrefCodons.frequency_grid.rows, 5);
}

TEST(PrefCodonList, FourToALine) {
  struct Case {
    int codons;
    std::string text;
  };
  const std::string nl10 = "\r\n" + std::string(10, ' ');
  // One or two codons stay on the caption's line. From three on, the list starts on a new line
  // indented by ten blanks and breaks after every fourth codon, which has no blank after it.
  const Case cases[] = {
      {1, "  (1,2,3) "},
      {2, "  (4,5,6) (10,11,12) "},
      {3, nl10 + "(1,2,3) (4,5,6) (7,8,9) "},
      {4, nl10 + "(1,2,3) (4,5,6) (7,8,9) (10,11,12)"},
      {5, nl10 + "(1,2,3) (4,5,6) (7,8,9) (10,11,12)" + nl10 + "(13,14,15) "},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> triples;
    // The list of two codons skips sites on purpose: i = 1 to 3 gives 4, 5, 6 and i = 4 to 6 gives
    // 10, 11, 12. The other lists number their sites from 1 without a break.
    for (int i = 1; i <= 3 * c.codons; ++i) triples.push_back(c.codons == 2 && i <= 3 ? i + 3 : (c.codons == 2 ? i + 6 : i));
    EXPECT_EQ(FormatCodonTripleList(triples), c.text) << c.codons;
  }
}

class PrefReportTest : public PrefTest {
 protected:
  // Prepares what a report reads besides the tallies: three codons over nine sites, the set names
  // and the chosen sets. No walk runs, so the codon count is set by hand and each test adds just
  // the tallies it needs.
  void SetUp() override {
    PrefTest::SetUp();
    Load({"CTGCTGCTG", "CTGCTGCTG"}, "", "", "123123123");
    SequenceSets.ReDim(2);
    SequenceSets(1).nombrePop("Sample");
    SequenceSets(2).nombrePop("Out");
    ChosenSet1 = 1;
    ChosenSet2 = 2;
    Set2Names(1) = "outgroup";
    GapExclusionMode(1) = 1;
    AnalysisOptionB = 1;
    PrefCodons = {};
    PrefCodons.coding.PrefCodonCount = 3;
  }
  // Returns the text from the first marker up to, but not including, the second one after it. A
  // lost marker gives "<missing>", so the comparison fails with a readable value instead of an
  // exception from substr.
  static std::string Between(const std::string& t, const std::string& from, const std::string& to) {
    const auto a = t.find(from);
    const auto b = t.find(to, a == std::string::npos ? 0 : a);
    return a == std::string::npos || b == std::string::npos ? "<missing>" : t.substr(a, b - a);
  }
};

TEST_F(PrefReportTest, CodonBlockOfOneOutgroup) {
  const std::string nl = "\r\n";
  EXPECT_EQ(Between(PrefCodonsReportOneOutgroup(), " Total number of codons:", " ===="), " Total number of codons: 3" + nl + nl);
  auto& st = PrefCodons.coding;
  // With a single kind of excluded codon the report lists that kind but prints no total of
  // ambiguous codons. The three codons also force the list onto its own line.
  st.PrefOutgroupGapCodonCount = 3;
  st.PrefOutgroupGapCodonSites = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::string gaps = PrefCodonsReportOneOutgroup();
  EXPECT_EQ(gaps.find("ambiguous information"), std::string::npos);
  EXPECT_NE(gaps.find("       Codons with gaps in outgroup: " + nl + std::string(10, ' ') + "(1,2,3) (4,5,6) (7,8,9) " + nl),
            std::string::npos);
  // A second kind brings in the total line: 3 with gaps plus 1 mismatch gives 4.
  st.PrefOutgroupMismatchCodonCount = 1;
  st.PrefOutgroupMismatchCodonSites = {4, 5, 6};
  EXPECT_NE(PrefCodonsReportOneOutgroup().find("    Total number of codons with ambiguous information: 4" + nl),
            std::string::npos);
}

TEST_F(PrefReportTest, ResultLinesOfOneOutgroup) {
  const std::string nl = "\r\n";
  auto& st = PrefCodons.coding;
  st.PrefAnalysedCodonCount = st.PrefMonomorphicCodonCount = 3;
  // Slot 1 holds the preferred codons. Monomorphic classes with a count of zero are left out,
  // whereas the synonymous and nonsynonymous lines are printed even at zero.
  st.PrefMonomorphicClassCounts = {0, 3, 0, 0, 0};
  const std::string t = PrefCodonsReportOneOutgroup();
  EXPECT_NE(t.find("    Monomorphic Codons: 3" + nl + "       No. of Preferred Codons: 3" + nl + nl +
                   "    Synonymous Changes: 0" + nl + "       Preferred to Preferred: 0" + nl +
                   "       Preferred to Unpreferred: 0" + nl + "       Unpreferred to Preferred: 0" + nl +
                   "       Unpreferred to Unpreferred: 0" + nl + "    Nonsynonymous Changes: 0" + nl),
            std::string::npos)
      << t;
}

TEST_F(PrefReportTest, NoncodingValuesOfAnEarlierRunAreNotPrinted) {
  // The counts are set although the first report of each design does not request the noncoding
  // part, as if left from an earlier run. Only the request flag may decide whether they are used.
  PrefCodons.noncoding.PrefNoncodingSiteCount = 7;
  PrefCodons.noncoding.PrefNoncodingGapCount = 1;
  for (std::int16_t design : {1, 2}) {
    AnalysisOptionB = design;
    PrefCodons.PrefNoncodingRequested = 0;
    const std::string off = design == 1 ? PrefCodonsReportOneOutgroup() : PrefCodonsReportTwoOutgroups();
    EXPECT_NE(off.find(" Total sites (excluding alignment gaps): 9\r\n"), std::string::npos) << design;
    for (const char* line : {"noncoding positions", "non coding positions", "Non Coding Region"})
      EXPECT_EQ(off.find(line), std::string::npos) << design << " " << line;
    // The total is now 9 coding sites plus 7 noncoding ones less 1 with a gap, 15.
    PrefCodons.PrefNoncodingRequested = 1;
    const std::string on = design == 1 ? PrefCodonsReportOneOutgroup() : PrefCodonsReportTwoOutgroups();
    EXPECT_NE(on.find(" Total sites (excluding alignment gaps): 15\r\n"), std::string::npos) << design;
  }
}

TEST_F(PrefReportTest, TwoOutgroupsNameBothOutgroupsWithTheirBlanks) {
  // The array must grow with its contents kept, since the names of the first two sets are still
  // needed.
  SequenceSets.ReDimPreserve(3);
  SequenceSets(3).nombrePop("Far");
  ChosenSet3 = 3;
  Set3Names(1) = "distant";
  AnalysisOptionB = 2;
  const std::string t = PrefCodonsReportTwoOutgroups();
  // Sequence names are padded to 20 characters: 8 letters and 12 blanks here, 7 and 13 for the
  // distant outgroup.
  EXPECT_NE(t.find(std::string(" Interspecific Data (close outgroup): Out\r\n   Sequence Name: outgroup") + std::string(12, ' ') + "\r\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find(std::string(" Interspecific Data (distant outgroup): Far\r\n   Sequence Name: distant") + std::string(13, ' ') + "\r\n"),
            std::string::npos);
}

TEST_F(PrefReportTest, StopNoteBeforeTheTest) {
  Set1SequenceCount = 2;
  PrefCodons.frequency_grid = SetupPrefFrequencyGrid();
  // Three columns match the sample of two sequences, counts 0 to 2. As all are zero, no test text
  // is written and the note is left as the end of the output.
  for (auto& row : PrefCodons.coding.PrefDerivedCountTable) row.assign(3, 0);
  StopCodonFound(1) = 1;
  // Writing the report also shows a message about the stop codons, so the answer is queued before
  // the call.
  host_.QueueAnswer(MsgResult::OK);
  WritePrefCodonsReportOneOutgroup();
  const std::string t = result_output().Text();
  const std::string note = "\r\n\r\n Stop codons have been found in the coding region. Velmo has considered\r\n"
                           "   that they could code for a rare amino acid (the 21st amino acid;\r\n"
                           "   for example for Selenocysteine, Secys)\r\n";
  ASSERT_GE(t.size(), note.size());
  EXPECT_EQ(t.substr(t.size() - note.size()), note);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Exclamation);
}

}  // namespace
}  // namespace velmo
