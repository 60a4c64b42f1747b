// The View Data window under the offscreen platform on 1,000 x 1,000,000 sites (filling only the
// cells the viewer reads) against 20 x 1,000: the build, then 1,000 scroll steps (arrows, pages,
// drags to seeded positions, vertical steps) with filter entry 5 painted.
//   refresh_vs_small  mean processor time of a refresh, large / small   (target <= 1.5)
//   build_vs_small    processor time of the build, large / small        (target <= 2)
//   open_rss_mb       resident memory the open viewer adds, large       (target <= 2 MB)
#include <benchmark/benchmark.h>

#include <QApplication>

#include <map>
#include <random>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "dialogs/forms/data_view_form.hpp"
#include "platform/recording_host.hpp"
#include "platform/ui/form.hpp"

#include "bench_app.hpp"
#include "bench_measures.hpp"

namespace velmo {
namespace {

struct Times {
  double build = 0, refresh = 0;
};
std::map<long, Times> measured;

void Prepare(long n, long sites) {
  NumSequences = static_cast<std::int32_t>(n);
  FileNumSequences = static_cast<std::int16_t>(n);
  NumSites = static_cast<std::int32_t>(sites);
  SequenceMatrix = SiteMatrix<char>(sites, n);  // cells read lazily: only the pages touched
  SequenceNames.ReDim(n);
  for (long q = 1; q <= n; ++q) SequenceNames(q) = "seq" + std::to_string(q);
  SiteClass.ReDim(sites);
  SiteCodonPosition.ReDim(sites);
  SiteCodonLabels.ReDim(sites);
  CodonSiteClass.ReDim(sites);
  FileCodingRegionsDefined[1] = 0;
}

void BM_ViewerPaging(benchmark::State& state) {
  bench::App(true);
  const long n = state.range(0), sites = state.range(1);
  Prepare(n, sites);
  Times& t = measured[n];
  for (auto _ : state) {
    const double rss0 = bench::StatusBytes("VmRSS:");
    const double t0 = bench::CpuSeconds();
    DataViewForm& f = ui::The<DataViewForm>();
    f.Show();
    QApplication::processEvents();
    t.build = bench::CpuSeconds() - t0;
    state.counters["open_rss_mb"] = (bench::StatusBytes("VmRSS:") - rss0) / 1e6;
    f.cboCodon.SetListIndex(5);
    std::mt19937 rng(7113);
    const double t1 = bench::CpuSeconds();
    for (int step = 0; step < 1000; ++step) {
      const int max = f.hsbHoriz.Max();
      const int v = f.hsbHoriz.Value();
      switch (rng() % 4) {
        case 0: f.hsbHoriz.SetValue(std::min(max, v + 1)); break;
        case 1: f.hsbHoriz.SetValue(std::min(max, v + f.Page().HorizontalPageStep)); break;
        case 2:
          f.hsbHoriz.Scroll();
          f.hsbHoriz.SetValue(2 + static_cast<int>(rng() % static_cast<unsigned>(max - 1)));
          break;
        default:
          if (f.vsbVertical.Max() > 2) f.vsbVertical.SetValue(2 + static_cast<int>(rng() % static_cast<unsigned>(f.vsbVertical.Max() - 1)));
      }
    }
    QApplication::processEvents();
    t.refresh = (bench::CpuSeconds() - t1) / 1000;
    state.PauseTiming();
    f.Unload();
    QApplication::processEvents();
    ui::CollectUnloadedForms();
    // No event loop runs here to delete the closed window's widgets: delete them now, so that
    // the next case's opening is measured without this one's window still held.
    ui::DeleteUnloadedWidgets();
    state.ResumeTiming();
  }
  state.counters["refresh_us"] = t.refresh * 1e6;
  if (n == 1000 && measured.count(20)) {
    state.counters["refresh_vs_small"] = t.refresh / measured[20].refresh;
    state.counters["build_vs_small"] = t.build / measured[20].build;
  }
}
BENCHMARK(BM_ViewerPaging)->Args({20, 1000})->Args({1000, 1000000})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace velmo
