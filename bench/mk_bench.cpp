// The McDonald and Kreitman test, Qt-free, from the extracted sets and their site summaries to
// the finished text (option 1411), on seeded alignments of two species: 90 % of the sites coding;
// of the codons 3 % with one change, 1 % with three or four codons, 1 % fixed differences and
// 0.5 % with a gap. Targets:
// - 3,000,000 sites at most 2.2x the time of 1,500,000 (50 + 10 sequences); 100 + 20 sequences at
//   most 2.2x 50 + 10;
// - within 10x of one bare pass that reads every cell of both sets once;
// - the table at N = 2,000,000 at most 2.2x its time at N = 1,000,000;
// - peak resident memory (peak_rss_MB) at most 24 bytes a site beyond the sets and summaries.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>

#include "analyses/neutrality/mk_report.hpp"
#include "analyses/neutrality/mk_table.hpp"
#include "bench_measures.hpp"
#include "bench_passes.hpp"
#include "codon/codon_set_state.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "data/site_classes.hpp"
#include "platform/state.hpp"
#include "seqsets/site_summaries.hpp"

namespace {

using namespace velmo;

void PrepareSpecies(long n1, long n2, long sites) {
  static std::array<long, 3> prepared{};
  if (prepared == std::array<long, 3>{n1, n2, sites}) return;
  ResetProgramState();
  std::mt19937 gen(1014);
  auto pick = [&](int k) { return static_cast<int>(gen() % static_cast<unsigned>(k)); };
  NumSites = static_cast<std::int32_t>(sites);
  AnalysisNumSites = NumSites;
  SetGeneticCode(1);
  SiteClass.ReDim(sites);
  Set1Matrix.ReDim(sites, n1);
  Set2Matrix.ReDim(sites, n2);
  SiteCodonPosition.ReDim(sites);
  auto fill = [&](long s, char base1, char base2) {
    for (long q = 1; q <= n1; ++q) Set1Matrix(s, q) = base1;
    for (long q = 1; q <= n2; ++q) Set2Matrix(s, q) = base2;
  };
  long s = 1;
  while (s <= sites) {
    if (pick(10) == 0 || s + 2 > sites) {  // a noncoding site, now and then polymorphic
      const char b = "TCAG"[pick(4)];
      fill(s, b, b);
      if (pick(20) == 0) Set1Matrix(s, 1 + pick(static_cast<int>(n1))) = "TCAG"[pick(4)];
      ++s;
      continue;
    }
    const int kind = pick(200);  // 0-5 one change, 6-7 several codons, 8-9 fixed, 10 a gap
    int codon = 1 + pick(64);
    while (AminoAcidOfCodon[codon] == '*') codon = 1 + pick(64);
    const auto text = CodonTextOfIndex(codon);
    for (int p = 0; p < 3; ++p) {
      fill(s + p, text[static_cast<std::size_t>(p)], text[static_cast<std::size_t>(p)]);
      SiteCodonPosition[s + p] = static_cast<std::int16_t>(p + 1);
    }
    if (kind <= 5) {
      Set1Matrix(s + 2, 1 + pick(static_cast<int>(n1))) = "TCAG"[pick(4)];
    } else if (kind <= 7) {
      for (int v = 0; v < 3; ++v) Set1Matrix(s + pick(3), 1 + pick(static_cast<int>(n1))) = "TCAG"[pick(4)];
    } else if (kind <= 9) {
      const char other = text[0] == 'A' ? 'G' : 'A';
      for (long q = 1; q <= n2; ++q) Set2Matrix(s, q) = other;
    } else if (kind == 10) {
      Set2Matrix(s + 1, 1) = '-';
    }
    s += 3;
  }
  Set1SequenceCount = static_cast<std::int32_t>(n1);
  Set2SequenceCount = static_cast<std::int32_t>(n2);
  ClassifyRows(Set1Matrix, Set1SequenceCount, SiteClass, 1, SiteClassSet1);
  ClassifyRows(Set2Matrix, Set2SequenceCount, SiteClass, 1, SiteClassSet2);
  DiversityOfRows(Set1Matrix, Set1SequenceCount, SiteClassSet1, SiteDiversitySet1);
  DiversityOfRows(Set2Matrix, Set2SequenceCount, SiteClassSet2, SiteDiversitySet2);
  ComputeSiteDivergenceBetweenSets();
  FileGeneticCode[FileSlot()] = 1;
  RegionStart = 1;
  RegionEnd = NumSites;
  AnalysisCode = 1014;
  prepared = {n1, n2, sites};
}

void BM_McDonaldKreitman(benchmark::State& state) {
  PrepareSpecies(state.range(0), state.range(1), state.range(2));
  for (auto _ : state) {
    AnalysisFailed = 0;
    ReportMcDonaldKreitmanTest(1, 2, MkCountingModeFor(1411));
  }
  state.counters["peak_rss_MB"] = bench::PeakResidentBytes() / 1048576.0;
}
BENCHMARK(BM_McDonaldKreitman)
    ->Args({50, 10, 1500000})
    ->Args({50, 10, 3000000})
    ->Args({100, 20, 1500000})
    ->Unit(benchmark::kMillisecond);

// The bare pass: every cell of both sets read once.
void BM_McDonaldKreitmanBarePass(benchmark::State& state) {
  PrepareSpecies(50, 10, 1500000);
  for (auto _ : state) {
    auto counts = bench::CountCellsOfBothSets();
    benchmark::DoNotOptimize(counts);
  }
}
BENCHMARK(BM_McDonaldKreitmanBarePass)->Unit(benchmark::kMillisecond);

void BM_McDonaldKreitmanTable(benchmark::State& state) {
  const auto quarter = static_cast<std::int32_t>(state.range(0) / 4);
  for (auto _ : state) ReportMcDonaldKreitmanTable(quarter - 7, quarter + 11, quarter + 5, quarter - 9, true);
}
BENCHMARK(BM_McDonaldKreitmanTable)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond);

}  // namespace
