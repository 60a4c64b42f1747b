// Appending to the text output window under the offscreen platform: 50,000 and 100,000 appends
// of 200 bytes, the widget brought up to date once events run again; the time should grow with
// the number of appends, not with its square.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "data/run_state.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/startup.hpp"
#include "shell/forms/output_forms.hpp"

namespace velmo {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "velmo_bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);
    ui::StartProgram();
    return a;
  }();
  return *app;
}

void BM_TextWindowAppends(benchmark::State& state) {
  App();
  const std::string piece(198, 'x');
  for (auto _ : state) {
    AnalysisCode = 2;
    Form5& f = ui::The<Form5>();
    for (long i = 0; i < state.range(0); ++i) f.Text1.Append(piece + "\r\n");
    QApplication::processEvents();
    benchmark::DoNotOptimize(f.Text1.Text().size());
    state.PauseTiming();
    f.Unload();
    QApplication::processEvents();
    ui::CollectUnloadedForms();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TextWindowAppends)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace velmo
