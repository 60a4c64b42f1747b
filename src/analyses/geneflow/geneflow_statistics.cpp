// The report's values: stage 4, the differentiation statistics of the whole sample, and the last
// stage, the table of population pairs, with the routines over pairs of sequences they share with
// the permutation test.
#include <cmath>

#include "analyses/geneflow/geneflow_engine.hpp"
#include "analyses/geneflow/geneflow_stages.hpp"
#include "platform/convert.hpp"
#include "stats/chi_square_tail.hpp"

namespace velmo {

// ----- within populations -----

double GeneFlow_class::ComputeSubsetHaplotypeDiversity(const std::vector<long>& members, double* haplotypes) const {
  const std::size_t m = members.size();
  // Counts by haplotype; each class adds (c/m)^2 at its first member, in member order.
  thread_local std::vector<std::int32_t> count;
  const std::size_t H = pairs_.reps_.size();
  if (count.size() < H) count.assign(H, 0);
  for (long a : members) ++count[static_cast<std::size_t>(pairs_.HaplotypeIndex(a))];
  double sum = 0, classes = 0;
  const double dm = static_cast<double>(m);
  for (long a : members) {
    std::int32_t& c = count[static_cast<std::size_t>(pairs_.HaplotypeIndex(a))];
    if (c > 0) {
      classes += 1;
      const double share = c / dm;
      sum += share * share;
      c = 0;
    }
  }
  if (haplotypes) *haplotypes = classes;
  return m > 1 ? (1 - sum) * dm / (dm - 1) : 0.0;
}

GeneFlow_class::Within GeneFlow_class::PairMeans(const std::vector<long>& members, StageGauge* gauge) const {
  Within w;
  const std::size_t m = members.size();
  if (m <= 1) return w;
  // The members' haplotypes, read once.
  thread_local std::vector<std::int32_t> hap;
  hap.resize(m);
  for (std::size_t x = 0; x < m; ++x) hap[x] = pairs_.HaplotypeIndex(members[x]);
  const double* log_d = pairs_.log_d_.data();
  const double* rank_d = pairs_.rank_d_.data();
  const double* log_rank_d = pairs_.log_rank_d_.data();
  pairs_.WithDifferences([&](const auto& table) {
    for (std::size_t x = 0; x + 1 < m; ++x) {
      for (std::size_t y = x + 1; y < m; ++y) {
        const std::int32_t d = table(hap[x], hap[y]);
        w.ks += d;
        w.ks_star += log_d[d];
        w.zs += rank_d[d];
        w.zs_star += log_rank_d[d];
      }
      if (gauge) gauge->Advance(pair_cost::kLookedUp * static_cast<double>(m - 1 - x));
    }
  });
  const double c = PairCount(static_cast<double>(m));
  w.ks /= c;
  w.ks_star /= c;
  w.zs /= c;
  w.zs_star /= c;
  return w;
}

double GeneFlow_class::ComputeMeanPairwiseDifferencesJC(const std::vector<long>& members, double L,
                                                        StageGauge* gauge) const {
  double sum = 0, count = 0;
  for (std::size_t x = 0; x + 1 < members.size(); ++x) {
    for (std::size_t y = x + 1; y < members.size(); ++y) {
      double term;
      if (JukesCantorTerm(pairs_.Differences(members[x], members[y]), L, term)) {
        sum += term;
        count += 1;
      }
    }
    if (gauge) gauge->Advance(pair_cost::kJukesCantor * static_cast<double>(members.size() - 1 - x));
  }
  return count > 0 ? sum / count : 0.0;
}

double GeneFlow_class::ComputeKxy(const std::vector<long>& order, const PopulationArray& ainfo, StageGauge* gauge) const {
  const long npop = PopulationCount(ainfo);
  double sum = 0, pairs = 0;
  for (long i = 1; i < npop; ++i) {
    const auto& pi = ainfo[static_cast<std::size_t>(i)];
    const long bi = static_cast<long>(pi.begin()), ni = static_cast<long>(pi.Nseqs());
    for (long k = i + 1; k <= npop; ++k) {
      const auto& pk = ainfo[static_cast<std::size_t>(k)];
      const long bk = static_cast<long>(pk.begin()), nk = static_cast<long>(pk.Nseqs());
      for (long a = bi; a < bi + ni; ++a) {
        for (long b = bk; b < bk + nk; ++b)
          sum += pairs_.Differences(order[static_cast<std::size_t>(a)], order[static_cast<std::size_t>(b)]);
        if (gauge) gauge->Advance(pair_cost::kSummed * static_cast<double>(nk));
      }
      pairs += static_cast<double>(ni) * static_cast<double>(nk);
    }
  }
  return Divide(sum, pairs);
}

double GeneFlow_class::ComputeSnn(const std::vector<long>& order, const PopulationArray& ainfo, StageGauge* gauge) const {
  const long npop = PopulationCount(ainfo);
  const long n = pairs_.n();
  double sum = 0;
  thread_local std::vector<double> w;
  for (long i = 1; i <= npop; ++i) {
    const auto& pop = ainfo[static_cast<std::size_t>(i)];
    const long b = static_cast<long>(pop.begin()), m = static_cast<long>(pop.Nseqs());
    w.assign(static_cast<std::size_t>(m), 0.0);
    for (long p = 0; p + 1 < m; ++p) {
      const long x = order[static_cast<std::size_t>(b + p)];
      for (long q = p + 1; q < m; ++q) {
        const long y = order[static_cast<std::size_t>(b + q)];
        const std::int32_t d = pairs_.Differences(x, y);
        if (d == pairs_.NearestDistance(x)) w[static_cast<std::size_t>(p)] += 1;
        if (d == pairs_.NearestDistance(y)) w[static_cast<std::size_t>(q)] += 1;
      }
      if (gauge) gauge->Advance(pair_cost::kLookedUp * static_cast<double>(m - 1 - p));
    }
    for (long p = 0; p < m; ++p) {
      const long x = order[static_cast<std::size_t>(b + p)];
      const double t = pairs_.NearestCount(x);
      if (t > 0) sum += w[static_cast<std::size_t>(p)] / t;
    }
  }
  return Divide(sum, static_cast<double>(n));
}

// ----- stage 4: the statistics -----

// What stage 4 sums over the populations, in array order: the weighted means and diversities and
// the sum of the populations' Pi.
struct GeneFlow_class::WithinSums {
  double ks = 0, a_sum = 0, hs = 0, sum_pi = 0, ks_star = 0, zs = 0, zs_star = 0;
};

int GeneFlow_class::ComputeGeneFlowStatistics(PopulationArray& ainfo) {
  const bool done = Completes([&] {
    Caption(4);
    StageGauge gauge(*progress_, StatisticsWork(ainfo));
    const WithinSums within = SummarisePopulations(ainfo, gauge);
    const std::vector<long> identity = IdentityOrder(pairs_.n());
    const std::vector<long> all(identity.begin() + 1, identity.end());
    values_[kHs] = within.hs;
    values_[kHt] = ComputeSubsetHaplotypeDiversity(all);
    if (values_[kHt] != 0) values_[kHst] = 1 - within.hs / values_[kHt];
    SetSequenceStatistics(within, PairMeans(all, &gauge));
    kxy_ = ComputeKxy(identity, ainfo, &gauge);
    SetDivergences(ainfo, within.sum_pi, gauge);
    SetChiSquareTest(ainfo);
    values_[kSnn] = ComputeSnn(identity, ainfo, &gauge);
    gauge.Finish();
  });
  return done ? 0 : -3;
}

// Stage 4's work, each of its passes over pairs of sequences at the cost of a pair of that pass:
// within each population the four means and the Jukes and Cantor mean, over all pairs the four
// means, between the populations Kxy, the Jukes and Cantor distances and Fst, within them Snn.
double GeneFlow_class::StatisticsWork(const PopulationArray& ainfo) const {
  using namespace pair_cost;
  const double L = nsites_;
  double within = 0;
  for (long i = 1; i <= PopulationCount(ainfo); ++i) within += PairCount(ainfo[static_cast<std::size_t>(i)].Nseqs());
  const double all = PairCount(static_cast<double>(pairs_.n()));
  const double between = all - within;
  return within * (kLookedUp + (L > 0 ? kJukesCantor : 0) + kLookedUp) + all * kLookedUp +
         between * (kSummed + (L >= 1 ? kJukesCantor + kSummed : 0));
}

// Each population's Hi, nhap, Ki, Pi and PiJC (its members taken from a running offset), and
// their sums over the populations.
GeneFlow_class::WithinSums GeneFlow_class::SummarisePopulations(PopulationArray& ainfo, StageGauge& gauge) const {
  const long npop = PopulationCount(ainfo);
  const double L = nsites_;
  const auto dn = static_cast<double>(pairs_.n());
  WithinSums sums;
  double offset = 0;
  for (long i = 1; i <= npop; ++i) {
    auto& pop = ainfo[static_cast<std::size_t>(i)];
    const double ni = pop.Nseqs();
    std::vector<long> members(static_cast<std::size_t>(ni));
    for (std::size_t k = 0; k < members.size(); ++k) members[k] = static_cast<long>(offset) + 1 + static_cast<long>(k);
    offset += ni;
    double haplotypes = 0;
    const double hi = ComputeSubsetHaplotypeDiversity(members, &haplotypes);
    pop.HiPop(hi);
    pop.nhapPop(haplotypes);
    const Within within = PairMeans(members, &gauge);
    pop.KiPop(within.ks);
    const double pi = L > 0 ? within.ks / L : 0.0;
    const double pijc = L > 0 ? ComputeMeanPairwiseDifferencesJC(members, L, &gauge) : 0.0;
    pop.PiPop(pi);
    pop.PiJCPop(pijc);
    const double w = ni / dn;
    const double spread = dn - 2 * static_cast<double>(npop);
    const double v = spread > 0 ? (ni - 2) / spread : 0.0;
    sums.ks += w * within.ks;
    sums.a_sum += w * pi * (ni - 1) / ni;
    sums.hs += v * hi;
    sums.sum_pi += pi;
    sums.ks_star += v * within.ks_star;
    sums.zs += v * within.zs;
    sums.zs_star += v * within.zs_star;
  }
  return sums;
}

// The statistics of the sequences, from the means within the populations and over all pairs: Ks,
// Kt and Kst, their starred and rank forms, PiT, and Nei's DeltaSt and GammaSt.
void GeneFlow_class::SetSequenceStatistics(const WithinSums& within, const Within& total) {
  const double L = nsites_;
  const auto dn = static_cast<double>(pairs_.n());
  values_[kKs] = within.ks;
  values_[kKsStar] = within.ks_star;
  values_[kZs] = within.zs;
  values_[kZsStar] = within.zs_star;
  values_[kKt] = total.ks;
  if (L > 0) values_[kPiT] = total.ks / L;
  if (total.ks != 0) {
    values_[kKst] = 1 - within.ks / total.ks;
    const double t = L > 0 ? (dn - 1) * total.ks / (L * dn) : 0.0;
    double delta = t - within.a_sum;
    if (std::fabs(delta) < 0.0000001) delta = 0;
    values_[kDst] = delta;
    if (t != 0) values_[kGst] = delta / t;
  }
  values_[kKtStar] = total.ks_star;
  if (total.ks_star != 0) values_[kKstStar] = 1 - within.ks_star / total.ks_star;
  values_[kZt] = total.zs;
  values_[kZtStar] = total.zs_star;
  if (total.zs != 0) values_[kZst] = 1 - within.zs / total.zs;
  if (total.zs_star != 0) values_[kZstStar] = 1 - within.zs_star / total.zs_star;
}

// Dxy and Da; with at least one site, also Nst of Lynch and Crease with the Jukes and Cantor
// correction, DaJC and DxyJC, and Fst of Hudson, Slatkin and Maddison.
void GeneFlow_class::SetDivergences(const PopulationArray& ainfo, double sum_pi, StageGauge& gauge) {
  const double L = nsites_;
  if (!(L > 0)) return;
  const auto npop = static_cast<double>(PopulationCount(ainfo));
  values_[kDxy] = kxy_ / L;
  if (L >= 1) SetJukesCantorDivergences(ainfo, gauge);
  values_[kDa] = values_[kDxy] - sum_pi / npop;
  if (L >= 1) SetFst(ainfo, sum_pi, gauge);
}

void GeneFlow_class::SetJukesCantorDivergences(const PopulationArray& ainfo, StageGauge& gauge) {
  const double L = nsites_;
  const long npop = PopulationCount(ainfo);
  double s_jc = 0;
  for (long i = 1; i <= npop; ++i) s_jc += ainfo[static_cast<std::size_t>(i)].PiJC();
  double d_sum = 0;
  for (long i = 1; i < npop; ++i)
    for (long k = i + 1; k <= npop; ++k) {
      // The mean Jukes and Cantor distance between populations i and k, over the pairs where it exists.
      double sum = 0, count = 0;
      const std::vector<long> others = PopulationMembers(ainfo, k);
      for (long a : PopulationMembers(ainfo, i)) {
        for (long b : others) {
          double term;
          if (JukesCantorTerm(pairs_.Differences(a, b), L, term)) {
            sum += term;
            count += 1;
          }
        }
        gauge.Advance(pair_cost::kJukesCantor * static_cast<double>(others.size()));
      }
      const double kjc = count > 0 ? sum / count : 0.0;
      d_sum += kjc - (ainfo[static_cast<std::size_t>(i)].PiJC() + ainfo[static_cast<std::size_t>(k)].PiJC()) / 2;
    }
  const double da_jc = d_sum / PairCount(static_cast<double>(npop));
  const double hw_jc = s_jc / static_cast<double>(npop);
  values_[kDaJC] = da_jc;
  values_[kNst] = da_jc + hw_jc > 0 ? da_jc / (da_jc + hw_jc) : 0.0;
  values_[kDxyJC] = s_jc / static_cast<double>(npop) + da_jc;
}

void GeneFlow_class::SetFst(const PopulationArray& ainfo, double sum_pi, StageGauge& gauge) {
  const double L = nsites_;
  const long npop = PopulationCount(ainfo);
  double d = 0;
  for (long i = 1; i < npop; ++i)
    for (long k = i + 1; k <= npop; ++k) {
      // The mean differences between populations i and k: whole numbers, summed as whole numbers.
      std::int64_t sum = 0;
      const std::vector<long> others = PopulationMembers(ainfo, k);
      const std::vector<long> members = PopulationMembers(ainfo, i);
      for (long a : members) {
        for (long b : others) sum += pairs_.Differences(a, b);
        gauge.Advance(pair_cost::kSummed * static_cast<double>(others.size()));
      }
      const double count = static_cast<double>(members.size()) * static_cast<double>(others.size());
      const double kik = count > 0 ? static_cast<double>(sum) / count : 0.0;
      d += kik / L - (ainfo[static_cast<std::size_t>(i)].Pi() + ainfo[static_cast<std::size_t>(k)].Pi()) / 2;
    }
  d = d / PairCount(static_cast<double>(npop));
  const double hw = sum_pi / static_cast<double>(npop);
  values_[kFst] = d + hw > 0 ? d / (d + hw) : 0.0;
}

// The chi-square test of the haplotype frequencies of the populations.
void GeneFlow_class::SetChiSquareTest(const PopulationArray& ainfo) {
  const long npop = PopulationCount(ainfo);
  const long n = pairs_.n();
  const std::size_t H = pairs_.reps_.size();
  // Observed counts by (population, haplotype), and by haplotype over the sample.
  std::vector<std::int32_t> observed(static_cast<std::size_t>(npop + 1) * H, 0);
  std::vector<double> total(H, 0.0);
  for (long i = 1; i <= npop; ++i)
    for (long a : PopulationMembers(ainfo, i))
      ++observed[static_cast<std::size_t>(i) * H + static_cast<std::size_t>(pairs_.HaplotypeIndex(a))];
  for (long a = 1; a <= n; ++a) total[static_cast<std::size_t>(pairs_.HaplotypeIndex(a))] += 1;
  double chi = 0;
  for (std::size_t k = 0; k < H; ++k) {
    const double f = total[k] / static_cast<double>(n);
    if (f == 0) continue;
    for (long i = 1; i <= npop; ++i) {
      const double e = f * ainfo[static_cast<std::size_t>(i)].Nseqs();
      const double o = observed[static_cast<std::size_t>(i) * H + k];
      chi += (o - e) * (o - e) / e;
    }
  }
  values_[kChiSquare] = chi;
  chi_df_ = CheckInt32((static_cast<long long>(nhap_) - 1) * (npop - 1));
  chi_p_ = ComputeChiSquareUpperTail(values_[kChiSquare], chi_df_);
}

// ----- the last stage: the pair table -----

int GeneFlow_class::ComputePairwisePopulationTable(const PopulationArray& ainfo) {
  const bool done = Completes([&] {
    const long npop = PopulationCount(ainfo);
    const long count = npop * (npop - 1) / 2;
    table_.gap_mode = ogaps_;
    table_.PopulationPairCount = static_cast<double>(count);
    table_.PopulationPairs.ReDim(count);
    table_.PairStatistics.ReDim(count, table_.Columns());
    table_.PopulationPairIndex.ReDim(npop, npop);
    Caption(static_cast<int>(stage_count_));
    StageGauge gauge(*progress_, PairTableWork(ainfo));
    const std::vector<long> identity = IdentityOrder(pairs_.n());
    std::vector<std::int32_t> seen(pairs_.reps_.size(), 0);
    long p = 1;
    for (long i = 1; i < npop; ++i)
      for (long j = i + 1; j <= npop; ++j) {
        const PopulationArray sub = CopyPopulationSubset(ainfo, {i, j});
        FillPairRow(p, sub, identity, seen, gauge);
        table_.PopulationPairs(p) = {sub[1].name(), sub[2].name()};
        table_.PopulationPairIndex(i, j) = static_cast<double>(p);
        ++p;
      }
    gauge.Finish();
  });
  return done ? 0 : -5;
}

// The pair table's work, for each pair of populations: Kxy and the between pass over the pairs
// between them, the pooled pass over all pairs of their sequences, each pair at the cost of its pass.
double GeneFlow_class::PairTableWork(const PopulationArray& ainfo) {
  using namespace pair_cost;
  const long npop = PopulationCount(ainfo);
  double work = 0;
  for (long i = 1; i < npop; ++i)
    for (long j = i + 1; j <= npop; ++j) {
      const double n1 = ainfo[static_cast<std::size_t>(i)].Nseqs(), n2 = ainfo[static_cast<std::size_t>(j)].Nseqs();
      work += n1 * n2 * (kSummed + kJukesCantor) + PairCount(n1 + n2) * kSummed;
    }
  return work;
}

namespace {

// The pooled pass of a two-population subset: the mean differences over all pairs of its
// sequences, and the sum of the squared shares of its haplotypes (`seen`, by haplotype, is 0
// before and after).
struct PooledPass {
  double kt = 0, squares = 0;
};

PooledPass PoolPopulations(const PairwiseData& pairs, const PopulationArray& sub, std::vector<std::int32_t>& seen,
                           StageGauge& gauge) {
  std::vector<long> pooled = PopulationMembers(sub, 1);
  const std::vector<long> second = PopulationMembers(sub, 2);
  pooled.insert(pooled.end(), second.begin(), second.end());
  const double n = sub[1].Nseqs() + sub[2].Nseqs();
  double kt_sum = 0, squares = 0;
  for (long a : pooled) ++seen[static_cast<std::size_t>(pairs.HaplotypeIndex(a))];
  for (std::size_t a = 0; a < pooled.size(); ++a) {
    for (std::size_t b = a + 1; b < pooled.size(); ++b) kt_sum += pairs.Differences(pooled[a], pooled[b]);
    gauge.Advance(pair_cost::kSummed * static_cast<double>(pooled.size() - 1 - a));
    std::int32_t& c = seen[static_cast<std::size_t>(pairs.HaplotypeIndex(pooled[a]))];
    if (c > 0) {
      const double share = c / n;
      squares += share * share;
      c = 0;
    }
  }
  return {kt_sum / (n * (n - 1) / 2), squares};
}

// The between pass of a two-population subset over L sites: the mean differences between its two
// populations and their mean Jukes and Cantor distance (over the pairs where it exists; without
// sites, d in place of 4d/(3L)).
struct BetweenPass {
  double kxy = 0, dxy_jc = 0;
};

BetweenPass ComparePopulations(const PairwiseData& pairs, const PopulationArray& sub, double L, StageGauge& gauge) {
  const std::vector<long> second = PopulationMembers(sub, 2);
  double sum = 0, count = 0, jc_sum = 0, jc_count = 0;
  for (long s : PopulationMembers(sub, 1)) {
    for (long t : second) {
      const double d = pairs.Differences(s, t);
      sum += d;
      count += 1;
      const double pp = L > 0 ? 4 * d / (3 * L) : d;
      if (pp < 1) {
        jc_sum += -(3.0 / 4.0) * std::log(1 - pp);
        jc_count += 1;
      }
    }
    gauge.Advance(pair_cost::kJukesCantor * static_cast<double>(second.size()));
  }
  return {count > 0 ? sum / count : 0.0, jc_count > 0 ? jc_sum / jc_count : 0.0};
}

}  // namespace

// Row p of the pair table: the statistics of the two-population subset `sub`.
void GeneFlow_class::FillPairRow(long p, const PopulationArray& sub, const std::vector<long>& identity,
                                 std::vector<std::int32_t>& seen, StageGauge& gauge) {
  const auto& p1 = sub[1];
  const auto& p2 = sub[2];
  const double n1 = p1.Nseqs(), n2 = p2.Nseqs(), n = n1 + n2;
  const double L = nsites_;
  auto cell = [&](long column) -> double& { return table_.PairStatistics(p, column); };
  double hs = 0;
  if (n > 4) {
    const double w = (n1 - 2) / (n - 4);
    hs = w * p1.Hi() + (1 - w) * p2.Hi();
    if (hs > 1) hs = 1;
  }
  cell(1) = hs;
  const double w1 = n1 / n;
  cell(2) = w1 * p1.Ki() + (1 - w1) * p2.Ki();
  cell(3) = ComputeKxy(identity, sub, &gauge);
  const PooledPass pooled = PoolPopulations(pairs_, sub, seen, gauge);
  const BetweenPass between = ComparePopulations(pairs_, sub, L, gauge);
  const double pi_jc = (p1.PiJC() + p2.PiJC()) / 2;
  const double pi = (p1.Pi() + p2.Pi()) / 2;
  const double da_jc = between.dxy_jc - pi_jc;
  const double da2 = L > 0 ? between.kxy / L - pi : 0.0;
  const bool mode1 = ogaps_ == 1;
  if (mode1) cell(7) = da_jc + pi_jc > 0 ? da_jc / (da_jc + pi_jc) : 0.0;
  cell(mode1 ? 8 : 6) = da2 + pi > 0 ? da2 / (da2 + pi) : 0.0;
  const double pi_w = w1 * p1.Pi() * (n1 - 1) / n1 + (1 - w1) * p2.Pi() * (n2 - 1) / n2;
  const double pi_t = L > 0 ? (n - 1) * pooled.kt / (n * L) : 0.0;
  double dst = pi_t - pi_w;
  if (std::fabs(dst) < 1e-7) dst = 0;
  const double gamma = pi_t != 0 ? dst / pi_t : 0.0;
  if (mode1) {
    cell(5) = dst;
    cell(6) = gamma;
  } else {
    cell(5) = gamma;
  }
  // Gst of Nei (1973); two populations that share one single haplotype are not apart.
  const double inverse = 1 / n1 + 1 / n2;
  const double harmonic = inverse > 0 ? 2 / inverse : 0.0;
  const double hs73 = (n1 * p1.Hi() + n2 * p2.Hi()) / n;
  double h0 = (1 - pooled.squares) * (n - 1) > 0 ? (1 - pooled.squares) * n / (n - 1) : 0.0;
  h0 = (n - 1) * h0 / n;
  const double ht = harmonic > 0 ? h0 + hs73 / (2 * harmonic) : 0.0;
  cell(4) = ht > 0 ? 1 - hs73 / ht : 0.0;
  if (mode1) {
    cell(9) = L > 0 ? cell(3) / L : 0.0;
    cell(10) = L > 0 ? cell(9) - pi : -pi;
  }
}

}  // namespace velmo
