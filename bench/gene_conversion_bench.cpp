// Gene conversion between two populations, timed in one run on seeded data. Two sets over 100,000
// sites, 1 % of them gap sites and 5,000 variable: a fifth of these carry a variant at 0.1 to 0.2
// in one set and at least 0.6 in the other, 500 are fixed differences, so that tracts,
// withdrawals and closings all occur.
// - (a) n1 = n2 = 500: tracts, weights, report text and site-grid rows, each pass with the
//   processor's caches emptied of the sets first (as a run finds them).
// - (b) n1 = n2 = 1,000 on the same site pattern: at most 2.3x (a) (vs_500).
// - (c) the (a) sets on their sites that do not hold one nucleotide in every sequence: (a) takes at
//   most 1.3x (c) (a_vs_c), the cost following those sites.
// - (d) memory: (b)'s peak resident growth over the extracted sets (stage_rss_mb, at most 24 MB;
//   one byte per sequence and site would take 200 MB).
// - (e) windows: n1 = n2 = 20 over 1,000,000 sites, 5 % gap sites in set 2, step 100, windows of
//   10,000 and 100,000 sites (at most 1.2x apart) in both gap modes, rows and graph data.
// - (f) the site grid filled offscreen with 200,000 rows: at most 2.2x 100,000 (vs_100000).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>

#include "analyses/ld/gene_conversion.hpp"
#include "bench_app.hpp"
#include "bench_measures.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/format.hpp"
#include "platform/ui/form.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/forms/output_forms.hpp"
#include "shell/result_output.hpp"

namespace velmo {
namespace {

// The site pattern: per site a kind, drawn once so that every sample size shares it.
enum class Kind : std::uint8_t { Plain, Gap, Rare, Fixed, Variant };
std::vector<Kind> SitePattern(long sites, long variable, double gap_rate) {
  std::mt19937 rng(22);
  std::vector<Kind> kinds(static_cast<std::size_t>(sites) + 1, Kind::Plain);
  std::vector<long> order;
  for (long s = 1; s <= sites; ++s) order.push_back(s);
  std::shuffle(order.begin(), order.end(), rng);
  const long gaps = static_cast<long>(gap_rate * static_cast<double>(sites));
  std::size_t at = 0;
  for (long k = 0; k < variable / 5; ++k) kinds[static_cast<std::size_t>(order[at++])] = Kind::Rare;
  for (long k = 0; k < 500 && variable > 0; ++k) kinds[static_cast<std::size_t>(order[at++])] = Kind::Fixed;
  for (long k = variable / 5 + 500; k < variable; ++k) kinds[static_cast<std::size_t>(order[at++])] = Kind::Variant;
  for (long k = 0; k < gaps; ++k) kinds[static_cast<std::size_t>(order[at++])] = Kind::Gap;
  return kinds;
}

// Fills set 1 (n1) and set 2 (n2) over the kinds; `keep` leaves out the plain sites.
void PrepareSets(long n1, long n2, const std::vector<Kind>& kinds, bool keep_plain = true, bool gaps_in_set2_only = false) {
  std::mt19937 rng(2026);
  const char bases[] = "ACGT";
  std::vector<long> sites_used;
  for (std::size_t s = 1; s < kinds.size(); ++s)
    if (keep_plain || kinds[s] != Kind::Plain) sites_used.push_back(static_cast<long>(s));
  const long sites = static_cast<long>(sites_used.size());
  Set1Matrix.ReDim(sites, n1);
  Set2Matrix.ReDim(sites, n2);
  // Rare variants are carried by a few sequences of each set more often, so that runs form.
  const auto carrier = [&](long n) { return 1 + static_cast<long>(rng() % static_cast<unsigned>(std::max(1L, n / 5))); };
  for (long i = 1; i <= sites; ++i) {
    const long s = sites_used[static_cast<std::size_t>(i - 1)];
    const Kind k = kinds[static_cast<std::size_t>(s)];
    const char base = bases[s % 4], other = bases[(s + 1) % 4];
    char* c1 = Set1Matrix.Site(i);
    char* c2 = Set2Matrix.Site(i);
    std::fill(c1 + 1, c1 + n1 + 1, base);
    std::fill(c2 + 1, c2 + n2 + 1, base);
    switch (k) {
      case Kind::Plain: break;
      case Kind::Gap:
        if (gaps_in_set2_only || rng() % 2 == 0)
          c2[1 + rng() % static_cast<unsigned>(n2)] = '-';
        else
          c1[1 + rng() % static_cast<unsigned>(n1)] = '-';
        break;
      case Kind::Fixed: std::fill(c2 + 1, c2 + n2 + 1, other); break;
      case Kind::Rare: {
        // 0.1 to 0.2 in one set, 0.6 or more in the other.
        const bool first_rare = rng() % 2 == 0;
        char* rare = first_rare ? c1 : c2;
        char* common = first_rare ? c2 : c1;
        const long nr = first_rare ? n1 : n2, nc = first_rare ? n2 : n1;
        const long r = std::max(1L, nr / 10 + static_cast<long>(rng() % static_cast<unsigned>(std::max(1L, nr / 10))));
        for (long q = 0; q < r; ++q) rare[std::min(nr, carrier(nr) + q)] = other;
        const long c = (6 * nc + 9) / 10 + static_cast<long>(rng() % static_cast<unsigned>(std::max(1L, nc / 5)));
        for (long q = 1; q <= std::min(nc, c); ++q) common[q] = other;
        break;
      }
      case Kind::Variant:
        for (long q = 1; q <= n1; ++q)
          if (rng() % 3 == 0) c1[q] = other;
        for (long q = 1; q <= n2; ++q)
          if (rng() % 3 == 0) c2[q] = other;
        break;
    }
  }
  NumSites = AnalysisNumSites = static_cast<std::int32_t>(sites);
  Set1SequenceCount = static_cast<std::int32_t>(n1);
  Set2SequenceCount = static_cast<std::int32_t>(n2);
  Array1<std::int16_t> unsettled(sites);
  for (long s = 1; s <= sites; ++s) unsettled(s) = 1;
  ClassifyRows(Set1Matrix, static_cast<std::int32_t>(n1), unsettled, 1, SiteClassSet1);
  ClassifyRows(Set2Matrix, static_cast<std::int32_t>(n2), unsettled, 1, SiteClassSet2);
  RegionStart = 1;
  RegionEnd = static_cast<std::int32_t>(sites);
  MinGridRows = 20;
  Set1Names.ReDim(n1);
  Set2Names.ReDim(n2);
}

// The whole computation over the analysed sets; the number of tracts.
std::size_t RunComputation() {
  const ConversionSets sets = AnalysedConversionSets();
  const ConversionSearch found = FindConversionTracts(sets);
  const std::vector<float> w = WeighConversionSites(sets, found, found.converted);
  ConversionReportInput in;
  in.first = sets.first;
  in.last = sets.last;
  in.n1 = sets.n1;
  in.n2 = sets.n2;
  in.tracts = found.tracts;
  for (const ConversionTract& t : found.tracts) in.tract_names.push_back(t.set == 1 ? "s" : "t");
  in.psi = PsiOverRegion(sets, w.data());
  benchmark::DoNotOptimize(FormatGeneConversionReport(in).size());
  benchmark::DoNotOptimize(InformativeSiteRows(sets, w.data()).size());
  return found.tracts.size();
}

std::map<std::string, double> best;  // best processor seconds by case

// A run finds the sets in memory, not in the processor's caches: each timed pass starts after
// 64 MB have been written elsewhere, so that sets of 5 and of 10 MB compare as they run.
void EvictCaches() {
  static std::vector<char> other(64u << 20);
  for (std::size_t i = 0; i < other.size(); i += 64) other[i] = static_cast<char>(other[i] + 1);
  benchmark::DoNotOptimize(other.data());
}

void BM_GeneConversion(benchmark::State& state) {
  const long n = state.range(0);
  const bool reduced = state.range(1) == 1;
  PrepareSets(n, n, SitePattern(100000, 5000, 0.01), !reduced);
  const std::string key = std::to_string(n) + (reduced ? "c" : "");
  double& b = best.try_emplace(key, 1e9).first->second;
  std::size_t tracts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EvictCaches();
    state.ResumeTiming();
    const double t0 = bench::CpuSeconds();
    tracts = RunComputation();
    b = std::min(b, bench::CpuSeconds() - t0);
  }
  state.counters["tracts"] = static_cast<double>(tracts);
  state.counters["sites"] = AnalysisNumSites;
  if (key == "1000" && best.count("500")) state.counters["vs_500"] = b / best["500"];
  if (key == "500" && best.count("500c")) state.counters["a_vs_c"] = b / best["500c"];
}
BENCHMARK(BM_GeneConversion)->Args({500, 1})->Args({500, 0})->Args({1000, 0})->Unit(benchmark::kMillisecond);

void BM_GeneConversionMemory(benchmark::State& state) {
  PrepareSets(1000, 1000, SitePattern(100000, 5000, 0.01));
  double growth = 0;
  for (auto _ : state) {
    (void)bench::ResetPeakResident();
    const double before = bench::ResidentBytes();
    benchmark::DoNotOptimize(RunComputation());
    growth = bench::PeakResidentBytes() - before;
  }
  state.counters["stage_rss_mb"] = growth / (1024.0 * 1024.0);
}
BENCHMARK(BM_GeneConversionMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GeneConversionWindows(benchmark::State& state) {
  static bool prepared = false;
  if (!prepared) {
    PrepareSets(20, 20, SitePattern(1000000, 20000, 0.05), true, true);
    IdentifyGeneConversionTracts();
    ComputeGeneConversionPsi();
    prepared = true;
  }
  SlidingWindowLength = static_cast<std::int32_t>(state.range(0));
  SlidingWindowStep = 100;
  WindowCountsGapSites = static_cast<std::int16_t>(state.range(1));
  for (auto _ : state) {
    WriteSlidingWindowPsi();
    if (BetweenSetsWindowTooBig != 0) state.SkipWithError("window failed");
  }
  state.counters["windows"] = GraphPointCount;
}
BENCHMARK(BM_GeneConversionWindows)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_GeneConversionSiteGrid(benchmark::State& state) {
  bench::App(true);
  MinGridRows = 20;
  std::vector<std::vector<std::string>> rows;
  for (long k = 1; k <= state.range(0); ++k) rows.push_back({FormatText(CStr(k * 3), "@@@@@"), "0.33333"});
  ResultGrid g = MakeWindowTable(3000, {"Site", "Psi"}, {1500, 1200}, rows);
  g.fixed_cols = 1;
  g.fixed_alignment = {3, -1};
  g.col_alignment = {3, 3};
  double& b = best.try_emplace("grid" + std::to_string(state.range(0)), 1e9).first->second;
  for (auto _ : state) {
    AnalysisCode = 1006;
    const double t0 = bench::CpuSeconds();
    result_output().SetGrid(g);
    QApplication::processEvents();
    b = std::min(b, bench::CpuSeconds() - t0);
    state.PauseTiming();
    ui::The<Form10>().Unload();
    QApplication::processEvents();
    ui::CollectUnloadedForms();
    state.ResumeTiming();
  }
  state.counters["cpu_ms"] = b * 1e3;
  if (state.range(0) == 200000 && best.count("grid100000")) state.counters["vs_100000"] = b / best["grid100000"];
}
BENCHMARK(BM_GeneConversionSiteGrid)->Arg(100000)->Arg(200000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmo
