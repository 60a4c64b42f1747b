#pragma once
// A file writer timed against writing the same bytes with one buffered std::ofstream. Each pass
// times both, one after the other, so that both meet the same load; one untimed pass of each
// first makes the files exist and the system make room for them. Counters: the medians of
// processor time (cpu_ms, baseline_cpu_ms) and their ratio (vs_baseline), the growth of peak
// resident memory during the writer (rss_growth_MB; first_rss_growth_MB for the untimed first
// pass, which takes whatever the writer keeps for later passes) and the file's size (file_MB). The time
// shown is the writer's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_files.hpp"
#include "bench_measures.hpp"
#include "platform/text_file.hpp"

namespace velmo::bench {

// write(out) writes the whole file through the program's replace-write.
template <class Write>
void CompareWithStream(benchmark::State& st, const std::string& name, Write write) {
  const std::string out_path = TempPath(name);
  const std::string copy_path = TempPath("copy-" + name);
  const auto written = [&] {
    SafeFileWriter out;
    out.Open(out_path);
    write(out);
    out.Commit();
  };
  (void)ResetPeakResident();
  const double first_before = ResidentBytes();
  written();
  const double first_growth = PeakResidentBytes() - first_before;
  const std::string bytes = ReadWholeFile(out_path);
  const auto copy = [&] {
    std::ofstream f(copy_path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  };
  copy();
  std::vector<double> writer, baseline;
  double growth = 0;
  for (auto _ : st) {
    (void)ResetPeakResident();
    const double before = ResidentBytes();
    const auto w0 = std::chrono::steady_clock::now();
    const double t0 = CpuSeconds();
    written();
    writer.push_back(CpuSeconds() - t0);
    st.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count());
    growth = std::max(growth, PeakResidentBytes() - before);
    const double t1 = CpuSeconds();
    copy();
    baseline.push_back(CpuSeconds() - t1);
  }
  std::remove(out_path.c_str());
  std::remove(copy_path.c_str());
  constexpr double kMB = 1024.0 * 1024.0;
  st.counters["cpu_ms"] = MedianOf(writer) * 1e3;
  st.counters["baseline_cpu_ms"] = MedianOf(baseline) * 1e3;
  st.counters["vs_baseline"] = MedianOf(writer) / MedianOf(baseline);
  st.counters["rss_growth_MB"] = growth / kMB;
  st.counters["first_rss_growth_MB"] = first_growth / kMB;
  st.counters["file_MB"] = static_cast<double>(bytes.size()) / kMB;
}

}  // namespace velmo::bench
