// Population Size Changes: the mismatch report on mm5 (figures worked by hand in the end-to-end
// test), the table lengths, the expansion formula's replacements and overflow, the expected
// variances beyond 32 bits, Sn(t) in its closed forms and against exact coefficients, the folded
// spectrum table, the cell masks and the table cap.
#include "analyses/polymorphism/size_changes.hpp"

#include <cmath>

#include "data/mismatch_counts.hpp"
#include "polymorphism_fixture.hpp"
#include "shell/run_helpers.hpp"
#include "stats/numeric.hpp"

namespace velmo {
namespace {

using test::Lines;

// Site 6 has a gap in the third sequence, which leaves nine net sites. Sites 1 to 4 split the
// sequences two against three, and site 5 is a singleton in the fifth. The ten pairs therefore
// differ at 0, 0, 1, 1, 4, 4, 4, 4, 5 and 5 sites: sum 28, k = 2.8 and Pi = 2.8 / 9 = 0.31111.
const std::vector<std::string> kMm5 = {"AAAACAGCCA", "AAAACCGCCA", "GGGGC-GCCA", "GGGGCAGCCA", "GGGGTAGCCA"};

class SizeChangesTest : public test::PolymorphismTest {
 protected:
  // Sets the model choices that the reports read. The three parameters are passed as text, so a
  // test can hand over "0" and see what the report makes of it. The defaults also apply when
  // growth is false.
  static void Model(bool growth, std::string initial = "2", std::string final_theta = "200", std::string tau = "5") {
    Form9Choice.CodingAndNoncoding = growth ? 1 : 0;
    Form9Choice.ThetaInitial = std::move(initial);
    Form9Choice.ThetaFinal = std::move(final_theta);
    Form9Choice.Tau = std::move(tau);
  }
  static std::string Value(const std::string& label) {
    for (const std::string& l : Lines(Text()))
      if (l.rfind(label, 0) == 0) return l.substr(label.size());
    return "<none>";
  }
  // The header row is included in the count. With no grid the result is -1, so a report that made
  // none fails the comparison instead of dereferencing null.
  static long GridRows() { return result_output().Grid() ? result_output().Grid()->rows : -1; }
};

TEST_F(SizeChangesTest, MismatchOnMm5) {
  test::OpenForRun(kMm5, 15);
  Model(false);
  ReportMismatchDistribution();
  ASSERT_EQ(AnalysisFailed, 0);
  // Several figures follow from k = 2.8 and the observed variance 37.6 / 9 = 4.1778. Theta Initial
  // is sqrt(4.1778 - 2.8) = 1.174, and Tau is 2.8 - 1.174 = 1.626. Raggedness sums the squared
  // steps between neighbouring classes: 0.04 + 0.16 + 0.04 + 0.04 = 0.28.
  const std::pair<const char*, const char*> lines[] = {
      {"    Nucleotide diversity, Pi: ", "0.31111"},
      {"    Average Number of Pairwise Differences, k: ", "2.800"},
      {"    Observed variance of k: ", "4.1778"},
      {"    Observed C.V. of k: ", "0.7665"},
      {"    Raggedness statistic r: ", "0.2800"},
      {"    Mean Absolute Error, MAE: ", "0.6570"},
      {"    Quillet and Tarsel, R2 statistic: ", "0.2530"},
      {"    Expected Total variance of k (no recombination), V(k): ", "3.128"},
      {"       Expected C.V. of k (no recombination): ", "0.6316"},
      {"    Expected Stochastic variance of k (no recombination), Vst(k): ", "1.980"},
      {"    Expected Sampling variance of k (no recombination), Vs(k): ", "1.147"},
      {"    Expected Total variance of k (free recombination), V(k): ", "1.400"},
      {"       Expected C.V. of k (free recombination): ", "0.4226"},
      {"    Expected Stochastic variance of k (free recombination), Vst(k): ", "0.933"},
      {"    Expected Sampling variance of k (free recombination), Vs(k): ", "0.467"},
      {"    Estimate of Theta Initial: ", "1.174"},
      {"    Estimate of Tau: ", "1.626"},
  };
  for (const auto& [label, value] : lines) EXPECT_EQ(Value(label), value) << label;
  // The largest difference, 5, plus 10.
  EXPECT_EQ(AuxResultCount, 15);
  EXPECT_EQ(GridRows(), 22);  // classes 0 to 20 under the header
  EXPECT_EQ(GraphPointCount, 20);
  EXPECT_EQ(GraphKind, 15);
  // Class frequencies over ten pairs: two pairs each at 0, 1 and 5 differences and four pairs at
  // 4. The zero at class 6 checks that the series goes on past the largest difference.
  const std::vector<float> observed = {0.2f, 0.2f, 0, 0, 0.4f, 0.2f, 0};
  for (std::size_t d = 0; d < observed.size(); ++d) EXPECT_FLOAT_EQ(GraphData(1, static_cast<long>(d)), observed[d]) << d;
  EXPECT_EQ(EstimatedThetaFinal, 1000);
  EXPECT_EQ(AnalysisTitles(15), "Pairwise No. of Differences");

  Model(true);
  ReportMismatchDistribution();
  ASSERT_EQ(AnalysisFailed, 0);
  EXPECT_EQ(GridRows(), 32);  // 25 + 5: classes 0 to 30
  EXPECT_EQ(Value("    Tau = 2ut: "), "5.000");
}

TEST_F(SizeChangesTest, TableLengthsAndExpansion) {
  // Two sequences: one pair, variance 0.
  test::OpenForRun({"AAAAAA", "AAACCC"}, 15);
  // The single pair differs at three sites, so k = 3 with variance 0. No excess of variance over k
  // is left for Theta Initial, which is estimated as 0, and Tau takes the whole of k. The model's
  // own Theta Initial of 0 is a separate value, which the report replaces by a tiny positive one.
  Model(true, "0", "1000", "150");
  ReportMismatchDistribution();
  ASSERT_EQ(AnalysisFailed, 0);
  EXPECT_EQ(ObservedVarianceOfK, 0);
  EXPECT_EQ(EstimatedThetaInitial, 0);
  EXPECT_EQ(EstimatedTau, 3);
  EXPECT_EQ(GridRows(), 177);  // classes 0 to 175
  EXPECT_EQ(ExpansionThetaInitial, 0.0000001);
  EXPECT_EQ(Value("    Theta Initial: "), "0.000");

  Model(true, "2", "200", "0");
  ReportMismatchDistribution();
  EXPECT_EQ(AnalysisFailed, 0);
  EXPECT_EQ(ExpansionTau, 0.0000001);

  // Earlier messages are dropped so that the count below covers the overflow alone.
  host_.Clear();
  Model(true, "2", "200", "5000");
  ReportMismatchDistribution();
  EXPECT_EQ(AnalysisFailed, 1);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].text, "Error in Expansion Module. Value too big !");
}

