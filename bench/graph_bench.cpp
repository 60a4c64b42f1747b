// The graph window's drawers, on the recording surface and on the graph window's own offscreen
// picture, every figure measured in one run (processor time; each ratio the median of paired,
// alternating measurements):
// - triple_16349_vs_8000: the first drawing of the three-series divergence graph of 16,349
//   windows against that of 8,000 windows (linear: at most 2.2);
// - replay_vs_first: the replay of the 16,349-window triple graph against its first drawing
//   (at most 0.6): shown again after another graph, it is drawn from the kept twips on the
//   recording, and the picture puts back the picture its first drawing kept;
// - replay_again_vs_first (picture only): the next replay of that graph under the same
//   conditions, which puts the same picture back;
// - replay_drawn_vs_first (picture only): that replay once the kept pictures are dropped, so
//   that it strokes its lines again from the kept twips;
// - ld_16290_vs_8000: the R^2 scatter of 16,290 pairs with its regression line against 8,000
//   pairs (at most 2.2);
// - pdf_vs_screen (picture only): the colour printout of the 16,349-window triple graph to a PDF
//   file against its first drawing on the screen's picture (at most 3);
// - peak_over_frame_MB (picture only): peak resident memory with all eight divergence graphs of
//   16,349 windows drawn, beyond the window with its empty frame (under 8);
//   (each first drawing keeps its finished picture, so the picture then keeps eight);
//   peak_kept_over_frame_MB the same once each of them has been shown again from what was kept
//   (kept_pictures_MB of the eight pictures).
// The *_met counters are 1 when the figure meets its target; the *_ms counters are the medians
// of the times the ratios compare.
//
// A recorded drawing is measured on warm memory: the window has drawn the same graph once
// before and been loaded again on the same plot data, so the lines recorded reuse the memory of
// the lines recorded and emptied before. Otherwise which drawing of a pair gets pages the system
// must map afresh (a page fault costs here several times the recording of the lines on that
// page) depends on what the allocator did before: it handed the 2.3 MB that the recording of
// 16,349 windows frees back to the system between drawings and kept the 1.1 MB of 8,000
// windows, so the larger drawing alone paid some 550 page faults each time, and the ratio
// measured the allocator rather than the drawers. (A drawing on the picture records nothing;
// its window is loaded afresh.)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_app.hpp"
#include "bench_measures.hpp"
#include "data/run_state.hpp"
#include "graphs/forms/graph_forms.hpp"
#include "graphs/graph_window.hpp"
#include "platform/printer.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/qt_printer.hpp"
#include "shell/enabling.hpp"

