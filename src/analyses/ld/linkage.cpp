#include "analyses/ld/linkage.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <exception>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "analyses/ld/site_columns.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/output_file.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "shell/enabling.hpp"
#include "shell/large_tables.hpp"
#include "shell/menu_model.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"
#include "shell/run_helpers.hpp"
#include "shell/set_counters.hpp"
#include "stats/chi_square_tail.hpp"
#include "stats/fisher_exact.hpp"
#include "stats/log_factorial.hpp"
#include "stats/marks.hpp"

namespace velmo {

LdHooks ld_hooks;

namespace {

constexpr std::int32_t kMaxGridPairs = 16290;
constexpr long kSiteWidth = 950, kValueWidth = 780, kFisherWidth = 1100, kChiWidth = 1600;  // twips

// Everything a pair's row and sums take from its 2 x 2 table. The table follows from the minor
// counts of the two sites and the number of sequences carrying both minor nucleotides, so the
// values are worked out once per table seen and shared by every pair with that table.
// One cache line a table, so that the pool holds no more than the tables it needs.
struct alignas(64) PairTable {
  // The first 32 bytes are the terms of the regression sums as the sum lanes take them
  // (LdSumLanes): |D|, |D'| and R^2 in double (each exact from its single-precision value) in
  // lanes 1 to 3. Lane 0, which the sums replace with the distance, holds Fisher's P and the
  // chi-square instead.
  float p = 0, chi = 0;
  double abs_d = 0, abs_d_prime = 0, r2 = 0;
  // All bits set for a pair of the |D'|* line, else none: the line's lanes keep the terms or take +0.
  std::int64_t partial_mask = 0;
  // The four significance marks (Fisher, Fisher with Bonferroni, chi-square, chi-square with
  // Bonferroni), one 16-bit lane each, so that a row's counts are one addition a pair.
  std::uint64_t marks = 0;
  // What the cells and the first pair of a table read.
  float d = 0, d_prime = 0, r = 0;
  bool ready = false;
  [[nodiscard]] bool FisherSignificant() const { return (marks & 1) != 0; }
  [[nodiscard]] bool FisherBonferroni() const { return (marks >> 16 & 1) != 0; }
  [[nodiscard]] bool ChiSignificant() const { return (marks >> 32 & 1) != 0; }
  [[nodiscard]] bool ChiBonferroni() const { return (marks >> 48 & 1) != 0; }
};
static_assert(sizeof(PairTable) == 64);
static_assert(offsetof(PairTable, abs_d) == 8 && offsetof(PairTable, r2) == 24, "the sum lanes are the first 32 bytes");

// The cell texts of a table, for a run whose pairs are written out: D, D' and R in six places,
// Fisher's cell and the chi-square cell.
struct PairTableTexts {
  bool ready = false;
  std::string d, d_prime, r, fisher, chi;
};

// The tables of one run. Their index is (minor count of site i, minor count of site j) by rank of
// the counts that occur, then the both-minor count: a block of min(m_i, m_j) + 1 tables is made
// the first time its two counts meet. Where such a block would be long (large samples, whose
// tables of two given counts are few of the possible ones), each table is made on its own and
// found by its three counts, so that memory follows the tables that occur.
class PairTables {
 public:
  PairTables(const SiteColumns& columns, std::int32_t n) : rank_(static_cast<std::size_t>(n) + 1, -1), n_(n) {
    for (std::size_t k = 0; k < columns.Size(); ++k) rank_[static_cast<std::size_t>(columns.Marked(k))] = 0;
    std::int32_t ranks = 0;
    for (std::int32_t& r : rank_)
      if (r == 0) r = ranks++;
    ranks_ = static_cast<std::size_t>(ranks);
    dense_ = ranks_ <= kDenseRanks;
    if (dense_) block_.assign(ranks_ * ranks_, -1);
  }
  [[nodiscard]] std::size_t Rank(std::int32_t minor) const { return static_cast<std::size_t>(rank_[static_cast<std::size_t>(minor)]); }
  // The index of table (m_i, m_j, both), made when new.
  [[nodiscard]] std::size_t Index(std::size_t rank_i, std::size_t rank_j, std::int32_t m_i, std::int32_t m_j,
                                  std::int32_t both) {
    const std::size_t pair = rank_i * ranks_ + rank_j;
    const std::int32_t span = std::min(m_i, m_j) + 1;
    if (span > kLongestBlock) [[unlikely]] {
      const std::uint64_t key = static_cast<std::uint64_t>(pair) * (static_cast<std::uint64_t>(n_) + 1) +
                                static_cast<std::uint64_t>(both);
      const auto [at, made] = single_.try_emplace(key, static_cast<std::int32_t>(size_));
      if (made) NewBlock(1);
      return static_cast<std::size_t>(at->second);
    }
    std::int32_t* block = dense_ ? &block_[pair] : &blocks_.try_emplace(pair, -1).first->second;
    if (*block < 0) [[unlikely]] *block = NewBlock(span);
    return static_cast<std::size_t>(*block + both);
  }
  // Whether every block of the pairs of a site of minor count m_i is short and in the dense index,
  // so that a row of such a site finds its blocks through RowBlocks and MakeRowBlock alone.
  [[nodiscard]] bool ShortDenseBlocks(std::int32_t m_i) const { return dense_ && m_i < kLongestBlock; }
  // The first table of the block of (rank_i, rank of site j) for every rank: -1 while not made.
  [[nodiscard]] const std::int32_t* RowBlocks(std::size_t rank_i) const { return &block_[rank_i * ranks_]; }
  // Makes that block for counts m_i and m_j and gives its first table.
  [[gnu::noinline]] std::int32_t MakeRowBlock(std::size_t rank_i, std::size_t rank_j, std::int32_t m_i, std::int32_t m_j) {
    return block_[rank_i * ranks_ + rank_j] = NewBlock(std::min(m_i, m_j) + 1);
  }
  [[nodiscard]] PairTable& At(std::size_t index) { return chunks_[index >> kChunkBits][index & (kChunk - 1)]; }
  // Called before a row takes its tables: once the pool holds more than kept_, every table
  // is forgotten and the rows that follow make and work out again the tables they meet. A table's
  // values follow from its three counts alone, so a table made again is the same table, and the
  // pool holds at most kept_ tables and those of one row whatever the number of tables the data
  // meet.
  void ForgetWhenFull() {
    if (size_ <= kept_) [[likely]] return;
    std::fill(block_.begin(), block_.end(), -1);
    blocks_.clear();
    single_.clear();
    texts_.clear();
    stale_ = std::max(stale_, size_);
    size_ = 0;
  }
  [[nodiscard]] std::size_t Size() const { return size_; }
  [[nodiscard]] PairTableTexts& TextsAt(std::size_t index) {
    if (texts_.size() < size_) texts_.resize(size_);
    return texts_[index];
  }

