#pragma once
// The gene-flow engine: the populations of a run, the numeric sequence matrix and the six stages
// (segregating sites, haplotypes and their differences, ranks of the differences, the
// differentiation statistics, the permutation test, the table of population pairs). One engine
// serves one run; the report, the pair window and the distance export read its results through
// the getters.
//
// Differences are kept once per pair of haplotypes (whole numbers, in the narrowest unsigned type
// that holds the number of listed sites); everything that depends on a difference alone (ln(1 + d), the mid-rank of d among all pairs of sequences, ln(1 + rank)) is a
// table by difference value. The statistics stage sums in the documented order (pairs x < y,
// populations in array order). A replicate of the permutation test reads the same table by
// haplotype instead: each population's pairs of sequences are counted by their difference, read
// row by row in ascending columns whatever the reassignment, and its means are sums over the
// differences, whole numbers summed as whole numbers.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/array.hpp"

namespace velmo {

// One population of a run: a sequence set with at least two included sequences, stacked as the
// consecutive sequences begin .. begin + Nseqs - 1 of the matrix.
class PoblacionIncluidas {
 public:
  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  [[nodiscard]] double Nseqs() const noexcept { return nseqs_; }
  [[nodiscard]] double begin() const noexcept { return begin_; }
  [[nodiscard]] double S() const noexcept { return s_; }
  [[nodiscard]] double Pi() const noexcept { return pi_; }
  [[nodiscard]] double Ki() const noexcept { return ki_; }
  [[nodiscard]] double Hi() const noexcept { return hi_; }
  [[nodiscard]] double PiJC() const noexcept { return pijc_; }
  [[nodiscard]] double nhap() const noexcept { return nhap_; }

  void namePop(const std::string& v) { name_ = v; }
  void NseqsPop(double v) noexcept { nseqs_ = v; }
  void beginPop(double v) noexcept { begin_ = v; }
  void SPop(double v) noexcept { s_ = v; }
  void PiPop(double v) noexcept { pi_ = v; }
  void KiPop(double v) noexcept { ki_ = v; }
  void HiPop(double v) noexcept { hi_ = v; }
  void PiJCPop(double v) noexcept { pijc_ = v; }
  void nhapPop(double v) noexcept { nhap_ = v; }
  // Takes every field of `aux`; keeps no link to it.
  void Copy(const PoblacionIncluidas& aux) { *this = aux; }

  bool operator==(const PoblacionIncluidas&) const = default;

 private:
  std::string name_;
  double nseqs_ = 0, begin_ = 0, s_ = 0, pi_ = 0, ki_ = 0, hi_ = 0, pijc_ = 0, nhap_ = 0;
};

// Populations 1 to npop; element 0 is not used.
using PopulationArray = std::vector<PoblacionIncluidas>;
[[nodiscard]] inline long PopulationCount(const PopulationArray& p) { return p.empty() ? 0 : static_cast<long>(p.size()) - 1; }

// Where a run shows its progress: the status panel's caption and the gauge.
class GeneFlowProgress {
 public:
  virtual ~GeneFlowProgress() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  // Percentage fill, back to 0.
  virtual void ResetGauge() = 0;
  // The gauge rises to `percent` when that is more than it shows.
  virtual void Raise(double percent) = 0;
};
// The main window's status panel and gauge (through the host).
[[nodiscard]] GeneFlowProgress& MainWindowProgress();
// A progress window that shows nothing (an engine's until a run gives it one).
[[nodiscard]] GeneFlowProgress& SilentProgress();

// The uniform draws of the permutation test, in [0, 1): a negative seed re-initialises the
// generator from it and is then set to 1; a later call with that seed continues the sequence.
using UniformDraw = std::function<double(std::int32_t& seed)>;

// Called by a run just before it allocates the table of the differences between haplotypes, the
// largest structure of a run (tests throw std::bad_alloc from it); empty: nothing.
extern std::function<void()> gene_flow_pair_table_probe;

// Statistic codes of the engine.
enum GeneFlowStatistic : int {
  kChiSquare = 0, kHt = 1, kHst = 2, kKs = 3, kKst = 4, kKsStar = 5, kKstStar = 6, kZs = 7, kZsStar = 8,
  kHs = 9, kDxy = 10, kDa = 11, kFst = 12, kNst = 13, kDst = 14, kGst = 15, kPiT = 16, kKt = 17,
  kKtStar = 18, kDxyJC = 19, kDaJC = 20, kSnn = 21, kZt = 22, kZst = 23, kZtStar = 24, kZstStar = 25,
  kKxy = 26, kGst73 = 27,
};
inline constexpr int kGeneFlowStatisticCount = 28;

// A stage's share of work done, shown on the run's gauge (geneflow_stages.hpp).
class StageGauge;

// The per-pair data of the sequence stages, read by the statistics, the test and the pair table.
// Sequences are numbered 1 to n; haplotypes 0 to nhap - 1 internally.
class PairwiseData {
 public:
  [[nodiscard]] long n() const noexcept { return static_cast<long>(hap_.size()) - 1; }
  [[nodiscard]] long HaplotypeCount() const noexcept { return static_cast<long>(reps_.size()); }
  // The representative (lowest-numbered sequence) of sequence a's haplotype.
  [[nodiscard]] double HaplotypeOfSequence(long a) const { return reps_[static_cast<std::size_t>(hap_[static_cast<std::size_t>(a)])]; }
  [[nodiscard]] long HaplotypeRepresentative(long h) const { return reps_[static_cast<std::size_t>(h - 1)]; }
  [[nodiscard]] std::int32_t HaplotypeIndex(long a) const { return hap_[static_cast<std::size_t>(a)]; }
  // Differences between sequences a and b (0 for one haplotype).
  [[nodiscard]] std::int32_t Differences(long a, long b) const {
    return HaplotypeDifferences(hap_[static_cast<std::size_t>(a)], hap_[static_cast<std::size_t>(b)]);
  }
  [[nodiscard]] double LogDifferences(long a, long b) const { return log_d_[static_cast<std::size_t>(Differences(a, b))]; }
  // Mid-rank (from 0) of the pair's differences among all pairs of sequences; 0 for a = b.
  [[nodiscard]] double DifferenceRank(long a, long b) const {
    return a == b ? 0.0 : rank_d_[static_cast<std::size_t>(Differences(a, b))];
  }
  [[nodiscard]] double LogDifferenceRank(long a, long b) const {
    return a == b ? 0.0 : log_rank_d_[static_cast<std::size_t>(Differences(a, b))];
  }
  // By difference value d (0 to the largest difference).
  [[nodiscard]] double LogOfDifference(std::int32_t d) const { return log_d_[static_cast<std::size_t>(d)]; }
  [[nodiscard]] double RankOfDifference(std::int32_t d) const { return rank_d_[static_cast<std::size_t>(d)]; }
  [[nodiscard]] double LogRankOfDifference(std::int32_t d) const { return log_rank_d_[static_cast<std::size_t>(d)]; }
  // The nearest distance of sequence a to any other sequence, and how many sequences lie there.
  [[nodiscard]] std::int32_t NearestDistance(long a) const { return near_d_[static_cast<std::size_t>(HaplotypeIndex(a))]; }
  [[nodiscard]] double NearestCount(long a) const { return near_t_[static_cast<std::size_t>(HaplotypeIndex(a))]; }

  // The differences of the pairs of haplotypes read through one type of cell: table(g, h) is
  // the differences between haplotypes g and h (0-based), 0 for g = h.
  template <typename Cell>
  struct DifferenceTable {
    const Cell* cells;
    const std::size_t* rows;
    [[nodiscard]] std::int32_t operator()(long g, long h) const {
      const auto [low, high] = std::minmax(g, h);
      return static_cast<std::int32_t>(cells[rows[low] + static_cast<std::size_t>(high)]);
    }
  };
  // f(table) with the table in the type of cell this run holds.
  template <typename F>
  decltype(auto) WithDifferences(F&& f) const {
    if (cell_bytes_ == 2) return f(DifferenceTable<std::uint16_t>{cells16_.get(), rows_.data()});
    if (cell_bytes_ == 4) return f(DifferenceTable<std::uint32_t>{cells32_.get(), rows_.data()});
    return f(DifferenceTable<std::uint8_t>{cells8_.get(), rows_.data()});
  }
  // Differences between haplotypes g and h (0-based).
  [[nodiscard]] std::int32_t HaplotypeDifferences(long g, long h) const {
    return WithDifferences([g, h](const auto& table) { return table(g, h); });
  }

 private:
  friend class GeneFlow_class;
  std::vector<std::int32_t> hap_;         // 1..n: haplotype index of each sequence (0 unused)
  std::vector<std::int32_t> reps_;        // representative sequence of each haplotype
  // The differences of every pair of haplotypes g <= h, each pair once: row g holds h = g .. H - 1
  // (its first cell, g itself, 0) and pair (g, h) lies at rows_[g] + h. The cells are in one of
  // the three arrays, the narrowest that holds the number of listed sites (the largest
  // difference, cell_bytes_ its size); the other two stay empty. The arrays are not cleared when
  // they are made: the differences stage writes every cell.
  std::vector<std::size_t> rows_;
  int cell_bytes_ = 1;
  std::unique_ptr<std::uint8_t[]> cells8_;
  std::unique_ptr<std::uint16_t[]> cells16_;
  std::unique_ptr<std::uint32_t[]> cells32_;
  std::vector<double> log_d_, rank_d_, log_rank_d_;  // by difference value
  std::vector<std::int32_t> near_d_;      // by haplotype
  std::vector<double> near_t_;            // by haplotype
};

// The pair table of a run.
struct PopulationPairNames {
  std::string first, second;
  bool operator==(const PopulationPairNames&) const = default;
};
struct PopulationPairTable {
  std::int16_t gap_mode = 1;
  double PopulationPairCount = 0;
  Array1<PopulationPairNames> PopulationPairs;        // 1..count
  SiteMatrix<double> PopulationPairIndex;             // (i, j) 1-based, i < j holds the pair number
  SiteMatrix<double> PairStatistics;                  // (pair, column 1..C)
  [[nodiscard]] long Columns() const { return gap_mode == 1 ? 10 : 6; }
};
// The statistic code and the grid label of column c (1..C) in gap mode `gap_mode`.
[[nodiscard]] int PairColumnCode(std::int16_t gap_mode, long c);
[[nodiscard]] const char* PairColumnLabel(std::int16_t gap_mode, long c);

class GeneFlow_class {
 public:
  GeneFlow_class() = default;

  [[nodiscard]] double getProb(long kind) const;
  [[nodiscard]] double getValue(long kind) const;
  [[nodiscard]] std::string sta2str(long sta) const;
  // The chi-square P value; df_v receives the degrees of freedom.
  [[nodiscard]] double getChiSqr(std::int32_t& df_v) const;
  [[nodiscard]] double getPS() const { return polymorphic_sites_; }
  [[nodiscard]] double nhap() const { return nhap_; }

  // Runs the analysis; 0 on success, else the status of the first stage that failed. An
  // allocation that fails ends the run with its exception (std::bad_alloc, or error 7), which the
  // caller reports as out of memory.
  double GENEFLOW(std::int16_t ogaps, double nsites, const SiteMatrix<std::uint8_t>& mdata, PopulationArray& ainfo,
                  double nperm, const std::int32_t& seed1, GeneFlowProgress& form_dna);

  // The uniform draws of the permutation test (the run's Ran1). Must be set before a run with
  // more than one replicate.
  UniformDraw Ran1;

  [[nodiscard]] const PairwiseData& Pairs() const noexcept { return pairs_; }
  [[nodiscard]] const PopulationPairTable& PairTable() const noexcept { return table_; }
  [[nodiscard]] const std::vector<double>& PermutationPValues() const noexcept { return pvalues_; }
  [[nodiscard]] std::int32_t Seed() const noexcept { return seed_; }
  [[nodiscard]] double nsites() const noexcept { return nsites_; }

  // The stages, in run order (public for the tests that drive one stage).
  int RunGeneFlowSequenceStages(const SiteMatrix<std::uint8_t>& mdata, PopulationArray& ainfo);
  int ComputeGeneFlowStatistics(PopulationArray& ainfo);
  int RunGeneFlowPermutationTest(const std::vector<int>& codes, const PopulationArray& ainfo);
  int ComputePairwisePopulationTable(const PopulationArray& ainfo);

  // Within-population statistics of a member list (sequence numbers). The routines that visit
  // pairs of sequences advance `gauge`, when given, by the pairs they visit at the cost of a pair
  // of their kind.
  [[nodiscard]] double ComputeSubsetHaplotypeDiversity(const std::vector<long>& members, double* haplotypes = nullptr) const;
  [[nodiscard]] double ComputeMeanPairwiseDifferencesJC(const std::vector<long>& members, double L,
                                                        StageGauge* gauge = nullptr) const;
  // Snn of the assignment `order` (position -> sequence, 1..n).
  [[nodiscard]] double ComputeSnn(const std::vector<long>& order, const PopulationArray& ainfo, StageGauge* gauge = nullptr) const;
  // Kxy of the assignment: mean differences between sequences of different populations.
  [[nodiscard]] double ComputeKxy(const std::vector<long>& order, const PopulationArray& ainfo, StageGauge* gauge = nullptr) const;
  // Every code's value under the assignment `order` (position -> sequence, 1..n), as the
  // permutation test computes them: the observed values under the identity, then one
  // reassignment per replicate.
  void ComputePermutedValues(const std::vector<int>& codes, const std::vector<long>& order, const PopulationArray& ainfo,
                             std::vector<double>& out, StageGauge* gauge = nullptr) const;
  // One reassignment of the sequences to the populations.
  void ShuffleSequenceAssignment(std::vector<long>& order, std::int32_t& seed) const;

 private:
  struct Within {  // the four pair means of one member list, and Hs
    double ks = 0, ks_star = 0, zs = 0, zs_star = 0;
  };
  struct DifferenceCounts;
  struct WithinSums;

  // The steps of the sequence stages (geneflow_engine.cpp): stage 1; stage 2; stage 3 and its two
  // parts.
  std::vector<std::int32_t> FindSegregatingSites(const SiteMatrix<std::uint8_t>& mdata, PopulationArray& ainfo);
  DifferenceCounts CompareHaplotypes(const SiteMatrix<std::uint8_t>& mdata, const std::vector<std::int32_t>& sites);
  void RankDifferences(DifferenceCounts& counts);
  void TabulateByDifference(const std::vector<double>& ties);
  void FindNearestSequences(const std::vector<double>& size);

  // The steps of the statistics and of the pair table (geneflow_statistics.cpp).
  [[nodiscard]] double StatisticsWork(const PopulationArray& ainfo) const;
  [[nodiscard]] WithinSums SummarisePopulations(PopulationArray& ainfo, StageGauge& gauge) const;
  void SetSequenceStatistics(const WithinSums& within, const Within& total);
  void SetDivergences(const PopulationArray& ainfo, double sum_pi, StageGauge& gauge);
  void SetJukesCantorDivergences(const PopulationArray& ainfo, StageGauge& gauge);
  void SetFst(const PopulationArray& ainfo, double sum_pi, StageGauge& gauge);
  void SetChiSquareTest(const PopulationArray& ainfo);
  [[nodiscard]] static double PairTableWork(const PopulationArray& ainfo);
  void FillPairRow(long p, const PopulationArray& sub, const std::vector<long>& identity, std::vector<std::int32_t>& seen,
                   StageGauge& gauge);
  // The four means over the members' pairs, summed in member order (x < y) from the table.
  [[nodiscard]] Within PairMeans(const std::vector<long>& members, StageGauge* gauge) const;

  // The permutation test's own (geneflow_permutation.cpp): the same four means as a replicate
  // computes them: the members' haplotypes in ascending order with their counts, the differences
  // of each pair of them read from the row of the lower one, the pairs of sequences counted by
  // difference, then each mean summed over the differences in ascending order. With `neighbours`,
  // also each member's count of nearest neighbours among the other members (Snn's w), in member
  // order.
  [[nodiscard]] Within PairMeansByHaplotype(const std::vector<long>& members, std::vector<double>* neighbours,
                                            StageGauge* gauge) const;
  [[nodiscard]] double WeightedOverPopulations(int code, const PopulationArray& ainfo, const std::vector<Within>& means,
                                               const std::vector<double>& hs) const;
  // Shows the caption of stage `stage` and empties the gauge.
  void Caption(int stage);

  GeneFlowProgress* progress_ = &SilentProgress();
  std::int16_t ogaps_ = 1;
  double nsites_ = 0, nperm_ = 0;
  std::int32_t seed_ = 0;
  double nhap_ = 0, polymorphic_sites_ = 0, stage_count_ = 5;
  PairwiseData pairs_;
  double values_[kGeneFlowStatisticCount] = {};
  double chi_p_ = 0;
  std::int32_t chi_df_ = 0;
  double kxy_ = 0;
  std::vector<double> pvalues_;  // 1..c as 0..c-1
  PopulationPairTable table_;
};

// Whether a replicate's value counts towards the P value of statistic `code`: at most the observed
// value for the within-population statistics, at least it for Snn, each within 1e-8 of it.
[[nodiscard]] bool CountsTowardsPValue(int code, double value, double observed);

// The member list of population i under the identity assignment.
[[nodiscard]] std::vector<long> PopulationMembers(const PopulationArray& ainfo, long i);
// The two-population subset {k1, k2} of the pair table (copies).
[[nodiscard]] PopulationArray CopyPopulationSubset(const PopulationArray& ainfo, const std::vector<long>& chosen);

}  // namespace velmo