TEST_F(SizeChangesTest, LargestDifferenceSetsTheTable) {
  // The two identical sequences give a pair with 0 differences, and the third differs from both at
  // the same number of sites. For 15 changes the classes run from 0 to 15 + 10 = 25, which makes
  // 27 rows with the header. For 3 changes the sum is only 13, yet the table still has classes 0
  // to 20.
  for (const auto& [changed, rows] : std::vector<std::pair<int, long>>{{3, 22}, {15, 27}}) {
    std::string b(40, 'A');
    for (int s = 0; s < changed; ++s) b[static_cast<std::size_t>(s)] = 'C';
    test::OpenForRun({std::string(40, 'A'), std::string(40, 'A'), b}, 15);
    Model(false);
    ReportMismatchDistribution();
    EXPECT_EQ(AuxResultCount, changed + 10);
    // k = 2 d / 3: F_25(k) is far below 0.01 for d = 15.
    EXPECT_EQ(GridRows(), rows) << changed;
  }
}

TEST_F(SizeChangesTest, NoPolymorphismAtGapSitesOnly) {
  // Sites 2 and 3 do show different bases, but each also has a gap or missing data in some
  // sequence. Sites 1 and 4 are invariable, so nothing polymorphic remains.
  test::OpenForRun({"AC-T", "AG?T", "A-AT"}, 15);
  host_.Clear();
  ReportMismatchDistribution();
  EXPECT_EQ(AnalysisFailed, 1);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].text, "Input data file: /data/test.fas\r\n\r\nNo polymorphisms in the data !\r\n"
                                      "Can't compute the pairwise number of differences.");
  // The failing report leaves the result text empty, without a partial heading.
  EXPECT_EQ(Text(), "");
}

TEST_F(SizeChangesTest, ExpectedVariancesDoNotOverflowLargeSamples) {
  // 11 x 14000 x 14000 is 2,156,000,000, above the 32-bit signed limit of 2,147,483,647. An
  // integer product in the formula would wrap round here, so the expected value below is built
  // from doubles.
  const ExpectedKVariances v = ComputeExpectedKVariancesNoRecombination(14000, 2.0);
  const double d = 11.0 * 14000 * 14000 - 7.0 * 14000 + 6;
  EXPECT_DOUBLE_EQ(v.total, (3.0 * 14000 * 14001 * 2 + 2.0 * (14000.0 * 14000 + 14000 + 3) * 4) / d);
  EXPECT_GT(v.sampling, 0);
}

// The checks rest on Sn(t) = a1 ThetaFinal + (ThetaInitial - ThetaFinal) x sum of c_i exp(-(t / 2)
// i (2i - 1)). The coefficients c_i add up to a1(n); for n = 5 they are 2 + 1/12 = 25/12.
TEST_F(SizeChangesTest, SnClosedForms) {
  SizeChangeThetaInitial = 2;
  SizeChangeThetaFinal = 5;
  // At t = 0 every exponential is 1, the sum equals a1, and ThetaFinal cancels out.
  EXPECT_FLOAT_EQ(ComputeExpectedSegregatingSitesSn(0, 10), ComputeHarmonicA1(10) * 2.0f);
  EXPECT_NEAR(ComputeExpectedSegregatingSitesSn(10, 2), 5 + (2 - 5) * std::exp(-5.0), 1e-6);
  // n = 3: one coefficient, 1.5 = a1(3); n = 5: 2 and 1/12.
  EXPECT_NEAR(ComputeExpectedSegregatingSitesSn(0.6, 3), 1.5 * 5 + (2 - 5) * 1.5 * std::exp(-0.3), 1e-5);
  EXPECT_NEAR(ComputeExpectedSegregatingSitesSn(0.6, 5),
              25.0 / 12 * 5 + (2 - 5) * (2 * std::exp(-0.3) + std::exp(-1.8) / 12), 1e-5);
  SizeChangeThetaFinal = 2;
  // With equal thetas the difference is 0, so the result no longer depends on t.
  EXPECT_FLOAT_EQ(ComputeExpectedSegregatingSitesSn(3, 40), ComputeHarmonicA1(40) * 2.0f);
  SizeChangeThetaFinal = 0;  // accepted here
  EXPECT_GT(ComputeExpectedSegregatingSitesSn(0.6, 5), 0);
}

// The coefficients (4i - 1)(n - 1)! n! / ((n - 2i)! (n + 2i - 1)! i (2i - 1)) as exact products of
// rationals (in long double, each factor exact), against the single-precision log sums, up to n = 100.
TEST_F(SizeChangesTest, SnAgainstExactCoefficients) {
  // Thetas of 1 and 0 remove the a1 term and leave the bare sum of coefficients times
  // exponentials, so an error in a coefficient cannot hide behind a larger term.
  SizeChangeThetaInitial = 1;
  SizeChangeThetaFinal = 0;
  for (int n : {4, 10, 37, 100}) {
    for (double t : {0.2, 0.6, 2.0}) {
      long double sum = 0;
      // The factorial (n - 2i)! needs 2i <= n, hence n / 2 terms, rounded down for odd n. For n =
      // 5 and i = 1 the product is 3 x 4 / 6 = 2.
      for (int i = 1; i <= n / 2; ++i) {
        long double c = (4.0L * i - 1) / (static_cast<long double>(i) * (2 * i - 1));
        // (n - 1)! n! / ((n - 2i)! (n + 2i - 1)!) = prod_{j=n-2i+1}^{n-1} j / prod_{j=n+1}^{n+2i-1} j
        for (int j = n - 2 * i + 1; j <= n - 1; ++j) c *= j;
        for (int j = n + 1; j <= n + 2 * i - 1; ++j) c /= j;
        sum += c * std::exp(-(t / 2) * i * (2 * i - 1));
      }
      const double sn = ComputeExpectedSegregatingSitesSn(t, n);
      EXPECT_NEAR(sn / static_cast<double>(sum), 1.0, 1e-4) << n << " " << t;
    }
  }
}