 private:
  static constexpr std::size_t kDenseRanks = 4096;
  static constexpr std::int32_t kLongestBlock = 64;
  // The pool grows by chunks of 16,384 tables (1 MiB) that never move: it holds the tables made
  // and at most one chunk more, and growing copies nothing.
  static constexpr std::size_t kChunkBits = 14, kChunk = std::size_t{1} << kChunkBits;
  // 8 MiB of tables: at 500 sequences, with every minor count met, some two million tables occur.
  static constexpr std::size_t kKeptTables = std::size_t{1} << 17;
  std::int32_t NewBlock(std::int32_t span) {
    const auto first = static_cast<std::int32_t>(size_);
    size_ += static_cast<std::size_t>(span);
    while (chunks_.size() << kChunkBits < size_) chunks_.push_back(std::make_unique<PairTable[]>(kChunk));
    // Tables below stale_ held a table forgotten: they start afresh.
    for (std::size_t k = static_cast<std::size_t>(first); k < std::min(size_, stale_); ++k) At(k) = PairTable{};
    return first;
  }
  std::vector<std::int32_t> rank_;
  std::int32_t n_;
  std::size_t ranks_ = 0;
  bool dense_ = true;
  std::vector<std::int32_t> block_;                       // by pair of ranks: its block, -1 none
  std::unordered_map<std::size_t, std::int32_t> blocks_;   // the same when the ranks are many
  std::unordered_map<std::uint64_t, std::int32_t> single_;  // tables made one by one
  std::vector<std::unique_ptr<PairTable[]>> chunks_;
  std::size_t size_ = 0;   // the tables made
  std::size_t stale_ = 0;  // the tables of the pool that held a table before it was last forgotten
  std::size_t kept_ = ld_hooks.kept_tables > 0 ? ld_hooks.kept_tables : kKeptTables;
  std::vector<PairTableTexts> texts_;
};

// The thirteen running sums of the regressions on distance, four to a vector: each lane is one
// sum and takes exactly the additions of that sum in pair order (the lanes never meet, there is no
// fused multiply-add), so the sums are those of thirteen scalar additions, four at a time.
using LdSumLanes = double __attribute__((vector_size(32)));
using LdLaneMasks = std::int64_t __attribute__((vector_size(32)));
struct LdRunningSums {
  LdSumLanes plain{};     // sum of x, |D|, |D'|, R^2
  LdSumLanes products{};  // sum of x^2, x |D|, x |D'|, x R^2
  LdSumLanes partial{};   // the |D'|* line: sum of x, |D'|, x^2, x |D'|
};

// Adds the pairs b of [from, to) of a row, whose tables are *tables[b] and whose distances
// are distance[b], to the sums (x[b] receives the distance in kilobases); returns the row's
// significance marks (16-bit lanes, so at most 65535 pairs a call), adds its pairs of the |D'|*
// line to partial_n and clears `ready` when a table was not worked out yet (the caller then puts
// the sums back and adds the row again once it is).
[[gnu::always_inline]] inline std::uint64_t AddRowToSums(LdRunningSums& sums, long& partial_n, bool& ready,
                                                         const PairTable* const* tables,
                                                         const std::int32_t* distance, double* x, std::size_t from,
                                                         std::size_t to) {
  // The distances in kilobases, four divisions at a time (each the division of one distance).
  using Distances = std::int32_t __attribute__((vector_size(16)));
  std::size_t k = from;
  for (; k + 4 <= to; k += 4) {
    Distances d;
    std::memcpy(&d, distance + k, sizeof d);
    const LdSumLanes kb = __builtin_convertvector(d, LdSumLanes) / 1000.0;
    std::memcpy(x + k, &kb, sizeof kb);
  }
  for (; k < to; ++k) x[k] = distance[k] / 1000.0;
  LdSumLanes plain = sums.plain, products = sums.products, partial = sums.partial;
  std::uint64_t marks = 0;
  long partial_count = 0;
  bool all_ready = true;
  for (std::size_t b = from; b < to; ++b) {
    const PairTable& t = *tables[b];
    LdSumLanes terms;
    std::memcpy(&terms, &t, sizeof terms);
    const LdSumLanes xs = {x[b], x[b], x[b], x[b]};
    const LdSumLanes with_x = __builtin_shufflevector(terms, xs, 4, 1, 2, 3);  // x, |D|, |D'|, R^2
    const LdSumLanes times_x = xs * with_x;
    plain += with_x;
    products += times_x;
    // x, |D'|, x^2 and x |D'| for a pair of the |D'|* line, +0 for the others.
    const LdLaneMasks keep = {t.partial_mask, t.partial_mask, t.partial_mask, t.partial_mask};
    partial += reinterpret_cast<LdSumLanes>(reinterpret_cast<LdLaneMasks>(__builtin_shufflevector(with_x, times_x, 0, 2, 4, 6)) & keep);
    marks += t.marks;
    partial_count += t.partial_mask & 1;
    all_ready &= t.ready;
  }
  ready = all_ready;
  sums.plain = plain;
  sums.products = products;
  sums.partial = partial;
  partial_n += partial_count;
  return marks;
}

// The same, compiled for processors with 256-bit vectors (one instruction a vector operation).
[[gnu::target("avx2")]] std::uint64_t AddRowToSumsWide(LdRunningSums& sums, long& partial_n, bool& ready,
                                                      const PairTable* const* tables, const std::int32_t* distance,
                                                      double* x, std::size_t from, std::size_t to) {
  return AddRowToSums(sums, partial_n, ready, tables, distance, x, from, to);
}
std::uint64_t AddRowToSumsBaseline(LdRunningSums& sums, long& partial_n, bool& ready, const PairTable* const* tables,
                                   const std::int32_t* distance, double* x, std::size_t from, std::size_t to) {
  return AddRowToSums(sums, partial_n, ready, tables, distance, x, from, to);
}

std::string DataFileCaption() { return MainMenu().Caption("cambio(0)"); }

void Warn(const std::string& text) { MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation, "Velmo"); }

// Ends a run that cannot go on: the table file abandoned, the output windows closed.
void EndFailedRun(std::int16_t& file) {
  if (file != 0) AbandonOutputFile(file);
  file = 0;
  AnalysisFailed = 1;
  LargeOutputDeclined = 1;
  CloseOutputWindows();
}

// The tests of a run (AnalysisOptionA: 0 none, 1 Fisher, 2 chi-square, 3 both).
struct LdTests {
  explicit LdTests(std::int16_t code) : option(code), fisher(code == 1 || code == 3), chi(code == 2 || code == 3) {}
  std::int16_t option;
  bool fisher, chi;
};

// The site scan, counting first so that a count out of range is refused before any allocation:
// the run's site and pair counts, and whether sites of three or four nucleotides were left out.
// Gives the number of entering sites.
std::int32_t CountEnteringSites() {
  std::int32_t s_count = 0;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const std::int16_t c = SiteClassSet1(s);
    if (EntersLinkageRun(c)) ++s_count;
    if (c == 3 || c == 4) LdMultiStateSitesSkipped = 1;
  }
  LdSitesAnalyzed = s_count;
  PairwiseComparisonCount = CheckInt32(static_cast<long long>(s_count) * (s_count - 1)) / 2;
  return s_count;
}

// Where the pair table goes: the grid window (PairwiseOutputMode 0); beyond the largest grid, a
// file (1) or, when the user declines one, nowhere (2). False when the run ends here: the file
// could not be opened, or there is no pair (its message shown).
bool ChooseTableDestination(std::int16_t& file, std::int32_t pairs) {
  if (pairs > kMaxGridPairs) {
    PairwiseOutputMode = 1;
    AskSaveLargeLDOutput(static_cast<float>(pairs));
    if (LargeOutputDeclined == 1) {
      LargeOutputDeclined = 0;
      PairwiseOutputMode = 2;
    } else {
      OpenLDPairwiseFile(file);
      if (LargeOutputFileFailed == 1) return false;
    }
  }
  if (pairs == 0) {
    ShowNoPairwiseComparisonsMessage();
    NoPairwiseComparisons = 1;
    return false;
  }
  return true;
}

// The entering sites of a run, ascending, with what their pairs read: each site's column, marking
// its minor nucleotide, and gaps_before[k], the gapped sequences of the class-5 sites before
// entering site k, an exact prefix sum (the counts are whole numbers), so that the class-5 sites
// between two entering sites are those between their prefixes.
struct RunSites {
  std::vector<std::int32_t> sites;
  SiteColumns packed;
  std::vector<double> gaps_before;
};

RunSites CollectRunSites(std::int32_t s_count, std::int32_t n) {
  RunSites run;
  run.sites.reserve(static_cast<std::size_t>(s_count));
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s)
    if (EntersLinkageRun(SiteClassSet1(s))) run.sites.push_back(s);
  run.packed = SiteColumns(run.sites.size(), n);
  for (std::size_t k = 0; k < run.sites.size(); ++k)
    run.packed.Mark(k, std::as_const(Set1Matrix).Site(run.sites[k]), n, SiteVariantPair(run.sites[k])[1]);
  run.gaps_before.assign(run.sites.size(), 0.0);
  double sum = 0;
  std::size_t k = 0;
  for (std::int32_t s = RegionStart; s <= RegionEnd && k < run.sites.size(); ++s) {
    if (s == run.sites[k]) run.gaps_before[k++] = sum;
    else if (SiteClassSet1(s) == 5) sum += SiteDiversitySet1(s);
  }
  return run;
}

// The pair grid without its pairs, and room for the plot data of the pairs. The column widths show
// every cell whole in the grid's font: six characters for D, D' and R, nine for Fisher's P with
// its mark and letter, and up to thirteen for a chi-square (which reaches N, up to 32767, with its
// mark and letter); the grid is 370 twips wider than its columns.
ResultGrid SetUpPairGrid(std::int32_t pairs, const LdTests& tests) {
  GraphData.ReDim(7, pairs);
  LdSignificantFlags.ReDim(pairs);
  ResultGrid table;
  const long rows = pairs >= MinGridRows ? pairs + 1 : MinGridRows;
  table.Resize(rows, tests.option == 0 ? 6 : (tests.option == 3 ? 8 : 7));
  table.fixed_cols = 2;
  table.row_height = 225;
  table.scroll_bars = pairs >= MinGridRows ? 2 : 0;
  table.width = 3 * kSiteWidth + 3 * kValueWidth + 370 + (tests.fisher ? kFisherWidth : 0) + (tests.chi ? kChiWidth : 0);
  std::size_t c = 0;
  const auto column = [&](const char* header, long width, int alignment) {
    table.Cell(0, static_cast<long>(c)) = header;
    table.col_widths[c] = width;
    table.fixed_alignment[c] = 3;
    table.col_alignment[c] = alignment;
    ++c;
  };
  for (const char* header : {"Site1", "Site2", "Dist"}) column(header, kSiteWidth, 3);
  for (const char* header : {"D", "D'", "R"}) column(header, kValueWidth, 1);
  if (tests.fisher) column("Fisher", kFisherWidth, 1);
  if (tests.chi) column("Chi-sq", kChiWidth, 1);
  return table;
}

// Works out the values of a pair table met for the first time, for the tests of a run of n
// sequences over `pairs` pairs.
class PairTableFill {
 public:
  PairTableFill(std::int32_t n, const LdTests& tests, std::int32_t pairs)
      : n_(n), tests_(tests), alpha_b_(tests.option != 0 ? LdBonferroniLevel(pairs) : 0) {}
  // The table of the minor counts m_i and m_j with nab sequences carrying both minor nucleotides;
  // false when Fisher's test failed (its message is shown: one box, not one per pair).
  bool operator()(PairTable& t, std::int32_t m_i, std::int32_t m_j, std::int32_t nab) const;

 private:
  std::int32_t n_;
  LdTests tests_;
  double alpha_b_;
  float alpha_b_single_ = static_cast<float>(alpha_b_);
};

