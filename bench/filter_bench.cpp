// The positions filter on seeded all-coding alignments (2 to 6 distinct codons a codon, 1 %
// gapped codons, 100 character sets): 1,000 x 150,000 sites, 2,000 x 150,000 and 1,000 x 300,000.
// Targets, read from one run:
//   selection ("Four-fold Degenerate Positions" with "included if there is a polymorphism", and
//   "Coding Positions" with "excluded"): within 4x of one pass over set 1 counting A, C, G and T
//   per site (filter_count_bases); doubling the sequences or the sites at most 2.2x;
//   removal ("Third Codon Positions"; "Coding Positions" with the codon rebuild): within 3x of
//   copying the kept columns of both matrices once, the same selection's columns, timed in the
//   same passes (filter_remove's vs_baseline); peak resident memory grows by at most the two new
//   matrices plus 16 MB (rss_growth_MB against allowed_MB);
//   filtered file ("Coding Positions", sequential and interleaved 60): within 3x of writing the
//   same bytes with one buffered std::ofstream (filter_write's vs_baseline), peak resident memory
//   growing by at most one copy of the kept cells plus 32 MB (rss_growth_MB, rss_allowed_MB).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

#include "bench_alignment.hpp"
#include "bench_files.hpp"
#include "bench_measures.hpp"
#include "bench_stream_baseline.hpp"

#include "codon/codon_site_classes.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/site_classes.hpp"
#include "data/startup_tables.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/filtered_nexus.hpp"
#include "seqsets/positions_filter.hpp"

