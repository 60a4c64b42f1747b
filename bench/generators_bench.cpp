// The data-file generators on seeded alignments. Targets, read from one run (the ratios are
// printed as counters):
//   haplotype search and site selection (gap option 2) on 5,000 x 20,000 sites with half the rows
//   copies of others and 2 % gapped or missing cells: 10,000 x 20,000 and 5,000 x 40,000 at most
//   2.3x of it, all rows distinct (copies 0) within 1.5x of half copies (vs_5000x20000_half, when
//   that case ran first in the same process);
//   polymorphic-sites table ("excluded", "All Substitutions") on 1,000 x 300,000 with 3 %
//   segregating sites: within 3x of one pass over set 1 counting bases per site, and protein
//   translation of the same coding sites within 4x of that pass (vs_count_pass: medians of
//   processor time, each iteration timing the pass and the generator one after the other;
//   first_vs_count_pass: the first iteration alone, whose rows are fresh memory);
//   each NEXUS kind and the Roehl file within 3x of writing the same bytes with one buffered
//   std::ofstream (vs_baseline), peak resident memory growing by at most one copy of the written
//   cells plus 32 MB (rss_growth_MB against rss_allowed_MB). replace_write_vs_baseline is the
//   floor of any writer: the same bytes in one write through the program's replace-write (a
//   temporary file synced and renamed) against the std::ofstream.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench_alignment.hpp"
#include "bench_files.hpp"
#include "bench_measures.hpp"
#include "bench_stream_baseline.hpp"

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/nexus_matrix_writer.hpp"
#include "data/row_lines.hpp"
#include "data/nexus_text.hpp"
#include "data/run_state.hpp"
#include "data/site_classes.hpp"
#include "export/derived_files.hpp"
#include "export/generator_state.hpp"
#include "shell/derived_file_save.hpp"
#include "export/haplotype_file.hpp"
#include "platform/recording_host.hpp"
#include "platform/text_file.hpp"
#include "seqsets/extraction.hpp"

