// Linkage disequilibrium: the pair statistics and distances, the tests' marks and letters, the
// summary statistics, the grid and the graph data, the regression text and the failures.
#include "analyses/ld/linkage.hpp"

#include <array>
#include <cmath>
#include <new>

#include "analyses/polymorphism/polymorphism_fixture.hpp"
#include "platform/format.hpp"
#include "shell/menu_model.hpp"
#include "shell/output_hooks.hpp"
#include "stats/log_factorial.hpp"

namespace velmo {
namespace {

using test::Lines;
using test::OpenForRun;

// Rows of n sequences from the columns of their sites (one text per site, sequence 1 first).
std::vector<std::string> FromColumns(const std::vector<std::string>& columns) {
  std::vector<std::string> rows(columns.at(0).size());
  for (const std::string& c : columns)
    for (std::size_t q = 0; q < c.size(); ++q) rows[q] += c[q];
  return rows;
}

class LinkageTest : public test::PolymorphismTest {
 protected:
  // Opens the columns as a data file and runs the computation with the tests and the sites.
  void RunOn(const std::vector<std::string>& columns, std::int16_t tests = 0, std::int16_t informative = 0) {
    OpenForRun(FromColumns(columns), 4);
    SiteVariantPair.ReDim(NumSites);
    FindSiteVariantPairs();
    AnalysisOptionA = tests;
    AnalysisOptionB = informative;
    ComputeLinkageDisequilibrium(file_);
  }
  [[nodiscard]] static const ResultGrid& Grid() { return *result_output().Grid(); }
  [[nodiscard]] std::vector<std::string> MessageTexts() const {
    std::vector<std::string> out;
    for (const auto& m : host_.Messages()) out.push_back(m.text);
    return out;
  }
  std::int16_t file_ = 0;
};

TEST_F(LinkageTest, PairStatisticsOfTwoSites) {
  const struct {
    const char* name;
    std::string site_i, site_j;
    const char *d, *d_prime, *r;
  } cases[] = {
      {"AB x5, ab x5", "AAAAAGGGGG", "CCCCCTTTTT", " 0.250", " 1.000", " 1.000"},
      {"AB 4, Ab 3, aB 3", "AAAAAAAGGG", "CCCCTTTCCC", "-0.090", "-1.000", "-0.429"},
      {"independent", "AAGG", "CTCT", " 0.000", " 0.000", " 0.000"},
      // Sequence 1 decides the major nucleotide on a tie: G and T here (A and C would turn the signs).
      {"ties read from sequence 1", "GGAA", "TTCC", " 0.250", " 1.000", " 1.000"},
  };
  for (const auto& c : cases) {
    RunOn({c.site_i, c.site_j});
    ASSERT_NE(result_output().Grid(), nullptr) << c.name;
    EXPECT_EQ(Grid().Cell(1, 3), c.d) << c.name;
    EXPECT_EQ(Grid().Cell(1, 4), c.d_prime) << c.name;
    EXPECT_EQ(Grid().Cell(1, 5), c.r) << c.name;
  }
  EXPECT_EQ(SiteVariantPair(1).str(), "GA");
}

// AB 7 and ab 3: D in single precision over Dmax gives 0.99999994, but the pair is in complete
// disequilibrium, |D'| = 1 exactly, and stays out of the |D'|* fit.
TEST_F(LinkageTest, CompleteDisequilibriumIsExactlyOne) {
  RunOn({"AAAAAAAGGG", "CCCCCCCTTT", "CCCCCCCTTT"});
  EXPECT_EQ(GraphData(3, 1), 1.0f);
  EXPECT_EQ(GraphData(7, 2), 1.0f);
  EXPECT_EQ(Text().find("|D'|*"), std::string::npos);
}

TEST_F(LinkageTest, ValueCellsTakeSixCharacters) {
  EXPECT_EQ(FormatLdValueCell(0.25f), " 0.250");
  EXPECT_EQ(FormatLdValueCell(-0.09f), "-0.090");
  EXPECT_EQ(FormatLdValueCell(0.0f), " 0.000");
  // A D that rounds to zero from below keeps its sign, as the number masks do.
  EXPECT_EQ(FormatLdValueCell(-0.0004f), "-0.000");
}

// Distance = (j - i) - gapped sequences / N, rounded half to even.
TEST_F(LinkageTest, DistanceRemovesTheGappedShareOfClassFiveSites) {
  std::vector<std::string> columns(20, std::string(10, 'A'));
  columns[9] = "AAAAAGGGGG";
  columns[19] = "CCCCCTTTTT";
  columns[14] = "-----AAAAA";  // 10 - 0.5 = 9.5 -> 10
  RunOn(columns);
  EXPECT_EQ(Grid().Cell(1, 2), "   10");
  std::vector<std::string> wide(20, std::string(30, 'A'));
  wide[9] = std::string(15, 'A') + std::string(15, 'G');
  wide[19] = std::string(15, 'C') + std::string(15, 'T');
  for (int s : {11, 13, 15}) wide[static_cast<std::size_t>(s)] = std::string(15, '-').append(15, 'A');
  RunOn(wide);  // 10 - 1.5 = 8.5 -> 8
  EXPECT_EQ(Grid().Cell(1, 2), "    8");
  // One site with half of the sequences gapped, then a run of entering sites: every distance from
  // site 1 ends in a half and goes to the even neighbour; the pairs that start after the gap site
  // keep their whole distances.
  std::vector<std::string> row(7, "AAGG");
  row[0] = "AAGG";
  row[1] = "--AA";
  for (std::size_t s = 2; s < row.size(); ++s) row[s] = s % 2 ? "ACAC" : "AAGG";
  RunOn(row);
  const std::vector<std::string> from_first = {"    2", "    2", "    4", "    4", "    6"};  // 1.5 2.5 3.5 4.5 5.5
  for (std::size_t k = 0; k < from_first.size(); ++k) EXPECT_EQ(Grid().Cell(static_cast<long>(k) + 1, 2), from_first[k]) << k;
  EXPECT_EQ(Grid().Cell(6, 2), "    1");  // sites 3 and 4
  EXPECT_EQ(Grid().Cell(9, 2), "    4");  // sites 3 and 7
}

TEST_F(LinkageTest, SitesThatEnter) {
  // Sites: 1 class 2, 2 a singleton, 3 three nucleotides, 4 a gap, 5 class 2.
  const std::vector<std::string> columns = {"AAAGGG", "CCCCCT", "AACCGG", "-AAAAA", "TTTCCC"};
  RunOn(columns);
  EXPECT_EQ(LdSitesAnalyzed, 3);
  EXPECT_EQ(LdMultiStateSitesSkipped, 1);
  RunOn(columns, 0, 1);
  EXPECT_EQ(LdSitesAnalyzed, 2);
  EXPECT_EQ(PairwiseComparisonCount, 1);
  RunOn({"AAAGGG", "-AAAAA", "CCCCCT"}, 0, 0);
  EXPECT_EQ(LdMultiStateSitesSkipped, 0);
}

TEST_F(LinkageTest, NoPairMessageAndNoText) {
  RunOn({"AAAGGG", "AAAAAA"});
  EXPECT_EQ(NoPairwiseComparisons, 1);
  EXPECT_EQ(PairwiseComparisonCount, 0);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(result_output().Grid(), nullptr);
  ASSERT_EQ(host_.Messages().size(), 1u);
  const std::string text = host_.Messages()[0].text;
  EXPECT_EQ(text.substr(text.size() - 26), "\r\r No pairwise comparisons");
}

TEST_F(LinkageTest, ChiSquareBoundsAtAndAroundEveryLimit) {
  const struct {
    double alpha;
    float upper, lower;
  } cases[] = {{3.2e-9, 36, 35},        {3.29705e-9, 35, 25},  {5.7e-7, 35, 25},       {5.733e-7, 25, 17},
               {3.7e-5, 25, 17},        {3.738e-5, 17, 10.828f}, {0.000999, 17, 10.828f}, {0.001, 10.828f, 7.879f},
               {0.004999, 10.828f, 7.879f}, {0.005, 7.879f, 6.635f}, {0.00999, 7.879f, 6.635f}, {0.01, 6.635f, 5.024f},
               {0.02499, 6.635f, 5.024f}, {0.025, 5.024f, 3.841f}, {0.0499, 5.024f, 3.841f}, {0.05, 3.841f, 3.841f},
               {0.050000000000000044, 3.841f, 3.841f}, {0.5, 3.841f, 3.841f}};
  for (const auto& c : cases) {
    float lower = 0;
    EXPECT_EQ(ChiSquareCriticalForAlpha(c.alpha, lower), c.upper) << c.alpha;
    EXPECT_EQ(lower, c.lower) << c.alpha;
  }
  EXPECT_EQ(LdBonferroniLevel(1), 0.050000000000000044);
}

// The letter from the accurate far tail: X = 22 with 16290 pairs has the tail 2.73e-6 below the
// level 3.149e-6; the classical series would give no letter to 22 nor to 30.
TEST_F(LinkageTest, ChiSquareBonferroniLetter) {
  const struct {
    float x;
    std::int32_t pairs;
    bool letter;
  } cases[] = {{22.0f, 16290, true},  {21.5f, 16290, false}, {30.0f, 499500, true},
               {28.0f, 499500, false}, {35.5f, 20000000, true}, {10.0f, 15, true}, {7.0f, 15, false}};
  for (const auto& c : cases)
    EXPECT_EQ(IsChiSquareBonferroniSignificant(c.x, LdBonferroniLevel(c.pairs)), c.letter) << c.x << " " << c.pairs;
}

TEST_F(LinkageTest, MarksAndWhatTheyCount) {
  EXPECT_EQ(FormatLdFisherCell(0.0005f, true), "0.001***B");
  EXPECT_EQ(FormatLdFisherCell(0.05f, false), "0.050    ");
  EXPECT_EQ(FormatLdChiSquareCell(3.8414f, false), "3.841*  ");
  EXPECT_EQ(FormatLdChiSquareCell(12.5f, true), "12.500***B");
  // P = 0.05 exactly is not significant; with the chi-square, one pair of five per sample.
  ld_hooks.fisher = [](std::int32_t, std::int32_t, std::int32_t, std::int32_t, double&) { return 0.05f; };
  RunOn({"AAAAAGGGGG", "CCCCCTTTTT"}, 3);
  EXPECT_EQ(LdSignificantFisher, 0);
  EXPECT_EQ(LdSignificantChiSquare, 1);
  EXPECT_EQ(LdSignificantFlags(1), 1);
  EXPECT_EQ(Grid().Cell(1, 6), "0.050    ");
  EXPECT_EQ(Grid().Cell(1, 7), "10.000** B");
}

TEST_F(LinkageTest, FiveHundredBalancedSequencesGiveAChiSquareValue) {
  RunOn({std::string(250, 'A') + std::string(250, 'G'), std::string(250, 'C') + std::string(250, 'T')}, 3);
  EXPECT_EQ(AnalysisFailed, 0);
  EXPECT_EQ(Grid().Cell(1, 7), "500.000***B");
  EXPECT_EQ(Grid().Cell(1, 6), "0.000***B");
}

// Congruent adjacent pairs: S = 5 with congruent, not, congruent, congruent adjacent pairs.
TEST_F(LinkageTest, WallsStatisticsFromTheCongruentRuns) {
  const struct {
    std::vector<std::string> columns;
    const char *b, *q;
  } cases[] = {
      {{"AAGG", "CCTT"}, "1.0000", "1.0000"},
      {{"AAGG", "CTCT"}, "0.0000", "0.0000"},
      {{"AAGG", "CCTT", "AAGG"}, "1.0000", "1.0000"},
      {{"AAGG", "CCTT", "ACAC", "GTGT", "CACA"}, "0.7500", "1.0000"},
  };
  for (const auto& c : cases) {
    RunOn(c.columns);
    const auto lines = Lines(Text());
    EXPECT_EQ(lines.at(3), std::string(" Value of Wall's B: ") + c.b);
    EXPECT_EQ(lines.at(4), std::string(" Value of Wall's Q: ") + c.q);
  }
}

TEST_F(LinkageTest, SummaryBlockWithANegativeZZAndWithoutLegend) {
  // The adjacent pairs are independent, the outer pair complete: ZnS 1/3, Za 0.
  RunOn({"AAGG", "ACAC", "AAGG"});
  EXPECT_EQ(Text(),
            " Value of ZnS (Kelly 1997): 0.3333\r\n"
            " Value of Za (Tarsel et al. 2001): 0.0000\r\n"
            " Value of ZZ (Tarsel et al. 2001): -0.3333\r\n"
            " Value of Wall's B: 0.0000\r\n"
            " Value of Wall's Q: 0.0000\r\n"
            "\r\n"
            "\r\n"
            " ===== Regression Equation:  Y = a + bX  (X measured in kb) =====\r\n"
            "\r\n"
            "  |D| values:  Y = -0.2500 + 250.0000X   (3 points)\r\n"
            "  |D'| values:  Y = -1.0000 + 1000.0000X   (3 points)\r\n"
            "  r^2 values:  Y = -1.0000 + 1000.0000X   (3 points)\r\n");
  EXPECT_EQ(LdRegressionCoefficients(3, 0), 0.0);
  EXPECT_EQ(LdRegressionCoefficients(3, 1), 0.0);
  EXPECT_EQ(OutputHasGrid, 1);
}

TEST_F(LinkageTest, GridLayoutByTestChoice) {
  const struct {
    std::int16_t tests;
    long cols, width;
    std::vector<std::string> headers;
  } cases[] = {
      {0, 6, 5560, {"Site1", "Site2", "Dist", "D", "D'", "R"}},
      {1, 7, 6660, {"Site1", "Site2", "Dist", "D", "D'", "R", "Fisher"}},
      {2, 7, 7160, {"Site1", "Site2", "Dist", "D", "D'", "R", "Chi-sq"}},
      {3, 8, 8260, {"Site1", "Site2", "Dist", "D", "D'", "R", "Fisher", "Chi-sq"}},
  };
  const std::vector<std::string> six = {"AAGGGG", "CCCTTT", "AAAAGG", "GAGAGA", "TTCCTC", "ACCCCC"};
  for (const auto& c : cases) {
    RunOn(six, c.tests);
    const ResultGrid& g = Grid();
    EXPECT_EQ(g.cols, c.cols);
    EXPECT_EQ(g.width, c.width);
    EXPECT_EQ(g.cells[0], c.headers);
    EXPECT_EQ(g.rows, 20);  // 15 pairs, the last four rows empty
    EXPECT_EQ(g.scroll_bars, 0);
    EXPECT_EQ(g.fixed_cols, 2);
    EXPECT_EQ(g.Cell(16, 0), "");
    EXPECT_EQ(g.col_widths[0], 950);
    EXPECT_EQ(g.col_widths[3], 780);
    if (c.tests != 0) { EXPECT_EQ(g.col_widths.back(), c.tests == 1 ? 1100 : 1600); }
  }
  RunOn({"AAGGGGG", "CCCTTTT", "AAAAGGG", "GAGAGAG", "TTCCTCT", "ACCCCCC", "GGGGGAA"});
  EXPECT_EQ(Grid().rows, 22);
  EXPECT_EQ(Grid().scroll_bars, 2);
}

TEST_F(LinkageTest, GraphDataOfAGridRun) {
  RunOn({"AAAAAGGGGG", "CCCCTTTCCC", "AACCCCCCCC"}, 1);
  EXPECT_EQ(GraphPointCount, 3);
  EXPECT_EQ(GraphKind, 3);
  EXPECT_EQ(GraphData(1, 1), 1.0f);
  EXPECT_EQ(GraphData(2, 1), 0.05f);  // AB 4, Ab 1, aB 3, ab 2
  EXPECT_FLOAT_EQ(GraphData(6, 2), std::fabs(GraphData(2, 2)));
  EXPECT_FLOAT_EQ(GraphData(5, 2), GraphData(4, 2) * GraphData(4, 2));
  EXPECT_FLOAT_EQ(GraphData(7, 2), std::fabs(GraphData(3, 2)));
  EXPECT_EQ(LdSignificantFlags.Upper(), 3);
}

TEST_F(LinkageTest, RegressionText) {
  const auto sums = [](const std::vector<std::array<double, 3>>& points) {
    LdRegressionSums s;
    for (const auto& p : points) s.Add(p[0], p[1], p[2], p[1] * p[1]);
    return s;
  };
  ResetProgramState();
  LdRegressionCoefficients.ReDim(4, 1);
  EXPECT_EQ(FormatLdRegressionOnDistance(sums({{0.001, 0.2, 1}})), "");
  EXPECT_EQ(LdRegressionCoefficients(1, 1), 0.0);
  const std::string all_complete = FormatLdRegressionOnDistance(sums({{0.001, 0.2, 1}, {0.002, 0.1, 1}, {0.003, 0.3, 0.5}}));
  EXPECT_EQ(Lines(all_complete).size(), 7u);  // CR LF, title, empty line, three lines and the end
  EXPECT_EQ(all_complete.find("|D'|*"), std::string::npos);
  const std::string four = FormatLdRegressionOnDistance(sums({{0.001, 0.5, 0.5}, {0.002, 0.4, 0.4}, {0.004, 0.1, 0.1}}));
  // x 1, 2, 4 m, y 0.5, 0.4, 0.1: b = -6.3333e-4 / 4.6667e-6 = -135.7143, a = 0.3333 + 135.7143 x 0.0023333.
  EXPECT_NE(four.find("  |D| values:  Y = 0.6500 - 135.7143X   (3 points)\r\n"), std::string::npos) << four;
  EXPECT_NE(four.find("  |D'|* values:  Y = 0.6500 - 135.7143X   (3 points)\r\n"), std::string::npos) << four;
  EXPECT_NEAR(LdRegressionCoefficients(3, 1), -135.7143, 1e-4);
  const std::string rising = FormatLdRegressionOnDistance(sums({{0.001, 0.1, 0.5}, {0.002, 0.05, 0.6}, {0.003, 0.3, 0.7}}));
  EXPECT_NE(rising.find("  |D| values:  Y = -0.0500 + 100.0000X"), std::string::npos) << rising;
}

// A Fisher routine that fails at the third table: one message, the loop stops, no text, no grid.
TEST_F(LinkageTest, FisherFailureStopsThePairs) {
  int calls = 0;
  ld_hooks.fisher = [&](std::int32_t, std::int32_t, std::int32_t, std::int32_t, double&) {
    if (++calls == 3) {
      MsgBox("Error computing Fisher Exact test");
      AnalysisFailed = 1;
    }
    return 0.5f;
  };
  RunOn({"AAGGGGGG", "CCCTTTTT", "AAAAGGGG", "GAGAGAGA", "TTCCTCTT"}, 1);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Error computing Fisher Exact test"});
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(result_output().Grid(), nullptr);
  EXPECT_EQ(LogFactorialTableSize(), 2);
}

// Out of memory ends the run and the program goes on.
TEST_F(LinkageTest, OutOfMemoryEndsTheRunOnly) {
  ld_hooks.before_allocation = [] { throw std::bad_alloc(); };
  RunOn({"AAGG", "CCTT", "ACAC"}, 3);
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(LargeOutputDeclined, 1);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].text,
            "                  Out of memory\r\rThere is insufficient memory to complete the calculation. Try to "
            "reduce the number of programs running");
  EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Critical);
  EXPECT_EQ(Text(), "");
}

// 46342 entering sites overflow S(S - 1): "Internal Error" before any question.
TEST_F(LinkageTest, TooManySitesIsAnInternalError) {
  RunOn(std::vector<std::string>(46342, "AAGG"));
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].text, "Input data file: " + MainMenu().Caption("cambio(0)") + "\r\rInternal Error");
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(LargeOutputDeclined, 1);
}

// ZnS of 2,000 sites (1,999,000 pairs) against the mean of R^2 computed here with compensated
// summation: a single-precision running sum would move the fourth decimal.
TEST_F(LinkageTest, ZnSOfTwoThousandSites) {
  const int n = 16, sites = 2000;
  std::vector<std::string> columns;
  std::uint32_t seed = 12345;
  for (int s = 0; s < sites; ++s) {
    std::string c(n, 'A');
    c[1 + s % (n - 1)] = 'G';
    for (int q = 1; q < n; ++q) {
      seed = seed * 1103515245u + 12345u;
      if ((seed >> 16) % 7 == 0) c[static_cast<std::size_t>(q)] = 'G';
    }
    columns.push_back(c);
  }
  host_.QueueAnswer(MsgResult::No);
  RunOn(columns);
  ASSERT_EQ(PairwiseOutputMode, 2);
  EXPECT_EQ(GraphKind, 0);  // no graph data without the grid
  EXPECT_EQ(GraphPointCount, 0);
  std::vector<std::vector<int>> minor(sites, std::vector<int>(n));
  std::vector<int> m(sites);
  for (int s = 0; s < sites; ++s) {
    const char major = SiteVariantPair(s + 1)[0];
    for (int q = 0; q < n; ++q) m[static_cast<std::size_t>(s)] += minor[s][q] = columns[s][q] != major;
  }
  double sum = 0, carry = 0;
  for (int i = 0; i < sites; ++i)
    for (int j = i + 1; j < sites; ++j) {
      int both = 0;
      for (int q = 0; q < n; ++q) both += minor[i][q] & minor[j][q];
      const double pa = static_cast<double>(m[i]) / n, pb = static_cast<double>(m[j]) / n;
      const float d = static_cast<float>(static_cast<double>(both * n - m[i] * m[j]) / (n * n));
      const float r = static_cast<float>(d / std::sqrt((1 - pa) * pa * (1 - pb) * pb));
      const double y = static_cast<double>(r * r) - carry;
      const double t = sum + y;
      carry = (t - sum) - y;
      sum = t;
    }
  EXPECT_EQ(Lines(Text()).at(0), " Value of ZnS (Kelly 1997): " + Format(sum / 1999000, "0.0000"));
}

}  // namespace
}  // namespace velmo
