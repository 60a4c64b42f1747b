// The codon labels and classes are rebuilt after every open and every change of coding regions,
// genetic code, included sequences, gap settings or positions. Worst case for the classification:
// every site coding, every codon polymorphic with 2 to 6 distinct codons, 1 % of codons with a gap
// in one sequence. Baseline: one pass over the same matrix that counts A, C, G and T per site.
// Targets: within 3x of the baseline, and linear in sequences and in sites.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <cstdint>
#include <random>

#include "codon/codon_labels.hpp"
#include "codon/codon_site_classes.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/site_classes.hpp"
#include "platform/state.hpp"

namespace {

using namespace velmo;

// Fills the working alignment once per shape.
void Prepare(long sequences, long sites) {
  static long prepared_sequences = 0, prepared_sites = 0;
  if (prepared_sequences == sequences && prepared_sites == sites) return;
  ResetProgramState();
  std::mt19937 gen(12345);
  NumSequences = static_cast<std::int32_t>(sequences);
  NumSites = static_cast<std::int32_t>(sites);
  SequenceMatrix.ReDim(sites, sequences);
  SiteCodonPosition.ReDim(sites);
  std::array<FixedText<3>, 6> codons;
  for (long first = 1; first + 2 <= sites; first += 3) {
    const int k = std::uniform_int_distribution<int>(2, 6)(gen);
    for (int i = 0; i < k; ++i) codons[static_cast<std::size_t>(i)] = CodonTextOfIndex(std::uniform_int_distribution<int>(1, 64)(gen));
    for (long q = 1; q <= sequences; ++q) {
      const auto& c = codons[static_cast<std::size_t>(q <= k ? q - 1 : std::uniform_int_distribution<int>(0, k - 1)(gen))];
      for (int p = 0; p < 3; ++p) SequenceMatrix(first + p, q) = c[static_cast<std::size_t>(p)];
    }
    if (std::uniform_int_distribution<int>(0, 99)(gen) == 0)
      SequenceMatrix(first + 1, std::uniform_int_distribution<long>(1, sequences)(gen)) = '-';
    for (int p = 0; p < 3; ++p) SiteCodonPosition[first + p] = static_cast<std::int16_t>(p + 1);
  }
  SiteClass.ReDim(sites);
  for (long s = 1; s <= sites; ++s) SiteClass[s] = ClassifySiteColumn(SequenceMatrix.Site(s), SiteRows(NumSequences));
  FileCodingRegionsDefined[FileSlot()] = 1;
  FileGeneticCode[FileSlot()] = 1;
  prepared_sequences = sequences;
  prepared_sites = sites;
}

void Report(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["matrix_MB"] = static_cast<double>(state.range(0)) * static_cast<double>(state.range(1)) / 1e6;
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_CountBasesBaseline(benchmark::State& state) {
  Prepare(state.range(0), state.range(1));
  for (auto _ : state) {
    std::array<long, 4> total{};
    for (long s = 1; s <= NumSites; ++s) {
      const char* cells = SequenceMatrix.Site(s);
      long a = 0, c = 0, g = 0, t = 0;
      for (long q = 1; q <= NumSequences; ++q) {
        a += cells[q] == 'A';
        c += cells[q] == 'C';
        g += cells[q] == 'G';
        t += cells[q] == 'T';
      }
      total[0] += a, total[1] += c, total[2] += g, total[3] += t;
    }
    benchmark::DoNotOptimize(total);
  }
  Report(state);
}

void BM_CodonLabelsAndClasses(benchmark::State& state) {
  Prepare(state.range(0), state.range(1));
  for (auto _ : state) {
    BuildSiteCodonLabels(0);
    RefreshCodonSiteClasses(0);
    benchmark::DoNotOptimize(CodonSiteClass.data());
  }
  state.counters["codons_classified"] = static_cast<double>(CodonsClassified);
  Report(state);
}

#define VELMO_CODON_SHAPES ->Args({1000, 150000})->Args({2000, 150000})->Args({1000, 300000})
BENCHMARK(BM_CountBasesBaseline) VELMO_CODON_SHAPES->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CodonLabelsAndClasses) VELMO_CODON_SHAPES->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