bool PairTableFill::operator()(PairTable& t, std::int32_t m_i, std::int32_t m_j, std::int32_t nab) const {
  const std::int32_t naB = m_i - nab;
  const std::int32_t nAb = m_j - nab;
  const std::int32_t nAB = n_ - m_i - m_j + nab;
  const TwoSiteLinkage l = ComputeTwoSiteLinkage(nAB, nAb, naB, nab, n_);
  t.d = l.d;
  t.r = l.r;
  const float r2 = t.r * t.r;
  t.r2 = r2;
  const double d_max = t.d <= 0 ? std::min(l.p_A * l.p_B, l.p_a * l.p_b) : std::min(l.p_A * l.p_b, l.p_a * l.p_B);
  // Complete disequilibrium (a haplotype of the sign's two absent) is |D'| = 1 exactly: D in
  // single precision would otherwise leave D / Dmax an ulp off 1, and such pairs would enter
  // the fit that leaves complete disequilibrium out.
  const bool complete = t.d > 0 ? (nAb == 0 || naB == 0) : t.d < 0 && (nAB == 0 || nab == 0);
  t.d_prime = complete ? (t.d > 0 ? 1.0f : -1.0f) : static_cast<float>(t.d / d_max);
  bool fisher_significant = false, fisher_bonferroni = false, chi_significant = false, chi_bonferroni = false;
  if (tests_.fisher) {
    double one_tailed = 0;
    t.p = ld_hooks.fisher ? ld_hooks.fisher(nAB, nAb, naB, nab, one_tailed)
                          : ComputeFisherExactTest2x2(nAB, nAb, naB, nab, one_tailed);
    if (AnalysisFailed == 1) return false;
    fisher_significant = t.p < 0.05f;
    fisher_bonferroni = t.p < alpha_b_single_;
  }
  if (tests_.chi) {
    const auto diff = static_cast<double>(l.difference);
    const double num = static_cast<double>(n_) * diff * diff;
    const double den = static_cast<double>(naB + nab) * static_cast<double>(nAB + nAb) *
                       static_cast<double>(nAB + naB) * static_cast<double>(nAb + nab);
    t.chi = static_cast<float>(num / den);
    chi_significant = t.chi > 3.84145f;
    chi_bonferroni = IsChiSquareBonferroniSignificant(t.chi, alpha_b_);
  }
  const float abs_d_prime = std::fabs(t.d_prime);
  t.abs_d = std::fabs(t.d);
  t.abs_d_prime = abs_d_prime;
  t.partial_mask = abs_d_prime != 1 ? -1 : 0;  // |D'| below 1: the pair enters the |D'|* line
  t.marks = std::uint64_t{fisher_significant} | std::uint64_t{fisher_bonferroni} << 16 |
            std::uint64_t{chi_significant} << 32 | std::uint64_t{chi_bonferroni} << 48;
  t.ready = true;
  return true;
}

using AddRowToSumsCode = std::uint64_t (*)(LdRunningSums&, long&, bool&, const PairTable* const*, const std::int32_t*,
                                           double*, std::size_t, std::size_t);

// The sums' code for this processor, or the baseline copy where the tests ask for it.
AddRowToSumsCode ChooseAddRowToSums() {
  static const bool wide_sums = __builtin_cpu_supports("avx2");
  return wide_sums && !ld_hooks.baseline_sums ? AddRowToSumsWide : AddRowToSumsBaseline;
}

// What the summary statistics take from the rows.
struct RowTotals {
  double sum_r2 = 0;  // over all pairs
  float sum_adjacent_r2 = 0;  // over the pairs of neighbouring entering sites
  std::int32_t congruent = 0;  // neighbouring pairs of two haplotypes
  std::int32_t runs = 0;       // the runs of such pairs
};

// The rows of a run, entering site a against every later one, with their cells, sums and counts.
class PairRows {
 public:
  PairRows(const RunSites& run, PairTables& tables, const PairTableFill& fill, std::int32_t n, std::int32_t pairs,
           const LdTests& tests, std::int16_t file, ResultGrid& table);
  // Every row; false when Fisher's test failed, the rows ending before that pair.
  bool AddAll();
  // The counts of significant pairs, into the run state.
  void PublishCounts() const;
  [[nodiscard]] LdRegressionSums Regression() const;
  [[nodiscard]] RowTotals Totals() const;
  [[nodiscard]] std::int32_t PairsAdded() const { return p_ - 1; }

 private:
  // The steps of row a, each a loop of its own over the pairs (a, b): the tables; those met for
  // the first time worked out; the distances; the cells; the sums; the neighbouring pair.
  bool FindTables(std::size_t a, std::int32_t m_i);
  void FillTables(std::size_t a, std::int32_t m_i);
  void Distances(std::size_t a);
  void WriteCells(std::size_t a);
  void AddToSums(std::size_t a, std::int32_t m_i);
  void CountNeighbours(std::size_t a);
  const PairTableTexts& TextsOf(std::size_t index, const PairTable& t);
  void RaiseGaugeThrough(std::int32_t last);

  const RunSites& run_;
  PairTables& tables_;
  const PairTableFill& fill_;
  const std::int32_t n_, pairs_;
  const LdTests tests_;
  const std::int16_t file_;
  ResultGrid& table_;
  const bool grid_ = PairwiseOutputMode == 0;
  const std::size_t count_ = run_.sites.size();
  const AddRowToSumsCode add_row_to_sums_ = ChooseAddRowToSums();
  std::vector<std::string> site_texts_;  // the site columns of the table, right-aligned in five places
  std::vector<std::size_t> site_rank_, row_tables_;
  std::vector<PairTable*> row_table_at_;  // the same tables by address
  std::vector<std::int32_t> row_both_;      // the sequences with both minor nucleotides
  std::vector<std::int32_t> row_distance_;  // the row's distances
  std::vector<double> row_x_;               // the same in kilobases
  // run_end_[k]: the end of the stretch of entering sites from k on with the same gaps before them
  // as site k. The pairs of site i with the sites of one stretch have the same gaps between them.
  std::vector<std::size_t> run_end_;
  std::size_t end_ = 0;  // the end of the row: count_, or the pair where Fisher's test failed
  bool failed_ = false;
  // The regression sums, each added in pair order (in double: a single-precision sum loses small
  // terms once it is large); the lines of all pairs share their sums over x, and the sum of R^2
  // over all pairs is also the sum of y of the R^2 line. The lines' t statistic is not reported,
  // so the sums of y^2 it alone needs are not kept.
  LdRunningSums sums_;
  long partial_n_ = 0;
  std::int32_t significant_fisher_ = 0, significant_chi_ = 0, bonferroni_fisher_ = 0, bonferroni_chi_ = 0;
  float sum_adjacent_r2_ = 0;
  std::int32_t congruent_ = 0, runs_ = 0;
  bool in_run_ = false;
  std::string row_;
  char distance_text_[kFixedTextRoom];
  std::int32_t p_ = 1;           // the next pair
  std::int32_t next_gauge_ = 1;  // the next pair whose percentage may be higher
};

PairRows::PairRows(const RunSites& run, PairTables& tables, const PairTableFill& fill, std::int32_t n,
                   std::int32_t pairs, const LdTests& tests, std::int16_t file, ResultGrid& table)
    : run_(run), tables_(tables), fill_(fill), n_(n), pairs_(pairs), tests_(tests), file_(file), table_(table) {
  if (PairwiseOutputMode != 2) {
    site_texts_.reserve(count_);
    for (const std::int32_t s : run_.sites) site_texts_.push_back(FormatText(CStr(s), "@@@@@"));
  }
  site_rank_.resize(count_);
  row_tables_.resize(count_);
  row_table_at_.resize(count_);
  row_both_.resize(count_);
  row_distance_.resize(count_);
  row_x_.resize(count_);
  for (std::size_t k = 0; k < count_; ++k) site_rank_[k] = tables_.Rank(run_.packed.Marked(k));
  run_end_.resize(count_);
  const std::vector<double>& gaps_before = run_.gaps_before;
  for (std::size_t k = count_; k-- > 0;)
    run_end_[k] = k + 1 < count_ && gaps_before[k + 1] == gaps_before[k] ? run_end_[k + 1] : k + 1;
}

bool PairRows::AddAll() {
  for (std::size_t a = 0; a + 1 < count_; ++a) {
    const std::int32_t m_i = run_.packed.Marked(a);
    tables_.ForgetWhenFull();
    if (ld_hooks.tables_held) ld_hooks.tables_held(tables_.Size());
    run_.packed.BothAfter(a, row_both_.data());
    end_ = count_;
    failed_ = false;
    // Without cells, whether every table of the row is worked out already is seen by the sums,
    // which read the tables anyway; with cells, or where a block is new, it is asked first.
    const bool known = FindTables(a, m_i);
    if (!known || PairwiseOutputMode != 2) FillTables(a, m_i);
    Distances(a);
    if (PairwiseOutputMode != 2) WriteCells(a);
    AddToSums(a, m_i);
    CountNeighbours(a);
    if (failed_) return false;
  }
  return true;
}

// The tables of the row's pairs; false when a block of tables is new, so that a table may not be
// worked out yet.
bool PairRows::FindTables(std::size_t a, std::int32_t m_i) {
  const std::size_t count = count_;
  const std::size_t rank_i = tables_.Rank(m_i);
  const std::size_t* const site_rank = site_rank_.data();
  const std::int32_t* const row_both = row_both_.data();
  std::size_t* const row_tables = row_tables_.data();
  PairTable** const row_table_at = row_table_at_.data();
  if (!tables_.ShortDenseBlocks(m_i)) {
    for (std::size_t b = a + 1; b < count; ++b) {
      row_tables[b] = tables_.Index(rank_i, site_rank[b], m_i, run_.packed.Marked(b), row_both[b]);
      row_table_at[b] = &tables_.At(row_tables[b]);
    }
    return false;
  }
  bool known = true;
  const std::int32_t* blocks = tables_.RowBlocks(rank_i);
  for (std::size_t b = a + 1; b < count; ++b) {
    std::int32_t first = blocks[site_rank[b]];
    if (first < 0) [[unlikely]] {
      first = tables_.MakeRowBlock(rank_i, site_rank[b], m_i, run_.packed.Marked(b));
      known = false;
    }
    const auto index = static_cast<std::size_t>(first + row_both[b]);
    row_tables[b] = index;
    row_table_at[b] = &tables_.At(index);
  }
  return known;
}

// Works out the row's tables met for the first time, in pair order: where Fisher's test fails,
// the row ends before that pair.
void PairRows::FillTables(std::size_t a, std::int32_t m_i) {
  for (std::size_t b = a + 1; b < count_; ++b) {
    PairTable& t = *row_table_at_[b];
    if (!t.ready && !fill_(t, m_i, run_.packed.Marked(b), row_both_[b])) {
      end_ = b;
      failed_ = true;
      return;
    }
  }
}

// Distances: (j - i) less the gapped sequences of the class-5 sites between them divided by N,
// rounded. Over a stretch with the same gaps, (j - i) - G/N moves by whole numbers with j and so
// does its rounding, except when G/N ends in an exact half (a tie rounds to the even neighbour):
// the first pair of the stretch is rounded, the others follow from it.
void PairRows::Distances(std::size_t a) {
  const std::int32_t* const sites = run_.sites.data();
  const double* const gaps_before = run_.gaps_before.data();
  const std::size_t* const run_end = run_end_.data();
  std::int32_t* const row_distance = row_distance_.data();
  const std::size_t end = end_;
  const std::int32_t n = n_;
  const std::int32_t i = sites[a];
  const double gaps_before_i = gaps_before[a];
  std::size_t b = a + 1;
  for (const std::size_t e = std::min(run_end[a], end); b < e; ++b) row_distance[b] = sites[b] - i;
  while (b < end) {
    const std::size_t e = std::min(run_end[b], end);
    const double gapped = gaps_before[b] - gaps_before_i;
    const double per_sequence = gapped / n;
    const std::int32_t first = CLng(static_cast<double>(sites[b] - i) - per_sequence);
    row_distance[b] = first;
    if (e - b > 1) {
      // A whole-number G ends in a half exactly when G mod N is N/2; anything else keeps the full
      // rounding. Such a G/N is exact in double, so G/N - 1/2 is a whole number; any other G/N
      // (below the site count, so far from the limits of double) lies at least 1/(2N) from a half
      // and G/N - 1/2 is not whole: the remainder is asked only then.
      const auto whole = static_cast<std::int64_t>(gapped);
      const double less_half = per_sequence - 0.5;
      const bool tie = static_cast<double>(whole) != gapped ||
                       (static_cast<double>(static_cast<std::int64_t>(less_half)) == less_half && 2 * (whole % n) == n);
      const std::int32_t j0 = sites[b];
      if (tie) {
        for (std::size_t k = b + 1; k < e; ++k) row_distance[k] = CLng(static_cast<double>(sites[k] - i) - per_sequence);
      } else {
        for (std::size_t k = b + 1; k < e; ++k) row_distance[k] = first + (sites[k] - j0);
      }
    }
    b = e;
  }
}

// The cell texts of a table, made the first time a pair of the run writes them.
const PairTableTexts& PairRows::TextsOf(std::size_t index, const PairTable& t) {
  PairTableTexts& x = tables_.TextsAt(index);
  if (!x.ready) {
    x.d = FormatLdValueCell(t.d);
    x.d_prime = FormatLdValueCell(t.d_prime);
    x.r = FormatLdValueCell(t.r);
    if (tests_.fisher) x.fisher = FormatLdFisherCell(t.p, t.FisherBonferroni());
    if (tests_.chi) x.chi = FormatLdChiSquareCell(t.chi, t.ChiBonferroni());
    x.ready = true;
  }
  return x;
}

// The row's pairs in the grid, with their plot data, or as lines of the table file.
void PairRows::WriteCells(std::size_t a) {
  const bool fisher = tests_.fisher, chi = tests_.chi;
  std::int32_t p = p_;
  for (std::size_t b = a + 1; b < end_; ++b) {
    const PairTable& t = *row_table_at_[b];
    const std::int32_t distance = row_distance_[b];
    const PairTableTexts& x_texts = TextsOf(row_tables_[b], t);
    const char* distance_end = WriteFixed(distance_text_, distance, 0, 5);
    const std::string_view f2(distance_text_, static_cast<std::size_t>(distance_end - distance_text_));
    if (grid_) {
      std::vector<std::string>& cells = table_.cells[static_cast<std::size_t>(p)];
      cells[0] = site_texts_[a], cells[1] = site_texts_[b], cells[2] = f2;
      cells[3] = x_texts.d, cells[4] = x_texts.d_prime, cells[5] = x_texts.r;
      std::size_t c = 6;
      if (fisher) cells[c++] = x_texts.fisher;
      if (chi) cells[c] = x_texts.chi;
      GraphData(1, p) = static_cast<float>(distance);
      GraphData(2, p) = t.d;
      GraphData(3, p) = t.d_prime;
      GraphData(4, p) = t.r;
      GraphData(5, p) = static_cast<float>(t.r2);
      GraphData(6, p) = std::fabs(t.d);
      GraphData(7, p) = std::fabs(t.d_prime);
      LdSignificantFlags(p) = (t.FisherSignificant() && fisher) || (t.ChiSignificant() && chi) ? 1 : 0;
    } else {
      row_.clear();
      row_ += site_texts_[a];
      row_ += "  ";
      row_ += site_texts_[b];
      row_ += "  ";
      row_ += f2;
      for (const std::string* v : {&x_texts.d, &x_texts.d_prime, &x_texts.r}) {
        row_ += "  ";
        row_ += *v;
      }
      if (fisher) {
        row_ += "  ";
        row_ += x_texts.fisher;
      }
      if (chi) {
        row_ += "  ";
        row_ += x_texts.chi;
      }
      row_ += "\r\n";
      PrintToFile(file_, row_);
    }
    RaiseGaugeThrough(p);
    ++p;
  }
  p_ = p;
}

// The row's pairs into the regression sums and the counts of significant pairs.
void PairRows::AddToSums(std::size_t a, std::int32_t m_i) {
  // A row has at most 65535 pairs (the pair count is a 32-bit number), so its marks fit their lanes.
  const LdRunningSums sums_before = sums_;
  const long partial_n_before = partial_n_;
  bool row_ready = true;
  std::uint64_t marks = add_row_to_sums_(sums_, partial_n_, row_ready, row_table_at_.data(), row_distance_.data(),
                                         row_x_.data(), a + 1, end_);
  if (!row_ready) [[unlikely]] {
    // A table of the row was new: the row's pairs are added again once its tables are worked out.
    sums_ = sums_before;
    partial_n_ = partial_n_before;
    FillTables(a, m_i);
    marks = add_row_to_sums_(sums_, partial_n_, row_ready, row_table_at_.data(), row_distance_.data(), row_x_.data(),
                             a + 1, end_);
  }
  if (PairwiseOutputMode == 2) {
    p_ += static_cast<std::int32_t>(end_ - a - 1);
    RaiseGaugeThrough(p_ - 1);
  }
  significant_fisher_ += static_cast<std::int32_t>(marks & 0xFFFF);
  bonferroni_fisher_ += static_cast<std::int32_t>(marks >> 16 & 0xFFFF);
  significant_chi_ += static_cast<std::int32_t>(marks >> 32 & 0xFFFF);
  bonferroni_chi_ += static_cast<std::int32_t>(marks >> 48);
}

// The pair of site a with the next entering site: its R^2 into Za's sum, and whether the two
// sites show two haplotypes (Wall's congruent pairs and their runs).
void PairRows::CountNeighbours(std::size_t a) {
  if (a + 1 >= end_) return;
  sum_adjacent_r2_ += static_cast<float>(tables_.At(row_tables_[a + 1]).r2);
  if (CountTwoSiteHaplotypes(run_.sites[a], run_.sites[a + 1]) == 2) {
    ++congruent_;
    in_run_ = true;
  } else if (in_run_) {
    in_run_ = false;
    ++runs_;
  }
}

void PairRows::RaiseGaugeThrough(std::int32_t last) {
  while (next_gauge_ <= last) {
    const long long percent = 100LL * next_gauge_ / pairs_;
    RaiseGauge(static_cast<int>(percent));
    // The first pair of the next percentage: ceil((percent + 1) * pairs / 100).
    next_gauge_ = static_cast<std::int32_t>(((percent + 1) * pairs_ + 99) / 100);
  }
}

void PairRows::PublishCounts() const {
  LdSignificantFisher = significant_fisher_;
  LdSignificantFisherBonferroni = bonferroni_fisher_;
  LdSignificantChiSquare = significant_chi_;
  LdSignificantChiSquareBonferroni = bonferroni_chi_;
}

