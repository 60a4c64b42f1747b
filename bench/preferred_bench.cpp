// Preferred and unpreferred synonymous substitutions, the Qt-free run from extracted sets, on
// seeded gap-free alignments of 1,000,000 coding sites whose polymorphic codons hold one two-variant
// site (a synonymous third position half the time), with an outgroup (and a distant outgroup)
// equal to sequence 1 outside the changes. Run every case in one process
// (--benchmark_filter=Pref; --benchmark_repetitions=N pools the iterations of all repetitions):
// BM_PrefTargets, which runs last, prints each target's ratio of median processor times and
// records it as a counter:
// - one outgroup, 200 sequences, 2 % polymorphic codons, noncoding off: the walks, the test and the
//   report text at most 1.0x ClassifySitesSet1 on the same set (vs_classify);
// - 4 % polymorphic codons at most 1.6x the 2 % case (vs_2pc); 400 sequences at most 1.6x 200
//   (vs_200); the two-outgroup design at most 1.3x the one-outgroup run (vs_one; ClassifySitesSet1
//   and both designs take turns in one loop on the first data);
// - 200,000 change rows to row texts at most 2.2x 100,000 (rows_200k_vs_100k; the two sizes
//   take turns in blocks in one loop);
// - memory (bytes_per_row): beyond the extracted sets at most 200 bytes per change row.
// ClassifySitesSet1 reads every cell here: the working alignment's classes mark every site as
// varying (other sequences of the file vary everywhere), so no site is settled in advance.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "analyses/preferred/pref_grids.hpp"
#include "analyses/preferred/pref_report.hpp"
#include "analyses/preferred/pref_state.hpp"
#include "analyses/preferred/pref_walks.hpp"
#include "data/analysed_sets.hpp"
#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "data/site_classes.hpp"
#include "platform/state.hpp"
#include "seqsets/site_summaries.hpp"

#include "bench_measures.hpp"

namespace {

using namespace velmo;

constexpr long kSites = 1000000;

void Prepare(long sequences, int percent_polymorphic) {
  static std::pair<long, int> prepared{};
  if (prepared == std::pair<long, int>{sequences, percent_polymorphic}) return;
  ResetProgramState();
  std::mt19937 gen(2929);
  auto pick = [&](int k) { return static_cast<int>(gen() % static_cast<unsigned>(k)); };
  Set1Matrix.ReDim(kSites, sequences);
  Set2Matrix.ReDim(kSites, 1);
  Set3Matrix.ReDim(kSites, 1);
  SiteCodonPosition.ReDim(kSites);
  for (long s = 1; s + 2 <= kSites; s += 3) {
    const int codon = 1 + pick(64);
    const bool polymorphic = pick(100) < percent_polymorphic;
    const int p = polymorphic ? (pick(2) == 0 ? 2 : pick(2)) : -1;
    const char other = "TCAG"[pick(4)];
    const auto text = CodonTextOfIndex(codon);
    for (int k = 0; k < 3; ++k) {
      SiteCodonPosition[s + k] = static_cast<std::int16_t>(k + 1);
      const char base = text[static_cast<std::size_t>(k)];
      char* cells = Set1Matrix.Site(s + k);
      for (long q = 1; q <= sequences; ++q) cells[q] = k == p && q % 5 == 0 && other != base ? other : base;
      Set2Matrix(s + k, 1) = Set3Matrix(s + k, 1) = base;
    }
  }
  for (long s = kSites - kSites % 3 + 1; s <= kSites; ++s)
    for (long q = 1; q <= sequences; ++q) Set1Matrix(s, q) = Set2Matrix(s, 1) = Set3Matrix(s, 1) = 'A';
  NumSites = AnalysisNumSites = RegionEnd = static_cast<std::int32_t>(kSites);
  RegionStart = 1;
  Set1SequenceCount = static_cast<std::int32_t>(sequences);
  Set2SequenceCount = Set3SequenceCount = 1;
  Set1Names.ReDim(sequences);
  Set2Names.ReDim(1);
  Set3Names.ReDim(1);
  SiteClass.ReDim(kSites);
  SiteClass.Fill(1);
  FileGeneticCode(1) = 1;
  CodonPreferenceTables = std::make_shared<GCPrefUnPref>();
  CurrentCodonPreferenceTable = CodonPreferenceTables->GiveMeTables(1);
  ClassifySitesSet1();
  prepared = {sequences, percent_polymorphic};
}

std::map<std::string, double> g_ms;  // median processor milliseconds of each case

double Median(std::vector<double> t) {
  if (t.empty()) return 0;
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// Every timed call of every repetition, by case.
std::map<std::string, std::vector<double>>& Samples() {
  static std::map<std::string, std::vector<double>> samples;
  return samples;
}

template <class F>
void TimeOnce(const std::string& name, F&& f) {
  const double t0 = bench::CpuSeconds();
  f();
  Samples()[name].push_back(bench::CpuSeconds() - t0);
}

// The case's figure: the median over its timed calls so far, also shown as a counter.
void Publish(benchmark::State& state, const std::string& name, const std::string& counter) {
  g_ms[name] = Median(Samples()[name]) * 1e3;
  state.counters[counter] = g_ms[name];
}

void RunDesign(std::int16_t design) {
  AnalysisOptionB = design;
  PrefCodons.PrefNoncodingRequested = 0;
  PrefCodons.frequency_grid = SetupPrefFrequencyGrid();
  std::string text;
  if (design == 1) {
    AnalysePrefCodonsOneOutgroup();
    text = PrefCodonsReportOneOutgroup() + WriteUnprefVsPrefMannWhitney(Set1SequenceCount - 1);
  } else {
    AnalysePrefCodonsTwoOutgroups();
    text = PrefCodonsReportTwoOutgroups() + WriteUnprefVsPrefMannWhitney(Set1SequenceCount);
  }
  benchmark::DoNotOptimize(text);
}

// On the first data set, ClassifySitesSet1 and both designs take turns within one loop, so that
// vs_classify and vs_one compare calls that met the same load of the machine.
void BM_PrefFirstData(benchmark::State& state) {
  Prepare(200, 2);
  for (auto _ : state) {
    TimeOnce("classify", [] { ClassifySitesSet1(); });
    TimeOnce("run_200_2_1", [] { RunDesign(1); });
    TimeOnce("run_200_2_2", [] { RunDesign(2); });
  }
  Publish(state, "classify", "classify_ms");
  Publish(state, "run_200_2_1", "one_outgroup_ms");
  Publish(state, "run_200_2_2", "two_outgroups_ms");
  state.counters["rows"] = static_cast<double>(PrefCodons.change_rows.size());
}
BENCHMARK(BM_PrefFirstData)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 4 % polymorphic codons, and 400 sequences, with one outgroup (against the first data's run).
void BM_PrefRun(benchmark::State& state) {
  const long n = state.range(0);
  const int percent = static_cast<int>(state.range(1));
  Prepare(n, percent);
  const std::string name = "run_" + std::to_string(n) + "_" + std::to_string(percent) + "_1";
  for (auto _ : state) TimeOnce(name, [] { RunDesign(1); });
  Publish(state, name, "cpu_ms");
  state.counters["rows"] = static_cast<double>(PrefCodons.change_rows.size());
}
BENCHMARK(BM_PrefRun)->Args({200, 4})->Args({400, 2})->Unit(benchmark::kMillisecond);

std::vector<PrefChangeRow> ChangeRows(long rows) {
  std::vector<PrefChangeRow> all;
  PrefChangeRow row;
  row.ancestral = {'C', 'T', 'G'};
  row.derived = {'C', 'T', 'A'};
  row.ancestral_amino_acid = row.derived_amino_acid = 'L';
  row.change_class = kPrefPrefToUnpref;
  row.frequency = 0.25f;
  for (long r = 0; r < rows; ++r) {
    row.sites = {static_cast<std::int32_t>(3 * r + 1), static_cast<std::int32_t>(3 * r + 2),
                 static_cast<std::int32_t>(3 * r + 3)};
    all.push_back(row);
  }
  return all;
}

// The two sizes take turns in blocks within one loop, so that both meet the same load of the
// machine. Each block starts with one build that is not timed: the heap then holds what a build of
// that size leaves, as when the same run is repeated, rather than what the other size left (a
// 200,000-row build after a 100,000-row one would time the mapping of fresh pages, which the
// 100,000-row build after it never does).
void BM_PrefRowTexts(benchmark::State& state) {
  PrefCodons = {};
  bench::ResetPeakResident();
  const double before = bench::PeakResidentBytes();
  std::array<std::vector<PrefChangeRow>, 2> rows = {ChangeRows(100000), ChangeRows(200000)};
  state.counters["bytes_per_row"] = (bench::PeakResidentBytes() - before) / 300000.0;
  static std::array<std::vector<double>, 2> t;  // every repetition's timed builds
  constexpr int kTimedPerBlock = 4;
  for (auto _ : state) {
    for (std::size_t k = 0; k < 2; ++k) {
      std::swap(PrefCodons.change_rows, rows[k]);
      for (int i = 0; i <= kTimedPerBlock; ++i) {
        const double t0 = bench::CpuSeconds();
        {
          ResultGrid g = BuildPrefChangesGrid();
          benchmark::DoNotOptimize(g);
        }
        if (i > 0) t[k].push_back(bench::CpuSeconds() - t0);
      }
      std::swap(PrefCodons.change_rows, rows[k]);
    }
  }
  g_ms["rows_100000"] = Median(t[0]) * 1e3;
  g_ms["rows_200000"] = Median(t[1]) * 1e3;
  state.counters["ms_100k"] = g_ms["rows_100000"];
  state.counters["ms_200k"] = g_ms["rows_200000"];
}
BENCHMARK(BM_PrefRowTexts)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_PrefTargets(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(g_ms.size());
  auto ratio = [](const std::string& a, const std::string& b) { return g_ms[b] > 0 ? g_ms[a] / g_ms[b] : 0.0; };
  const struct {
    const char* name;
    double value;
    double target;
  } figures[] = {
      {"vs_classify", ratio("run_200_2_1", "classify"), 1.0},
      {"vs_2pc", ratio("run_200_4_1", "run_200_2_1"), 1.6},
      {"vs_200", ratio("run_400_2_1", "run_200_2_1"), 1.6},
      {"vs_one", ratio("run_200_2_2", "run_200_2_1"), 1.3},
      {"rows_200k_vs_100k", ratio("rows_200000", "rows_100000"), 2.2},
  };
  for (const auto& f : figures) {
    state.counters[f.name] = f.value;
    if (f.value > 0)
      std::printf("%-18s %6.3f  target <= %.1f  %s\n", f.name, f.value, f.target, f.value <= f.target ? "met" : "MISSED");
    else
      std::printf("%-18s not measured (run every BM_Pref case in one process)\n", f.name);
  }
}
BENCHMARK(BM_PrefTargets)->Iterations(1)->Repetitions(1);

}  // namespace
