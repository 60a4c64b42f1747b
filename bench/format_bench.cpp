// Formatting numbers through the report masks: reports and grids write millions of cells.
#include <benchmark/benchmark.h>

#include "platform/format.hpp"

namespace {

void BM_FormatMillionNumbers(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t total = 0;
    for (int i = 0; i < 1000000; ++i) total += velmo::Format(i * 0.0012345 - 400.0, "0.00000").size();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_FormatMillionNumbers)->Unit(benchmark::kMillisecond);

}  // namespace
