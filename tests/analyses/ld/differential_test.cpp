// The packed methods against plain transcriptions of the steps, written here, on seeded random
// alignments with gaps, missing data and sites of one to four nucleotides: the pair rows and the
// summary of linkage disequilibrium, the variance and target of R, and the incompatible pairs of Rm.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <random>

#include "analyses/ld/linkage.hpp"
#include "analyses/ld/recombination.hpp"
#include "analyses/polymorphism/polymorphism_fixture.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "stats/fisher_exact.hpp"
#include "stats/log_factorial.hpp"
#include "stats/marks.hpp"
#include "stats/region_scans.hpp"

namespace velmo {
namespace {

// The four haplotype counts of sites i and j, sequence by sequence over the set's cells.
std::array<std::int32_t, 4> PlainPairTable(std::int32_t i, std::int32_t j, std::int32_t n) {
  const char A = SiteVariantPair(i)[0], x = SiteVariantPair(i)[1];
  const char B = SiteVariantPair(j)[0], y = SiteVariantPair(j)[1];
  std::array<std::int32_t, 4> t{};
  for (std::int32_t q = 1; q <= n; ++q) {
    const char ci = Set1Matrix(i, q), cj = Set1Matrix(j, q);
    if (ci == A && cj == B) ++t[0];
    else if (ci == A && cj == y) ++t[1];
    else if (ci == x && cj == B) ++t[2];
    else if (ci == x && cj == y) ++t[3];
  }
  return t;
}

std::vector<std::string> RandomAlignment(std::mt19937& rng, int large = 0) {
  const int n = large > 0 ? large : 4 + static_cast<int>(rng() % 17), sites = 5 + static_cast<int>(rng() % 36);
  std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(sites), 'A'));
  const char bases[] = "ACGT";
  for (int s = 0; s < sites; ++s) {
    const int kind = static_cast<int>(rng() % 7);  // 0 one nucleotide, 1-3 two, 4 three, 5 four, 6 gaps
    const int kinds = kind == 0 ? 1 : kind <= 3 ? 2 : kind == 4 ? 3 : 4;
    const int shift = static_cast<int>(rng() % 4);
    for (int q = 0; q < n; ++q) {
      const int pick = large > 0 || rng() % 3 == 0 ? static_cast<int>(rng() % kinds) : 0;
      rows[static_cast<std::size_t>(q)][static_cast<std::size_t>(s)] = bases[(pick + shift) % 4];
    }
    if (kind == 6)
      for (int q = 0; q < n; ++q)
        if (rng() % 3 == 0) rows[static_cast<std::size_t>(q)][static_cast<std::size_t>(s)] = rng() % 4 == 0 ? '?' : '-';
  }
  return rows;
}

std::string Cell(float v) { return FormatLdValueCell(v); }

class DifferentialTest : public test::PolymorphismTest {};