namespace velmo {
namespace {

using graphs::GraphLabels;
using graphs::GraphWindow;
using graphs::RecordingSurface;

// Divergence windows of 10 sites: Pi(1), Pi(2), Dxy and Da that vary along the chromosome.
void Divergence(long windows) {
  ResetProgramState();
  RegionStart = 1;
  RegionEnd = static_cast<std::int32_t>(windows * 10);
  GraphData.ReDim(5, windows);
  for (long i = 1; i <= windows; ++i) {
    GraphData(1, i) = static_cast<float>(i * 10);
    for (long c = 2; c <= 5; ++c) GraphData(c, i) = 0.001f * static_cast<float>((i * c) % 17);
  }
  GraphPointCount = static_cast<std::int32_t>(windows);
  OutputKind = 3;
  GraphKind = 2;
  SetToolbarState(57);
}

// Pairs at distances up to 5,000 with all six statistics, a fitted R^2 regression.
void Pairs(long pairs) {
  ResetProgramState();
  GraphData.ReDim(7, pairs);
  for (long i = 1; i <= pairs; ++i) {
    GraphData(1, i) = static_cast<float>(1 + i % 5000);
    for (long c = 2; c <= 7; ++c) GraphData(c, i) = 0.05f * static_cast<float>((i * c) % 19);
  }
  LdSignificantFlags.ReDim(pairs);
  LdRegressionCoefficients.ReDim(4, 1);
  LdRegressionCoefficients(4, 0) = 0.4;
  LdRegressionCoefficients(4, 1) = -0.01;
  GraphPointCount = static_cast<std::int32_t>(pairs);
  OutputKind = 4;
  GraphKind = 3;
  SetToolbarState(57);
}

// A graph window on one of the two surfaces, loaded afresh for every first drawing.
class Surface {
 public:
  virtual ~Surface() = default;
  // Loads the window on the present plot data (the empty frame).
  virtual GraphWindow& Load() = 0;
  // The window loaded for a first drawing of the graph (command digit) that is measured.
  virtual GraphWindow& Prepare(char digit) {
    (void)digit;
    return Load();
  }
  virtual void Forget() {}  // drops what a recording kept
  // Paired rounds per figure: a recorded drawing takes a few milliseconds, where a time slice
  // lost to another process weighs much, so it takes more.
  [[nodiscard]] virtual int Rounds() const { return 7; }
};

// One recording for the whole run, emptied after every drawing as the tests empty theirs.
class Recording final : public Surface {
 public:
  GraphWindow& Load() override {
    surface_.drawn.clear();
    labels_ = std::make_unique<GraphLabels>();
    window_ = std::make_unique<GraphWindow>(surface_, *labels_);
    window_->Load();
    return *window_;
  }
  // Draws the graph once, empties the recording and loads the same window again: its caches
  // keep their room and the recording's lines find the memory of the lines just emptied.
  GraphWindow& Prepare(char digit) override {
    Load().DispatchGraphCommand('T', digit);
    surface_.drawn.clear();
    window_->Load();
    return *window_;
  }
  void Forget() override { surface_.drawn.clear(); }
  int Rounds() const override { return 21; }

