// The dormant analyses, timed in one run on seeded data (ratios measured in the same run):
// - block tools, 11-block table (mode 8), 100 sequences, 200 used sites in each block, 5 % of
//   the block's columns gapped (class 5): at most 1/5 of the pair steps written plainly, with
//   character compares and the gaps summed from j to k (vs_plain). The plain steps of a site
//   pair cost the same for every first site of a block, so they run for every eighth first
//   site and are scaled by the pairs they left out (the whole plain table takes minutes).
// - fragment search, 50 sequences descending in stretches from three founders (a region with
//   linkage disequilibrium), target 4: 20,000 flagged sites at most 2.4x 10,000 (vs_10000); on
//   2,000 flagged sites at most 1/20 of the search written plainly, start by start, with the
//   described haplotype count (a mark per sequence, pairs compared site by site) (vs_plain).
// - harness, seed 1234567: the whole run at most 2x writing the same file's bytes, line by line,
//   with the runtime layer's buffered writer alone (vs_write, the median of five pairs); peak
//   resident memory beyond the resident size before the run under 64 MB (peak_MB).
// - mutational mode 2, 100 sequences x 1,000,000 sites: at most 2.2x the 500,000-site run
//   (vs_500000).
// The *_met counters are 1 when the figure meets its target.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "analyses/ld/linkage.hpp"
#include "bench_measures.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "dormant/block_ld.hpp"
#include "dormant/fragments.hpp"
#include "dormant/harness.hpp"
#include "dormant/mutational.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "shell/commands.hpp"
#include "shell/result_output.hpp"