LdRegressionSums PairRows::Regression() const {
  LdRegressionSums regression;
  const long points = static_cast<long>(p_ - 1);
  const double sx = sums_.plain[0], sxx = sums_.products[0];
  regression.d = {points, sx, sums_.plain[1], sxx, 0, sums_.products[1]};
  regression.d_prime = {points, sx, sums_.plain[2], sxx, 0, sums_.products[2]};
  regression.r2 = {points, sx, sums_.plain[3], sxx, 0, sums_.products[3]};
  regression.d_prime_partial = {partial_n_, sums_.partial[0], sums_.partial[1], sums_.partial[2], 0, sums_.partial[3]};
  return regression;
}

RowTotals PairRows::Totals() const {
  return {sums_.plain[3], sum_adjacent_r2_, congruent_, in_run_ ? runs_ + 1 : runs_};
}

// The summary block of s entering sites and their pairs: ZnS, Za, ZZ, Wall's B and Q, the key of
// the table's marks when a test ran, and the regressions on distance.
std::string SummaryBlock(const RowTotals& totals, std::int32_t s, std::int32_t pairs, const LdTests& tests,
                         const LdRegressionSums& regression) {
  const float zns = static_cast<float>(totals.sum_r2 / pairs);
  const float za = static_cast<float>(static_cast<double>(totals.sum_adjacent_r2) / (s - 1));
  const float zz = za - zns;
  const float wall_b = static_cast<float>(static_cast<double>(totals.congruent) / (s - 1));
  const float wall_q = static_cast<float>(static_cast<double>(totals.runs + totals.congruent) / s);
  std::string block = " Value of ZnS (Kelly 1997): " + Format(zns, "0.0000") + NewLine +
                      " Value of Za (Tarsel et al. 2001): " + Format(za, "0.0000") + NewLine +
                      " Value of ZZ (Tarsel et al. 2001): " + Format(zz, "0.0000") + NewLine +
                      " Value of Wall's B: " + Format(wall_b, "0.0000") + NewLine +
                      " Value of Wall's Q: " + Format(wall_q, "0.0000") + NewLine + NewLine;
  if (tests.option > 0)
    block += " Table.   * 0.01<P<0.05;  ** 0.001<P<0.01;  *** P<0.001" + NewLine +
             "     B, significant by the Bonferroni procedure" + NewLine + NewLine;
  block += FormatLdRegressionOnDistance(regression);
  return block;
}

void Compute(std::int16_t& file, bool& log_table_built) {
  const LdTests tests(AnalysisOptionA);
  LdSignificantFisher = LdSignificantChiSquare = LdSignificantFisherBonferroni = LdSignificantChiSquareBonferroni = 0;
  PairwiseOutputMode = LargeOutputDeclined = LargeOutputFileFailed = 0;
  LdSitesAnalyzed = 0;
  LdMultiStateSitesSkipped = 0;
  PairwiseComparisonCount = 0;
  const std::int32_t s_count = CountEnteringSites();
  const std::int32_t n = Set1SequenceCount;
  static_cast<void>(CheckInt32(static_cast<long long>(n) * n));  // D's denominator, n^2
  const std::int32_t pairs = PairwiseComparisonCount;
  if (!ChooseTableDestination(file, pairs)) return;
  SetGaugePercent(0);
  host().SetStatusText(host().StatusText().empty() ? "Computing Linkage Disequilibrium..."
                                                   : "Computing Linkage Disequilibrium... (2/2)");
  NoPairwiseComparisons = 0;
  const bool grid = PairwiseOutputMode == 0;

  // The structures the data size fixes, allocated up front.
  if (ld_hooks.before_allocation) ld_hooks.before_allocation();
  const RunSites run = CollectRunSites(s_count, n);
  PairTables tables(run.packed, n);
  ResultGrid table = grid ? SetUpPairGrid(pairs, tests) : ResultGrid{};
  LdRegressionCoefficients.ReDim(4, 1);
  if (tests.fisher) {
    BuildLogFactorialTable(n);
    log_table_built = true;
  }
  const PairTableFill fill(n, tests, pairs);
  PairRows rows(run, tables, fill, n, pairs, tests, file, table);
  const bool complete = rows.AddAll();
  rows.PublishCounts();
  if (!complete) return;
  const LdRegressionSums regression = rows.Regression();
  OutputHasGrid = 1;
  if (tests.fisher) {
    BuildLogFactorialTable(1);
    log_table_built = false;
  }
  const std::string block = SummaryBlock(rows.Totals(), s_count, pairs, tests, regression);
  if (AnalysisFailed == 1) return;  // the regression failed and showed its message
  if (grid) {
    result_output().SetGrid(table);
    RefreshOpenWindows();
  }
  result_output().SetText(block);
  if (grid) {
    GraphPointCount = rows.PairsAdded();
    SetToolbarState(57);
    GraphKind = 3;
  }
}

std::string RegressionLine(const char* label, const LinearRegressionSums& sums, long row) {
  double a = 0, t = 0;
  const double b = ComputeLinearRegression(sums, a, t);
  LdRegressionCoefficients(row, 0) = a;
  LdRegressionCoefficients(row, 1) = b;
  return std::string(label) + Format(a, "0.0000") + (b >= 0 ? " + " + Format(b, "0.0000") : " - " + Format(-b, "0.0000")) +
         "X" + "   (" + CStr(static_cast<long long>(sums.n)) + " points)" + NewLine;
}

}  // namespace

bool EntersLinkageRun(std::int16_t site_class) { return site_class == 2 || (site_class == 1 && AnalysisOptionB == 0); }

TwoSiteLinkage ComputeTwoSiteLinkage(std::int64_t n_AB, std::int64_t n_Ab, std::int64_t n_aB, std::int64_t n_ab,
                                     std::int32_t n) {
  TwoSiteLinkage l;
  l.difference = n_AB * n_ab - n_Ab * n_aB;
  l.d = static_cast<float>(static_cast<double>(l.difference) / (static_cast<double>(n) * n));
  l.p_A = static_cast<double>(n_AB + n_Ab) / n;
  l.p_a = static_cast<double>(n_aB + n_ab) / n;
  l.p_B = static_cast<double>(n_AB + n_aB) / n;
  l.p_b = static_cast<double>(n_Ab + n_ab) / n;
  l.r = static_cast<float>(l.d / std::sqrt(l.p_A * l.p_a * l.p_B * l.p_b));
  return l;
}

void FindSiteVariantPairs() {
  const std::int32_t n = Set1SequenceCount;
  for (std::int32_t s = 1; s <= NumSites; ++s) {
    const std::int16_t c = SiteClassSet1(s);
    if (c == 1 || c == 2) {
      const char* cells = std::as_const(Set1Matrix).Site(s);
      const char first = cells[1];
      char other = first;
      std::int32_t same = 1;
      for (std::int32_t q = 2; q <= n; ++q) {
        if (cells[q] != first)
          other = cells[q];
        else
          ++same;
      }
      const char pair[2] = {same < n / 2.0 ? other : first, same < n / 2.0 ? first : other};
      SiteVariantPair(s) = std::string_view(pair, 2);
    }
    RaiseGauge(static_cast<int>(100LL * s / NumSites));
  }
}

float ChiSquareCriticalForAlpha(double alpha, float& lower) {
  struct Row {
    double below;
    float upper, lower;
  };
  static constexpr Row kRows[] = {{3.29705e-9, 36.0f, 35.0f}, {5.733e-7, 35.0f, 25.0f}, {3.738e-5, 25.0f, 17.0f},
                                  {0.001, 17.0f, 10.828f},     {0.005, 10.828f, 7.879f}, {0.01, 7.879f, 6.635f},
                                  {0.025, 6.635f, 5.024f},     {0.05, 5.024f, 3.841f}};
  for (const Row& r : kRows)
    if (alpha < r.below) {
      lower = r.lower;
      return r.upper;
    }
  lower = 3.841f;
  return 3.841f;
}

double LdBonferroniLevel(std::int32_t pairs) { return 1 - std::pow(0.95, 1.0 / pairs); }

bool IsChiSquareBonferroniSignificant(float x, double alpha_b) {
  float lower = 0;
  const float upper = ChiSquareCriticalForAlpha(alpha_b, lower);
  if (x > 35.0f) return true;
  if (x < lower) return false;
  return x > upper || ComputeChiSquareUpperTail(static_cast<double>(x), 1) <= alpha_b;
}

void ComputeLinkageDisequilibrium(std::int16_t& file) {
  bool log_table_built = false;
  try {
    Compute(file, log_table_built);
    if (log_table_built) BuildLogFactorialTable(1);
  } catch (const std::exception& e) {
    if (log_table_built) BuildLogFactorialTable(1);
    if (ErrorNumberOf(e) == kErrOutOfMemory) {
      // Out of memory ends the run, not the program: nothing is lost beyond this run.
      if (file != 0) AbandonOutputFile(file);
      file = 0;
      MsgBox(Space(18) + "Out of memory" + kCr + kCr +
                 "There is insufficient memory to complete the calculation. Try to reduce the number of programs running",
             MsgButtons::OK, MsgIcon::Critical, "Velmo");
    } else if (PairwiseOutputMode == 1 && file != 0) {
      AbandonOutputFile(file);
      file = 0;
      Warn("Can't save the output on file: " + DataFilePath);
    } else {
      Warn("Input data file: " + DataFileCaption() + kCr + kCr + "Internal Error");
    }
    EndFailedRun(file);
  }
}

std::string FormatLdRegressionOnDistance(const LdRegressionSums& sums) {
  const long n = sums.d.n;
  if (n < 3) return {};
  std::string text = NewLine + " ===== Regression Equation:  Y = a + bX  (X measured in kb) =====" + NewLine + NewLine;
  text += RegressionLine("  |D| values:  Y = ", sums.d, 1);
  text += RegressionLine("  |D'| values:  Y = ", sums.d_prime, 2);
  if (sums.d_prime_partial.n >= 3) text += RegressionLine("  |D'|* values:  Y = ", sums.d_prime_partial, 3);
  text += RegressionLine("  r^2 values:  Y = ", sums.r2, 4);
  return text;
}

std::string FormatLdValueCell(float value) {
  std::string cell = Format(value, "0.000");
  if (cell.size() == 5) cell = Format(value, " 0.000");
  return cell;
}

std::string FormatLdFisherCell(float p, bool bonferroni) {
  const char* mark = p < 0.001f ? "***" : p < 0.01f ? "** " : p < 0.05f ? "*  " : "   ";
  return Format(p, "0.000") + mark + (bonferroni ? "B" : " ");
}

std::string FormatLdChiSquareCell(float chi_square, bool bonferroni) {
  return Format(chi_square, "0.000") + FormatChiSquareStars(chi_square) + (bonferroni ? "B" : "");
}

std::string FormatLdSignificanceBlock() {
  const auto lines = [](const char* test, std::int32_t significant, std::int32_t bonferroni) {
    return std::string(" Number of significant pairwise comparisons by ") + test + ": " +
           CStr(static_cast<long long>(significant)) + NewLine +
           "    Number of significant comparisons using the Bonferroni procedure: " +
           CStr(static_cast<long long>(bonferroni)) + NewLine;
  };
  switch (AnalysisOptionA) {
    case 1: return NewLine + lines("Fisher's exact test", LdSignificantFisher, LdSignificantFisherBonferroni);
    case 2: return NewLine + lines("chi-square test", LdSignificantChiSquare, LdSignificantChiSquareBonferroni);
    case 3:
      return NewLine + lines("Fisher's exact test", LdSignificantFisher, LdSignificantFisherBonferroni) +
             lines("chi-square test", LdSignificantChiSquare, LdSignificantChiSquareBonferroni);
    default: return {};
  }
}

std::string FormatLdSummaryHead(std::int32_t net_sites) {
  std::string head = FormatOutputHeader(net_sites);
  head += AnalysisOptionB == 1 ? NewLine + " Only Parsimony Informative Polymorphic sites were considered"
                               : NewLine + " All Polymorphic sites were considered";
  if (LdMultiStateSitesSkipped == 1) head += NewLine + " Sites segregating for three or four nucleotides were not considered";
  head += NewLine + NewLine + " Number of polymorphic sites analyzed: " + CStr(static_cast<long long>(LdSitesAnalyzed));
  head += NewLine + " Number of pairwise comparisons: " + CStr(static_cast<long long>(PairwiseComparisonCount)) + NewLine;
  head += FormatLdSignificanceBlock() + NewLine;
  return head;
}

static StateReset reset_ld_hooks([] { ld_hooks = {}; });

}  // namespace velmo
