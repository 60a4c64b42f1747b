// The sampling variance of Pi and Pi with the Jukes and Cantor correction, over the one pass of
// pairwise differences.
#include "analyses/polymorphism/pairwise.hpp"

#include <random>

#include "analyses/polymorphism/summary.hpp"
#include "polymorphism_fixture.hpp"

namespace velmo {
namespace {

using test::Alignment;
using test::Change;
using test::Lines;
using test::OpenForRun;

class PairwiseTest : public test::PolymorphismTest {
 protected:
  // The summary, then the variance step alone; returns its two lines.
  std::vector<std::string> VarianceLines(const std::vector<std::string>& rows) {
    OpenForRun(rows, 2);
    WritePolymorphismSummary();
    const std::size_t before = Lines(Text()).size();
    PairwisePass pass(false, NetSites);
    ComputePiSamplingVariance(pass);
    const auto lines = Lines(Text());
    return {lines.begin() + static_cast<long>(before), lines.end()};
  }
};

TEST_F(PairwiseTest, SamplingVarianceOfTheThreeSmallSets) {
  // Two sequences of 100 sites differing at 5: V = Pi^2 / 4.
  std::vector<Change> five;
  for (int s = 1; s <= 5; ++s) five.push_back({2, s * 10, 'A' == "ACGT"[(s * 10 - 1) % 4] ? 'C' : 'A'});
  EXPECT_EQ(VarianceLines(Alignment(2, 100, five)),
            (std::vector<std::string>{"    Sampling variance of Pi: 0.0006250", "       Standard deviation of Pi: 0.02500"}));
  // Three sequences of 10 net sites, every pair differing at one site (a three-variant site), and
  // an 11th site of class 5 where all three differ: V = 2/2700.
  EXPECT_EQ(VarianceLines(Alignment(3, 11, {{2, 1, 'C'}, {3, 1, 'G'}, {1, 11, '-'}, {2, 11, 'A'}})),
            (std::vector<std::string>{"    Sampling variance of Pi: 0.0007407", "       Standard deviation of Pi: 0.02722"}));
  // Four sequences, 1 = 2 and 3 = 4, the other pairs differing at one of 10 net sites.
  EXPECT_EQ(VarianceLines(Alignment(4, 11, {{3, 1, 'C'}, {4, 1, 'C'}, {4, 11, '?'}, {1, 11, 'T'}})),
            (std::vector<std::string>{"    Sampling variance of Pi: 0.0004167", "       Standard deviation of Pi: 0.02041"}));
  EXPECT_EQ(AnalysisFailed, 0);
  EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(PairwiseTest, SumsEqualThePlainPairwiseCount) {
  // Random gapped data: the pass's sums against d(i, j) counted pair by pair over the region.
  std::mt19937 rng(7);
  std::vector<std::string> rows(23, std::string(60, 'A'));
  for (auto& r : rows)
    for (char& c : r) c = rng() % 60 == 0 ? "-?"[rng() % 2] : "ACGTAAAA"[rng() % 8];
  OpenForRun(rows, 2);
  RegionStart = 4;
  RegionEnd = 57;
  const std::int32_t n = Set1SequenceCount;
  unsigned long long t = 0, q = 0, r = 0;
  std::vector<unsigned long long> row(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i < n; ++i)
    for (int j = i + 1; j <= n; ++j) {
      unsigned long long d = 0;
      for (int s = RegionStart; s <= RegionEnd; ++s)
        if (SiteClassSet1(s) != 0 && SiteClassSet1(s) != 5 && Set1Matrix(s, i) != Set1Matrix(s, j)) ++d;
      t += d;
      q += d * d;
      row[static_cast<std::size_t>(i)] += d;
      row[static_cast<std::size_t>(j)] += d;
    }
  for (auto x : row) r += x * x;
  const PairwiseDifferenceSums sums = SumPairwiseDifferences(false, 10);
  EXPECT_EQ(static_cast<unsigned long long>(sums.total), t);
  EXPECT_EQ(static_cast<unsigned long long>(sums.squares), q);
  EXPECT_EQ(static_cast<unsigned long long>(sums.row_squares), r);
  EXPECT_GT(t, 0u);
  EXPECT_EQ(host_.GaugeValues().back(), 100);
}

TEST_F(PairwiseTest, ThirteenHundredSequencesGiveBothLines) {
  // 1300^3 passes the 32-bit range; the products are formed wide enough, so the lines appear.
  std::vector<Change> changes;
  for (int q = 1; q <= 1300; q += 3) changes.push_back({q, 1 + q % 7, 'T'});
  const auto lines = VarianceLines(Alignment(1300, 8, changes));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("    Sampling variance of Pi: 0.", 0), 0u);
  EXPECT_EQ(AnalysisFailed, 0);
  EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(PairwiseTest, JukesCantor) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    const char* line;
  };
  auto differing = [](int count) {
    std::vector<Change> c;
    for (int s = 1; s <= count; ++s) c.push_back({2, s, "ACGT"[(s - 1) % 4] == 'A' ? 'C' : 'A'});
    return Alignment(2, 100, c);
  };
  const Case cases[] = {
      {"identical", Alignment(5, 40, {}), " Nucleotide diversity (Jukes and Cantor), Pi(JC): 0.00000"},
      {"10 of 100", differing(10), " Nucleotide diversity (Jukes and Cantor), Pi(JC): 0.10733"},
      // Saturated: q = 4 x 75 / 300 = 1 cannot be corrected; no pair is left, so no value.
      {"75 of 100", differing(75), " Nucleotide diversity (Jukes and Cantor), Pi(JC): n.a."},
      // A difference at a class-5 site never counts: 10 of 100 net sites again.
      {"class 5", [&] {
         auto rows = differing(10);
         for (auto& r : rows) r += "A";
         rows[0].back() = '-';
         rows[1].back() = 'C';
         return rows;
       }(),
       " Nucleotide diversity (Jukes and Cantor), Pi(JC): 0.10733"},
  };
  for (const Case& c : cases) {
    OpenForRun(c.rows, 2);
    WritePolymorphismSummary();
    PairwisePass pass(true, NetSites);
    EXPECT_EQ(FormatPiJukesCantorLine(ComputePiJukesCantor(pass)), "\r\n" + std::string(c.line)) << c.what;
  }
  EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(PairwiseTest, OnePassServesBothSteps) {
  OpenForRun(Alignment(6, 30, {{1, 3, 'T'}, {2, 3, 'T'}, {4, 9, 'A'}}), 2);
  WritePolymorphismSummary();
  PairwisePass pass(true, NetSites);
  ComputePiSamplingVariance(pass);
  host_.Clear();
  (void)ComputePiJukesCantor(pass);
  EXPECT_TRUE(host_.GaugeValues().empty());  // the second step found the sums made
}

TEST_F(PairwiseTest, FailuresKeepTheirOwnRules) {
  OpenForRun(Alignment(3, 10, {{1, 1, 'T'}}), 2);
  WritePolymorphismSummary();
  const std::string before = Text();
  // Net sites 0 (never passed by the run) divides by zero: the failure message of each step.
  NetSites = 0;
  PairwisePass pass(true, 0);
  ComputePiSamplingVariance(pass);
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(AnalysisFailed, 1);
  const auto value = ComputePiJukesCantor(pass);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(*value, 0.0);
  const auto messages = host_.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "Error computing the sampling variance of Pi");
  EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(messages[1].text, "Error computing Nucleotide Diversity with Jukes and Cantor correction");
}

}  // namespace
}  // namespace velmo
