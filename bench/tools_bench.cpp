// The stand-alone tools' OK roads, Qt-free, all timed in one run against one baseline. Targets:
// - (a) BuildLogFactorialTable(32766) and its release (a build for 1): the baseline, base_s. The
//   library keeps the running sums once made, so a build is a copy of 32,767 doubles; the table
//   worked out afresh (32,766 logarithms added, as the first build does) is timed beside it,
//   fresh_table_s, and every ratio is also given against it (*_over_fresh_table);
// - (b) the whole independence computation (result texts and report) on 10000, 10000 / 10000,
//   2766: independence_over_base at most 3;
// - (c) the binomial tab with n 32,766 and k 16,383, and the hypergeometric tab with N 32,766,
//   K 16,000, n 10,000, k 5,000: binomial_over_base and hypergeometric_over_base each at most 3;
// - memory: the peak resident size during (b) and (c) grows by at most the table (32,767 doubles)
//   plus 1 MB (counters *_rss_growth_mb against limit_mb).
// Every time is the median of one call's processor time over the rounds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

#include "bench_measures.hpp"
#include "data/run_state.hpp"
#include "platform/state.hpp"
#include "stats/log_factorial.hpp"
#include "tools/distributions_tool.hpp"
#include "tools/independence.hpp"

namespace velmo {
namespace {

constexpr int kRounds = 300;

// Processor seconds of one call.
double TimeCall(const std::function<void()>& call) {
  const double start = bench::CpuSeconds();
  call();
  return bench::CpuSeconds() - start;
}

// Peak resident growth of one call in MB (0 when the system refuses to reset the peak).
double PeakGrowthMb(const std::function<void()>& call) {
  if (!bench::ResetPeakResident()) return 0;
  const double resident = bench::ResidentBytes();
  call();
  return (bench::PeakResidentBytes() - resident) / (1024.0 * 1024.0);
}

IndependenceBoxes LargestTable() {
  IndependenceBoxes b = IndependenceExampleBoxes();
  b.cells = {"10000", "10000", "10000", "2766"};
  UpdateIndependenceTotals(b);
  return b;
}

DistributionBoxes LargeBinomial() {
  DistributionBoxes b = DistributionExampleBoxes();
  b.counts[6] = "32766";
  b.counts[7] = "16383";
  b.decimals[0] = "0.5";
  return b;
}

DistributionBoxes LargeHypergeometric() {
  DistributionBoxes b = DistributionExampleBoxes();
  b.counts[1] = "16000";
  b.counts[2] = "16766";
  b.counts[3] = "5000";
  b.margins[2] = "10000";
  UpdateDistributionMargins(b, 3);
  return b;
}

void BM_ToolsAgainstLogFactorialTable(benchmark::State& state) {
  ResetProgramState();  // the start-up tables the reports read (analysis titles, line break)
  bool computed = true;
  const std::function<void()> base = [] {
    BuildLogFactorialTable(32766);
    BuildLogFactorialTable(1);
  };
  std::vector<double> fresh(32767);
  const std::function<void()> fresh_table = [&fresh] {
    fresh[0] = 0;
    for (std::size_t i = 1; i < fresh.size(); ++i) fresh[i] = fresh[i - 1] + std::log(static_cast<double>(i));
    benchmark::DoNotOptimize(fresh.data());
  };
  const std::function<void()> independence = [&] {
    AnalysisCode = 40;  // as the window sets it when it opens
    IndependenceBoxes b = LargestTable();
    computed = RunIndependenceTests(b) && computed;
  };
  auto distribution = [&](DistributionBoxes (*boxes)(), int tab, int last_box) {
    return std::function<void()>([&computed, boxes, tab, last_box] {
      AnalysisCode = 41;
      DistributionBoxes b = boxes();
      DistributionWindowState window;
      computed = RunDistributionOk(b, tab, last_box, window) == DistributionOutcome::Computed && computed;
    });
  };
  const std::function<void()> binomial = distribution(LargeBinomial, kBinomialTab, 7);
  const std::function<void()> hypergeometric = distribution(LargeHypergeometric, kHypergeometricTab, 4);
  for (auto _ : state) {
    // One untimed call of each, then the four in turn, round after round, so that the machine's
    // drift touches them alike.
    for (const auto* call : {&base, &fresh_table, &independence, &binomial, &hypergeometric}) (*call)();
    // Each call's median over the rounds: a round that another process's memory traffic slowed
    // down moves a sum but not a median.
    std::vector<double> rounds[5];
    for (int r = 0; r < kRounds; ++r) {
      rounds[0].push_back(TimeCall(base));
      rounds[1].push_back(TimeCall(independence));
      rounds[2].push_back(TimeCall(binomial));
      rounds[3].push_back(TimeCall(hypergeometric));
      rounds[4].push_back(TimeCall(fresh_table));
    }
    double seconds[5];
    for (int i = 0; i < 5; ++i) seconds[i] = bench::MedianOf(rounds[i]) * kRounds;
    const double independence_mb = PeakGrowthMb(independence), binomial_mb = PeakGrowthMb(binomial),
                 hypergeometric_mb = PeakGrowthMb(hypergeometric);
    if (!computed || InputRejected != 0) {
      state.SkipWithError("a tool refused its table");
      return;
    }
    state.counters["base_s"] = seconds[0] / kRounds;
    state.counters["independence_over_base"] = seconds[1] / seconds[0];
    state.counters["binomial_over_base"] = seconds[2] / seconds[0];
    state.counters["hypergeometric_over_base"] = seconds[3] / seconds[0];
    state.counters["fresh_table_s"] = seconds[4] / kRounds;
    state.counters["independence_over_fresh_table"] = seconds[1] / seconds[4];
    state.counters["binomial_over_fresh_table"] = seconds[2] / seconds[4];
    state.counters["hypergeometric_over_fresh_table"] = seconds[3] / seconds[4];
    state.counters["independence_rss_growth_mb"] = independence_mb;
    state.counters["binomial_rss_growth_mb"] = binomial_mb;
    state.counters["hypergeometric_rss_growth_mb"] = hypergeometric_mb;
    state.counters["limit_mb"] = (32767.0 * sizeof(double) + 1024.0 * 1024.0) / (1024.0 * 1024.0);
  }
}
BENCHMARK(BM_ToolsAgainstLogFactorialTable)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmo
