// DNA polymorphism steps on an extracted set, timed in one run:
// - the pairwise steps (sampling variance of Pi and Pi with the Jukes and Cantor correction): 1,000
//   sequences x 100,000 sites of which 2,000 segregate, the same sequences reduced to their 2,000
//   segregating sites (the cost should follow the variable sites: at most 1.3x apart), and 2,000
//   sequences x 2,000 sites (quadratic in n: at most 4.5x the reduced case). The counter peak_rss_mb
//   is the process's peak resident memory after each case.
// - the sliding windows of Pi/Theta/S and of Tajima's D over 100 sequences x 1,000,000 sites, step
//   100, windows of 10,000 sites (9,901 windows) and of 100,000 sites (9,001 windows): a walk over
//   prefix sums takes about as long for both.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <random>

#include "analyses/polymorphism/pairwise.hpp"
#include "analyses/polymorphism/sliding_windows.hpp"
#include "analyses/polymorphism/tajima_critical.hpp"
#include "data/analysed_sets.hpp"
#include "data/run_state.hpp"
#include "shell/result_output.hpp"

namespace {

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// n sequences x sites, `segregating` of them (spread evenly) with a second base in a seeded random
// subset of the sequences; every other site invariable.
void PrepareSet(long n, long sites, long segregating) {
  std::mt19937 rng(12345);
  velmo::Set1SequenceCount = static_cast<std::int32_t>(n);
  velmo::Set1Matrix.ReDim(sites, n);
  velmo::SiteClassSet1.ReDim(sites);
  const char bases[] = "ACGT";
  const long every = sites / segregating;
  for (long s = 1; s <= sites; ++s) {
    char* column = velmo::Set1Matrix.Site(s);
    const char common = bases[s % 4], odd = bases[(s + 1) % 4];
    for (long q = 1; q <= n; ++q) column[q] = common;
    if (s % every == 0) {
      for (long q = 1; q <= n; ++q)
        if (rng() % 5 == 0) column[q] = odd;
      velmo::SiteClassSet1(s) = 2;
    }
  }
  velmo::RegionStart = 1;
  velmo::RegionEnd = static_cast<std::int32_t>(sites);
  velmo::NetSites = static_cast<std::int32_t>(sites);
}

void BM_PairwiseSteps(benchmark::State& state) {
  const long n = state.range(0), sites = state.range(1);
  PrepareSet(n, sites, 2000);
  for (auto _ : state) {
    velmo::result_output().SetText("");
    velmo::PairwisePass pass(true, velmo::NetSites);
    velmo::ComputePiSamplingVariance(pass);
    benchmark::DoNotOptimize(velmo::ComputePiJukesCantor(pass));
  }
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_PairwiseSteps)
    ->Args({1000, 2000})
    ->Args({1000, 100000})
    ->Args({2000, 2000})
    ->Unit(benchmark::kMillisecond);

// 1,000,000 sites of 100 sequences without gaps, every 20th site segregating.
void PrepareWindows() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  constexpr long kSites = 1000000;
  std::mt19937 rng(99);
  velmo::Set1SequenceCount = 100;
  velmo::SiteClassSet1.ReDim(kSites);
  velmo::SiteDiversitySet1.ReDim(kSites);
  for (long s = 1; s <= kSites; ++s) {
    if (s % 20 == 0) {
      velmo::SiteClassSet1(s) = static_cast<std::int16_t>(1 + rng() % 4);
      velmo::SiteDiversitySet1(s) = 0.02 + (rng() % 1000) / 2000.0;
    }
  }
  velmo::RegionStart = 1;
  velmo::RegionEnd = kSites;
  velmo::MinGridRows = 20;
  velmo::InitTajimaDCriticalTable();
}

void BM_SlidingWindowPiTheta(benchmark::State& state) {
  PrepareWindows();
  velmo::SlidingWindowLength = static_cast<std::int32_t>(state.range(0));
  velmo::SlidingWindowStep = 100;
  for (auto _ : state) {
    velmo::WriteSlidingWindowPiTheta();
    if (velmo::WindowTooBig != 0) state.SkipWithError("window failed");
  }
  state.counters["windows"] = velmo::GraphPointCount;
}
BENCHMARK(BM_SlidingWindowPiTheta)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SlidingWindowTajimaD(benchmark::State& state) {
  PrepareWindows();
  velmo::SlidingWindowLength = static_cast<std::int32_t>(state.range(0));
  velmo::SlidingWindowStep = 100;
  for (auto _ : state) {
    velmo::result_output().SetText("");
    velmo::WriteSlidingWindowTajimaD(false);
    if (velmo::AnalysisFailed != 0) state.SkipWithError("window failed");
  }
  state.counters["windows"] = velmo::GraphPointCount;
}
BENCHMARK(BM_SlidingWindowTajimaD)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
