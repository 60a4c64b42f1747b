// The data-file writers on seeded alignments with 2 % gaps: 1,000 x 300,000 sites in every
// format (NEXUS sequential and interleaved 60), and NEXUS sequential at 2,000 x 300,000 and
// 1,000 x 600,000. Targets, read from one run:
//   each writer within 3x of writing as many bytes with one buffered std::ofstream (vs_baseline);
//   doubling the sequences or the sites at most 2.2x the base case's time (vs_base_case);
//   peak resident memory grows by at most one group of laid-out rows (64 MB) plus 32 MB
//   (rss_growth_MB against rss_allowed_MB);
//   a 10 MB kept foreign block copied within 2x of writing 10 MB with the same stream (copy_block);
//   32,767 labels made unique, half of them colliding, within 3x of building them (unique_labels).
// The first export's growth is first_rss_growth_MB.
// BM_export_writer_alone runs only the writer, BM_export_layout_alone only the row layout, for a
// profiler.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

#include "bench_alignment.hpp"
#include "bench_files.hpp"
#include "bench_measures.hpp"
#include "bench_stream_baseline.hpp"

#include "data/data_model.hpp"
#include "data/row_lines.hpp"
#include "data/site_classes.hpp"
#include "data/startup_tables.hpp"
#include "export/flat_writers.hpp"
#include "export/kept_blocks.hpp"
#include "export/nexus_writer.hpp"
#include "shell/unique_labels.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"

namespace {

using namespace velmo;

using bench::MedianOf;

void Prepare(long n, long sites) {
  static long pn = 0, ps = 0;
  static RecordingHost host;
  host.events.clear();
  if (pn == n && ps == sites) return;
  pn = n;
  ps = sites;
  bench::SizeAlignment(n, sites);
  InitDefaultSettings();
  std::mt19937 gen(37);
  const char bases[] = "ACGT";
  for (long s = 1; s <= sites; ++s) {
    const char ref = bases[gen() % 4];
    char* col = FileSequenceMatrix.Site(s);
    for (long q = 1; q <= n; ++q) {
      const unsigned r = gen() % 100;
      col[q] = r < 2 ? '-' : r < 10 ? bases[gen() % 4] : ref;
    }
  }
  SequenceMatrix = FileSequenceMatrix;
  FileGapChar(1) = "-";
  FileMissingChar(1) = "?";
  FileMatchChar(1) = ".";
  FileUseMatchChar(1) = 1;
}

// Format 0 FASTA, 1 MEGA, 2 NBRF, 3 NEXUS, 4 PHYLIP.
void WriteFormat(SafeFileWriter& out, long format) {
  switch (format) {
    case 0: WriteFastaFile(out); break;
    case 1: WriteMegaFile(out); break;
    case 2: WriteNbrfFile(out); break;
    case 3: WriteNexusFile(out, 1); break;
    default: WritePhylipFile(out); break;
  }
}

// Format as above; for NEXUS, range(3) is the block width (0
// sequential). Counters: cpu_ms, baseline_cpu_ms, vs_baseline, rss_growth_MB, rss_allowed_MB.
void BM_export_write(benchmark::State& st) {
  Prepare(st.range(1), st.range(2));
  const auto format = st.range(0);
  FileInterleaved[1] = static_cast<std::int16_t>(st.range(3) > 0 ? 1 : 0);
  FileBlockWidth[1] = static_cast<std::int32_t>(st.range(3));
  bench::CompareWithStream(st, "export.out", [format](SafeFileWriter& out) { WriteFormat(out, format); });
  FileInterleaved[1] = 0;
  FileBlockWidth[1] = 0;
  st.counters["rss_allowed_MB"] = 64.0 + 32.0;
  // The sequential NEXUS cases against the 1,000 x 300,000 one, run before them (vs_base_case).
  static double base_case_ms = 0;
  if (format == 3 && st.range(3) == 0) {
    const double ms = st.counters["cpu_ms"];
    if (st.range(1) == 1000 && st.range(2) == 300000)
      base_case_ms = ms;
    else if (base_case_ms > 0)
      st.counters["vs_base_case"] = ms / base_case_ms;
  }
}

// A kept foreign block of 10 MB copied into a file, against writing 10 MB with one stream.
void BM_export_copy_block(benchmark::State& st) {
  std::string block;
  block.reserve(10u << 20);
  for (int i = 0; block.size() < (10u << 20); ++i) {
    block += "   TREE t" + std::to_string(i) + " = ((a,b),(c,(d,e)));";
    block.push_back('\0');
  }
  const std::string path = bench::TempPath("copy.nex"), copy_path = bench::TempPath("copy-base.nex");
  std::vector<double> writer, baseline, floor;
  for (auto _ : st) {
    // The replace-write alone: the same 10 MB in one write.
    const double t2 = bench::CpuSeconds();
    {
      SafeFileWriter out;
      out.Open(path);
      out.Write(block);
      out.Commit();
    }
    floor.push_back(bench::CpuSeconds() - t2);
    const double t0 = bench::CpuSeconds();
    {
      SafeFileWriter out;
      out.Open(path);
      CopyNexusCommandText(out, block, "\r\n");
      out.Commit();
    }
    writer.push_back(bench::CpuSeconds() - t0);
    const double t1 = bench::CpuSeconds();
    {
      std::ofstream f(copy_path, std::ios::binary);
      f.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    baseline.push_back(bench::CpuSeconds() - t1);
  }
  std::remove(path.c_str());
  std::remove(copy_path.c_str());
  st.counters["cpu_ms"] = MedianOf(writer) * 1e3;
  st.counters["baseline_cpu_ms"] = MedianOf(baseline) * 1e3;
  st.counters["vs_baseline"] = MedianOf(writer) / MedianOf(baseline);
  st.counters["replace_write_vs_baseline"] = MedianOf(floor) / MedianOf(baseline);
}

// 32,767 labels, half of them equal to another, made unique, against building them.
void BM_export_unique_labels(benchmark::State& st) {
  std::vector<double> unique, build;
  for (auto _ : st) {
    const double t0 = bench::CpuSeconds();
    std::vector<std::string> labels;
    labels.reserve(32767);
    for (int i = 0; i < 32767; ++i) labels.push_back("population_" + std::to_string(i % 2 == 0 ? i : i - 1));
    build.push_back(bench::CpuSeconds() - t0);
    const double t1 = bench::CpuSeconds();
    MakeLabelsUnique(labels, LabelForm::Nexus);
    unique.push_back(bench::CpuSeconds() - t1);
    benchmark::DoNotOptimize(labels.data());
  }
  st.counters["cpu_ms"] = MedianOf(unique) * 1e3;
  st.counters["baseline_cpu_ms"] = MedianOf(build) * 1e3;
  st.counters["vs_baseline"] = MedianOf(unique) / MedianOf(build);
}

// The writer alone, many times over, for a profiler and for comparing two builds (the other
// cases spend most of their run preparing the alignment and timing the stream): format, NEXUS
// block width, sequences and sites as in BM_export_write; counters the median and least
// processor time of a write and of its Commit.
void BM_export_writer_alone(benchmark::State& st) {
  Prepare(st.range(2), st.range(3));
  const auto format = st.range(0);
  FileInterleaved[1] = static_cast<std::int16_t>(st.range(1) > 0 ? 1 : 0);
  FileBlockWidth[1] = static_cast<std::int32_t>(st.range(1));
  const std::string path = bench::TempPath("alone.out");
  std::vector<double> times, commits;
  for (auto _ : st) {
    const double t0 = bench::CpuSeconds();
    SafeFileWriter out;
    out.Open(path);
    WriteFormat(out, format);
    const double t1 = bench::CpuSeconds();
    out.Commit();
    times.push_back(bench::CpuSeconds() - t0);
    commits.push_back(bench::CpuSeconds() - t1);
  }
  std::remove(path.c_str());
  st.counters["cpu_ms"] = MedianOf(times) * 1e3;
  st.counters["least_cpu_ms"] = *std::min_element(times.begin(), times.end()) * 1e3;
  st.counters["commit_cpu_ms"] = MedianOf(commits) * 1e3;
  FileInterleaved[1] = 0;
  FileBlockWidth[1] = 0;
}

// The row layout alone (the walk, LayOutRows, over the 1,000 x 300,000 alignment), for a
// profiler: mode 0 lays the rows out as the flat files do, 64 rows at a time, all sites broken
// into lines of 60 with CR LF; mode 1 as the interleaved NEXUS file does, in blocks of 60 sites
// of the rows 64 at a time on one line; mode 2 as mode 0 over 1,000 x 600,000 sites. Counters:
// median and least processor time, and for mode 2 its time against mode 0's (vs_mode_0).
void BM_export_layout_alone(benchmark::State& st) {
  const auto mode = st.range(0);
  const std::int32_t nsites = mode == 2 ? 600000 : 300000;
  Prepare(1000, nsites);
  const CellRule rule = CellRule::Stored('N');
  std::vector<std::int32_t> sites(static_cast<std::size_t>(nsites)), rows(1000);
  std::iota(sites.begin(), sites.end(), 1);
  std::iota(rows.begin(), rows.end(), 1);
  const MatrixCells cells{&SequenceMatrix, sites.data(), nullptr, 1, &rule};
  const std::size_t lineStride = static_cast<std::size_t>(nsites) + static_cast<std::size_t>(nsites) / 60 * 2;
  const std::size_t blockStride = 72;
  std::vector<char> block(mode != 1 ? lineStride * kRowsAtATime : blockStride * kRowsAtATime);
  std::vector<double> times;
  for (auto _ : st) {
    const double t0 = bench::CpuSeconds();
    if (mode != 1) {
      for (std::int32_t r0 = 0; r0 < 1000; r0 += kRowsAtATime)
        LayOutRows(cells, 0, nsites, rows.data() + r0, std::min(kRowsAtATime, 1000 - r0), {60, 0, 2}, block.data(),
                   lineStride);
    } else {
      for (std::int32_t s0 = 0; s0 < 300000; s0 += 60)
        for (std::int32_t r0 = 0; r0 < 1000; r0 += kRowsAtATime)
          LayOutRows(cells, s0, 60, rows.data() + r0, std::min(kRowsAtATime, 1000 - r0), {}, block.data() + 10,
                     blockStride);
    }
    times.push_back(bench::CpuSeconds() - t0);
    benchmark::DoNotOptimize(block.data());
  }
  st.counters["cpu_ms"] = MedianOf(times) * 1e3;
  st.counters["least_cpu_ms"] = *std::min_element(times.begin(), times.end()) * 1e3;
  // The sites doubled against the first mode, run before it (vs_mode_0).
  static double mode0_ms = 0;
  if (mode == 0) mode0_ms = MedianOf(times) * 1e3;
  if (mode == 2 && mode0_ms > 0) st.counters["vs_mode_0"] = MedianOf(times) * 1e3 / mode0_ms;
}

}  // namespace

BENCHMARK(BM_export_write)
    ->Args({0, 1000, 300000, 0})
    ->Args({1, 1000, 300000, 0})
    ->Args({2, 1000, 300000, 0})
    ->Args({3, 1000, 300000, 0})
    ->Args({3, 1000, 300000, 60})
    ->Args({4, 1000, 300000, 0})
    ->Args({3, 2000, 300000, 0})
    ->Args({3, 1000, 600000, 0})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_export_copy_block)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_export_unique_labels)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_export_writer_alone)
    ->Args({0, 0, 1000, 300000})
    ->Args({3, 0, 1000, 300000})
    ->Args({3, 60, 1000, 300000})
    ->Args({0, 0, 1000, 200000})
    ->Args({3, 0, 1000, 200000})
    ->Args({4, 0, 1000, 200000})
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_export_writer_alone)->Args({3, 0, 2000, 1000000})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_export_layout_alone)->Arg(0)->Arg(1)->Arg(2)->Iterations(11)->Unit(benchmark::kMillisecond);
