// Gene conversion between two populations: informative sites and tracts, the per-site weights,
// the report and the site grid, and the Psi profile of the sliding window.
#include "analyses/ld/gene_conversion.hpp"

#include <cmath>
#include <tuple>

#include "gene_conversion_fixture.hpp"
#include "platform/format.hpp"
#include "shell/result_output.hpp"

namespace velmo {
namespace {

using test::Columns;
using test::InstallWeights;
using test::OpenPopulations;

class GeneConversionTracts : public test::GeneConversionTest {
 protected:
  static std::vector<std::tuple<int, int, int, int, int>> Tracts(const ConversionSearch& s) {
    std::vector<std::tuple<int, int, int, int, int>> out;
    for (const ConversionTract& t : s.tracts) out.emplace_back(t.set, t.sequence, t.first, t.last, t.length);
    return out;
  }
};

// Sites 10 and 20: s1 carries G (1 of 5) against four G of set 2; the A carriers close runs they
// do not have; the T of set 2 is rare but absent from set 1.
TEST_F(GeneConversionTracts, TheFivePlusFiveExample) {
  OpenPopulations(Columns("AAAAA|AAAAA", 30, {{10, "GAAAA|GGGGT"}, {20, "GAAAA|GGGGT"}}));
  IdentifyGeneConversionTracts();
  ASSERT_EQ(AnalysisFailed, 0);
  ASSERT_EQ(ConversionTractCount, 1);
  EXPECT_EQ(ConversionTractSet(1), 1);
  EXPECT_EQ(ConversionTractSequence(1), 1);
  EXPECT_EQ(ConversionTractFirstSite(1), 10);
  EXPECT_EQ(ConversionTractLastSite(1), 20);
  EXPECT_EQ(ConversionTractLength(1), 11);
  ASSERT_EQ(ConvertedSiteCount, 2);
  EXPECT_EQ(ConvertedSitePosition(1), 10);
  EXPECT_EQ(ConvertedSitePosition(2), 20);
  EXPECT_EQ(ConvertedSiteSet(2), 1);
  EXPECT_EQ(ConvertedSiteSequence(2), 1);
  for (int s = 1; s <= 30; ++s) EXPECT_EQ(GeneConversionSiteMarks(s), s == 10 || s == 20 ? -1.0f : 0.0f) << s;
  EXPECT_GE(host_.GaugeValues().back(), 90);

  ComputeGeneConversionPsi();
  for (int s = 1; s <= 30; ++s) EXPECT_EQ(GeneConversionSiteMarks(s), s == 10 || s == 20 ? 0.9f : 0.0f) << s;
}

TEST_F(GeneConversionTracts, RunsAndClosings) {
  struct Case {
    const char* what;
    std::vector<std::string> columns;
    std::vector<std::tuple<int, int, int, int, int>> tracts;  // set, sequence, first, last, distance
    std::size_t listed;
  };
  const std::string plain = "AAAAA|AAAAA";
  const Case cases[] = {
      // G at 1/5 against 3/5, with C and T absent from both sets: informative through them, and
      // in single precision 3 x 0.2 is 0.6, so s1 is converted.
      {"one fifth against three fifths", {"GAAAA|GGGAA", plain, "GAAAA|GGGAA"}, {{1, 1, 1, 3, 3}}, 2},
      // A fixed difference closes s1's run after one site: nothing is kept.
      {"a fixed difference closes", {"GAAAA|GGGGT", "AAAAA|TTTTT", "GAAAA|GGGGT"}, {}, 0},
      // A site where s1 shares its sets' majority neither extends nor closes.
      {"a majority site between", {"GAAAA|GGGGT", "AAAAC|AAAAA", plain, "GAAAA|GGGGT"}, {{1, 1, 1, 4, 4}}, 2},
      // Its own variant held by more than a fifth of set 1 and absent from set 2 closes it.
      {"an own variant closes", {"GAAAA|GGGGT", "CCAAA|AAAAA", "GAAAA|GGGGT"}, {}, 0},
      {"no informative site", {plain, "GGGGG|GGGGG", "ACGTA|ACGTA"}, {}, 0},
      // s2's run closes first (site 3), the others at the region's end; the table lists set 1
      // by sequence, then set 2.
      {"tract order",
       {"AGAAA|GGGGT", "AGAAA|GGGGT", "GAAAA|GGGGT", "GAAAA|GGGGT", "TTTTA|AAAAT", "TTTTA|AAAAT"},
       {{1, 1, 3, 4, 2}, {1, 2, 1, 2, 2}, {1, 5, 5, 6, 2}, {2, 5, 5, 6, 2}},
       8},
      // A gap of the tract's own sequence shortens its distance; missing data does not, nor the
      // gaps of other sequences.
      {"gaps inside a tract", {"GAAAA|GGGGT", "-AAAA|AAAAA", "?AAAA|AAAAA", "A-AAA|AAAAA", "GAAAA|GGGGT"},
       {{1, 1, 1, 5, 4}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenPopulations(c.columns);
    const ConversionSearch s = FindConversionTracts(AnalysedConversionSets());
    EXPECT_EQ(Tracts(s), c.tracts);
    EXPECT_EQ(s.converted.size(), c.listed);
    for (std::size_t i = 1; i < s.converted.size(); ++i) EXPECT_LE(s.converted[i - 1].site, s.converted[i].site);
  }
}

// All four nucleotides present, set 1 G, A, A, C, T against set 2 six G, two A, C and T: no
// nucleotide meets the double-precision rule, so nothing happens although s1's G share is 1/5
// against 3/5.
TEST_F(GeneConversionTracts, FourNucleotidesDecideByTheDoubleRule) {
  OpenPopulations({"GAACT|GGGGGGAACT", "GAACT|GGGGGGAACT"});
  const ConversionSearch s = FindConversionTracts(AnalysedConversionSets());
  EXPECT_TRUE(s.tracts.empty());
  EXPECT_TRUE(s.converted.empty());
}

// Sets of 50 and 5 in blocks of three sites: two sites where ten set-1 sequences carry G (one
// fifth) and set 2 is all G, then a fixed difference: ten tracts a block, 32,770 in all.
TEST_F(GeneConversionTracts, MoreTractsThanASixteenBitCount) {
  const int blocks = 3277;
  const std::string g = std::string(10, 'G').append(40, 'A').append("|GGGGG");
  const std::string fixed = std::string(50, 'A').append("|TTTTT");
  std::vector<std::string> columns;
  for (int b = 0; b < blocks; ++b) {
    columns.push_back(g);
    columns.push_back(g);
    columns.push_back(fixed);
  }
  OpenPopulations(columns);
  IdentifyGeneConversionTracts();
  EXPECT_TRUE(host_.Messages().empty());
  EXPECT_EQ(AnalysisFailed, 0);
  ASSERT_EQ(ConversionTractCount, 32770);
  EXPECT_EQ(ConvertedSiteCount, 65540);
  EXPECT_EQ(ConversionTractSequence(32770), 10);
  EXPECT_EQ(ConversionTractLastSite(32770), 3 * blocks - 1);
}

TEST_F(GeneConversionTracts, ARegionBeyondTheSetsFails) {
  OpenPopulations(Columns("AAAAA|AAAAA", 10, {}));
  RegionEnd = 12;
  AnalysisNumSites = 12;
  IdentifyGeneConversionTracts();
  EXPECT_EQ(AnalysisFailed, 1);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].text, "Error identifying tracts");
  EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(ConversionTractCount, 0);
}

class GeneConversionWeights : public test::GeneConversionTest {};

TEST_F(GeneConversionWeights, PerSiteWeights) {
  struct Case {
    const char* what;
    std::string column;
    std::vector<std::pair<int, int>> converted;  // (set, row)
    float weight;
  };
  const Case cases[] = {
      {"fixed difference, 10 against 10", "AAAAAAAAAA|GGGGGGGGGG", {}, 1.0f},
      {"fixed difference, 4 against 10", "AAAA|GGGGGGGGGG", {}, 0.5f},
      {"ten A against nine G and one A", "AAAAAAAAAA|GGGGGGGGGA", {}, 0.95f},
      {"the set-2 A converted", "AAAAAAAAAA|GGGGGGGGGA", {{2, 10}}, 1.0f},
      {"five A and five C against ten A", "AAAAACCCCC|AAAAAAAAAA", {}, 0.25f},
      // Two converted rows on a four-A, four-T tie count as A: A 6 and T 4 against nine T and
      // an A give 0.3 (as T they would give 0).
      {"converted rows go to A on a tie", "AAAATTTTGG|TTTTTTTTTA", {{1, 9}, {1, 10}}, 0.3f},
      // 3 x e2 is 0.6000000000000001, above the A frequency of 0.6.
      {"three A and two G against five G", "AAAGG|GGGGG", {}, 0.0f},
      {"a gap site", "AAAA-|GGGGG", {}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenPopulations({c.column});
    std::vector<ConvertedSite> list;
    for (const auto& [set, row] : c.converted)
      list.push_back({static_cast<std::int16_t>(set), static_cast<std::int16_t>(row), 1});
    const ConversionSets sets = AnalysedConversionSets();
    EXPECT_EQ(WeighConversionSites(sets, FindConversionTracts(sets), list)[1], c.weight);
  }
}

// Without tracts every site is weighed from its counts; gap sites keep 0 and count nowhere.
TEST_F(GeneConversionWeights, AnEmptyListAndGapSites) {
  OpenPopulations({"AAAAAAAAAA|GGGGGGGGGA", "AAAAA-AAAA|GGGGGGGGGG", "AAAAAAAAAA|GGGGGGGGGG"});
  IdentifyGeneConversionTracts();
  ASSERT_EQ(ConvertedSiteCount, 0);
  ComputeGeneConversionPsi();
  EXPECT_EQ(GeneConversionSiteMarks(1), 0.95f);
  EXPECT_EQ(GeneConversionSiteMarks(2), 0.0f);
  EXPECT_EQ(GeneConversionSiteMarks(3), 1.0f);
  const PsiOfStretch p = PsiOverRegion(AnalysedConversionSets(), GeneConversionSiteMarks.data());
  EXPECT_EQ(p.net_sites, 2);
  EXPECT_EQ(p.informative, 2);
  EXPECT_EQ(Format(p.psi, "0.00000"), "0.97500");
}

// A weight of 0.95 at every tenth site: the region and a long window keep Psi 0.09500.
TEST_F(GeneConversionWeights, LongSumsStayExact) {
  const std::int32_t sites = 1000000;
  std::vector<float> w(sites + 1, 0.0f);
  for (std::int32_t s = 10; s <= sites; s += 10) w[static_cast<std::size_t>(s)] = 0.95f;
  InstallWeights(sites, w);
  ConversionSets view;
  view.class1 = &SiteClassSet1.Cells();
  view.class2 = &SiteClassSet2.Cells();
  view.first = 1;
  view.last = sites;
  EXPECT_EQ(Format(PsiOverRegion(view, GeneConversionSiteMarks.data()).psi, "0.00000"), "0.09500");
  SlidingWindowLength = 500000;
  SlidingWindowStep = 500000;
  const std::vector<PsiWindowRow> rows = PsiWindowRows(GeneConversionSiteMarks.data());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].cells[2], "0.09500");
  EXPECT_EQ(rows[1].cells[2], "0.09500");
}

class GeneConversionReport : public test::GeneConversionTest {
 protected:
  static std::vector<std::string> Lines(const std::string& t) {
    std::vector<std::string> out;
    std::size_t start = 0, p;
    while ((p = t.find("\r\n", start)) != std::string::npos) {
      out.push_back(t.substr(start, p - start));
      start = p + 2;
    }
    out.push_back(t.substr(start));
    return out;
  }
};

TEST_F(GeneConversionReport, TractLinesNamesAndTheGapLine) {
  OpenPopulations(Columns("AAAAA|AAAAA", 30, {{10, "GAAAA|GGGGT"}, {20, "GAAAA|GGGGT"}}));
  IdentifyGeneConversionTracts();
  ComputeGeneConversionPsi();
  Set1Names(1) = "my  line            ";
  GapExclusionMode(FileSlot()) = 2;
  WriteGeneConversionResults(1, 2);
  const auto l = Lines(result_output().Text());
  ASSERT_EQ(l.size(), 17u);
  EXPECT_EQ(l[4], " Sites with alignment gaps in the complete data file have been excluded");
  EXPECT_EQ(l[12], "     Line: my  line (population 1). Tract located between sites: 10-20");
  EXPECT_EQ(l[13], "           Nucleotide distance (excluding gaps): 11");
  EXPECT_EQ(l[14], "");
  EXPECT_EQ(l[15], " Average number of informative nucleotide sites per site, Psi: 0.06000");

  GapExclusionMode(FileSlot()) = 1;
  WriteGeneConversionResults(1, 2);
  EXPECT_EQ(Lines(result_output().Text()).size(), 16u);
}

// No tract, and a region of gap sites only: G 0, Psi 0.00000, no site with information, no grid.
TEST_F(GeneConversionReport, NoTractAndNoNetSite) {
  OpenPopulations({"AAAA-|AAAAA", "AAAAA|AA?AA"});
  IdentifyGeneConversionTracts();
  ComputeGeneConversionPsi();
  WriteGeneConversionResults(1, 2);
  const auto l = Lines(result_output().Text());
  ASSERT_EQ(l.size(), 14u);
  EXPECT_EQ(l[3], " Total sites (excluding alignment gaps): 0");
  EXPECT_EQ(l[10], " Number of Gene Conversion tracts identified:  0");
  EXPECT_EQ(l[11], "");
  EXPECT_EQ(l[12], " Average number of informative nucleotide sites per site, Psi: 0.00000");
  EXPECT_EQ(l[13], " Number of sites with information: 0");
  ShowGeneConversionSites();
  EXPECT_EQ(result_output().Grid(), nullptr);
  EXPECT_EQ(OutputHasGrid, 0);
}

TEST_F(GeneConversionReport, ASetOutsideTheListFailsTheReport) {
  OpenPopulations(Columns("AAAAA|AAAAA", 3, {}));
  IdentifyGeneConversionTracts();
  ComputeGeneConversionPsi();
  WriteGeneConversionResults(1, 7);
  EXPECT_EQ(AnalysisFailed, 1);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].text, "Error computing Psi.");
  EXPECT_EQ(result_output().Text(), "");
}

