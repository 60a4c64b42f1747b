// The NEXUS and MEGA readers on generated files (sequential and interleaved), each against the
// baseline of reading the same file line by line with the runtime layer's line input.
// Sizes: VELMO_BENCH_SITES (default 100000) sites for 500 and 1000 sequences; SETS: 10,000 and
// 20,000 CHARSET commands over 1,000,000 and 2,000,000 sites.
//
// Times for the ratios are processor times, the best of the iterations (bench_measures.hpp).
// Counters, with the targets they show:
//   vs_baseline  reader / line input of the same file            (target <= 5)
//   vs_500       1,000 sequences / 500 sequences                  (target <= 2.2)
//   vs_10000     20,000 CHARSET commands / 10,000                 (target <= 2)
//   vs_1M        2,000,000 sites / 1,000,000, same commands       (target < 2)
//   peak_rss_mb  peak resident size during the read; copies = (peak - resident before) / (n x L)
//                (target <= 2.1: the sequential layouts hold every row until the last is read and
//                then lay them out, so rows and matrix, 2 copies, meet at the end, plus the line
//                buffers and the unused part of the last block of rows; measured 2.01-2.07).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <unistd.h>

#include "data/data_model.hpp"
#include "data/mega_reader.hpp"
#include "data/nexus_reader.hpp"
#include "data/read_start.hpp"
#include "data/startup_tables.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"

#include "bench_files.hpp"
#include "bench_measures.hpp"