 private:
  RecordingSurface surface_;
  std::unique_ptr<GraphLabels> labels_;
  std::unique_ptr<GraphWindow> window_;
};

class Picture final : public Surface {
 public:
  GraphWindow& Load() override {
    bench::App(true);
    if (ui::IsLoaded<Form8>()) ui::The<Form8>().ForceUnload();
    return ui::The<Form8>().Graph();
  }
};

double Seconds(const std::function<void()>& f) {
  const double t0 = bench::CpuSeconds();
  f();
  return bench::CpuSeconds() - t0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The first drawing of a graph (command digit) on freshly loaded plot data.
double FirstDrawing(Surface& s, const std::function<void()>& data, char digit) {
  data();
  GraphWindow& w = s.Prepare(digit);
  const double t = Seconds([&w, digit] { w.DispatchGraphCommand('T', digit); });
  s.Forget();
  return t;
}

// Median over rounds of the ratio of b to a, a and b alternating, after one round not counted
// (the first drawings of a run also fault in the memory and code that every later one reuses);
// with the medians of the times of a and b in milliseconds.
struct Paired {
  double ratio, a_ms, b_ms;
};
Paired PairedRatio(int rounds, const std::function<double()>& a, const std::function<double()>& b) {
  std::vector<double> ratios, ta, tb;
  (void)a();
  (void)b();
  for (int r = 0; r < rounds; ++r) {
    ta.push_back(a());
    tb.push_back(b());
    ratios.push_back(tb.back() / ta.back());
  }
  return {Median(ratios), Median(ta) * 1e3, Median(tb) * 1e3};
}

void Figures(benchmark::State& state, Surface& s, bool picture) {
  bench::App(true);     // the printer of the PDF printouts, the picture's window
  RecordingHost quiet;  // the printout's message and the gauges go nowhere
  const std::string pdf = (std::filesystem::temp_directory_path() / "velmo_graph_bench.pdf").string();
  for (auto _ : state) {
    const Paired triple = PairedRatio(s.Rounds(), [&] { return FirstDrawing(s, [] { Divergence(8000); }, '7'); },
                                      [&] { return FirstDrawing(s, [] { Divergence(16349); }, '7'); });
    const Paired ld = PairedRatio(s.Rounds(), [&] { return FirstDrawing(s, [] { Pairs(8000); }, '6'); },
                                  [&] { return FirstDrawing(s, [] { Pairs(16290); }, '6'); });
    std::vector<double> replay, replay_again, replay_drawn, printout, first_ms, replay_ms;
    for (int r = 0; r < s.Rounds(); ++r) {
      Divergence(16349);
      GraphWindow& w = s.Prepare('7');
      const double first = Seconds([&w] { w.DispatchGraphCommand('T', '7'); });
      w.DispatchGraphCommand('T', '1');
      s.Forget();
      const double again = Seconds([&w] { w.DispatchGraphCommand('T', '7'); });
      s.Forget();
      replay.push_back(again / first);
      first_ms.push_back(first * 1e3);
      replay_ms.push_back(again * 1e3);
      if (!picture) continue;
      w.DispatchGraphCommand('T', '1');
      s.Forget();
      const double restored = Seconds([&w] { w.DispatchGraphCommand('T', '7'); });
      s.Forget();
      replay_again.push_back(restored / first);
      w.DispatchGraphCommand('T', '1');
      ui::The<Form8>().Surface().ForgetDrawings();
      const double drawn = Seconds([&w] { w.DispatchGraphCommand('T', '7'); });
      replay_drawn.push_back(drawn / first);
      ui::TheQtPrinter().SetDefaultTarget(ui::QtPrinter::Target::Pdf, pdf);
      ui::TheQtPrinter().UseDefaultTarget();
      const double page = Seconds([&w] { w.OptPrint(1); });
      ui::TheQtPrinter().SetDefaultTarget(ui::QtPrinter::Target::Printer);
      printout.push_back(page / first);
    }
    state.counters["triple_16349_vs_8000"] = triple.ratio;
    state.counters["triple_met"] = triple.ratio <= 2.2;
    state.counters["triple_8000_ms"] = triple.a_ms;
    state.counters["triple_16349_ms"] = triple.b_ms;
    state.counters["ld_16290_vs_8000"] = ld.ratio;
    state.counters["ld_met"] = ld.ratio <= 2.2;
    state.counters["first_ms"] = Median(first_ms);
    state.counters["replay_ms"] = Median(replay_ms);
    state.counters["replay_vs_first"] = Median(replay);
    state.counters["replay_met"] = Median(replay) <= 0.6;
    if (picture) {
      state.counters["replay_again_vs_first"] = Median(replay_again);
      state.counters["replay_drawn_vs_first"] = Median(replay_drawn);
      state.counters["pdf_vs_screen"] = Median(printout);
      state.counters["pdf_met"] = Median(printout) <= 3;
      // The eight divergence graphs drawn one after the other in one window.
      Divergence(16349);
      GraphWindow& w = s.Load();
      (void)bench::ResetPeakResident();
      const double frame = bench::ResidentBytes();
      for (char digit = '1'; digit <= '8'; ++digit) w.DispatchGraphCommand('T', digit);
      const double peak = (bench::PeakResidentBytes() - frame) / 1e6;
      state.counters["peak_over_frame_MB"] = peak;
      state.counters["peak_met"] = peak < 8;
      for (char digit = '1'; digit <= '8'; ++digit) {
        w.DispatchGraphCommand('T', digit == '1' ? '2' : '1');
        w.DispatchGraphCommand('T', digit);
      }
      const double kept_peak = (bench::PeakResidentBytes() - frame) / 1e6;
      state.counters["peak_kept_over_frame_MB"] = kept_peak;
      state.counters["peak_kept_met"] = kept_peak < 8;
      state.counters["kept_pictures_MB"] = static_cast<double>(ui::The<Form8>().KeptPictureBytes()) / 1e6;
    }
  }
  std::filesystem::remove(pdf);
  if (picture && ui::IsLoaded<Form8>()) ui::The<Form8>().ForceUnload();
  ResetProgramState();
}

void BM_GraphFiguresRecording(benchmark::State& state) {
  Recording s;
  Figures(state, s, false);
}
BENCHMARK(BM_GraphFiguresRecording)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GraphFiguresPicture(benchmark::State& state) {
  Picture s;
  Figures(state, s, true);
}
BENCHMARK(BM_GraphFiguresPicture)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmo
