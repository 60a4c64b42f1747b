// Filling the result grid window (offscreen) as an analysis fills it: a table of 10 columns in
// the codon-usage layout (a name column, nine numbers, the headers centred) of 8,192, 16,384 and
// 32,767 rows, laid out and filled through the windows' output target, then shown. The time
// should grow with the number of cells, not with their square.
//   fill_ms   best processor time of one fill                                 (32,767 rows: <= 1000)
//   vs_8192   best processor time of this fill / of the 8,192-row fill        (target <= 2.2 x rows / 8,192)
#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <map>
#include <string>

#include "dialogs/forms/form9.hpp"
#include "platform/format.hpp"
#include "platform/ui/form.hpp"
#include "shell/forms/output_forms.hpp"
#include "shell/result_output.hpp"

#include "bench_app.hpp"
#include "bench_measures.hpp"

namespace velmo {
namespace {

std::map<long, double> best_seconds;  // best processor time of each number of rows

ResultGrid CodonUsageShapedGrid(long data_rows) {
  ResultGrid g;
  g.Resize(data_rows + 1, 10);
  g.width = 9000;
  g.scroll_bars = 2;
  g.col_widths = {1500, 800, 800, 800, 800, 800, 800, 800, 800, 800};
  for (long c = 0; c < 10; ++c) {
    g.fixed_alignment[static_cast<std::size_t>(c)] = c == 0 ? 0 : 3;
    g.cells[0][static_cast<std::size_t>(c)] = c == 0 ? "Sequence" : "Index " + std::to_string(c);
  }
  for (long r = 1; r <= data_rows; ++r) {
    auto& row = g.cells[static_cast<std::size_t>(r)];
    row[0] = "seq" + std::to_string(r);
    for (long c = 1; c < 10; ++c) row[static_cast<std::size_t>(c)] = Format(static_cast<double>((r * 37 + c * 11) % 1000) / 997.0, "0.000");
  }
  return g;
}

void BM_ResultGridFill(benchmark::State& state) {
  bench::App(true);
  InstallFormsOutput();
  const ResultGrid g = CodonUsageShapedGrid(state.range(0));
  double& best = best_seconds.try_emplace(state.range(0), 1e9).first->second;
  for (auto _ : state) {
    const double t0 = bench::CpuSeconds();
    result_output().SetGrid(g);
    QApplication::processEvents();
    benchmark::DoNotOptimize(ui::The<Form10>().Grid1.Rows());
    best = std::min(best, bench::CpuSeconds() - t0);
    state.PauseTiming();
    ui::The<Form10>().Unload();
    QApplication::processEvents();
    ui::CollectUnloadedForms();
    result_output().Clear();
    state.ResumeTiming();
  }
  state.counters["fill_ms"] = best * 1e3;
  if (state.range(0) != 8192 && best_seconds.count(8192)) state.counters["vs_8192"] = best / best_seconds[8192];
}
BENCHMARK(BM_ResultGridFill)->Arg(8192)->Arg(16384)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace velmo
