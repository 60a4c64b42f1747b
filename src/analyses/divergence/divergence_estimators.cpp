/*
 * Estimates divergence between two sets of sequences over RegionStart..RegionEnd, reading the
 * shared run state that holds the matrices and the diversity and class of each site. Two passes
 * work site by site: one averages the stored per-site values, the other sorts mutations into
 * fixed, shared and private. A third path compares sequences pair by pair, corrects each distance,
 * and collects the sums from which the means, variances and covariances are then computed. Its
 * net_sites argument has to be the count of sites passing NetSite in the same region, which
 * ScanRegionDivergence produces as net_sites. The scan and the pair sums also advance the progress
 * gauge.
 */
#include "analyses/divergence/divergence_estimators.hpp"

#include <cmath>
#include <utility>

#include "data/analysed_sets.hpp"
#include "data/run_state.hpp"
#include "platform/byte_words.hpp"
#include "platform/convert.hpp"
#include "platform/host.hpp"

namespace velmo {
namespace {

// Class 5 in either set removes the site from both, so every estimate here rests on the same
// sites.
bool NetSite(std::int32_t s) { return SiteClassSet1(s) != 5 && SiteClassSet2(s) != 5; }

// Classes 1 and 2 both count as one mutation, class 3 as two and class 4 as three. Class 5 would
// also give 1, so callers must filter with NetSite first.
int Mutations(std::int16_t site_class) { return site_class == 4 ? 3 : site_class == 3 ? 2 : site_class >= 1 ? 1 : 0; }

// The nucleotides A, C, G, T present among rows 1 to n of a site, one bit each.
unsigned NucleotidesAt(const char* cells, std::int32_t n) {
  unsigned present = 0;
  for (std::int32_t j = 1; j <= n; ++j) {
    switch (cells[j]) {
      case 'A': present |= 1u; break;
      case 'C': present |= 2u; break;
      case 'G': present |= 4u; break;
      case 'T': present |= 8u; break;
      default: break;
    }
  }
  return present;
}

// Pairs of sets both polymorphic at classes 1 to 3: private1, private2, shared by the numbers of
// distinct nucleotides in set 1, in set 2 and in both.
void AddBothPolymorphic(int u1, int u2, int u12, MutationCounts& c) {
  struct Row {
    int u1, u2, u12, p1, p2, shared;
  };
  // Each row satisfies private1 = u12 - u2, private2 = u12 - u1 and shared = u1 + u2 - u12 - 1.
  // For A, C, G against A, C the key is 3, 2, 3, giving one private mutation in set 1 and one
  // shared. A combination that is not listed adds nothing.
  static constexpr Row kRows[] = {{2, 2, 2, 0, 0, 1}, {2, 2, 3, 1, 1, 0}, {3, 3, 3, 0, 0, 2}, {3, 3, 4, 1, 1, 1},
                                  {3, 2, 3, 1, 0, 1}, {3, 2, 4, 2, 1, 0}, {2, 3, 3, 0, 1, 1}, {2, 3, 4, 1, 2, 0}};
  for (const Row& r : kRows) {
    if (r.u1 == u1 && r.u2 == u2 && r.u12 == u12) {
      c.private1 += r.p1;
      c.private2 += r.p2;
      c.shared += r.shared;
      return;
    }
  }
}

// The variable sites of the region, one row of bytes per sequence of each set.
struct VariableSiteRows {
  std::size_t m = 0;
  std::vector<unsigned char> set1, set2;
};

// Keeps only sites with positive divergence, which relies on a site of divergence 0 having no
// difference in any pair, within a set or between sets. The bytes are stored sequence by sequence,
// m per row, so a pair is compared over two contiguous runs. Matrix cells count from 1, rows here
// from 0.
VariableSiteRows CopyAnalysedSitesOfBothPopulations() {
  std::vector<std::int32_t> sites;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s)
    if (NetSite(s) && SiteDivergence(s) > 0) sites.push_back(s);
  VariableSiteRows v;
  v.m = sites.size();
  const auto copy = [&](const SiteMatrix<char>& matrix, std::int32_t n, std::vector<unsigned char>& rows) {
    rows.assign(static_cast<std::size_t>(n) * v.m, 0);
    for (std::size_t i = 0; i < v.m; ++i) {
      const char* cells = matrix.Site(sites[i]);
      for (std::int32_t j = 0; j < n; ++j) rows[static_cast<std::size_t>(j) * v.m + i] = static_cast<unsigned char>(cells[j + 1]);
    }
  };
  copy(Set1Matrix, Set1SequenceCount, v.set1);
  copy(Set2Matrix, Set2SequenceCount, v.set2);
  return v;
}

std::uint32_t Differences(const unsigned char* a, const unsigned char* b, std::size_t m) {
  std::uint32_t d = 0;
  for (std::size_t i = 0; i < m; ++i) d += a[i] != b[i] ? 1u : 0u;
  return d;
}

// One pair: its distance (1.0 when the correction does not apply) and whether it was admitted.
struct PairDistance {
  float x;
  bool admitted;
};
// With 15 differences over 100 net sites, q = 60 / 300 = 0.2 and the distance is -0.75 ln 0.8,
// about 0.167. At 75 differences q reaches 1, where the logarithm has no finite value, so the pair
// is refused.
PairDistance JukesCantorPair(std::uint32_t d, double three_l) {
  const auto q = static_cast<float>(4.0 * d / three_l);
  if (q >= 1) return {1.0f, false};
  return {static_cast<float>(-(3.0 / 4.0) * std::log(1.0 - static_cast<double>(q))), true};
}

double SumOfSquares(const std::vector<double>& v) {
  double s = 0;
  for (const double x : v) s += x * x;
  return s;
}

// The pairs a < b of one set: the mean's single running sum in pair order, the row sums and the
// sum of squares.
void SumWithinSet(const std::vector<unsigned char>& rows, std::int32_t n, std::size_t m, double three_l,
                  int gauge_from, float& mean, std::int64_t& admitted, std::int64_t& left_out, double& g,
                  std::vector<double>& row_sums) {
  row_sums.assign(static_cast<std::size_t>(n), 0.0);
  // Accumulated in single precision, so changing the pair order or the type can change the last
  // digits of the mean.
  float sum = 0;
  for (std::int32_t a = 0; a + 1 < n; ++a) {
    const unsigned char* ra = rows.data() + static_cast<std::size_t>(a) * m;
    for (std::int32_t b = a + 1; b < n; ++b) {
      const PairDistance p = JukesCantorPair(Differences(ra, rows.data() + static_cast<std::size_t>(b) * m, m), three_l);
      if (p.admitted) {
        sum = sum + p.x;
        ++admitted;
      } else {
        ++left_out;
      }
      // Refused pairs enter the row sums and squares as 1.0 although the mean omits them; the
      // left_out counts later mark the variances as undetermined.
      row_sums[static_cast<std::size_t>(a)] += p.x;
      row_sums[static_cast<std::size_t>(b)] += p.x;
      g += static_cast<double>(p.x) * p.x;
    }
    // Each set fills 25 points of the gauge. The divisor n - 1 is never zero here, since the loop
    // body runs only for n of at least 2.
    RaiseGauge(gauge_from + static_cast<int>(Int(25.0 * (a + 1) / (n - 1))));
  }
  mean = admitted > 0 ? static_cast<float>(static_cast<double>(sum) / static_cast<double>(admitted)) : 0.0f;
}

}  // namespace

