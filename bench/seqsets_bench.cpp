// Extraction of the analysed sets and the recomputation after an inclusion change, on a random
// alignment of 1,000 sequences (about 2 % variable sites, a few gaps); set A has 500 members, 50 of
// them excluded, set B 500 members (or 250 each for the pair-count comparison).
// Targets, read from one run:
//   (a) all included: at most 3x a memcpy of the same bytes into a fresh buffer; peak RSS grows by
//       at most one working matrix plus 10 %;
//   (c) two sets with classes, diversities and divergence: 500 members each at most 2.2x the time
//       at 250 (the pairwise loop would take 4x);
//   (b) one set with its summaries and (d) the recomputation after excluding one sequence: 100,000
//       sites at most 2.2x the time at 50,000.
// (d) runs the codon step too; with no coding region it walks the sites once.
// seqsets_move: Define Sequence Sets offscreen, "Select All" under the List of All Sequences, then
// ">>": 20,000 sequences at most 2.5x the time of 10,000.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/sequence_sets.hpp"
#include "data/site_classes.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/forms/define_sets_form.hpp"
#include "seqsets/inclusion.hpp"
#include "seqsets/site_summaries.hpp"

namespace {

using namespace velmo;

RecordingHost& Quiet() {
  static RecordingHost host;
  host.events.clear();
  return host;
}

void AddSet(const char* name, long first, long count) {
  PoblacionSecuencias s;
  s.nombrePop(name);
  s.activePop(1);
  for (long k = 0; k < count; ++k) s.secuenciaPop(s.max() + 1, static_cast<std::int32_t>(first + k));
  const long i = SequenceSets.Upper() + 1;
  SequenceSets.ReDimPreserve(i);
  SequenceSets(i) = s;
}

// The open file: 1,000 sequences of `sites` sites; sets A (1..members, every tenth excluded) and
// B (501..500 + members).
void Prepare(long sites, long members) {
  static long prepared_sites = 0, prepared_members = 0;
  if (prepared_sites == sites && prepared_members == members) return;
  (void)Quiet();
  ResetProgramState();
  const long n = 1000;
  std::mt19937 gen(2026);
  FileNumSequences = static_cast<std::int16_t>(n);
  NumSites = static_cast<std::int32_t>(sites);
  FileSequenceMatrix.ReDim(sites, n);
  FileSequenceNames.ReDim(n);
  SequenceIncluded.ReDim(n);
  const char bases[] = "ACGT";
  for (long s = 1; s <= sites; ++s) {
    char* cells = FileSequenceMatrix.Site(s);
    const char ref = bases[gen() % 4];
    const bool variable = gen() % 50 == 0;
    for (long q = 1; q <= n; ++q) cells[q] = variable && gen() % 4 == 0 ? bases[gen() % 4] : ref;
    if (gen() % 1000 == 0) cells[1 + gen() % n] = '-';
  }
  for (long q = 1; q <= n; ++q) {
    FileSequenceNames(q) = "seq" + std::to_string(q);
    SequenceIncluded(q) = true;
  }
  NumSequences = static_cast<std::int32_t>(n);
  GapExclusionMode(1) = 1;
  ClassifySites();
  FileSiteClass = SiteClass;
  SiteDiversity.ReDim(sites);
  ComputeSiteDiversity();
  SiteCodonPosition.ReDim(sites);
  Array1<bool> flags = SequenceIncluded;
  for (long q = 10; q <= members; q += 10) flags(q) = false;  // 50 of set A's 500
  (void)ApplyInclusion(flags, 1, 0);
  AddSet("A", 1, members);
  AddSet("B", 501, members);
  prepared_sites = sites;
  prepared_members = members;
}

void Report(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_MemcpyBaseline(benchmark::State& state) {
  Prepare(state.range(0), 500);
  const std::size_t bytes = static_cast<std::size_t>(NumSites + 1) * static_cast<std::size_t>(NumSequences + 1);
  for (auto _ : state) {
    auto buffer = std::make_unique<char[]>(bytes);
    std::memcpy(buffer.get(), SequenceMatrix.Site(0), bytes);
    benchmark::DoNotOptimize(buffer.get());
  }
  Report(state);
}

void BM_ExtractAllIncluded(benchmark::State& state) {
  Prepare(state.range(0), 500);
  for (auto _ : state) {
    ExtractSequenceSetForAnalysis(0);
    benchmark::DoNotOptimize(Set1Matrix.Site(0));
  }
  Report(state);
}

void BM_ExtractOneSet(benchmark::State& state) {
  Prepare(state.range(0), 500);
  for (auto _ : state) {
    ExtractSequenceSetForAnalysis(1);
    benchmark::DoNotOptimize(SiteDiversitySet1.data());
  }
  Report(state);
}

void BM_ExtractTwoSets(benchmark::State& state) {
  Prepare(100000, state.range(0));
  ChosenSet1 = 1;
  ChosenSet2 = 2;
  for (auto _ : state) {
    ExtractTwoSequenceSets();
    ClassifySitesSet1();
    ClassifySitesSet2();
    ComputeSiteDiversitySet1();
    ComputeSiteDiversitySet2();
    ComputeSiteDivergenceBetweenSets();
    benchmark::DoNotOptimize(SiteDivergence.data());
  }
  Report(state);
}

void BM_RecomputeAfterExclusion(benchmark::State& state) {
  Prepare(state.range(0), 500);
  Array1<bool> flags = SequenceIncluded;
  for (auto _ : state) {
    flags(777) = !flags(777);
    (void)ApplyInclusion(flags, 1, 0);
    benchmark::DoNotOptimize(SiteClass.data());
  }
  Report(state);
}

BENCHMARK(BM_MemcpyBaseline)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractAllIncluded)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractOneSet)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractTwoSets)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputeAfterExclusion)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- seqsets_move

void BM_MoveAllSequences(benchmark::State& state) {
  static std::unique_ptr<QApplication> app = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "velmo_bench";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
  }();
  (void)Quiet();
  const long n = state.range(0);
  std::vector<std::string> names(static_cast<std::size_t>(n + 1));
  for (long k = 1; k <= n; ++k) names[static_cast<std::size_t>(k)] = "sequence " + std::to_string(k);
  for (auto _ : state) {
    state.PauseTiming();
    GeneFlowOpt1& f = ui::The<GeneFlowOpt1>();
    (void)f.tPop(names, Array1<PoblacionSecuencias>(0), 1161);
    state.ResumeTiming();
    (void)f.Option1.UserClick();
    (void)f.Command1.UserClick();
    state.PauseTiming();
    f.Unload();
    ui::CollectUnloadedForms();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MoveAllSequences)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
