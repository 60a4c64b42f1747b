// Recombination (R and Rm) on seeded sets, each compared in the same run with the plain method
// written here:
// - Rm, 100 sequences x 2,000 two-variant sites drawn independently: the whole step against the plain
//   four-gamete loop alone (target at most 1x); 4,000 sites (at most 4.4x).
// - R, 1,000 sequences x 2,000 polymorphic sites, 10 % of them with three or four nucleotides:
//   EstimateRecombinationR against the plain pairwise loop (at most 1/10); 2,000 sequences (at
//   most 4.4x).
// - Long alignments (bench/local_trees.hpp): 50 sequences x 1,000,000 sites with 4,400 segregating
//   sites and about one tree change between two of them, and 500 x 100,000 with 5,400 segregating
//   sites on one tree (every pair compatible). R and Rm together against a plain all-pairs
//   compatibility count over the same two-variant sites (the columns packed one bit a sequence,
//   the four-gamete test word by word on every pair): vs_count, at most 0.5 on 50 x 1,000,000 and
//   at most 1 on 500 x 100,000. Times are processor times, the best of the iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "analyses/ld/recombination.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/host.hpp"
#include "platform/recording_host.hpp"
#include "shell/result_output.hpp"

#include "bench_measures.hpp"
#include "bench_passes.hpp"
#include "local_trees.hpp"

namespace {

using namespace velmo;

void PrepareIndependentSites(long n, long sites) {
  std::mt19937 rng(11);
  Set1SequenceCount = static_cast<std::int32_t>(n);
  Set1Matrix.ReDim(sites, n);
  SiteClassSet1.ReDim(sites);
  for (long s = 1; s <= sites; ++s) {
    char* column = Set1Matrix.Site(s);
    const unsigned p = 2 + rng() % 40;
    for (long q = 1; q <= n; ++q) column[q] = q > 1 && rng() % 100 < p ? 'G' : 'A';
    column[2] = 'G';
    SiteClassSet1(s) = 2;
  }
  RegionStart = 1;
  RegionEnd = static_cast<std::int32_t>(sites);
}

void BM_MinimumRecombination(benchmark::State& state) {
  PrepareIndependentSites(100, state.range(0));
  for (auto _ : state) {
    result_output().SetText("");
    RunOutcome = 0;
    ComputeMinimumRecombinationRm();
  }
}
BENCHMARK(BM_MinimumRecombination)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_MinimumRecombinationPlainFourGametes(benchmark::State& state) {
  PrepareIndependentSites(100, 2000);
  const std::int32_t n = Set1SequenceCount;
  for (auto _ : state) {
    long long p = 0;
    for (std::int32_t i = 1; i < RegionEnd; ++i)
      for (std::int32_t j = i + 1; j <= RegionEnd; ++j) {
        const char a1 = Set1Matrix(i, 1), b1 = Set1Matrix(j, 1), a2 = 'G', b2 = 'G';
        bool f1 = false, f2 = false, f3 = false;
        for (std::int32_t s = 2; s <= n; ++s) {
          const char x = Set1Matrix(i, s), y = Set1Matrix(j, s);
          if (x == a1 && y == b2) f1 = true;
          else if (x == a2 && y == b1) f2 = true;
          else if (x == a2 && y == b2) f3 = true;
        }
        p += f1 && f2 && f3;
      }
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_MinimumRecombinationPlainFourGametes)->Unit(benchmark::kMillisecond);

void PreparePolymorphicSites(long n, long sites) {
  std::mt19937 rng(5);
  Set1SequenceCount = static_cast<std::int32_t>(n);
  AnalysisSampleSize = static_cast<std::int32_t>(n);
  Set1Matrix.ReDim(sites, n);
  SiteClassSet1.ReDim(sites);
  SiteDiversitySet1.ReDim(sites);
  const char bases[] = "ACGT";
  for (long s = 1; s <= sites; ++s) {
    char* column = Set1Matrix.Site(s);
    const int kinds = s % 10 == 0 ? 3 + static_cast<int>(rng() % 2) : 2;
    for (long q = 1; q <= n; ++q) column[q] = bases[rng() % 3 == 0 ? rng() % kinds : 0];
    SiteClassSet1(s) = static_cast<std::int16_t>(kinds == 2 ? 2 : kinds);
    SiteDiversitySet1(s) = 0.3;
  }
  NumSites = static_cast<std::int32_t>(sites);
  RegionStart = 1;
  RegionEnd = static_cast<std::int32_t>(sites);
}

void BM_RecombinationR(benchmark::State& state) {
  PreparePolymorphicSites(state.range(0), 2000);
  RecordingHost host;
  for (auto _ : state) {
    AnalysisFailed = 0;
    EstimateRecombinationR();
  }
}
BENCHMARK(BM_RecombinationR)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_RecombinationRPlainPairs(benchmark::State& state) {
  PreparePolymorphicSites(1000, 2000);
  const std::int32_t n = Set1SequenceCount;
  for (auto _ : state) {
    double sum = 0;
    for (std::int32_t i = 1; i < n; ++i)
      for (std::int32_t j = i + 1; j <= n; ++j) {
        std::int32_t k = 0;
        for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) k += Set1Matrix(s, i) != Set1Matrix(s, j);
        const float d = static_cast<float>(k) - 1.5f;
        sum += static_cast<double>(d) * d;
      }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_RecombinationRPlainPairs)->Unit(benchmark::kMillisecond);

void BM_RecombinationLongAlignment(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const long sites = state.range(1), segregating = state.range(2);
  bench::PrepareLocalTreeSet(n, sites, segregating, state.range(3) / 10.0);
  RecordingHost host;
  double best_run = 1e30, best_count = 1e30, best_r = 0;
  long long incompatible = 0;
  for (auto _ : state) {
    double t0 = bench::CpuSeconds();
    incompatible = bench::AllPairsFourGameteCount();
    benchmark::DoNotOptimize(incompatible);
    best_count = std::min(best_count, bench::CpuSeconds() - t0);
    t0 = bench::CpuSeconds();
    AnalysisFailed = 0;
    RunOutcome = 0;
    EstimateRecombinationR();
    const double t1 = bench::CpuSeconds();
    ComputeMinimumRecombinationRm();
    const double t2 = bench::CpuSeconds();
    if (t2 - t0 < best_run) {
      best_run = t2 - t0;
      best_r = t1 - t0;
    }
    host.Clear();
  }
  state.counters["run_ms"] = best_run * 1e3;
  state.counters["r_ms"] = best_r * 1e3;
  state.counters["count_ms"] = best_count * 1e3;
  state.counters["vs_count"] = best_run / best_count;
  state.counters["incompatible"] = static_cast<double>(incompatible);
}
BENCHMARK(BM_RecombinationLongAlignment)
    ->Args({50, 1000000, 4400, 10})
    ->Args({500, 100000, 5400, 0})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
