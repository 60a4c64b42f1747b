// The HKA test from extracted sets, seeded, n1 = n2 = 50 over two loci, all sites coding, 10 %
// of codons polymorphic. Targets:
// - (a) all substitutions: the counting, the equations and the report on loci of 500,000 sites
//   each; loci of 1,000,000 sites each at most 2.2x (a);
// - (b) silent substitutions after the two-set preparation, on the same data: the HKA steps
//   (the counting over both loci, the path marks, the equations and the report text) timed on
//   their own (counter hka_steps_s, with the preparation's prep_s and their ratio hka_over_prep,
//   at most 0.10); doubled loci at most 2.2x;
// - memory: the HKA steps of a silent run raise the peak resident size over what the preparation
//   holds by at most 2 bytes a site plus 4 MB (counter hka_rss_growth_mb against limit_mb).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>

#include "analyses/neutrality/hka.hpp"
#include "bench_measures.hpp"
#include "data/genetic_code.hpp"
#include "codon/codon_set_state.hpp"
#include "codon/set_classification.hpp"
#include "codon/site_syn_nonsyn.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/site_classes.hpp"
#include "platform/state.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/two_set_runs.hpp"

namespace {

using namespace velmo;

// Two sets of 50 over 2 x `locus` sites (rounded to whole codons), the loci its halves.
void Prepare(long locus) {
  static long prepared = 0;
  if (prepared == locus) return;
  ResetProgramState();
  const long sites = 2 * (locus - locus % 3);
  const long n1 = 50, n2 = 50, n = n1 + n2;
  std::mt19937 gen(2312);
  NumSequences = static_cast<std::int32_t>(n);
  NumSites = AnalysisNumSites = static_cast<std::int32_t>(sites);
  Set1Matrix.ReDim(sites, n1);
  Set2Matrix.ReDim(sites, n2);
  SiteCodonPosition.ReDim(sites);
  SiteClass.ReDim(sites);
  for (long s = 1; s + 2 <= sites; s += 3) {
    const bool polymorphic = gen() % 10 == 0;
    const auto a = CodonTextOfIndex(1 + static_cast<int>(gen() % 61)), b = CodonTextOfIndex(1 + static_cast<int>(gen() % 61));
    for (long q = 1; q <= n; ++q) {
      const auto& c = polymorphic && gen() % 3 == 0 ? b : a;
      for (int p = 0; p < 3; ++p) (q <= n1 ? Set1Matrix(s + p, q) : Set2Matrix(s + p, q - n1)) = c[static_cast<std::size_t>(p)];
    }
    for (int p = 0; p < 3; ++p) SiteCodonPosition[s + p] = static_cast<std::int16_t>(p + 1);
  }
  Set1SequenceCount = static_cast<std::int32_t>(n1);
  Set2SequenceCount = static_cast<std::int32_t>(n2);
  Array1<std::int16_t> unsettled(sites);
  for (long s = 1; s <= sites; ++s) unsettled(s) = 1;
  ClassifyRows(Set1Matrix, Set1SequenceCount, unsettled, 1, SiteClassSet1);
  ClassifyRows(Set2Matrix, Set2SequenceCount, unsettled, 1, SiteClassSet2);
  DiversityOfRows(Set1Matrix, Set1SequenceCount, SiteClassSet1, SiteDiversitySet1);
  DiversityOfRows(Set2Matrix, Set2SequenceCount, SiteClassSet2, SiteDiversitySet2);
  ComputeSiteDivergenceBetweenSets();
  FileCodingRegionsDefined[FileSlot()] = 1;
  FileGeneticCode[FileSlot()] = 1;
  prepared = locus;
}

void SetRun(std::int16_t option) {
  AnalysisCode = 1009;
  AnalysisOptionA = option;
  AnalysisOptionB = 0;
  AnalysisFailed = 0;
  HkaLocusCount = 2;
  ChosenSet1 = ChosenSet2 = 0;
  const std::int32_t half = AnalysisNumSites / 2;
  Form11bChoice.HkaFrom[0] = 1;
  Form11bChoice.HkaTo[0] = half;
  Form11bChoice.HkaFrom[1] = half + 1;
  Form11bChoice.HkaTo[1] = AnalysisNumSites;
}

void BM_HkaAllSubstitutions(benchmark::State& state) {
  Prepare(state.range(0));
  SetRun(0);
  for (auto _ : state) {
    RunHKATest(0, 0);
    if (AnalysisFailed != 0 || HkaSolutionCount == 0) state.SkipWithError("run failed");
  }
}
BENCHMARK(BM_HkaAllSubstitutions)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void Preparation() {
  ClassifySegregatingSitesSynNonsyn(0);
  PreparePairwiseSynNonsynArraysTwoSets();
}

// The HKA steps of a silent run after the preparation, as RunHKATest takes them: the counting
// over both loci with their path marks, the equations, the report and the release of the marks.
void SilentSteps() {
  CountHKALocusCodingClasses(true);
  SolveHKAEquations(1);
  WriteHKAOutput(0, 0);
  CodonPathNotes = Array1<std::int16_t>(0);
}

void BM_HkaSilentAfterPreparation(benchmark::State& state) {
  Prepare(state.range(0));
  SetRun(1);
  RunHKATest(0, 0);  // sizes the state and sets the loci; the preparation's arrays exist
  if (AnalysisFailed != 0 || HkaSolutionCount == 0) {
    state.SkipWithError("run failed");
    return;
  }
  // Both parts are timed directly; the steps, much the shorter, are repeated in every round.
  constexpr int kStepRepeats = 20;
  double prep = 0, steps = 0;
  long rounds = 0;
  for (auto _ : state) {
    double t = bench::CpuSeconds();
    Preparation();
    prep += bench::CpuSeconds() - t;
    t = bench::CpuSeconds();
    for (int r = 0; r < kStepRepeats; ++r) SilentSteps();
    steps += (bench::CpuSeconds() - t) / kStepRepeats;
    if (AnalysisFailed != 0 || HkaSolutionCount == 0) state.SkipWithError("run failed");
    ++rounds;
  }
  state.counters["prep_s"] = prep / static_cast<double>(rounds);
  state.counters["hka_steps_s"] = steps / static_cast<double>(rounds);
  state.counters["hka_over_prep"] = steps / prep;
  // The doubled loci against the loci of the run before (the arguments run in order).
  static double half_loci_steps = 0;
  if (state.range(0) == 500000) half_loci_steps = steps / static_cast<double>(rounds);
  if (state.range(0) == 1000000 && half_loci_steps > 0)
    state.counters["over_half_loci"] = steps / static_cast<double>(rounds) / half_loci_steps;
  // Memory: the steps over a preparation already held, from the resident size once freed memory
  // has gone back to the system.
  if (bench::ResetPeakResident()) {
    const double before = bench::ResidentBytes();
    SilentSteps();
    state.counters["hka_rss_growth_mb"] = (bench::PeakResidentBytes() - before) / (1024.0 * 1024.0);
    state.counters["limit_mb"] = (2.0 * AnalysisNumSites + 4.0 * 1024 * 1024) / (1024.0 * 1024.0);
  }
}
BENCHMARK(BM_HkaSilentAfterPreparation)->Arg(500000)->Arg(1000000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
