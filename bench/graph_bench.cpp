// The graph window's drawers on the recording surface: the three-series divergence graph of 8,000
// and 16,349 windows (first drawing and replay), the R^2 scatter of 8,000 and 16,290 pairs with
// its regression line, and the printout of the largest triple graph. Targets: a drawing linear in
// its points (the larger at most 2.2 times the smaller), a replay at most 0.6 of its first
// drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "data/run_state.hpp"
#include "graphs/graph_window.hpp"
#include "platform/printer.hpp"
#include "platform/state.hpp"

namespace {

using velmo::graphs::GraphLabels;
using velmo::graphs::GraphWindow;
using velmo::graphs::RecordingSurface;

void Divergence(long windows) {
  velmo::ResetProgramState();
  velmo::RegionStart = 1;
  velmo::RegionEnd = static_cast<std::int32_t>(windows * 10);
  velmo::GraphData.ReDim(5, windows);
  for (long i = 1; i <= windows; ++i) {
    velmo::GraphData(1, i) = static_cast<float>(i * 10);
    for (long c = 2; c <= 5; ++c) velmo::GraphData(c, i) = 0.001f * static_cast<float>((i * c) % 17);
  }
  velmo::GraphPointCount = static_cast<std::int32_t>(windows);
  velmo::GraphKind = 2;
}

void Pairs(long pairs) {
  velmo::ResetProgramState();
  velmo::GraphData.ReDim(7, pairs);
  for (long i = 1; i <= pairs; ++i) {
    velmo::GraphData(1, i) = static_cast<float>(i % 5000);
    for (long c = 2; c <= 7; ++c) velmo::GraphData(c, i) = 0.05f * static_cast<float>((i * c) % 19);
  }
  velmo::LdSignificantFlags.ReDim(pairs);
  velmo::LdRegressionCoefficients.ReDim(4, 1);
  velmo::LdRegressionCoefficients(4, 0) = 0.4;
  velmo::GraphPointCount = static_cast<std::int32_t>(pairs);
  velmo::GraphKind = 3;
}

void BM_TripleGraphFirstDrawing(benchmark::State& state) {
  Divergence(state.range(0));
  for (auto _ : state) {
    RecordingSurface surface;
    GraphLabels labels;
    GraphWindow w(surface, labels);
    w.Load();
    w.DispatchGraphCommand('T', '7');
    benchmark::DoNotOptimize(surface.drawn.size());
  }
}
BENCHMARK(BM_TripleGraphFirstDrawing)->Arg(8000)->Arg(16349)->Unit(benchmark::kMillisecond);

void BM_TripleGraphReplay(benchmark::State& state) {
  Divergence(16349);
  RecordingSurface surface;
  GraphLabels labels;
  GraphWindow w(surface, labels);
  w.Load();
  w.DispatchGraphCommand('T', '7');
  for (auto _ : state) {
    surface.drawn.clear();
    w.DispatchGraphCommand('T', '1');
    w.DispatchGraphCommand('T', '7');
    benchmark::DoNotOptimize(surface.drawn.size());
  }
}
BENCHMARK(BM_TripleGraphReplay)->Unit(benchmark::kMillisecond);

void BM_LdScatter(benchmark::State& state) {
  Pairs(state.range(0));
  for (auto _ : state) {
    RecordingSurface surface;
    GraphLabels labels;
    GraphWindow w(surface, labels);
    w.Load();
    w.DispatchGraphCommand('T', '6');
    benchmark::DoNotOptimize(surface.drawn.size());
  }
}
BENCHMARK(BM_LdScatter)->Arg(8000)->Arg(16290)->Unit(benchmark::kMillisecond);

void BM_TripleGraphPrintout(benchmark::State& state) {
  Divergence(16349);
  RecordingSurface surface;
  GraphLabels labels;
  GraphWindow w(surface, labels);
  w.Load();
  w.DispatchGraphCommand('T', '7');
  for (auto _ : state) {
    velmo::RecordingPrinter page;
    w.OptPrint(1);
    benchmark::DoNotOptimize(page.drawn.size());
  }
}
BENCHMARK(BM_TripleGraphPrintout)->Unit(benchmark::kMillisecond);

}  // namespace
