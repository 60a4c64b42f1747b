// The data steps of the open road without windows: the first-line test, the reader, the
// derivations after it and the Data Information rows, on generated FASTA files (fixed seed) of
// 1,000 x 100,000, 2,000 x 100,000 and 1,000 x 200,000 sites, plus an LF-only copy of the first;
// `wc -l` on the same file as the yardstick. Also the display names of 32,767 sequences, half of
// them in duplicate pairs, against std::sort of the same names.
//
// Times for the ratios are processor times, the best of the iterations (bench_measures.hpp; the
// time of `wc -l` is that of its process). Counters, with the targets they show:
//   vs_wc            open / `wc -l` on the 1,000 x 100,000 file             (target <= 15)
//   after_vs_reader  steps after the reader returns / the reader             (target <= 1)
//   vs_1000x100000   doubled sequences or sites / 1,000 x 100,000            (target <= 2.2)
//   lf_vs_crlf       LF-only file / the CR LF one                            (target <= 1.5)
//   rss_vs_3nL       peak resident growth of an open / (3 x n x L bytes)     (target <= 1)
//   vs_sort          display names / std::sort of the same names             (target <= 10)
// And the gauge through one open of a 2,000 x 1,000,000 file (2.0 GB), in processor time:
//   still_s          longest stretch without a new percentage, from the reader's first value
//                    (after the first sequence, 1 MB in) to the open's end  (target <= 1)
//   still_from       the percentage shown through that stretch
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "platform/paths.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "platform/windows.hpp"
#include "shell/commands.hpp"
#include "shell/dialog_table.hpp"
#include "shell/display_names.hpp"
#include "shell/open_road.hpp"
#include "shell/recent_files.hpp"

#include "bench_files.hpp"
#include "bench_measures.hpp"

