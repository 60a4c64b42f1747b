// Polymorphism and Divergence: the class-weighted window ends and starts, the stretches of the
// other class, the window tables and the report's quantities.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analyses/divergence/divergence_fixture.hpp"
#include "analyses/divergence/poldiv_report.hpp"
#include "analyses/divergence/poldiv_window.hpp"
#include "analyses/divergence/site_class_windows.hpp"
#include "analyses/synonymous/syn_engine_fixture.hpp"
#include "codon/codon_set1_classes.hpp"
#include "codon/site_syn_nonsyn.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "shell/result_output.hpp"
#include "shell/two_set_runs.hpp"
#include "shell/window_geometry.hpp"

namespace velmo {
namespace {

class PolDivTest : public test::DivergenceTest {
 protected:
  // n sites; weight(site, column) fills SiteSynNonsynCounts; coding(site) SiteCodonPosition.
  void SiteWeights(std::int32_t n, const std::function<float(std::int32_t, int)>& weight,
                   const std::function<int(std::int32_t)>& position = [](std::int32_t) { return 1; }) {
    AnalysisNumSites = NumSites = n;
    RegionStart = 1;
    RegionEnd = n;
    SiteSynNonsynCounts.ReDim(n, 3);
    SiteCodonPosition.ReDim(n);
    for (std::int32_t s = 1; s <= n; ++s) {
      for (int c = 0; c <= 2; ++c) SiteSynNonsynCounts(s, c) = weight(s, c);
      SiteCodonPosition[s] = static_cast<std::int16_t>(position(s));
    }
  }
};

// --- Window ends and starts by class ---

TEST_F(PolDivTest, ClassWeightedEndsAndStarts) {
  float net = 0;
  SiteWeights(30, [](std::int32_t, int) { return 1.0f; });
  const SiteClassWalk ones(1, 30, 0);
  EXPECT_EQ(ones.FindEnd(3, 10, net), 12);
  EXPECT_EQ(net, 10.0f);
  EXPECT_EQ(ones.FindStartAfterStep(3, 4), 7);
  EXPECT_EQ(ones.FindEnd(25, 10, net), 30);  // never reached: the weight found
  EXPECT_EQ(net, 6.0f);
  EXPECT_EQ(ones.FindStartAfterStep(30, 4), 30);  // a start at the last site

  SiteWeights(10, [](std::int32_t, int) { return 0.75f; });
  EXPECT_EQ(SiteClassWalk(1, 10, 0).FindEnd(1, 1, net), 1);  // overshoot 0.5 against shortfall 0.25
  EXPECT_EQ(net, 0.75f);

  SiteWeights(10, [](std::int32_t s, int) { return s == 1 ? 0.5f : 1.0f; });
  EXPECT_EQ(SiteClassWalk(1, 10, 0).FindEnd(1, 1, net), 2);  // a tie goes to the later site
  EXPECT_EQ(net, 1.5f);

  SiteWeights(10, [](std::int32_t, int) { return -1.0f; });  // no weighted site at all
  EXPECT_EQ(SiteClassWalk(1, 10, 0).FindEnd(1, 3, net), 10);
  EXPECT_EQ(net, 0.0f);

  // Weights of 2/3 in single precision: the sum 1.3333334 passes 1 by more than 0.6666667 fell
  // short, which the exact thirds would have tied (and given the second site).
  SiteWeights(10, [](std::int32_t, int) { return 2.0f / 3.0f; });
  EXPECT_EQ(SiteClassWalk(1, 10, 0).FindEnd(1, 1, net), 1);
  EXPECT_EQ(net, 2.0f / 3.0f);
}

TEST_F(PolDivTest, NearestWeightComparesItsDifferencesAsAsked) {
  // Shortfall 1 - 1e-8 is 1 in single precision and ties the overshoot 1; in double it is less.
  const std::vector<float> w = {0, 1e-8f, 2.0f};
  auto weight = [&](std::int32_t s) { return w[static_cast<std::size_t>(s)]; };
  EXPECT_EQ(NearestCumulativeWeight(1, 2, 1.0, weight, WeightDifferences::Single).site, 2);
  const NearestWeight d = NearestCumulativeWeight(1, 2, 1.0, weight, WeightDifferences::Double);
  EXPECT_EQ(d.site, 1);
  EXPECT_EQ(d.sum, 1e-8f);
}

TEST_F(PolDivTest, NoncodingAndCodingFamilies) {
  // Sites 1-4 noncoding (site 2 with a gap: column 2 is -5), 5-7 a codon.
  auto weight = [](std::int32_t s, int c) -> float {
    if (s <= 4) return c == 2 ? (s == 2 ? -5.0f : 1.0f) : 0.0f;
    const float syn = s == 7 ? 1.0f : 0.0f;
    return c == 0 ? syn : c == 1 ? 1.0f - syn : syn;
  };
  SiteWeights(7, weight, [](std::int32_t s) { return s <= 4 ? 0 : static_cast<int>(s - 4); });
  float net = 0;
  WindowCountsGapSites = 0;
  EXPECT_EQ(SiteClassWalk(1, 7, 4).FindEnd(1, 2, net), 3);  // the gap site weighs nothing
  EXPECT_EQ(net, 2.0f);
  WindowCountsGapSites = 1;
  const SiteClassWalk walk(1, 7, 4);
  EXPECT_EQ(walk.FindEnd(1, 2, net), 2);  // every noncoding position counts
  EXPECT_EQ(walk.FindStartAfterStep(1, 1), 2);
  const SiteClassWalk coding(1, 7, 5);
  EXPECT_EQ(coding.FindEnd(1, 2, net), 6);
  EXPECT_EQ(net, 2.0f);
  EXPECT_EQ(coding.FindStartAfterStep(4, 3), 7);
  // The midpoint keeps its own weights (column 2 minus column 0): site 2 weighs nothing there.
  EXPECT_EQ(walk.Midpoint(1, 4, 4.0f), 3);
}

TEST_F(PolDivTest, StretchesOfTheOtherClass) {
  SiteWeights(10, [](std::int32_t, int) { return 0.0f; }, [](std::int32_t s) { return s == 4 || s >= 7 ? 0 : 1; });
  struct Case {
    std::int16_t kind;
    std::int32_t from, to, last, first;
  } cases[] = {{0, 1, 10, 10, 4}, {1, 1, 5, 4, 4}, {5, 5, 8, 8, 7}, {4, 1, 10, 6, 1}, {2, 1, 10, -1, -7}, {3, 1, 10, -1, -7}};
  for (const Case& c : cases) {
    AnalysisSubMode = c.kind;
    std::int32_t first = -7;
    EXPECT_EQ(FindFirstLastSiteOfClass(c.from, c.to, first), c.last) << c.kind;
    EXPECT_EQ(first, c.first) << c.kind;
  }
}

// --- The window tables ---

TEST_F(PolDivTest, HeadingsAndRatioCells) {
  EXPECT_EQ(PolDivPiHeading(1), "Pi (NoSyn) ");
  EXPECT_EQ(PolDivKHeading(1), "Ka (JC-NoSyn) ");
  EXPECT_EQ(PolDivKHeading(3), "K (JC-Total) ");
  EXPECT_EQ(PolDivKHeading(4), "Ks (JC-NonCod) ");
  float g = -1;
  EXPECT_EQ(PolDivRatioCell(0.1, 0.2, g), "    0.461");
  EXPECT_NEAR(g, 0.4614, 0.0001);
  EXPECT_EQ(PolDivRatioCell(0.1, 0, g), "    ---  ");
  EXPECT_EQ(g, 0.0f);
  EXPECT_EQ(PolDivRatioCell(0, 0, g), "    0.000");
  EXPECT_EQ(UncorrectedDivergenceFlag, 0);
  EXPECT_EQ(PolDivRatioCell(0.8, 0.1, g), "   46.587@");
  EXPECT_EQ(UncorrectedDivergenceFlag, 1);
}

// Two sets of two sequences over a small gene: noncoding 1-6, a codon 7-9, noncoding 10-12.
class PolDivWindowTest : public PolDivTest {
 protected:
  void Open(const std::vector<std::string>& rows, const std::vector<int>& positions) {
    test::OpenCodingAlignment(rows, positions);
    test::SplitIntoTwoSets(2, 4);
    RegionStart = 1;
    RegionEnd = NumSites;
    ChosenSet1 = 1;
    ChosenSet2 = 2;
    AnalysisCode = 1016;
    PreparePairwiseSynNonsynArraysTwoSets();
  }
  std::vector<std::string> Column(std::size_t c) const {
    std::vector<std::string> v;
    for (const auto& row : table.rows) v.push_back(row.at(c));
    return v;
  }
  PolDivWindowTable table;
};

TEST_F(PolDivWindowTest, StretchRowsBeforeTheFirstWindow) {
  Open({"AAAAAACTTAAA", "AAGAAACTCAAA", "AAAAAACTTAAA", "ATAAAACTTAAA"}, {0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0});
  AnalysisSubMode = 0;
  SlidingWindowLength = 1;
  SlidingWindowStep = 1;
  RegionEnd = 9;
  table = BuildPolDivWindowTable();
  // The region's one synonymous site lies at the codon's third position.
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"  Noncoding", "  Noncoding", "        1-9"}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"    1", "    6", "    9"}));
  EXPECT_EQ(table.rows[0][2], "  0.00000");
  EXPECT_EQ(table.points[2][0], 9.0f);
}

TEST_F(PolDivWindowTest, WindowsWithoutASiteOfTheirClass) {
  // No codon at all: capacity 0. Noncoding first midpoint: the stretch runs to the region's end.
  // Codons that all carry "?" (and silent sites where set 2 is all gaps): the one window over
  // the region with value 0, where the table would have failed as too big.
  Open({"AAAAAA", "AAGAAA", "AAAAAA", "ATAAAA"}, {0, 0, 0, 0, 0, 0});
  AnalysisSubMode = 0;
  SlidingWindowLength = 2;
  SlidingWindowStep = 1;
  table = BuildPolDivWindowTable();
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"    1", "    6", "    1"}));
  EXPECT_EQ(table.rows[2][0], "        1-6");

  Open({"CTTCTT", "CTCCTT", "CT?CTT", "CTTC?A"}, {1, 2, 3, 1, 2, 3});
  AnalysisSubMode = 0;
  table = BuildPolDivWindowTable();
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows[0], (std::vector<std::string>{"        1-6", "    1", "  0.00000", "  0.00000"}));
  Open({"AAACTT", "AAGCTC", "------", "------"}, {0, 0, 0, 1, 2, 3});
  AnalysisSubMode = 2;
  table = BuildPolDivWindowTable();
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows[0][0], "        1-6");
}

TEST_F(PolDivWindowTest, TableGridAndGraph) {
  Open({"AAAAAACTTAAA", "AAGAAACTCAAA", "AAAAAACTTAAA", "ATAAAACTTAAA"}, {0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0});
  AnalysisSubMode = 3;
  AnalysisOptionB = 0;
  SlidingWindowLength = 4;
  SlidingWindowStep = 2;
  FillSlidingWindowPiGrid();
  ASSERT_EQ(AnalysisFailed, 0);
  const ResultGrid* g = result_output().Grid();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->rows, MinGridRows + 1);
  EXPECT_EQ(g->scroll_bars, 0);
  EXPECT_EQ(g->cells[0], (std::vector<std::string>{"Window", "Midpoint", "Pi (Total) ", "K (JC-Total) "}));
  EXPECT_EQ(g->cells[1], (std::vector<std::string>{"        1-4", "    2", "  0.25000", "  0.30410"}));
  EXPECT_EQ(GraphKind, 16);
  EXPECT_EQ(GraphPointCount, 5);
  EXPECT_EQ(GraphData(1, 1), 2.0f);
  EXPECT_EQ(GraphData(2, 1), 0.25f);
  EXPECT_EQ(WindowTooBig, 0);

  // More windows than MinGridRows: one row per window and a vertical scroll bar.
  MinGridRows = 3;
  SlidingWindowLength = 1;
  SlidingWindowStep = 1;
  AnalysisOptionB = 1;
  FillSlidingWindowPiGrid();
  g = result_output().Grid();
  EXPECT_EQ(g->rows, 13);
  EXPECT_EQ(g->cols, 3);
  EXPECT_EQ(g->scroll_bars, 2);

  // A failing step: the message, the flags, no new graph kind.
  GraphKind = 0;
  poldiv_window_probe = [] { RaiseError(kErrOutOfMemory); };
  FillSlidingWindowRatioGrid();
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(WindowTooBig, 1);
  EXPECT_EQ(GraphKind, 0);
  ASSERT_FALSE(host_.Messages().empty());
  EXPECT_EQ(host_.Messages().back().text,
            "Output too big.  Can't display it\rTry to increase the step size (Sliding window)");
}

// --- The report's quantities ---

TEST_F(PolDivTest, ReportRatioTexts) {
  EXPECT_EQ(PolDivRatioText(0.1, 0.2), "0.500");
  EXPECT_EQ(PolDivRatioText(0.1, 0), "---");
  EXPECT_EQ(PolDivRatioText(0, 0), "0.00000");
  EXPECT_EQ(PolDivRatioText(5, 0.2), "n.a.");
  EXPECT_EQ(PolDivRatioText(0.1, 5), "n.a.");
}

TEST_F(PolDivTest, CodonAndSiteCounts) {
  // Sites 1-2 of a codon with missing data (G = 2 gives 1 codon), site 3 noncoding with silent
  // weight 1, sites 4-6 a codon with 1.5 synonymous sites: Lnc = 2.5 - 1.5 - ... halves to even.
  struct Case {
    std::vector<float> syn, non, sil;
    std::int32_t c, g, gaps_codons, lnc;
  } cases[] = {
      {{-1, -1, 0}, {-1, -1, 0}, {-1, -1, 1}, 0, 2, 1, 1},
      {{-1, 0, 0}, {-1, 0, 0}, {-1, 1, 1}, 0, 1, 0, 2},
      {{0.25f, 0, 0}, {0.75f, 0, 0}, {0.25f, 0.5f, 2}, 1, 0, 0, 2},   // Lnc 2.5 rounds to 2
      {{0.25f, 0, 0}, {0.75f, 0, 0}, {0.25f, 1.5f, 2}, 1, 0, 0, 4},   // 3.5 rounds to 4
  };
  for (const Case& c : cases) {
    SiteWeights(3, [&](std::int32_t s, int col) {
      const auto i = static_cast<std::size_t>(s - 1);
      return col == 0 ? c.syn[i] : col == 1 ? c.non[i] : c.sil[i];
    });
    SiteClassSet1.ReDim(3);
    SiteClassSet2.ReDim(3);
    SiteDiversitySet1.ReDim(3);
    SiteDiversitySet2.ReDim(3);
    CodonSiteClassSet1.ReDim(3);
    SiteSynNonsynDifferences.ReDim(3, 5);
    AnalysisOptionB = 0;
    const PolDivRegion r = ScanPolDivRegion();
    EXPECT_EQ(r.codon_sites, c.c);
    EXPECT_EQ(r.gap_sites, c.g);
    EXPECT_EQ(r.codons_with_gaps, c.gaps_codons);
    EXPECT_EQ(r.lnc, c.lnc);
  }
}

}  // namespace
}  // namespace velmo
