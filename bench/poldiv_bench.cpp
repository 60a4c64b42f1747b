// Polymorphism and Divergence, its functional regions and the VOV Aveziz table, Qt-free, on seeded
// gap-free alignments of 150-site exons and 100-site introns (sense codons, one in five codons and
// one in ten intron sites polymorphic), two sets of 20. Targets, every ratio from the same run:
// - the window walk (window 500, step 50, the synonymous and the ratio classes, the preparation not
//   timed): 800,000 sites at most 2.3x the time of 400,000, and within 10x of BM_BareWindowSums,
//   which adds each window's site weights once in single precision over the same windows;
//   memory: the 800,000-site walk adds at most 16 bytes a site to the peak resident memory
//   (counter walk_bytes_per_site);
// - the functional regions: 2,000,000 sites with 10,000 exons at most 2.3x 1,000,000 with 5,000;
// - the VOV Aveziz table of all substitutions: 50 sequences and an outgroup, about 5 % of the sites
//   with a substitution, the site summaries included: 2,000,000 sites at most 2.3x 1,000,000; a
//   table of about 300,000 rows (1,200,000 sites) adds at most 100 MB (counter table_mb).
// Measure in the program build (cmake --preset default -DVELMO_BUILD_BENCH=ON): the sanitizers of
// the test build hold freed memory and slow every access.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analyses/divergence/functional_regions.hpp"
#include "analyses/divergence/poldiv_window.hpp"
#include "analyses/divergence/vov_aveziz.hpp"
#include "bench_measures.hpp"
#include "codon/codon_set_state.hpp"
#include "codon/set_classification.hpp"
#include "codon/site_syn_nonsyn.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "platform/state.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/result_output.hpp"

namespace {

using namespace velmo;

const char* const kSense[] = {"TTT", "TTC", "TCT", "TCC", "CTT", "CTC", "CTA", "CTG", "CCT", "CCC", "CCA",
                              "CCG", "CAT", "CAC", "CGT", "CGC", "CGG", "ATT", "ATC", "ATA", "ATG", "ACT",
                              "ACC", "ACA", "ACG", "AAT", "AAC", "AGT", "AGC", "AGG", "GTT", "GTC", "GTA",
                              "GTG", "GCT", "GCC", "GCA", "GCG", "GAT", "GAC", "GGT", "GGC", "GGG"};

// Sets of n1 and n2 rows over `sites` sites in exons of 150 and introns of `intron` sites; the
// site summaries of both sets follow (timed only where the benchmark says).
void Fill(long n1, long n2, long sites, long intron, double polymorphic_rate) {
  std::mt19937 gen(2516);
  auto pick = [&](unsigned k) { return static_cast<int>(gen() % k); };
  Set1Matrix.ReDim(sites, n1);
  Set2Matrix.ReDim(sites, n2);
  SiteCodonPosition.ReDim(sites);
  const long period = 150 + intron;
  long s = 1;
  while (s <= sites) {
    const long at = (s - 1) % period;
    if (at < 150 && s + 2 <= sites) {
      const char* a = kSense[pick(43)];
      const char* b = gen() % 10000 < polymorphic_rate * 10000 * 2 ? kSense[pick(43)] : a;
      for (long q = 1; q <= n1 + n2; ++q) {
        const char* c = q <= n1 ? (pick(3) == 0 ? b : a) : (q == n1 + 1 ? b : a);
        for (int p = 0; p < 3; ++p) (q <= n1 ? Set1Matrix(s + p, q) : Set2Matrix(s + p, q - n1)) = c[p];
      }
      for (int p = 0; p < 3; ++p) SiteCodonPosition[s + p] = static_cast<std::int16_t>(p + 1);
      s += 3;
    } else {
      const char base = "TCAG"[pick(4)], other = "TCAG"[pick(4)];
      const bool polymorphic = gen() % 10000 < polymorphic_rate * 10000;
      for (long q = 1; q <= n1 + n2; ++q) {
        const char c = polymorphic && pick(3) == 0 ? other : base;
        (q <= n1 ? Set1Matrix(s, q) : Set2Matrix(s, q - n1)) = c;
      }
      SiteCodonPosition[s] = 0;
      ++s;
    }
  }
  NumSites = AnalysisNumSites = static_cast<std::int32_t>(sites);
  Set1SequenceCount = static_cast<std::int32_t>(n1);
  Set2SequenceCount = static_cast<std::int32_t>(n2);
  RegionStart = 1;
  RegionEnd = NumSites;
  MinGridRows = 20;
  FileCodingRegionsDefined[FileSlot()] = 1;
  FileGeneticCode[FileSlot()] = 1;
}

void Summaries() {
  Array1<std::int16_t> unsettled(NumSites);
  for (long s = 1; s <= NumSites; ++s) unsettled(s) = 1;
  ClassifyRows(Set1Matrix, Set1SequenceCount, unsettled, 1, SiteClassSet1);
  ClassifyRows(Set2Matrix, Set2SequenceCount, unsettled, 1, SiteClassSet2);
  DiversityOfRows(Set1Matrix, Set1SequenceCount, SiteClassSet1, SiteDiversitySet1);
  DiversityOfRows(Set2Matrix, Set2SequenceCount, SiteClassSet2, SiteDiversitySet2);
  ComputeSiteDivergenceBetweenSets();
}

void PrepareCoding(long sites, long intron) {
  static std::vector<long> done;
  if (done == std::vector<long>{sites, intron}) return;
  Fill(20, 20, sites, intron, 0.2);
  Summaries();
  AnalysisOptionB = 0;
  ClassifySegregatingSitesSynNonsyn(0);
  ClassifySegregatingSitesSynNonsyn(1);
  PreparePairwiseSynNonsynArraysTwoSets();
  done = {sites, intron};
}

void BM_PolDivWalk(benchmark::State& state) {
  PrepareCoding(state.range(0), 100);
  AnalysisSubMode = static_cast<std::int16_t>(state.range(1));
  SlidingWindowLength = 500;
  SlidingWindowStep = 50;
  // One walk first, so that the prepared arrays are resident and the peak shows the walk's own.
  long rows = static_cast<long>(BuildPolDivWindowTable().rows.size());
  state.counters["peak_reset"] = bench::ResetPeakResident() ? 1 : 0;
  const double before = bench::ResidentBytes();
  for (auto _ : state) rows = static_cast<long>(BuildPolDivWindowTable().rows.size());
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["walk_bytes_per_site"] = (bench::PeakResidentBytes() - before) / static_cast<double>(NumSites);
}
BENCHMARK(BM_PolDivWalk)->Args({400000, 0})->Args({800000, 0})->Args({400000, 5})->Args({800000, 5})->Unit(benchmark::kMillisecond);

// The same windows (their ranges from one walk), each window's weights added once.
void BM_BareWindowSums(benchmark::State& state) {
  PrepareCoding(state.range(0), 100);
  AnalysisSubMode = static_cast<std::int16_t>(state.range(1));
  SlidingWindowLength = 500;
  SlidingWindowStep = 50;
  std::vector<std::pair<std::int32_t, std::int32_t>> windows;
  for (const auto& row : BuildPolDivWindowTable().rows) {
    const auto dash = row[0].find('-');
    if (dash != std::string::npos) windows.emplace_back(std::stoi(row[0]), std::stoi(row[0].substr(dash + 1)));
  }
  const int column = AnalysisSubMode == 5 ? 1 : 0;
  for (auto _ : state) {
    float total = 0;
    for (const auto& [first, last] : windows) {
      float sum = 0;
      for (std::int32_t s = first; s <= last; ++s) {
        const float w = SiteSynNonsynCounts(s, 0) + (column == 1 ? SiteSynNonsynCounts(s, 1) : 0.0f);
        sum += w > 0 ? w : 0.0f;
      }
      total += sum;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_BareWindowSums)->Args({800000, 0})->Args({800000, 5})->Unit(benchmark::kMillisecond);

void BM_FunctionalRegions(benchmark::State& state) {
  // Exons of 150 and introns of 50: 5,000 exons in 1,000,000 sites.
  PrepareCoding(state.range(0), 50);
  CodonPathNotes.ReDim(AnalysisNumSites);
  for (auto _ : state) {
    AnalysisFailed = 0;
    ComputeFunctionalRegionsPolymorphism();
    if (AnalysisFailed != 0) state.SkipWithError("regions failed");
  }
  state.counters["exons"] = CodingSegments(0, 0);
}
BENCHMARK(BM_FunctionalRegions)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond);

void BM_VovAvezizTable(benchmark::State& state) {
  static std::vector<long> prepared;
  if (prepared != std::vector<long>{state.range(0), state.range(1)}) {
    Fill(50, 1, state.range(0), 100, static_cast<double>(state.range(1)) / 1000.0);
    prepared = {state.range(0), state.range(1)};
  }
  AnalysisOptionA = 0;
  long rows = 0;
  double grown = 0;
  for (auto _ : state) {
    (void)bench::ResetPeakResident();
    const double before = bench::ResidentBytes();
    Summaries();
    const ResultGrid g = DNASliderGrid(ListPolymorphicAndFixedSites(1, 2, 0));
    rows = g.rows;
    grown = bench::PeakResidentBytes() - before;
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["table_mb"] = grown / (1024.0 * 1024.0);
}
// Sites and the rate (per 1,000) of polymorphic sites and codons of the fixture.
BENCHMARK(BM_VovAvezizTable)->Args({1000000, 45})->Args({2000000, 45})->Args({1200000, 250})->Unit(benchmark::kMillisecond);

}  // namespace
