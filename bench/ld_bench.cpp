// Linkage disequilibrium on seeded sets, each compared in the same run with the
// plain method written here:
// - LD, 100 sequences x 1,000 entering sites (499,500 pairs), minor counts 1 to 50, a class-5 site
//   with 5 % gaps between entering sites now and then, the table declined: the computation without
//   tests against the plain pair steps (two-character compares per sequence, the gaps summed from i
//   to j for every pair; target at most 1/5); with both tests (target at most 1.5x the no-test run
//   plus one Fisher call per distinct table); 2,000 sites with both tests (at most 4.4x).
// - Long alignment (bench/local_trees.hpp): 50 sequences x 1,000,000 sites with 4,400 two-variant
//   sites and about one tree change between two of them, with one gapped site in 5,000 (the
//   argument; 0: none). Both tests, the table declined, against the same all-pairs pass the
//   recombination benchmark counts (bench_passes.hpp: the four-gamete test on packed columns):
//   vs_pairs, at most 3. The pair grid of the first 181 entering sites (16,290 pairs, the largest
//   grid) without a test and with both, against a bare fill of the same cells into a grid of the
//   same shape handed to the output as the run hands its grid: vs_fill, at most 2. Times are
//   processor times, the best of the iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "analyses/ld/linkage.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/host.hpp"
#include "platform/recording_host.hpp"
#include "shell/result_output.hpp"
#include "stats/region_scans.hpp"

#include "bench_measures.hpp"
#include "bench_passes.hpp"
#include "local_trees.hpp"

namespace {

using namespace velmo;

// Two-variant sites (classes 1 and 2) of n sequences, with class-5 sites between them when `gaps`.
void PrepareTwoVariantSites(long n, long entering, bool gaps, unsigned seed) {
  std::mt19937 rng(seed);
  const long sites = gaps ? entering + entering / 4 : entering;
  Set1SequenceCount = static_cast<std::int32_t>(n);
  AnalysisSampleSize = static_cast<std::int32_t>(n);
  Set1Matrix.ReDim(sites, n);
  SiteClassSet1.ReDim(sites);
  SiteDiversitySet1.ReDim(sites);
  long s = 0;
  for (long e = 0; e < entering; ++e) {
    if (gaps && e % 4 == 3) {
      char* column = Set1Matrix.Site(++s);
      for (long q = 1; q <= n; ++q) column[q] = rng() % 20 == 0 ? '-' : 'A';
      long g = 0;
      for (long q = 1; q <= n; ++q) g += column[q] == '-';
      SiteClassSet1(s) = g > 0 ? 5 : 0;
      SiteDiversitySet1(s) = static_cast<double>(g);
    }
    char* column = Set1Matrix.Site(++s);
    const long minor = 1 + static_cast<long>(rng() % 50);
    for (long q = 1; q <= n; ++q) column[q] = 'C';
    for (long k = 0; k < minor; ++k) column[2 + rng() % (n - 1)] = 'T';
    long m = 0;
    for (long q = 1; q <= n; ++q) m += column[q] == 'T';
    SiteClassSet1(s) = m == 1 ? 1 : 2;
  }
  NumSites = static_cast<std::int32_t>(sites);
  RegionStart = 1;
  RegionEnd = static_cast<std::int32_t>(sites);
}

void BM_LinkageDisequilibrium(benchmark::State& state) {
  const long entering = state.range(0);
  const auto tests = static_cast<std::int16_t>(state.range(1));
  PrepareTwoVariantSites(100, entering, true, 7);
  SiteVariantPair.ReDim(NumSites);
  FindSiteVariantPairs();
  RecordingHost host;
  for (auto _ : state) {
    host.QueueAnswer(MsgResult::No);
    AnalysisOptionA = tests;
    AnalysisOptionB = 0;
    AnalysisFailed = 0;
    std::int16_t file = 0;
    ComputeLinkageDisequilibrium(file);
    host.Clear();
  }
}
BENCHMARK(BM_LinkageDisequilibrium)->Args({1000, 0})->Args({1000, 3})->Args({2000, 3})->Unit(benchmark::kMillisecond);

// The pair steps 2 to 9 as written: first-match haplotype counts, the gaps summed from i to j.
void BM_LinkagePlainPairSteps(benchmark::State& state) {
  PrepareTwoVariantSites(100, 1000, true, 7);
  SiteVariantPair.ReDim(NumSites);
  FindSiteVariantPairs();
  const std::int32_t n = Set1SequenceCount;
  for (auto _ : state) {
    float sum = 0;
    for (std::int32_t i = RegionStart; i < RegionEnd; ++i) {
      if (SiteClassSet1(i) != 1 && SiteClassSet1(i) != 2) continue;
      for (std::int32_t j = i + 1; j <= RegionEnd; ++j) {
        if (SiteClassSet1(j) != 1 && SiteClassSet1(j) != 2) continue;
        const char A = SiteVariantPair(i)[0], a = SiteVariantPair(i)[1];
        const char B = SiteVariantPair(j)[0], b = SiteVariantPair(j)[1];
        std::int32_t nAB = 0, nAb = 0, naB = 0, nab = 0;
        for (std::int32_t q = 1; q <= n; ++q) {
          const char x = Set1Matrix(i, q), y = Set1Matrix(j, q);
          if (x == A && y == B) ++nAB;
          else if (x == A && y == b) ++nAb;
          else if (x == a && y == B) ++naB;
          else if (x == a && y == b) ++nab;
        }
        double g = 0;
        for (std::int32_t s = i; s <= j; ++s)
          if (SiteClassSet1(s) == 5) g += SiteDiversitySet1(s);
        const float d = static_cast<float>(static_cast<double>(nAB * nab - nAb * naB) / (n * n));
        sum += d + static_cast<float>(g);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LinkagePlainPairSteps)->Unit(benchmark::kMillisecond);

// The counters of a run timed against a yardstick: both times and their ratio.
void RatioCounters(benchmark::State& state, double run, double yardstick, const char* yardstick_name,
                   const char* ratio_name) {
  state.counters["pairs"] = PairwiseComparisonCount;
  state.counters["run_ms"] = run * 1e3;
  state.counters[yardstick_name] = yardstick * 1e3;
  state.counters[ratio_name] = run / yardstick;
}

void BM_LinkageLongAlignment(benchmark::State& state) {
  bench::PrepareLocalTreeSet(50, 1000000, 4400, 1.0, state.range(0));
  SiteVariantPair.ReDim(NumSites);
  FindSiteVariantPairs();
  RecordingHost host;
  double best_run = 1e30, best_pass = 1e30;
  for (auto _ : state) {
    double t0 = bench::CpuSeconds();
    benchmark::DoNotOptimize(bench::AllPairsFourGameteCount());
    best_pass = std::min(best_pass, bench::CpuSeconds() - t0);
    host.QueueAnswer(MsgResult::No);
    AnalysisOptionA = 3;
    AnalysisOptionB = 0;
    AnalysisFailed = 0;
    std::int16_t file = 0;
    t0 = bench::CpuSeconds();
    ComputeLinkageDisequilibrium(file);
    best_run = std::min(best_run, bench::CpuSeconds() - t0);
    host.Clear();
  }
  RatioCounters(state, best_run, best_pass, "pass_ms", "vs_pairs");
}
BENCHMARK(BM_LinkageLongAlignment)->Arg(5000)->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_LinkagePairGrid(benchmark::State& state) {
  bench::PrepareLocalTreeSet(50, 1000000, 4400, 1.0);
  SiteVariantPair.ReDim(NumSites);
  FindSiteVariantPairs();
  // The region of the first 181 entering sites.
  std::int32_t entering = 0;
  for (std::int32_t s = 1; s <= NumSites && entering < 181; ++s)
    if (SiteClassSet1(s) == 1 || SiteClassSet1(s) == 2) {
      ++entering;
      RegionEnd = s;
    }
  RecordingHost host;
  double best_run = 1e30, best_fill = 1e30;
  ResultGrid shown;
  for (auto _ : state) {
    AnalysisOptionA = static_cast<std::int16_t>(state.range(0));
    AnalysisOptionB = 0;
    AnalysisFailed = 0;
    std::int16_t file = 0;
    // Each part starts from a trimmed heap, so that both take their fresh pages alike.
    malloc_trim(0);
    double t0 = bench::CpuSeconds();
    ComputeLinkageDisequilibrium(file);
    best_run = std::min(best_run, bench::CpuSeconds() - t0);
    if (shown.rows == 0) shown = *result_output().Grid();
    // The bare fill: a grid of the same shape, every cell assigned its text.
    malloc_trim(0);
    t0 = bench::CpuSeconds();
    ResultGrid filled;
    filled.Resize(shown.rows, shown.cols);
    for (long r = 0; r < shown.rows; ++r)
      for (long c = 0; c < shown.cols; ++c)
        filled.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
            shown.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    result_output().SetGrid(filled);
    benchmark::DoNotOptimize(filled);
    best_fill = std::min(best_fill, bench::CpuSeconds() - t0);
    host.Clear();
  }
  RatioCounters(state, best_run, best_fill, "fill_ms", "vs_fill");
}
BENCHMARK(BM_LinkagePairGrid)->Arg(0)->Arg(3)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
