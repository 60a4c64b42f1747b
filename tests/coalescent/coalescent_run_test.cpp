#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "coalescent/coalescent_run.hpp"
#include "coalescent/coalescent_state.hpp"
#include "data/run_state.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

class CoalescentRunTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }

  static CoalescentRunRequest Request(std::int32_t code, std::int32_t n, double theta, std::int32_t replicates) {
    CoalescentRunRequest q;
    q.statistic_code = code;
    q.n = n;
    q.theta = theta;
    q.replicates = replicates;
    q.seed = 1;
    q.statistic_name = "S";
    q.results_title = "Results";
    q.probability_label = "P:";
    q.average_label = "Average:";
    return q;
  }
};

TEST_F(CoalescentRunTest, TailSizes) {
  struct Case {
    double percent;
    std::int32_t replicates, k;
  };
  for (const Case& c : {Case{95, 1, 1}, Case{95, 1000, 25}, Case{99, 1000, 4}, Case{100, 1000, 1}, Case{1, 50000, 24750}}) {
    CoalescentTails t;
    t.Allocate(c.percent, c.replicates);
    EXPECT_EQ(t.Size(), c.k) << c.percent << " " << c.replicates;
  }
}

// Limits from the valid values only: e = max(1, Int(valid x q)).
TEST_F(CoalescentRunTest, LimitsFromValidValues) {
  struct Case {
    std::int32_t valid;
    double lower, upper;  // values 1..valid, fed in a shuffled order
  };
  const Case cases[] = {
      {1000, 25, 976},  // no invalid replicate: the 25th smallest and largest
      {100, 2, 99},     // 900 invalid: e = Int(100 x 0.025) = 2
      {25, 1, 25},      // exactly k valid: the smallest and the largest
      {3, 1, 3},        // fewer than k
      {0, 0, 0},        // none
  };
  std::mt19937 rng(3);
  for (const Case& c : cases) {
    CoalescentTails t;
    t.Allocate(95, 1000);
    std::vector<double> v(static_cast<std::size_t>(c.valid));
    std::iota(v.begin(), v.end(), 1.0);
    std::shuffle(v.begin(), v.end(), rng);
    for (std::size_t i = 0; i < v.size(); ++i) t.Record(v[i], static_cast<std::int32_t>(i + 1));
    double lower = -1, upper = -1;
    t.Limits(c.valid, lower, upper);
    EXPECT_EQ(lower, c.lower) << c.valid;
    EXPECT_EQ(upper, c.upper) << c.valid;
  }
  // One replicate: both limits are its value.
  CoalescentTails one;
  one.Allocate(95, 1);
  one.Record(-0.7, 1);
  double lower = 0, upper = 0;
  one.Limits(1, lower, upper);
  EXPECT_EQ(lower, -0.7);
  EXPECT_EQ(upper, -0.7);
}

TEST_F(CoalescentRunTest, ProbabilityAndDeterminism) {
  RecordingHost host;
  CoalescentRunRequest q = Request(kCoalHaplotypes, 10, 5, 300);
  q.observed = 4;  // a value equal to the observed one counts
  const CoalescentRunResult a = RunCoalescentSimulation(q);
  const std::string report = ReportText;
  ASSERT_FALSE(a.failed);
  EXPECT_GT(a.probability, 0);
  EXPECT_LT(a.probability, 1);
  CoalescentRunRequest below = q;
  below.observed = 3.999;
  const CoalescentRunResult b = RunCoalescentSimulation(below);
  EXPECT_LT(b.probability, a.probability);
  const CoalescentRunResult again = RunCoalescentSimulation(q);
  EXPECT_EQ(again.lower_box, a.lower_box);
  EXPECT_EQ(again.probability_box, a.probability_box);
  EXPECT_EQ(ReportText, report);
  EXPECT_TRUE(host.Messages().empty());
  // One beep per run.
  EXPECT_EQ(std::count_if(host.events.begin(), host.events.end(), [](const HostEvent& e) { return e.kind == HostEvent::Beep; }), 3);
  // At most 101 gauge writes in a run.
  EXPECT_LE(host.GaugeValues().size(), 3U * 103U);
}

TEST_F(CoalescentRunTest, SeedZeroRunsWith111295) {
  RecordingHost host;
  CoalescentRunRequest q = Request(kCoalTajimaD, 10, 5, 20);
  q.seed = 0;
  const CoalescentRunResult zero = RunCoalescentSimulation(q);
  EXPECT_EQ(zero.seed, 111295);
  EXPECT_NE(ReportText.find("   Pseudorandom Number Seed: 111295\r\n"), std::string::npos);
  q.seed = 111295;
  EXPECT_EQ(RunCoalescentSimulation(q).average_box, zero.average_box);
}

// Raggedness and Pi draw the same samples: the average k is the same for both, over all
// replicates, and equals the Pi run's average, even though raggedness drops the replicates
// without differences.
TEST_F(CoalescentRunTest, AveragePiOverAllReplicates) {
  RecordingHost host;
  const CoalescentRunResult r = RunCoalescentSimulation(Request(kCoalRaggedness, 5, 0.3, 500));
  const CoalescentRunResult pi = RunCoalescentSimulation(Request(kCoalPi, 5, 0.3, 500));
  ASSERT_TRUE(r.show_effective);
  EXPECT_LT(r.effective_replicates, 500);
  EXPECT_EQ(r.average_pi, pi.average_pi);
  EXPECT_DOUBLE_EQ(pi.average_pi, pi.average);
  EXPECT_FALSE(pi.show_effective);
}

