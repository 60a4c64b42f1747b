// Linkage disequilibrium and recombination on seeded sets, each compared in the same run with the
// plain method written here:
// - LD, 100 sequences x 1,000 entering sites (499,500 pairs), minor counts 1 to 50, a class-5 site
//   with 5 % gaps between entering sites now and then, the table declined: the computation without
//   tests against the plain pair steps (two-character compares per sequence, the gaps summed from i
//   to j for every pair; target at most 1/5); with both tests (target at most 1.5x the no-test run
//   plus one Fisher call per distinct table); 2,000 sites with both tests (at most 4.4x).
// - Rm, 100 sequences x 2,000 two-variant sites drawn independently: the whole step against the plain
//   four-gamete loop alone (target at most 1x); 4,000 sites (at most 4.4x).
// - R, 1,000 sequences x 2,000 polymorphic sites, 10 % of them with three or four nucleotides:
//   EstimateRecombinationR against the plain pairwise loop (at most 1/10); 2,000 sequences (at
//   most 4.4x).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "analyses/ld/linkage.hpp"
#include "analyses/ld/recombination.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/host.hpp"
#include "platform/recording_host.hpp"
#include "shell/result_output.hpp"
#include "stats/region_scans.hpp"

namespace {

using namespace velmo;

// Two-variant sites (classes 1 and 2) of n sequences, with class-5 sites between them when `gaps`.
void PrepareTwoVariantSites(long n, long entering, bool gaps, unsigned seed) {
  std::mt19937 rng(seed);
  const long sites = gaps ? entering + entering / 4 : entering;
  Set1SequenceCount = static_cast<std::int32_t>(n);
  AnalysisSampleSize = static_cast<std::int32_t>(n);
  Set1Matrix.ReDim(sites, n);
  SiteClassSet1.ReDim(sites);
  SiteDiversitySet1.ReDim(sites);
  long s = 0;
  for (long e = 0; e < entering; ++e) {
    if (gaps && e % 4 == 3) {
      char* column = Set1Matrix.Site(++s);
      for (long q = 1; q <= n; ++q) column[q] = rng() % 20 == 0 ? '-' : 'A';
      long g = 0;
      for (long q = 1; q <= n; ++q) g += column[q] == '-';
      SiteClassSet1(s) = g > 0 ? 5 : 0;
      SiteDiversitySet1(s) = static_cast<double>(g);
    }
    char* column = Set1Matrix.Site(++s);
    const long minor = 1 + static_cast<long>(rng() % 50);
    for (long q = 1; q <= n; ++q) column[q] = 'C';
    for (long k = 0; k < minor; ++k) column[2 + rng() % (n - 1)] = 'T';
    long m = 0;
    for (long q = 1; q <= n; ++q) m += column[q] == 'T';
    SiteClassSet1(s) = m == 1 ? 1 : 2;
  }
  NumSites = static_cast<std::int32_t>(sites);
  RegionStart = 1;
  RegionEnd = static_cast<std::int32_t>(sites);
}

void BM_LinkageDisequilibrium(benchmark::State& state) {
  const long entering = state.range(0);
  const auto tests = static_cast<std::int16_t>(state.range(1));
  PrepareTwoVariantSites(100, entering, true, 7);
  SiteVariantPair.ReDim(NumSites);
  FindSiteVariantPairs();
  RecordingHost host;
  for (auto _ : state) {
    host.QueueAnswer(MsgResult::No);
    AnalysisOptionA = tests;
    AnalysisOptionB = 0;
    AnalysisFailed = 0;
    std::int16_t file = 0;
    ComputeLinkageDisequilibrium(file);
    host.Clear();
  }
}
BENCHMARK(BM_LinkageDisequilibrium)->Args({1000, 0})->Args({1000, 3})->Args({2000, 3})->Unit(benchmark::kMillisecond);

// The pair steps 2 to 9 as written: first-match haplotype counts, the gaps summed from i to j.
void BM_LinkagePlainPairSteps(benchmark::State& state) {
  PrepareTwoVariantSites(100, 1000, true, 7);
  SiteVariantPair.ReDim(NumSites);
  FindSiteVariantPairs();
  const std::int32_t n = Set1SequenceCount;
  for (auto _ : state) {
    float sum = 0;
    for (std::int32_t i = RegionStart; i < RegionEnd; ++i) {
      if (SiteClassSet1(i) != 1 && SiteClassSet1(i) != 2) continue;
      for (std::int32_t j = i + 1; j <= RegionEnd; ++j) {
        if (SiteClassSet1(j) != 1 && SiteClassSet1(j) != 2) continue;
        const char A = SiteVariantPair(i)[0], a = SiteVariantPair(i)[1];
        const char B = SiteVariantPair(j)[0], b = SiteVariantPair(j)[1];
        std::int32_t nAB = 0, nAb = 0, naB = 0, nab = 0;
        for (std::int32_t q = 1; q <= n; ++q) {
          const char x = Set1Matrix(i, q), y = Set1Matrix(j, q);
          if (x == A && y == B) ++nAB;
          else if (x == A && y == b) ++nAb;
          else if (x == a && y == B) ++naB;
          else if (x == a && y == b) ++nab;
        }
        double g = 0;
        for (std::int32_t s = i; s <= j; ++s)
          if (SiteClassSet1(s) == 5) g += SiteDiversitySet1(s);
        const float d = static_cast<float>(static_cast<double>(nAB * nab - nAb * naB) / (n * n));
        sum += d + static_cast<float>(g);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LinkagePlainPairSteps)->Unit(benchmark::kMillisecond);

void PrepareIndependentSites(long n, long sites) {
  std::mt19937 rng(11);
  Set1SequenceCount = static_cast<std::int32_t>(n);
  Set1Matrix.ReDim(sites, n);
  SiteClassSet1.ReDim(sites);
  for (long s = 1; s <= sites; ++s) {
    char* column = Set1Matrix.Site(s);
    const unsigned p = 2 + rng() % 40;
    for (long q = 1; q <= n; ++q) column[q] = q > 1 && rng() % 100 < p ? 'G' : 'A';
    column[2] = 'G';
    SiteClassSet1(s) = 2;
  }
  RegionStart = 1;
  RegionEnd = static_cast<std::int32_t>(sites);
}

void BM_MinimumRecombination(benchmark::State& state) {
  PrepareIndependentSites(100, state.range(0));
  for (auto _ : state) {
    result_output().SetText("");
    RunOutcome = 0;
    ComputeMinimumRecombinationRm();
  }
}
BENCHMARK(BM_MinimumRecombination)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_MinimumRecombinationPlainFourGametes(benchmark::State& state) {
  PrepareIndependentSites(100, 2000);
  const std::int32_t n = Set1SequenceCount;
  for (auto _ : state) {
    long long p = 0;
    for (std::int32_t i = 1; i < RegionEnd; ++i)
      for (std::int32_t j = i + 1; j <= RegionEnd; ++j) {
        const char a1 = Set1Matrix(i, 1), b1 = Set1Matrix(j, 1), a2 = 'G', b2 = 'G';
        bool f1 = false, f2 = false, f3 = false;
        for (std::int32_t s = 2; s <= n; ++s) {
          const char x = Set1Matrix(i, s), y = Set1Matrix(j, s);
          if (x == a1 && y == b2) f1 = true;
          else if (x == a2 && y == b1) f2 = true;
          else if (x == a2 && y == b2) f3 = true;
        }
        p += f1 && f2 && f3;
      }
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_MinimumRecombinationPlainFourGametes)->Unit(benchmark::kMillisecond);

void PreparePolymorphicSites(long n, long sites) {
  std::mt19937 rng(5);
  Set1SequenceCount = static_cast<std::int32_t>(n);
  AnalysisSampleSize = static_cast<std::int32_t>(n);
  Set1Matrix.ReDim(sites, n);
  SiteClassSet1.ReDim(sites);
  SiteDiversitySet1.ReDim(sites);
  const char bases[] = "ACGT";
  for (long s = 1; s <= sites; ++s) {
    char* column = Set1Matrix.Site(s);
    const int kinds = s % 10 == 0 ? 3 + static_cast<int>(rng() % 2) : 2;
    for (long q = 1; q <= n; ++q) column[q] = bases[rng() % 3 == 0 ? rng() % kinds : 0];
    SiteClassSet1(s) = static_cast<std::int16_t>(kinds == 2 ? 2 : kinds);
    SiteDiversitySet1(s) = 0.3;
  }
  NumSites = static_cast<std::int32_t>(sites);
  RegionStart = 1;
  RegionEnd = static_cast<std::int32_t>(sites);
}

void BM_RecombinationR(benchmark::State& state) {
  PreparePolymorphicSites(state.range(0), 2000);
  RecordingHost host;
  for (auto _ : state) {
    AnalysisFailed = 0;
    EstimateRecombinationR();
  }
}
BENCHMARK(BM_RecombinationR)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_RecombinationRPlainPairs(benchmark::State& state) {
  PreparePolymorphicSites(1000, 2000);
  const std::int32_t n = Set1SequenceCount;
  for (auto _ : state) {
    double sum = 0;
    for (std::int32_t i = 1; i < n; ++i)
      for (std::int32_t j = i + 1; j <= n; ++j) {
        std::int32_t k = 0;
        for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) k += Set1Matrix(s, i) != Set1Matrix(s, j);
        const float d = static_cast<float>(k) - 1.5f;
        sum += static_cast<double>(d) * d;
      }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_RecombinationRPlainPairs)->Unit(benchmark::kMillisecond);

}  // namespace