namespace {

using namespace velmo;

RecordingHost& Quiet() {
  static RecordingHost host;
  host.events.clear();
  return host;
}

// n rows by `sites`: `copies` percent of the rows copy an earlier row; `segregating` percent of
// the sites vary; 2 % of the cells of the varying sites are "-" or "?" (gapPercent).
void Prepare(long n, long sites, int copies, int segregating, int gapPercent) {
  static long pn = 0, ps = 0;
  static int pc = -1, pg = -1;
  if (pn == n && ps == sites && pc == copies && pg == segregating) return;
  pn = n, ps = sites, pc = copies, pg = segregating;
  (void)Quiet();
  bench::SizeAlignment(n, sites);
  std::mt19937 gen(2026);
  const char bases[] = "ACGT";
  std::vector<long> source(static_cast<std::size_t>(n) + 1, 0);
  for (long q = 2; q <= n; ++q)
    if (static_cast<int>(gen() % 100) < copies) source[static_cast<std::size_t>(q)] = 1 + static_cast<long>(gen() % (q - 1));
  for (long s = 1; s <= sites; ++s) {
    const char ref = bases[gen() % 4];
    const bool varies = static_cast<int>(gen() % 100) < segregating;
    for (long q = 1; q <= n; ++q) {
      char c = ref;
      if (source[static_cast<std::size_t>(q)] != 0) {
        c = FileSequenceMatrix(s, source[static_cast<std::size_t>(q)]);
      } else if (varies) {
        const unsigned r = gen() % 100;
        c = static_cast<int>(r) < gapPercent ? (r % 2 ? '-' : '?') : bases[gen() % 4];
      }
      FileSequenceMatrix(s, q) = c;
    }
  }
  SequenceMatrix = FileSequenceMatrix;
  GapExclusionMode(1) = 1;
  ClassifySites();
  FileSiteClass = SiteClass;
  SiteDiversity.ReDim(sites);
  SiteCodonPosition.ReDim(sites);
  for (long s = 1; s <= sites; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>((s - 1) % 3 + 1);
  FileCodingRegionsDefined[1] = 1;
  FileGeneticCode[1] = 1;
  RegionStart = 1;
  RegionEnd = NumSites;
  AnalysisNumSites = NumSites;
  ChosenSet1 = 0;
  ExtractSequenceSetForAnalysis(0);
}

// The median processor time of each haplotype case that ran, by its arguments.
std::map<std::vector<long>, double>& HaplotypeTimes() {
  static std::map<std::vector<long>, double> times;
  return times;
}

void BM_generators_haplotypes(benchmark::State& st) {
  Prepare(st.range(0), st.range(1), static_cast<int>(st.range(2)), 30, 2);
  AnalysisOptionA = 2;
  AnalysisOptionB = 1;
  std::vector<double> times;
  for (auto _ : st) {
    const double t0 = bench::CpuSeconds();
    std::int16_t h = 0;
    benchmark::DoNotOptimize(SearchHaplotypes(RegionStart, RegionEnd, 2, h));
    SelectHaplotypeFileSites();
    times.push_back(bench::CpuSeconds() - t0);
  }
  const double median = bench::MedianOf(times);
  HaplotypeTimes()[{st.range(0), st.range(1), st.range(2)}] = median;
  st.counters["cpu_ms"] = median * 1e3;
  const auto reference = HaplotypeTimes().find({5000, 20000, 50});
  if (reference != HaplotypeTimes().end() && reference->second > 0)
    st.counters["vs_5000x20000_half"] = median / reference->second;
}

// One pass over set 1 counting the bases of each site: the yardstick of the table and the
// translation.
long CountBasesPass() {
  long total = 0;
  const SiteMatrix<char>& m = Set1Matrix;
  for (long s = 1; s <= m.Sites(); ++s) {
    long counts[256] = {};
    const char* column = m.Site(s);
    for (long q = 1; q <= m.Sequences(); ++q) ++counts[static_cast<unsigned char>(column[q])];
    total += counts['A'] > 0;
  }
  return total;
}

void BM_generators_count_bases(benchmark::State& st) {
  Prepare(st.range(0), st.range(1), 0, 3, 0);
  for (auto _ : st) benchmark::DoNotOptimize(CountBasesPass());
}

// Times `run` against the counting pass, the two one after the other in each iteration.
template <class Run>
void AgainstCountPass(benchmark::State& st, Run run) {
  std::vector<double> pass, generator;
  for (auto _ : st) {
    const double t0 = bench::CpuSeconds();
    benchmark::DoNotOptimize(CountBasesPass());
    const double t1 = bench::CpuSeconds();
    run();
    const double t2 = bench::CpuSeconds();
    pass.push_back(t1 - t0);
    generator.push_back(t2 - t1);
  }
  st.counters["count_pass_ms"] = bench::MedianOf(pass) * 1e3;
  st.counters["cpu_ms"] = bench::MedianOf(generator) * 1e3;
  st.counters["vs_count_pass"] = bench::MedianOf(generator) / bench::MedianOf(pass);
  if (!pass.empty()) st.counters["first_vs_count_pass"] = generator.front() / pass.front();
}

void BM_generators_polymorphic_sites(benchmark::State& st) {
  Prepare(st.range(0), st.range(1), 0, 3, 0);
  AnalysisOptionA = 1;
  AnalysisOptionB = 3;
  AgainstCountPass(st, [] {
    (void)Quiet();
    BuildPolymorphicSitesTable();
  });
}

void BM_generators_translate(benchmark::State& st) {
  Prepare(st.range(0), st.range(1), 0, 3, 0);
  // A first translation's rows are fresh memory; the first iteration shows that cost alone.
  Generated.GeneratedRows.clear();
  Generated.GeneratedRows.shrink_to_fit();
  AgainstCountPass(st, [] {
    (void)Quiet();
    TranslateSequencesToProtein();
  });
}

// The same bytes through the replace-write in one write, against one std::ofstream write: the
// medians of processor time over a few passes, as a ratio.
double ReplaceWriteFloor(const std::string& bytes) {
  const std::string safe_path = bench::TempPath("floor-safe");
  const std::string plain_path = bench::TempPath("floor-plain");
  std::vector<double> safe, plain;
  for (int pass = 0; pass < 6; ++pass) {
    const double t0 = bench::CpuSeconds();
    {
      SafeFileWriter out;
      out.Open(safe_path);
      out.Write(bytes);
      out.Commit();
    }
    const double t1 = bench::CpuSeconds();
    {
      std::ofstream f(plain_path, std::ios::binary);
      f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const double t2 = bench::CpuSeconds();
    if (pass == 0) continue;  // the files exist from here on, as in the writers' comparison
    safe.push_back(t1 - t0);
    plain.push_back(t2 - t1);
  }
  std::remove(safe_path.c_str());
  std::remove(plain_path.c_str());
  return bench::MedianOf(safe) / bench::MedianOf(plain);
}

// The alignment and what writer `kind` writes from (1 polymorphic sites, 2 haplotype NEXUS,
// 3 Roehl, 4 protein, 5 reverse complement): the number of haplotypes for 2 and 3.
std::int16_t PrepareWriter(long n, long sites, long kind) {
  Prepare(n, sites, 50, 3, 0);
  AnalysisOptionA = 1;
  AnalysisOptionB = kind == 1 ? 3 : 1;
  if (kind == 1) BuildPolymorphicSitesTable();
  std::int16_t h = 0;
  if (kind == 2 || kind == 3) {
    (void)SearchHaplotypes(RegionStart, RegionEnd, 1, h);
    SelectHaplotypeFileSites();
  }
  if (kind == 4) TranslateSequencesToProtein();
  return h;
}

void WriteKind(SafeFileWriter& out, long kind, std::int16_t h) {
  switch (kind) {
    case 1: WritePolymorphicSitesNexusFile(out, 1); break;
    case 2: WriteHaplotypeNexusFile(out, h); break;
    case 3: WriteRoehlDataFile(out, h); break;
    case 4: WriteProteinNexusFile(out, 1); break;
    default: WriteReverseComplementNexusFile(out, 1); break;
  }
}

// The writers through their save roads, the dialog answered with the benchmark's file.
void BM_generators_write(benchmark::State& st) {
  const long kind = st.range(2);
  const std::int16_t h = PrepareWriter(st.range(0), st.range(1), kind);
  const auto write = [&](SafeFileWriter& out) { WriteKind(out, kind, h); };
  bench::CompareWithStream(st, "generators-write", write);
  {
    const std::string path = bench::TempPath("generators-floor");
    SafeFileWriter out;
    out.Open(path);
    write(out);
    out.Commit();
    st.counters["replace_write_vs_baseline"] = ReplaceWriteFloor(ReadWholeFile(path));
    std::remove(path.c_str());
  }
  constexpr double kMB = 1024.0 * 1024.0;
  const double columns = kind == 5 ? NumSites : Generated.GeneratedColumnCount;
  st.counters["rss_allowed_MB"] = static_cast<double>(AnalysisSampleSize) * columns / kMB + 32.0;
}

// For profiling one writer (not part of the figures: the name does not match BM_generators): the
// same setup as BM_generators_write, then only the writer through its replace-write, many times,
// so that a profile of the whole run is mostly the writer's (run it under `perf record`). Its
// counters split the writer's processor time: cpu_ms the writer, one_write_ms and
// chunked_write_ms the same bytes through the replace-write in one write and in 256 KB pieces
// (what the file system costs), gather_only_ms (Roehl) the haplotypes' rows laid out from the
// matrix alone, matrix_*_ms (polymorphic sites, protein) the matrix block alone.
void PROFILE_generators_writer(benchmark::State& st) {
  const long kind = st.range(2);
  const std::int16_t h = PrepareWriter(st.range(0), st.range(1), kind);
  const std::string path = bench::TempPath("generators-profile");
  std::vector<double> times, floors, chunks;
  std::string bytes;
  for (auto _ : st) {
    if (!bytes.empty()) {
      const double f0 = bench::CpuSeconds();
      SafeFileWriter out;
      out.Open(path + "-floor");
      out.Write(bytes);
      out.Commit();
      floors.push_back(bench::CpuSeconds() - f0);
      const double c0 = bench::CpuSeconds();
      SafeFileWriter chunked;
      chunked.Open(path + "-floor");
      for (std::size_t at = 0; at < bytes.size(); at += 256 << 10)
        chunked.Write(std::string_view(bytes).substr(at, 256 << 10));
      chunked.Commit();
      chunks.push_back(bench::CpuSeconds() - c0);
    }
    const double t0 = bench::CpuSeconds();
    SafeFileWriter out;
    out.Open(path);
    WriteKind(out, kind, h);
    out.Commit();
    times.push_back(bench::CpuSeconds() - t0);
    if (bytes.empty()) bytes = ReadWholeFile(path);
  }
  std::remove(path.c_str());
  std::remove((path + "-floor").c_str());
  st.counters["cpu_ms"] = bench::MedianOf(times) * 1e3;
  if (!floors.empty()) st.counters["one_write_ms"] = bench::MedianOf(floors) * 1e3;
  if (!chunks.empty()) st.counters["chunked_write_ms"] = bench::MedianOf(chunks) * 1e3;
  st.counters["interleaved"] = bytes.find("INTERLEAVE") != std::string::npos;
  st.counters["lines"] = static_cast<double>(std::count(bytes.begin(), bytes.end(), '\n'));
  if (kind == 3) {
    // The haplotypes' rows alone, straight from the matrix into a block of lines.
    std::vector<std::int32_t> rows;
    for (std::int16_t k = 1; k <= h; ++k) rows.push_back(Generated.HaplotypeMembers[static_cast<std::size_t>(k)].front());
    const CellRule identity = CellRule::Stored('?');
    const std::int32_t nchar = Generated.GeneratedColumnCount;
    const MatrixCells cells{&Set1Matrix, &Generated.GeneratedSitePositions[1], nullptr, 0, &identity};
    std::vector<char> lines(static_cast<std::size_t>(kRowsAtATime) * (static_cast<std::size_t>(nchar) + 12));
    std::vector<double> gather;
    for (int pass = 0; pass < 20; ++pass) {
      const double g0 = bench::CpuSeconds();
      for (std::int32_t o0 = 0; o0 < h; o0 += kRowsAtATime)
        LayOutRows(cells, 0, nchar, rows.data() + o0, std::min<std::int32_t>(kRowsAtATime, h - o0), {}, lines.data() + 7,
                   static_cast<std::size_t>(nchar) + 12);
      benchmark::DoNotOptimize(lines.data());
      gather.push_back(bench::CpuSeconds() - g0);
    }
    st.counters["gather_only_ms"] = bench::MedianOf(gather) * 1e3;
  }
  if (kind == 1 || kind == 4) {
    const std::int32_t n = AnalysisSampleSize;
    // The matrix block alone, with and without its labels.
    const std::vector<std::string> names = Set1TaxonLabels(n);
    for (const int variant : {0, 1, 2}) {
      if (kind != 1 && variant == 0) continue;
      const bool labels = variant == 0;
      std::vector<double> matrix;
      for (int pass = 0; pass < 20; ++pass) {
        NexusMatrixBlock block;
        block.rows = &Generated.GeneratedRows;
        block.rule = CellRule::Nexus(1);
        if (variant == 2)
          for (int c = 0; c < 256; ++c) block.rule.table[c] = static_cast<char>(c);
        if (labels) block.char_labels = &Generated.GeneratedSitePositions;
        const double m0 = bench::CpuSeconds();
        SafeFileWriter out;
        out.Open(path);
        WriteDerivedNexusMatrix(out, 1, n, Generated.GeneratedColumnCount, names, "\r\n", block);
        out.Commit();
        matrix.push_back(bench::CpuSeconds() - m0);
      }
      st.counters[variant == 0 ? "matrix_ms" : variant == 1 ? "matrix_no_labels_ms" : "matrix_copied_ms"] = bench::MedianOf(matrix) * 1e3;
    }
  }
}

}  // namespace

BENCHMARK(PROFILE_generators_writer)
    ->Args({1000, 300000, 1})
    ->Args({1000, 300000, 2})
    ->Args({1000, 300000, 3})
    ->Args({1000, 300000, 4})
    ->Args({1000, 30000, 5})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_generators_haplotypes)
    ->Args({5000, 20000, 50})
    ->Args({10000, 20000, 50})
    ->Args({5000, 40000, 50})
    ->Args({5000, 20000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_generators_count_bases)->Args({1000, 300000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_generators_polymorphic_sites)->Args({1000, 300000})->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_generators_translate)->Args({1000, 300000})->Iterations(5)->Unit(benchmark::kMillisecond);
// Kinds: 1 polymorphic sites, 2 haplotypes (NEXUS), 3 Roehl, 4 protein, 5 reverse complement.
BENCHMARK(BM_generators_write)
    ->Args({1000, 300000, 1})
    ->Args({1000, 300000, 2})
    ->Args({1000, 300000, 3})
    ->Args({1000, 300000, 4})
    ->Args({1000, 30000, 5})
    ->Args({1000, 200000, 1})
    ->Args({1000, 200000, 2})
    ->Args({1000, 200000, 3})
    ->Args({1000, 200000, 4})
    ->Args({1000, 200000, 5})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