// The pair steps as written: first-match haplotype counts and the gaps summed from i to j.
TEST_F(DifferentialTest, LinkagePairsAgainstThePlainPairSteps) {
  std::mt19937 rng(4);
  for (int round = 0; round < 68; ++round) {
    // Rounds 60 to 63 take samples whose minor counts pass 64 (their tables are made one by one);
    // rounds 64 to 67 the same with a pool that keeps 16 tables (forgets them and makes them again).
    const auto rows = RandomAlignment(rng, round >= 60 ? 140 + 40 * (round % 4) : 0);
    ld_hooks.kept_tables = round >= 64 ? 16 : 0;
    const std::int16_t tests = static_cast<std::int16_t>(round % 4), informative = static_cast<std::int16_t>(round / 4 % 2);
    test::OpenForRun(rows, 4);
    SiteVariantPair.ReDim(NumSites);
    FindSiteVariantPairs();
    AnalysisOptionA = tests;
    AnalysisOptionB = informative;
    std::int16_t file = 0;
    ComputeLinkageDisequilibrium(file);
    ld_hooks.kept_tables = 0;
    const std::int32_t n = Set1SequenceCount;
    std::vector<std::int32_t> entering;
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s)
      if (SiteClassSet1(s) == 2 || (SiteClassSet1(s) == 1 && informative == 0)) entering.push_back(s);
    if (entering.size() < 2) {
      EXPECT_EQ(NoPairwiseComparisons, 1);
      continue;
    }
    ASSERT_NE(result_output().Grid(), nullptr) << round;
    const ResultGrid& g = *result_output().Grid();
    BuildLogFactorialTable(n);
    const double alpha_b = LdBonferroniLevel(PairwiseComparisonCount);
    double sum = 0;
    LdRegressionSums plain_lines;
    long p = 1;
    for (std::size_t a = 0; a < entering.size(); ++a)
      for (std::size_t b = a + 1; b < entering.size(); ++b, ++p) {
        const std::int32_t i = entering[a], j = entering[b];
        const auto [nAB, nAb, naB, nab] = PlainPairTable(i, j, n);
        double gaps = 0;
        for (std::int32_t s = i; s <= j; ++s)
          if (SiteClassSet1(s) == 5) gaps += SiteDiversitySet1(s);
        const float d = static_cast<float>(static_cast<double>(nAB * nab - nAb * naB) / (n * n));
        const double pA = static_cast<double>(nAB + nAb) / n, pa = static_cast<double>(naB + nab) / n;
        const double pB = static_cast<double>(nAB + naB) / n, pb = static_cast<double>(nAb + nab) / n;
        const float r = static_cast<float>(d / std::sqrt(pA * pa * pB * pb));
        const double dmax = d <= 0 ? std::min(pA * pB, pa * pb) : std::min(pA * pb, pa * pB);
        sum += r * r;
        const bool complete = d > 0 ? (nAb == 0 || naB == 0) : d < 0 && (nAB == 0 || nab == 0);
        const float d_prime = complete ? (d > 0 ? 1.0f : -1.0f) : static_cast<float>(d / dmax);
        plain_lines.Add(CLng((j - i) - gaps / n) / 1000.0, std::fabs(static_cast<double>(d)),
                        std::fabs(static_cast<double>(d_prime)), static_cast<double>(r * r));
        std::vector<std::string> want = {FormatText(CStr(i), "@@@@@"), FormatText(CStr(j), "@@@@@"),
                                         FormatText(CStr(CLng((j - i) - gaps / n)), "@@@@@"), Cell(d),
                                         Cell(static_cast<float>(d / dmax)), Cell(r)};
        if (tests == 1 || tests == 3) {
          double one = 0;
          const float fp = ComputeFisherExactTest2x2(nAB, nAb, naB, nab, one);
          want.push_back(FormatLdFisherCell(fp, fp < static_cast<float>(alpha_b)));
        }
        if (tests >= 2) {
          const float chi = static_cast<float>(static_cast<double>(n) * (nAB * nab - nAb * naB) * (nAB * nab - nAb * naB) /
                                               (static_cast<double>(naB + nab) * (nAB + nAb) * (nAB + naB) * (nAb + nab)));
          want.push_back(FormatLdChiSquareCell(chi, IsChiSquareBonferroniSignificant(chi, alpha_b)));
        }
        EXPECT_EQ(g.cells[static_cast<std::size_t>(p)], want) << "round " << round << " pair " << p;
      }
    EXPECT_EQ(test::Lines(Text()).at(0),
              " Value of ZnS (Kelly 1997): " + Format(static_cast<float>(sum / PairwiseComparisonCount), "0.0000"));
    // The regression lines from the sums of every pair added in order.
    const std::string text = Text();
    const std::string lines = FormatLdRegressionOnDistance(plain_lines);
    ASSERT_GE(text.size(), lines.size());
    EXPECT_EQ(text.substr(text.size() - lines.size()), lines) << "round " << round;
  }
}

// A table too large for the grid, declined: the counts of the tests and the regression lines
// against the plain pair steps, on sites whose gaps between them end in exact halves and not;
// the sums in the baseline processor's code give the same bits as in the wide code, and so does
// a run that keeps few pair tables (forgets them and makes them again).
TEST_F(DifferentialTest, DeclinedTableAgainstThePlainPairSteps) {
  std::mt19937 rng(9);
  const int n = 24, sites = 320;
  std::vector<std::string> rows(n, std::string(sites, 'A'));
  for (int s = 0; s < sites; ++s) {
    const int kind = static_cast<int>(rng() % 10);
    if (kind == 0) continue;  // one nucleotide
    if (kind <= 2) {          // gaps: n/2 (G/N ends in a half), n/4 or a few
      const int gaps = kind == 1 ? n / 2 : rng() % 2 == 0 ? n / 4 : 1 + static_cast<int>(rng() % 5);
      for (int q = 0; q < gaps; ++q) rows[static_cast<std::size_t>(1 + rng() % (n - 1))][static_cast<std::size_t>(s)] = '-';
      continue;
    }
    const int minor = 1 + static_cast<int>(rng() % (n / 2));
    for (int q = 0; q < minor; ++q) rows[static_cast<std::size_t>(1 + rng() % (n - 1))][static_cast<std::size_t>(s)] = 'G';
  }
  struct Outcome {
    std::string text;
    std::array<std::int32_t, 4> counts;
    std::vector<double> coefficients;
  };
  const auto run = [&](bool baseline, std::size_t kept_tables = 0) {
    test::OpenForRun(rows, 4);
    SiteVariantPair.ReDim(NumSites);
    FindSiteVariantPairs();
    AnalysisOptionA = 3;
    AnalysisOptionB = 0;
    ld_hooks.baseline_sums = baseline;
    ld_hooks.kept_tables = kept_tables;
    host_.QueueAnswer(MsgResult::No);
    std::int16_t file = 0;
    ComputeLinkageDisequilibrium(file);
    ld_hooks.baseline_sums = false;
    ld_hooks.kept_tables = 0;
    Outcome o{Text(), {LdSignificantFisher, LdSignificantFisherBonferroni, LdSignificantChiSquare, LdSignificantChiSquareBonferroni}, {}};
    for (long r = 1; r <= 4; ++r)
      for (long c = 0; c <= 1; ++c) o.coefficients.push_back(LdRegressionCoefficients(r, c));
    return o;
  };
  const Outcome wide = run(false);
  ASSERT_EQ(PairwiseOutputMode, 2);
  ASSERT_GT(PairwiseComparisonCount, 16290);
  const Outcome baseline = run(true);
  EXPECT_EQ(baseline.text, wide.text);
  EXPECT_EQ(baseline.counts, wide.counts);
  ASSERT_EQ(baseline.coefficients.size(), wide.coefficients.size());
  for (std::size_t k = 0; k < wide.coefficients.size(); ++k)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(baseline.coefficients[k]), std::bit_cast<std::uint64_t>(wide.coefficients[k])) << k;
  // Minor counts of 1 to 12: a row makes at most 12 blocks of at most 13 tables, so a run keeping
  // 40 holds at most 40 + 156 as a row starts (all it makes, some six hundred, when it keeps all).
  std::size_t most_held = 0;
  ld_hooks.tables_held = [&](std::size_t held) { most_held = std::max(most_held, held); };
  const Outcome forgetting = run(false, 40);
  ld_hooks.tables_held = nullptr;
  EXPECT_LE(most_held, 40u + 12 * 13);
  EXPECT_EQ(forgetting.text, wide.text);
  EXPECT_EQ(forgetting.counts, wide.counts);
  ASSERT_EQ(forgetting.coefficients.size(), wide.coefficients.size());
  for (std::size_t k = 0; k < wide.coefficients.size(); ++k)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(forgetting.coefficients[k]), std::bit_cast<std::uint64_t>(wide.coefficients[k])) << k;

  std::vector<std::int32_t> entering;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s)
    if (SiteClassSet1(s) == 1 || SiteClassSet1(s) == 2) entering.push_back(s);
  BuildLogFactorialTable(n);
  const double alpha_b = LdBonferroniLevel(PairwiseComparisonCount);
  std::array<std::int32_t, 4> counts{};
  LdRegressionSums plain_lines;
  bool tie_seen = false;
  for (std::size_t a = 0; a < entering.size(); ++a)
    for (std::size_t b = a + 1; b < entering.size(); ++b) {
      const std::int32_t i = entering[a], j = entering[b];
      const auto [nAB, nAb, naB, nab] = PlainPairTable(i, j, n);
      double gaps = 0;
      for (std::int32_t s = i; s <= j; ++s)
        if (SiteClassSet1(s) == 5) gaps += SiteDiversitySet1(s);
      tie_seen = tie_seen || std::fmod(gaps, n) == n / 2;
      const float d = static_cast<float>(static_cast<double>(nAB * nab - nAb * naB) / (n * n));
      const double pA = static_cast<double>(nAB + nAb) / n, pa = static_cast<double>(naB + nab) / n;
      const double pB = static_cast<double>(nAB + naB) / n, pb = static_cast<double>(nAb + nab) / n;
      const float r = static_cast<float>(d / std::sqrt(pA * pa * pB * pb));
      const double dmax = d <= 0 ? std::min(pA * pB, pa * pb) : std::min(pA * pb, pa * pB);
      const bool complete = d > 0 ? (nAb == 0 || naB == 0) : d < 0 && (nAB == 0 || nab == 0);
      const float d_prime = complete ? (d > 0 ? 1.0f : -1.0f) : static_cast<float>(d / dmax);
      plain_lines.Add(CLng((j - i) - gaps / n) / 1000.0, std::fabs(static_cast<double>(d)),
                      std::fabs(static_cast<double>(d_prime)), static_cast<double>(r * r));
      double one = 0;
      const float fp = ComputeFisherExactTest2x2(nAB, nAb, naB, nab, one);
      counts[0] += fp < 0.05f;
      counts[1] += fp < static_cast<float>(alpha_b);
      const float chi = static_cast<float>(static_cast<double>(n) * (nAB * nab - nAb * naB) * (nAB * nab - nAb * naB) /
                                           (static_cast<double>(naB + nab) * (nAB + nAb) * (nAB + naB) * (nAb + nab)));
      counts[2] += chi > 3.84145f;
      counts[3] += IsChiSquareBonferroniSignificant(chi, alpha_b);
    }
  EXPECT_TRUE(tie_seen);
  EXPECT_EQ(wide.counts, counts);
  const std::string lines = FormatLdRegressionOnDistance(plain_lines);
  ASSERT_GE(wide.text.size(), lines.size());
  EXPECT_EQ(wide.text.substr(wide.text.size() - lines.size()), lines);
}

