// Synonymous and nonsynonymous substitutions, Qt-free steps from an extracted set, on seeded
// gap-free alignments of two exons of 1,500 codons around a 3,000-site intron, 20 % of codons and
// 10 % of intron sites polymorphic. Targets:
// - code 8 (site count, pair differences with the noncoding count, and the preparation they call):
//   800 sequences at most 4.4x the time of 400; 3,000 more invariable codons at most 1.2x; at least
//   20x faster than the plain loops (one pathway call per pair and codon) on 100 sequences;
// - the two-set preparation (sets of 2,000 and 500) and the one-set preparation (2,000): doubling
//   the sets at most 2.2x, each within 3x of a pass that counts A, C, G and T per site;
// - the file rows of 1,000 sequences within 3x of writing the same bytes with one std::ofstream
//   (vs_baseline, processor time);
// - memory: code 8 with 200 polymorphic codons at 2,000 and 4,000 sequences (peak_rss_MB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "codon/codon_pathways.hpp"
#include "codon/codon_reading.hpp"
#include "codon/codon_site_classes.hpp"
#include "codon/codon_walk.hpp"
#include "data/genetic_code.hpp"
#include "codon/site_syn_nonsyn.hpp"
#include "codon/synonymous.hpp"
#include "analyses/synonymous/synonymous_report.hpp"
#include "codon/report_blocks.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/site_classes.hpp"
#include "platform/output_file.hpp"
#include "platform/state.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/site_summaries.hpp"

#include "bench_files.hpp"
#include "bench_measures.hpp"
#include "bench_passes.hpp"

namespace {

using namespace velmo;

// The alignment as set 1 (all included) or as sets 1 and 2 (the first n1 rows, then the others).
void Prepare(long sequences, long extra_codons, long polymorphic_codons = -1) {
  static std::array<long, 3> prepared{};
  if (prepared == std::array<long, 3>{sequences, extra_codons, polymorphic_codons}) return;
  ResetProgramState();
  std::mt19937 gen(4242);
  auto pick = [&](int k) { return static_cast<int>(gen() % static_cast<unsigned>(k)); };
  const long exon = 1500, intron = 3000;
  const long sites = 3 * (2 * exon + extra_codons) + intron;
  NumSequences = static_cast<std::int32_t>(sequences);
  NumSites = static_cast<std::int32_t>(sites);
  SequenceMatrix.ReDim(sites, sequences);
  SiteCodonPosition.ReDim(sites);
  long s = 1, codon_number = 0;
  auto codon = [&](bool invariable) {
    const bool polymorphic =
        !invariable && (polymorphic_codons >= 0 ? codon_number < polymorphic_codons : pick(5) == 0);
    ++codon_number;
    std::array<int, 3> variants{1 + pick(64), 1 + pick(64), 1 + pick(64)};
    for (long q = 1; q <= sequences; ++q) {
      const auto text = CodonTextOfIndex(polymorphic ? variants[static_cast<std::size_t>(pick(3))] : variants[0]);
      for (int p = 0; p < 3; ++p) SequenceMatrix(s + p, q) = text[static_cast<std::size_t>(p)];
    }
    for (int p = 0; p < 3; ++p) SiteCodonPosition[s + p] = static_cast<std::int16_t>(p + 1);
    s += 3;
  };
  for (long k = 0; k < exon; ++k) codon(false);
  for (long k = 0; k < intron; ++k, ++s) {
    const char base = "TCAG"[pick(4)], other = "TCAG"[pick(4)];
    const bool polymorphic = pick(10) == 0;
    for (long q = 1; q <= sequences; ++q) SequenceMatrix(s, q) = polymorphic && pick(3) == 0 ? other : base;
  }
  for (long k = 0; k < exon + extra_codons; ++k) codon(k >= exon);
  FileSequenceMatrix = SequenceMatrix;
  SiteClass.ReDim(sites);
  for (long site = 1; site <= sites; ++site) SiteClass[site] = ClassifySiteColumn(SequenceMatrix.Site(site), SiteRows(NumSequences));
  SequenceNames.ReDim(sequences);
  for (long q = 1; q <= sequences; ++q) SequenceNames[q] = "seq" + std::to_string(q);
  FileCodingRegionsDefined[FileSlot()] = 1;
  FileGeneticCode[FileSlot()] = 1;
  AnalysisNumSites = NumSites;
  RegionStart = 1;
  RegionEnd = NumSites;
  RefreshCodonSiteClasses(0);
  ChosenSet1 = 0;
  ExtractSequenceSetForAnalysis(0);
  prepared = {sequences, extra_codons, polymorphic_codons};
}

void Code8() {
  ClearSynonymousResults();
  ComputeSynonymousSitesPerSequence();
  CountSynonymousPairwiseDifferences();
  IncludeNoncodingRegions = 1;
  CountNoncodingPairwiseDifferences();
}

void Report(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_Code8(benchmark::State& state) {
  Prepare(state.range(0), state.range(1));
  for (auto _ : state) Code8();
  Report(state);
}
BENCHMARK(BM_Code8)->Args({400, 0})->Args({800, 0})->Args({400, 3000})->Unit(benchmark::kMillisecond);

// The plain loops on 100 sequences: every pair at every polymorphic codon through the pathways.
void BM_Code8PlainLoops(benchmark::State& state) {
  Prepare(100, 0);
  for (auto _ : state) {
    double total = 0;
    WalkCodons(
        SiteCodonPosition, RegionStart, RegionEnd,
        [&](const CodonSites& sites, std::int32_t) {
          bool skip = true;
          for (int p = 1; p <= 3; ++p) {
            if (SiteClassSet1[sites[p]] == 5) return true;
            if (SiteClassSet1[sites[p]] != 0) skip = false;
          }
          if (skip) return true;
          for (std::int32_t i = 1; i < Set1SequenceCount; ++i)
            for (std::int32_t j = i + 1; j <= Set1SequenceCount; ++j) {
              const std::string a = ExtractCodonString(sites, i), b = ExtractCodonString(sites, j);
              if (a != b) total += CodonPairSynonymousDifferences(a, GetCodonIndex(a), b, CountCodonDifferences(a, b));
            }
          return true;
        },
        [](std::int32_t) {});
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_Code8PlainLoops)->Unit(benchmark::kMillisecond);

void BM_Code8Fast100(benchmark::State& state) {
  Prepare(100, 0);
  for (auto _ : state) Code8();
}
BENCHMARK(BM_Code8Fast100)->Unit(benchmark::kMillisecond);

void PrepareTwoSets(long n1, long n2) {
  Prepare(n1 + n2, 0);
  static std::array<long, 2> done{};
  if (done == std::array<long, 2>{n1, n2}) return;
  Set1Matrix.ReDim(NumSites, n1);
  Set2Matrix.ReDim(NumSites, n2);
  for (long site = 1; site <= NumSites; ++site)
    for (long q = 1; q <= n1 + n2; ++q) (q <= n1 ? Set1Matrix(site, q) : Set2Matrix(site, q - n1)) = SequenceMatrix(site, q);
  Set1SequenceCount = static_cast<std::int32_t>(n1);
  Set2SequenceCount = static_cast<std::int32_t>(n2);
  ClassifyRows(Set1Matrix, Set1SequenceCount, SiteClass, 1, SiteClassSet1);
  ClassifyRows(Set2Matrix, Set2SequenceCount, SiteClass, 1, SiteClassSet2);
  DiversityOfRows(Set1Matrix, Set1SequenceCount, SiteClassSet1, SiteDiversitySet1);
  ComputeSiteDivergenceBetweenSets();
  SetGeneticCode(1);
  BuildCodonDegeneracyTable();
  done = {n1, n2};
}

void BM_TwoSetPreparation(benchmark::State& state) {
  PrepareTwoSets(state.range(0), state.range(1));
  AnalysisOptionB = 0;
  for (auto _ : state) PreparePairwiseSynNonsynArraysTwoSets();
}
BENCHMARK(BM_TwoSetPreparation)->Args({2000, 500})->Args({4000, 1000})->Unit(benchmark::kMillisecond);

void BM_OneSetPreparation(benchmark::State& state) {
  PrepareTwoSets(state.range(0), state.range(1));
  for (auto _ : state) PreparePairwiseSynNonsynArraysOneSet();
}
BENCHMARK(BM_OneSetPreparation)->Args({2000, 500})->Args({4000, 1000})->Unit(benchmark::kMillisecond);

// The baseline: A, C, G and T counted per site over both set matrices.
void BM_CountBasesBaseline(benchmark::State& state) {
  PrepareTwoSets(state.range(0), state.range(1));
  for (auto _ : state) {
    auto counts = bench::CountCellsOfBothSets();
    benchmark::DoNotOptimize(counts);
  }
}
BENCHMARK(BM_CountBasesBaseline)->Args({2000, 500})->Args({4000, 1000})->Unit(benchmark::kMillisecond);

std::string RowsPath() { return bench::TempPath("synonymous-rows.out"); }

// The median of a benchmark's processor times per pass.
double MedianSeconds(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  return t.empty() ? 0.0 : t[t.size() / 2];
}
double rows_seconds = 0;  // median processor time of one pass of BM_FileRows

// Writing the pair rows (vs_baseline below: the median processor time of a pass over that of
// the plain write of the same bytes, the same number of passes each; target <= 3). Two plain
// writes: the whole text handed to the stream at once, which the stream passes straight to the
// system, and the text handed over a line at a time, through the stream's buffer.
void BM_FileRows(benchmark::State& state) {
  Prepare(1000, 0, 40);
  Code8();
  std::vector<double> seconds;
  for (auto _ : state) {
    const double t0 = bench::CpuSeconds();
    const std::int16_t file = OpenOutputFile(RowsPath(), OutputFileKind::Replace);  // as the program writes the table
    WriteSynonymousPairRows(file);
    seconds.push_back(bench::CpuSeconds() - t0);
  }
  rows_seconds = MedianSeconds(seconds);
  state.counters["cpu_ms"] = rows_seconds * 1e3;
}
BENCHMARK(BM_FileRows)->Iterations(15)->Unit(benchmark::kMillisecond);

// The bytes BM_FileRows wrote.
std::string RowsBytes() {
  std::ifstream in(RowsPath(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
// Times `write` into one std::ofstream a pass, and reports the median against BM_FileRows.
template <class Write>
void TimePlainWrites(benchmark::State& state, Write&& write) {
  std::vector<double> seconds;
  for (auto _ : state) {
    const double t0 = bench::CpuSeconds();
    std::ofstream out(RowsPath() + ".copy", std::ios::binary);
    write(out);
    out.close();
    seconds.push_back(bench::CpuSeconds() - t0);
  }
  const double median = MedianSeconds(seconds);
  state.counters["cpu_ms"] = median * 1e3;
  if (rows_seconds > 0) state.counters["vs_baseline"] = rows_seconds / median;
}

void BM_FileRowsBaseline(benchmark::State& state) {
  const std::string bytes = RowsBytes();
  TimePlainWrites(state, [&](std::ofstream& out) { out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); });
}
BENCHMARK(BM_FileRowsBaseline)->Iterations(15)->Unit(benchmark::kMillisecond);

// The same bytes handed to one buffered std::ofstream a line at a time, as the rows come.
void BM_FileRowsLineBaseline(benchmark::State& state) {
  const std::string bytes = RowsBytes();
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', at), bytes.size() - 1) + 1;
    lines.emplace_back(bytes.data() + at, end - at);
    at = end;
  }
  TimePlainWrites(state, [&](std::ofstream& out) {
    for (const std::string_view line : lines) out.write(line.data(), static_cast<std::streamsize>(line.size()));
  });
}
BENCHMARK(BM_FileRowsLineBaseline)->Iterations(15)->Unit(benchmark::kMillisecond);

// The same rows sent to /dev/null: the formatting alone, without the file system's share.
void BM_FileRowsNull(benchmark::State& state) {
  Prepare(1000, 0, 40);
  Code8();
  std::vector<double> seconds;
  for (auto _ : state) {
    const double t0 = bench::CpuSeconds();
    const std::int16_t file = OpenOutputFile("/dev/null", OutputFileKind::Stream);
    WriteSynonymousPairRows(file);
    seconds.push_back(bench::CpuSeconds() - t0);
  }
  state.counters["cpu_ms"] = MedianSeconds(seconds) * 1e3;
}
BENCHMARK(BM_FileRowsNull)->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_Code8Memory(benchmark::State& state) {
  Prepare(state.range(0), 0, 200);
  for (auto _ : state) Code8();
  Report(state);
}
BENCHMARK(BM_Code8Memory)->Arg(2000)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
