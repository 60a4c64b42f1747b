// Population size changes and pairwise deletion on an extracted set, timed in one run:
// - the observed mismatch distribution on 2,000 seeded gap-free sequences x 50,000 sites of which
//   5,000 segregate, against the pairwise pass alone on the same set (at most 1.25x) and on the
//   same sequences cut to their 5,000 segregating sites (at most 1.3x);
// - both pairwise-deletion parts on 1,000 and 2,000 sequences x 20,000 sites, 2,000 segregating,
//   each sequence with 10 % "?" in runs (nearly every site retained), against the pairwise pass on
//   a gap-free 1,000 x 20,000 alignment whose sites all segregate (at most 3x; 2,000 at most 4.5x
//   1,000; peak_rss_mb grows by no more than the set matrix plus 32 MB);
// - every Sn(t) call of one growth-decline report and its grid for n = 16,000 and 32,000 (doubling
//   n at most 2.3x).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <random>

#include "analyses/polymorphism/pairwise.hpp"
#include "analyses/polymorphism/pairwise_deletion.hpp"
#include "analyses/polymorphism/size_changes.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "shell/result_output.hpp"

namespace {

double PeakRss() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// n x sites; every (sites / segregating)-th site gets a second base in a random fifth of the
// sequences; with `missing`, each sequence holds "?" in runs of 50 over about a tenth of its sites
// (those sites are class 5).
void Fill(long n, long sites, long segregating, bool missing) {
  std::mt19937 rng(2026);
  velmo::Set1SequenceCount = velmo::AnalysisSampleSize = static_cast<std::int32_t>(n);
  velmo::Set1Matrix.ReDim(sites, n);
  velmo::SiteClassSet1.ReDim(sites);
  velmo::NumSites = static_cast<std::int32_t>(sites);
  velmo::GapExclusionMode.ReDim(1);
  velmo::GapExclusionMode(1) = 1;
  const long every = sites / segregating;
  for (long s = 1; s <= sites; ++s) {
    char* column = velmo::Set1Matrix.Site(s);
    for (long q = 1; q <= n; ++q) column[q] = "ACGT"[s % 4];
    if (s % every == 0) {
      for (long q = 1; q <= n; ++q)
        if (rng() % 5 == 0) column[q] = "ACGT"[(s + 1) % 4];
      velmo::SiteClassSet1(s) = 2;
    }
  }
  if (missing) {
    for (long q = 1; q <= n; ++q)
      for (long run = 0; run < sites / 500; ++run) {
        const long start = 1 + static_cast<long>(rng() % static_cast<unsigned>(sites - 50));
        for (long s = start; s < start + 50; ++s) {
          velmo::Set1Matrix(s, q) = '?';
          velmo::SiteClassSet1(s) = 5;
        }
      }
  }
  velmo::RegionStart = 1;
  velmo::RegionEnd = static_cast<std::int32_t>(sites);
  velmo::RegionDiversitySum = 1;
}

void BM_PairwisePassAlone(benchmark::State& state) {
  Fill(state.range(0), state.range(1), state.range(2), false);
  for (auto _ : state) benchmark::DoNotOptimize(velmo::SumPairwiseDifferences(false, velmo::NumSites));
}
BENCHMARK(BM_PairwisePassAlone)->Args({2000, 50000, 5000})->Args({2000, 5000, 5000})->Args({1000, 20000, 20000})
    ->Unit(benchmark::kMillisecond);

void BM_ObservedMismatch(benchmark::State& state) {
  Fill(state.range(0), state.range(1), state.range(2), false);
  for (auto _ : state) velmo::ComputeObservedMismatchDistribution();
}
BENCHMARK(BM_ObservedMismatch)->Args({2000, 50000, 5000})->Args({2000, 5000, 5000})->Unit(benchmark::kMillisecond);

void BM_PairwiseDeletion(benchmark::State& state) {
  Fill(state.range(0), 20000, 2000, true);
  for (auto _ : state) {
    (void)velmo::ComputePiPairwiseDeletion();
    velmo::ComputePiAtIndividualSites();
  }
  state.counters["peak_rss_mb"] = PeakRss();
}
BENCHMARK(BM_PairwiseDeletion)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_SnCallsOfOneReport(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  velmo::SizeChangeThetaInitial = 1;
  velmo::SizeChangeThetaFinal = 10;
  velmo::BuildSnTableAxes(2);
  for (auto _ : state) {
    double sum = velmo::ComputeExpectedSegregatingSitesSn(0.6, n) + velmo::ComputeExpectedSegregatingSitesSn(0.6, 2);
    for (int i = 1; i <= 19; ++i) sum += velmo::ComputeExpectedSegregatingSitesSn(velmo::SnTimePoints[i], n);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SnCallsOfOneReport)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace
