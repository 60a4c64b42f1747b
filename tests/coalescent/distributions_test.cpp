// The simulated distributions against an independent coalescent simulator and against the
// coalescent's known moments. tests/data/coalescent/scrm/ holds the summaries that scrm 1.7.4 gave
// for 200,000 replicates of four cases (its README and commands.sh say how); here 20,000 replicates
// of each case at a fixed seed must agree in the mean and the variance of S, Tajima's D and the
// number of haplotypes h: |mean difference| <= 4 sqrt(var1/N1 + var2/N2) and |variance difference|
// <= 4 sqrt(SE1^2 + SE2^2), SE^2 = (m4 - var^2) / N.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "coalescent/coalescent_run.hpp"
#include "coalescent/coalescent_state.hpp"
#include "coalescent/ewens_fu.hpp"
#include "coalescent/genealogy.hpp"
#include "coalescent/replicate_statistics.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "stats/chi_square_tail.hpp"
#include "stats/numeric.hpp"

namespace velmo {
namespace {

// The sample size with the mean and the second and fourth central moments. Of fills it from
// simulated values and ReadSummary from a stored summary, so both sides of a comparison have the
// same form.
struct Moments {
  double n = 0, mean = 0, var = 0, m4 = 0;
};

// Two passes: the mean must be final before deviations are taken from it. Both moments divide by
// n, not n - 1: {1, 3} gives mean 2, var 1, m4 1. An empty vector gives NaN, which fails the
// comparisons below.
Moments Of(const std::vector<double>& v) {
  Moments m;
  m.n = static_cast<double>(v.size());
  for (double x : v) m.mean += x;
  m.mean /= m.n;
  for (double x : v) {
    const double d = x - m.mean;
    m.var += d * d;
    m.m4 += d * d * d * d;
  }
  m.var /= m.n;
  m.m4 /= m.n;
  return m;
}

std::string ScrmPath(const std::string& name) { return std::string(VELMO_TEST_DATA_DIR "/coalescent/scrm/") + name; }

// Drops the header line, then reads one statistic per row as name, n, mean, var, m4. A file that
// can't be opened yields an empty map, not an error, so the caller has to check the size.
std::map<std::string, Moments> ReadSummary(const std::string& name) {
  std::ifstream in(ScrmPath(name));
  std::map<std::string, Moments> out;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string stat;
    Moments m;
    f >> stat >> m.n >> m.mean >> m.var >> m.m4;
    out[stat] = m;
  }
  return out;
}

// Both sides carry sampling error, so their squared standard errors add. With variance 1 on each
// side and 20,000 against 200,000 replicates, the means may differ by 4 sqrt(0.00005 + 0.000005),
// about 0.03.
void ExpectAgree(const Moments& a, const Moments& b, const std::string& what) {
  EXPECT_LE(std::fabs(a.mean - b.mean), 4 * std::sqrt(a.var / a.n + b.var / b.n))
      << what << " mean " << a.mean << " against " << b.mean;
  EXPECT_LE(std::fabs(a.var - b.var), 4 * std::sqrt((a.m4 - a.var * a.var) / a.n + (b.m4 - b.var * b.var) / b.n))
      << what << " variance " << a.var << " against " << b.var;
}

// A known mean and variance against a sample's.
void ExpectMoments(const Moments& m, double mean, double var, const std::string& what) {
  // The known value has no sampling error, so only the sample's term remains. Callers that know
  // just the mean pass the sample's own variance as var, which makes the second check compare a
  // number with itself.
  EXPECT_LE(std::fabs(m.mean - mean), 4 * std::sqrt(m.var / m.n)) << what << " mean " << m.mean << " against " << mean;
  EXPECT_LE(std::fabs(m.var - var), 4 * std::sqrt((m.m4 - m.var * m.var) / m.n))
      << what << " variance " << m.var << " against " << var;
}

// Chi-square goodness of fit; classes whose expected count is below 5 are pooled with their
// neighbours. The P value.
double GoodnessOfFit(const std::vector<double>& observed, const std::vector<double>& expected) {
  std::vector<double> o, e;
  double po = 0, pe = 0;
  for (std::size_t i = 0; i < observed.size(); ++i) {
    po += observed[i];
    pe += expected[i];
    // A class closes once its pooled expectation reaches 5. Expected counts 2, 4, 10, 1 become 6
    // and 10, and the leftover 1 then joins the last class to give 6 and 11.
    if (pe >= 5) {
      o.push_back(po);
      e.push_back(pe);
      po = pe = 0;
    }
  }
  // The remainder needs a closed class to join, so the expected counts must total at least 5.
  if (pe > 0) {
    o.back() += po;
    e.back() += pe;
  }
  double x = 0;
  for (std::size_t i = 0; i < o.size(); ++i) x += (o[i] - e[i]) * (o[i] - e[i]) / e[i];
  return ComputeChiSquareUpperTail(x, static_cast<std::int16_t>(o.size() - 1));
}

// s, k, d and h hold one entry per replicate, in the same order.
struct Sample {
  std::vector<double> s, k, d, h;
  std::vector<double> derived;  // free recombination: sites by derived count
};

// Drives the simulator directly: one preparation, then simulate and read for each replicate. The
// results sit in program-wide state, so they are copied out before the next replicate is drawn.
Sample Simulate(std::int32_t mode, std::int32_t n, double theta, double r, std::int32_t sites, std::int32_t seed,
                std::int32_t replicates = 20000) {
  CoalescentRunRequest q;
  q.statistic_code = kCoalTajimaD;
  q.n = n;
  q.theta = theta;
  q.recombination_mode = mode;
  q.r = r;
  q.sites = sites;
  q.seed = seed;
  q.replicates = replicates;
  CoalescentConstants c;
  PrepareCoalescentRun(q, c);
  Sample out;
  out.derived.assign(static_cast<std::size_t>(n), 0);
  for (std::int32_t i = 0; i < replicates; ++i) {
    SimulateCoalescentReplicate();
    double x = 0;
    // Tajima's D has to be defined for every replicate, including those without segregating sites;
    // otherwise d would hold values that are no statistic.
    EXPECT_TRUE(ComputeCoalescentReplicateStatistic(c, x));
    std::int32_t h = 0;
    (void)HaplotypeDiversityFromLabels(CoalescentReplicateHaplotypeLabels(), h);
    const std::int32_t s = CoalescentReplicateSegregatingSites();
    out.s.push_back(s);
    out.k.push_back(CoalReplicatePi);
    out.d.push_back(x);
    out.h.push_back(h);
    if (mode == kCoalFreeRecombination) {
      // Sites count from 1 and sequences from 0 in the sample matrix. The derived count is used
      // directly as the index, so it must stay below n.
      for (std::int32_t site = 1; site <= s; ++site) {
        std::int32_t ones = 0;
        for (std::int32_t j = 0; j < n; ++j) ones += CoalSampleMatrix.At(site, j);
        out.derived[ones] += 1;
      }
    }
  }
  return out;
}

// The simulator works on global state, so each test starts from a reset and leaves one behind.
// host_ outlives both resets, being built before SetUp and destroyed after TearDown.
class CoalescentDistributionTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
  RecordingHost host_;
};

