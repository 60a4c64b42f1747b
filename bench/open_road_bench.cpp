// The data steps of the open road without windows: the first-line test, the reader, the
// derivations after it and the Data Information rows, on generated FASTA files (fixed seed) of
// 1,000 x 100,000, 2,000 x 100,000 and 1,000 x 200,000 sites, plus an LF-only copy of the first;
// `wc -l` on the same file as the yardstick. Also the display names of 32,767 sequences, half of
// them in duplicate pairs, against std::sort of the same names.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/paths.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "shell/commands.hpp"
#include "shell/dialog_table.hpp"
#include "shell/display_names.hpp"
#include "shell/open_road.hpp"
#include "shell/recent_files.hpp"
#include "shell/windows.hpp"

namespace velmo {
namespace {

std::string GeneratedFasta(int sequences, int sites, bool lf_only) {
  const std::string path = TempFolder() + "/velmo-bench-open-" + std::to_string(sequences) + "x" +
                           std::to_string(sites) + (lf_only ? "-lf" : "") + ".fas";
  if (FileExists(path)) return path;
  std::mt19937 gen(20261215);
  std::string base(static_cast<std::size_t>(sites), 'A');
  for (char& c : base) c = "ACGT"[gen() % 4];
  const std::string eol = lf_only ? "\n" : "\r\n";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  for (int s = 1; s <= sequences; ++s) {
    std::string seq = base;
    for (int k = 0; k < sites / 50; ++k) seq[gen() % static_cast<unsigned>(sites)] = "ACGT"[gen() % 4];
    const std::string head = ">seq" + std::to_string(s) + eol;
    std::fwrite(head.data(), 1, head.size(), f);
    for (int p = 0; p < sites; p += 70) {
      const std::string line = seq.substr(static_cast<std::size_t>(p), 70) + eol;
      std::fwrite(line.data(), 1, line.size(), f);
    }
  }
  std::fclose(f);
  return path;
}

void OpenRoad(benchmark::State& state, int sequences, int sites, bool lf_only) {
  const std::string path = GeneratedFasta(sequences, sites, lf_only);
  const std::string config = TempFolder() + "/velmo-bench-config";
  std::filesystem::create_directories(config);
  ::setenv("VELMO_CONFIG_DIR", config.c_str(), 1);
  RecordingHost host;
  RecordingWindows windows;
  RegisterDialog("Form1", [] {});
  for (auto _ : state) {
    ResetProgramState();
    RecentFilePaths[0] = path;
    const bool ok = fbLeer1(1);
    if (!ok) state.SkipWithError("the open failed");
  }
  UnregisterDialog("Form1");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void WcLines(benchmark::State& state) {
  const std::string path = GeneratedFasta(1000, 100000, false);
  const std::string cmd = "wc -l '" + path + "' >/dev/null";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(cmd.c_str()));
}

std::vector<std::string> DuplicateNames() {
  std::vector<std::string> names{""};
  for (int k = 1; k <= 32767; ++k) {
    std::string n = "s" + std::to_string(k <= 16384 ? (k + 1) / 2 : k);
    names.push_back(n + std::string(20 - n.size(), ' '));
  }
  return names;
}

void DisplayNames(benchmark::State& state) {
  const auto names = DuplicateNames();
  for (auto _ : state) {
    auto v = names;
    MakeDisplayNamesDistinct(v);
    benchmark::DoNotOptimize(v.data());
  }
}

void SortNames(benchmark::State& state) {
  const auto names = DuplicateNames();
  for (auto _ : state) {
    auto v = names;
    std::sort(v.begin(), v.end());
    benchmark::DoNotOptimize(v.data());
  }
}

BENCHMARK(WcLines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenRoad, fasta_1000x100000, 1000, 100000, false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(OpenRoad, fasta_2000x100000, 2000, 100000, false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(OpenRoad, fasta_1000x200000, 1000, 200000, false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(OpenRoad, fasta_lf_1000x100000, 1000, 100000, true)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(DisplayNames)->Unit(benchmark::kMillisecond);
BENCHMARK(SortNames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmo
