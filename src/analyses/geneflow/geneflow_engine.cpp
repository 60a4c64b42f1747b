// The run of the gene-flow engine and its three sequence stages; the statistics and the pair
// table are in geneflow_statistics.cpp, the permutation test in geneflow_permutation.cpp.
#include "analyses/geneflow/geneflow_engine.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "analyses/geneflow/geneflow_stages.hpp"
#include "platform/byte_words.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"

namespace velmo {

std::function<void()> gene_flow_pair_table_probe;

namespace {

const StateReset reset_pair_table_probe([] { gene_flow_pair_table_probe = nullptr; });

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

const char* const kLabels[kGeneFlowStatisticCount] = {
    "ChiSquare", "Ht", "Hst", "Ks", "Kst", "Ks*", "Kst*", "Zs", "Zs*", "Hs", "Dxy", "Da", "Fst", "Nst",
    "Dst", "Gst", "PiT", "Kt", "Kt*", "DxyJC", "DaJC", "Snn", "Zt", "Zst", "Zt*", "Zst*", "Kxy", "Gst73"};

}  // namespace

bool OutOfMemoryInFlight() {
  try {
    throw;
  } catch (const std::exception& e) {
    return ErrorNumberOf(e) == kErrOutOfMemory;
  } catch (...) {
    return false;
  }
}

std::vector<long> IdentityOrder(long n) {
  std::vector<long> order(static_cast<std::size_t>(n + 1));
  for (long k = 0; k <= n; ++k) order[static_cast<std::size_t>(k)] = k;
  return order;
}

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

// Every caption of a run counts the stages the run goes through: the pair table is the last of
// six with the permutation test, of five without it.
void GeneFlow_class::Caption(int stage) {
  progress_->SetCaption("Computing Gene Flow (" + std::to_string(stage) + "/" + Format(stage_count_, "0") + ") ...");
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
    status = RunGeneFlowPermutationTest(codes, ainfo);
    if (status != 0) return status;
  }
  return ComputePairwisePopulationTable(ainfo);
}

// ----- sequence stages -----

// What the differences stage hands on to the ranks: the sequences of each haplotype, and the pairs
// of sequences by their number of differences (0 to the largest).
struct GeneFlow_class::DifferenceCounts {
  std::vector<double> size;  // by haplotype
  std::vector<double> ties;  // by number of differences
  std::int32_t largest = 0;
};

int GeneFlow_class::RunGeneFlowSequenceStages(const SiteMatrix<std::uint8_t>& mdata, PopulationArray& ainfo) {
  stage_count_ = nperm_ > 1 ? 6 : 5;
  if (nhap_ != 0) return -2;
  std::vector<std::int32_t> sites;
  DifferenceCounts counts;
  if (!Completes([&] { sites = FindSegregatingSites(mdata, ainfo); })) return -21;
  if (!Completes([&] { counts = CompareHaplotypes(mdata, sites); })) return -22;
  if (!Completes([&] { RankDifferences(counts); })) return -23;
  return 0;
}

namespace {

// Whether stage 1 lists a site, from its codes row[1..n]: in gap mode 1 when the first sequence
// holds a nucleotide and another sequence a different code; in gap modes 2 and 3 when the site
// holds two codes or a gap anywhere.
bool ListsSite(const std::uint8_t* row, long n, std::int16_t ogaps) {
  const std::uint8_t v = row[1];
  if (ogaps == 1) {
    if (v == 5) return false;
    for (long k = 2; k <= n; ++k)
      if (row[k] != v) return true;
    return false;
  }
  for (long k = 1; k <= n; ++k)
    if (row[k] != v || row[k] == 5) return true;
  return false;
}

// Whether a listed site counts towards the S of the population of members b..e: in gap mode 3 when
// the members without a gap hold two or more nucleotides, else when two neighbouring members differ.
bool VariesAmong(const std::uint8_t* row, long b, long e, std::int16_t ogaps) {
  if (ogaps == 3) {
    int first = -1;
    for (long k = b; k <= e; ++k) {
      if (row[k] == 5) continue;
      if (first < 0) first = row[k];
      else if (row[k] != first) return true;
    }
    return false;
  }
  for (long k = b; k < e; ++k)
    if (row[k] != row[k + 1]) return true;
  return false;
}

}  // namespace

// Stage 1: the listed sites, ascending, and each population's S; the gauge follows the sites.
std::vector<std::int32_t> GeneFlow_class::FindSegregatingSites(const SiteMatrix<std::uint8_t>& mdata,
                                                               PopulationArray& ainfo) {
  Caption(1);
  const long L = mdata.Sites(), n = mdata.Sequences(), npop = PopulationCount(ainfo);
  StageGauge gauge(*progress_, static_cast<double>(L));
  std::vector<std::int32_t> sites;
  for (long i = 1; i <= L; ++i) {
    const std::uint8_t* row = mdata.Site(i);
    if (ListsSite(row, n, ogaps_)) {
      sites.push_back(static_cast<std::int32_t>(i));
      for (long p = 1; p <= npop; ++p) {
        auto& pop = ainfo[static_cast<std::size_t>(p)];
        const long b = static_cast<long>(pop.begin());
        if (VariesAmong(row, b, b + static_cast<long>(pop.Nseqs()) - 1, ogaps_)) pop.SPop(pop.S() + 1);
      }
    }
    gauge.Advance(1);
  }
  polymorphic_sites_ = static_cast<double>(sites.size()) + 1;
  gauge.Finish();
  return sites;
}

namespace {

// Each sequence's codes at the listed sites as three bit planes (bit k of every code), 64 sites to
// a word: the three planes of a sequence lie one after the other.
struct SitePlanes {
  std::size_t words = 1, stride = 3;
  std::vector<std::uint64_t> bits;
  [[nodiscard]] const std::uint64_t* Of(long a) const { return bits.data() + static_cast<std::size_t>(a) * stride; }
};

SitePlanes PackSitePlanes(const SiteMatrix<std::uint8_t>& mdata, const std::vector<std::int32_t>& sites) {
  const long n = mdata.Sequences();
  const std::size_t S = sites.size();
  SitePlanes planes;
  planes.words = std::max<std::size_t>((S + 63) / 64, 1);
  planes.stride = 3 * planes.words;
  planes.bits.assign(static_cast<std::size_t>(n + 1) * planes.stride, 0);
  const std::size_t words = planes.words;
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
      std::uint64_t* p = planes.bits.data() + static_cast<std::size_t>(a) * planes.stride;
      p[w] = bits[0];
      p[words + w] = bits[1];
      p[2 * words + w] = bits[2];
    }
  }
  return planes;
}

// Sequences 1..n by haplotype (their planes alike): hap[a] the haplotype of sequence a (hap[0]
// unused), reps[h] the first sequence of haplotype h, the haplotypes numbered as they first occur.
void AssignHaplotypes(const SitePlanes& planes, long n, std::vector<std::int32_t>& hap, std::vector<std::int32_t>& reps) {
  hap.assign(static_cast<std::size_t>(n + 1), 0);
  reps.clear();
  std::unordered_map<std::string_view, std::int32_t> index;
  index.reserve(static_cast<std::size_t>(n) * 2);
  const std::size_t bytes = planes.stride * sizeof(std::uint64_t);
  for (long a = 1; a <= n; ++a) {
    const std::string_view key(reinterpret_cast<const char*>(planes.Of(a)), bytes);
    auto [it, fresh] = index.try_emplace(key, static_cast<std::int32_t>(reps.size()));
    if (fresh) reps.push_back(static_cast<std::int32_t>(a));
    hap[static_cast<std::size_t>(a)] = it->second;
  }
}

// The differences of the pairs of haplotypes g < h into row g of `cells` (pair (g, h) at rows[g] +
// h, the diagonal 0), the pairs of sequences counted by their difference as each pair of
// haplotypes is compared (whole numbers, exact in any order). The gauge follows the pairs
// compared, which all cost alike.
template <typename Cell>
void CompareHaplotypePairs(const SitePlanes& planes, const std::vector<std::int32_t>& reps,
                           const std::vector<std::size_t>& rows, bool pairwise_gaps, Cell* cells,
                           std::vector<double>& ties, std::int32_t& largest, const std::vector<double>& size,
                           GeneFlowProgress& progress) {
  const std::size_t H = reps.size(), words = planes.words;
  StageGauge gauge(progress, static_cast<double>(H) * static_cast<double>(H - 1) / 2);
  double* const tie = ties.data();
  const double* const sequences = size.data();
  std::int32_t most = 0;
  WithBitCounts([&]<BitCounts how>() {
    for (std::size_t g = 0; g < H; ++g) {
      const std::uint64_t* rg = planes.Of(reps[g]);
      Cell* row = cells + rows[g];
      row[g] = 0;
      for (std::size_t h = g + 1; h < H; ++h) {
        const std::uint64_t* rh = planes.Of(reps[h]);
        std::int64_t count = 0;
        for (std::size_t w = 0; w < words; ++w) {
          std::uint64_t differ = (rg[w] ^ rh[w]) | (rg[words + w] ^ rh[words + w]) | (rg[2 * words + w] ^ rh[2 * words + w]);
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
        most = std::max(most, d);
        tie[d] += sequences[g] * sequences[h];
      }
      gauge.Advance(static_cast<double>(H - 1 - g));
    }
  });
  largest = most;
  gauge.Finish();
}

}  // namespace

// Stage 2: haplotypes over the listed sites, and the differences between haplotypes.
GeneFlow_class::DifferenceCounts GeneFlow_class::CompareHaplotypes(const SiteMatrix<std::uint8_t>& mdata,
                                                                   const std::vector<std::int32_t>& sites) {
  Caption(2);
  const long n = mdata.Sequences();
  const std::size_t S = sites.size();
  const SitePlanes planes = PackSitePlanes(mdata, sites);
  AssignHaplotypes(planes, n, pairs_.hap_, pairs_.reps_);
  const std::size_t H = pairs_.reps_.size();
  nhap_ = static_cast<double>(H);
  DifferenceCounts counts;
  counts.size.assign(H, 0.0);
  for (long a = 1; a <= n; ++a) counts.size[static_cast<std::size_t>(pairs_.hap_[static_cast<std::size_t>(a)])] += 1;
  // The pairs of sequences by their number of differences, at most S.
  counts.ties.assign(S + 1, 0.0);
  for (std::size_t g = 0; g < H; ++g) counts.ties[0] += counts.size[g] * (counts.size[g] - 1) / 2;
  if (gene_flow_pair_table_probe) gene_flow_pair_table_probe();
  pairs_.rows_.assign(H, 0);
  for (std::size_t g = 0, first = 0; g < H; first += H - g, ++g) pairs_.rows_[g] = first - g;
  const std::size_t cells = H * (H + 1) / 2;
  pairs_.cell_bytes_ = S <= 0xFF ? 1 : S <= 0xFFFF ? 2 : 4;
  const auto fill = [&](auto& table) {
    using Cell = typename std::remove_reference_t<decltype(table)>::element_type;
    table = std::make_unique_for_overwrite<Cell[]>(cells);
    CompareHaplotypePairs(planes, pairs_.reps_, pairs_.rows_, ogaps_ == 3, table.get(), counts.ties, counts.largest,
                          counts.size, *progress_);
  };
  if (pairs_.cell_bytes_ == 1)
    fill(pairs_.cells8_);
  else if (pairs_.cell_bytes_ == 2)
    fill(pairs_.cells16_);
  else
    fill(pairs_.cells32_);
  return counts;
}

// Stage 3: the tables by difference value, and each haplotype's nearest sequences.
void GeneFlow_class::RankDifferences(DifferenceCounts& counts) {
  counts.ties.resize(static_cast<std::size_t>(counts.largest) + 1);
  Caption(3);
  TabulateByDifference(counts.ties);
  FindNearestSequences(counts.size);
}

// ln(1 + d), the mid-rank of d among all n(n - 1)/2 pairs of sequences and ln(1 + rank), by
// difference value d.
void GeneFlow_class::TabulateByDifference(const std::vector<double>& ties) {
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
}

// The nearest distance of each haplotype to any other sequence, and the sequences there: each pair
// of haplotypes is read once and offered to both (the least distance and a count of whole numbers
// do not depend on the order of the offers). The gauge follows the pairs read.
void GeneFlow_class::FindNearestSequences(const std::vector<double>& size) {
  const std::size_t H = pairs_.reps_.size();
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
  StageGauge gauge(*progress_, static_cast<double>(H) * static_cast<double>(H + 1) / 2);
  pairs_.WithDifferences([&](const auto& table) {
    for (std::size_t g = 0; g < H; ++g) {
      offer(g, 0, size[g] - 1);
      const auto* row = table.cells + table.rows[g];
      for (std::size_t h = g + 1; h < H; ++h) {
        const auto d = static_cast<std::int32_t>(row[h]);
        offer(g, d, size[h]);
        offer(h, d, size[g]);
      }
      gauge.Advance(static_cast<double>(H - g));
    }
  });
  gauge.Finish();
}

}  // namespace velmo
