#include "analyses/geneflow/geneflow_engine.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>
#include <type_traits>
#include <unordered_map>

#include "platform/byte_words.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "stats/chi_square_tail.hpp"

namespace velmo {

std::function<void()> gene_flow_pair_table_probe;

namespace {

const StateReset reset_pair_table_probe([] { gene_flow_pair_table_probe = nullptr; });

// Inside a handler: whether the error being handled is a failed allocation, which ends the run
// with the out-of-memory message rather than a stage's status.
bool OutOfMemoryInFlight() {
  try {
    throw;
  } catch (const std::exception& e) {
    return ErrorNumberOf(e) == kErrOutOfMemory;
  } catch (...) {
    return false;
  }
}

class HostProgress final : public GeneFlowProgress {
 public:
  void SetCaption(const std::string& caption) override {
    host().SetStatusText(caption);
    host().Repaint();
  }
  void ResetGauge() override { SetGaugePercent(0); }
  void Raise(double percent) override {
    if (RaiseGauge(static_cast<int>(percent))) host().Repaint();
  }
};

// m(m - 1)/2 as the divisor of a mean over pairs.
double PairCount(double m) { return m * (m - 1) / 2; }

// The Jukes and Cantor distance of d differences over L sites, when it exists (4d/(3L) < 1).
bool JukesCantorTerm(double d, double L, double& term) {
  const double p = 4 * d / (3 * L);
  if (!(p < 1)) return false;
  term = -(3.0 / 4.0) * std::log(1 - p);
  return true;
}

const char* const kLabels[kGeneFlowStatisticCount] = {
    "ChiSquare", "Ht", "Hst", "Ks", "Kst", "Ks*", "Kst*", "Zs", "Zs*", "Hs", "Dxy", "Da", "Fst", "Nst",
    "Dst", "Gst", "PiT", "Kt", "Kt*", "DxyJC", "DaJC", "Snn", "Zt", "Zst", "Zt*", "Zst*", "Kxy", "Gst73"};

}  // namespace

// The gauge of a stage by the share of its work done (counted in pairs of sequences visited).
class StageGauge {
 public:
  StageGauge(GeneFlowProgress& progress, double work) : progress_(progress), work_(work) {}
  void Advance(double pairs) {
    done_ += pairs;
    if (work_ > 0) progress_.Raise(100.0 * std::min(done_ / work_, 1.0));
  }
  void Finish() { progress_.Raise(100); }

