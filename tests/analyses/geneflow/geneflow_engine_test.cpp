// The gene-flow engine on small inputs: the sequence stages, the statistics, the pair table and
// the run order, with the figures of the worked example.
#include "analyses/geneflow/geneflow_engine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analyses/geneflow/geneflow_entry.hpp"
#include "analyses/geneflow/geneflow_fixture.hpp"
#include "platform/format.hpp"
#include "platform/state.hpp"
#include "stats/chi_square_tail.hpp"

namespace velmo {
namespace {

using test::Matrix;
using test::Populations;

struct EngineRun {
  GeneFlow_class engine;
  PopulationArray pops;
  test::RecordingProgress progress;
  double status = 0;
  EngineRun(const std::vector<std::string>& rows, const std::vector<int>& sizes, std::int16_t gaps = 1, double nsites = -99,
      double nperm = 1) {
    pops = Populations(sizes);
    const std::int32_t seed = -111295;
    status = engine.GENEFLOW(gaps, nsites == -99 ? static_cast<double>(rows[0].size()) : nsites, Matrix(rows), pops,
                             nperm, seed, progress);
  }
};

std::string F5(double x) { return Format(x, "0.00000"); }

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

TEST(GeneFlowSequenceStagesTest, CaptionsCountTheStages) {
  EngineRun one(test::StarRows(), {3, 3});
  const std::vector<std::string> four = {"Computing Gene Flow (1/4) ...", "Computing Gene Flow (2/4) ...",
                                         "Computing Gene Flow (3/4) ...", "Computing Gene Flow (4/4) ...",
                                         "Computing Gene Flow (6/6) ..."};
  EXPECT_EQ(one.progress.captions, four);
  EXPECT_EQ(one.progress.percent, 100);
  // A second call of the stages on a used engine does nothing and fails.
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

// The worked example, by hand in double precision, left to right. Every pair differs at 2 of 6
// sites. Per population (3 sequences, 3 haplotypes): S 3, Hd (1 - 3/9) x 3/2 = 1, K 2, Pi 2/6,
// PiJC -3/4 ln(1 - 8/18) = 0.44084. Whole sample: Ht (1 - 6/36) x 6/5 = 1; weights v = (3 - 2)/
// (6 - 4) = 0.5 and w = 3/6, so Hs 1, Hst 0, Ks 2, Kt 2, Kst 0; Ks* = ln 3 = 1.09861, Kt* ln 3,
// Kst* 1 - ln3/ln3 rounds to -2.2e-16; all 15 pairs tie, mid-rank 7: Zs 7, Zs* ln 8 = 2.07944.
// T = 5 x 2/(6 x 6) = 0.27778, A = 2 x 0.5 x (1/3) x 2/3 = 0.22222: DeltaSt 0.05556, GammaSt
// 0.2; chi-square: 6 haplotypes of 1, E = 1/2 everywhere: 12 x (1/2)^2/(1/2) = 6 with df 5;
// Snn: each sequence has 5 neighbours at 2, 2 of them at home: 2/5 = 0.4.
TEST(GeneFlowStatisticsTest, WorkedExample) {
  EngineRun s(test::StarRows(), {3, 3});
  ASSERT_EQ(s.status, 0);
  for (long i = 1; i <= 2; ++i) {
    const PoblacionIncluidas& p = s.pops[static_cast<std::size_t>(i)];
    EXPECT_EQ(p.S(), 3);
    EXPECT_EQ(p.nhap(), 3);
    EXPECT_EQ(F5(p.Hi()), "1.00000");
    EXPECT_EQ(F5(p.Ki()), "2.00000");
    EXPECT_EQ(F5(p.Pi()), "0.33333");
    EXPECT_EQ(F5(p.PiJC()), "0.44084");
  }
  const GeneFlow_class& e = s.engine;
  const struct {
    int code;
    const char* text;
  } values[] = {{kHt, "1.00000"},      {kHs, "1.00000"},  {kHst, "0.00000"},  {kKs, "2.00000"},
                {kKt, "2.00000"},      {kKst, "0.00000"}, {kKsStar, "1.09861"}, {kKstStar, "-0.00000"},
                {kZs, "7.00000"},      {kZsStar, "2.07944"}, {kSnn, "0.40000"}, {kDst, "0.05556"},
                {kGst, "0.20000"},     {kNst, "-0.00000"}, {kFst, "0.00000"}, {kPiT, "0.33333"},
                {kChiSquare, "6.00000"}, {kKxy, "-1.00000"}, {kGst73, "0.00000"}, {28, "-1.00000"}, {-1, "-1.00000"}};
  for (const auto& v : values) EXPECT_EQ(F5(e.getValue(v.code)), v.text) << e.sta2str(v.code);
  EXPECT_EQ(e.getValue(kHst), 0.0);
  EXPECT_EQ(e.sta2str(28), "");
  EXPECT_EQ(e.sta2str(14), "Dst");
  std::int32_t df = 0;
  EXPECT_EQ(Format(e.getChiSqr(df), "0.0000"), "0.3062");
  EXPECT_EQ(df, 5);
  EXPECT_EQ(e.nhap(), 6);
  EXPECT_EQ(e.getPS(), 6);

  // The pair row of the two populations.
  const PopulationPairTable& t = e.PairTable();
  ASSERT_EQ(t.PopulationPairCount, 1);
  const char* row[] = {"1.00000", "2.00000", "2.00000", "0.00000", "0.05556",
                       "0.20000", "-0.00000", "0.00000", "0.33333", "0.00000"};
  for (long c = 1; c <= 10; ++c) EXPECT_EQ(Format(static_cast<float>(t.PairStatistics(1, c)), "0.00000"), row[c - 1]) << c;
  EXPECT_EQ(t.PopulationPairs(1), (PopulationPairNames{"P1", "P2"}));
}

TEST(GeneFlowStatisticsTest, WithinPopulationRoutines) {
  // Haplotypes (1, 1, 4, 4, 4): 0.6 with two haplotypes; a single member: 0 with one.
  EngineRun s({"A", "A", "G", "C", "C", "C", "T"}, {2, 5});
  const GeneFlow_class& e = s.engine;
  double h = 0;
  EXPECT_DOUBLE_EQ(e.ComputeSubsetHaplotypeDiversity({1, 2, 4, 5, 6}, &h), 0.6);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(e.ComputeSubsetHaplotypeDiversity({3}, &h), 0);
  EXPECT_EQ(h, 1);

  // Three populations of 2, 3 and 4: Kxy over 6 + 8 + 12 = 26 pairs (20 of them differ).
  EngineRun k({"A", "A", "A", "A", "A", "G", "G", "G", "G"}, {2, 3, 4});
  std::vector<long> identity(10);
  for (long i = 0; i < 10; ++i) identity[static_cast<std::size_t>(i)] = i;
  EXPECT_DOUBLE_EQ(k.engine.ComputeKxy(identity, k.pops), 20.0 / 26.0);

  // Snn with ties: sequence 1's three nearest neighbours (2, 4, 5, all at 2) include one of its
  // own population: 1/3. The others add 1/2, 2/5, 1/2, 1/3 and 2/5.
  EngineRun t({"AAAA", "GGAA", "CCCC", "AAGG", "GAGA", "TTTT"}, {3, 3});
  EXPECT_EQ(t.engine.Pairs().NearestDistance(1), 2);
  EXPECT_EQ(t.engine.Pairs().NearestCount(1), 3);
  EXPECT_DOUBLE_EQ(t.engine.getValue(kSnn), 74.0 / 180.0);
}

TEST(GeneFlowStatisticsTest, DegenerateCases) {
  // Every population of two sequences: weights v are 0, so Hst, Kst*, Zst and Zst* are 1 while Ks
  // is weighted as usual.
  EngineRun two({"AA", "AG", "GA", "GG"}, {2, 2});
  ASSERT_EQ(two.status, 0);
  const GeneFlow_class& e = two.engine;
  for (int code : {kHs, kKsStar, kZs, kZsStar}) EXPECT_EQ(e.getValue(code), 0) << e.sta2str(code);
  for (int code : {kHst, kKstStar, kZst, kZstStar}) EXPECT_EQ(e.getValue(code), 1) << e.sta2str(code);
  EXPECT_EQ(e.getValue(kKs), 1);
  EXPECT_EQ(e.PairTable().PairStatistics(1, 1), 0);  // Hs of a pair of four sequences

  // No sites to divide by: the per-site values stay 0, the rest is computed.
  EngineRun zero({"AA", "AG", "GA", "GG", "GG"}, {2, 3}, 1, 0);
  ASSERT_EQ(zero.status, 0);
  for (int code : {kPiT, kDxy, kDa, kFst, kNst, kDaJC, kDxyJC}) EXPECT_EQ(zero.engine.getValue(code), 0);
  EXPECT_NE(zero.engine.getValue(kKt), 0);
  // A negative site count is taken as 1.
  EngineRun negative({"AA", "AG", "GA", "GG", "GG"}, {2, 3}, 1, -5);
  EXPECT_EQ(negative.engine.nsites(), 1);
  EXPECT_EQ(F5(negative.engine.getValue(kPiT)), F5(negative.engine.getValue(kKt)));

  // A pair whose Jukes and Cantor distance does not exist is left out: 4d/(3L) >= 1.
  EngineRun saturated({"AAA", "AAA", "GGG", "GGG"}, {2, 2});
  EXPECT_EQ(saturated.pops[1].PiJC(), 0);
  EXPECT_EQ(saturated.engine.getValue(kNst), 0);
}

// Two of three populations share one single haplotype: they are not apart (Gst 0, not 1).
TEST(GeneFlowPairTableTest, IdenticalPopulationsAreNotApart) {
  EngineRun s({"AA", "AA", "AA", "AA", "GA", "AG", "GG"}, {2, 2, 3});
  ASSERT_EQ(s.status, 0);
  const PopulationPairTable& t = s.engine.PairTable();
  ASSERT_EQ(t.PopulationPairCount, 3);
  EXPECT_EQ(t.PairStatistics(1, 4), 0);  // Gst
  EXPECT_EQ(t.PairStatistics(1, 3), 0);  // Kxy
  EXPECT_GT(t.PairStatistics(2, 4), 0);
  // Pair numbers: (1, 2) 1, (1, 3) 2, (2, 3) 3; below the diagonal 0.
  EXPECT_EQ(t.PopulationPairIndex(1, 3), 2);
  EXPECT_EQ(t.PopulationPairIndex(2, 3), 3);
  EXPECT_EQ(t.PopulationPairIndex(3, 2), 0);
}

TEST(GeneFlowPairTableTest, PairNumbersAndGapModeColumns) {
  EngineRun s({"AAAA", "AAAC", "AAGA", "AAGC", "ATAA", "ATAC", "TAAA", "TAAC"}, {2, 2, 2, 2}, 2);
  ASSERT_EQ(s.status, 0);
  const PopulationPairTable& t = s.engine.PairTable();
  EXPECT_EQ(t.PopulationPairCount, 6);
  EXPECT_EQ(t.PopulationPairIndex(2, 4), 5);
  EXPECT_EQ(t.PopulationPairIndex(4, 2), 0);
  EXPECT_EQ(t.Columns(), 6);
  EXPECT_EQ(t.PairStatistics.Sequences(), 6);
  EXPECT_STREQ(PairColumnLabel(2, 5), "GammaSt");
  EXPECT_STREQ(PairColumnLabel(1, 5), "DeltaSt");
  EXPECT_EQ(PairColumnCode(2, 6), kFst);
  // A two-population row equals the whole-sample values of the same two populations.
  EngineRun pair({"AAAA", "AAAC", "AAGA", "AAGC"}, {2, 2});
  const PopulationPairTable& p = pair.engine.PairTable();
  EXPECT_EQ(p.PairStatistics(1, 2), pair.engine.getValue(kKs));
  EXPECT_EQ(p.PairStatistics(1, 5), pair.engine.getValue(kDst));
  EXPECT_EQ(p.PairStatistics(1, 6), pair.engine.getValue(kGst));
  EXPECT_EQ(p.PairStatistics(1, 7), pair.engine.getValue(kNst));
  EXPECT_EQ(p.PairStatistics(1, 8), pair.engine.getValue(kFst));
  EXPECT_EQ(p.PairStatistics(1, 9), pair.engine.getValue(kDxy));
  EXPECT_EQ(p.PairStatistics(1, 10), pair.engine.getValue(kDa));
}

// 200 populations of two identical sequences each: (200 - 1)^2 degrees of freedom no longer stop
// the run.
TEST(GeneFlowStatisticsTest, ManyDegreesOfFreedom) {
  std::vector<std::string> rows;
  std::vector<int> sizes;
  const char* letters = "ACGT";
  for (int i = 0; i < 200; ++i) {
    std::string r;
    for (int k = 0, v = i; k < 4; ++k, v /= 4) r += letters[v % 4];
    rows.push_back(r);
    rows.push_back(r);
    sizes.push_back(2);
  }
  EngineRun s(rows, sizes);
  ASSERT_EQ(s.status, 0);
  std::int32_t df = 0;
  const double p = s.engine.getChiSqr(df);
  EXPECT_EQ(df, 39601);
  EXPECT_EQ(Format(s.engine.getValue(kChiSquare), "0.000"), "79600.000");
  EXPECT_EQ(p, ComputeChiSquareUpperTail(79600, 39601));
  EXPECT_EQ(s.engine.PairTable().PopulationPairCount, 19900);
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

namespace velmo {
namespace {

// Draws for the permutation test that do not depend on the program's generator: a fixed cycle.
UniformDraw CycleDraws() {
  auto k = std::make_shared<int>(0);
  return [k](std::int32_t& seed) {
    if (seed < 0) {
      *k = 0;
      seed = 1;
    }
    static const double cycle[] = {0.47, 0.25, 0.93, 0.05, 0.61, 0.38, 0.77};
    return cycle[(*k)++ % 7];
  };
}

TEST(GeneFlowPermutationTest, PValues) {
  const struct {
    std::vector<std::string> rows;
    std::vector<int> sizes;
    std::int16_t gaps;
    double nperm;
    std::vector<double> expected;  // -1: only checked to lie in {0, 1/nperm, ..., 1}
  } cases[] = {
      // The worked example: every reassignment gives the observed values, Snn's tie included.
      {test::StarRows(), {3, 3}, 1, 100, {1, 1, 1, 1, 1, 1}},
      // Populations of two: Hs, Ks*, Zs and Zs* are 0 throughout, so P = 1.
      {{"AA", "AG", "GA", "GG"}, {2, 2}, 1, 20, {1, -1, 1, 1, 1, -1}},
      // Gap modes 2 and 3 have no Snn.
      {{"AA-", "AGA", "GAA", "GGA", "GGC"}, {2, 3}, 2, 2, {-1, -1, -1, -1, -1}},
      {{"AA-", "AGA", "GAA", "GGA", "GGC"}, {2, 3}, 3, 2, {-1, -1, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    GeneFlow_class e;
    e.Ran1 = CycleDraws();
    PopulationArray p = Populations(c.sizes);
    test::RecordingProgress progress;
    const std::int32_t seed = -5;
    ASSERT_EQ(e.GENEFLOW(c.gaps, 3, Matrix(c.rows), p, c.nperm, seed, progress), 0);
    EXPECT_EQ(seed, -5);
    EXPECT_EQ(e.Seed(), 1);
    ASSERT_EQ(e.PermutationPValues().size(), c.expected.size());
    const int codes[] = {kHs, kKs, kKsStar, kZs, kZsStar, kSnn};
    for (std::size_t k = 0; k < c.expected.size(); ++k) {
      const double pv = e.getProb(codes[k]);
      if (c.expected[k] >= 0) {
        EXPECT_EQ(pv, c.expected[k]) << e.sta2str(codes[k]);
      } else {
        EXPECT_EQ(pv * c.nperm, std::round(pv * c.nperm));
        EXPECT_GE(pv, 0);
        EXPECT_LE(pv, 1);
      }
    }
    if (c.gaps != 1) { EXPECT_EQ(e.getProb(kSnn), 0); }
    EXPECT_EQ(progress.captions[4], "Computing Gene Flow (5/6) ...");
    EXPECT_EQ(progress.captions[3], "Computing Gene Flow (4/6) ...");
  }
}

// A replicate reads the differences by haplotype, each pair of the members' haplotypes from the
// row of the lower one: in every width of cell, with haplotypes shared within a population and
// across populations and two haplotypes of one sequence whose nearest neighbours are of other
// haplotypes, every value under a reassignment is that of the members' pairs taken one by one
// (the means of whole numbers to the bit, those of logarithms within rounding).
TEST(GeneFlowPermutationTest, ReplicateValuesInEveryWidth) {
  std::mt19937 rng(64);
  for (const long d : {255L, 256L, 70000L}) {
    const std::string same(static_cast<std::size_t>(d), 'A');
    std::string one = same, two = same;
    one[0] = 'C';
    two[1] = 'T';
    const std::string far(static_cast<std::size_t>(d), 'G');
    GeneFlow_class e;
    e.Ran1 = NewRan1();
    const std::vector<int> sizes = {4, 3, 3};
    PopulationArray pops = Populations(sizes);
    test::RecordingProgress progress;
    const std::int32_t seed = -111295;
    ASSERT_EQ(e.GENEFLOW(1, static_cast<double>(d), Matrix({two, far, same, one, two, same, two, same, two, same}), pops, 2,
                         seed, progress),
              0)
        << d;
    const PairwiseData& p = e.Pairs();
    ASSERT_EQ(p.HaplotypeCount(), 4);
    const long n = p.n();
    const std::vector<int> codes = {kHs, kKs, kKsStar, kZs, kZsStar, kSnn};
    std::vector<long> order(static_cast<std::size_t>(n + 1));
    for (long k = 0; k <= n; ++k) order[static_cast<std::size_t>(k)] = k;
    for (int round = 0; round < 12; ++round) {
      SCOPED_TRACE(std::to_string(d) + " sites, reassignment " + std::to_string(round));
      std::vector<double> values;
      e.ComputePermutedValues(codes, order, pops, values);
      ASSERT_EQ(values.size(), codes.size());
      double hs = 0, ks = 0, ks_star = 0, zs = 0, zs_star = 0, snn = 0;
      for (std::size_t i = 1; i < pops.size(); ++i) {
        const long b = static_cast<long>(pops[i].begin()), m = static_cast<long>(pops[i].Nseqs());
        const std::vector<long> members(order.begin() + b, order.begin() + b + m);
        double sum[4] = {};
        for (long x = 0; x < m; ++x) {
          double w = 0;
          for (long y = 0; y < m; ++y) {
            const long a = members[static_cast<std::size_t>(x)], c = members[static_cast<std::size_t>(y)];
            if (y != x && p.Differences(a, c) == p.NearestDistance(a)) w += 1;
            if (y <= x) continue;
            sum[0] += p.Differences(a, c);
            sum[1] += p.LogDifferences(a, c);
            sum[2] += p.DifferenceRank(a, c);
            sum[3] += p.LogDifferenceRank(a, c);
          }
          snn += w / p.NearestCount(members[static_cast<std::size_t>(x)]);
        }
        const double pairs = static_cast<double>(m * (m - 1) / 2);
        const double v = static_cast<double>(m - 2) / static_cast<double>(n - 6);
        hs += v * e.ComputeSubsetHaplotypeDiversity(members);
        ks += static_cast<double>(m) / static_cast<double>(n) * (sum[0] / pairs);
        ks_star += v * (sum[1] / pairs);
        zs += v * (sum[2] / pairs);
        zs_star += v * (sum[3] / pairs);
      }
      EXPECT_EQ(values[0], hs);
      EXPECT_EQ(values[1], ks);
      EXPECT_DOUBLE_EQ(values[2], ks_star);
      EXPECT_EQ(values[3], zs);
      EXPECT_DOUBLE_EQ(values[4], zs_star);
      EXPECT_EQ(values[5], snn / static_cast<double>(n));
      std::shuffle(order.begin() + 1, order.end(), rng);
    }
  }
}

// Snn counts the replicates at least as large as the observed value, the others those at most as
// large; a value equal to the observed one but for its last bit counts for both.
TEST(GeneFlowPermutationTest, WhichReplicatesCount) {
  const double snn = 0.4, ks = 2.0;
  const struct {
    int code;
    double value, observed;
    bool counts;
  } cases[] = {
      {kSnn, snn, snn, true},
      {kSnn, std::nextafter(snn, 0.0), snn, true},
      {kSnn, 0.39, snn, false},
      {kSnn, 0.5, snn, true},
      {kSnn, 0, 0, true},
      {kKs, ks, ks, true},
      {kKs, std::nextafter(ks, 3.0), ks, true},
      {kKs, 2.001, ks, false},
      {kKs, 1.5, ks, true},
      {kHs, 0, 0, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CountsTowardsPValue(c.code, c.value, c.observed), c.counts) << c.code << " " << c.value;
}

}  // namespace
}  // namespace velmo

#include "analyses/geneflow/geneflow_entry.hpp"

namespace velmo {
namespace {

// The run's generator: pinned draws, the seed set to 1 after a restart, and a negative seed
// restarting the same stream.
TEST(GeneFlowRan1Test, PinnedDraws) {
  const struct {
    std::int32_t seed;
    const char* draws[3];
  } cases[] = {{-111295, {"0.472006", "0.254713", "0.931418"}}, {-1, {"0.390043", "0.171148", "0.642384"}}};
  for (const auto& c : cases) {
    UniformDraw ran1 = NewRan1();
    std::int32_t seed = c.seed;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(Format(ran1(seed), "0.000000"), c.draws[k]) << c.seed << " draw " << k;
      EXPECT_EQ(seed, 1);
    }
    seed = c.seed;
    EXPECT_EQ(Format(ran1(seed), "0.000000"), c.draws[0]);
  }
}

// The shuffle of seed -111295: (1, 2, 3, 4) becomes (1, 3, 4, 2), then (3, 2, 4, 1); six
// sequences become (6, 5, 1, 4, 2, 3).
TEST(GeneFlowRan1Test, Reassignments) {
  const struct {
    std::vector<long> start;
    std::vector<std::vector<long>> after;
  } cases[] = {{{0, 1, 2, 3, 4}, {{0, 1, 3, 4, 2}, {0, 3, 2, 4, 1}}}, {{0, 1, 2, 3, 4, 5, 6}, {{0, 6, 5, 1, 4, 2, 3}}}};
  for (const auto& c : cases) {
    GeneFlow_class e;
    e.Ran1 = NewRan1();
    std::vector<long> order = c.start;
    std::int32_t seed = -111295;
    for (const auto& expected : c.after) {
      e.ShuffleSequenceAssignment(order, seed);
      EXPECT_EQ(order, expected);
    }
  }
}

// The same seed gives the same P values; the seed of the run is the caller's, untouched.
TEST(GeneFlowRan1Test, SeedReproducesPValues) {
  const std::vector<std::string> rows = {"AAGA", "AAGC", "ACGA", "TAGA", "AAGA", "TTCC", "TTCA", "GTCC", "TACC"};
  std::vector<double> first;
  for (int run = 0; run < 2; ++run) {
    GeneFlow_class e;
    e.Ran1 = NewRan1();
    PopulationArray p = Populations({4, 5});
    test::RecordingProgress progress;
    const std::int32_t seed = -12345;
    ASSERT_EQ(e.GENEFLOW(1, 4, Matrix(rows), p, 200, seed, progress), 0);
    if (run == 0) first = e.PermutationPValues();
    else EXPECT_EQ(e.PermutationPValues(), first);
    EXPECT_EQ(seed, -12345);
  }
}

}  // namespace
}  // namespace velmo
