// The multi-domain overview and the concatenation's append, timed in one run. Each benchmark
// alternates the timed work with its yardstick in every iteration and reports the medians of
// processor time (the machine is shared) and their ratios as counters:
// - 100 sequences x 1,000,000 sites (50,000 segregating), the whole overview (rows, summary, text
//   copy) with 1,000 domains of 1,000 sites and with 2,000 domains of 500 sites over the same
//   sites. vs_pass: the 1,000-domain overview against one pass computing S and k from the cells of
//   the same sites (target <= 3); d2000_vs_d1000: the 2,000-domain overview against the
//   1,000-domain one (target <= 1.2); vs_summary_pass: against a pass that only adds up the
//   per-site diversities the extraction has already worked out (no target; for comparison);
//   BM_MultiDomainOverviewAlone/2000 and /1000 run one of the two overviews alone, for profiling
//   (perf record -g): what the first costs more than the second is the domains' own cost;
// - 2,000 sequences x 20,000 sites, 10 domains, every row distinct: vs_pass, the haplotypes of the
//   domains against one pass reading the domain sites of every row (target <= 2);
// - appending 50 files of 1,000 x 5,000: vs_copy, against copying the same cells once into rows
//   allocated at their final length (target <= 3); rss_growth_mb, the growth of the resident size
//   over the appends alone, against limit_mb, the concatenated rows plus one file plus 32 MB.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "bench_measures.hpp"
#include "bench_passes.hpp"

#include "analyses/neutrality/multi_domain.hpp"
#include "data/analysed_sets.hpp"
#include "data/cell_lanes.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "export/concatenation.hpp"
#include "export/generator_state.hpp"
#include "platform/recording_host.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/result_output.hpp"

namespace {

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

velmo::RecordingHost& Quiet() {
  static velmo::RecordingHost host;
  host.events.clear();
  return host;
}

// n x sites in set 1, one segregating site in 20 (seeded), classes and diversities summarised.
void Prepare(std::int32_t n, long sites, bool distinct_rows) {
  static std::tuple<std::int32_t, long, bool> prepared{0, 0, false};
  if (prepared == std::make_tuple(n, sites, distinct_rows)) return;
  prepared = {n, sites, distinct_rows};
  std::mt19937 rng(3312);
  const char bases[] = "ACGT";
  velmo::NumSites = static_cast<std::int32_t>(sites);
  velmo::Set1SequenceCount = velmo::AnalysisSampleSize = n;
  velmo::Set1Matrix.ReDim(sites, n);
  for (long s = 1; s <= sites; ++s) {
    char* column = velmo::Set1Matrix.Site(s);
    const char common = bases[s % 4];
    for (std::int32_t q = 1; q <= n; ++q) column[q] = common;
    if (distinct_rows || s % 20 == 0)
      for (std::int32_t q = 1; q <= n; ++q)
        if (rng() % 2 == 0) column[q] = bases[(s + 1) % 4];
  }
  velmo::Array1<std::int16_t> unsettled;
  unsettled.ReDim(sites);
  for (long s = 1; s <= sites; ++s) unsettled(s) = 1;
  velmo::Set1Names.ReDim(n);
  for (std::int32_t q = 1; q <= n; ++q) velmo::Set1Names[q] = 's' + std::to_string(q);
  velmo::ClassifyRows(velmo::Set1Matrix, n, unsettled, 1, velmo::SiteClassSet1);
  velmo::DiversityOfRows(velmo::Set1Matrix, n, velmo::SiteClassSet1, velmo::SiteDiversitySet1);
  velmo::SiteCodonPosition.ReDim(sites);
  velmo::RegionStart = 1;
  velmo::RegionEnd = static_cast<std::int32_t>(sites);
  velmo::MinGridRows = 20;
}

// `count` domains of consecutive sites covering 1..sites.
void Domains(long count, long sites) {
  velmo::DomainSets.ReDim(count);
  const long per = sites / count;
  for (long d = 1; d <= count; ++d) {
    velmo::CharacterSet& c = velmo::DomainSets(d);
    c.Name = 'd' + std::to_string(d);
    c.Sites.ReDim(per);
    for (long i = 1; i <= per; ++i) c.Sites(i) = static_cast<std::int32_t>((d - 1) * per + i);
  }
}

// One overview run of `domains` domains, its processor time.
double TimedOverview(benchmark::State& state, long domains) {
  state.PauseTiming();
  Domains(domains, 1000000);
  velmo::result_output().Clear();
  state.ResumeTiming();
  const double t0 = velmo::bench::CpuSeconds();
  velmo::ComputeDomainOverview();
  return velmo::bench::CpuSeconds() - t0;
}

void BM_MultiDomainOverview(benchmark::State& state) {
  (void)Quiet();
  Prepare(100, 1000000, false);
  std::vector<double> d1000, d2000, pass, summary;
  for (auto _ : state) {
    d1000.push_back(TimedOverview(state, 1000));
    d2000.push_back(TimedOverview(state, 2000));
    double t0 = velmo::bench::CpuSeconds();
    benchmark::DoNotOptimize(velmo::bench::SegregatingSitesAndDiversityFromCells());
    pass.push_back(velmo::bench::CpuSeconds() - t0);
    t0 = velmo::bench::CpuSeconds();
    long s_count = 0;
    double k = 0;
    for (long s = 1; s <= 1000000; ++s) {
      const double d = velmo::SiteDiversitySet1(s);
      s_count += d > 0;
      k += d;
    }
    benchmark::DoNotOptimize(s_count);
    benchmark::DoNotOptimize(k);
    summary.push_back(velmo::bench::CpuSeconds() - t0);
  }
  using velmo::bench::MedianOf;
  state.counters["d1000_ms"] = MedianOf(d1000) * 1e3;
  state.counters["d2000_ms"] = MedianOf(d2000) * 1e3;
  state.counters["pass_ms"] = MedianOf(pass) * 1e3;
  state.counters["vs_pass"] = MedianOf(d1000) / MedianOf(pass);
  state.counters["d2000_vs_d1000"] = MedianOf(d2000) / MedianOf(d1000);
  state.counters["vs_summary_pass"] = MedianOf(d1000) / MedianOf(summary);
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_MultiDomainOverview)->Iterations(9)->Unit(benchmark::kMillisecond);

// One overview of the same sites alone, 2,000 or 1,000 domains, for profiling (perf record -g):
// the difference of the two profiles is the domains' own cost. No yardstick, no ratio.
void BM_MultiDomainOverviewAlone(benchmark::State& state) {
  (void)Quiet();
  Prepare(100, 1000000, false);
  std::vector<double> run;
  for (auto _ : state) run.push_back(TimedOverview(state, state.range(0)));
  state.counters["run_ms"] = velmo::bench::MedianOf(run) * 1e3;
}
BENCHMARK(BM_MultiDomainOverviewAlone)->Arg(2000)->Arg(1000)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_DomainHaplotypes(benchmark::State& state) {
  (void)Quiet();
  Prepare(2000, 20000, true);
  Domains(10, 20000);
  velmo::ClassifyDomainSites();
  std::vector<double> run, pass;
  for (auto _ : state) {
    double t0 = velmo::bench::CpuSeconds();
    for (std::int16_t d = 1; d <= 10; ++d) {
      std::int16_t h = 0;
      double v = 0;
      benchmark::DoNotOptimize(velmo::ComputeDomainHaplotypeDiversity(d, h, v));
    }
    run.push_back(velmo::bench::CpuSeconds() - t0);
    t0 = velmo::bench::CpuSeconds();
    long sum = 0;
    for (long s = 1; s <= 20000; ++s) {
      const char* column = std::as_const(velmo::Set1Matrix).Site(s);
      for (std::int32_t q = 1; q <= 2000; ++q) sum += column[q];
    }
    benchmark::DoNotOptimize(sum);
    pass.push_back(velmo::bench::CpuSeconds() - t0);
  }
  using velmo::bench::MedianOf;
  state.counters["run_ms"] = MedianOf(run) * 1e3;
  state.counters["pass_ms"] = MedianOf(pass) * 1e3;
  state.counters["vs_pass"] = MedianOf(run) / MedianOf(pass);
}
BENCHMARK(BM_DomainHaplotypes)->Iterations(30)->Unit(benchmark::kMillisecond);

// The 50 appends of one 1,000 x 5,000 file into fresh rows, as the dialog makes them.
constexpr int kConcatFiles = 50;
constexpr std::int32_t kConcatRows = 1000;
constexpr long kConcatSites = 5000;

// False when an append failed (its message is in the quiet host's events).
bool AppendFiftyFiles() {
  velmo::ResetConcatenation();
  // New rows: assigning empty rows would keep the length the last run reserved.
  velmo::Generated.GeneratedRows = std::vector<std::string>(kConcatRows + 1);
  velmo::NetSites = 0;
  for (int f = 1; f <= kConcatFiles; ++f) {
    velmo::Concatenation().input_path = "/d/f" + std::to_string(f) + ".fas";
    if (!velmo::AppendDataFileToConcatenation(f)) return false;
  }
  return true;
}

// The yardstick: the same cells of the 50 files, already in memory, copied once into rows
// allocated at their final length, one block each as the concatenation's rows are. Squares of 16
// sites by 16 rows are read a site's run of rows at a time and turned over in vector registers,
// 256 sites of a band of 16 rows at once, so that a page of a row is written 256 bytes at a time
// rather than 16. The edges of the matrix go cell by cell.
void CopyCellsOnce() {
  const std::size_t width = static_cast<std::size_t>(kConcatFiles) * kConcatSites;
  std::vector<std::unique_ptr<char[]>> rows(kConcatRows + 1);
  for (std::int32_t q = 1; q <= kConcatRows; ++q) rows[static_cast<std::size_t>(q)].reset(new char[width]);
  const velmo::SiteMatrix<char>& m = velmo::Set1Matrix;
  constexpr int k = velmo::kCellLanes;
  constexpr long kTile = 16 * k;
  const auto cell = [&rows](std::int32_t q, std::size_t at) -> char& { return rows[static_cast<std::size_t>(q)][at]; };
  for (int f = 0; f < kConcatFiles; ++f) {
    const std::size_t at = static_cast<std::size_t>(f) * kConcatSites;
    const long whole = kConcatSites / k * k;  // sites in whole squares
    for (long t0 = 1; t0 <= whole; t0 += kTile) {
      const long t1 = std::min(whole + 1, t0 + kTile);
      std::int32_t q0 = 1;
      for (; q0 + k - 1 <= kConcatRows; q0 += k)
        for (long s0 = t0; s0 < t1; s0 += k) {
          velmo::CellVector v[k];
          for (int i = 0; i < k; ++i) std::memcpy(&v[i], m.Site(s0 + i) + q0, sizeof v[i]);
          velmo::TurnCellSquare(v);
          for (int r = 0; r < k; ++r)
            std::memcpy(&cell(q0 + r, at + static_cast<std::size_t>(s0 - 1)), &v[r], sizeof v[r]);
        }
      for (std::int32_t q = q0; q <= kConcatRows; ++q)
        for (long s = t0; s < t1; ++s) cell(q, at + static_cast<std::size_t>(s - 1)) = m.Site(s)[q];
    }
    for (long s = whole + 1; s <= kConcatSites; ++s)
      for (std::int32_t q = 1; q <= kConcatRows; ++q) cell(q, at + static_cast<std::size_t>(s - 1)) = m.Site(s)[q];
  }
  benchmark::DoNotOptimize(rows.data());
  benchmark::ClobberMemory();
}

void BM_ConcatenationAppend(benchmark::State& state) {
  velmo::RecordingHost& host = Quiet();
  Prepare(kConcatRows, kConcatSites, false);
  std::vector<double> run, copy;
  for (auto _ : state) {
    double t0 = velmo::bench::CpuSeconds();
    if (!AppendFiftyFiles()) {
      const auto shown = host.Messages();
      state.SkipWithError(("an append failed: " + (shown.empty() ? std::string() : shown.back().text)).c_str());
      return;
    }
    run.push_back(velmo::bench::CpuSeconds() - t0);
    t0 = velmo::bench::CpuSeconds();
    CopyCellsOnce();
    copy.push_back(velmo::bench::CpuSeconds() - t0);
  }
  using velmo::bench::MedianOf;
  state.counters["run_ms"] = MedianOf(run) * 1e3;
  state.counters["copy_ms"] = MedianOf(copy) * 1e3;
  state.counters["vs_copy"] = MedianOf(run) / MedianOf(copy);
  // Memory: the growth of the resident size over the 50 appends alone, from fresh rows and with
  // freed memory given back to the system first, against the concatenated rows plus one file's
  // cells plus 32 MB.
  velmo::ResetConcatenation();
  velmo::Generated.GeneratedRows = std::vector<std::string>();
  if (velmo::bench::ResetPeakResident()) {
    const double before = velmo::bench::ResidentBytes();
    (void)AppendFiftyFiles();
    const double mb = 1024.0 * 1024.0;
    state.counters["rss_growth_mb"] = (velmo::bench::PeakResidentBytes() - before) / mb;
    const double file = static_cast<double>(kConcatRows) * kConcatSites;
    state.counters["limit_mb"] = (file * kConcatFiles + file) / mb + 32.0;
  }
  velmo::ResetConcatenation();
  velmo::Generated.GeneratedRows = std::vector<std::string>();
}
BENCHMARK(BM_ConcatenationAppend)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
