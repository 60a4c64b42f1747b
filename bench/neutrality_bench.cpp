// Fu and Li's tests and Fay and Wu's H on extracted sets, timed in one run:
// - without an outgroup, 100 sequences x 1,000,000 sites (50,000 segregating, 5,000 of them with
//   three or four states, 1% gap columns): the region count, and the D*/F* window walk (rows and
//   graph data) with step 100 and windows of 10,000 sites (9,901 windows) and of 100,000 sites
//   (9,001 windows). The second walk should take at most 1.2x the first (a rescanning walk takes
//   about 9x); 2,000,000 sites of the same make-up at most 2.2x the 1,000,000-site case.
// - with an outgroup (one more row), D, F and H: the same two ratios, and the region count with
//   200 ingroup sequences at most 2.2x that with 100.
// The counter peak_rss_mb is the process's peak resident memory after each case; the per-site
// tables add at most 100 bytes per region site beside the set matrices.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <random>

#include "analyses/neutrality/fu_li_critical.hpp"
#include "analyses/neutrality/fu_li_tests.hpp"
#include "analyses/neutrality/outgroup_tests.hpp"
#include "data/analysed_sets.hpp"
#include "data/run_state.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/result_output.hpp"

namespace {

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The classes and diversities of set 1 from its rows, as the set extraction leaves them.
void Summarise(std::int32_t n, long sites) {
  velmo::Array1<std::int16_t> unsettled;
  unsettled.ReDim(sites);
  for (long s = 1; s <= sites; ++s) unsettled(s) = 1;
  velmo::ClassifyRows(velmo::Set1Matrix, n, unsettled, 1, velmo::SiteClassSet1);
  velmo::DiversityOfRows(velmo::Set1Matrix, n, velmo::SiteClassSet1, velmo::SiteDiversitySet1);
}

// n sequences (and an outgroup in set 2) x sites: per 1,000,000 sites 50,000 segregating sites
// (every tenth of them with three or four states) and 10,000 gap columns, seeded.
void Prepare(std::int32_t n, long sites) {
  static std::pair<std::int32_t, long> prepared{0, 0};
  if (prepared == std::make_pair(n, sites)) return;
  prepared = {n, sites};
  std::mt19937 rng(2020);
  const char bases[] = "ACGT";
  velmo::Set1SequenceCount = n;
  velmo::AnalysisSampleSize = n;
  velmo::Set1Matrix.ReDim(sites, n);
  velmo::Set2SequenceCount = 1;
  velmo::Set2Matrix.ReDim(sites, 1);
  velmo::SiteClassSet2.ReDim(sites);
  for (long s = 1; s <= sites; ++s) {
    char* column = velmo::Set1Matrix.Site(s);
    const char common = bases[s % 4];
    for (std::int32_t q = 1; q <= n; ++q) column[q] = common;
    velmo::Set2Matrix(s, 1) = common;
    if (s % 20 == 0) {
      const int states = s % 200 == 0 ? 3 + static_cast<int>(rng() % 2) : 2;
      for (std::int32_t q = 1; q <= n; ++q)
        if (rng() % 4 == 0) column[q] = bases[(s + 1 + rng() % (states - 1)) % 4];
      column[1 + rng() % n] = bases[(s + 1) % 4];
    } else if (s % 100 == 7) {
      column[1 + rng() % n] = '-';
    }
  }
  Summarise(n, sites);
  velmo::AnalysisNumSites = static_cast<std::int32_t>(sites);
  velmo::RegionStart = 1;
  velmo::RegionEnd = static_cast<std::int32_t>(sites);
  velmo::MinGridRows = 20;
  velmo::UseSegregatingSites = 0;
  velmo::WindowCountsGapSites = 1;  // windows of whole sites: 9,901 and 9,001 of them
  velmo::InitFuLiCriticalTables();
}

void BM_FuLiStarRegion(benchmark::State& state) {
  Prepare(100, state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(velmo::CountFuLiStarRegion());
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_FuLiStarRegion)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond);

void BM_FuLiStarWindows(benchmark::State& state) {
  Prepare(100, state.range(1));
  velmo::SlidingWindowLength = static_cast<std::int32_t>(state.range(0));
  velmo::SlidingWindowStep = 100;
  const velmo::FuLiStarConstants c = velmo::ComputeFuLiStarConstants(100);
  for (auto _ : state) velmo::RunFuLiStarSlidingWindow(c);
  state.counters["windows"] = velmo::GraphPointCount;
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_FuLiStarWindows)
    ->Args({10000, 1000000})
    ->Args({100000, 1000000})
    ->Args({10000, 2000000})
    ->Unit(benchmark::kMillisecond);

void BM_OutgroupRegion(benchmark::State& state) {
  Prepare(static_cast<std::int32_t>(state.range(0)), 1000000);
  for (auto _ : state) {
    velmo::AmbiguousOutgroupSites.clear();
    velmo::AmbiguousOutgroupListClosed = 0;
    benchmark::DoNotOptimize(velmo::CountOutgroupRegion());
    velmo::AmbiguousOutgroupListClosed = 1;
    benchmark::DoNotOptimize(velmo::ComputeFayWuH());
  }
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_OutgroupRegion)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_OutgroupWindows(benchmark::State& state) {
  Prepare(100, state.range(1));
  velmo::AmbiguousOutgroupListClosed = 1;
  (void)velmo::ComputeFayWuH();  // the flags of the run
  velmo::SlidingWindowLength = static_cast<std::int32_t>(state.range(0));
  velmo::SlidingWindowStep = 100;
  const velmo::OutgroupTestConstants k = velmo::ComputeOutgroupTestConstants(100);
  for (auto _ : state) velmo::RunFuLiOutgroupSlidingWindow(k.a_n, k.u_d, k.v_d, k.u_f, k.v_f);
  state.counters["windows"] = velmo::GraphPointCount;
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_OutgroupWindows)
    ->Args({10000, 1000000})
    ->Args({100000, 1000000})
    ->Args({10000, 2000000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
