// DNA divergence between populations, timed in one run (seeded, gap-free unless stated):
// - the Jukes-Cantor stage, the whole report with variances: (a) n1 = n2 = 500 over 20,000 sites of
//   which 2,000 vary; (b) n1 = n2 = 1,000 on the same sites, at most 4.5x (a) (quadratic; the
//   literal covariances alone would take 8x); (c) the (a) sets on their 2,000 variable sites alone,
//   which (a) exceeds by at most 1.3x, the cost following the variable sites.
// - memory: n1 = n2 = 4,000 over 2,000 sites of which 500 vary; the counter stage_rss_mb is the
//   peak resident growth of the stage over the extracted sets (at most 16 MB; three matrices would
//   take 192 MB).
// - the sliding window: n1 = n2 = 20 over 1,000,000 sites, 5 % of them gap sites in set 2, step
//   100, windows of 10,000 and of 100,000 sites (at most 1.2x apart) in both gap modes, and
//   2,000,000 sites with windows of 10,000 (twice the windows, at most 2.2x).
// - the table of polymorphic sites and fixed differences: 100 sequences and an outgroup over
//   1,000,000 sites with about 100,000 rows, the row list of all sites and of the first 500,000
//   (at most 2.2x), and the grid's cells from the rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "analyses/divergence/divergence_report.hpp"
#include "analyses/divergence/divergence_window.hpp"
#include "analyses/divergence/polymorphic_fixed_table.hpp"
#include "bench_measures.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/result_output.hpp"

namespace {

using velmo::Array1;
using velmo::SiteMatrix;

// Two sets over `sites` sites, `variable` of them (spread evenly) with a second base in a seeded
// subset of each set; set 2 gets gap sites at the rate given. Classes, diversities and the
// divergence follow from the rows.
void PrepareSets(long n1, long n2, long sites, long variable, double gap_rate = 0) {
  std::mt19937 rng(2026);
  const char bases[] = "ACGT";
  const long every = variable > 0 ? sites / variable : sites + 1;
  const auto fill = [&](SiteMatrix<char>& m, long n, bool gaps) {
    m.ReDim(sites, n);
    for (long s = 1; s <= sites; ++s) {
      char* column = m.Site(s);
      for (long q = 1; q <= n; ++q) column[q] = bases[s % 4];
      if (s % every == 0)
        for (long q = 1; q <= n; ++q)
          if (rng() % 4 == 0) column[q] = bases[(s + 1) % 4];
      if (gaps && static_cast<double>(rng() % 10000) < gap_rate * 10000) column[1 + rng() % n] = '-';
    }
  };
  fill(velmo::Set1Matrix, n1, false);
  fill(velmo::Set2Matrix, n2, gap_rate > 0);
  velmo::NumSites = velmo::AnalysisNumSites = static_cast<std::int32_t>(sites);
  velmo::Set1SequenceCount = static_cast<std::int32_t>(n1);
  velmo::Set2SequenceCount = static_cast<std::int32_t>(n2);
  Array1<std::int16_t> unsettled(sites);
  for (long s = 1; s <= sites; ++s) unsettled(s) = 1;
  velmo::ClassifyRows(velmo::Set1Matrix, static_cast<std::int32_t>(n1), unsettled, 1, velmo::SiteClassSet1);
  velmo::ClassifyRows(velmo::Set2Matrix, static_cast<std::int32_t>(n2), unsettled, 1, velmo::SiteClassSet2);
  velmo::DiversityOfRows(velmo::Set1Matrix, static_cast<std::int32_t>(n1), velmo::SiteClassSet1, velmo::SiteDiversitySet1);
  velmo::DiversityOfRows(velmo::Set2Matrix, static_cast<std::int32_t>(n2), velmo::SiteClassSet2, velmo::SiteDiversitySet2);
  velmo::ComputeSiteDivergenceBetweenSets();
  velmo::RegionStart = 1;
  velmo::RegionEnd = static_cast<std::int32_t>(sites);
  velmo::MinGridRows = 20;
}

void BM_JukesCantorReport(benchmark::State& state) {
  PrepareSets(state.range(0), state.range(0), state.range(1), 2000);
  velmo::AnalysisOptionB = 1;
  velmo::AnalysisSubMode = 0;
  for (auto _ : state) {
    velmo::AnalysisFailed = 0;
    velmo::ReportDnaDivergenceBetweenPopulations(1, 2);
    if (velmo::AnalysisFailed != 0 || velmo::RunOutcome != 0) state.SkipWithError("report failed");
  }
}
BENCHMARK(BM_JukesCantorReport)->Args({500, 20000})->Args({1000, 20000})->Args({500, 2000})->Unit(benchmark::kMillisecond);

void BM_JukesCantorMemory(benchmark::State& state) {
  PrepareSets(4000, 4000, 2000, 500);
  velmo::AnalysisOptionB = 1;
  velmo::AnalysisSubMode = 0;
  double growth = 0;
  for (auto _ : state) {
    (void)velmo::bench::ResetPeakResident();
    const double before = velmo::bench::ResidentBytes();
    velmo::ReportDnaDivergenceBetweenPopulations(1, 2);
    growth = velmo::bench::PeakResidentBytes() - before;
  }
  state.counters["stage_rss_mb"] = growth / (1024.0 * 1024.0);
}
BENCHMARK(BM_JukesCantorMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DivergenceWindows(benchmark::State& state) {
  static long prepared = 0;
  const long sites = state.range(1);
  if (prepared != sites) {
    PrepareSets(20, 20, sites, sites / 50, 0.05);
    prepared = sites;
  }
  velmo::SlidingWindowLength = static_cast<std::int32_t>(state.range(0));
  velmo::SlidingWindowStep = 100;
  velmo::WindowCountsGapSites = static_cast<std::int16_t>(state.range(2));
  for (auto _ : state) {
    velmo::ShowDivergenceSlidingWindow();
    if (velmo::BetweenSetsWindowTooBig != 0) state.SkipWithError("window failed");
  }
  state.counters["windows"] = velmo::GraphPointCount;
}
BENCHMARK(BM_DivergenceWindows)
    ->Args({10000, 1000000, 0})
    ->Args({100000, 1000000, 0})
    ->Args({10000, 1000000, 1})
    ->Args({100000, 1000000, 1})
    ->Args({10000, 2000000, 0})
    ->Unit(benchmark::kMillisecond);

void BM_PolymorphicFixedRows(benchmark::State& state) {
  static bool prepared = false;
  if (!prepared) {
    PrepareSets(100, 1, 1000000, 90000);
    prepared = true;
  }
  velmo::RegionEnd = static_cast<std::int32_t>(state.range(0));
  std::size_t rows = 0;
  for (auto _ : state) rows = velmo::ListPolymorphicAndFixedSites(1, 2, 0).size();
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_PolymorphicFixedRows)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PolymorphicFixedGrid(benchmark::State& state) {
  std::vector<velmo::SubstitutionRow> rows;
  for (std::int32_t k = 0; k < state.range(0); ++k) rows.push_back({k * 10 + 1, velmo::kPolymorphicRow});
  for (auto _ : state) benchmark::DoNotOptimize(velmo::PolymorphicFixedGrid(rows).rows);
}
BENCHMARK(BM_PolymorphicFixedGrid)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
