// The differentiation statistics and the pair table of the gene-flow engine on small inputs, with
// the figures of the worked example.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analyses/geneflow/geneflow_engine.hpp"
#include "analyses/geneflow/geneflow_fixture.hpp"
#include "platform/format.hpp"
#include "stats/chi_square_tail.hpp"

namespace velmo {
namespace {

using test::EngineRun;

std::string F5(double x) { return Format(x, "0.00000"); }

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

// The statistics and the pair table move the gauge by the cost of their passes over pairs of
// sequences, not by the pairs alone: a pass that turns each pair's difference into its Jukes and
// Cantor distance (a logarithm) takes the gauge many times as far as a pass over the same pairs
// that only sums. The passes are told apart by the values they write as they end.
TEST(GeneFlowStatisticsTest, GaugeMovesByTheCostOfEachPass) {
  struct Moment {
    std::size_t stage;
    double percent;
    bool ki, pijc, kt, dxy, da_jc, kxy_cell;
  };
  struct Watch final : GeneFlowProgress {
    const GeneFlow_class* engine = nullptr;
    const PopulationArray* pops = nullptr;
    std::vector<std::string> captions;
    std::vector<Moment> moments;
    void SetCaption(const std::string& c) override { captions.push_back(c); }
    void ResetGauge() override {}
    void Raise(double percent) override {
      const GeneFlow_class& e = *engine;
      const bool table = captions.size() == 5;
      moments.push_back({captions.size(), percent, (*pops)[1].Ki() != 0, (*pops)[1].PiJC() != 0, e.getValue(kKt) != 0,
                         e.getValue(kDxy) != 0, e.getValue(kDaJC) != 0, table && e.PairTable().PairStatistics(1, 3) != 0});
    }
    // The last percentage stage `stage` showed before `written` held.
    [[nodiscard]] double Before(std::size_t stage, bool Moment::*written) const {
      double last = 0;
      for (const Moment& m : moments)
        if (m.stage == stage && !(m.*written)) last = m.percent;
      return last;
    }
  };
  std::mt19937 rng(11);
  std::vector<std::string> rows(40, std::string(30, 'A'));
  for (std::string& r : rows)
    for (char& c : r) c = "AG"[rng() % 2];
  GeneFlow_class engine;
  PopulationArray pops = test::Populations({20, 20});
  Watch watch;
  watch.engine = &engine;
  watch.pops = &pops;
  const std::int32_t seed = -111295;
  ASSERT_EQ(engine.GENEFLOW(1, 30, test::Matrix(rows), pops, 1, seed, watch), 0);
  ASSERT_EQ(watch.captions.size(), 5u);
  for (std::size_t k = 1; k < watch.moments.size(); ++k) {
    if (watch.moments[k].stage == watch.moments[k - 1].stage) {
      EXPECT_GE(watch.moments[k].percent, watch.moments[k - 1].percent);
    }
  }
  // Stage 4: population 1's four means, then its Jukes and Cantor mean over the same pairs; Kxy
  // over the pairs between the populations, then their Jukes and Cantor distances.
  const double means = watch.Before(4, &Moment::ki);
  const double within_jc = watch.Before(4, &Moment::pijc) - means;
  const double kxy = watch.Before(4, &Moment::dxy) - watch.Before(4, &Moment::kt);
  const double between_jc = watch.Before(4, &Moment::da_jc) - watch.Before(4, &Moment::dxy);
  EXPECT_GT(means, 0);
  EXPECT_GT(kxy, 0);
  EXPECT_GE(within_jc, 5 * means);
  EXPECT_GE(between_jc, 5 * kxy);
  // The pair table: Kxy over the 400 pairs between the two populations, then the pooled pass over
  // all 780 pairs and the Jukes and Cantor pass over the 400 again.
  const double table_kxy = watch.Before(5, &Moment::kxy_cell);
  EXPECT_GT(table_kxy, 0);
  EXPECT_GE(100 - table_kxy, 5 * table_kxy);
}

}  // namespace
}  // namespace velmo
