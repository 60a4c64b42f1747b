// The gene-flow engine from a prepared matrix, all cases in one run. Targets:
// - differences: 2,000 sequences x 4,000 two-state sites in 10 populations, 2,000 haplotypes: the
//   sequence stages take at most 0.25x a byte-by-byte comparison of the same haplotype pairs
//   (counter stages_over_bytewise); with 200 haplotypes of 10 sequences each at most 0.15x the
//   2,000-haplotype case (few_over_many);
// - permutation test: 1,000 replicates, 2,000 sequences in 10 populations of 200, gap mode 1
//   (with Snn) at most 1.5x gap mode 2 (without) on the same gap-free data (mode1_over_mode2);
// - memory: 4,000 sequences and haplotypes over 2,000 sites: the run's peak resident size at most
//   one table of the 4,000 x 4,001 / 2 pairs of haplotypes (each once, with itself)
//   in 2-byte cells (the narrowest that holds 2,000) plus 32 MB (counter peak_mb against
//   limit_mb); 32,767 distinct sequences over 200 sites in two populations (BM_GeneFlowDistinct):
//   at most the pairs in 1-byte cells plus 32 MB (before: a 32,767^2 table of 4-byte counts, 4.3 GB).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include "analyses/geneflow/geneflow_engine.hpp"
#include "analyses/geneflow/geneflow_entry.hpp"
#include "bench_measures.hpp"

namespace {

using namespace velmo;

// n sequences of L two-state sites (A and G), or of four states (A, C, G and T drawn alike, as
// bench/geneflow_nexus.py writes them); `haplotypes` distinct rows, each repeated n / haplotypes
// times.
SiteMatrix<std::uint8_t> Sample(long n, long L, long haplotypes, unsigned seed, bool four_states = false) {
  std::mt19937 gen(seed);
  std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(haplotypes), std::vector<std::uint8_t>(static_cast<std::size_t>(L)));
  for (auto& r : rows)
    for (auto& c : r) c = static_cast<std::uint8_t>(four_states ? gen() % 4 : gen() % 2 ? 2 : 0);
  SiteMatrix<std::uint8_t> m(L, n);
  for (long j = 1; j <= n; ++j)
    for (long s = 1; s <= L; ++s) m(s, j) = rows[static_cast<std::size_t>((j - 1) % haplotypes)][static_cast<std::size_t>(s - 1)];
  return m;
}

PopulationArray Populations(long n, long npop) {
  PopulationArray p(1);
  for (long i = 0; i < npop; ++i) {
    PoblacionIncluidas pop;
    pop.namePop('P' + std::to_string(i + 1));
    pop.NseqsPop(static_cast<double>(n / npop));
    pop.beginPop(static_cast<double>(1 + i * (n / npop)));
    p.push_back(pop);
  }
  return p;
}

// 32,767 sequences in `parts` populations of consecutive sequences, their sizes a sequence apart
// at most (two: 16,384 and 16,383).
PopulationArray PartsOf32767(long parts) {
  PopulationArray p(1);
  long begin = 1;
  for (long i = 0; i < parts; ++i) {
    const long size = 32767 / parts + (i < 32767 % parts ? 1 : 0);
    PoblacionIncluidas pop;
    pop.namePop('P' + std::to_string(i + 1));
    pop.NseqsPop(static_cast<double>(size));
    pop.beginPop(static_cast<double>(begin));
    p.push_back(pop);
    begin += size;
  }
  return p;
}

double StagesSeconds(const SiteMatrix<std::uint8_t>& m, long npop) {
  GeneFlow_class e;
  PopulationArray p = Populations(m.Sequences(), npop);
  const double t0 = bench::CpuSeconds();
  benchmark::DoNotOptimize(e.RunGeneFlowSequenceStages(m, p));
  return bench::CpuSeconds() - t0;
}

// The same haplotype pairs compared site by site, one byte at a time.
double BytewiseSeconds(const SiteMatrix<std::uint8_t>& m, long haplotypes) {
  const long L = m.Sites();
  std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(haplotypes));
  for (long h = 0; h < haplotypes; ++h)
    for (long s = 1; s <= L; ++s) rows[static_cast<std::size_t>(h)].push_back(m(s, h + 1));
  const double t0 = bench::CpuSeconds();
  long long total = 0;
  for (long g = 0; g < haplotypes; ++g)
    for (long h = g + 1; h < haplotypes; ++h) {
      const auto& a = rows[static_cast<std::size_t>(g)];
      const auto& b = rows[static_cast<std::size_t>(h)];
      int d = 0;
      for (long s = 0; s < L; ++s) d += a[static_cast<std::size_t>(s)] != b[static_cast<std::size_t>(s)];
      total += d;
    }
  benchmark::DoNotOptimize(total);
  return bench::CpuSeconds() - t0;
}

double PermutationSeconds(const SiteMatrix<std::uint8_t>& m, std::int16_t gaps) {
  GeneFlow_class e;
  e.Ran1 = NewRan1();
  GeneFlowProgress& progress = SilentProgress();
  PopulationArray p = Populations(m.Sequences(), 10);
  const std::int32_t seed = -111295;
  const double t0 = bench::CpuSeconds();
  benchmark::DoNotOptimize(e.GENEFLOW(gaps, static_cast<double>(m.Sites()), m, p, 1000, seed, progress));
  return bench::CpuSeconds() - t0;
}

void BM_GeneFlowEngine(benchmark::State& state) {
  for (auto _ : state) {
    const SiteMatrix<std::uint8_t> many = Sample(2000, 4000, 2000, 1);
    const SiteMatrix<std::uint8_t> few = Sample(2000, 4000, 200, 2);
    const double stages = StagesSeconds(many, 10);
    const double bytewise = BytewiseSeconds(many, 2000);
    const double few_stages = StagesSeconds(few, 10);
    state.counters["stages_over_bytewise"] = stages / bytewise;
    state.counters["few_over_many"] = few_stages / stages;

    const SiteMatrix<std::uint8_t> small = Sample(2000, 200, 2000, 3);
    const double mode1 = PermutationSeconds(small, 1);
    const double mode2 = PermutationSeconds(small, 2);
    state.counters["mode1_over_mode2"] = mode1 / mode2;

    const SiteMatrix<std::uint8_t> wide = Sample(4000, 2000, 4000, 4);
    bench::ResetPeakResident();
    const double before = bench::ResidentBytes();
    {
      GeneFlow_class e;
      GeneFlowProgress& progress = SilentProgress();
      PopulationArray p = Populations(4000, 10);
      const std::int32_t seed = -1;
      benchmark::DoNotOptimize(e.GENEFLOW(1, 2000, wide, p, 1, seed, progress));
    }
    const double peak = bench::PeakResidentBytes() - before;
    state.counters["peak_mb"] = peak / 1048576.0;
    state.counters["limit_mb"] = (4000.0 * 4001.0 / 2 * 2) / 1048576.0 + 32;
  }
}
BENCHMARK(BM_GeneFlowEngine)->Iterations(1)->Unit(benchmark::kSecond);

void BM_GeneFlowDistinct(benchmark::State& state) {
  for (auto _ : state) {
    const long n = 32767, L = 200;
    const SiteMatrix<std::uint8_t> m = Sample(n, L, n, 5);
    bench::ResetPeakResident();
    const double before = bench::ResidentBytes();
    const double t0 = bench::CpuSeconds();
    {
      GeneFlow_class e;
      GeneFlowProgress& progress = SilentProgress();
      PopulationArray p = PartsOf32767(2);
      const std::int32_t seed = -1;
      benchmark::DoNotOptimize(e.GENEFLOW(1, L, m, p, 1, seed, progress));
    }
    state.counters["run_s"] = bench::CpuSeconds() - t0;
    state.counters["peak_mb"] = (bench::PeakResidentBytes() - before) / 1048576.0;
    state.counters["limit_mb"] = static_cast<double>(n) * (n + 1) / 2 / 1048576.0 + 32;
  }
}
BENCHMARK(BM_GeneFlowDistinct)->Iterations(1)->Unit(benchmark::kSecond);

// The gauge as the main window shows it (whole percentages, back to 0 with each caption), with the
// processor time of every change: the longest still stretch of each stage and each stage's time.
class GaugeClock final : public GeneFlowProgress {
 public:
  void SetCaption(const std::string&) override {
    Stamp();
    stage_start.push_back(bench::CpuSeconds());
    longest.push_back(0);
  }
  void ResetGauge() override {
    shown_ = 0;
    Stamp();
  }
  void Raise(double percent) override {
    if (static_cast<int>(percent) <= shown_) return;
    shown_ = static_cast<int>(percent);
    Stamp();
  }
  // Closes the last stage.
  void End() {
    Stamp();
    stage_start.push_back(bench::CpuSeconds());
  }
  std::vector<double> stage_start, longest;

 private:
  void Stamp() {
    const double t = bench::CpuSeconds();
    if (!longest.empty()) longest.back() = std::max(longest.back(), t - last_);
    last_ = t;
  }
  int shown_ = 0;
  double last_ = 0;
};

// 32,767 distinct sequences of 1,000 sites in two and in four populations, of two states and of
// four (as the whole-process file), three replicates. Targets: one replicate at most 2 s of
// processor time (counter replicate_s: the permutation stage's time over its rounds, the observed
// values and the replicates); the gauge still for at most 1 s in every stage and about a
// hundredth of the stage's time (counters still_s_1 .. still_s_6 against stage_s_1 .. stage_s_6,
// each stage's processor time).
void BM_GeneFlowDistinctPermutations(benchmark::State& state) {
  for (auto _ : state) {
    const long n = 32767, L = 1000;
    const double nperm = 3;
    const SiteMatrix<std::uint8_t> m = Sample(n, L, n, 6, state.range(1) == 4);
    GeneFlow_class e;
    e.Ran1 = NewRan1();
    GaugeClock clock;
    PopulationArray p = PartsOf32767(state.range(0));
    const std::int32_t seed = -111295;
    benchmark::DoNotOptimize(e.GENEFLOW(1, L, m, p, nperm, seed, clock));
    clock.End();
    for (std::size_t k = 0; k < clock.longest.size(); ++k) {
      state.counters["still_s_" + std::to_string(k + 1)] = clock.longest[k];
      state.counters["stage_s_" + std::to_string(k + 1)] = clock.stage_start[k + 1] - clock.stage_start[k];
    }
    if (clock.stage_start.size() == 7) state.counters["replicate_s"] = (clock.stage_start[5] - clock.stage_start[4]) / (nperm + 1);
    for (std::size_t k = 0; k < e.PermutationPValues().size(); ++k)
      state.counters["p_" + std::to_string(k + 1)] = e.PermutationPValues()[k];
  }
}
BENCHMARK(BM_GeneFlowDistinctPermutations)
    ->ArgsProduct({{2, 4}, {2, 4}})
    ->ArgNames({"populations", "states"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

// The entry: 100 sequences in two sets, region 1 to 1,000 of a 1,000,000-site file at most 1.2x
// the same run on a file of only those 1,000 sites (counter long_over_short).
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/state.hpp"

namespace {

void OpenFile(long sites) {
  ResetProgramState();
  const long n = 100;
  std::mt19937 gen(5);
  FileNumSequences = static_cast<std::int16_t>(n);
  NumSequences = static_cast<std::int32_t>(n);
  NumSites = static_cast<std::int32_t>(sites);
  SequenceIncluded.ReDim(n);
  FileSequenceMatrix.ReDim(sites, n);
  FileSiteClass.ReDim(sites);
  for (long s = 1; s <= sites; ++s) {
    const bool varies = s <= 1000 && gen() % 4 == 0;
    for (long j = 1; j <= n; ++j) FileSequenceMatrix(s, j) = varies && gen() % 3 == 0 ? 'G' : 'A';
    FileSiteClass(s) = varies ? 1 : 0;
  }
  for (long j = 1; j <= n; ++j) SequenceIncluded(j) = true;
  if (GapExclusionMode.Upper() < 1) GapExclusionMode.ReDim(1);
  for (int k = 0; k < 2; ++k) {
    PoblacionSecuencias set;
    set.nombrePop(k == 0 ? "P" : "Q");
    set.activePop(1);
    for (long j = 1; j <= n / 2; ++j) set.secuenciaPop(set.max() + 1, static_cast<std::int32_t>(k * n / 2 + j));
    SequenceSets.ReDimPreserve(k + 1);
    SequenceSets(k + 1) = set;
  }
  RegionStart = 1;
  RegionEnd = 1000;
}

double EntrySeconds(long sites, int runs) {
  OpenFile(sites);
  const double t0 = bench::CpuSeconds();
  for (int r = 0; r < runs; ++r) {
    std::int32_t seed = 1;
    AnalysisFailed = 0;
    StartGeneFlowAnalysis(1, 1, seed);
  }
  return bench::CpuSeconds() - t0;
}

void BM_GeneFlowEntry(benchmark::State& state) {
  for (auto _ : state) {
    const double longer = EntrySeconds(1000000, 50);
    const double shorter = EntrySeconds(1000, 50);
    state.counters["long_over_short"] = longer / shorter;
  }
  ResetProgramState();
}
BENCHMARK(BM_GeneFlowEntry)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