TEST_F(CoalescentDistributionTest, AgreesWithScrm) {
  struct Case {
    const char* summary;
    std::int32_t mode, n;
    double theta, r;
    std::int32_t sites;
  };
  const Case cases[] = {
      {"n10_t5.tsv", kCoalNoRecombination, 10, 5, 0, 0},
      {"n50_t10.tsv", kCoalNoRecombination, 50, 10, 0, 0},
      {"n10_t5_r10_l2000.tsv", kCoalIntermediate, 10, 5, 10, 2000},
      {"n30_t10_r20_l10000.tsv", kCoalIntermediate, 30, 10, 20, 10000},
  };
  for (const Case& c : cases) {
    const std::map<std::string, Moments> scrm = ReadSummary(c.summary);
    // Stops here on a missing or short summary, before at() could throw on an absent key.
    ASSERT_EQ(scrm.size(), 4U) << c.summary;
    const Sample v = Simulate(c.mode, c.n, c.theta, c.r, c.sites, 1729);
    ExpectAgree(Of(v.s), scrm.at("S"), std::string(c.summary) + " S");
    ExpectAgree(Of(v.d), scrm.at("D"), std::string(c.summary) + " D");
    ExpectAgree(Of(v.h), scrm.at("h"), std::string(c.summary) + " h");
    // The mean k is theta in every mode.
    ExpectMoments(Of(v.k), c.theta, Of(v.k).var, std::string(c.summary) + " k");
  }
  EXPECT_TRUE(host_.Messages().empty());
}

// 200 replicates of scrm's output read into the sample matrix give the script's S, k, D and h.
TEST_F(CoalescentDistributionTest, ScrmReplicatesThroughTheReplicateStatistics) {
  std::ifstream ms(ScrmPath("n10_t5_first200.ms"));
  std::ifstream values(ScrmPath("n10_t5_first200.tsv"));
  ASSERT_TRUE(ms && values);
  std::string line;
  std::getline(values, line);
  const std::int32_t n = 10;
  // No run is prepared in this test, so the sizes the statistics rely on are set by hand: 10
  // sequences make 10 x 9 / 2 = 45 pairs.
  CoalSampleSize = n;
  CoalPairCount = 45;
  double e1 = 0, e2 = 0;
  const double a1 = ComputeTajimaDConstants(n, e1, e2);
  int replicates = 0;
  while (std::getline(ms, line)) {
    if (line.rfind("segsites:", 0) != 0) continue;
    const std::int32_t s = std::stoi(line.substr(9));
    std::vector<std::string> rows;
    // A replicate without segregating sites has no positions or haplotype lines to consume;
    // reading them anyway would swallow the next replicate.
    if (s > 0) {
      std::getline(ms, line);  // positions
      for (std::int32_t i = 0; i < n; ++i) {
        std::getline(ms, line);
        rows.push_back(line);
      }
    }
    CoalSampleMatrix.Reset(s, n);
    for (std::int32_t i = 0; i < n && s > 0; ++i) {
      for (std::int32_t j = 1; j <= s; ++j) CoalSampleMatrix.At(j, i) = rows[i][j - 1] == '1' ? 1 : 0;
    }
    // Has to follow the filling of the matrix, since CoalReplicatePi is compared below for this
    // replicate.
    ComputeMatrixPairwiseDifferences(s);
    std::int32_t h = 0;
    (void)HaplotypeDiversityFromLabels(MatrixHaplotypeLabels(s), h);
    // One row per replicate, read even when s is 0, keeps the two files in step.
    std::getline(values, line);
    std::istringstream f(line);
    double ws = 0, wk = 0, wd = 0, wh = 0;
    f >> ws >> wk >> wd >> wh;
    EXPECT_EQ(s, ws);
    EXPECT_NEAR(CoalReplicatePi, wk, 1e-12);
    EXPECT_NEAR(ComputeSimulatedTajimaD(CoalReplicatePi, s, a1, e1, e2), wd, 1e-12);
    EXPECT_EQ(h, wh);
    ++replicates;
  }
  // Catches a truncated or unrecognised file, for which the loop would check little or nothing.
  EXPECT_EQ(replicates, 200);
}

TEST_F(CoalescentDistributionTest, KnownMoments) {
  const std::int32_t n = 10;
  const double theta = 5;
  const double an = ComputeHarmonicA1Double(n);
  double a2 = 0;
  (void)ComputeHarmonicSumsFractional(n, a2);
  const Sample none = Simulate(kCoalNoRecombination, n, theta, 0, 0, 77);
  // With n = 10 and theta = 5, a_n is about 2.829 and a2 about 1.540, so S has mean 14.14 and
  // variance 14.14 + 25 x 1.540 = 52.64.
  ExpectMoments(Of(none.s), theta * an, theta * an + theta * theta * a2, "S without recombination");
  ExpectMoments(Of(none.k), theta, Of(none.k).var, "k without recombination");
  // The number of haplotypes follows the Ewens distribution.
  std::vector<double> observed(static_cast<std::size_t>(n) + 1, 0), expected(observed.size(), 0);
  for (double h : none.h) observed[static_cast<std::size_t>(h)] += 1;
  for (std::int16_t k = 1; k <= n; ++k) {
    double le = 0, eq = 0;
    (void)ComputeFuFs(n, k, theta, le, eq);
    // eq is the probability of exactly k haplotypes; times the replicates it is the expected
    // count. Slot 0 stays 0 in both vectors.
    expected[static_cast<std::size_t>(k)] = eq * static_cast<double>(none.h.size());
  }
  EXPECT_GT(GoodnessOfFit(observed, expected), 1e-4);
  ExpectMoments(Of(none.h), ComputeExpectedHaplotypeNumber(n, theta), Of(none.h).var, "h");

  // Free recombination: S is Poisson with mean theta a_n, the derived counts follow 1/i.
  const Sample free = Simulate(kCoalFreeRecombination, n, theta, 0, 0, 78);
  const double single_an = ComputeHarmonicA1(n);
  // A Poisson variance equals its mean, so the theta^2 a2 term of the case without recombination
  // is absent.
  ExpectMoments(Of(free.s), theta * single_an, theta * single_an, "S with free recombination");
  ExpectMoments(Of(free.k), theta, Of(free.k).var, "k with free recombination");
  double sites = 0;
  for (double x : free.derived) sites += x;
  // Slot 0 is dropped so that by_class[0] is the count of sites with one derived copy, in line
  // with want[0].
  std::vector<double> by_class(free.derived.begin() + 1, free.derived.end()), want;
  // Dividing by a_n makes the classes add up to the sites observed: i = 1 expects about 35% of
  // them, i = 9 about 4%.
  for (std::int32_t i = 1; i <= n - 1; ++i) want.push_back(sites / i / an);
  EXPECT_GT(GoodnessOfFit(by_class, want), 1e-4);

  // A quarter of the usual replicates, which doubles the tolerated difference in the mean.
  const Sample intermediate = Simulate(kCoalIntermediate, n, theta, 10, 2000, 79, 5000);
  ExpectMoments(Of(intermediate.k), theta, Of(intermediate.k).var, "k with intermediate recombination");
  EXPECT_TRUE(host_.Messages().empty());
}

}  // namespace
}  // namespace velmo
