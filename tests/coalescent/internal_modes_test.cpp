#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "coalescent/coalescent_run.hpp"
#include "coalescent/coalescent_state.hpp"
#include "coalescent/genealogy.hpp"
#include "coalescent/internal_modes.hpp"
#include "coalescent/replicate_statistics.hpp"
#include "coalescent/uniform_random.hpp"
#include "data/run_state.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

class InternalModesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }

  static void Sample(const std::vector<std::string>& rows) {
    const auto n = static_cast<std::int32_t>(rows.size());
    const auto s = static_cast<std::int32_t>(rows[0].size());
    CoalSampleSize = n;
    CoalPairCount = n * (n - 1) / 2.0;
    CoalReplicateS = s;
    CoalRecombinationMode = kCoalIntermediate;
    CoalSampleMatrix.Reset(s, n);
    for (std::int32_t i = 0; i < n; ++i) {
      for (std::int32_t j = 1; j <= s; ++j) CoalSampleMatrix.At(j, i) = rows[i][j - 1] == '1' ? 1 : 0;
    }
    ComputeMatrixPairwiseDifferences(s);
  }
  RecordingHost host_;
};

TEST_F(InternalModesTest, HaplotypeAndLinkageVariants) {
  // Rows: two of 000, one 100 (one step from 000), one 011.
  Sample({"000", "000", "100", "011"});
  const std::vector<std::int32_t> labels = MatrixHaplotypeLabels(3);
  struct Case {
    std::int16_t mode;
    double expected;
  };
  for (const Case& c : {Case{4, 2}, Case{41, 3}, Case{0, (1 - 0.25 - 0.0625 - 0.0625) * 4 / 3}}) {
    InternalMode = c.mode;
    EXPECT_DOUBLE_EQ(InternalHaplotypeValue(labels, (1 - 0.25 - 0.0625 - 0.0625) * 4 / 3), c.expected) << c.mode;
  }
  // Smax with a limit of 2: sites 2..3 hold 2 haplotypes (00, 11), any window with site 1 holds 3.
  InternalMode = 6;
  CoalHaplotypeLimit = 2;
  EXPECT_EQ(ComputeCoalescentSmax(3), 2);
  InternalMode = 0;
  // RnS and Ra with signed r: sites 2 and 3 identical (r = 1); site 1 against them r = -1/3.
  CoalStatisticCode = kCoalRnS;
  EXPECT_NEAR(ComputeReplicateLinkageStatistic(), 2.0 * (1 - 2.0 / 3) / 6, 1e-6);
  CoalStatisticCode = kCoalRa;
  EXPECT_NEAR(ComputeReplicateLinkageStatistic(), (-1.0 / 3 + 1) / 2, 1e-6);
}

// Tajima's D with missing data after a scripted draw: Int(25 x 0.36788) = 9 of the 5 x 5 cells
// (c = (site - 1) x n + sequence). Sites 1 to 3 keep 3 sequences or fewer and are left out; site 4
// keeps 4 (pi 2/3, theta 6/11), site 5 all 5 (pi 0.6, theta 0.48); n bar 4.5.
TEST_F(InternalModesTest, TajimaWithMissingData) {
  Sample({"10100", "10010", "01001", "01001", "10110"});
  const std::vector<double> cells{0, 1, 2, 5, 6, 7, 10, 11, 15};
  std::size_t next = 0;
  SetUniformDrawHook([&](std::int32_t&) { return (cells.at(next++) + 0.5) / 25; });
  const double dm = ComputeReplicateTajimaDm(5);
  EXPECT_EQ(next, cells.size());
  EXPECT_EQ(CoalMissingDataMatrix.At(1, 0), kCoalMissingCell);
  EXPECT_NEAR(dm, 1.7074256351952328, 1e-12);
  EXPECT_TRUE(host_.Messages().empty());
  // No kept site: 12345678.
  Sample({"1", "0", "0", "0"});
  next = 0;
  SetUniformDrawHook([&](std::int32_t&) { return 0.0; });
  EXPECT_EQ(ComputeReplicateTajimaDm(1), kCoalUndefined);
}

TEST_F(InternalModesTest, RescaledTimesAndAcceptance) {
  CoalSampleSize = 3;
  AllocateCoalescentGenealogy();
  CoalNodeTime = {0, 0, 0, 0.05, 1.1};
  RescaleTimesInternalMode();
  EXPECT_EQ(CoalNodeTime[3], 0.05);
  EXPECT_DOUBLE_EQ(CoalNodeTime[4], 0.1 + 1.0 * 0.1);
  // Acceptance: P(S; theta L / 2) / P(S; S) against the uniform.
  CoalFixedS = 4;
  CoalTheta = 11;
  SetUniformDrawHook([](std::int32_t&) { return 0.5; });
  EXPECT_TRUE(TestThetaAcceptanceInternalMode(8.0 / 11));    // mean 4: ratio 1
  EXPECT_FALSE(TestThetaAcceptanceInternalMode(40.0 / 11));  // mean 20: ratio far below 0.5
}

TEST_F(InternalModesTest, ReplicateHistogramAndList) {
  CoalescentRunRequest q;
  q.statistic_code = kCoalPi;
  q.n = 5;
  q.theta = 3;
  q.replicates = 5;
  q.seed = 4;
  ASSERT_FALSE(RunCoalescentSimulation(q).failed);
  const std::string report = ReportText;
  auto appended = [&](std::int16_t mode) {
    InternalOutputMode = mode;
    (void)RunCoalescentSimulation(q);
    EXPECT_EQ(ReportText.substr(0, report.size()), report);
    return ReportText.substr(report.size());
  };
  // The list: replicate, value, S and 0, one line each.
  const std::string list = appended(2);
  ASSERT_EQ(list.substr(0, 4), "\r\n\r\n");
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2 + 5);
  EXPECT_EQ(list.substr(4, 3), "1  ");
  EXPECT_EQ(list.substr(list.size() - 5), "  0\r\n");
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(CoalReplicateExtra[i], 0);
  // The histogram: 100 classes from the smallest value, counts adding up to 5.
  const std::string histogram = appended(1);
  EXPECT_EQ(std::count(histogram.begin(), histogram.end(), '\n'), 2 + 100);
  double min = 0, width = 0;
  const std::vector<std::int32_t> counts = BuildReplicateHistogram(min, width);
  ASSERT_EQ(counts.size(), 100U);
  std::int32_t total = 0;
  for (std::int32_t c : counts) total += c;
  EXPECT_EQ(total, 5);
  EXPECT_GE(counts[0], 1);
  EXPECT_GE(counts[99], 1);
}

TEST_F(InternalModesTest, PartitionNeedsEightSequences) {
  CoalescentRunRequest q;
  q.statistic_code = kCoalPi;
  q.n = 6;
  q.theta = 3;
  q.replicates = 5;
  q.seed = 4;
  InternalMode = 1;
  EXPECT_TRUE(RunCoalescentSimulation(q).failed);
  ASSERT_EQ(host_.Messages().size(), 1U);
  EXPECT_EQ(host_.Messages()[0].text, "Error in the Coalescent Module, PartIseqs Is > sample_size - 1 : ");
  EXPECT_EQ(AnalysisFailed, 1);
  // With n 10 every replicate has a 7 : 3 basal split.
  AnalysisFailed = 0;
  q.n = 10;
  EXPECT_FALSE(RunCoalescentSimulation(q).failed);
}

}  // namespace
}  // namespace velmo