// In each recombination model raggedness fills the table of pairwise differences and Pi takes k
// from one pass without it: the same samples give the same average k to the last bit.
TEST_F(CoalescentRunTest, AveragePiWithAndWithoutThePairTable) {
  RecordingHost host;
  for (const std::int32_t mode : {kCoalNoRecombination, kCoalFreeRecombination, kCoalIntermediate}) {
    CoalescentRunRequest ragged = Request(kCoalRaggedness, 9, 3, 300);
    ragged.recombination_mode = mode;
    ragged.r = 6;
    ragged.sites = 400;
    CoalescentRunRequest pi = ragged;
    pi.statistic_code = kCoalPi;
    const CoalescentRunResult a = RunCoalescentSimulation(ragged);
    const CoalescentRunResult b = RunCoalescentSimulation(pi);
    ASSERT_FALSE(a.failed || b.failed) << mode;
    EXPECT_EQ(a.average_pi, b.average_pi) << mode;
    EXPECT_EQ(b.average, b.average_pi) << mode;
  }
}

// The recombination simulator keeps its arrays from one replicate to the next: a run gives the
// same numbers after runs of other sizes, and so do replicates after replicates of other sizes.
TEST_F(CoalescentRunTest, IntermediateRecombinationAfterOtherSizes) {
  RecordingHost host;
  auto intermediate = [](std::int32_t code, std::int32_t n, double r, std::int32_t sites) {
    CoalescentRunRequest q = Request(code, n, 6, 200);
    q.recombination_mode = kCoalIntermediate;
    q.r = r;
    q.sites = sites;
    q.seed = 5;
    return q;
  };
  const CoalescentRunRequest first = intermediate(kCoalZnS, 12, 15, 500);
  const CoalescentRunResult before = RunCoalescentSimulation(first);
  (void)RunCoalescentSimulation(intermediate(kCoalTajimaD, 40, 60, 3000));
  (void)RunCoalescentSimulation(intermediate(kCoalHd, 3, 2, 20));
  const CoalescentRunResult after = RunCoalescentSimulation(first);
  EXPECT_EQ(after.lower_box + after.upper_box + after.probability_box + after.average_box + after.pi_box,
            before.lower_box + before.upper_box + before.probability_box + before.average_box + before.pi_box);
  EXPECT_EQ(after.average, before.average);

  auto replicates = [](const CoalescentRunRequest& q) {
    CoalescentConstants constants;
    PrepareCoalescentRun(q, constants);
    std::vector<std::int32_t> cells;
    for (std::int32_t i = 0; i < 20; ++i) {
      SimulateCoalescentReplicate();
      for (std::int32_t site = 1; site <= CoalReplicateS; ++site)
        for (std::int32_t seq = 0; seq < q.n; ++seq) cells.push_back(CoalSampleMatrix.At(site, seq));
      cells.push_back(-1);
    }
    return cells;
  };
  const std::vector<std::int32_t> alone = replicates(first);
  (void)replicates(intermediate(kCoalZnS, 30, 80, 1000));
  (void)replicates(intermediate(kCoalZnS, 12, 15, 60));
  EXPECT_EQ(replicates(first), alone);
}

TEST_F(CoalescentRunTest, EveryReplicateInvalid) {
  RecordingHost host;
  const CoalescentRunResult r = RunCoalescentSimulation(Request(kCoalRaggedness, 4, 1e-9, 100));
  ASSERT_FALSE(r.failed);
  EXPECT_EQ(r.effective_replicates, 0);
  EXPECT_TRUE(r.show_effective);
  EXPECT_EQ(r.average, 0);
  EXPECT_EQ(r.probability, 0);
  EXPECT_EQ(r.lower_limit, 0);
  EXPECT_EQ(r.upper_limit, 0);
  EXPECT_NE(ReportText.find("   Effective Number of Replicates: 0\r\n"), std::string::npos);
}

// More than 32767 invalid replicates is an ordinary run.
TEST_F(CoalescentRunTest, ManyInvalidReplicates) {
  RecordingHost host;
  const CoalescentRunResult r = RunCoalescentSimulation(Request(kCoalZnS, 10, 0.1, 50000));
  ASSERT_FALSE(r.failed);
  EXPECT_GT(50000 - r.effective_replicates, 32767);
  EXPECT_TRUE(host.Messages().empty());
}

// More segregating sites than sites: the positions are drawn among S sites.
TEST_F(CoalescentRunTest, MoreSegregatingSitesThanSites) {
  RecordingHost host;
  CoalescentRunRequest fixed = Request(kCoalZa + kCoalFixedSOffset, 10, 1500, 3);
  EXPECT_FALSE(RunCoalescentSimulation(fixed).failed);
  CoalescentRunRequest one_site = Request(kCoalWallB, 10, 5, 50);
  one_site.sites = 1;  // intermediate recombination with R 0: no recombination over the sites given
  EXPECT_FALSE(RunCoalescentSimulation(one_site).failed);
  EXPECT_TRUE(host.Messages().empty());
}

TEST_F(CoalescentRunTest, ReportLines) {
  RecordingHost host;
  CoalescentRunRequest q = Request(kCoalFuLiD + kCoalFixedSOffset, 8, 20, 10);
  q.recombination_mode = kCoalIntermediate;
  q.r = 2.5;
  q.sites = 300;
  (void)RunCoalescentSimulation(q);
  for (const char* line : {"   Simulations given the number of segregating sites\r\n", "   Number of Segregating Sites: 20\r\n",
                           "   Recombination parameter: 2.5\r\n", "   Number of sites: 300\r\n",
                           "   Confidence Interval: 95.000\r\n"}) {
    EXPECT_NE(ReportText.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace velmo
