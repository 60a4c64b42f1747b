// Stage 5, the permutation test: the sequences reassigned to the populations at random and the
// within-population statistics of each reassignment counted against the observed ones.
#include <algorithm>
#include <cmath>

#include "analyses/geneflow/geneflow_engine.hpp"
#include "analyses/geneflow/geneflow_stages.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"

namespace velmo {

bool CountsTowardsPValue(int code, double value, double observed) {
  if (code == kSnn) return value >= observed - std::fabs(observed) * 1e-8;
  return value <= observed + observed * 1e-8;
}

int GeneFlow_class::RunGeneFlowPermutationTest(const std::vector<int>& codes, const PopulationArray& ainfo) {
  const bool done = Completes([&] {
    Caption(5);
    if (!Ran1) RaiseError(kErrInvalidCall);
    const long n = pairs_.n();
    const long npop = PopulationCount(ainfo);
    const std::size_t c = codes.size();
    pvalues_.assign(c, 0.0);
    std::vector<double> observed(c), current(c), counted(c, 0.0);
    std::vector<long> order = IdentityOrder(n);
    // The gauge follows the pairs within populations summed and the n sequences counted, for the
    // observed values and each replicate (every round costs alike).
    double within = 0;
    for (long i = 1; i <= npop; ++i) within += PairCount(ainfo[static_cast<std::size_t>(i)].Nseqs());
    const double rounds = nperm_ >= 1 ? std::floor(nperm_) + 1 : 1;
    StageGauge gauge(*progress_, rounds * (within + static_cast<double>(n)));
    ComputePermutedValues(codes, order, ainfo, observed, &gauge);
    for (double r = 1; r <= nperm_; r += 1) {
      ShuffleSequenceAssignment(order, seed_);
      ComputePermutedValues(codes, order, ainfo, current, &gauge);
      for (std::size_t k = 0; k < c; ++k) {
        if (CountsTowardsPValue(codes[k], current[k], observed[k])) counted[k] += 1;
      }
    }
    gauge.Finish();
    for (std::size_t k = 0; k < c; ++k) pvalues_[k] = counted[k] / nperm_;
  });
  if (done) return 0;
  std::fill(pvalues_.begin(), pvalues_.end(), 0.0);
  return -4;
}

void GeneFlow_class::ShuffleSequenceAssignment(std::vector<long>& order, std::int32_t& seed) const {
  const long n = static_cast<long>(order.size()) - 1;
  for (long i = n; i >= 2; --i) {
    const double u = Ran1(seed);
    const long k = 1 + static_cast<long>(std::nearbyint(u * static_cast<double>(i - 1)));
    std::swap(order[static_cast<std::size_t>(k)], order[static_cast<std::size_t>(i)]);
  }
}

void GeneFlow_class::ComputePermutedValues(const std::vector<int>& codes, const std::vector<long>& order,
                                           const PopulationArray& ainfo, std::vector<double>& out,
                                           StageGauge* gauge) const {
  const long n = pairs_.n();
  const long npop = PopulationCount(ainfo);
  const auto dn = static_cast<double>(n);
  bool wants_means = false, wants_hs = false, wants_snn = false;
  for (int code : codes) {
    wants_means |= code == kKs || code == kKsStar || code == kZs || code == kZsStar;
    wants_hs |= code == kHs;
    wants_snn |= code == kSnn;
  }
  const double spread = dn - 2 * static_cast<double>(npop);
  std::vector<Within> means(static_cast<std::size_t>(npop + 1));
  std::vector<double> hs(static_cast<std::size_t>(npop + 1));
  std::vector<long> members;
  std::vector<double> neighbours;
  // Snn's neighbours are counted in the same pass over each population's pairs as the means,
  // and summed in position order.
  double snn = 0;
  for (long i = 1; i <= npop; ++i) {
    const auto& pop = ainfo[static_cast<std::size_t>(i)];
    const long b = static_cast<long>(pop.begin()), m = static_cast<long>(pop.Nseqs());
    members.assign(order.begin() + b, order.begin() + b + m);
    if (wants_means || wants_snn)
      means[static_cast<std::size_t>(i)] = PairMeansByHaplotype(members, wants_snn ? &neighbours : nullptr, gauge);
    else if (gauge)
      gauge->Advance(PairCount(static_cast<double>(m)));
    if (wants_snn)
      for (long p = 0; p < m; ++p) {
        const double t = pairs_.NearestCount(members[static_cast<std::size_t>(p)]);
        if (t > 0) snn += neighbours[static_cast<std::size_t>(p)] / t;
      }
    if (wants_hs && spread > 0 && (pop.Nseqs() - 2) / spread > 0)
      hs[static_cast<std::size_t>(i)] = ComputeSubsetHaplotypeDiversity(members);
  }
  out.assign(codes.size(), 0.0);
  for (std::size_t k = 0; k < codes.size(); ++k)
    out[k] = codes[k] == kSnn ? Divide(snn, dn) : WeightedOverPopulations(codes[k], ainfo, means, hs);
  if (gauge) gauge->Advance(dn);
}

// The sum over the populations of a within-population statistic of a reassignment, each weighted
// as the statistics stage weighs it (Ks by n_i/n, the others by (n_i - 2)/(n - 2 npop)), leaving
// out the populations of no weight.
double GeneFlow_class::WeightedOverPopulations(int code, const PopulationArray& ainfo, const std::vector<Within>& means,
                                               const std::vector<double>& hs) const {
  const long npop = PopulationCount(ainfo);
  const auto dn = static_cast<double>(pairs_.n());
  const double spread = dn - 2 * static_cast<double>(npop);
  double sum = 0;
  for (long i = 1; i <= npop; ++i) {
    const double ni = ainfo[static_cast<std::size_t>(i)].Nseqs();
    const double weight = code == kKs ? ni / dn : spread > 0 ? (ni - 2) / spread : 0.0;
    if (!(weight > 0)) continue;
    const Within& m = means[static_cast<std::size_t>(i)];
    double stat = 0;
    switch (code) {
      case kKs: stat = m.ks; break;
      case kKsStar: stat = m.ks_star; break;
      case kZs: stat = m.zs; break;
      case kZsStar: stat = m.zs_star; break;
      case kHs: stat = hs[static_cast<std::size_t>(i)]; break;
      default: stat = 0; break;
    }
    sum += weight * stat;
  }
  return sum;
}

namespace {

// A population's members by haplotype: each haplotype once (a unit), in ascending order, with its
// count of members, its nearest distance and, for Snn, the members of the other units at that
// distance.
struct Units {
  std::size_t count = 0;
  std::vector<std::int32_t> hap, size, near, close;
};

void GroupIntoUnits(const PairwiseData& pairs, const std::vector<std::int32_t>& nearest, const std::vector<long>& members,
                    Units& units) {
  const std::size_t m = members.size();
  units.hap.resize(m);
  for (std::size_t x = 0; x < m; ++x) units.hap[x] = pairs.HaplotypeIndex(members[x]);
  std::sort(units.hap.begin(), units.hap.end());
  units.size.assign(m, 0);
  std::size_t count = 0;
  for (std::size_t x = 0; x < m; ++x) {
    if (count == 0 || units.hap[x] != units.hap[count - 1]) units.hap[count++] = units.hap[x];
    ++units.size[count - 1];
  }
  units.count = count;
  units.near.resize(count);
  units.close.assign(count, 0);
  for (std::size_t u = 0; u < count; ++u) units.near[u] = nearest[static_cast<std::size_t>(units.hap[u])];
}

// The pairs of sequences of a population by their difference, and the differences met. The counts
// are 0 between replicates: a call's counts are cleared as it ends, however it ends.
struct DifferenceTally {
  std::vector<std::int64_t> by_difference;
  std::vector<std::int32_t> met;
};

class ClearedTally {
 public:
  ClearedTally(DifferenceTally& tally, std::size_t values) : tally_(tally) {
    tally_.by_difference.resize(values, 0);
    tally_.met.reserve(values);
  }
  ~ClearedTally() {
    for (const std::int32_t d : tally_.met) tally_.by_difference[static_cast<std::size_t>(d)] = 0;
    tally_.met.clear();
  }
  ClearedTally(const ClearedTally&) = delete;
  ClearedTally& operator=(const ClearedTally&) = delete;

