// The NEXUS and MEGA readers on generated files (sequential and interleaved), each against the
// baseline of reading the same file line by line with the runtime layer's line input.
// Sizes: VELMO_BENCH_SITES (default 100000) sites for 500 and 1000 sequences; SETS: 10,000 and
// 20,000 CHARSET commands over 1,000,000 and 2,000,000 sites. Peak resident size is reported
// in the counter "peak_rss_mb".
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

#include "data/data_model.hpp"
#include "data/mega_reader.hpp"
#include "data/nexus_reader.hpp"
#include "data/read_start.hpp"
#include "data/startup_tables.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"

namespace velmo {
namespace {

namespace fs = std::filesystem;

long Sites() {
  const char* s = std::getenv("VELMO_BENCH_SITES");
  return s ? std::atol(s) : 100000;
}

const fs::path& Folder() {
  static const fs::path dir = [] {
    auto d = fs::temp_directory_path() / ("velmo-bench-readers-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

struct Cleanup {
  ~Cleanup() { fs::remove_all(Folder()); }
} cleanup;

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
  const std::string path = (Folder() / ("f" + std::to_string(kind) + "_" + std::to_string(n))).string();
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

void Report(benchmark::State& state) {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["peak_rss_mb"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}

void Prepare(const std::string& path) {
  ResetProgramState();
  InitGeneticCodeNames();
  InitDefaultSettings();
  ResetFileForRead();
  DataFilePath = path;
}

void BM_Baseline(benchmark::State& state) {
  const std::string path = File(static_cast<int>(state.range(0)), state.range(1));
  for (auto _ : state) {
    TextReader r;
    r.Open(path);
    std::string line;
    std::uint64_t sum = 0;
    while (r.ReadLine(line))
      for (char c : line) sum += static_cast<unsigned char>(c);
    benchmark::DoNotOptimize(sum);
  }
  Report(state);
}

void BM_Reader(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const std::string path = File(kind, state.range(1));
  RecordingHost rec;
  for (auto _ : state) {
    Prepare(path);
    if (kind <= 1) {
      if (!ReadNexusFile(path, 1)) state.SkipWithError("NEXUS read failed");
    } else {
      ReadMegaFile(path, static_cast<std::int16_t>(kind - 2), {});
      if (ReadErrorFlag) state.SkipWithError("MEGA read failed");
    }
    rec.events.clear();
  }
  Report(state);
}

void Kinds(benchmark::internal::Benchmark* b) {
  for (int kind = 0; kind < 4; ++kind)
    for (long n : {500, 1000}) b->Args({kind, n});
  b->Unit(benchmark::kMillisecond)->Iterations(1);
}
BENCHMARK(BM_Baseline)->Apply(Kinds);
BENCHMARK(BM_Reader)->Apply(Kinds);

// CHARSET commands of three ranges each, read by the SETS reader alone.
void BM_CharsetCommands(benchmark::State& state) {
  const long commands = state.range(0);
  const long sites = state.range(1);
  const std::string path = (Folder() / ("sets_" + std::to_string(commands))).string();
  {
    std::ofstream f(path, std::ios::binary);
    f << "BEGIN SETS;\r\n";
    for (long i = 0; i < commands; ++i) {
      const long a = (i * 37) % (sites - 300) + 1;
      f << "CHARSET c" << i << " = " << a << "-" << a + 20 << " " << a + 50 << "-" << a + 80 << " " << a + 200
        << "-" << a + 290 << ";\r\n";
    }
    f << "END;\r\n";
  }
  RecordingHost rec;
  for (auto _ : state) {
    Prepare(path);
    NumSites = static_cast<std::int32_t>(sites);
    NexusDeclaredTaxa = 1;
    NexusInput in;
    in.Open(path);
    std::string line = in.LineInput();
    ReadNexusSetsBlock(in, line, 1, 0);
  }
  Report(state);
}
BENCHMARK(BM_CharsetCommands)
    ->Args({10000, 1000000})
    ->Args({20000, 1000000})
    ->Args({10000, 2000000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
}  // namespace velmo
