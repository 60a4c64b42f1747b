#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "coalescent/coalescent_state.hpp"
#include "coalescent/genealogy.hpp"
#include "coalescent/replicate_statistics.hpp"
#include "data/run_state.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

class ReplicateStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }

  // A sample from its rows ("0101" per sequence, one character per site).
  static void Sample(const std::vector<std::string>& rows) {
    const auto n = static_cast<std::int32_t>(rows.size());
    const auto s = static_cast<std::int32_t>(rows.empty() ? 0 : rows[0].size());
    CoalSampleSize = n;
    CoalPairCount = n * (n - 1) / 2.0;
    CoalReplicateS = s;
    CoalSampleMatrix.Reset(s, n);
    for (std::int32_t i = 0; i < n; ++i) {
      for (std::int32_t j = 1; j <= s; ++j) CoalSampleMatrix.At(j, i) = rows[i][j - 1] == '1' ? 1 : 0;
    }
    ComputeMatrixPairwiseDifferences(s);
  }
};

TEST_F(ReplicateStatisticsTest, HaplotypesAndRaggedness) {
  struct Case {
    std::vector<std::string> rows;
    std::int32_t h;
    double hd;
  };
  const Case cases[] = {
      {{"0110", "0110", "0110"}, 1, 0.0},
      {{"1000", "0100", "0010", "0001"}, 4, 1.0},
      {{"10", "10", "01", "00"}, 3, (1 - 0.25 - 0.0625 - 0.0625) * 4 / 3},
  };
  for (const Case& c : cases) {
    Sample(c.rows);
    std::int32_t h = 0;
    EXPECT_DOUBLE_EQ(HaplotypeDiversityFromLabels(MatrixHaplotypeLabels(CoalReplicateS), h), c.hd);
    EXPECT_EQ(h, c.h);
  }
  // n = 2 differing at 3 sites: x_3 = 1, r = 1 + 1.
  Sample({"111", "000"});
  BuildMismatchDistribution();
  EXPECT_EQ(CoalMismatchCounts.size(), 4U);
  EXPECT_EQ(ComputeRaggedness(), 2.0);
}

TEST_F(ReplicateStatisticsTest, LinkageStatistics) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::int32_t code;
    float expected;
  };
  const Case cases[] = {
      {"S 1 ZnS", {"1", "0", "0"}, kCoalZnS, kCoalUndefined},
      {"S 0 Za", {"", "", ""}, kCoalZa, kCoalUndefined},
      {"S 1 ZZ", {"1", "0", "0"}, kCoalZZ, kCoalUndefined},
      {"S 1 B", {"1", "0"}, kCoalWallB, kCoalUndefined},
      {"S 1 Q", {"1", "0"}, kCoalWallQ, kCoalUndefined},
      {"S 1 Rm", {"1", "0"}, kCoalRm, 0},
      {"complementary pair B", {"10", "01", "01"}, kCoalWallB, 1},
      {"complementary pair Q", {"10", "01", "01"}, kCoalWallQ, 1},
      // Congruent (1,2), (2,3), (4,5): 3 pairs in 2 runs.
      {"runs B", {"11100", "11111", "00011", "00000"}, kCoalWallB, 0.75F},
      {"runs Q", {"11100", "11111", "00011", "00000"}, kCoalWallQ, 1},
      // Identical columns at a frequency of exactly n/2: r = 1.
      {"half ZnS", {"11", "11", "00", "00"}, kCoalZnS, 1},
      {"half Za", {"11", "11", "00", "00"}, kCoalZa, 1},
      // r(1,2) = 1, r(1,3)^2 = r(2,3)^2 = 1/3: Za 2/3, ZnS 5/9.
      {"ZnS of three sites", {"110", "110", "001", "000"}, kCoalZnS, 5.0F / 9},
      {"Za of three sites", {"110", "110", "001", "000"}, kCoalZa, 2.0F / 3},
      {"ZZ of three sites", {"110", "110", "001", "000"}, kCoalZZ, 1.0F / 9},
  };
  for (const Case& c : cases) {
    Sample(c.rows);
    CoalStatisticCode = c.code;
    EXPECT_NEAR(ComputeReplicateLinkageStatistic(), c.expected, 1e-6) << c.what;
  }
  // A column at exactly n/2 marks its derived allele as the major one.
  Sample({"1", "1", "0", "0"});
  MarkMajorAlleleSites(1);
  EXPECT_EQ(CoalMajorAlleleMarks[1], 1);
}

// The literal interval removal: every interval that contains another goes; then each one still
// present removes the later ones starting strictly inside it.
float LiteralRm(std::int32_t s, std::int32_t n) {
  std::vector<std::pair<int, int>> all;
  for (int i = 1; i < s; ++i) {
    for (int j = i + 1; j <= s; ++j) {
      bool g[4] = {};
      for (int k = 0; k < n; ++k) g[CoalSampleMatrix.At(i, k) * 2 + CoalSampleMatrix.At(j, k)] = true;
      if (g[0] && g[1] && g[2] && g[3]) all.emplace_back(i, j);
    }
  }
  std::vector<std::pair<int, int>> kept;
  for (std::size_t a = 0; a < all.size(); ++a) {
    bool contains = false;
    for (std::size_t b = 0; b < all.size(); ++b) {
      if (a != b && all[a].first <= all[b].first && all[a].second >= all[b].second) contains = true;
    }
    if (!contains) kept.push_back(all[a]);
  }
  std::vector<bool> removed(kept.size(), false);
  for (std::size_t a = 0; a < kept.size(); ++a) {
    if (removed[a]) continue;
    for (std::size_t b = a + 1; b < kept.size(); ++b) {
      if (kept[a].first < kept[b].first && kept[b].first < kept[a].second) removed[b] = true;
    }
  }
  return static_cast<float>(std::count(removed.begin(), removed.end(), false));
}

TEST_F(ReplicateStatisticsTest, RmIntervals) {
  EXPECT_EQ(CountRmIntervals({{1, 3}, {2, 4}, {1, 4}}), 1);
  EXPECT_EQ(CountRmIntervals({{1, 3}, {3, 5}}), 2);
  EXPECT_EQ(CountRmIntervals({}), 0);
  // A hand-made sample through the dispatcher.
  Sample({"0000", "0101", "1010", "1111", "1001", "0110"});
  CoalStatisticCode = kCoalRm;
  EXPECT_EQ(LiteralRm(4, 6), ComputeReplicateLinkageStatistic());
  // Against the literal removal on random matrices.
  std::mt19937 rng(5);
  for (int rep = 0; rep < 300; ++rep) {
    const int n = 3 + static_cast<int>(rng() % 10);
    const int s = 2 + static_cast<int>(rng() % 25);
    std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(s), '0'));
    for (auto& row : rows) {
      for (char& c : row) c = rng() % 3 == 0 ? '1' : '0';
    }
    Sample(rows);
    ASSERT_EQ(ComputeSimulatedRm(s), LiteralRm(s, n)) << rep;
  }
  // 300 columns, the parities of distinct non-zero 9-bit masks over rows 0..511: every pair shows
  // the four gametes (44,850 pairs), and Rm is 299.
  std::vector<std::string> rows(512, std::string(300, '0'));
  for (int row = 0; row < 512; ++row) {
    for (int col = 0; col < 300; ++col) rows[row][col] = std::popcount(static_cast<unsigned>(row & (col + 1))) % 2 ? '1' : '0';
  }
  Sample(rows);
  EXPECT_EQ(ComputeSimulatedRm(300), 299);
}

