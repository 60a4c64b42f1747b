// Polymorphism and Divergence in Functional Regions: the coding segments, the placing of the
// selected region on them, the rows and their cells, the header's footnotes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyses/divergence/divergence_fixture.hpp"
#include "analyses/divergence/functional_regions.hpp"
#include "analyses/synonymous/syn_engine_fixture.hpp"
#include "codon/codon_set1_classes.hpp"
#include "codon/codon_set_state.hpp"
#include "codon/set_classification.hpp"
#include "codon/site_syn_nonsyn.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "shell/result_output.hpp"

namespace velmo {
namespace {

// Checks the table of polymorphism and divergence per functional region on small synthetic
// alignments, from the split into coding segments up to the entry point and its error messages.
// Open turns a codon-position map into four sequences, splits them into two sets and leaves the
// analysis state in globals, which the functions under test then read. Some tests run the whole
// computation and read the published grid through Rows; others list the segments, set up the grids
// and write single rows themselves. A test that needs another region or other path notes sets them
// after Open, which overwrites both.
class FunctionalRegionsTest : public test::DivergenceTest {
 protected:
  // Four sequences over the map (0 noncoding, 1 to 3 codon positions), two sets of two.
  void Open(const std::vector<int>& positions) {
    std::vector<std::string> rows(4);
    // CTT and CTC both code leucine, so set 1 varies only silently at codon position 3; CAT codes
    // histidine, so set 2 has a replacement difference at position 2.
    static const char* const kCodons[] = {"CTT", "CTC", "CTT", "CAT"};
    for (std::size_t r = 0; r < 4; ++r)
      for (std::size_t i = 0; i < positions.size(); ++i) {
        const int p = positions[i];
        // A noncoding site is A throughout, except that the second sequence carries G where the
        // zero-based index is a multiple of 4. In "nnnn" only site 1 varies.
        rows[r] += p == 0 ? (r == 1 && i % 4 == 0 ? 'G' : 'A') : kCodons[r][p - 1];
      }
    test::OpenCodingAlignment(rows, positions);
    test::SplitIntoTwoSets(2, 4);
    RegionStart = 1;
    RegionEnd = NumSites;
    AnalysisOptionB = 0;
    Prepare();
  }
  // Has to run again whenever the alignment is replaced, because the per-set classification and
  // the pairwise arrays are built from it. Both sets are classified before the two-set arrays, and
  // the path notes get one element per analysed site.
  static void Prepare() {
    ClassifySegregatingSitesSynNonsyn(0);
    ClassifySegregatingSitesSynNonsyn(1);
    PreparePairwiseSynNonsynArraysTwoSets();
    CodonPathNotes.ReDim(AnalysisNumSites);
  }
  // The first grid's name and range cells after the run.
  std::vector<std::string> Rows() const {
    std::vector<std::string> v;
    const ResultGrid* g = result_output().Grid();
    if (g == nullptr) return v;
    // Row 0 holds the headings. The grid can have more rows than were filled, so the first empty
    // name ends the list.
    for (long r = 1; r < g->rows && !g->Cell(r, 0).empty(); ++r) v.push_back(g->Cell(r, 0) + "|" + g->Cell(r, 1));
    return v;
  }
};

// Each "c" widens the map by three sites, so a pattern's character positions are not site numbers:
// "nncnn" gives 0 0 1 2 3 0 0, seven sites with the codon at 3 to 5.
std::vector<int> Map(const std::string& pattern) {
  // "n" noncoding site, "c" a codon of three sites.
  std::vector<int> m;
  for (char ch : pattern)
    if (ch == 'n') m.push_back(0);
    else for (int p = 1; p <= 3; ++p) m.push_back(p);
  return m;
}

// The names depend on the whole map, the ranges on the selected region. Sites 4-5 of "nncnncnn"
// are still "Exon 1" because the map has two segments, while a lone segment is "Coding Region" and
// gets no "Total Coding" row. A region within a single noncoding map, or matching the lone
// segment, has no TOTAL either. The tag is the number of rows plus one, so seven rows give "8".
TEST_F(FunctionalRegionsTest, RegionsOfCodingMaps) {
  struct Case {
    const char* map;
    std::int32_t from, to;
    std::vector<std::string> rows;
    const char* tag;
  } cases[] = {
      {"nnnn", 1, 4, {"Non Coding   |        1-4"}, "2"},
      {"nncnncnn", 4, 5, {"Exon 1       |        4-5", "Total Coding |        4-5", "TOTAL        |        4-5"}, "4"},
      {"nncnn", 3, 5, {"Coding Region|        3-5"}, "2"},
      {"nncnncnn",
       2,
       12,
       {"5' Flanking  |        2-2", "Exon 1       |        3-5", "Intron 1     |        6-7", "Exon 2       |       8-10",
        "3' Flanking  |      11-12", "Total Coding |       2-12", "TOTAL        |       2-12"},
       "8"},
      {"cnc", 1, 7, {"Exon 1       |        1-3", "Intron 1     |        4-4", "Exon 2       |        5-7",
                     "Total Coding |        1-7", "TOTAL        |        1-7"}, "6"},
      {"nc", 1, 4, {"5' Flanking  |        1-1", "Coding Region|        2-4", "TOTAL        |        1-4"}, "4"},
  };
  for (const Case& c : cases) {
    Open(Map(c.map));
    // Open has just selected all the sites, so the case's own region must be set after it.
    RegionStart = c.from;
    RegionEnd = c.to;
    AnalysisFailed = 0;
    ComputeFunctionalRegionsPolymorphism();
    ASSERT_EQ(AnalysisFailed, 0) << c.map;
    EXPECT_EQ(Rows(), c.rows) << c.map;
    EXPECT_EQ(result_output().Grid()->tag, c.tag) << c.map;
  }
}

TEST_F(FunctionalRegionsTest, SegmentsAndBounds) {
  Open(Map("nncnncnn"));
  std::int16_t done = 0;
  ListCodingSegments(done, AnalysisNumSites);
  EXPECT_EQ(done, 1);
  // Element (0, 0) holds the number of segments; from index 1 on, row 0 holds a segment's first
  // site and row 1 its last.
  ASSERT_EQ(CodingSegments(0, 0), 2);
  EXPECT_EQ(CodingSegments(0, 1), 3);
  EXPECT_EQ(CodingSegments(1, 1), 5);
  EXPECT_EQ(CodingSegments(0, 2), 8);
  EXPECT_EQ(CodingSegments(1, 2), 10);
  // Starting from -1 shows that the expected zeros were really written by the call.
  std::int32_t a = -1, b = -1, c = -1, d = -1;
  RegionStart = 6;
  RegionEnd = 12;
  EXPECT_EQ(FindRegionSegmentBounds(a, b, c, d), 3);  // intron 1, exon 2, 3' flank
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(d, 0);
}

TEST_F(FunctionalRegionsTest, NamesMarksAndGridRows) {
  Open(Map("nncnncnn"));
  std::int16_t done = 0;
  ListCodingSegments(done, AnalysisNumSites);
  // Noncoding stretches are numbered from the 5' flank, so stretch 2 is "Intron 1", and the
  // stretch after the last segment is the 3' flank. Names are padded to 13 characters.
  EXPECT_EQ(FunctionalRegionName(1, kNoncodingStretchRow), "5' Flanking  ");
  EXPECT_EQ(FunctionalRegionName(2, kNoncodingStretchRow), "Intron 1     ");
  EXPECT_EQ(FunctionalRegionName(3, kNoncodingStretchRow), "3' Flanking  ");
  EXPECT_EQ(FunctionalRegionName(2, kCodingSegmentRow), "Exon 2       ");
  EXPECT_EQ(FunctionalRegionName(0, kAllCodingRow), "Total Coding ");
  EXPECT_EQ(FunctionalRegionName(0, kWholeRegionRow), "TOTAL        ");

  // 17 and 18 lie on either side of the limit: 17 still fits the minimum grid without scroll bars,
  // 18 makes it grow and turns them on.
  FunctionalRegionGrids few = SetupFunctionalRegionsGrids(17);
  EXPECT_EQ(few.values.rows, MinGridRows + 1);
  EXPECT_EQ(few.values.scroll_bars, 0);
  EXPECT_EQ(few.values.cols, 9);
  FunctionalRegionGrids many = SetupFunctionalRegionsGrids(18);
  EXPECT_EQ(many.counts.rows, 21);
  EXPECT_EQ(many.counts.scroll_bars, 2);

  // A coding row with the multiple-path mark, then the complex one, then both.
  const struct {
    std::int16_t note3, note4;
    const char* mark;
  } marks[] = {{1, 0, " !"}, {2, 0, " #"}, {1, 2, "#!"}};
  for (const auto& m : marks) {
    CodonPathNotes.ReDim(AnalysisNumSites);
    // Sites 3 and 4 both lie in the codon at 3 to 5 that the row covers, so the row has to combine
    // their notes. Resizing the array on each pass keeps the previous case's notes out.
    CodonPathNotes[3] = m.note3;
    CodonPathNotes[4] = m.note4;
    WriteFunctionalRegionRow(3, 5, 0, 1, kCodingSegmentRow, 1, few);
    EXPECT_EQ(few.values.Cell(1, 6), "  n.a.  ") << m.mark;
    EXPECT_EQ(few.counts.Cell(1, 6).substr(few.counts.Cell(1, 6).size() - 2), m.mark);
    EXPECT_EQ(few.counts.Cell(1, 7).substr(few.counts.Cell(1, 7).size() - 2), m.mark);
  }
  // A noncoding row repeats its totals; blank nonsynonymous cells.
  WriteFunctionalRegionRow(1, 2, 0, 1, kNoncodingStretchRow, 2, few);
  EXPECT_EQ(few.values.Cell(2, 4), few.values.Cell(2, 3));
  EXPECT_EQ(few.counts.Cell(2, 3), "       2");
  EXPECT_EQ(few.counts.Cell(2, 4), "        ");
  EXPECT_EQ(few.counts.Cell(2, 7), "        ");
}

TEST_F(FunctionalRegionsTest, CellsOfEmptyAndLargeRanges) {
  // Every sequence of set 2 with a gap: Sites 0 and zeros, without "@".
  test::OpenCodingAlignment({"CTTAA", "CTCAG", "---AA", "---AA"}, {1, 2, 3, 0, 0});
  test::SplitIntoTwoSets(2, 4);
  RegionStart = 1;
  RegionEnd = 3;
  AnalysisOptionB = 0;
  Prepare();
  std::int16_t done = 0;
  ListCodingSegments(done, AnalysisNumSites);
  FunctionalRegionGrids g = SetupFunctionalRegionsGrids(1);
  WriteFunctionalRegionRow(1, 3, 0, 1, kCodingSegmentRow, 1, g);
  // The gaps in sequences 3 and 4 cover all three sites of the region, which leaves no site to
  // compare.
  EXPECT_EQ(g.values.Cell(1, 2), "     0");
  EXPECT_EQ(g.values.Cell(1, 3), "0.00000");
  EXPECT_EQ(g.values.Cell(1, 5), "0.00000");
  EXPECT_EQ(g.values.Cell(1, 7), "0.00000  ");
  // This flag is what makes the header add the "@" footnote, so an empty range must leave it at 0.
  EXPECT_EQ(UncorrectedDivergenceFlag, 0);

  // 10,000 noncoding sites of one silent site each: one decimal from 9999 on.
  std::vector<std::string> rows(4, std::string(10000, 'A'));
  test::OpenCodingAlignment(rows, std::vector<int>(10000, 0));
  test::SplitIntoTwoSets(2, 4);
  RegionStart = 1;
  RegionEnd = 10000;
  Prepare();
  ListCodingSegments(done, AnalysisNumSites);
  WriteFunctionalRegionRow(1, 10000, 0, 0, kWholeRegionRow, 1, g);
  // The cell is eight characters wide: 10000.00 would fill it completely, so one decimal is
  // dropped to keep the leading blank.
  EXPECT_EQ(g.counts.Cell(1, 3), " 10000.0");
  WriteFunctionalRegionRow(1, 9998, 0, 0, kWholeRegionRow, 1, g);
  EXPECT_EQ(g.counts.Cell(1, 3), " 9998.00");
}

TEST_F(FunctionalRegionsTest, HeaderFootnotesInOrderAndTheFlagCleared) {
  Open(Map("nncnn"));
  DataFileShortName = "/data/f.nex";
  // The complex note sits at the earlier site and the multiple-path note at the later one; the
  // header text is expected to name complex codons first.
  CodonPathNotes[3] = 2;
  CodonPathNotes[4] = 1;
  RegionPathNoteClass = 11;
  UncorrectedDivergenceFlag = 1;
  const std::string t = FormatFunctionalRegionsHeader("one", "two");
  const auto complex = t.find(" #, Some codons with complex");
  const auto multiple = t.find(" !, Some codons with multiple");
  const auto uncorrected = t.find(" @, Uncorrected divergence (Jukes and Cantor is not applicable).");
  ASSERT_NE(complex, std::string::npos);
  EXPECT_LT(complex, multiple);
  EXPECT_LT(multiple, uncorrected);
  EXPECT_NE(t.find("Sites affected:  3"), std::string::npos);
  // Formatting the header consumes the flag, so it does not carry over to the next report.
  EXPECT_EQ(UncorrectedDivergenceFlag, 0);
  EXPECT_TRUE(host_.Messages().empty());  // no stop codon
}

TEST_F(FunctionalRegionsTest, FailingRowsAndEntry) {
  Open(Map("nncnn"));
  // The probe raises an error inside the computation, before the grid is published, which
  // exercises its error handler.
  functional_regions_row_probe = [] { RaiseError(kErrOutOfMemory); };
  ComputeFunctionalRegionsPolymorphism();
  EXPECT_EQ(AnalysisFailed, 1);
  ASSERT_EQ(host_.Messages().size(), 1u);
  // Only the first 28 characters are compared: 11 blanks and the 17 of the message.
  EXPECT_EQ(host_.Messages()[0].text.substr(0, 28), "           Out of memory !!!");
  EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Critical);
  EXPECT_EQ(result_output().Grid(), nullptr);  // nothing published

  functional_regions_row_probe = [] { RaiseError(kErrOverflow); };
  // Reset so that the 1 expected below comes from this second run.
  AnalysisFailed = 0;
  ChosenSet1 = 1;
  ChosenSet2 = 2;
  StartPolymorphismDivergenceFunctionalRegions();
  EXPECT_EQ(AnalysisFailed, 1);
  const auto messages = host_.Messages();
  // Messages accumulate over the test: one from the run above, then the computation's own, then
  // the one the start adds when it finds the computation failed.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[1].text, "Error computing Polymorphism in Different Functional Regions.");
  EXPECT_EQ(messages[2].text, "Error computing Polymorphism and Divergence. M17a");

  // With the row probe removed, the error now arises in the start itself, which reports M17b
  // instead of M17a.
  functional_regions_row_probe = {};
  functional_regions_start_probe = [] { RaiseError(kErrSubscript); };
  StartPolymorphismDivergenceFunctionalRegions();
  EXPECT_EQ(host_.Messages().back().text, "Error computing Polymorphism and Divergence. M17b");
}

}  // namespace
}  // namespace velmo
