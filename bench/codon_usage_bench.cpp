// Codon usage bias, the Qt-free run from an extracted set (indices, averages, report text, row
// texts), on seeded alignments 90 % coding (nine codons, then three noncoding sites), 5 % of the
// codons of every sequence holding a gap, gaps excluded in each sequence. Targets:
// - 1,000 x 300,000 sites: at most 2.5x a loop that reads every region byte of every sequence once
//   and counts G and C (vs_baseline, processor time);
// - 2,000 x 300,000 and 1,000 x 600,000: each at most 2.2x the first case (vs_first_case);
// - memory: from 300,000 to 600,000 sites the peak grows by at most the growth of the set matrix
//   plus 8 MB (peak_growth_MB against growth_allowed_MB; peak_rss_MB after ResetPeakResident).
// Run all three cases in one run, first case first, e.g. with --benchmark_repetitions=5 (medians).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <random>
#include <utility>
#include <vector>

#include "analyses/codonusage/codon_usage_run.hpp"
#include "codon/codon_set1_classes.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/startup_tables.hpp"
#include "data/vlm_file.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/result_output.hpp"

#include "bench_files.hpp"
#include "bench_measures.hpp"

namespace {

using namespace velmo;

void Prepare(long n, long sites) {
  static std::pair<long, long> prepared{};
  if (prepared == std::make_pair(n, sites)) return;
  prepared = {n, sites};
  ResetProgramState();
  // A fresh session: the storage the last case's run left in the codon classes of the set (which
  // the reset empties but keeps) is given back.
  CodonSiteClassSet1 = {};
  InitGeneticCodeNames();
  InitAnalysisNamesAndPrinterFont();
  NumSites = static_cast<std::int32_t>(sites);
  AnalysisNumSites = NumSites;
  FileNumSequences = static_cast<std::int16_t>(std::min<long>(n, 32767));
  NumSequences = static_cast<std::int32_t>(n);
  DataFileShortName = "/bench/codon_usage.nex";
  SiteCodonPosition.ReDim(sites);
  SiteClass.ReDim(sites);
  CodonSiteClass.ReDim(sites);
  SiteClassSet1.ReDim(sites);
  for (long s = 1; s <= sites; ++s) {
    const long in_block = (s - 1) % 30;
    SiteCodonPosition[s] = static_cast<std::int16_t>(in_block < 27 ? in_block % 3 + 1 : 0);
  }
  Set1Matrix.ReDim(sites, n);
  Set1Names.ReDim(n);
  std::mt19937 gen(3434);
  for (long s = 1; s <= sites; ++s) {
    char* c = Set1Matrix.Site(s);
    for (long q = 1; q <= n; ++q) c[q] = "TCAG"[gen() & 3];
  }
  for (long s = 1; s + 2 <= sites; s += 3) {
    if (SiteCodonPosition[s] != 1) continue;
    char* c = Set1Matrix.Site(s + 1);
    for (long q = 1; q <= n; ++q)
      if (gen() % 20 == 0) c[q] = '-';
  }
  for (long q = 1; q <= n; ++q) Set1Names[q] = "seq" + std::to_string(q);
  // The site classes and diversities that the set's extraction leaves (the report's header reads
  // them); every site of the whole set is that set's.
  for (long s = 1; s <= sites; ++s) SiteClass[s] = 1;
  ClassifyRows(Set1Matrix, static_cast<std::int32_t>(n), SiteClass, 1, SiteClassSet1);
  DiversityOfRows(Set1Matrix, static_cast<std::int32_t>(n), SiteClassSet1, SiteDiversitySet1);
  SiteClass = SiteClassSet1;
  Set1SequenceCount = static_cast<std::int32_t>(n);
  AnalysisSampleSize = static_cast<std::int32_t>(n);
  RegionStart = 1;
  RegionEnd = static_cast<std::int32_t>(sites);
  ChosenSet1 = 0;
  AnalysisCode = 23;
  AnalysisOptionA = 1;
  AnalysisOptionB = 0;
}

long long Baseline() {
  long long gc = 0;
  const SiteMatrix<char>& m = Set1Matrix;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const char* c = m.Site(s);
    for (std::int32_t q = 1; q <= AnalysisSampleSize; ++q) gc += c[q] == 'G' || c[q] == 'C';
  }
  return gc;
}

// What the first case (1,000 x 300,000) measured, for the ratios of the other two: the medians
// of its repetitions, which run before theirs.
struct FirstCase {
  std::vector<double> run_s, vs_baseline, peak_mb;
  double matrix_mb = 0;
};
FirstCase& First() {
  static FirstCase first;
  return first;
}
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Counters: vs_baseline (the first figure), vs_first_case (the second and third; with
// vs_first_case_paired, the same scaled through the baselines), peak_growth_MB
// against growth_allowed_MB (the memory figure, on the 1,000 x 600,000 case), and the measures
// they come from.
void BM_CodonUsageRun(benchmark::State& state) {
  const long n = state.range(0), sites = state.range(1);
  Prepare(n, sites);
  double baseline = 0, run = 0, peak_mb = 0;
  bool failed = false;
  for (auto _ : state) {
    result_output().Clear();  // as the dialog unloads the last output before a run
    AnalysisFailed = 0;
    (void)bench::ResetPeakResident();
    const double t0 = bench::CpuSeconds();
    benchmark::DoNotOptimize(Baseline());
    const double t1 = bench::CpuSeconds();
    RunCodonUsageAnalysis("50");
    const double t2 = bench::CpuSeconds();
    baseline += t1 - t0;
    run += t2 - t1;
    peak_mb = std::max(peak_mb, bench::PeakResidentBytes() / 1e6);
    failed |= AnalysisFailed != 0;
  }
  if (failed) {
    state.SkipWithError("the codon usage run failed");
    return;
  }
  const double run_s = run / static_cast<double>(state.iterations());
  const double matrix_mb = static_cast<double>(n + 1) * static_cast<double>(sites + 1) / 1e6;
  state.counters["vs_baseline"] = run / baseline;
  state.counters["run_s"] = run_s;
  state.counters["peak_rss_MB"] = peak_mb;
  state.counters["matrix_MB"] = matrix_mb;
  FirstCase& first = First();
  if (n == 1000 && sites == 300000) {
    first.run_s.push_back(run_s);
    first.vs_baseline.push_back(run / baseline);
    first.peak_mb.push_back(peak_mb);
    first.matrix_mb = matrix_mb;
  } else if (!first.run_s.empty()) {
    state.counters["vs_first_case"] = run_s / Median(first.run_s);
    // The same through each case's own baseline, which reads n x sites bytes: the load of the
    // shared machine when each case ran cancels out.
    state.counters["vs_first_case_paired"] = run / baseline / Median(first.vs_baseline) *
                                             (static_cast<double>(n) * static_cast<double>(sites)) / (1000.0 * 300000.0);
    if (n == 1000) {
      state.counters["peak_growth_MB"] = peak_mb - Median(first.peak_mb);
      state.counters["growth_allowed_MB"] = matrix_mb - first.matrix_mb + 8;
    }
  }
}
BENCHMARK(BM_CodonUsageRun)
    ->Args({1000, 300000})
    ->Args({2000, 300000})
    ->Args({1000, 600000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

using namespace velmo;

// A table file of 100,000 lines (CR LF): 1,000 tables under the standard and the mammalian
// mitochondrial codes between "BEGIN CODONUSAGE;" and "END;", each a header and 29 lines of two
// codons, with 70 comment lines between the tables.
const std::string& TableFile() {
  static const std::string path = [] {
    std::vector<std::string> codons;
    for (const char a : std::string("UCAG"))
      for (const char b : std::string("UCAG"))
        for (const char c : std::string("UCAG")) {
          const std::string codon{a, b, c};
          if (codon != "UAA" && codon != "UAG" && codon != "UGA" && codon != "AGA" && codon != "AGG")
            codons.push_back(codon);
        }
    std::string text = "BEGIN CODONUSAGE;\r\n";
    long lines = 1;
    for (int t = 1; t <= 1000; ++t) {
      text += std::string("    PREFUNPREFCODONS GENETICCODE=") + (t % 2 == 1 ? "Universal" : "mtDNA.Mam") + " table" +
              std::to_string(t) + " = \r\n";
      // Two codons a line (a line of a table holds two tokens at least): 30 preferred, 28 unknown.
      for (std::size_t k = 0; k < 58; k += 2) {
        text += k == 0 ? "        PREF*: " : k == 30 ? "        UNKNOWN: " : "          ";
        text += codons[k] + " " + codons[k + 1];
        text += k == 28 ? ",\r\n" : k == 56 ? ";\r\n" : "\r\n";
      }
      lines += 30;
      for (int k = 0; k < 70; ++k, ++lines) text += "# between the tables\r\n";
    }
    while (lines < 99999) {
      text += "# filler\r\n";
      ++lines;
    }
    text += "END;\r\n";
    const std::string p = bench::TempPath("codon_tables.vlm");
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }();
  return path;
}

// The table editor's file-mode loop; false on a read or grammar error.
bool ReadTableFile(const std::string& path) {
  VLMFile file;
  if (!file.openFile(path, 1)) return false;
  const bool ok = file.readAllLines();
  file.closeFile();
  return ok && file.GC()->numGC() == 8 + 1000;
}

long PlainRead(const std::string& path) {
  TextReader reader;
  reader.Open(path);
  reader.SetLineBreaks(LineBreaks::Any);
  std::string line;
  long n = 0;
  while (reader.ReadLine(line)) n += static_cast<long>(line.size());
  reader.Close();
  return n;
}

// Target: a 100,000-line table file reads in at most 3x a plain TextReader read of the same file
// (vs_plain_read, processor time, alternating the two reads).
void BM_CodonTableFileRead(benchmark::State& state) {
  ResetProgramState();
  const std::string& path = TableFile();
  double plain = 0, table = 0;
  bool ok = true;
  for (auto _ : state) {
    const double t0 = bench::CpuSeconds();
    benchmark::DoNotOptimize(PlainRead(path));
    const double t1 = bench::CpuSeconds();
    ok &= ReadTableFile(path);
    const double t2 = bench::CpuSeconds();
    plain += t1 - t0;
    table += t2 - t1;
  }
  if (!ok) {
    state.SkipWithError("the table file was not read");
    return;
  }
  state.counters["vs_plain_read"] = table / plain;
  state.counters["read_ms"] = table / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK(BM_CodonTableFileRead)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