TEST_F(SizeChangesTest, SegregatingSitesTables) {
  test::OpenForRun(kMm5, 15);
  Model(false);
  ReportSegregatingSitesAfterSizeChange();
  ASSERT_EQ(AnalysisFailed, 0);
  // Minor counts 1 and 2: observed 1/5 and 4/5 against (1/4 + 1) / a1(5) and (1/3 + 1/2) / a1(5).
  EXPECT_EQ(result_output().Grid()->Cell(1, 1), "0.20000   ");
  EXPECT_EQ(result_output().Grid()->Cell(2, 1), "0.80000   ");
  EXPECT_EQ(result_output().Grid()->Cell(1, 2), "0.60000");
  EXPECT_EQ(result_output().Grid()->Cell(2, 2), "0.40000");
  EXPECT_EQ(AnalysisTitles(15), "Segregating Sites");

  Model(true, "0", "1", "0.6");
  ReportSegregatingSitesAfterSizeChange();
  ASSERT_EQ(AnalysisFailed, 0);
  // Worked by hand: 25/12 - (2 exp(-0.3) + exp(-1.8) / 12) = 0.588, and divided by a1(5) it is
  // 0.282. For two sequences the value is 1 - exp(-0.3) = 0.259.
  EXPECT_EQ(Value(" Expected Number of Segregating sites among 5 sequences, Sn(t): "), "0.588");
  EXPECT_EQ(Value("      Value of Sn(t)/a1 : "), "0.282");
  EXPECT_EQ(Value(" Expected Number of Segregating sites among 2 sequences, S2(t): "), "0.259");
  EXPECT_EQ(GridRows(), 21);
  EXPECT_EQ(result_output().Grid()->Cell(1, 0), "  0.0       ");
  EXPECT_EQ(result_output().Grid()->Cell(19, 0), " 10.0       ");
  std::size_t rows = 0;
  for (const std::string& l : Lines(Text()))
    if (l.find('\t') != std::string::npos) ++rows;
  EXPECT_EQ(rows, 13u);  // the heading and twelve sample sizes
}

// The expected share of minor count i adds the terms 1 / i and 1 / (n - i). For even n the last
// class has i = n - i, so both terms are the same one and the sum must be halved. For n = 8 that
// is (1/4 + 1/4) / 2 = 1/4 before division by a1, while n = 7 keeps 1/4 + 1/3.
TEST_F(SizeChangesTest, FoldedSpectrumRowsAndHalving) {
  for (int n : {7, 8, 9, 10}) {
    std::vector<std::string> rows(static_cast<std::size_t>(n), "AAAA");
    rows[0] = "CAAA";
    test::OpenForRun(rows, 15);
    Model(false);
    ReportSegregatingSitesAfterSizeChange();
    const float a1 = ComputeHarmonicA1(n);
    const long last = n / 2;
    const float expected = static_cast<float>(static_cast<float>(1.0 / (n - last) + 1.0 / last) / a1);
    EXPECT_FLOAT_EQ(GraphData(2, last), n % 2 == 0 ? expected / 2 : expected) << n;
    EXPECT_EQ(GraphPointCount, last);
  }
}

TEST_F(SizeChangesTest, CellMasksAndTheTableCap) {
  // The decimals shrink as the integer part grows, so these cells all stay seven characters wide.
  EXPECT_EQ(FormatTableValue(0.5), "0.50000");
  EXPECT_EQ(FormatTableValue(12.5), "12.5000");
  EXPECT_EQ(FormatTableValue(123.4), "123.400");
  test::OpenForRun(kMm5, 15);
  // The state that a full run would leave is set by hand, so the table's size can be chosen
  // without an alignment that large.
  AnalysisSampleSize = 5;
  AnalysisOptionB = 11;
  MismatchCounts.ReDim(16351);
  RegionDiversitySum = 2.8;
  host_.Clear();
  ShowMismatchTable(16351);
  EXPECT_EQ(AnalysisFailed, 1);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].text, "Output too big to be displayed on the screen !\r\n\r\nThere are 16351rows !");
  // Reset so that the check below sees the outcome of the second call only. 16350 is the largest
  // length accepted: classes 0 to 16350 and the header make 16352 rows.
  AnalysisFailed = 0;
  MismatchCounts.ReDim(16350);
  ShowMismatchTable(16350);
  EXPECT_EQ(AnalysisFailed, 0);
  EXPECT_EQ(GridRows(), 16352);
}

}  // namespace
}  // namespace velmo
