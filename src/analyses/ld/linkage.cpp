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

struct Run {
  std::vector<std::int32_t> sites;  // the entering sites, ascending
  std::int32_t n = 0;
};

void Compute(std::int16_t& file, bool& log_table_built) {
  const std::int16_t tests = AnalysisOptionA;
  const bool fisher = tests == 1 || tests == 3;
  const bool chi = tests == 2 || tests == 3;
  LdSignificantFisher = LdSignificantChiSquare = LdSignificantFisherBonferroni = LdSignificantChiSquareBonferroni = 0;
  PairwiseOutputMode = LargeOutputDeclined = LargeOutputFileFailed = 0;
  LdSitesAnalyzed = 0;
  LdMultiStateSitesSkipped = 0;
  PairwiseComparisonCount = 0;

  // Site scan: count first, so that a count out of range is refused before any allocation.
  std::int32_t s_count = 0;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const std::int16_t c = SiteClassSet1(s);
    if (c == 2 || (c == 1 && AnalysisOptionB == 0)) ++s_count;
    if (c == 3 || c == 4) LdMultiStateSitesSkipped = 1;
  }
  LdSitesAnalyzed = s_count;
  PairwiseComparisonCount = CheckInt32(static_cast<long long>(s_count) * (s_count - 1)) / 2;
  const std::int32_t n = Set1SequenceCount;
  const std::int32_t n2 = CheckInt32(static_cast<long long>(n) * n);
  const std::int32_t pairs = PairwiseComparisonCount;

  // Destination of the table.
  if (pairs > kMaxGridPairs) {
    PairwiseOutputMode = 1;
    AskSaveLargeLDOutput(static_cast<float>(pairs));
    if (LargeOutputDeclined == 1) {
      LargeOutputDeclined = 0;
      PairwiseOutputMode = 2;
    } else {
      OpenLDPairwiseFile(file);
      if (LargeOutputFileFailed == 1) return;
    }
  }
  if (pairs == 0) {
    ShowNoPairwiseComparisonsMessage();
    NoPairwiseComparisons = 1;
    return;
  }
  SetGaugePercent(0);
  host().SetStatusText(host().StatusText().empty() ? "Computing Linkage Disequilibrium..."
                                                   : "Computing Linkage Disequilibrium... (2/2)");
  NoPairwiseComparisons = 0;
  const bool grid = PairwiseOutputMode == 0;

  // The structures the data size fixes, allocated up front.
  if (ld_hooks.before_allocation) ld_hooks.before_allocation();
  Run run;
  run.n = n;
  run.sites.reserve(static_cast<std::size_t>(s_count));
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const std::int16_t c = SiteClassSet1(s);
    if (c == 2 || (c == 1 && AnalysisOptionB == 0)) run.sites.push_back(s);
  }
  // Each column marks the site's minor nucleotide.
  SiteColumns packed(run.sites.size(), n);
  for (std::size_t k = 0; k < run.sites.size(); ++k)
    packed.Mark(k, std::as_const(Set1Matrix).Site(run.sites[k]), n, SiteVariantPair(run.sites[k])[1]);
  PairTables tables(packed, n);
  // gaps_before[k]: the gapped sequences of the class-5 sites before entering site k, an exact
  // prefix sum (the counts are whole numbers); the class-5 sites between two entering sites are
  // those between their prefixes.
  std::vector<double> gaps_before(run.sites.size(), 0.0);
  {
    double sum = 0;
    std::size_t k = 0;
    for (std::int32_t s = RegionStart; s <= RegionEnd && k < run.sites.size(); ++s) {
      if (s == run.sites[k]) gaps_before[k++] = sum;
      else if (SiteClassSet1(s) == 5) sum += SiteDiversitySet1(s);
    }
  }
  ResultGrid table;
  if (grid) {
    GraphData.ReDim(7, pairs);
    LdSignificantFlags.ReDim(pairs);
    const long rows = pairs >= MinGridRows ? pairs + 1 : MinGridRows;
    const long cols = tests == 0 ? 6 : (tests == 3 ? 8 : 7);
    table.Resize(rows, cols);
    table.fixed_cols = 2;
    table.row_height = 225;
    table.scroll_bars = pairs >= MinGridRows ? 2 : 0;
    // Column widths that show every cell whole in the grid's font: six characters for D, D' and R,
    // nine for Fisher's P with its mark and letter, and up to thirteen for a chi-square (which
    // reaches N, up to 32767, with its mark and letter); the grid is 370 twips wider than its columns.
    table.width = 3 * kSiteWidth + 3 * kValueWidth + 370 + (fisher ? kFisherWidth : 0) + (chi ? kChiWidth : 0);
    const char* headers[] = {"Site1", "Site2", "Dist", "D", "D'", "R"};
    for (long c = 0; c < 6; ++c) {
      table.Cell(0, c) = headers[c];
      table.col_widths[static_cast<std::size_t>(c)] = c < 3 ? kSiteWidth : kValueWidth;
      table.fixed_alignment[static_cast<std::size_t>(c)] = 3;
      table.col_alignment[static_cast<std::size_t>(c)] = c < 3 ? 3 : 1;
    }
    long c = 6;
    if (fisher) {
      table.Cell(0, c) = "Fisher";
      table.col_widths[static_cast<std::size_t>(c)] = kFisherWidth;
      table.fixed_alignment[static_cast<std::size_t>(c)] = 3;
      table.col_alignment[static_cast<std::size_t>(c)] = 1;
      ++c;
    }
    if (chi) {
      table.Cell(0, c) = "Chi-sq";
      table.col_widths[static_cast<std::size_t>(c)] = kChiWidth;
      table.fixed_alignment[static_cast<std::size_t>(c)] = 3;
      table.col_alignment[static_cast<std::size_t>(c)] = 1;
    }
  }
  LdRegressionCoefficients.ReDim(4, 1);

  double alpha_b = 0;
  if (fisher) {
    BuildLogFactorialTable(n);
    log_table_built = true;
  }
  if (tests != 0) alpha_b = LdBonferroniLevel(pairs);
  const float alpha_b_single = static_cast<float>(alpha_b);
  // The values of a table met for the first time; false when Fisher's test failed (its message
  // is shown: one box, not one per pair).
  const auto fill = [&](PairTable& t, std::int32_t m_i, std::int32_t m_j, std::int32_t nab) {
    const std::int32_t naB = m_i - nab;
    const std::int32_t nAb = m_j - nab;
    const std::int32_t nAB = n - m_i - m_j + nab;
    const std::int32_t diff = CheckInt32(static_cast<long long>(nAB) * nab - static_cast<long long>(nAb) * naB);
    t.d = static_cast<float>(static_cast<double>(diff) / n2);
    const double pA = static_cast<double>(nAB + nAb) / n, pa = static_cast<double>(naB + nab) / n;
    const double pB = static_cast<double>(nAB + naB) / n, pb = static_cast<double>(nAb + nab) / n;
    t.r = static_cast<float>(t.d / std::sqrt(pA * pa * pB * pb));
    const float r2 = t.r * t.r;
    t.r2 = r2;
    const double d_max = t.d <= 0 ? std::min(pA * pB, pa * pb) : std::min(pA * pb, pa * pB);
    // Complete disequilibrium (a haplotype of the sign's two absent) is |D'| = 1 exactly: D in
    // single precision would otherwise leave D / Dmax an ulp off 1, and such pairs would enter
    // the fit that leaves complete disequilibrium out.
    const bool complete = t.d > 0 ? (nAb == 0 || naB == 0) : t.d < 0 && (nAB == 0 || nab == 0);
    t.d_prime = complete ? (t.d > 0 ? 1.0f : -1.0f) : static_cast<float>(t.d / d_max);
    bool fisher_significant = false, fisher_bonferroni = false, chi_significant = false, chi_bonferroni = false;
    if (fisher) {
      double one_tailed = 0;
      t.p = ld_hooks.fisher ? ld_hooks.fisher(nAB, nAb, naB, nab, one_tailed)
                            : ComputeFisherExactTest2x2(nAB, nAb, naB, nab, one_tailed);
      if (AnalysisFailed == 1) return false;
      fisher_significant = t.p < 0.05f;
      fisher_bonferroni = t.p < alpha_b_single;
    }
    if (chi) {
      const double num = static_cast<double>(n) * static_cast<double>(diff) * static_cast<double>(diff);
      const double den = static_cast<double>(naB + nab) * static_cast<double>(nAB + nAb) *
                         static_cast<double>(nAB + naB) * static_cast<double>(nAb + nab);
      t.chi = static_cast<float>(num / den);
      chi_significant = t.chi > 3.84145f;
      chi_bonferroni = IsChiSquareBonferroniSignificant(t.chi, alpha_b);
    }
    const float abs_d_prime = std::fabs(t.d_prime);
    t.abs_d = std::fabs(t.d);
    t.abs_d_prime = abs_d_prime;
    t.partial_mask = abs_d_prime != 1 ? -1 : 0;  // |D'| below 1: the pair enters the |D'|* line
    t.marks = std::uint64_t{fisher_significant} | std::uint64_t{fisher_bonferroni} << 16 |
              std::uint64_t{chi_significant} << 32 | std::uint64_t{chi_bonferroni} << 48;
    t.ready = true;
    return true;
  };
  const auto texts_of = [&](std::size_t index, const PairTable& t) -> const PairTableTexts& {
    PairTableTexts& x = tables.TextsAt(index);
    if (!x.ready) {
      x.d = FormatLdValueCell(t.d);
      x.d_prime = FormatLdValueCell(t.d_prime);
      x.r = FormatLdValueCell(t.r);
      if (fisher) x.fisher = FormatLdFisherCell(t.p, t.FisherBonferroni());
      if (chi) x.chi = FormatLdChiSquareCell(t.chi, t.ChiBonferroni());
      x.ready = true;
    }
    return x;
  };

  // The site columns of the table, right-aligned in five places.
  std::vector<std::string> site_texts;
  if (PairwiseOutputMode != 2) {
    site_texts.reserve(run.sites.size());
    for (const std::int32_t s : run.sites) site_texts.push_back(FormatText(CStr(s), "@@@@@"));
  }

  float sum_adjacent_r2 = 0;
  std::int32_t congruent = 0;
  std::int32_t runs = 0;
  bool in_run = false;
  // The regression sums, each added in pair order (in double: a single-precision sum loses small
  // terms once it is large); the lines of all pairs share their sums over x, and the sum of R^2
  // over all pairs is also the sum of y of the R^2 line. The lines' t statistic is not reported,
  // so the sums of y^2 it alone needs are not kept.
  LdRunningSums sums;
  long partial_n = 0;
  static const bool wide_sums = __builtin_cpu_supports("avx2");
  const auto add_row_to_sums = wide_sums && !ld_hooks.baseline_sums ? AddRowToSumsWide : AddRowToSumsBaseline;
  std::int32_t significant_fisher = 0, significant_chi = 0, bonferroni_fisher = 0, bonferroni_chi = 0;
  const auto publish_counts = [&] {
    LdSignificantFisher = significant_fisher;
    LdSignificantFisherBonferroni = bonferroni_fisher;
    LdSignificantChiSquare = significant_chi;
    LdSignificantChiSquareBonferroni = bonferroni_chi;
  };
  std::string row;
  char distance_text[kFixedTextRoom];
  std::int32_t p = 1;
  std::int32_t next_gauge = 1;  // the next pair whose percentage may be higher
  const auto raise_gauge_through = [&](std::int32_t last) {
    while (next_gauge <= last) {
      const long long percent = 100LL * next_gauge / pairs;
      RaiseGauge(static_cast<int>(percent));
      // The first pair of the next percentage: ceil((percent + 1) * pairs / 100).
      next_gauge = static_cast<std::int32_t>(((percent + 1) * pairs + 99) / 100);
    }
  };
  const std::size_t count = run.sites.size();
  std::vector<std::size_t> site_rank(count), row_tables(count);
  std::vector<PairTable*> row_table_at(count);  // the same tables by address
  std::vector<std::int32_t> row_both(count);      // the sequences with both minor nucleotides
  std::vector<std::int32_t> row_distance(count);  // the row's distances
  std::vector<double> row_x(count);               // the same in kilobases
  for (std::size_t k = 0; k < count; ++k) site_rank[k] = tables.Rank(packed.Marked(k));
  // run_end[k]: the end of the stretch of entering sites from k on with the same gaps before them
  // as site k. The pairs of site i with the sites of one stretch have the same gaps between them.
  std::vector<std::size_t> run_end(count);
  for (std::size_t k = count; k-- > 0;)
    run_end[k] = k + 1 < count && gaps_before[k + 1] == gaps_before[k] ? run_end[k + 1] : k + 1;
  for (std::size_t a = 0; a + 1 < count; ++a) {
    const std::int32_t i = run.sites[a];
    const std::int32_t m_i = packed.Marked(a);
    const std::size_t rank_i = tables.Rank(m_i);
    tables.ForgetWhenFull();
    if (ld_hooks.tables_held) ld_hooks.tables_held(tables.Size());
    const double gaps_before_i = gaps_before[a];
    // The row in steps, each a loop of its own over the pairs (a, b): the counts of both minor
    // nucleotides; the tables (a table met for the first time worked out, in pair order: where
    // Fisher's test fails, the row ends before that pair); the distances; the cells; the sums.
    packed.BothAfter(a, row_both.data());
    std::size_t end = count;
    bool failed = false;
    // Without cells, whether every table of the row is worked out already is seen by the sums,
    // which read the tables anyway; with cells, or where a block is new, it is asked first.
    bool may_be_ready = PairwiseOutputMode == 2;
    if (tables.ShortDenseBlocks(m_i)) {
      const std::int32_t* blocks = tables.RowBlocks(rank_i);
      for (std::size_t b = a + 1; b < count; ++b) {
        std::int32_t first = blocks[site_rank[b]];
        if (first < 0) [[unlikely]] {
          first = tables.MakeRowBlock(rank_i, site_rank[b], m_i, packed.Marked(b));
          may_be_ready = false;
        }
        const auto index = static_cast<std::size_t>(first + row_both[b]);
        row_tables[b] = index;
        row_table_at[b] = &tables.At(index);
      }
    } else {
      may_be_ready = false;
      for (std::size_t b = a + 1; b < count; ++b) {
        row_tables[b] = tables.Index(rank_i, site_rank[b], m_i, packed.Marked(b), row_both[b]);
        row_table_at[b] = &tables.At(row_tables[b]);
      }
    }
    const auto fill_row = [&] {
      for (std::size_t b = a + 1; b < count; ++b) {
        PairTable& t = *row_table_at[b];
        if (!t.ready && !fill(t, m_i, packed.Marked(b), row_both[b])) {
          end = b;
          failed = true;
          return;
        }
      }
    };
    if (!may_be_ready) fill_row();
    // Distances: (j - i) less the gapped sequences of the class-5 sites between them divided by
    // N, rounded. Over a stretch with the same gaps, (j - i) - G/N moves by whole numbers with j
    // and so does its rounding, except when G/N ends in an exact half (a tie rounds to the even
    // neighbour): the first pair of the stretch is rounded, the others follow from it.
    {
      std::size_t b = a + 1;
      for (const std::size_t e = std::min(run_end[a], end); b < e; ++b) row_distance[b] = run.sites[b] - i;
      while (b < end) {
        const std::size_t e = std::min(run_end[b], end);
        const double gapped = gaps_before[b] - gaps_before_i;
        const double per_sequence = gapped / n;
        const std::int32_t first = CLng(static_cast<double>(run.sites[b] - i) - per_sequence);
        row_distance[b] = first;
        if (e - b > 1) {
          // A whole-number G ends in a half exactly when G mod N is N/2; anything else keeps the
          // full rounding. Such a G/N is exact in double, so G/N - 1/2 is a whole number; any
          // other G/N (below the site count, so far from the limits of double) lies at least
          // 1/(2N) from a half and G/N - 1/2 is not whole: the remainder is asked only then.
          const auto whole = static_cast<std::int64_t>(gapped);
          const double less_half = per_sequence - 0.5;
          const bool tie = static_cast<double>(whole) != gapped ||
                           (static_cast<double>(static_cast<std::int64_t>(less_half)) == less_half && 2 * (whole % n) == n);
          const std::int32_t j0 = run.sites[b];
          if (tie) {
            for (std::size_t k = b + 1; k < e; ++k) row_distance[k] = CLng(static_cast<double>(run.sites[k] - i) - per_sequence);
          } else {
            for (std::size_t k = b + 1; k < e; ++k) row_distance[k] = first + (run.sites[k] - j0);
          }
        }
        b = e;
      }
    }
    if (PairwiseOutputMode != 2) {
      for (std::size_t b = a + 1; b < end; ++b) {
        const std::size_t index = row_tables[b];
        const PairTable& t = *row_table_at[b];
        const std::int32_t distance = row_distance[b];
        const PairTableTexts& x_texts = texts_of(index, t);
        const char* distance_end = WriteFixed(distance_text, distance, 0, 5);
        const std::string_view f2(distance_text, static_cast<std::size_t>(distance_end - distance_text));
        if (grid) {
          std::vector<std::string>& cells = table.cells[static_cast<std::size_t>(p)];
          cells[0] = site_texts[a], cells[1] = site_texts[b], cells[2] = f2;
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
          row.clear();
          row += site_texts[a];
          row += "  ";
          row += site_texts[b];
          row += "  ";
          row += f2;
          for (const std::string* v : {&x_texts.d, &x_texts.d_prime, &x_texts.r}) {
            row += "  ";
            row += *v;
          }
          if (fisher) {
            row += "  ";
            row += x_texts.fisher;
          }
          if (chi) {
            row += "  ";
            row += x_texts.chi;
          }
          row += "\r\n";
          PrintToFile(file, row);
        }
        raise_gauge_through(p);
        ++p;
      }
    }
    // A row has at most 65535 pairs (the pair count is a 32-bit number), so its marks fit their lanes.
    const LdRunningSums sums_before = sums;
    const long partial_n_before = partial_n;
    bool row_ready = true;
    std::uint64_t marks = add_row_to_sums(sums, partial_n, row_ready, row_table_at.data(),
                                          row_distance.data(), row_x.data(), a + 1, end);
    if (!row_ready) [[unlikely]] {
      // A table of the row was new: the row's pairs are added again once its tables are worked out.
      sums = sums_before;
      partial_n = partial_n_before;
      fill_row();
      marks = add_row_to_sums(sums, partial_n, row_ready, row_table_at.data(), row_distance.data(),
                              row_x.data(), a + 1, end);
    }
    if (PairwiseOutputMode == 2) {
      p += static_cast<std::int32_t>(end - a - 1);
      raise_gauge_through(p - 1);
    }
    significant_fisher += static_cast<std::int32_t>(marks & 0xFFFF);
    bonferroni_fisher += static_cast<std::int32_t>(marks >> 16 & 0xFFFF);
    significant_chi += static_cast<std::int32_t>(marks >> 32 & 0xFFFF);
    bonferroni_chi += static_cast<std::int32_t>(marks >> 48);
    if (a + 1 < end) {
      sum_adjacent_r2 += static_cast<float>(tables.At(row_tables[a + 1]).r2);
      if (CountTwoSiteHaplotypes(i, run.sites[a + 1]) == 2) {
        ++congruent;
        in_run = true;
      } else if (in_run) {
        in_run = false;
        ++runs;
      }
    }
    if (failed) {
      publish_counts();
      return;
    }
  }
  publish_counts();
  LdRegressionSums regression;
  const long points = static_cast<long>(p - 1);
  const double sx = sums.plain[0], sxx = sums.products[0], sum_r2 = sums.plain[3];
  regression.d = {points, sx, sums.plain[1], sxx, 0, sums.products[1]};
  regression.d_prime = {points, sx, sums.plain[2], sxx, 0, sums.products[2]};
  regression.r2 = {points, sx, sum_r2, sxx, 0, sums.products[3]};
  regression.d_prime_partial = {partial_n, sums.partial[0], sums.partial[1], sums.partial[2], 0, sums.partial[3]};
  if (in_run) ++runs;
  OutputHasGrid = 1;
  if (fisher) {
    BuildLogFactorialTable(1);
    log_table_built = false;
  }

  const std::int32_t s = s_count;
  const float zns = static_cast<float>(sum_r2 / pairs);
  const float za = static_cast<float>(static_cast<double>(sum_adjacent_r2) / (s - 1));
  const float zz = za - zns;
  const float wall_b = static_cast<float>(static_cast<double>(congruent) / (s - 1));
  const float wall_q = static_cast<float>(static_cast<double>(runs + congruent) / s);
  std::string block = " Value of ZnS (Kelly 1997): " + Format(zns, "0.0000") + NewLine +
                      " Value of Za (Tarsel et al. 2001): " + Format(za, "0.0000") + NewLine +
                      " Value of ZZ (Tarsel et al. 2001): " + Format(zz, "0.0000") + NewLine +
                      " Value of Wall's B: " + Format(wall_b, "0.0000") + NewLine +
                      " Value of Wall's Q: " + Format(wall_q, "0.0000") + NewLine + NewLine;
  if (tests > 0)
    block += " Table.   * 0.01<P<0.05;  ** 0.001<P<0.01;  *** P<0.001" + NewLine +
             "     B, significant by the Bonferroni procedure" + NewLine + NewLine;
  block += FormatLdRegressionOnDistance(regression);
  if (AnalysisFailed == 1) return;  // the regression failed and showed its message
  if (grid) {
    result_output().SetGrid(table);
    RefreshOpenWindows();
  }
  result_output().SetText(block);
  if (grid) {
    GraphPointCount = p - 1;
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