TEST_F(ReplicateStatisticsTest, FrequencySpectrumTests) {
  RecordingHost host;
  double e1 = 0, e2 = 0, ud = 0, vd = 0, uf = 0, vf = 0;
  // S = 0: every test 0, no message.
  Sample({"", "", "", ""});
  double a1 = ComputeTajimaDConstants(4, e1, e2);
  EXPECT_EQ(ComputeSimulatedTajimaD(0, 0, a1, e1, e2), 0);
  EXPECT_EQ(ComputeSimulatedFuLiDStar(4, 0, a1, 1, 1), 0);
  EXPECT_EQ(ComputeSimulatedFayWuH(4, 0, 0), 0);
  EXPECT_EQ(ComputeSimulatedR2(4, 0, 0), 0);
  EXPECT_TRUE(host.Messages().empty());

  // n = 2: e1 = e2 = 0 and Tajima's D fails with its message.
  Sample({"1", "0"});
  a1 = ComputeTajimaDConstants(2, e1, e2);
  EXPECT_EQ(e1, 0);
  EXPECT_EQ(e2, 0);
  EXPECT_EQ(ComputeSimulatedTajimaD(CoalReplicatePi, 1, a1, e1, e2), 0);
  ASSERT_EQ(host.Messages().size(), 1U);
  EXPECT_EQ(host.Messages()[0].text, "Error computing Tajima's Test : ");
  EXPECT_EQ(host.Messages()[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(AnalysisFailed, 1);
  // R2 with n = 2: the sequence carrying the 1 is counted; U = (1, 0), k = 1: sqrt(0.25) / 1.
  EXPECT_DOUBLE_EQ(ComputeSimulatedR2(2, CoalReplicatePi, 1), 0.5);

  // n = 3: v(D*) rounds to 0, u(D*) is 0, D* fails.
  host.Clear();
  a1 = ComputeFuLiStarConstants(3, ud, vd, uf, vf);
  EXPECT_EQ(vd, 0);
  Sample({"1", "0", "0"});
  EXPECT_EQ(ComputeSimulatedFuLiDStar(3, 1, a1, ud, vd), 0);
  ASSERT_EQ(host.Messages().size(), 1U);
  EXPECT_EQ(host.Messages()[0].text, "Error computing Fu and Li's D* Test : ");

  // All singletons, n = 4, S = 4: eta_s = eta_e = S, theta_H = 2S / (n(n - 1)).
  Sample({"1000", "0100", "0010", "0001"});
  const double k = CoalReplicatePi;
  EXPECT_EQ(k, 2.0);
  EXPECT_DOUBLE_EQ(ComputeSimulatedFayWuH(4, k, 4), k - 8.0 / 12);
  a1 = ComputeFuLiOutgroupConstants(4, ud, vd, uf, vf);
  EXPECT_DOUBLE_EQ(ComputeSimulatedFuLiD(4, 4, a1, ud, vd), (4 - a1 * 4) / std::sqrt(ud * 4 + vd * 16));
  EXPECT_DOUBLE_EQ(ComputeSimulatedFuLiF(4, k, 4, uf, vf), (k - 4) / std::sqrt(uf * 4 + vf * 16));
  // A column at n - 1 is a singleton for D* and R2, not an external mutation, and adds 2(n-1)/n
  // to theta_H.
  Sample({"1", "1", "1", "0"});
  a1 = ComputeFuLiStarConstants(4, ud, vd, uf, vf);
  EXPECT_DOUBLE_EQ(ComputeSimulatedFuLiDStar(4, 1, a1, ud, vd), (1 / a1 - 0.75) / std::sqrt(ud + vd));
  a1 = ComputeFuLiOutgroupConstants(4, ud, vd, uf, vf);
  EXPECT_DOUBLE_EQ(ComputeSimulatedFuLiD(4, 1, a1, ud, vd), 1 / std::sqrt(ud + vd));
  EXPECT_DOUBLE_EQ(ComputeSimulatedFayWuH(4, CoalReplicatePi, 1), CoalReplicatePi - 2.0 * 9 / 12);
  // U = (0, 0, 0, 1), k = 0.5: sqrt(((3 x 0.0625) + 0.5625) / 4).
  EXPECT_DOUBLE_EQ(ComputeSimulatedR2(4, CoalReplicatePi, 1), std::sqrt((3 * 0.0625 + 0.5625) / 4));
}

}  // namespace
}  // namespace velmo