RegionDivergence ScanRegionDivergence() {
  RegionDivergence r;
  const double span = static_cast<double>(RegionEnd) - RegionStart + 1;
  // Starts at the full region length and loses one for each excluded site.
  r.net_sites = static_cast<std::int32_t>(span);
  double sum1 = 0, sum2 = 0, sumxy = 0;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    if (!NetSite(s)) {
      --r.net_sites;
    } else {
      if (SiteDiversitySet1(s) > 0) ++r.polymorphic1;
      sum1 += SiteDiversitySet1(s);
      if (SiteDiversitySet2(s) > 0) ++r.polymorphic2;
      sum2 += SiteDiversitySet2(s);
      if (SiteDivergence(s) > 0) ++r.variable;
      sumxy += SiteDivergence(s);
    }
    RaiseGauge(static_cast<int>(Int(100.0 * (s - RegionStart + 1) / span)));
  }
  const double l = r.net_sites;
  // With no net sites the averages keep their initial values instead of dividing by zero.
  if (r.net_sites != 0) {
    r.pi1 = sum1 / l;
    r.pi2 = sum2 / l;
    r.dxy = sumxy / l;
    r.da = r.dxy - (r.pi1 + r.pi2) / 2;
  }
  r.k1 = l * r.pi1;
  r.k2 = l * r.pi2;
  r.between_k = l * r.dxy;
  const double n1 = Set1SequenceCount, n2 = Set2SequenceCount;
  const double pooled = (n1 + n2) * (n1 + n2 - 1);
  // Mean differences over all pairs of the pooled sequences, each average weighted by its number
  // of pairs. With two sequences per set the weights are 1, 1 and 4 out of 6, so k1 = 1, k2 = 1
  // and between_k = 2 give 10 / 6.
  if (pooled > 0)
    r.kt = 2 * l * (n1 * (n1 - 1) / 2 * r.pi1 + n2 * (n2 - 1) / 2 * r.pi2 + n1 * n2 * r.dxy) / pooled;
  return r;
}