 private:
  GeneFlowProgress& progress_;
  double work_, done_ = 0;
};

GeneFlowProgress& SilentProgress() {
  class Silent final : public GeneFlowProgress {
   public:
    void SetCaption(const std::string&) override {}
    void ResetGauge() override {}
    void Raise(double) override {}
  };
  static Silent silent;
  return silent;
}

GeneFlowProgress& MainWindowProgress() {
  static HostProgress progress;
  return progress;
}

int PairColumnCode(std::int16_t gap_mode, long c) {
  static const int mode1[] = {9, 3, 26, 27, 14, 15, 13, 12, 10, 11};
  static const int other[] = {9, 3, 26, 27, 15, 12};
  if (c < 1 || c > (gap_mode == 1 ? 10 : 6)) return -1;
  return gap_mode == 1 ? mode1[c - 1] : other[c - 1];
}

const char* PairColumnLabel(std::int16_t gap_mode, long c) {
  static const char* const mode1[] = {"Hs", "Ks", "Kxy", "Gst", "DeltaSt", "GammaSt", "Nst", "Fst", "Dxy", "Da"};
  static const char* const other[] = {"Hs", "Ks", "Kxy", "Gst", "GammaSt", "Fst"};
  if (c < 1 || c > (gap_mode == 1 ? 10 : 6)) return "";
  return gap_mode == 1 ? mode1[c - 1] : other[c - 1];
}

std::vector<long> PopulationMembers(const PopulationArray& ainfo, long i) {
  const long b = static_cast<long>(ainfo[static_cast<std::size_t>(i)].begin());
  const long m = static_cast<long>(ainfo[static_cast<std::size_t>(i)].Nseqs());
  std::vector<long> members(static_cast<std::size_t>(std::max(0L, m)));
  for (long k = 0; k < m; ++k) members[static_cast<std::size_t>(k)] = b + k;
  return members;
}

bool CountsTowardsPValue(int code, double value, double observed) {
  if (code == kSnn) return value >= observed - std::fabs(observed) * 1e-8;
  return value <= observed + observed * 1e-8;
}

PopulationArray CopyPopulationSubset(const PopulationArray& ainfo, const std::vector<long>& chosen) {
  PopulationArray subset(chosen.size() + 1);
  for (std::size_t t = 0; t < chosen.size(); ++t) subset[t + 1].Copy(ainfo.at(static_cast<std::size_t>(chosen[t])));
  return subset;
}

// ----- getters -----

double GeneFlow_class::getProb(long kind) const {
  auto entry = [this](std::size_t k) { return k < pvalues_.size() ? pvalues_[k] : 0.0; };
  switch (kind) {
    case kHs: return entry(0);
    case kKs: return entry(1);
    case kKsStar: return entry(2);
    case kZs: return entry(3);
    case kZsStar: return entry(4);
    case kSnn: return pvalues_.size() == 6 ? pvalues_[5] : 0.0;
    default: return -1;
  }
}

double GeneFlow_class::getValue(long kind) const {
  if (kind < 0 || kind >= kGeneFlowStatisticCount || kind == kKxy) return -1;
  return values_[kind];
}

std::string GeneFlow_class::sta2str(long sta) const {
  if (sta < 0 || sta >= kGeneFlowStatisticCount) return {};
  return kLabels[sta];
}

double GeneFlow_class::getChiSqr(std::int32_t& df_v) const {
  df_v = chi_df_;
  return chi_p_;
}

void GeneFlow_class::Caption(int stage) {
  std::string text = "Computing Gene Flow (" + std::to_string(stage) + "/";
  if (stage <= 4)
    text += Format(stage_count_, "0");
  else
    text += "6";
  progress_->SetCaption(text + ") ...");
  progress_->ResetGauge();
}

// ----- run -----

double GeneFlow_class::GENEFLOW(std::int16_t ogaps, double nsites, const SiteMatrix<std::uint8_t>& mdata,
                                PopulationArray& ainfo, double nperm, const std::int32_t& seed1,
                                GeneFlowProgress& form_dna) {
  progress_ = &form_dna;
  nperm_ = nperm;
  ogaps_ = ogaps;
  seed_ = seed1;
  table_ = {};
  table_.gap_mode = ogaps;
  nhap_ = 0;
  nsites_ = nsites < 0 ? 1 : nsites;
  std::fill(std::begin(values_), std::end(values_), 0.0);
  chi_p_ = 0;
  chi_df_ = 0;
  int status = RunGeneFlowSequenceStages(mdata, ainfo);
  if (status != 0) return status;
  polymorphic_sites_ -= 1;
  if (PopulationCount(ainfo) <= 0) return -2;
  status = ComputeGeneFlowStatistics(ainfo);
  if (status != 0) return status;
  if (nperm > 1) {
    std::vector<int> codes = {kHs, kKs, kKsStar, kZs, kZsStar};
    if (ogaps == 1) codes.push_back(kSnn);
    Caption(5);
    status = RunGeneFlowPermutationTest(codes, ainfo);
    if (status != 0) return status;
  }
  return ComputePairwisePopulationTable(ainfo);
}

// ----- sequence stages -----

int GeneFlow_class::RunGeneFlowSequenceStages(const SiteMatrix<std::uint8_t>& mdata, PopulationArray& ainfo) {
  stage_count_ = nperm_ > 1 ? 6 : 4;
  if (nhap_ != 0) return -2;
  const long L = mdata.Sites();
  const long n = mdata.Sequences();
  const long npop = PopulationCount(ainfo);
  std::vector<std::int32_t>& sites = segregating_sites_;
  sites.clear();

  // Stage 1: the segregating sites and each population's S.
  try {
    Caption(1);
    double running = 1;
    std::vector<char> marked(static_cast<std::size_t>(npop + 1));
    for (long i = 1; i <= L; ++i) {
      const std::uint8_t* row = mdata.Site(i);
      const std::uint8_t v = row[1];
      bool listed = false;
      if (ogaps_ == 1) {
        if (v != 5) {
          for (long k = 2; k <= n && !listed; ++k) listed = row[k] != v;
        }
      } else {
        for (long k = 1; k <= n && !listed; ++k) listed = row[k] != v || row[k] == 5;
      }
      if (listed) {
        for (long p = 1; p <= npop; ++p) {
          const auto& pop = ainfo[static_cast<std::size_t>(p)];
          const long b = static_cast<long>(pop.begin());
          const long e = b + static_cast<long>(pop.Nseqs()) - 1;
          bool varies = false;
          if (ogaps_ == 3) {
            // Two or more nucleotides among the members without a gap.
            int first = -1;
            for (long k = b; k <= e && !varies; ++k) {
              if (row[k] == 5) continue;
              if (first < 0) first = row[k];
              else varies = row[k] != first;
            }
          } else {
            for (long k = b; k < e && !varies; ++k) varies = row[k] != row[k + 1];
          }
          marked[static_cast<std::size_t>(p)] = varies;
        }
        sites.push_back(static_cast<std::int32_t>(i));
        running += 1;
        for (long p = 1; p <= npop; ++p)
          if (marked[static_cast<std::size_t>(p)]) {
            auto& pop = ainfo[static_cast<std::size_t>(p)];
            pop.SPop(pop.S() + 1);
          }
      }
      progress_->Raise(100.0 * static_cast<double>(i) / static_cast<double>(L));
    }
    polymorphic_sites_ = running;
  } catch (...) {
    if (OutOfMemoryInFlight()) throw;
    return -21;
  }

  // Stage 2: haplotypes over the listed sites, and the differences between haplotypes.
  std::vector<double> size;  // the sequences of each haplotype
  std::vector<double> ties;  // by number of differences: the pairs of sequences
  std::int32_t largest = 0;  // the largest difference
  try {
    Caption(2);
    const std::size_t S = sites.size();
    // Each sequence's codes at the listed sites as three bit planes (bit k of every code), 64
    // sites to a word: the three planes of a sequence lie one after the other.
    const std::size_t words = std::max<std::size_t>((S + 63) / 64, 1);
    const std::size_t stride = 3 * words;
    std::vector<std::uint64_t> planes(static_cast<std::size_t>(n + 1) * stride, 0);
    auto planes_of = [&](long a) { return planes.data() + static_cast<std::size_t>(a) * stride; };
    // A word's 64 sites at a time, so that each sequence's three words are written once.
    std::vector<const std::uint8_t*> word_sites;
    for (std::size_t w = 0; w * 64 < S; ++w) {
      word_sites.clear();
      for (std::size_t s = w * 64; s < std::min(S, w * 64 + 64); ++s) word_sites.push_back(mdata.Site(sites[s]));
      for (long a = 1; a <= n; ++a) {
        std::uint64_t bits[3] = {0, 0, 0};
        for (std::size_t k = 0; k < word_sites.size(); ++k) {
          const std::uint64_t code = word_sites[k][a];
          bits[0] |= (code & 1u) << k;
          bits[1] |= (code >> 1 & 1u) << k;
          bits[2] |= (code >> 2 & 1u) << k;
        }
        std::uint64_t* p = planes_of(a);
        p[w] = bits[0];
        p[words + w] = bits[1];
        p[2 * words + w] = bits[2];
      }
    }
    pairs_.hap_.assign(static_cast<std::size_t>(n + 1), 0);
    pairs_.reps_.clear();
    std::unordered_map<std::string_view, std::int32_t> index;
    index.reserve(static_cast<std::size_t>(n) * 2);
    const std::size_t bytes = stride * sizeof(std::uint64_t);
    for (long a = 1; a <= n; ++a) {
      const std::string_view key(reinterpret_cast<const char*>(planes_of(a)), bytes);
      auto [it, fresh] = index.try_emplace(key, static_cast<std::int32_t>(pairs_.reps_.size()));
      if (fresh) pairs_.reps_.push_back(static_cast<std::int32_t>(a));
      pairs_.hap_[static_cast<std::size_t>(a)] = it->second;
    }
    index = {};
    const std::size_t H = pairs_.reps_.size();
    // The gauge follows the pairs of haplotypes compared (the haplotypes take one pass over the
    // sequences, far less).
    const double all_pairs = static_cast<double>(H) * static_cast<double>(H - 1) / 2;
    nhap_ = static_cast<double>(H);
    size.assign(H, 0.0);
    for (long a = 1; a <= n; ++a) size[static_cast<std::size_t>(pairs_.hap_[static_cast<std::size_t>(a)])] += 1;
    // The pairs of sequences by their number of differences (at most S), counted as each pair of
    // haplotypes is compared: whole numbers, exact in any order.
    ties.assign(S + 1, 0.0);
    for (std::size_t g = 0; g < H; ++g) ties[0] += size[g] * (size[g] - 1) / 2;
    if (gene_flow_pair_table_probe) gene_flow_pair_table_probe();
    pairs_.rows_.assign(H, 0);
    for (std::size_t g = 0, first = 0; g < H; first += H - g, ++g) pairs_.rows_[g] = first - g;
    const std::size_t cells = H * (H + 1) / 2;
    pairs_.cell_bytes_ = S <= 0xFF ? 1 : S <= 0xFFFF ? 2 : 4;
    const bool pairwise_gaps = ogaps_ == 3;
    const auto fill = [&](auto& table) {
      using Cell = typename std::remove_reference_t<decltype(table)>::element_type;
      table = std::make_unique_for_overwrite<Cell[]>(cells);
      WithBitCounts([&]<BitCounts how>() {
        double done = 0;
        for (std::size_t g = 0; g < H; ++g) {
          const std::uint64_t* rg = planes_of(pairs_.reps_[g]);
          Cell* row = table.get() + pairs_.rows_[g];
          row[g] = 0;
          for (std::size_t h = g + 1; h < H; ++h) {
            const std::uint64_t* rh = planes_of(pairs_.reps_[h]);
            std::int64_t count = 0;
            for (std::size_t w = 0; w < words; ++w) {
              std::uint64_t differ = (rg[w] ^ rh[w]) | (rg[words + w] ^ rh[words + w]) |
                                     (rg[2 * words + w] ^ rh[2 * words + w]);
              if (pairwise_gaps) {
                // Code 5 is bits 0 and 2 without bit 1.
                const std::uint64_t gap_g = rg[w] & ~rg[words + w] & rg[2 * words + w];
                const std::uint64_t gap_h = rh[w] & ~rh[words + w] & rh[2 * words + w];
                differ &= ~(gap_g | gap_h);
              }
              count += CountSetBitsBy<how>(differ);
            }
            const auto d = static_cast<std::int32_t>(count);
            row[h] = static_cast<Cell>(d);
            largest = std::max(largest, d);
            ties[static_cast<std::size_t>(d)] += size[g] * size[h];
          }
          done += static_cast<double>(H - 1 - g);
          if (all_pairs > 0) progress_->Raise(100.0 * done / all_pairs);
        }
      });
    };
    if (pairs_.cell_bytes_ == 1)
      fill(pairs_.cells8_);
    else if (pairs_.cell_bytes_ == 2)
      fill(pairs_.cells16_);
    else
      fill(pairs_.cells32_);
    progress_->Raise(100);
  } catch (...) {
    if (OutOfMemoryInFlight()) throw;
    return -22;
  }

  // Stage 3: mid-ranks of the differences among all n(n - 1)/2 pairs of sequences.
  try {
    const std::size_t H = pairs_.reps_.size();
    ties.resize(static_cast<std::size_t>(largest) + 1);
    Caption(3);
    pairs_.log_d_.assign(ties.size(), 0.0);
    pairs_.rank_d_.assign(ties.size(), 0.0);
    pairs_.log_rank_d_.assign(ties.size(), 0.0);
    double below = 0;
    for (std::size_t d = 0; d < ties.size(); ++d) {
      pairs_.log_d_[d] = std::log(1 + static_cast<double>(d));
      if (ties[d] > 0) {
        pairs_.rank_d_[d] = below + (ties[d] - 1) / 2;
        pairs_.log_rank_d_[d] = std::log(1 + pairs_.rank_d_[d]);
        below += ties[d];
      }
    }
    // Nearest distance of each haplotype to any other sequence, and the sequences there: each pair
    // of haplotypes is read once and offered to both (the least distance and a count of whole
    // numbers do not depend on the order of the offers).
    pairs_.near_d_.assign(H, -1);
    pairs_.near_t_.assign(H, 0.0);
    std::int32_t* best = pairs_.near_d_.data();
    double* count = pairs_.near_t_.data();
    const auto offer = [&](std::size_t g, std::int32_t d, double others) {
      if (others <= 0) return;
      if (best[g] < 0 || d < best[g]) {
        best[g] = d;
        count[g] = others;
      } else if (d == best[g]) {
        count[g] += others;
      }
    };
    pairs_.WithDifferences([&](const auto& table) {
      for (std::size_t g = 0; g < H; ++g) {
        offer(g, 0, size[g] - 1);
        const auto* row = table.cells + table.rows[g];
        for (std::size_t h = g + 1; h < H; ++h) {
          const auto d = static_cast<std::int32_t>(row[h]);
          offer(g, d, size[h]);
          offer(h, d, size[g]);
        }
        progress_->Raise(100.0 * static_cast<double>(g + 1) / static_cast<double>(H));
      }
    });
  } catch (...) {
    if (OutOfMemoryInFlight()) throw;
    return -23;
  }
  return 0;
}

// ----- statistics -----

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
      if (gauge) gauge->Advance(static_cast<double>(m - 1 - x));
    }
  });
  const double c = PairCount(static_cast<double>(m));
  w.ks /= c;
  w.ks_star /= c;
  w.zs /= c;
  w.zs_star /= c;
  return w;
}