namespace velmo {
namespace {

double Seconds(const std::function<void()>& f) {
  const double t0 = bench::CpuSeconds();
  f();
  return bench::CpuSeconds() - t0;
}

// Flagged sites of n sequences that descend, in stretches, from three founder haplotypes: along
// the sites each sequence switches to another founder now and then (one switch in 3,000 sites),
// so that nearby sites define few haplotypes, as in a region with linkage disequilibrium.
FlaggedSites MosaicFlagged(std::int32_t m, std::int32_t n) {
  std::mt19937 gen(17);
  constexpr int kFounders = 3;
  std::vector<std::uint8_t> founder(static_cast<std::size_t>(kFounders) * static_cast<std::size_t>(m));
  for (std::int32_t s = 0; s < m; ++s) {
    // Two variants at every site, both among the founders (a founder set that is neither empty
    // nor all of them carries the second one).
    const std::uint8_t a = static_cast<std::uint8_t>(gen() % 4), b = static_cast<std::uint8_t>((a + 1 + gen() % 3) % 4);
    const unsigned carriers = 1 + gen() % ((1u << kFounders) - 2);
    for (int f = 0; f < kFounders; ++f)
      founder[static_cast<std::size_t>(f) * static_cast<std::size_t>(m) + static_cast<std::size_t>(s)] = (carriers >> f) & 1 ? b : a;
  }
  FlaggedSites sites;
  sites.n = n;
  for (std::int32_t i = 1; i <= m; ++i) sites.positions.push_back(2 * i);
  sites.codes.assign(static_cast<std::size_t>(m) * static_cast<std::size_t>(n), 0);
  for (std::int32_t q = 0; q < n; ++q) {
    int f = static_cast<int>(gen() % kFounders);
    for (std::int32_t s = 0; s < m; ++s) {
      if (gen() % 3000 == 0) f = static_cast<int>(gen() % kFounders);
      sites.codes[static_cast<std::size_t>(q) * static_cast<std::size_t>(m) + static_cast<std::size_t>(s)] =
          founder[static_cast<std::size_t>(f) * static_cast<std::size_t>(m) + static_cast<std::size_t>(s)];
    }
  }
  return sites;
}

// The haplotype count as its description gives it: a mark per sequence, every unmarked sequence
// compared with every later one site by site up to the first difference.
std::int32_t PlainCount(const FlaggedSites& f, std::int32_t first, std::int32_t last) {
  const std::size_t m = static_cast<std::size_t>(f.Count());
  std::vector<std::int32_t> mark(static_cast<std::size_t>(f.n) + 1, 0);
  auto code = [&](std::int32_t s, std::int32_t q) { return f.codes[static_cast<std::size_t>(q - 1) * m + static_cast<std::size_t>(s - 1)]; };
  for (std::int32_t i = 1; i <= f.n - 1; ++i) {
    if (mark[static_cast<std::size_t>(i)] != 0) continue;
    for (std::int32_t k = i + 1; k <= f.n; ++k) {
      bool differs = false;
      for (std::int32_t s = first; s <= last && !differs; ++s) differs = code(s, i) != code(s, k);
      if (!differs) mark[static_cast<std::size_t>(k)] = i;
    }
  }
  std::int32_t count = 0;
  for (std::int32_t q = 1; q <= f.n; ++q) count += mark[static_cast<std::size_t>(q)] == 0;
  return count;
}

// The search as its description loops: each start counts the haplotypes afresh at every end.
std::int32_t PlainSearch(const FlaggedSites& f, std::int32_t target) {
  std::int32_t best = 0;
  for (std::int32_t start = 1; start <= f.Count(); ++start) {
    std::int32_t end = start - 1, h = 0, reached = 0;
    while (h <= target) {
      if (end < f.Count()) h = PlainCount(f, start, ++end);
      else {
        reached = 1;
        break;
      }
    }
    best = std::max(best, end - start + reached);
  }
  return best;
}

void BM_FragmentSearch(benchmark::State& state) {
  const FlaggedSites small = MosaicFlagged(10000, 50), large = MosaicFlagged(20000, 50), plain = MosaicFlagged(2000, 50);
  for (auto _ : state) {
    double t0 = bench::CpuSeconds();
    benchmark::DoNotOptimize(FindMaxContiguousSegregatingSites(small, 4));
    const double t_small = bench::CpuSeconds() - t0;
    t0 = bench::CpuSeconds();
    benchmark::DoNotOptimize(FindMaxContiguousSegregatingSites(large, 4));
    const double t_large = bench::CpuSeconds() - t0;
    t0 = bench::CpuSeconds();
    const FragmentResult fast = FindMaxContiguousSegregatingSites(plain, 4);
    const double t_fast = bench::CpuSeconds() - t0;
    t0 = bench::CpuSeconds();
    const std::int32_t plain_greatest = PlainSearch(plain, 4);
    const double t_plain = bench::CpuSeconds() - t0;
    state.counters["greatest"] = fast.greatest;
    state.counters["same_greatest"] = fast.greatest == plain_greatest;
    state.counters["vs_10000"] = t_large / t_small;
    state.counters["vs_10000_met"] = t_large / t_small <= 2.4;
    state.counters["vs_plain"] = t_fast / t_plain;
    state.counters["vs_plain_met"] = t_fast / t_plain <= 1.0 / 20;
  }
}
BENCHMARK(BM_FragmentSearch)->Iterations(1)->Unit(benchmark::kMillisecond);

// Two outgroups over `sites` sites of 100 sequences, two-variant sites one in ten.
double MutationalSeconds(std::int32_t sites) {
  ResetProgramState();
  const std::int32_t n = 100;
  std::mt19937 gen(5);
  Set1Matrix.ReDim(sites, n);
  Set2Matrix.ReDim(sites, 1);
  Set3Matrix.ReDim(sites, 1);
  Set1SequenceCount = n;
  Set2SequenceCount = Set3SequenceCount = 1;
  SiteClassSet1.ReDim(sites);
  SiteClassSet2.ReDim(sites);
  SiteCodonPosition.ReDim(sites);
  NumSites = sites;
  for (std::int32_t s = 1; s <= sites; ++s) {
    const char base = "ACGT"[gen() % 4], other = "ACGT"[(gen() % 3 + 1 + static_cast<unsigned>(base == 'A' ? 0 : 1)) % 4];
    const bool two = gen() % 10 == 0;
    for (std::int32_t q = 1; q <= n; ++q) Set1Matrix(s, q) = two && gen() % 4 == 0 ? other : base;
    Set1Matrix(s, 1) = base;
    if (two) Set1Matrix(s, 2) = other;
    SiteClassSet1(s) = two ? 2 : 0;
    Set2Matrix(s, 1) = base;
    Set3Matrix(s, 1) = gen() % 50 == 0 ? other : base;
  }
  RegionStart = 1;
  RegionEnd = sites;
  AnalysisOptionA = 3;
  AnalysisOptionB = 2;
  const double t0 = bench::CpuSeconds();
  BuildMutationalSiteMask();
  CountSubstitutionsTwoOutgroups();
  return bench::CpuSeconds() - t0;
}

void BM_MutationalTwoOutgroups(benchmark::State& state) {
  for (auto _ : state) {
    const double half = MutationalSeconds(500000), whole = MutationalSeconds(1000000);
    state.counters["vs_500000"] = whole / half;
    state.counters["vs_500000_met"] = whole / half <= 2.2;
  }
  ResetProgramState();
}
BENCHMARK(BM_MutationalTwoOutgroups)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- Block tools

// 100 sequences over the 11-block table's 88,717 sites: in each block 200 two-variant sites
// (minor counts 1 to 50) and 5 % of its columns gapped, the rest invariant.
void PrepareBlocks() {
  ResetProgramState();
  const std::int32_t n = 100, sites = 88717;
  std::mt19937 gen(23);
  NumSites = sites;
  Set1SequenceCount = n;
  AnalysisSampleSize = n;
  Set1Matrix.ReDim(sites, n);
  SiteClassSet1.ReDim(sites);
  SiteDiversitySet1.ReDim(sites);
  for (std::int32_t s = 1; s <= sites; ++s) {
    char* column = Set1Matrix.Site(s);
    for (std::int32_t q = 1; q <= n; ++q) column[q] = 'A';
  }
  const BlockTable t = SetFixedBlockTable11();
  for (std::int16_t b = 1; b <= t.count; ++b) {
    const std::int32_t first = t.first[static_cast<std::size_t>(b)], last = t.last[static_cast<std::size_t>(b)];
    std::vector<std::int32_t> columns;
    for (std::int32_t s = first; s <= last; ++s) columns.push_back(s);
    std::shuffle(columns.begin(), columns.end(), gen);
    const std::size_t gapped = columns.size() / 20;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::int32_t s = columns[i];
      char* column = Set1Matrix.Site(s);
      if (i < 200) {
        const std::int32_t minor = 1 + static_cast<std::int32_t>(gen() % 50);
        for (std::int32_t k = 0; k < minor; ++k) column[1 + gen() % n] = 'G';
        std::int32_t m = 0;
        for (std::int32_t q = 1; q <= n; ++q) m += column[q] == 'G';
        SiteClassSet1(s) = m == 1 ? 1 : 2;
      } else if (i < 200 + gapped) {
        std::int32_t g = 0;
        for (std::int32_t q = 1; q <= n; ++q)
          if (gen() % 10 == 0) {
            column[q] = '-';
            ++g;
          }
        if (g == 0) column[1] = '-', g = 1;
        SiteClassSet1(s) = 5;
        SiteDiversitySet1(s) = static_cast<double>(g);
      }
    }
  }
  RegionStart = 1;
  RegionEnd = sites;
  AnalysisOptionB = 0;
  SiteVariantPair.ReDim(sites);
  FindSiteVariantPairs();
}

// The pair steps of one block pair as the description gives them, for every `every`-th first
// site: haplotype counts by character compares, the gaps summed from j to k. Returns the pairs
// it stepped (the sums go to `sink`).
long long PlainBlockPairs(const BlockTable& t, int b1, int b2, int every, double& sink) {
  const auto used = [](std::int32_t s) { return SiteClassSet1(s) == 2 || (SiteClassSet1(s) == 1 && AnalysisOptionB == 0); };
  const std::int32_t n = Set1SequenceCount;
  long long pairs = 0;
  int seen = 0;
  for (std::int32_t j = t.first[static_cast<std::size_t>(b1)]; j <= t.last[static_cast<std::size_t>(b1)]; ++j) {
    if (!used(j) || seen++ % every != 0) continue;
    for (std::int32_t k = t.first[static_cast<std::size_t>(b2)]; k <= t.last[static_cast<std::size_t>(b2)]; ++k) {
      if (!used(k)) continue;
      const char A = SiteVariantPair(j)[0], a = SiteVariantPair(j)[1], B = SiteVariantPair(k)[0], b = SiteVariantPair(k)[1];
      long long nAB = 0, nAb = 0, naB = 0, nab = 0;
      for (std::int32_t q = 1; q <= n; ++q) {
        const char x = Set1Matrix(j, q), y = Set1Matrix(k, q);
        if (x == A && y == B) ++nAB;
        else if (x == A && y == b) ++nAb;
        else if (x == a && y == B) ++naB;
        else if (x == a && y == b) ++nab;
      }
      const float d = static_cast<float>(static_cast<double>(nAB * nab - nAb * naB) / (static_cast<double>(n) * n));
      const double pA = static_cast<double>(nAB + nAb) / n, pa = static_cast<double>(naB + nab) / n;
      const double pB = static_cast<double>(nAB + naB) / n, pb = static_cast<double>(nAb + nab) / n;
      const float r = static_cast<float>(static_cast<double>(d) / std::pow(pA * pa * pB * pb, 0.5));
      double g = 0;
      for (std::int32_t s = j; s <= k; ++s)
        if (SiteClassSet1(s) == 5) g += SiteDiversitySet1(s);
      sink += static_cast<double>(r * r) + std::nearbyint(static_cast<double>(k - j) - g / n);
      ++pairs;
    }
  }
  return pairs;
}

void BM_BlockTools(benchmark::State& state) {
  PrepareBlocks();
  RecordingHost quiet;
  MemoryResultOutput output;
  InstallResultOutput(&output);
  const BlockTable t = SetFixedBlockTable11();
  constexpr int kEvery = 8;
  for (auto _ : state) {
    std::vector<double> ratios;
    for (int round = 0; round < 3; ++round) {
      InternalMode = 8;
      AnalysisFailed = 0;
      std::int16_t file = 0;
      const double fast = Seconds([&file] { ComputeBlockPairLinkageZnS(file); });
      InternalMode = 0;
      double sink = 0;
      long long stepped = 0;
      const double plain = Seconds([&] {
        for (int b1 = 1; b1 < t.count; ++b1)
          for (int b2 = b1 + 1; b2 <= t.count; ++b2) stepped += PlainBlockPairs(t, b1, b2, kEvery, sink);
      });
      benchmark::DoNotOptimize(sink);
      // 200 used sites in each block: 55 x 200 x 200 site pairs in the whole table.
      const double whole_plain = plain * (55.0 * 200 * 200) / static_cast<double>(stepped);
      ratios.push_back(fast / whole_plain);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["vs_plain"] = ratios[1];
    state.counters["vs_plain_met"] = ratios[1] <= 1.0 / 5;
    state.counters["failed"] = AnalysisFailed;
  }
  InstallResultOutput(nullptr);
  ResetProgramState();
}
BENCHMARK(BM_BlockTools)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- Harness

void BM_CoalescentHarness(benchmark::State& state) {
  ResetProgramState();
  RecordingHost quiet;
  const std::string path = (std::filesystem::temp_directory_path() / "velmo_harness_bench.phy").string();
  shell_hooks.SaveFileDialog = [&path](const FileDialogRequest&, std::string& chosen) {
    chosen = path;
    return true;
  };
  auto run = [] {
    std::int16_t recombination = 0, statistic = 0, n = 10;
    std::int32_t sites = 0, replicates = 1000, seed = 1234567;
    double r = 0, theta = 5, observed = 0, confidence = 95;
    RunCoalescentTest(recombination, sites, r, statistic, n, theta, observed, confidence, replicates, seed);
  };
  for (auto _ : state) {
    // Peak memory of one run beyond the resident size before it.
    (void)bench::ResetPeakResident();
    const double before = bench::ResidentBytes();
    run();
    const double peak = (bench::PeakResidentBytes() - before) / 1e6;
    const std::string bytes = ReadWholeFile(path);
    // The file's lines (with their CR LF) as the buffered writer takes them.
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t end = bytes.find('\n', at) + 1;
      lines.emplace_back(bytes.data() + at, end - at);
      at = end;
    }
    std::vector<double> ratios;
    for (int round = 0; round < 5; ++round) {
      // Each write makes a new file (the old one removed untimed), so that neither pays for
      // dropping the other's pages.
      std::filesystem::remove(path);
      const double whole = Seconds(run);
      std::filesystem::remove(path);
      const double write = Seconds([&lines, &path] {
        SafeFileWriter w;
        w.Open(path);
        for (std::string_view l : lines) w.Write(l);
        w.Commit();
      });
      ratios.push_back(whole / write);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["vs_write"] = ratios[2];
    state.counters["vs_write_met"] = ratios[2] <= 2;
    state.counters["peak_MB"] = peak;
    state.counters["peak_met"] = peak < 64;
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
  }
  shell_hooks.SaveFileDialog = nullptr;
  std::filesystem::remove(path);
  ResetProgramState();
}
BENCHMARK(BM_CoalescentHarness)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmo
