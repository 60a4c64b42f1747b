// Codon usage bias, the Qt-free run from an extracted set (indices, averages, report text, row
// texts), on seeded alignments 90 % coding (nine codons, then three noncoding sites), 5 % of the
// codons of every sequence holding a gap, gaps excluded in each sequence. Targets:
// - 1,000 x 300,000 sites: at most 2.5x a loop that reads every region byte of every sequence once
//   and counts G and C (vs_baseline, processor time);
// - 2,000 x 300,000 and 1,000 x 600,000: each at most 2.2x the first case;
// - memory: from 300,000 to 600,000 sites the peak grows by at most the growth of the set matrix
//   plus 8 MB (peak_rss_MB after ResetPeakResident, matrix_MB).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <utility>

#include "analyses/codonusage/codon_usage_run.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/startup_tables.hpp"
#include "platform/state.hpp"

#include "bench_measures.hpp"

namespace {

using namespace velmo;

void Prepare(long n, long sites) {
  static std::pair<long, long> prepared{};
  if (prepared == std::make_pair(n, sites)) return;
  prepared = {n, sites};
  ResetProgramState();
  InitGeneticCodeNames();
  InitAnalysisNamesAndPrinterFont();
  NumSites = static_cast<std::int32_t>(sites);
  AnalysisNumSites = NumSites;
  FileNumSequences = static_cast<std::int16_t>(std::min<long>(n, 32767));
  NumSequences = static_cast<std::int32_t>(n);
  DataFileShortName = "/bench/codon_usage.nex";
  SiteCodonPosition.ReDim(sites);
  SiteClass.ReDim(sites);
  CodonSiteClass.ReDim(sites);
  SiteClassSet1.ReDim(sites);
  for (long s = 1; s <= sites; ++s) {
    const long in_block = (s - 1) % 30;
    SiteCodonPosition[s] = static_cast<std::int16_t>(in_block < 27 ? in_block % 3 + 1 : 0);
  }
  Set1Matrix.ReDim(sites, n);
  Set1Names.ReDim(n);
  std::mt19937 gen(3434);
  for (long s = 1; s <= sites; ++s) {
    char* c = Set1Matrix.Site(s);
    for (long q = 1; q <= n; ++q) c[q] = "TCAG"[gen() & 3];
  }
  for (long s = 1; s + 2 <= sites; s += 3) {
    if (SiteCodonPosition[s] != 1) continue;
    char* c = Set1Matrix.Site(s + 1);
    for (long q = 1; q <= n; ++q)
      if (gen() % 20 == 0) c[q] = '-';
  }
  for (long q = 1; q <= n; ++q) Set1Names[q] = "seq" + std::to_string(q);
  Set1SequenceCount = static_cast<std::int32_t>(n);
  AnalysisSampleSize = static_cast<std::int32_t>(n);
  RegionStart = 1;
  RegionEnd = static_cast<std::int32_t>(sites);
  ChosenSet1 = 0;
  AnalysisCode = 23;
  AnalysisOptionA = 1;
  AnalysisOptionB = 0;
}

long long Baseline() {
  long long gc = 0;
  const SiteMatrix<char>& m = Set1Matrix;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const char* c = m.Site(s);
    for (std::int32_t q = 1; q <= AnalysisSampleSize; ++q) gc += c[q] == 'G' || c[q] == 'C';
  }
  return gc;
}

void BM_CodonUsageRun(benchmark::State& state) {
  Prepare(state.range(0), state.range(1));
  double baseline = 0, run = 0;
  (void)bench::ResetPeakResident();
  for (auto _ : state) {
    const double t0 = bench::CpuSeconds();
    benchmark::DoNotOptimize(Baseline());
    const double t1 = bench::CpuSeconds();
    RunCodonUsageAnalysis("50");
    const double t2 = bench::CpuSeconds();
    baseline += t1 - t0;
    run += t2 - t1;
  }
  state.counters["vs_baseline"] = run / baseline;
  state.counters["run_s"] = run / static_cast<double>(state.iterations());
  state.counters["peak_rss_MB"] = bench::PeakResidentBytes() / 1e6;
  state.counters["matrix_MB"] = static_cast<double>(state.range(0)) * static_cast<double>(state.range(1)) / 1e6;
}
BENCHMARK(BM_CodonUsageRun)
    ->Args({1000, 300000})
    ->Args({2000, 300000})
    ->Args({1000, 600000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
