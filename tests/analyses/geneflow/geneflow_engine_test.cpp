// The gene-flow engine on small inputs: the sequence stages, the captions and gauge of a run, and
// the run order.
#include "analyses/geneflow/geneflow_engine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analyses/geneflow/geneflow_entry.hpp"
#include "analyses/geneflow/geneflow_fixture.hpp"

namespace velmo {
namespace {

using test::EngineRun;
using test::Matrix;
using test::Populations;

TEST(GeneFlowSequenceStagesTest, SegregatingSitesAndS) {
  struct Case {
    std::vector<std::string> rows;  // one site
    std::int16_t gaps;
    double listed, s1, s2;
  } cases[] = {
      {{"A", "A", "G", "G"}, 1, 1, 0, 0},  // only between the populations
      {{"A", "G", "A", "A"}, 1, 1, 1, 0},
      {{"A", "A", "A", "-"}, 2, 1, 0, 1},  // the gap a fifth state
      {{"A", "A", "A", "A"}, 2, 0, 0, 0},
      {{"A", "A", "A", "-"}, 3, 1, 0, 0},  // one nucleotide among the members without a gap
      {{"A", "A", "G", "-"}, 3, 1, 0, 0},
      {{"A", "G", "C", "-"}, 3, 1, 1, 0},
  };
  for (const Case& c : cases) {
    GeneFlow_class e;
    PopulationArray p = Populations({2, 2});
    test::RecordingProgress progress;
    const std::int32_t seed = 1;
    // A second site keeps the sample polymorphic so that the run always reaches the statistics.
    std::vector<std::string> rows = c.rows;
    const char* extra[] = {"A", "C", "G", "T"};
    for (std::size_t k = 0; k < rows.size(); ++k) rows[k] += extra[k];
    ASSERT_EQ(e.GENEFLOW(c.gaps, 2, Matrix(rows), p, 1, seed, progress), 0);
    EXPECT_EQ(e.getPS(), c.listed + 1) << c.rows[0] << c.rows[1] << c.rows[2] << c.rows[3] << " mode " << c.gaps;
    EXPECT_EQ(p[1].S(), c.s1 + 1);
    EXPECT_EQ(p[2].S(), c.s2 + 1);
  }
}

TEST(GeneFlowSequenceStagesTest, HaplotypesDifferencesAndRanks) {
  // Sequences 1 and 3 alike, 2 two sites away from both.
  EngineRun a({"AAA", "GGA", "AAA", "AAT"}, {2, 2});
  ASSERT_EQ(a.status, 0);
  const PairwiseData& d = a.engine.Pairs();
  EXPECT_EQ(d.HaplotypeOfSequence(1), 1);
  EXPECT_EQ(d.HaplotypeOfSequence(2), 2);
  EXPECT_EQ(d.HaplotypeOfSequence(3), 1);
  EXPECT_EQ(d.HaplotypeRepresentative(2), 2);
  EXPECT_EQ(d.Differences(1, 2), 2);
  EXPECT_EQ(d.Differences(2, 3), 2);
  EXPECT_EQ(d.Differences(1, 3), 0);

  // Pair differences 0, 1, 1, 3, 3, 3 take the mid-ranks 0, 1.5, 1.5, 4, 4, 4.
  EngineRun b({"AAA", "AAA", "GAA", "TCC"}, {2, 2});
  const PairwiseData& r = b.engine.Pairs();
  const struct {
    long x, y;
    double rank;
  } ranks[] = {{1, 2, 0}, {1, 3, 1.5}, {2, 3, 1.5}, {1, 4, 4}, {2, 4, 4}, {3, 4, 4}, {4, 4, 0}};
  for (const auto& c : ranks) {
    EXPECT_EQ(r.DifferenceRank(c.x, c.y), c.rank) << c.x << "," << c.y;
    EXPECT_EQ(r.DifferenceRank(c.y, c.x), c.rank);
    EXPECT_EQ(r.LogDifferenceRank(c.x, c.y), c.x == c.y ? 0.0 : std::log(1 + c.rank));
  }
  EXPECT_EQ(r.LogDifferences(1, 4), std::log(4.0));

  // Gap mode 3: sequences that differ only where one has a gap are two haplotypes at distance 0.
  EngineRun g({"A-G", "AAG", "CCG", "CCT"}, {2, 2}, 3);
  ASSERT_EQ(g.status, 0);
  EXPECT_EQ(g.engine.nhap(), 4);
  EXPECT_EQ(g.engine.Pairs().Differences(1, 2), 0);
  EXPECT_EQ(g.engine.Pairs().LogDifferences(1, 2), 0);
  EXPECT_NE(g.engine.Pairs().HaplotypeOfSequence(1), g.engine.Pairs().HaplotypeOfSequence(2));
}

// Every caption of a run counts the stages the run goes through, without a gap: five without the
// permutation test, six with it.
TEST(GeneFlowSequenceStagesTest, CaptionsCountTheStages) {
  const struct {
    double nperm;
    std::vector<std::string> captions;
  } cases[] = {
      {1,
       {"Computing Gene Flow (1/5) ...", "Computing Gene Flow (2/5) ...", "Computing Gene Flow (3/5) ...",
        "Computing Gene Flow (4/5) ...", "Computing Gene Flow (5/5) ..."}},
      {3,
       {"Computing Gene Flow (1/6) ...", "Computing Gene Flow (2/6) ...", "Computing Gene Flow (3/6) ...",
        "Computing Gene Flow (4/6) ...", "Computing Gene Flow (5/6) ...", "Computing Gene Flow (6/6) ..."}},
  };
  for (const auto& c : cases) {
    GeneFlow_class e;
    e.Ran1 = NewRan1();
    PopulationArray p = Populations({3, 3});
    test::RecordingProgress progress;
    const std::int32_t seed = -111295;
    ASSERT_EQ(e.GENEFLOW(1, 6, Matrix(test::StarRows()), p, c.nperm, seed, progress), 0);
    EXPECT_EQ(progress.captions, c.captions);
    EXPECT_EQ(progress.percent, 100);
  }
  // A second call of the stages on a used engine does nothing and fails.
  EngineRun one(test::StarRows(), {3, 3});
  PopulationArray p = Populations({3, 3});
  EXPECT_EQ(one.engine.RunGeneFlowSequenceStages(Matrix(test::StarRows()), p), -2);
  EXPECT_EQ(p[1].S(), 0);
}

// Differences beyond what a byte or two bytes hold are kept whole: sequences 2 and 4 differ from
// sequence 1 at d sites and at 1.
TEST(GeneFlowSequenceStagesTest, DifferencesOfEveryWidth) {
  for (const long d : {255L, 256L, 65535L, 65536L, 70000L}) {
    const std::string same(static_cast<std::size_t>(d), 'A');
    std::string one = same;
    one[0] = 'C';
    EngineRun run({same, std::string(static_cast<std::size_t>(d), 'G'), same, one}, {2, 2});
    ASSERT_EQ(run.status, 0) << d;
    const PairwiseData& p = run.engine.Pairs();
    EXPECT_EQ(p.Differences(1, 2), d);
    EXPECT_EQ(p.Differences(2, 1), d);
    EXPECT_EQ(p.Differences(2, 4), d);
    EXPECT_EQ(p.Differences(1, 4), 1);
    EXPECT_EQ(p.Differences(1, 3), 0);
    EXPECT_EQ(p.NearestDistance(2), d);
    EXPECT_EQ(p.NearestCount(2), 3);
    EXPECT_EQ(run.engine.getValue(kKt), static_cast<double>(3 * d + 2) / 6) << d;
  }
}

// Every stage moves the gauge while it works and leaves it full; the differences move it while
// their pairs are compared, after the haplotypes are known.
TEST(GeneFlowSequenceStagesTest, GaugeMovesThroughEveryStage) {
  struct Watch final : GeneFlowProgress {
    const GeneFlow_class* engine = nullptr;
    std::vector<std::string> captions;
    std::vector<std::vector<double>> raises;  // by caption
    std::vector<int> after_haplotypes;        // by caption: the raises once the haplotypes are known
    void SetCaption(const std::string& c) override {
      captions.push_back(c);
      raises.emplace_back();
      after_haplotypes.push_back(0);
    }
    void ResetGauge() override {}
    void Raise(double percent) override {
      raises.back().push_back(percent);
      if (engine->nhap() > 0) ++after_haplotypes.back();
    }
  };
  // 40 distinct sequences of 6 sites in two populations, with replicates: all six stages.
  std::vector<std::string> rows;
  for (int q = 0; q < 40; ++q) {
    std::string r;
    for (int b = 0; b < 6; ++b) r += (q >> b & 1) ? 'G' : 'A';
    rows.push_back(r);
  }
  GeneFlow_class engine;
  engine.Ran1 = NewRan1();
  Watch watch;
  watch.engine = &engine;
  PopulationArray pops = Populations({20, 20});
  const std::int32_t seed = -111295;
  ASSERT_EQ(engine.GENEFLOW(1, 6, Matrix(rows), pops, 3, seed, watch), 0);
  ASSERT_EQ(watch.captions.size(), 6u);
  for (std::size_t k = 0; k < watch.raises.size(); ++k) {
    const std::vector<double>& r = watch.raises[k];
    ASSERT_GE(r.size(), 2u) << watch.captions[k];
    EXPECT_TRUE(std::is_sorted(r.begin(), r.end())) << watch.captions[k];
    EXPECT_EQ(r.back(), 100) << watch.captions[k];
  }
  EXPECT_GE(watch.after_haplotypes[1], 39) << "one raise a row of pairs";
  EXPECT_GE(watch.raises[4].size(), 40u) << "the permutation test moves the gauge within its replicates";
}

TEST(GeneFlowRunTest, PopulationRecords) {
  PoblacionIncluidas a;
  a.namePop("Pop 1");
  a.beginPop(1);
  a.NseqsPop(2);
  a.SPop(3);
  a.HiPop(4);
  a.KiPop(5);
  a.PiPop(6);
  a.PiJCPop(7);
  a.nhapPop(8);
  PoblacionIncluidas b;
  b.Copy(a);
  EXPECT_EQ(a, b);
  a.SPop(9);
  EXPECT_EQ(b.S(), 3);
  // The caller's seed stays as it was; a test run without a generator fails with -4.
  GeneFlow_class e;
  PopulationArray p = Populations({3, 3});
  test::RecordingProgress progress;
  const std::int32_t seed = -111295;
  EXPECT_EQ(e.GENEFLOW(1, 6, Matrix(test::StarRows()), p, 10, seed, progress), -4);
  EXPECT_EQ(seed, -111295);
}

}  // namespace
}  // namespace velmo