GeneFlow_class::Within GeneFlow_class::PairMeansByHaplotype(const std::vector<long>& members,
                                                            std::vector<double>* neighbours, StageGauge* gauge) const {
  Within w;
  const std::size_t m = members.size();
  if (neighbours) neighbours->assign(m, 0.0);
  if (m <= 1) return w;
  // The members' haplotypes in ascending order, each once (a unit) with its count of members,
  // its nearest distance and, for Snn, the members of the other units at that distance.
  thread_local std::vector<std::int32_t> unit_hap, unit_size, unit_near, unit_close, unit_of;
  unit_hap.resize(m);
  for (std::size_t x = 0; x < m; ++x) unit_hap[x] = pairs_.HaplotypeIndex(members[x]);
  std::sort(unit_hap.begin(), unit_hap.end());
  unit_size.assign(m, 0);
  std::size_t units = 0;
  for (std::size_t x = 0; x < m; ++x) {
    if (units == 0 || unit_hap[x] != unit_hap[units - 1]) unit_hap[units++] = unit_hap[x];
    ++unit_size[units - 1];
  }
  unit_near.resize(units);
  unit_close.assign(units, 0);
  for (std::size_t u = 0; u < units; ++u) unit_near[u] = pairs_.near_d_[static_cast<std::size_t>(unit_hap[u])];
  // The pairs of sequences by their difference, and the differences met. The counts are 0
  // between calls: those of the differences met are cleared as the call ends, however it ends.
  thread_local std::vector<std::int64_t> by_difference;
  thread_local std::vector<std::int32_t> met;
  by_difference.resize(pairs_.log_d_.size(), 0);
  met.reserve(by_difference.size());
  struct Clear {
    ~Clear() {
      for (const std::int32_t d : met) by_difference[static_cast<std::size_t>(d)] = 0;
      met.clear();
    }
  } clear;
  std::int64_t* counts = by_difference.data();
  const auto count = [&](std::int32_t d, std::int64_t pairs) {
    std::int64_t& c = counts[d];
    if (c == 0) met.push_back(d);
    c += pairs;
  };
  const std::int32_t* hap = unit_hap.data();
  const std::int32_t* size = unit_size.data();
  const std::int32_t* near = unit_near.data();
  std::int32_t* close = unit_close.data();
  pairs_.WithDifferences([&](const auto& table) {
    // Two copies of the loop, so that the plain means carry no test of the neighbours.
    auto pass = [&]<bool kNeighbours>() {
      double later = static_cast<double>(m);  // the members of the units after this one
      for (std::size_t u = 0; u < units; ++u) {
        const std::int32_t cu = size[u];
        if (cu > 1) count(0, static_cast<std::int64_t>(cu) * (cu - 1) / 2);
        // Row hap[u] of the table holds the pairs with every later unit's haplotype.
        const auto* row = table.cells + table.rows[static_cast<std::size_t>(hap[u])];
        const std::int32_t near_u = near[u];
        std::int32_t close_u = 0;
        for (std::size_t v = u + 1; v < units; ++v) {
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
    };
    if (neighbours)
      pass.template operator()<true>();
    else
      pass.template operator()<false>();
  });
  // The sums over the differences in ascending order: those of d and of twice its mid-rank (a
  // whole number) exactly, those of the logarithms as doubles.
  std::sort(met.begin(), met.end());
  std::int64_t ks = 0, zs_twice = 0;
  for (const std::int32_t d : met) {
    const auto k = static_cast<std::size_t>(d);
    const std::int64_t c = counts[k];
    ks += c * d;
    zs_twice += c * static_cast<std::int64_t>(2 * pairs_.rank_d_[k]);
    w.ks_star += static_cast<double>(c) * pairs_.log_d_[k];
    w.zs_star += static_cast<double>(c) * pairs_.log_rank_d_[k];
  }
  const double c = PairCount(static_cast<double>(m));
  w.ks = static_cast<double>(ks) / c;
  w.ks_star /= c;
  w.zs = static_cast<double>(zs_twice) / 2 / c;
  w.zs_star /= c;
  if (neighbours) {
    // A member's nearest neighbours: those of the other units at its distance, and the other
    // members of its own unit when that distance is 0.
    unit_of.resize(pairs_.reps_.size());
    for (std::size_t u = 0; u < units; ++u) unit_of[static_cast<std::size_t>(hap[u])] = static_cast<std::int32_t>(u);
    for (std::size_t x = 0; x < m; ++x) {
      const auto u = static_cast<std::size_t>(unit_of[static_cast<std::size_t>(pairs_.HaplotypeIndex(members[x]))]);
      (*neighbours)[x] = close[u] + (near[u] == 0 ? size[u] - 1 : 0);
    }
  }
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
    if (gauge) gauge->Advance(static_cast<double>(members.size() - 1 - x));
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
        if (gauge) gauge->Advance(static_cast<double>(nk));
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
      if (gauge) gauge->Advance(static_cast<double>(m - 1 - p));
    }
    for (long p = 0; p < m; ++p) {
      const long x = order[static_cast<std::size_t>(b + p)];
      const double t = pairs_.NearestCount(x);
      if (t > 0) sum += w[static_cast<std::size_t>(p)] / t;
    }
  }
  return Divide(sum, static_cast<double>(n));
}

