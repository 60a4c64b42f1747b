// The benchmark program's entry: runs the benchmarks asked for, then closes the windows that
// benchmarks opened and the application object while Qt is whole, and exits with status 0.
#include <benchmark/benchmark.h>

#include "bench_app.hpp"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  velmo::bench::EndApp();
  return 0;
}
