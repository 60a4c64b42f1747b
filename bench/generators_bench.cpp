// The data-file generators on seeded alignments. Targets, read from one run:
//   haplotype search and site selection (gap option 2) on 5,000 x 20,000 sites with half the rows
//   copies of others and 2 % gapped or missing cells: 10,000 x 20,000 and 5,000 x 40,000 at most
//   2.3x of it; all rows distinct (copies 0) within 1.5x of half copies;
//   polymorphic-sites table ("excluded", "All Substitutions") on 1,000 x 300,000 with 3 %
//   segregating sites: within 3x of one pass over set 1 counting bases per site
//   (generators_count_bases); protein translation of the same coding sites within 4x of that pass;
//   each NEXUS kind and the Roehl file within 3x of writing the same bytes with one buffered
//   std::ofstream (vs_baseline), peak resident memory growing by at most one copy of the written
//   cells plus 32 MB (rss_growth_MB).
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bench_alignment.hpp"
#include "bench_stream_baseline.hpp"

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/site_classes.hpp"
#include "export/derived_files.hpp"
#include "export/generator_state.hpp"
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

void BM_generators_haplotypes(benchmark::State& st) {
  Prepare(st.range(0), st.range(1), static_cast<int>(st.range(2)), 30, 2);
  AnalysisOptionA = 2;
  AnalysisOptionB = 1;
  for (auto _ : st) {
    std::int16_t h = 0;
    benchmark::DoNotOptimize(SearchHaplotypes(RegionStart, RegionEnd, 2, h));
    SelectHaplotypeFileSites();
  }
}

void BM_generators_count_bases(benchmark::State& st) {
  Prepare(st.range(0), st.range(1), 0, 3, 0);
  for (auto _ : st) {
    long total = 0;
    const SiteMatrix<char>& m = Set1Matrix;
    for (long s = 1; s <= m.Sites(); ++s) {
      long counts[256] = {};
      const char* column = m.Site(s);
      for (long q = 1; q <= m.Sequences(); ++q) ++counts[static_cast<unsigned char>(column[q])];
      total += counts['A'] > 0;
    }
    benchmark::DoNotOptimize(total);
  }
}

void BM_generators_polymorphic_sites(benchmark::State& st) {
  Prepare(st.range(0), st.range(1), 0, 3, 0);
  AnalysisOptionA = 1;
  AnalysisOptionB = 3;
  for (auto _ : st) {
    (void)Quiet();
    BuildPolymorphicSitesTable();
  }
}

void BM_generators_translate(benchmark::State& st) {
  Prepare(st.range(0), st.range(1), 0, 3, 0);
  for (auto _ : st) {
    (void)Quiet();
    TranslateSequencesToProtein();
  }
}

// The writers through their save roads, the dialog answered with the benchmark's file.
void BM_generators_write(benchmark::State& st) {
  Prepare(st.range(0), st.range(1), 50, 3, 0);
  const long kind = st.range(2);
  AnalysisOptionA = 1;
  AnalysisOptionB = kind == 1 ? 3 : 1;
  if (kind == 1) BuildPolymorphicSitesTable();
  std::int16_t h = 0;
  if (kind == 2 || kind == 3) {
    (void)SearchHaplotypes(RegionStart, RegionEnd, 1, h);
    SelectHaplotypeFileSites();
  }
  if (kind == 4) TranslateSequencesToProtein();
  bench::CompareWithStream(st, "generators-write", [&](SafeFileWriter& out) {
    switch (kind) {
      case 1: WritePolymorphicSitesNexusFile(out, 1); break;
      case 2: WriteHaplotypeNexusFile(out, h); break;
      case 3: WriteRoehlDataFile(out, h); break;
      case 4: WriteProteinNexusFile(out, 1); break;
      default: WriteReverseComplementNexusFile(out, 1); break;
    }
  });
  constexpr double kMB = 1024.0 * 1024.0;
  const double columns = kind == 5 ? NumSites : Generated.GeneratedColumnCount;
  st.counters["rss_allowed_MB"] = static_cast<double>(AnalysisSampleSize) * columns / kMB + 32.0;
}

}  // namespace

BENCHMARK(BM_generators_haplotypes)
    ->Args({5000, 20000, 50})
    ->Args({10000, 20000, 50})
    ->Args({5000, 40000, 50})
    ->Args({5000, 20000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_generators_count_bases)->Args({1000, 300000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_generators_polymorphic_sites)->Args({1000, 300000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_generators_translate)->Args({1000, 300000})->Unit(benchmark::kMillisecond);
// Kinds: 1 polymorphic sites, 2 haplotypes (NEXUS), 3 Roehl, 4 protein, 5 reverse complement.
BENCHMARK(BM_generators_write)
    ->Args({1000, 300000, 1})
    ->Args({1000, 300000, 2})
    ->Args({1000, 300000, 3})
    ->Args({1000, 300000, 4})
    ->Args({1000, 30000, 5})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