 private:
  DifferenceTally& tally_;
};

// The pairs of sequences of the units counted by difference, each pair of units read from the row
// of the lower one; with kNeighbours also Snn's counts of members at the nearest distance. The
// gauge follows the pairs of sequences counted, which all cost alike. `table` is the run's table
// of differences, m the members of the units.
template <bool kNeighbours, typename Table>
void CountUnitPairs(const Table& table, Units& units, std::size_t m, DifferenceTally& tally, StageGauge* gauge) {
  std::int64_t* counts = tally.by_difference.data();
  std::vector<std::int32_t>& met = tally.met;
  const auto count = [&](std::int32_t d, std::int64_t pairs) {
    std::int64_t& c = counts[d];
    if (c == 0) met.push_back(d);
    c += pairs;
  };
  const std::int32_t* hap = units.hap.data();
  const std::int32_t* size = units.size.data();
  const std::int32_t* near = units.near.data();
  std::int32_t* close = units.close.data();
  const std::size_t unit_count = units.count;
  auto later = static_cast<double>(m);  // the members of the units after this one
  for (std::size_t u = 0; u < unit_count; ++u) {
    const std::int32_t cu = size[u];
    if (cu > 1) count(0, static_cast<std::int64_t>(cu) * (cu - 1) / 2);
    // Row hap[u] of the table holds the pairs with every later unit's haplotype.
    const auto* row = table.cells + table.rows[static_cast<std::size_t>(hap[u])];
    const std::int32_t near_u = near[u];
    std::int32_t close_u = 0;
    for (std::size_t v = u + 1; v < unit_count; ++v) {
      const auto d = static_cast<std::int32_t>(row[hap[v]]);
      count(d, static_cast<std::int64_t>(cu) * size[v]);
      if constexpr (kNeighbours) {
        close_u += size[v] * static_cast<std::int32_t>(d == near_u);
        close[v] += cu * static_cast<std::int32_t>(d == near[v]);
      }
    }
    if constexpr (kNeighbours) close[u] += close_u;
    const double cd = cu;
    later -= cd;
    if (gauge) gauge->Advance(cd * (cd - 1) / 2 + cd * later);
  }
}

// Each member's count of nearest neighbours among the other members (Snn's w), in member order:
// the members of the other units at its nearest distance, and the other members of its own unit
// when that distance is 0.
void CountNearestNeighbours(const PairwiseData& pairs, const std::vector<long>& members, const Units& units,
                            std::vector<double>& neighbours) {
  thread_local std::vector<std::int32_t> unit_of;
  unit_of.resize(static_cast<std::size_t>(pairs.HaplotypeCount()));
  for (std::size_t u = 0; u < units.count; ++u) unit_of[static_cast<std::size_t>(units.hap[u])] = static_cast<std::int32_t>(u);
  for (std::size_t x = 0; x < members.size(); ++x) {
    const auto u = static_cast<std::size_t>(unit_of[static_cast<std::size_t>(pairs.HaplotypeIndex(members[x]))]);
    neighbours[x] = units.close[u] + (units.near[u] == 0 ? units.size[u] - 1 : 0);
  }
}

}  // namespace

GeneFlow_class::Within GeneFlow_class::PairMeansByHaplotype(const std::vector<long>& members,
                                                            std::vector<double>* neighbours, StageGauge* gauge) const {
  Within w;
  const std::size_t m = members.size();
  if (neighbours) neighbours->assign(m, 0.0);
  if (m <= 1) return w;
  thread_local Units units;
  GroupIntoUnits(pairs_, pairs_.near_d_, members, units);
  thread_local DifferenceTally tally;
  const ClearedTally cleared(tally, pairs_.log_d_.size());
  pairs_.WithDifferences([&](const auto& table) {
    // Two copies of the loop, so that the plain means carry no test of the neighbours.
    if (neighbours)
      CountUnitPairs<true>(table, units, m, tally, gauge);
    else
      CountUnitPairs<false>(table, units, m, tally, gauge);
  });
  // The sums over the differences in ascending order: those of d and of twice its mid-rank (a
  // whole number) exactly, those of the logarithms as doubles.
  std::sort(tally.met.begin(), tally.met.end());
  std::int64_t ks = 0, zs_twice = 0;
  for (const std::int32_t d : tally.met) {
    const std::int64_t c = tally.by_difference[static_cast<std::size_t>(d)];
    ks += c * d;
    zs_twice += c * static_cast<std::int64_t>(2 * pairs_.RankOfDifference(d));
    w.ks_star += static_cast<double>(c) * pairs_.LogOfDifference(d);
    w.zs_star += static_cast<double>(c) * pairs_.LogRankOfDifference(d);
  }
  const double c = PairCount(static_cast<double>(m));
  w.ks = static_cast<double>(ks) / c;
  w.ks_star /= c;
  w.zs = static_cast<double>(zs_twice) / 2 / c;
  w.zs_star /= c;
  if (neighbours) CountNearestNeighbours(pairs_, members, units, *neighbours);
  return w;
}

}  // namespace velmo