MutationCounts CountFixedAndSharedMutations() {
  MutationCounts c;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    if (!NetSite(s)) continue;
    const double d1 = SiteDiversitySet1(s), d2 = SiteDiversitySet2(s), dxy = SiteDivergence(s);
    if (!(d1 > 0 || d2 > 0 || dxy > 0)) continue;
    const std::int16_t c1 = SiteClassSet1(s), c2 = SiteClassSet2(s);
    // Divergence of exactly 1 means the sets have no nucleotide in common. One mutation is the
    // fixed one and the variation inside a set is private: A, C, T against G gives one fixed and
    // two private to set 1.
    if (dxy == 1) {
      ++c.fixed;
      if (d1 > 0) c.private1 += c1 == 3 ? 2 : 1;
      if (d2 > 0) c.private2 += c2 == 3 ? 2 : 1;
    } else if ((d1 > 0) != (d2 > 0)) {
      (d1 > 0 ? c.private1 : c.private2) += d1 > 0 ? Mutations(c1) : Mutations(c2);
    } else if (d1 > 0 && d2 > 0) {
      // A set of class 4 holds all four nucleotides, so whatever varies in the other set is shared
      // and the remainder of the three mutations is private. Class 4 against class 3 gives two
      // shared and one private.
      if (c1 == 4 && c2 == 4) {
        c.shared += 3;
      } else if (c1 == 4) {
        c.shared += Mutations(c2);
        c.private1 += 3 - Mutations(c2);
      } else if (c2 == 4) {
        c.shared += Mutations(c1);
        c.private2 += 3 - Mutations(c1);
      } else {
        // Classes alone do not tell which nucleotides the sets have in common, so the cells are
        // read and the union is counted too.
        const unsigned p1 = NucleotidesAt(std::as_const(Set1Matrix).Site(s), Set1SequenceCount);
        const unsigned p2 = NucleotidesAt(std::as_const(Set2Matrix).Site(s), Set2SequenceCount);
        AddBothPolymorphic(static_cast<int>(CountSetBits(p1)), static_cast<int>(CountSetBits(p2)),
                           static_cast<int>(CountSetBits(p1 | p2)), c);
      }
    }
  }
  return c;
}

// The row sums of the within-set passes must stay in the same sequence order as row and col,
// because sx and sy multiply them element by element.
JukesCantorSums SumJukesCantorDistances(std::int32_t net_sites) {
  JukesCantorSums s;
  s.n1 = Set1SequenceCount;
  s.n2 = Set2SequenceCount;
  const VariableSiteRows v = CopyAnalysedSitesOfBothPopulations();
  const double three_l = 3.0 * net_sites;
  std::vector<double> within1, within2;
  SumWithinSet(v.set1, s.n1, v.m, three_l, 0, s.pi1, s.pairs1, s.left_out1, s.g1, within1);
  SumWithinSet(v.set2, s.n2, v.m, three_l, 25, s.pi2, s.pairs2, s.left_out2, s.g2, within2);
  s.r1 = SumOfSquares(within1);
  s.r2 = SumOfSquares(within2);

  std::vector<double> row(static_cast<std::size_t>(s.n1), 0.0), col(static_cast<std::size_t>(s.n2), 0.0);
  float sum = 0;
  for (std::int32_t a = 0; a < s.n1; ++a) {
    const unsigned char* ra = v.set1.data() + static_cast<std::size_t>(a) * v.m;
    for (std::int32_t k = 0; k < s.n2; ++k) {
      const PairDistance p = JukesCantorPair(Differences(ra, v.set2.data() + static_cast<std::size_t>(k) * v.m, v.m), three_l);
      if (p.admitted) {
        sum = sum + p.x;
        ++s.pairs_between;
      } else {
        ++s.left_out_between;
      }
      row[static_cast<std::size_t>(a)] += p.x;
      col[static_cast<std::size_t>(k)] += p.x;
      s.z += static_cast<double>(p.x) * p.x;
    }
    RaiseGauge(50 + static_cast<int>(Int(50.0 * (a + 1) / s.n1)));
  }
  s.dxy = s.pairs_between > 0 ? static_cast<float>(static_cast<double>(sum) / static_cast<double>(s.pairs_between)) : 0.0f;
  s.rows = SumOfSquares(row);
  s.cols = SumOfSquares(col);
  for (std::int32_t a = 0; a < s.n1; ++a) s.sx += within1[static_cast<std::size_t>(a)] * row[static_cast<std::size_t>(a)];
  for (std::int32_t k = 0; k < s.n2; ++k) s.sy += within2[static_cast<std::size_t>(k)] * col[static_cast<std::size_t>(k)];
  return s;
}

