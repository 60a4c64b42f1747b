// The divergence estimators: the mutation classes column by column, the region scan of a fixture
// worked by hand, and the Jukes-Cantor sums against the literal matrices and triple sums.
#include "analyses/divergence/divergence_estimators.hpp"

#include <cmath>
#include <random>

#include "divergence_fixture.hpp"

namespace velmo {
namespace {

using test::OpenPopulations;

class DivergenceEstimatorsTest : public test::DivergenceTest {};

// One column each (set 1 of five sequences | set 2 of four): fixed, private1, private2, shared.
struct ColumnCase {
  const char* column;
  std::int64_t fixed, private1, private2, shared;
};
const ColumnCase kColumns[] = {
    // Both dimorphic or trimorphic: the table by distinct nucleotides in set 1, set 2 and both.
    {"AAAGG|AAGG", 0, 0, 0, 1},  // 2 2 2
    {"AAACC|AAGG", 0, 1, 1, 0},  // 2 2 3: pairs sharing one nucleotide
    {"AACCG|ACCG", 0, 0, 0, 2},  // 3 3 3
    {"AACCG|ACCT", 0, 1, 1, 1},  // 3 3 4
    {"AACCG|AACC", 0, 1, 0, 1},  // 3 2 3
    {"AACCG|AATT", 0, 2, 1, 0},  // 3 2 4
    {"AAACC|ACCG", 0, 0, 1, 1},  // 2 3 3
    {"AAACC|AGGT", 0, 1, 2, 0},  // 2 3 4
    // No nucleotide in common.
    {"AACCG|TTTT", 1, 2, 0, 0},  // a class-3 set against one foreign nucleotide
    {"AAAGG|CCCC", 1, 1, 0, 0},  // A/G against C
    {"AAGGT|CCCC", 1, 2, 0, 0},  // A/G/T against C
    {"AAAAA|CCCC", 1, 0, 0, 0},  // two monomorphic sets
    {"AAAGG|CCTT", 1, 1, 1, 0},  // two dimorphic sets
    // Four nucleotides.
    {"ACGTA|ACGT", 0, 0, 0, 3},  // in both sets
    {"ACGTA|AACC", 0, 2, 0, 1},  // against a dimorphic set
    {"AACCA|ACGT", 0, 0, 2, 1},
    // One set polymorphic.
    {"AAAAC|AAAA", 0, 1, 0, 0},
    {"GGGGG|GGGA", 0, 0, 1, 0},
    {"AACGT|AAAA", 0, 3, 0, 0},
    // Not net sites, or nothing to count.
    {"AA-AA|AAAA", 0, 0, 0, 0},
    {"AAAAA|AA?A", 0, 0, 0, 0},
    {"AAAAA|AAAA", 0, 0, 0, 0},
};

TEST_F(DivergenceEstimatorsTest, MutationClassesColumnByColumn) {
  for (const ColumnCase& c : kColumns) {
    OpenPopulations({c.column});
    const MutationCounts m = CountFixedAndSharedMutations();
    EXPECT_EQ((std::vector<std::int64_t>{m.fixed, m.private1, m.private2, m.shared}),
              (std::vector<std::int64_t>{c.fixed, c.private1, c.private2, c.shared}))
        << c.column;
  }
}

// The fixture tests/data/divergence/populations.nex: its 18 informative columns, then monomorphic
// ones up to 40 sites. By hand: L = 40 - 2 (the gap and "?" columns) = 38. Set 1 is polymorphic
// at the columns 1-11, 15, 17, 18 (S1 = 14), set 2 at 1-8, 10, 11, 16 (S2 = 11); m = 16 (every
// column but the gap, "?" and monomorphic-identical ones). Diversity sums: set 1 = 10 (the
// per-site values 0.6, 0.6, 0.8, ... over n = 5), set 2 = 49/6, divergence = 11.35; so Pi1 =
// 10/38, Pi2 = (49/6)/38, Dxy = 11.35/38, Da = Dxy - (Pi1 + Pi2)/2 = 0.0596491...; kT = 2 L (10 Pi1
// + 6 Pi2 + 20 Dxy) / 72 = 10.4444...; fixed 4, private1 14, private2 7, shared 10.
std::vector<std::string> PopulationColumns() {
  std::vector<std::string> cols = {"AAAGG|AAGG", "AAACC|AAGG", "AACCG|ACCG", "AACCG|ACCT", "AACCG|AACC",
                                   "AACCG|AATT", "AAACC|ACCG", "AAACC|AGGT", "AACCG|TTTT", "ACGTA|ACGT",
                                   "ACGTA|AACC", "AAAAA|CCCC", "AA-AA|AAAA", "AAAAA|AA?A", "AAAAC|AAAA",
                                   "GGGGG|GGGA", "AAAGG|CCCC", "AAGGT|CCCC"};
  const char* fill[] = {"CCCCC|CCCC", "GGGGG|GGGG", "TTTTT|TTTT", "AAAAA|AAAA"};
  while (cols.size() < 40) cols.push_back(fill[cols.size() % 4]);
  return cols;
}

TEST_F(DivergenceEstimatorsTest, RegionScanOfTheFixture) {
  OpenPopulations(PopulationColumns());
  const RegionDivergence r = ScanRegionDivergence();
  EXPECT_EQ(r.net_sites, 38);
  EXPECT_EQ(r.polymorphic1, 14);
  EXPECT_EQ(r.polymorphic2, 11);
  EXPECT_EQ(r.variable, 16);
  EXPECT_NEAR(r.pi1, 10.0 / 38, 1e-15);
  EXPECT_NEAR(r.pi2, 49.0 / 6 / 38, 1e-15);
  EXPECT_NEAR(r.dxy, 11.35 / 38, 1e-15);
  EXPECT_NEAR(r.da, 11.35 / 38 - (10.0 / 38 + 49.0 / 6 / 38) / 2, 1e-15);
  EXPECT_NEAR(r.kt, 10.444444444444443, 1e-12);
  EXPECT_NEAR(r.k1, 10, 1e-12);
  const MutationCounts m = CountFixedAndSharedMutations();
  EXPECT_EQ((std::vector<std::int64_t>{m.fixed, m.private1, m.private2, m.shared}),
            (std::vector<std::int64_t>{4, 14, 7, 10}));
}

TEST_F(DivergenceEstimatorsTest, DegenerateRegions) {
  // Every site with a gap in set 1: L = 0 and every estimate 0.
  OpenPopulations({"A-AAA|ACCC", "-AAAA|GGGG"});
  RegionDivergence r = ScanRegionDivergence();
  EXPECT_EQ(r.net_sites, 0);
  EXPECT_EQ((std::vector<double>{r.pi1, r.pi2, r.dxy, r.da, r.kt}), (std::vector<double>(5, 0.0)));
  // Sets of one sequence: within-set values 0; the pooled k over the two.
  OpenPopulations({"A|C", "A|A"});
  r = ScanRegionDivergence();
  EXPECT_EQ(r.pi1, 0);
  EXPECT_EQ(r.pi2, 0);
  EXPECT_DOUBLE_EQ(r.dxy, 0.5);
  EXPECT_DOUBLE_EQ(r.kt, 1.0);
}

// The Part's literal version: the three matrices (1.0 where q >= 1) and the triple sums.
struct LiteralJukesCantor {
  double g1 = 0, g2 = 0, r1 = 0, r2 = 0, z = 0, rows = 0, cols = 0, sx = 0, sy = 0;
  float pi1 = 0, pi2 = 0, dxy = 0;
};
LiteralJukesCantor Literal(std::int32_t net_sites) {
  const std::int32_t n1 = Set1SequenceCount, n2 = Set2SequenceCount;
  std::vector<std::int32_t> v;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s)
    if (SiteClassSet1(s) != 5 && SiteClassSet2(s) != 5 && SiteDivergence(s) > 0) v.push_back(s);
  const auto distance = [&](const SiteMatrix<char>& m1, std::int32_t a, const SiteMatrix<char>& m2, std::int32_t b,
                            float& sum, int& count) {
    int d = 0;
    for (std::int32_t s : v) d += m1(s, a) != m2(s, b);
    const float q = static_cast<float>(4.0 * d / (3.0 * net_sites));
    if (q >= 1) return 1.0f;
    const float x = static_cast<float>(-0.75 * std::log(1.0 - q));
    sum += x;
    ++count;
    return x;
  };
  std::vector<std::vector<float>> x(n1 + 1, std::vector<float>(n1 + 1, 0)), y(n2 + 1, std::vector<float>(n2 + 1, 0)),
      z(n1 + 1, std::vector<float>(n2 + 1, 0));
  LiteralJukesCantor L;
  float sum = 0;
  int count = 0;
  for (int a = 1; a < n1; ++a)
    for (int b = a + 1; b <= n1; ++b) x[a][b] = x[b][a] = distance(Set1Matrix, a, Set1Matrix, b, sum, count);
  L.pi1 = count ? static_cast<float>(static_cast<double>(sum) / count) : 0;
  sum = 0, count = 0;
  for (int a = 1; a < n2; ++a)
    for (int b = a + 1; b <= n2; ++b) y[a][b] = y[b][a] = distance(Set2Matrix, a, Set2Matrix, b, sum, count);
  L.pi2 = count ? static_cast<float>(static_cast<double>(sum) / count) : 0;
  sum = 0, count = 0;
  for (int a = 1; a <= n1; ++a)
    for (int b = 1; b <= n2; ++b) z[a][b] = distance(Set1Matrix, a, Set2Matrix, b, sum, count);
  L.dxy = count ? static_cast<float>(static_cast<double>(sum) / count) : 0;
  for (int a = 1; a <= n1; ++a) {
    double row = 0;
    for (int b = 1; b <= n1; ++b)
      if (b != a) row += x[a][b];
    L.r1 += row * row;
    for (int b = a + 1; b <= n1; ++b) L.g1 += static_cast<double>(x[a][b]) * x[a][b];
  }
  for (int a = 1; a <= n2; ++a) {
    double row = 0;
    for (int b = 1; b <= n2; ++b)
      if (b != a) row += y[a][b];
    L.r2 += row * row;
    for (int b = a + 1; b <= n2; ++b) L.g2 += static_cast<double>(y[a][b]) * y[a][b];
  }
  for (int a = 1; a <= n1; ++a) {
    double row = 0;
    for (int b = 1; b <= n2; ++b) {
      row += z[a][b];
      L.z += static_cast<double>(z[a][b]) * z[a][b];
    }
    L.rows += row * row;
  }
  for (int b = 1; b <= n2; ++b) {
    double col = 0;
    for (int a = 1; a <= n1; ++a) col += z[a][b];
    L.cols += col * col;
  }
  for (int a = 1; a <= n1; ++a)
    for (int b = 1; b <= n1; ++b)
      if (b != a)
        for (int k = 1; k <= n2; ++k) L.sx += static_cast<double>(x[a][b]) * z[a][k];
  for (int k = 1; k <= n2; ++k)
    for (int l = 1; l <= n2; ++l)
      if (l != k)
        for (int a = 1; a <= n1; ++a) L.sy += static_cast<double>(y[k][l]) * z[a][k];
  return L;
}

void ExpectRelative(double fast, double literal, const char* what) {
  EXPECT_LE(std::fabs(fast - literal), 1e-12 * std::max(1.0, std::fabs(literal))) << what;
}

// Random sets of 1 to 6 sequences, without and with saturated pairs: the sums per sequence equal
// the literal sums, and the means are the same single-precision values.
TEST_F(DivergenceEstimatorsTest, JukesCantorSumsEqualTheLiteralMatrices) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 60; ++trial) {
    const int n1 = 1 + static_cast<int>(rng() % 6), n2 = 1 + static_cast<int>(rng() % 6);
    const int sites = 8 + static_cast<int>(rng() % 30);
    const bool saturating = trial % 3 == 0;
    std::vector<std::string> cols;
    for (int s = 0; s < sites; ++s) {
      std::string c;
      for (int k = 0; k < n1 + n2; ++k) {
        if (k == n1) c += '|';
        const unsigned r = rng() % 10;
        c += saturating ? "ACGT"[r % 4] : (r < 7 ? 'A' : "CGT"[r % 3]);
      }
      cols.push_back(c);
    }
    OpenPopulations(cols);
    const RegionDivergence r = ScanRegionDivergence();
    const JukesCantorSums s = SumJukesCantorDistances(r.net_sites);
    const LiteralJukesCantor L = Literal(r.net_sites);
    EXPECT_EQ(s.pi1, L.pi1);
    EXPECT_EQ(s.pi2, L.pi2);
    EXPECT_EQ(s.dxy, L.dxy);
    ExpectRelative(s.g1, L.g1, "G1");
    ExpectRelative(s.g2, L.g2, "G2");
    ExpectRelative(s.r1, L.r1, "R1");
    ExpectRelative(s.r2, L.r2, "R2");
    ExpectRelative(s.z, L.z, "Z");
    ExpectRelative(s.rows, L.rows, "Rows");
    ExpectRelative(s.cols, L.cols, "Cols");
    ExpectRelative(s.sx, L.sx, "SX");
    ExpectRelative(s.sy, L.sy, "SY");
    EXPECT_EQ(s.pairs1 + s.left_out1, static_cast<std::int64_t>(n1) * (n1 - 1) / 2);
    EXPECT_EQ(s.pairs_between + s.left_out_between, static_cast<std::int64_t>(n1) * n2);
  }
}

// A pair left out of a mean leaves that quantity's standard deviation, and that of Da, undetermined;
// the means keep their rule.
TEST_F(DivergenceEstimatorsTest, SaturatedPairsLeaveTheirDeviationsUndetermined) {
  // Set 1 over 8 sites: AAAAAAAA, CCCCCCAA, AAAAAAAC; s2 differs from both others at 6 or 7
  // sites (q >= 1). Set 2: two copies of CCCAAAAA; every between-set pair below 1.
  OpenPopulations({"ACA|CC", "ACA|CC", "ACA|CC", "ACA|AA", "ACA|AA", "ACA|AA", "AAA|AA", "AAC|AA"});
  const RegionDivergence r = ScanRegionDivergence();
  const JukesCantorEstimates e = EstimateJukesCantor(SumJukesCantorDistances(r.net_sites));
  EXPECT_FALSE(e.var_pi1_determined);
  EXPECT_TRUE(e.var_pi2_determined);
  EXPECT_TRUE(e.var_dxy_determined);
  EXPECT_FALSE(e.var_da_determined);
  EXPECT_GT(e.pi1, 0);  // the two pairs with s3 still count
  // A set of one sequence has no variance of Pi; V(Dxy) of two single sequences is 0.
  OpenPopulations({"A|C", "A|A", "A|A", "A|A", "A|A"});
  const JukesCantorEstimates one = EstimateJukesCantor(SumJukesCantorDistances(ScanRegionDivergence().net_sites));
  EXPECT_EQ(one.var_pi1, 0);
  EXPECT_EQ(one.var_pi2, 0);
  EXPECT_EQ(one.var_dxy, 0);
  EXPECT_GT(one.dxy, 0);
}

}  // namespace
}  // namespace velmo