// Sk^2 and the target of R from the exact character compares of every pair of sequences.
TEST_F(DifferentialTest, RecombinationVarianceAgainstThePlainPairs) {
  std::mt19937 rng(9);
  for (int round = 0; round < 60; ++round) {
    test::OpenForRun(RandomAlignment(rng), 7);
    AnalysisFailed = 0;
    EstimateRecombinationR();
    if (AnalysisFailed == 1) continue;
    const std::int32_t n = Set1SequenceCount;
    (void)CountNetSitesAndDiversity(RegionStart, RegionEnd);
    const float kp = static_cast<float>((n - 1) * RegionDiversitySum / n);
    double sum = 0;
    for (std::int32_t i = 1; i < n; ++i)
      for (std::int32_t j = i + 1; j <= n; ++j) {
        std::int32_t k = 0;
        for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
          const std::int16_t c = SiteClassSet1(s);
          if (c >= 1 && c <= 4) k += Set1Matrix(s, i) != Set1Matrix(s, j);
        }
        const float d = static_cast<float>(k) - kp;
        sum += static_cast<double>(d) * static_cast<double>(d);
      }
    const float sk2 = static_cast<float>((2 * sum + static_cast<double>(kp * kp) * n) / (n * n));
    EXPECT_NE(Text().find("    Variance of the sample distribution of Kij, Sk^2: " + Format(sk2, "0.000") + "\r\n"),
              std::string::npos)
        << round;
  }
}

// The incompatible pairs from the packed sites against the reduced path's cell compares.
TEST_F(DifferentialTest, FourGametesPackedAgainstCells) {
  std::mt19937 rng(13);
  for (int round = 0; round < 60; ++round) {
    const auto rows = RandomAlignment(rng);
    std::string counts[2];
    for (int reduced = 0; reduced < 2; ++reduced) {
      test::OpenForRun(rows, 7);
      RunOutcome = 0;
      recombination_hooks.before_packing = [reduced] {
        if (reduced) throw std::bad_alloc();
      };
      result_output().SetText("");
      ComputeMinimumRecombinationRm();
      const std::string text = Text();
      const auto at = text.find("    Number of pairs of sites with four gametic types: ");
      ASSERT_NE(at, std::string::npos) << text;
      counts[reduced] = text.substr(at, text.find("\r\n", at + 2) - at);
    }
    EXPECT_EQ(counts[0], counts[1]) << round;
  }
}

}  // namespace
}  // namespace velmo
