// The coalescent simulations, all cases in one run (processor time, bench_measures.hpp):
// - (a) the generator alone: as many uniforms as run (b) draws (counted first with a counting
//   source that hands on the generator's values).
// - (b) Tajima's D, 10,000 replicates, n 50, theta 10, 95 %, through the driver with its limits and
//   report: target b_over_a <= 5. (c) the number of haplotypes, same inputs: c_over_a <= 8.
//   (d) (b) with n 100: d_over_b <= 2.5.
// - (e) ZnS, n 50, theta 20 against theta 10: e_ratio <= 4.5 (quadratic in S).
// - (f) intermediate recombination, n 50, theta 10, R 10 over 2,000 sites, 10,000 replicates of
//   Tajima's D: f_seconds and f_events (coalescences and recombinations).
// - the peak resident memory of 50,000 replicates of n 500 at 95 % beyond the resident size before
//   the run: peak_extra_mb, within the tails, genealogy and matrix plus 8 MB.
// By hand (scrm cannot run here): (b) at most `scrm 50 10000 -t 10 > /dev/null`, (f) at most
// `scrm 50 10000 -t 10 -r 10 2000 > /dev/null`.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_measures.hpp"
#include "coalescent/coalescent_run.hpp"
#include "coalescent/coalescent_state.hpp"
#include "coalescent/recombination.hpp"
#include "coalescent/uniform_random.hpp"

namespace {

using velmo::bench::CpuSeconds;

velmo::CoalescentRunRequest Request(std::int32_t code, std::int32_t n, double theta, std::int32_t replicates) {
  velmo::CoalescentRunRequest q;
  q.statistic_code = code;
  q.n = n;
  q.theta = theta;
  q.replicates = replicates;
  q.seed = 12345;
  return q;
}

double Timed(const velmo::CoalescentRunRequest& q) {
  const double t0 = CpuSeconds();
  benchmark::DoNotOptimize(velmo::RunCoalescentSimulation(q));
  return CpuSeconds() - t0;
}

void BM_CoalescentSimulations(benchmark::State& state) {
  for (auto _ : state) {
    const velmo::CoalescentRunRequest b = Request(velmo::kCoalTajimaD, 50, 10, 10000);
    long long draws = 0;
    velmo::SetUniformDrawHook([&draws](std::int32_t& seed) {
      ++draws;
      return velmo::CoalescentGenerator().Draw(seed);
    });
    (void)velmo::RunCoalescentSimulation(b);
    velmo::SetUniformDrawHook({});
    std::int32_t seed = -1;
    double t0 = CpuSeconds();
    double sink = 0;
    for (long long i = 0; i < draws; ++i) sink += velmo::DrawUniformRandom(seed);
    benchmark::DoNotOptimize(sink);
    const double a = CpuSeconds() - t0;
    const double tb = Timed(b);
    const double tc = Timed(Request(velmo::kCoalHaplotypes, 50, 10, 10000));
    const double td = Timed(Request(velmo::kCoalTajimaD, 100, 10, 10000));
    const double e10 = Timed(Request(velmo::kCoalZnS, 50, 10, 2000));
    const double e20 = Timed(Request(velmo::kCoalZnS, 50, 20, 2000));
    velmo::CoalescentRunRequest f = Request(velmo::kCoalTajimaD, 50, 10, 10000);
    f.recombination_mode = velmo::kCoalIntermediate;
    f.r = 10;
    f.sites = 2000;
    const double tf = Timed(f);
    velmo::RecombinationCounts counts;
    velmo::CoalMatrix m;
    std::int32_t s = -12345;
    for (int i = 0; i < 10000; ++i) {
      (void)velmo::RunRecombinationCoalescent(2000, 10, 0, 50, 10, s, m, &counts);
      s = 1;
    }
    velmo::bench::ResetPeakResident();
    const double before = velmo::bench::ResidentBytes();
    (void)Timed(Request(velmo::kCoalTajimaD, 500, 10, 50000));
    const double peak = velmo::bench::PeakResidentBytes();

    state.counters["a_seconds"] = a;
    state.counters["b_over_a"] = tb / a;
    state.counters["c_over_a"] = tc / a;
    state.counters["d_over_b"] = td / tb;
    state.counters["e_ratio"] = e20 / e10;
    state.counters["f_seconds"] = tf;
    state.counters["f_events"] = static_cast<double>(counts.coalescences + counts.recombinations);
    state.counters["peak_extra_mb"] = (peak - before) / 1048576.0;
  }
}
BENCHMARK(BM_CoalescentSimulations)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