double GeneFlow_class::HaplotypeChiSquare(const PopulationArray& ainfo) const {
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
  return chi;
}

int GeneFlow_class::ComputeGeneFlowStatistics(PopulationArray& ainfo) {
  try {
    const long n = pairs_.n();
    const long npop = PopulationCount(ainfo);
    const double L = nsites_;
    const double dn = static_cast<double>(n);
    Caption(4);
    // The gauge follows the pairs of sequences visited: those within each population twice (the
    // means and the Jukes and Cantor mean), every pair once, the pairs between populations three
    // times (Kxy, the Jukes and Cantor distances, Fst) and the pairs within once more (Snn).
    double within_pairs = 0;
    for (long i = 1; i <= npop; ++i) within_pairs += PairCount(ainfo[static_cast<std::size_t>(i)].Nseqs());
    const double between_pairs = PairCount(dn) - within_pairs;
    StageGauge gauge(*progress_, 3 * within_pairs + PairCount(dn) + 3 * between_pairs);
    std::vector<long> identity(static_cast<std::size_t>(n + 1));
    for (long k = 0; k <= n; ++k) identity[static_cast<std::size_t>(k)] = k;
    double ks = 0, a_sum = 0, hs = 0, sum_pi = 0, ks_star = 0, zs = 0, zs_star = 0;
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
      double pi = 0, pijc = 0;
      if (L > 0) {
        pi = within.ks / L;
        pijc = ComputeMeanPairwiseDifferencesJC(members, L, &gauge);
      } else {
        gauge.Advance(PairCount(ni));
      }
      pop.PiPop(pi);
      pop.PiJCPop(pijc);
      const double w = ni / dn;
      const double spread = dn - 2 * static_cast<double>(npop);
      const double v = spread > 0 ? (ni - 2) / spread : 0.0;
      ks += w * within.ks;
      a_sum += w * pi * (ni - 1) / ni;
      hs += v * hi;
      sum_pi += pi;
      ks_star += v * within.ks_star;
      zs += v * within.zs;
      zs_star += v * within.zs_star;
    }
    values_[kKs] = ks;
    values_[kHs] = hs;
    values_[kKsStar] = ks_star;
    values_[kZs] = zs;
    values_[kZsStar] = zs_star;

    // Ht over the labels of all n sequences (first occurrence order is haplotype order).
    {
      std::vector<long> all(static_cast<std::size_t>(n));
      for (long a = 1; a <= n; ++a) all[static_cast<std::size_t>(a - 1)] = a;
      values_[kHt] = ComputeSubsetHaplotypeDiversity(all);
    }
    if (values_[kHt] != 0) values_[kHst] = 1 - hs / values_[kHt];

    // Totals over all pairs of sequences.
    double kt = 0, kt_star = 0, zt = 0, zt_star = 0;
    pairs_.WithDifferences([&](const auto& table) {
      for (long a = 1; a < n; ++a) {
        const long hap_a = pairs_.HaplotypeIndex(a);
        for (long b = a + 1; b <= n; ++b) {
          const std::int32_t d = table(hap_a, pairs_.HaplotypeIndex(b));
          kt += d;
          kt_star += pairs_.LogOfDifference(d);
          zt += pairs_.RankOfDifference(d);
          zt_star += pairs_.LogRankOfDifference(d);
        }
        gauge.Advance(static_cast<double>(n - a));
      }
    });
    if (n > 1) {
      const double c = PairCount(dn);
      kt /= c;
      kt_star /= c;
      zt /= c;
      zt_star /= c;
    } else {
      kt = kt_star = zt = zt_star = 0;
    }
    values_[kKt] = kt;
    if (L > 0) values_[kPiT] = kt / L;
    if (kt != 0) {
      values_[kKst] = 1 - ks / kt;
      const double t = L > 0 ? (dn - 1) * kt / (L * dn) : 0.0;
      double delta = t - a_sum;
      if (std::fabs(delta) < 0.0000001) delta = 0;
      values_[kDst] = delta;
      if (t != 0) values_[kGst] = delta / t;
    }

    kxy_ = ComputeKxy(identity, ainfo, &gauge);
    if (L > 0) {
      values_[kDxy] = kxy_ / L;
      // Nst of Lynch and Crease with the Jukes and Cantor correction, and DaJC.
      double s_jc = 0;
      for (long i = 1; i <= npop; ++i) s_jc += ainfo[static_cast<std::size_t>(i)].PiJC();
      double d_sum = 0;
      if (L >= 1) {
        for (long i = 1; i < npop; ++i)
          for (long k = i + 1; k <= npop; ++k) {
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
              gauge.Advance(static_cast<double>(others.size()));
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
      values_[kDa] = values_[kDxy] - sum_pi / static_cast<double>(npop);
      // Fst of Hudson, Slatkin and Maddison.
      if (L >= 1) {
        double d = 0;
        for (long i = 1; i < npop; ++i)
          for (long k = i + 1; k <= npop; ++k) {
            double sum = 0, count = 0;
            const std::vector<long> others = PopulationMembers(ainfo, k);
            for (long a : PopulationMembers(ainfo, i)) {
              for (long b : others) {
                sum += pairs_.Differences(a, b);
                count += 1;
              }
              gauge.Advance(static_cast<double>(others.size()));
            }
            const double kik = count > 0 ? sum / count : 0.0;
            d += kik / L - (ainfo[static_cast<std::size_t>(i)].Pi() + ainfo[static_cast<std::size_t>(k)].Pi()) / 2;
          }
        d = d / PairCount(static_cast<double>(npop));
        const double hw = sum_pi / static_cast<double>(npop);
        values_[kFst] = d + hw > 0 ? d / (d + hw) : 0.0;
      }
    }
    values_[kKtStar] = kt_star;
    if (kt_star != 0) values_[kKstStar] = 1 - ks_star / kt_star;

    values_[kChiSquare] = HaplotypeChiSquare(ainfo);
    chi_df_ = CheckInt32((static_cast<long long>(nhap_) - 1) * (npop - 1));
    chi_p_ = ComputeChiSquareUpperTail(values_[kChiSquare], chi_df_);

    values_[kSnn] = ComputeSnn(identity, ainfo, &gauge);
    gauge.Finish();
    values_[kZt] = zt;
    values_[kZtStar] = zt_star;
    if (zt != 0) values_[kZst] = 1 - zs / zt;
    if (zt_star != 0) values_[kZstStar] = 1 - zs_star / zt_star;
    return 0;
  } catch (...) {
    if (OutOfMemoryInFlight()) throw;
    return -3;
  }
}

// ----- permutation test -----

void GeneFlow_class::ComputePermutedValues(const std::vector<int>& codes, const std::vector<long>& order,
                                           const PopulationArray& ainfo, std::vector<double>& out,
                                           StageGauge* gauge) const {
  const long n = pairs_.n();
  const long npop = PopulationCount(ainfo);
  const double dn = static_cast<double>(n);
  const double spread = dn - 2 * static_cast<double>(npop);
  std::vector<double> w(static_cast<std::size_t>(npop + 1)), v(static_cast<std::size_t>(npop + 1));
  for (long i = 1; i <= npop; ++i) {
    const double ni = ainfo[static_cast<std::size_t>(i)].Nseqs();
    w[static_cast<std::size_t>(i)] = ni / dn;
    v[static_cast<std::size_t>(i)] = spread > 0 ? (ni - 2) / spread : 0.0;
  }
  bool wants_means = false, wants_hs = false, wants_snn = false;
  for (int code : codes) {
    wants_means |= code == kKs || code == kKsStar || code == kZs || code == kZsStar;
    wants_hs |= code == kHs;
    wants_snn |= code == kSnn;
  }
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
    if (wants_hs && v[static_cast<std::size_t>(i)] > 0) hs[static_cast<std::size_t>(i)] = ComputeSubsetHaplotypeDiversity(members);
  }
  out.assign(codes.size(), 0.0);
  for (std::size_t k = 0; k < codes.size(); ++k) {
    const int code = codes[k];
    if (code == kSnn) {
      out[k] = Divide(snn, static_cast<double>(n));
      continue;
    }
    double sum = 0;
    for (long i = 1; i <= npop; ++i) {
      const double weight = code == kKs ? w[static_cast<std::size_t>(i)] : v[static_cast<std::size_t>(i)];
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
    out[k] = sum;
  }
  if (gauge) gauge->Advance(dn);
}

void GeneFlow_class::ShuffleSequenceAssignment(std::vector<long>& order, std::int32_t& seed) const {
  const long n = static_cast<long>(order.size()) - 1;
  for (long i = n; i >= 2; --i) {
    const double u = Ran1(seed);
    const long k = 1 + static_cast<long>(std::nearbyint(u * static_cast<double>(i - 1)));
    std::swap(order[static_cast<std::size_t>(k)], order[static_cast<std::size_t>(i)]);
  }
}

int GeneFlow_class::RunGeneFlowPermutationTest(const std::vector<int>& codes, const PopulationArray& ainfo) {
  try {
    if (!Ran1) RaiseError(kErrInvalidCall);
    const long n = pairs_.n();
    const long npop = PopulationCount(ainfo);
    const std::size_t c = codes.size();
    pvalues_.assign(c, 0.0);
    std::vector<double> observed(c), current(c), counted(c, 0.0);
    std::vector<long> order(static_cast<std::size_t>(n + 1));
    for (long k = 0; k <= n; ++k) order[static_cast<std::size_t>(k)] = k;
    // The gauge follows the pairs within populations summed and the n sequences counted, for the
    // observed values and each replicate.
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
    return 0;
  } catch (...) {
    if (OutOfMemoryInFlight()) throw;
    std::fill(pvalues_.begin(), pvalues_.end(), 0.0);
    return -4;
  }
}

// ----- pair table -----

int GeneFlow_class::ComputePairwisePopulationTable(const PopulationArray& ainfo) {
  try {
    const long npop = PopulationCount(ainfo);
    const double L = nsites_;
    const long count = npop * (npop - 1) / 2;
    table_.gap_mode = ogaps_;
    table_.PopulationPairCount = static_cast<double>(count);
    table_.PopulationPairs.ReDim(count);
    table_.PairStatistics.ReDim(count, table_.Columns());
    table_.PopulationPairIndex.ReDim(npop, npop);
    Caption(6);
    // The gauge follows the pairs of sequences visited: for each pair of populations those
    // between them twice (Kxy, the between pass) and those of the pooled pass.
    double work = 0;
    for (long i = 1; i < npop; ++i)
      for (long j = i + 1; j <= npop; ++j) {
        const double n1 = ainfo[static_cast<std::size_t>(i)].Nseqs(), n2 = ainfo[static_cast<std::size_t>(j)].Nseqs();
        work += 2 * n1 * n2 + PairCount(n1 + n2);
      }
    StageGauge gauge(*progress_, work);
    const std::size_t H = pairs_.reps_.size();
    std::vector<std::int32_t> seen(H, 0);
    long p = 1;
    for (long i = 1; i < npop; ++i)
      for (long j = i + 1; j <= npop; ++j) {
        const PopulationArray sub = CopyPopulationSubset(ainfo, {i, j});
        const auto& p1 = sub[1];
        const auto& p2 = sub[2];
        const double n1 = p1.Nseqs(), n2 = p2.Nseqs(), n = n1 + n2;
        auto cell = [&](long column) -> double& { return table_.PairStatistics(p, column); };
        const double inverse = 1 / n1 + 1 / n2;
        const double harmonic = inverse > 0 ? 2 / inverse : 0.0;
        double hs = 0;
        if (n > 4) {
          const double w = (n1 - 2) / (n - 4);
          hs = w * p1.Hi() + (1 - w) * p2.Hi();
          if (hs > 1) hs = 1;
        }
        cell(1) = hs;
        const double w1 = n1 / n;
        cell(2) = w1 * p1.Ki() + (1 - w1) * p2.Ki();
        std::vector<long> identity(static_cast<std::size_t>(pairs_.n() + 1));
        for (long k = 0; k <= pairs_.n(); ++k) identity[static_cast<std::size_t>(k)] = k;
        cell(3) = ComputeKxy(identity, sub, &gauge);
        // Pooled pass.
        std::vector<long> pooled = PopulationMembers(sub, 1);
        const std::vector<long> second = PopulationMembers(sub, 2);
        pooled.insert(pooled.end(), second.begin(), second.end());
        double kt_sum = 0, squares = 0;
        for (long a : pooled) ++seen[static_cast<std::size_t>(pairs_.HaplotypeIndex(a))];
        for (std::size_t a = 0; a < pooled.size(); ++a) {
          for (std::size_t b = a + 1; b < pooled.size(); ++b) kt_sum += pairs_.Differences(pooled[a], pooled[b]);
          gauge.Advance(static_cast<double>(pooled.size() - 1 - a));
          std::int32_t& c = seen[static_cast<std::size_t>(pairs_.HaplotypeIndex(pooled[a]))];
          if (c > 0) {
            const double share = c / n;
            squares += share * share;
            c = 0;
          }
        }
        const double kt = kt_sum / (n * (n - 1) / 2);
        // Between pass.
        double sum = 0, pairs = 0, jc_sum = 0, jc_count = 0;
        for (long s : PopulationMembers(sub, 1)) {
          for (long t : second) {
            const double d = pairs_.Differences(s, t);
            sum += d;
            pairs += 1;
            const double pp = L > 0 ? 4 * d / (3 * L) : d;
            if (pp < 1) {
              jc_sum += -(3.0 / 4.0) * std::log(1 - pp);
              jc_count += 1;
            }
          }
          gauge.Advance(n2);
        }
        const double dxy_jc = jc_count > 0 ? jc_sum / jc_count : 0.0;
        const double kxy2 = pairs > 0 ? sum / pairs : 0.0;
        const double pi_jc = (p1.PiJC() + p2.PiJC()) / 2;
        const double pi = (p1.Pi() + p2.Pi()) / 2;
        const double da_jc = dxy_jc - pi_jc;
        const double da2 = L > 0 ? kxy2 / L - pi : 0.0;
        const bool mode1 = ogaps_ == 1;
        if (mode1) cell(7) = da_jc + pi_jc > 0 ? da_jc / (da_jc + pi_jc) : 0.0;
        cell(mode1 ? 8 : 6) = da2 + pi > 0 ? da2 / (da2 + pi) : 0.0;
        const double pi_w = w1 * p1.Pi() * (n1 - 1) / n1 + (1 - w1) * p2.Pi() * (n2 - 1) / n2;
        const double pi_t = L > 0 ? (n - 1) * kt / (n * L) : 0.0;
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
        const double hs73 = (n1 * p1.Hi() + n2 * p2.Hi()) / n;
        double h0 = (1 - squares) * (n - 1) > 0 ? (1 - squares) * n / (n - 1) : 0.0;
        h0 = (n - 1) * h0 / n;
        const double ht = harmonic > 0 ? h0 + hs73 / (2 * harmonic) : 0.0;
        cell(4) = ht > 0 ? 1 - hs73 / ht : 0.0;
        if (mode1) {
          cell(9) = L > 0 ? cell(3) / L : 0.0;
          cell(10) = L > 0 ? cell(9) - pi : -pi;
        }
        table_.PopulationPairs(p) = {p1.name(), p2.name()};
        table_.PopulationPairIndex(i, j) = static_cast<double>(p);
        ++p;
      }
    gauge.Finish();
    return 0;
  } catch (...) {
    if (OutOfMemoryInFlight()) throw;
    return -5;
  }
}

}  // namespace velmo
