// Appending to the text output window under the offscreen platform: 50,000 and 100,000 appends
// of 200 bytes, the widget brought up to date once events run again; the time should grow with
// the number of appends, not with its square.
//   vs_50000  best processor time of 100,000 appends / of 50,000               (target <= 2.2)
#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <map>
#include <string>

#include "data/run_state.hpp"
#include "platform/ui/form.hpp"
#include "shell/forms/output_forms.hpp"

#include "bench_app.hpp"
#include "bench_measures.hpp"

namespace velmo {
namespace {

std::map<long, double> best_seconds;  // best processor time of each number of appends

void BM_TextWindowAppends(benchmark::State& state) {
  bench::App(true);
  const std::string piece(198, 'x');
  double& best = best_seconds.try_emplace(state.range(0), 1e9).first->second;
  for (auto _ : state) {
    AnalysisCode = 2;
    const double t0 = bench::CpuSeconds();
    Form5& f = ui::The<Form5>();
    for (long i = 0; i < state.range(0); ++i) f.Text1.Append(piece + "\r\n");
    QApplication::processEvents();
    benchmark::DoNotOptimize(f.Text1.Text().size());
    best = std::min(best, bench::CpuSeconds() - t0);
    state.PauseTiming();
    f.Unload();
    QApplication::processEvents();
    ui::CollectUnloadedForms();
    state.ResumeTiming();
  }
  state.counters["cpu_ms"] = best * 1e3;
  if (state.range(0) == 100'000 && best_seconds.count(50'000))
    state.counters["vs_50000"] = best / best_seconds[50'000];
}
BENCHMARK(BM_TextWindowAppends)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace velmo
