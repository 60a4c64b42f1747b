// The statistics library's hot spots: haplotype grouping over long alignments and the
// Mann-Whitney test on samples of a long gene, each beside a baseline that touches the same data.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "data/analysed_sets.hpp"
#include "platform/array.hpp"
#include "stats/haplotypes.hpp"
#include "stats/mann_whitney.hpp"

namespace {

constexpr long kSites = 100000;

// n sequences x 100,000 sites, every site of class 1: sites 1 to 98,000 each carry a singleton in
// sequence 1 (the grouping as first described would compare almost to the end), and each of the
// last 2,000 sites a singleton in another sequence, so that every sequence is its own haplotype.
void PrepareSet(long n) {
  static long prepared = 0;
  if (prepared == n) return;
  prepared = n;
  velmo::Set1SequenceCount = static_cast<std::int32_t>(n);
  velmo::Set1Matrix.ReDim(kSites, n);
  velmo::SiteClassSet1.ReDim(kSites);
  velmo::SiteClassSet1.Fill(1);
  const char bases[] = "ACGT";
  for (long s = 1; s <= kSites; ++s) {
    char* column = velmo::Set1Matrix.Site(s);
    const char common = bases[s % 4], odd = bases[(s + 1) % 4];
    std::fill(column + 1, column + n + 1, common);
    const long tail = s - (kSites - 2000);
    column[tail <= 0 ? 1 : 1 + (tail - 1) * (n - 1) / 1999] = odd;
  }
}

void BM_HaplotypeDiversity(benchmark::State& state) {
  PrepareSet(state.range(0));
  for (auto _ : state) {
    std::int16_t h = 0;
    double variance = 0;
    benchmark::DoNotOptimize(velmo::ComputeHaplotypeDiversity(1, kSites, h, variance));
    if (h != (state.range(0) == 2000 ? 2000 : 2001)) state.SkipWithError("unexpected number of haplotypes");
  }
}
BENCHMARK(BM_HaplotypeDiversity)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// Baseline: one plain pass that sums every cell of the same matrix.
void BM_SumEveryCell(benchmark::State& state) {
  PrepareSet(state.range(0));
  const long n = state.range(0);
  for (auto _ : state) {
    std::uint64_t total = 0;
    for (long s = 1; s <= kSites; ++s) {
      const char* column = velmo::Set1Matrix.Site(s);
      for (long q = 1; q <= n; ++q) total += static_cast<unsigned char>(column[q]);
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_SumEveryCell)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// Two samples of 500,000 whole numbers from 1 to 50.
struct Samples {
  velmo::Array1<double> x{500000}, y{500000};
  Samples() {
    std::mt19937 rng(17);
    for (long i = 1; i <= 500000; ++i) {
      x[i] = 1 + static_cast<double>(rng() % 50);
      y[i] = 1 + static_cast<double>(rng() % 50);
    }
  }
};
const Samples& TwoSamples() {
  static const Samples s;
  return s;
}

void BM_MannWhitney(benchmark::State& state) {
  const Samples& s = TwoSamples();
  for (auto _ : state) {
    double u = 0;
    benchmark::DoNotOptimize(velmo::RunMannWhitneyUTest(s.x, s.y, u));
  }
}
BENCHMARK(BM_MannWhitney)->Unit(benchmark::kMillisecond);

// Baseline: std::sort of the 1,000,000 pooled doubles.
void BM_SortPooledDoubles(benchmark::State& state) {
  const Samples& s = TwoSamples();
  for (auto _ : state) {
    std::vector<double> pooled(s.x.vector().begin() + 1, s.x.vector().end());
    pooled.insert(pooled.end(), s.y.vector().begin() + 1, s.y.vector().end());
    std::sort(pooled.begin(), pooled.end());
    benchmark::DoNotOptimize(pooled.data());
  }
}
BENCHMARK(BM_SortPooledDoubles)->Unit(benchmark::kMillisecond);

}  // namespace