// 19 sites with information give the header, 19 rows and an empty one, without a scroll bar;
// 20 give 21 rows with one. A weight at a gap site is never listed.
TEST_F(GeneConversionReport, SiteGridSizes) {
  for (const int k : {19, 20}) {
    SCOPED_TRACE(k);
    std::vector<float> w(101, 0.0f);
    w[1] = 0.75f;
    for (int i = 1; i <= k; ++i) w[static_cast<std::size_t>(2 * i)] = 0.5f;
    InstallWeights(100, w, {1});
    OutputHasGrid = 0;
    ShowGeneConversionSites();
    const ResultGrid* g = result_output().Grid();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->rows, 21);
    EXPECT_EQ(g->scroll_bars, k == 20 ? 2 : 0);
    EXPECT_EQ(g->Cell(0, 0), "Site");
    EXPECT_EQ(g->Cell(0, 1), "Psi");
    EXPECT_EQ(g->Cell(1, 0), "    2");
    EXPECT_EQ(g->Cell(1, 1), "0.50000");
    EXPECT_EQ(g->Cell(k, 0), FormatText(CStr(2 * k), "@@@@@"));
    if (k < 20) {
      EXPECT_EQ(g->Cell(k + 1, 0), "");
    }
    EXPECT_EQ(g->width, 3000);
    EXPECT_EQ(g->fixed_cols, 1);
    EXPECT_EQ(OutputHasGrid, 1);
  }
}

class GeneConversionWindows : public test::GeneConversionTest {};

TEST_F(GeneConversionWindows, WindowShapes) {
  struct Case {
    const char* what;
    std::int32_t sites, length, step;
    std::vector<int> gaps2;
    std::size_t windows;
    long rows;
    int scroll;
    std::vector<std::string> first_cells;  // of the first window
    std::string last_midpoint;
  };
  std::vector<int> tail_gaps;
  for (int s = 96; s <= 100; ++s) tail_gaps.push_back(s);
  const Case cases[] = {
      {"1..100, 50 by 10", 100, 50, 10, {}, 6, 21, 0, {"       1-50", "   25", "0.00000"}, "   75"},
      {"1..1000, 10 by 10", 1000, 10, 10, {}, 100, 101, 2, {"       1-10", "    5", "0.00000"}, "  995"},
      {"a window equal to the region", 30, 30, 7, {}, 1, 21, 0, {"       1-30", "   15", "0.00000"}, "   15"},
      // 51 net sites: the midpoint is the 26th.
      {"an odd net count", 51, 51, 51, {}, 1, 21, 0, {"       1-51", "   26", "0.00000"}, "   26"},
      // The last window, 96-100, holds gap sites only: Psi 0, midpoint its first site.
      {"a last window of gap sites", 100, 5, 5, tail_gaps, 20, 21, 2, {"        1-5", "    3", "0.00000"}, "   96"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstallWeights(c.sites, {}, {}, c.gaps2);
    SlidingWindowLength = c.length;
    SlidingWindowStep = c.step;
    WindowCountsGapSites = 1;
    BetweenSetsWindowTooBig = 1;
    WriteSlidingWindowPsi();
    ASSERT_EQ(BetweenSetsWindowTooBig, 0);
    const ResultGrid* g = result_output().Grid();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(static_cast<std::size_t>(GraphPointCount), c.windows);
    EXPECT_EQ(GraphKind, 4);
    EXPECT_EQ(g->rows, c.rows);
    EXPECT_EQ(g->scroll_bars, c.scroll);
    EXPECT_EQ(g->width, 3970);
    EXPECT_EQ(g->Cell(0, 2), "Psi");
    EXPECT_EQ(g->cells[1], c.first_cells);
    EXPECT_EQ(g->Cell(static_cast<long>(c.windows), 1), c.last_midpoint);
    EXPECT_EQ(GraphData(1, static_cast<long>(c.windows)), std::stof(c.last_midpoint));
  }
}

TEST_F(GeneConversionWindows, PsiPerWindowAndItsPlotData) {
  std::vector<float> w(101, 0.0f);
  w[3] = 0.5f;
  w[30] = 0.25f;
  w[31] = 1.0f;  // a weight at a gap site counts nowhere
  InstallWeights(100, w, {31});
  SlidingWindowLength = 50;
  SlidingWindowStep = 10;
  WindowCountsGapSites = 0;
  WriteSlidingWindowPsi();
  const ResultGrid* g = result_output().Grid();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->cells[1], (std::vector<std::string>{"       1-51", "   25", "0.01500"}));
  EXPECT_EQ(g->cells[3], (std::vector<std::string>{"      21-71", "   46", "0.00500"}));
  EXPECT_EQ(GraphData(2, 1), static_cast<float>(0.75 / 50));
  EXPECT_EQ(GraphData(0, 1), 0.0f);
}

// A window with six-digit sites shows its 13 characters whole.
TEST_F(GeneConversionWindows, AThirteenCharacterCell) {
  InstallWeights(200000, {});
  RegionStart = 100001;
  SlidingWindowLength = 50000;
  SlidingWindowStep = 50000;
  WriteSlidingWindowPsi();
  ASSERT_NE(result_output().Grid(), nullptr);
  EXPECT_EQ(result_output().Grid()->Cell(1, 0), "100001-150000");
}

// A failure while the table is built: the message with its advice, the flags, and nothing of the
// graph state changed.
TEST_F(GeneConversionWindows, AFailureReportsOutputTooBig) {
  InstallWeights(40000, {});
  SlidingWindowLength = 1;
  SlidingWindowStep = 1;  // more windows than a 16-bit count
  GraphKind = 1;
  GraphPointCount = 3;
  WriteSlidingWindowPsi();
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(BetweenSetsWindowTooBig, 1);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].text, "Output too big.  Can't display it.\rTry to increase the step size (Sliding window)");
  EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(GraphKind, 1);
  EXPECT_EQ(GraphPointCount, 3);
}

}  // namespace
}  // namespace velmo