// Needs n above 1. Here g is the sum of squared pair distances and r the sum of squared row sums.
// For n = 2 and a single distance 0.2, g = 0.04 and c = 0.05, and the result is 2 * (0.01 - 0.005)
// = 0.01.
double JukesCantorVariancePi(double n, double mean, double g, double r) {
  const double c = (n - 1) * mean / (2 * n);
  return 4 / (n * (n - 1)) * (g / (n * n) + (6 - 4 * n) * c * c + (n - 2) * r / (n * n * n));
}

// With one sequence in each set the terms cancel and the variance is 0.
double JukesCantorVarianceDxy(const JukesCantorSums& s) {
  const double n1 = s.n1, n2 = s.n2, d = s.dxy;
  return (s.z / (n1 * n2) + (n2 - 1) * (s.rows + s.z) / (n1 * n2 * n2) + (n1 - 1) * (s.cols + s.z) / (n1 * n1 * n2) +
          (1 - n1 - n2) * d * d) /
         (n1 * n2);
}

// A set of one sequence has no within-set distances, so its covariance is 0.
double JukesCantorCovarianceDxy(const JukesCantorSums& s, bool with_set1) {
  const double n1 = s.n1, n2 = s.n2, d = s.dxy;
  if (with_set1) return (2 / n1) * (s.sx / (n1 * n1 * n2) - ((n1 - 1) / n1) * s.pi1 * d);
  return (2 / n2) * (s.sy / (n2 * n2 * n1) - ((n2 - 1) / n2) * s.pi2 * d);
}

JukesCantorEstimates EstimateJukesCantor(const JukesCantorSums& s) {
  // Applied to variances only: NaN and negative results become 0, while da itself may stay
  // negative.
  const auto clean = [](double v) { return std::isnan(v) || v < 0 ? 0.0 : v; };
  JukesCantorEstimates e;
  e.pi1 = s.pi1;
  e.pi2 = s.pi2;
  e.dxy = s.dxy;
  const float both = e.pi2 + e.pi1;
  e.da = static_cast<float>(static_cast<double>(e.dxy) - static_cast<double>(both) / 2.0);
  e.var_dxy = clean(JukesCantorVarianceDxy(s));
  if (s.n1 > 1) e.var_pi1 = clean(JukesCantorVariancePi(s.n1, s.pi1, s.g1, s.r1));
  if (s.n2 > 1) e.var_pi2 = clean(JukesCantorVariancePi(s.n2, s.pi2, s.g2, s.r2));
  const double cov_x = JukesCantorCovarianceDxy(s, true), cov_y = JukesCantorCovarianceDxy(s, false);
  // Built from the already cleaned variances, but from the covariances as computed.
  e.var_da = clean((e.var_pi1 + e.var_pi2) / 4 + e.var_dxy - (cov_x + cov_y) / 2);
  e.var_pi1_determined = s.left_out1 == 0;
  e.var_pi2_determined = s.left_out2 == 0;
  e.var_dxy_determined = s.left_out_between == 0;
  // A single refused pair in any of the three groups makes this variance undetermined as well.
  e.var_da_determined = e.var_pi1_determined && e.var_pi2_determined && e.var_dxy_determined;
  return e;
}

}  // namespace velmo
