// The dormant analyses, timed in one run on seeded data (ratios measured in the same run):
// - fragment search, 50 sequences, target 4: 20,000 flagged sites at most 2.4x 10,000 (vs_10000);
//   on 2,000 flagged sites at most 1/20 of the search written plainly, start by start (vs_plain).
// - mutational mode 2, 100 sequences x 1,000,000 sites: at most 2.2x the 500,000-site run
//   (vs_500000).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench_measures.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "dormant/fragments.hpp"
#include "dormant/mutational.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

FlaggedSites RandomFlagged(std::int32_t m, std::int32_t n) {
  std::mt19937 gen(17);
  FlaggedSites f;
  f.n = n;
  for (std::int32_t i = 1; i <= m; ++i) f.positions.push_back(i);
  f.codes.assign(static_cast<std::size_t>(m) * static_cast<std::size_t>(n), 0);
  for (std::int32_t s = 0; s < m; ++s)
    for (std::int32_t q = 1; q < n; ++q)
      if (gen() % 8 == 0) f.codes[static_cast<std::size_t>(q) * static_cast<std::size_t>(m) + static_cast<std::size_t>(s)] = 2;
  return f;
}

// The search as its description loops: each start counts the haplotypes afresh at every end.
std::int32_t PlainSearch(const FlaggedSites& f, std::int32_t target) {
  std::int32_t best = 0;
  for (std::int32_t start = 1; start <= f.Count(); ++start) {
    std::int32_t end = start - 1, h = 0;
    while (h <= target && end < f.Count()) h = CountHaplotypesInSiteWindow(f, start, ++end);
    best = std::max(best, end - start + (h <= target ? 1 : 0));
  }
  return best;
}

void BM_FragmentSearch(benchmark::State& state) {
  const FlaggedSites small = RandomFlagged(10000, 50), large = RandomFlagged(20000, 50), plain = RandomFlagged(2000, 50);
  for (auto _ : state) {
    double t0 = bench::CpuSeconds();
    benchmark::DoNotOptimize(FindMaxContiguousSegregatingSites(small, 4));
    const double t_small = bench::CpuSeconds() - t0;
    t0 = bench::CpuSeconds();
    benchmark::DoNotOptimize(FindMaxContiguousSegregatingSites(large, 4));
    const double t_large = bench::CpuSeconds() - t0;
    t0 = bench::CpuSeconds();
    benchmark::DoNotOptimize(FindMaxContiguousSegregatingSites(plain, 4));
    const double t_fast = bench::CpuSeconds() - t0;
    t0 = bench::CpuSeconds();
    benchmark::DoNotOptimize(PlainSearch(plain, 4));
    const double t_plain = bench::CpuSeconds() - t0;
    state.counters["vs_10000"] = t_large / t_small;
    state.counters["vs_plain"] = t_fast / t_plain;
  }
}
BENCHMARK(BM_FragmentSearch)->Iterations(1)->Unit(benchmark::kMillisecond);

// Two outgroups over `sites` sites of 100 sequences, two-variant sites one in ten.
double MutationalSeconds(std::int32_t sites) {
  ResetProgramState();
  const std::int32_t n = 100;
  std::mt19937 gen(5);
  Set1Matrix.ReDim(sites, n);
  Set2Matrix.ReDim(sites, 1);
  Set3Matrix.ReDim(sites, 1);
  Set1SequenceCount = n;
  Set2SequenceCount = Set3SequenceCount = 1;
  SiteClassSet1.ReDim(sites);
  SiteClassSet2.ReDim(sites);
  SiteCodonPosition.ReDim(sites);
  NumSites = sites;
  for (std::int32_t s = 1; s <= sites; ++s) {
    const char base = "ACGT"[gen() % 4], other = "ACGT"[(gen() % 3 + 1 + static_cast<unsigned>(base == 'A' ? 0 : 1)) % 4];
    const bool two = gen() % 10 == 0;
    for (std::int32_t q = 1; q <= n; ++q) Set1Matrix(s, q) = two && gen() % 4 == 0 ? other : base;
    Set1Matrix(s, 1) = base;
    if (two) Set1Matrix(s, 2) = other;
    SiteClassSet1(s) = two ? 2 : 0;
    Set2Matrix(s, 1) = base;
    Set3Matrix(s, 1) = gen() % 50 == 0 ? other : base;
  }
  RegionStart = 1;
  RegionEnd = sites;
  AnalysisOptionA = 3;
  AnalysisOptionB = 2;
  const double t0 = bench::CpuSeconds();
  BuildMutationalSiteMask();
  CountSubstitutionsTwoOutgroups();
  return bench::CpuSeconds() - t0;
}

void BM_MutationalTwoOutgroups(benchmark::State& state) {
  for (auto _ : state) {
    const double half = MutationalSeconds(500000), whole = MutationalSeconds(1000000);
    state.counters["vs_500000"] = whole / half;
  }
  ResetProgramState();
}
BENCHMARK(BM_MutationalTwoOutgroups)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmo
