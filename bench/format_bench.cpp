// Formatting numbers through the report masks: reports and grids write millions of cells.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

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

// The same numbers through the fixed-decimal writer. One in twenty of them is a half at the
// fifth decimal, which goes through Format.
void BM_WriteFixedMillionNumbers(benchmark::State& state) {
  std::vector<char> out(velmo::kFixedTextRoom);
  for (auto _ : state) {
    std::size_t total = 0;
    for (int i = 0; i < 1000000; ++i) total += static_cast<std::size_t>(velmo::WriteFixed(out.data(), i * 0.0012345 - 400.0, 5) - out.data());
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_WriteFixedMillionNumbers)->Unit(benchmark::kMillisecond);

// A million cells of a pair table: single-precision values below 2,000, two decimals, seven
// places.
void BM_WriteFixedMillionCells(benchmark::State& state) {
  std::mt19937 gen(7);
  std::vector<float> values(1000000);
  for (float& v : values) v = std::uniform_real_distribution<float>(0.0f, 2000.0f)(gen);
  std::vector<char> out(values.size() * 8 + velmo::kFixedTextRoom);
  for (auto _ : state) {
    char* p = out.data();
    for (float v : values) p = velmo::WriteFixed(p, v, 2, 7);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_WriteFixedMillionCells)->Unit(benchmark::kMillisecond);

}  // namespace