namespace velmo {
namespace {

std::string GeneratedFasta(int sequences, int sites, bool lf_only) {
  const std::string path = bench::TempPath("open-" + std::to_string(sequences) + "x" + std::to_string(sites) +
                                           (lf_only ? "-lf" : "") + ".fas");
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

struct OpenMeasure {
  double total = 1e9;    // best processor time of the whole open
  double reader = 1e9;   // of the reader, in the same open
  double after = 1e9;    // of the steps after the reader returned, in the same open
  double growth = 0;     // highest peak resident growth over the size before the open, bytes
};
std::map<std::string, OpenMeasure> open_best;

// One open of the file through the road; the reader step is timed from inside the road.
void OpenOnce(const std::string& path, OpenMeasure& m) {
  OpenRoadSteps& steps = open_road_steps();
  const auto reader = steps.ReadFastaFile;
  double reader_start = 0, reader_end = 0;
  steps.ReadFastaFile = [&](const std::string& p) {
    reader_start = bench::CpuSeconds();
    reader(p);
    reader_end = bench::CpuSeconds();
  };
  ResetProgramState();  // gives back the previous open's data, so the peak is this open's own
  RecentFilePaths[0] = path;
  const bool peak_reset = bench::ResetPeakResident();
  const double before = bench::ResidentBytes();
  const double t0 = bench::CpuSeconds();
  const bool ok = fbLeer1(1);
  const double t1 = bench::CpuSeconds();
  steps.ReadFastaFile = reader;
  if (!ok) std::abort();
  if (t1 - t0 < m.total) {
    m.total = t1 - t0;
    m.reader = reader_end - reader_start;
    m.after = t1 - reader_end;
  }
  if (peak_reset) m.growth = std::max(m.growth, bench::PeakResidentBytes() - before);
}

struct OpenSetup {
  RecordingHost host;
  RecordingWindows windows;
  OpenSetup() {
    const std::string config = bench::TempPath("config");
    std::filesystem::create_directories(config);
    ::setenv("VELMO_CONFIG_DIR", config.c_str(), 1);
    RegisterDialog("Form1", [] {});
  }
  ~OpenSetup() {
    UnregisterDialog("Form1");
    ResetProgramState();
  }
};

const OpenMeasure& BestOpen(int sequences, int sites, bool lf_only) {
  const std::string path = GeneratedFasta(sequences, sites, lf_only);
  if (auto it = open_best.find(path); it != open_best.end()) return it->second;
  OpenSetup setup;
  OpenMeasure& m = open_best[path];
  for (int i = 0; i < 3; ++i) OpenOnce(path, m);
  return m;
}

double wc_best = 0;
double WcSeconds(const std::string& path) {
  const std::string cmd = "wc -l '" + path + "' >/dev/null";
  const double t0 = bench::ChildCpuSeconds();
  if (std::system(cmd.c_str()) != 0) std::abort();
  return bench::ChildCpuSeconds() - t0;
}
double BestWc() {
  if (wc_best > 0) return wc_best;
  const std::string path = GeneratedFasta(1000, 100000, false);
  double best = 1e9;
  for (int i = 0; i < 3; ++i) best = std::min(best, WcSeconds(path));
  return wc_best = best;
}

void OpenRoad(benchmark::State& state, int sequences, int sites, bool lf_only) {
  const std::string path = GeneratedFasta(sequences, sites, lf_only);
  OpenMeasure& m = open_best[path];
  {
    OpenSetup setup;
    for (auto _ : state) OpenOnce(path, m);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
  const double cells = static_cast<double>(sequences) * static_cast<double>(sites);
  state.counters["cpu_ms"] = m.total * 1e3;
  state.counters["reader_ms"] = m.reader * 1e3;
  state.counters["after_ms"] = m.after * 1e3;
  state.counters["after_vs_reader"] = m.after / m.reader;
  state.counters["rss_vs_3nL"] = m.growth / (3 * cells);
  if (sequences == 1000 && sites == 100000) {
    if (lf_only)
      state.counters["lf_vs_crlf"] = m.total / BestOpen(1000, 100000, false).total;
    else
      state.counters["vs_wc"] = m.total / BestWc();
  } else {
    state.counters["vs_1000x100000"] = m.total / BestOpen(1000, 100000, false).total;
  }
}

void WcLines(benchmark::State& state) {
  const std::string path = GeneratedFasta(1000, 100000, false);
  double best = 1e9;
  for (auto _ : state) best = std::min(best, WcSeconds(path));
  wc_best = wc_best > 0 ? std::min(wc_best, best) : best;
  state.counters["cpu_ms"] = best * 1e3;
}

std::vector<std::string> DuplicateNames() {
  std::vector<std::string> names{""};
  for (int k = 1; k <= 32767; ++k) {
    std::string n = 's' + std::to_string(k <= 16384 ? (k + 1) / 2 : k);
    names.push_back(n + std::string(20 - n.size(), ' '));
  }
  return names;
}

double SortOnce(const std::vector<std::string>& names) {
  auto v = names;
  const double t0 = bench::CpuSeconds();
  std::sort(v.begin(), v.end());
  benchmark::DoNotOptimize(v.data());
  return bench::CpuSeconds() - t0;
}

double sort_best = 0;
double BestSort() {
  if (sort_best > 0) return sort_best;
  const auto names = DuplicateNames();
  double best = 1e9;
  for (int i = 0; i < 5; ++i) best = std::min(best, SortOnce(names));
  return sort_best = best;
}

void SortNames(benchmark::State& state) {
  const auto names = DuplicateNames();
  double best = 1e9;
  for (auto _ : state) best = std::min(best, SortOnce(names));
  sort_best = sort_best > 0 ? std::min(sort_best, best) : best;
  state.counters["cpu_ms"] = best * 1e3;
}

void DisplayNames(benchmark::State& state) {
  const auto names = DuplicateNames();
  double best = 1e9;
  for (auto _ : state) {
    auto v = names;
    const double t0 = bench::CpuSeconds();
    MakeDisplayNamesDistinct(v);
    benchmark::DoNotOptimize(v.data());
    best = std::min(best, bench::CpuSeconds() - t0);
  }
  state.counters["cpu_ms"] = best * 1e3;
  state.counters["vs_sort"] = best / BestSort();
}

// A silent host that stamps every new percentage of the gauge with the processor time.
class GaugeClockHost final : public Host {
 public:
  GaugeClockHost() : previous_(&host()) { InstallHost(this); }
  ~GaugeClockHost() override { InstallHost(previous_); }
  MsgResult ShowMessage(const MessageRequest& r) override { return DefaultResult(r); }
  void SetStatusText(const std::string& t) override { status_ = t; }
  std::string StatusText() const override { return status_; }
  void SetGauge(int percent) override {
    if (moves.empty() || moves.back().percent != percent) moves.push_back({percent, bench::CpuSeconds()});
  }
  void SetGaugeCaption(const std::string&) override {}
  void SetBusy(bool busy) override { busy_ = busy; }
  bool Busy() const override { return busy_; }
  void Repaint() override {}
  void Beep() override {}

  struct Move {
    int percent;
    double seconds;
  };
  std::vector<Move> moves;

 private:
  Host* previous_;
  std::string status_;
  bool busy_ = false;
};

void OpenRoadGauge(benchmark::State& state) {
  const std::string path = GeneratedFasta(2000, 1000000, false);
  OpenSetup setup;
  for (auto _ : state) {
    GaugeClockHost clock;
    OpenRoadSteps& steps = open_road_steps();
    const auto reader = steps.ReadFastaFile;
    std::size_t reader_first = 0;  // the first move the reader made
    double reader_s = 0;
    steps.ReadFastaFile = [&](const std::string& p) {
      reader_first = clock.moves.size();
      const double t0 = bench::CpuSeconds();
      reader(p);
      reader_s = bench::CpuSeconds() - t0;
    };
    ResetProgramState();
    RecentFilePaths[0] = path;
    const double t0 = bench::CpuSeconds();
    const bool ok = fbLeer1(1);
    const double end = bench::CpuSeconds();
    steps.ReadFastaFile = reader;
    if (!ok || reader_first >= clock.moves.size()) std::abort();
    double still = 0;
    int from = 0;
    for (std::size_t k = reader_first; k < clock.moves.size(); ++k) {
      const double next = k + 1 < clock.moves.size() ? clock.moves[k + 1].seconds : end;
      if (next - clock.moves[k].seconds > still) {
        still = next - clock.moves[k].seconds;
        from = clock.moves[k].percent;
      }
    }
    state.counters["cpu_s"] = end - t0;
    state.counters["reader_s"] = reader_s;
    state.counters["still_s"] = still;
    state.counters["still_from"] = from;
    state.counters["moves"] = static_cast<double>(clock.moves.size() - reader_first);
    ResetProgramState();
  }
}

BENCHMARK(WcLines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenRoad, fasta_1000x100000, 1000, 100000, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(OpenRoad, fasta_2000x100000, 2000, 100000, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(OpenRoad, fasta_1000x200000, 1000, 200000, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(OpenRoad, fasta_lf_1000x100000, 1000, 100000, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenRoadGauge)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(SortNames)->Unit(benchmark::kMillisecond);
BENCHMARK(DisplayNames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmo
