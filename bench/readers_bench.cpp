// Reading large alignments: the FASTA, NBRF/PIR and PHYLIP readers against the runtime layer's own
// line input over the same file, their growth in sequences and in sites, the site classes and
// diversity against a read, and the peak memory of one read (in a fresh process per case).
//
// The alignment is generated once per run into the temporary folder: 1,000 sequences x 100,000
// sites, seeded, mostly invariant with about 5 % polymorphic sites, a few gaps and N; written as
// FASTA (lines of 60), NBRF/PIR and PHYLIP interleaved (blocks of 60), each with CR LF and LF
// ends, plus FASTA files of 2,000 x 100,000 and 1,000 x 200,000. The files are deleted at the end.
//
// Times are processor times, the best of the iterations. Counters: vs_baseline (reader time /
// line-input time), vs_1000 (the larger FASTA / the
// 1,000 x 100,000 one), vs_read (classes and diversity / the FASTA read), peak_MB and limit_MB
// (2.2 x n x L bytes + 50 MB).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_model.hpp"
#include "data/fasta_reader.hpp"
#include "data/nbrf_reader.hpp"
#include "data/phylip_reader.hpp"
#include "data/read_start.hpp"
#include "data/site_classes.hpp"
#include "platform/paths.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"

#include "bench_files.hpp"

extern char** environ;

namespace {


enum class Format { Fasta, Nbrf, Phylip };

struct Case {
  Format format;
  long n, sites;
  bool lf;
};

std::string FileName(const Case& c) {
  const char* ext = c.format == Format::Fasta ? "fas" : c.format == Format::Nbrf ? "pir" : "phy";
  return velmo::bench::TempPath("readers-" + std::to_string(c.n) + "x" + std::to_string(c.sites) +
                                 (c.lf ? "-lf." : "-crlf.") + ext);
}

// Sequence-major rows of a seeded alignment.
std::vector<std::string> MakeAlignment(long n, long sites) {
  std::mt19937 gen(12345);
  std::string ref(static_cast<std::size_t>(sites), 'A');
  for (auto& c : ref) c = "ACGT"[gen() % 4];
  std::vector<std::string> rows(static_cast<std::size_t>(n), ref);
  for (long s = 0; s < sites; ++s) {
    const unsigned r = gen() % 1000;
    if (r < 50) {  // polymorphic: a second base in a share of the sequences
      const char alt = "ACGT"[(std::string("ACGT").find(ref[static_cast<std::size_t>(s)]) + 1 + gen() % 3) % 4];
      const unsigned share = 1 + gen() % 50;
      for (auto& row : rows)
        if (gen() % 100 < share) row[static_cast<std::size_t>(s)] = alt;
    } else if (r < 52) {  // a few gaps and N
      rows[gen() % rows.size()][static_cast<std::size_t>(s)] = (r == 50 ? '-' : 'N');
    }
  }
  return rows;
}

void WriteCase(const Case& c, const std::vector<std::string>& rows) {
  const std::string path = FileName(c);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  const char* nl = c.lf ? "\n" : "\r\n";
  std::string out;
  auto flush = [&] {
    std::fwrite(out.data(), 1, out.size(), f);
    out.clear();
  };
  if (c.format == Format::Phylip) {
    out += std::to_string(c.n) + " " + std::to_string(c.sites) + nl;
    for (long b = 0; b < c.sites; b += 60) {
      for (long q = 0; q < c.n; ++q) {
        std::string name = b == 0 ? "seq" + std::to_string(q + 1) : "";
        if (b == 0) name.resize(10, ' ');
        out += name + rows[static_cast<std::size_t>(q)].substr(static_cast<std::size_t>(b), 60) + nl;
      }
      if (b + 60 < c.sites) out += nl;
      flush();
    }
  } else {
    for (long q = 0; q < c.n; ++q) {
      if (c.format == Format::Fasta) {
        out += ">seq" + std::to_string(q + 1) + nl;
      } else {
        out += ">DL;seq" + std::to_string(q + 1) + nl + "benchmark sequence" + nl;
      }
      const std::string& row = rows[static_cast<std::size_t>(q)];
      for (long s = 0; s < c.sites; s += 60) {
        out += row.substr(static_cast<std::size_t>(s), 60);
        if (c.format == Format::Nbrf && s + 60 >= c.sites) out += "*";
        out += nl;
      }
      flush();
    }
  }
  flush();
  std::fclose(f);
}

const Case kFastaCrLf{Format::Fasta, 1000, 100000, false};
const Case kCases[] = {
    kFastaCrLf,
    {Format::Fasta, 1000, 100000, true},
    {Format::Nbrf, 1000, 100000, false},
    {Format::Nbrf, 1000, 100000, true},
    {Format::Phylip, 1000, 100000, false},
    {Format::Phylip, 1000, 100000, true},
    {Format::Fasta, 2000, 100000, false},
    {Format::Fasta, 1000, 200000, false},
};

struct Files {
  Files() {
    std::map<std::pair<long, long>, std::vector<std::string>> made;
    for (const Case& c : kCases) {
      auto& rows = made[{c.n, c.sites}];
      if (rows.empty()) rows = MakeAlignment(c.n, c.sites);
      WriteCase(c, rows);
    }
  }
  ~Files() {
    for (const Case& c : kCases) std::remove(FileName(c).c_str());
  }
};

void EnsureFiles() { static Files files; }

void Read(const Case& c) {
  velmo::ResetProgramState();
  velmo::ResetFileForRead();
  const std::string path = FileName(c);
  velmo::DataFilePath = path;
  velmo::DataFileShortName = path;
  if (c.format == Format::Fasta) velmo::ReadFastaFile(path);
  if (c.format == Format::Nbrf) velmo::ReadNbrfFile(path);
  if (c.format == Format::Phylip) (void)velmo::ReadPhylipFile(path, 1);
  if (velmo::ReadErrorFlag != 0 || velmo::NumSequences != c.n || velmo::NumSites != c.sites) std::abort();
}

// Processor time of this process: the machine is shared, and the ratios compare work, not waits.
double CpuNow() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Seconds(const std::function<void()>& f) {
  const double t0 = CpuNow();
  f();
  return CpuNow() - t0;
}

// The runtime layer's own line input over the same file, adding up the line lengths (best of 3);
// an LF file is read with LF ending its lines.
double Baseline(const Case& c) {
  static std::map<std::string, double> cache;
  const std::string path = FileName(c);
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    best = std::min(best, Seconds([&] {
      velmo::TextReader in;
      in.Open(path);
      if (c.lf) in.SetLineBreaks(velmo::LineBreaks::Any);
      std::string line;
      std::size_t total = 0;
      while (in.ReadLine(line)) total += line.size();
      benchmark::DoNotOptimize(total);
    }));
  }
  return cache[path] = best;
}

double BestRead(const Case& c) {
  static std::map<std::string, double> cache;
  if (auto it = cache.find(FileName(c)); it != cache.end()) return it->second;
  double& best = cache[FileName(c)] = 1e9;
  for (int i = 0; i < 3; ++i) best = std::min(best, Seconds([&] { Read(c); }));
  return best;
}

void BM_LineInputBaseline(benchmark::State& state) {
  EnsureFiles();
  const Case& c = kCases[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(Baseline(c));
  state.counters["seconds"] = Baseline(c);
}
BENCHMARK(BM_LineInputBaseline)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Reader(benchmark::State& state) {
  EnsureFiles();
  const Case& c = kCases[state.range(0)];
  double best = 1e9;
  for (auto _ : state) best = std::min(best, Seconds([&] { Read(c); }));
  state.counters["vs_baseline"] = best / Baseline(c);
  state.SetLabel(FileName(c));
}
BENCHMARK(BM_Reader)->DenseRange(0, 5)->Iterations(3)->Unit(benchmark::kMillisecond);

// 2,000 sequences, and 200,000 sites, against 1,000 x 100,000.
void BM_FastaGrowth(benchmark::State& state) {
  EnsureFiles();
  const Case& c = kCases[state.range(0)];
  double best = 1e9;
  for (auto _ : state) best = std::min(best, Seconds([&] { Read(c); }));
  state.counters["vs_1000"] = best / BestRead(kFastaCrLf);
  state.SetLabel(FileName(c));
}
BENCHMARK(BM_FastaGrowth)->Arg(6)->Arg(7)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ClassifyAndDiversity(benchmark::State& state) {
  EnsureFiles();
  const double read = BestRead(kFastaCrLf);
  Read(kFastaCrLf);
  double best = 1e9;
  for (auto _ : state) {
    best = std::min(best, Seconds([] {
      velmo::ClassifySites();
      velmo::SiteDiversity.ReDim(velmo::NumSites);
      velmo::ComputeSiteDiversity();
    }));
  }
  state.counters["vs_read"] = best / read;
}
BENCHMARK(BM_ClassifyAndDiversity)->Iterations(3)->Unit(benchmark::kMillisecond);

// The child of BM_PeakMemory: reads the case named in VELMO_BENCH_PEAK_CASE and prints the peak
// resident memory of this fresh process (VmHWM, in kB), then ends at once.
void BM_PeakChild(benchmark::State& state) {
  const char* which = std::getenv("VELMO_BENCH_PEAK_CASE");
  if (!which) {
    for (auto _ : state) {
    }
    state.SkipWithError("run by BM_PeakMemory only");
    return;
  }
  Read(kCases[std::atoi(which)]);
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) std::printf("%ld\n", std::atol(line.c_str() + 6));
  std::fflush(stdout);
  _exit(0);
}
BENCHMARK(BM_PeakChild)->Iterations(1);

void BM_PeakMemory(benchmark::State& state) {
  EnsureFiles();
  const int index = static_cast<int>(state.range(0));
  const Case& c = kCases[index];
  long peak_kb = 0;
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("VELMO_BENCH_PEAK_CASE=" + std::to_string(index));
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe", filter = "--benchmark_filter=BM_PeakChild";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data()) != 0) std::abort();
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t got; (got = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    peak_kb = std::atol(text.substr(text.rfind('\n', text.size() - 2) + 1).c_str());
  }
  state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024;
  state.counters["limit_MB"] = (2.2 * static_cast<double>(c.n) * static_cast<double>(c.sites)) / (1024 * 1024) + 50;
  state.SetLabel(FileName(c));
}
BENCHMARK(BM_PeakMemory)->DenseRange(0, 7)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