namespace velmo {
namespace {

namespace fs = std::filesystem;

long Sites() {
  const char* s = std::getenv("VELMO_BENCH_SITES");
  return s ? std::atol(s) : 100000;
}

const fs::path& Folder() { return bench::TempDir(); }

std::vector<std::string> Alignment(long n, long sites) {
  std::mt19937 rnd(12345);
  std::string base(static_cast<std::size_t>(sites), 'A');
  for (auto& c : base) c = "ACGT"[rnd() % 4];
  std::vector<std::string> rows(static_cast<std::size_t>(n), base);
  for (auto& r : rows)
    for (long s = 0; s < sites; s += 20)
      if (rnd() % 4 == 0) r[static_cast<std::size_t>(s)] = "ACGT-"[rnd() % 5];
  return rows;
}

// kind: 0 NEXUS sequential, 1 NEXUS interleaved, 2 MEGA sequential, 3 MEGA interleaved.
std::string File(int kind, long n) {
  static std::map<std::pair<int, long>, std::string> made;
  const auto key = std::make_pair(kind, n);
  if (auto it = made.find(key); it != made.end()) return it->second;
  const long sites = Sites();
  const auto rows = Alignment(n, sites);
  const std::string path = (Folder() / ('f' + std::to_string(kind) + "_" + std::to_string(n))).string();
  std::ofstream f(path, std::ios::binary);
  auto name = [](long t) { return "seq" + std::to_string(t); };
  if (kind <= 1) {
    f << "#NEXUS\r\nBEGIN DATA;\r\nDIMENSIONS NTAX=" << n << " NCHAR=" << sites << ";\r\nFORMAT DATATYPE=DNA"
      << (kind == 1 ? " INTERLEAVE" : "") << ";\r\nMATRIX\r\n";
    if (kind == 0) {
      for (long t = 1; t <= n; ++t) {
        f << name(t) << "\r\n";
        for (long s = 0; s < sites; s += 70) f << rows[t - 1].substr(s, 70) << "\r\n";
      }
    } else {
      for (long s = 0; s < sites; s += 60) {
        for (long t = 1; t <= n; ++t) f << name(t) << " " << rows[t - 1].substr(s, 60) << "\r\n";
        f << "\r\n";
      }
    }
    f << ";\r\nEND;\r\n";
  } else {
    f << "#MEGA\r\n!Title bench;\r\n\r\n";
    if (kind == 2) {
      for (long t = 1; t <= n; ++t) {
        f << "#" << name(t) << "\r\n";
        for (long s = 0; s < sites; s += 70) f << rows[t - 1].substr(s, 70) << "\r\n";
      }
    } else {
      for (long s = 0; s < sites; s += 60) {
        for (long t = 1; t <= n; ++t) f << "#" << name(t) << " " << rows[t - 1].substr(s, 60) << "\r\n";
        f << "\r\n";
      }
    }
  }
  made[key] = path;
  return path;
}

void Prepare(const std::string& path) {
  ResetProgramState();
  InitGeneticCodeNames();
  InitDefaultSettings();
  ResetFileForRead();
  DataFilePath = path;
}

using Key = std::pair<int, long>;

double LineInputSeconds(const std::string& path) {
  const double t0 = bench::CpuSeconds();
  TextReader r;
  r.Open(path);
  std::string line;
  std::uint64_t sum = 0;
  while (r.ReadLine(line))
    for (char c : line) sum += static_cast<unsigned char>(c);
  benchmark::DoNotOptimize(sum);
  return bench::CpuSeconds() - t0;
}

// Best baseline time of a file (measured here when its benchmark has not run).
std::map<Key, double> baseline_best;
double BaselineSeconds(const Key& key) {
  if (auto it = baseline_best.find(key); it != baseline_best.end()) return it->second;
  const std::string path = File(key.first, key.second);
  double best = 1e9;
  for (int i = 0; i < 3; ++i) best = std::min(best, LineInputSeconds(path));
  return baseline_best[key] = best;
}

// One read by the reader alone; false when it refused the file.
bool ReadOnce(int kind, const std::string& path) {
  Prepare(path);
  if (kind <= 1) return ReadNexusFile(path, 1);
  ReadMegaFile(path, static_cast<std::int16_t>(kind - 2), {});
  return ReadErrorFlag == 0;
}

struct ReadMeasure {
  double seconds = 1e9;   // best processor time
  double peak = 0;        // highest peak resident size of a read, bytes
  double growth = 0;      // highest peak growth over the resident size before the read, bytes
};
std::map<Key, ReadMeasure> reader_best;

ReadMeasure& MeasureRead(const Key& key, ReadMeasure& m) {
  const std::string path = File(key.first, key.second);
  // The previous read's data is given back first, so the peak is this read's own.
  Prepare(path);
  const bool peak_reset = bench::ResetPeakResident();
  const double before = bench::ResidentBytes();
  const double t0 = bench::CpuSeconds();
  const bool ok = ReadOnce(key.first, path);
  m.seconds = std::min(m.seconds, bench::CpuSeconds() - t0);
  if (!ok) std::abort();
  const double peak = bench::PeakResidentBytes();
  m.peak = std::max(m.peak, peak);
  if (peak_reset) m.growth = std::max(m.growth, peak - before);
  return m;
}

double ReaderSeconds(const Key& key) {
  if (auto it = reader_best.find(key); it != reader_best.end()) return it->second.seconds;
  ReadMeasure& m = reader_best[key];
  for (int i = 0; i < 2; ++i) MeasureRead(key, m);
  return m.seconds;
}

void BM_Baseline(benchmark::State& state) {
  const Key key{static_cast<int>(state.range(0)), state.range(1)};
  const std::string path = File(key.first, key.second);
  double best = 1e9;
  for (auto _ : state) best = std::min(best, LineInputSeconds(path));
  baseline_best[key] = std::min(best, baseline_best.count(key) ? baseline_best[key] : 1e9);
  state.counters["cpu_ms"] = best * 1e3;
}

void BM_Reader(benchmark::State& state) {
  const Key key{static_cast<int>(state.range(0)), state.range(1)};
  RecordingHost rec;
  ReadMeasure& m = reader_best[key];
  for (auto _ : state) {
    MeasureRead(key, m);
    rec.events.clear();
  }
  const double cells = static_cast<double>(key.second) * static_cast<double>(Sites());
  state.counters["cpu_ms"] = m.seconds * 1e3;
  state.counters["vs_baseline"] = m.seconds / BaselineSeconds(key);
  if (key.second == 1000) state.counters["vs_500"] = m.seconds / ReaderSeconds({key.first, 500});
  state.counters["peak_rss_mb"] = m.peak / (1024.0 * 1024.0);
  if (m.growth > 0) state.counters["copies"] = m.growth / cells;
  ResetProgramState();
}

void Kinds(benchmark::internal::Benchmark* b) {
  for (int kind = 0; kind < 4; ++kind)
    for (long n : {500, 1000}) b->Args({kind, n});
  b->Unit(benchmark::kMillisecond)->Iterations(3);
}
BENCHMARK(BM_Baseline)->Apply(Kinds);
BENCHMARK(BM_Reader)->Apply(Kinds);

// CHARSET commands of three ranges each, read by the SETS reader alone.
std::string SetsFile(long commands, long sites) {
  const std::string path = (Folder() / ("sets_" + std::to_string(commands) + "_" + std::to_string(sites))).string();
  if (fs::exists(path)) return path;
  std::ofstream f(path, std::ios::binary);
  f << "BEGIN SETS;\r\n";
  for (long i = 0; i < commands; ++i) {
    const long a = (i * 37) % (sites - 300) + 1;
    f << "CHARSET c" << i << " = " << a << "-" << a + 20 << " " << a + 50 << "-" << a + 80 << " " << a + 200
      << "-" << a + 290 << ";\r\n";
  }
  f << "END;\r\n";
  return path;
}

double ReadSetsOnce(long commands, long sites) {
  const std::string path = SetsFile(commands, sites);
  Prepare(path);
  NumSites = static_cast<std::int32_t>(sites);
  NexusDeclaredTaxa = 1;
  const double t0 = bench::CpuSeconds();
  NexusInput in;
  in.Open(path);
  std::string line = in.LineInput();
  ReadNexusSetsBlock(in, line, 1, 0);
  return bench::CpuSeconds() - t0;
}

std::map<std::pair<long, long>, double> sets_best;
double SetsSeconds(long commands, long sites) {
  const auto key = std::make_pair(commands, sites);
  if (auto it = sets_best.find(key); it != sets_best.end()) return it->second;
  double best = 1e9;
  for (int i = 0; i < 5; ++i) best = std::min(best, ReadSetsOnce(commands, sites));
  return sets_best[key] = best;
}

void BM_CharsetCommands(benchmark::State& state) {
  const long commands = state.range(0);
  const long sites = state.range(1);
  RecordingHost rec;
  double best = 1e9;
  for (auto _ : state) best = std::min(best, ReadSetsOnce(commands, sites));
  sets_best[{commands, sites}] = best;
  state.counters["cpu_ms"] = best * 1e3;
  if (commands == 20000 && sites == 1000000) state.counters["vs_10000"] = best / SetsSeconds(10000, 1000000);
  if (commands == 10000 && sites == 2000000) state.counters["vs_1M"] = best / SetsSeconds(10000, 1000000);
}
BENCHMARK(BM_CharsetCommands)
    ->Args({10000, 1000000})
    ->Args({20000, 1000000})
    ->Args({10000, 2000000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
}  // namespace velmo