namespace {

using namespace velmo;

RecordingHost& Quiet() {
  static RecordingHost host;
  host.events.clear();
  return host;
}

// The data after a removal is no longer the alignment: `again` builds it anew.
void Prepare(long n, long sites, bool again = false) {
  static long pn = 0, ps = 0;
  if (!again && pn == n && ps == sites) return;
  pn = n;
  ps = sites;
  (void)Quiet();
  bench::SizeAlignment(n, sites);
  std::mt19937 gen(109);
  const char bases[] = "ACGT";
  std::vector<std::string> variants;
  for (long c = 0; c + 2 < sites + 0; c += 3) {
    variants.assign(2 + gen() % 5, "AAA");
    for (auto& v : variants)
      for (char& b : v) b = bases[gen() % 4];
    for (auto& v : variants)
      if (v == "TAA" || v == "TAG" || v == "TGA") v = "CTG";
    const bool gapped = gen() % 100 == 0;
    for (long q = 1; q <= n; ++q) {
      const std::string& v = variants[q % 7 == 0 ? gen() % variants.size() : 0];
      for (int p = 0; p < 3; ++p) FileSequenceMatrix(c + p + 1, q) = v[static_cast<std::size_t>(p)];
    }
    if (gapped) FileSequenceMatrix(c + 2, 1 + gen() % n) = '-';
  }
  for (long s = 1; s <= sites; ++s)
    if (FileSequenceMatrix(s, 1) == 0)
      for (long q = 1; q <= n; ++q) FileSequenceMatrix(s, q) = 'A';
  SequenceMatrix = FileSequenceMatrix;
  GapExclusionMode(1) = 1;
  ClassifySites();
  FileSiteClass = SiteClass;
  SiteDiversity.ReDim(sites);
  SiteCodonPosition.ReDim(sites);
  for (long s = 1; s <= sites; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>((s - 1) % 3 + 1);
  FileCodingRegionsDefined[1] = 1;
  FileGeneticCode[1] = 1;
  FileInterleaved[1] = 0;
  DomainSets.ReDim(100);
  for (long k = 1; k <= 100; ++k) {
    DomainSets[k].Name = 'd' + std::to_string(k);
    DomainSets[k].Sites.ReDim(100);
    for (long i = 1; i <= 100; ++i) DomainSets[k].Sites[i] = static_cast<std::int32_t>((k - 1) * (sites / 100) + i);
  }
  RegionStart = 1;
  RegionEnd = NumSites;
  ChosenSet1 = 0;
  ExtractSequenceSetForAnalysis(0);
}

void Select(std::int16_t kind, std::int16_t gaps) {
  AnalysisOptionB = kind;
  AnalysisOptionA = gaps;
  AnalysisFailed = 0;
  FilterKeptSites.ReDim(0);
  SelectPositionsForFilter();
}

void BM_filter_count_bases(benchmark::State& st) {
  Prepare(st.range(0), st.range(1));
  for (auto _ : st) {
    long total = 0;
    const SiteMatrix<char>& m = Set1Matrix;
    for (long s = 1; s <= NumSites; ++s) {
      const char* c = m.Site(s);
      int counts[4] = {0, 0, 0, 0};
      for (long r = 1; r <= AnalysisSampleSize; ++r) {
        counts[0] += c[r] == 'A';
        counts[1] += c[r] == 'C';
        counts[2] += c[r] == 'G';
        counts[3] += c[r] == 'T';
      }
      total += counts[0] + counts[3];
    }
    benchmark::DoNotOptimize(total);
  }
}

void BM_filter_select(benchmark::State& st) {
  Prepare(st.range(0), st.range(1));
  for (auto _ : st) Select(static_cast<std::int16_t>(st.range(2)), static_cast<std::int16_t>(st.range(3)));
}

// Copies the kept columns of both matrices once, as the removal must at least do.
void CopyKeptColumnsOfBothMatrices() {
  SiteMatrix<char> a(FilterKeptCount, FileNumSequences), b(FilterKeptCount, NumSequences);
  const SiteMatrix<char>& f = FileSequenceMatrix;
  const SiteMatrix<char>& w = SequenceMatrix;
  for (std::int32_t j = 1; j <= FilterKeptCount; ++j) {
    std::copy(f.Site(FilterKeptSites[j]), f.Site(FilterKeptSites[j]) + FileNumSequences + 1, a.Site(j));
    std::copy(w.Site(FilterKeptSites[j]), w.Site(FilterKeptSites[j]) + NumSequences + 1, b.Site(j));
  }
  benchmark::DoNotOptimize(a);
  benchmark::DoNotOptimize(b);
}

void BM_filter_copy_columns(benchmark::State& st) {
  Prepare(st.range(0), st.range(1));
  Select(static_cast<std::int16_t>(st.range(2)), kGapsIncluded);
  for (auto _ : st) CopyKeptColumnsOfBothMatrices();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Each pass, on a fresh alignment with the kind's selection made: the copy of the kept columns of
// both matrices (the baseline), then the removal. Counters, medians over the passes of this run:
//   vs_baseline   processor time of the removal over that of the copy (target <= 3);
//   rebuild_ms    of which the codon labels and classes rebuilt after the commit;
//   rss_growth_MB peak resident memory during the removal over the resident size before it;
//   allowed_MB    the two new matrices plus 16 MB (target: rss_growth_MB <= allowed_MB).
void BM_filter_remove(benchmark::State& st) {
  std::vector<double> copy, remove, rebuild, growth;
  double allowed = 0;
  double rebuild_start = 0;
  PositionsRemovalProbe = [&](int step) {
    if (step == 6) rebuild_start = bench::CpuSeconds();
  };
  for (auto _ : st) {
    st.PauseTiming();
    Prepare(st.range(0), st.range(1), true);
    Select(static_cast<std::int16_t>(st.range(2)), kGapsIncluded);
    // The copy and the removal each start right after blocks of their size were given back (the
    // untimed first copy, then the timed one): fresh memory costs both the same.
    CopyKeptColumnsOfBothMatrices();
    const double c0 = bench::CpuSeconds();
    CopyKeptColumnsOfBothMatrices();
    copy.push_back(bench::CpuSeconds() - c0);
    allowed = (static_cast<double>(FilterKeptCount + 1) * (FileNumSequences + 1) +
               static_cast<double>(FilterKeptCount + 1) * (NumSequences + 1) + 16.0 * 1048576.0) /
              1048576.0;
    (void)bench::ResetPeakResident();
    const double before = bench::ResidentBytes();
    rebuild_start = 0;
    st.ResumeTiming();
    const double r0 = bench::CpuSeconds();
    RemoveUnselectedPositions();
    const double r1 = bench::CpuSeconds();
    st.PauseTiming();
    remove.push_back(r1 - r0);
    rebuild.push_back(rebuild_start > 0 ? r1 - rebuild_start : 0.0);
    growth.push_back((bench::PeakResidentBytes() - before) / 1048576.0);
    st.ResumeTiming();
  }
  PositionsRemovalProbe = nullptr;
  st.counters["copy_ms"] = Median(copy) * 1e3;
  st.counters["remove_ms"] = Median(remove) * 1e3;
  st.counters["rebuild_ms"] = Median(rebuild) * 1e3;
  st.counters["vs_baseline"] = Median(remove) / Median(copy);
  st.counters["rss_growth_MB"] = Median(growth);
  st.counters["allowed_MB"] = allowed;
}

// The filtered file of "Coding Positions" (block width range(2), 0 sequential) against the
// baseline: the same bytes written with one buffered std::ofstream. Each pass times both, one
// after the other, so that both meet the same load. Counters: the medians of processor time
// (cpu_ms, baseline_cpu_ms) and their ratio (vs_baseline, target <= 3); the growth of peak
// resident memory during the writer (rss_growth_MB) and what it may be: one copy of the kept
// cells plus 32 MB (rss_allowed_MB). The time shown is the writer's.
void BM_filter_write(benchmark::State& st) {
  Prepare(st.range(0), st.range(1));
  Select(kFilterCoding, kGapsIncluded);
  FileInterleaved[1] = static_cast<std::int16_t>(st.range(2) > 0 ? 1 : 0);
  FileBlockWidth[1] = static_cast<std::int32_t>(st.range(2));
  bench::CompareWithStream(st, "filter-write.nex", [](SafeFileWriter& out) { WriteFilteredNexusFile(out, 1); });
  FileInterleaved[1] = 0;
  FileBlockWidth[1] = 0;
  constexpr double kMB = 1024.0 * 1024.0;
  st.counters["rss_allowed_MB"] = static_cast<double>(AnalysisSampleSize) * FilterKeptCount / kMB + 32.0;
}

}  // namespace

BENCHMARK(BM_filter_count_bases)->Args({1000, 150000})->Args({2000, 150000})->Args({1000, 300000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_filter_select)
    ->Args({1000, 150000, kFilterFourFold, kGapsIfPolymorphic})
    ->Args({2000, 150000, kFilterFourFold, kGapsIfPolymorphic})
    ->Args({1000, 300000, kFilterFourFold, kGapsIfPolymorphic})
    ->Args({1000, 150000, kFilterCoding, kGapsExcluded})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_filter_copy_columns)
    ->Args({1000, 150000, kFilterThird})
    ->Args({1000, 150000, kFilterCoding})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_filter_remove)
    ->Args({1000, 150000, kFilterThird})
    ->Args({1000, 150000, kFilterCoding})
    ->Args({2000, 150000, kFilterThird})
    ->Args({2000, 150000, kFilterCoding})
    ->Args({1000, 300000, kFilterThird})
    ->Args({1000, 300000, kFilterCoding})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_filter_write)
    ->Args({1000, 150000, 0})
    ->Args({1000, 150000, 60})
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
