// Saving, the window walk and printing, each beside the baseline it is measured against:
// - a kind-2 save (2 MB report, 16,350 x 5 grid) against one buffered ofstream write of its bytes;
// - the whole window walk over 1,000,000 sites (10% gap sites, length 100,000, step 100) in both
//   counting modes against one pass that counts the gap sites;
// - printing the grid to the recording printer at 16,350 and 32,700 rows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/startup_tables.hpp"
#include "platform/printer.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "shell/commands.hpp"
#include "shell/output_print.hpp"
#include "shell/output_save.hpp"
#include "shell/output_windows_view.hpp"
#include "shell/window_geometry.hpp"

#include "bench_files.hpp"

namespace velmo {
namespace {

// Cells sit row after row in one vector, counted from zero, so with 5 columns row 2, column 3 is
// element 2 * 5 + 3 = 13. Row 0 holds the headings and every later row the same eight-character
// number, which keeps the output size dependent on the row count alone.
class TableGrid final : public GridView {
 public:
  TableGrid(long rows, long cols) : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows * cols)) {
    for (long r = 0; r < rows; ++r)
      for (long c = 0; c < cols; ++c) cells_[static_cast<std::size_t>(r * cols + c)] = r == 0 ? "Head" : "0.012345";
  }
  long Rows() const override { return rows_; }
  long Cols() const override { return cols_; }
  // There is no range check: r must stay below Rows() and c below Cols().
  std::string Cell(long r, long c) const override { return cells_[static_cast<std::size_t>(r * cols_ + c)]; }
  std::string Tag() const override { return {}; }
  std::string Caption() const override { return {}; }

 private:
  long rows_, cols_;
  std::vector<std::string> cells_;
};

// Registers itself as the output windows for as long as it lives. The destructor installs null
// instead of an earlier view, so two of these must not overlap in one scope.
class Windows final : public OutputWindowsView {
 public:
  // The extra row is for the headings: 16,350 data rows make a grid of 16,351.
  Windows(std::size_t text_bytes, long rows) : text_(text_bytes, 'x'), grid_(rows + 1, 5) {
    // Breaks the text into lines of 99 characters and a newline; 2,000,000 bytes give 20,000
    // lines, the last one ended too.
    for (std::size_t i = 99; i < text_.size(); i += 100) text_[i] = '\n';
    InstallOutputWindows(this);
  }
  ~Windows() override { InstallOutputWindows(nullptr); }
  std::string_view Text() const override { return text_; }
  const GridView* ResultGrid() const override { return &grid_; }
  const GridView* PolDivGrid() const override { return nullptr; }
  const GridView* PermutationGrid() const override { return nullptr; }

 private:
  std::string text_;
  TableGrid grid_;
};

std::string BenchPath(const char* name) { return bench::TempPath(name); }

// The reset has to come first, or it could undo the output settings made after it.
void PublishKind2() {
  ResetProgramState();
  InitAnalysisNamesAndPrinterFont();
  OutputKind = 2;
  TextOutputOpen = GridOutputOpen = OutputHasGrid = 1;
}

void BM_SaveKind2(benchmark::State& state) {
  PublishKind2();
  RecordingHost host;
  Windows windows(2'000'000, 16'350);
  const std::string path = BenchPath("velmo-bench-save.out");
  // Answers the file dialog at once with a fixed path. The lambda holds references to locals, so
  // the hook must be cleared before this function returns.
  shell_hooks.SaveFileDialog = [&](const FileDialogRequest&, std::string& chosen) {
    chosen = path;
    return true;
  };
  for (auto _ : state) {
    SaveCurrentOutput();
    host.Clear();
  }
  shell_hooks.SaveFileDialog = nullptr;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_SaveKind2)->Unit(benchmark::kMillisecond);

void BM_SaveBaselineOfstream(benchmark::State& state) {
  // The same bytes as the save above, written at once.
  PublishKind2();
  RecordingHost host;
  Windows windows(2'000'000, 16'350);
  const std::string path = BenchPath("velmo-bench-save.out");
  shell_hooks.SaveFileDialog = [&](const FileDialogRequest&, std::string& chosen) {
    chosen = path;
    return true;
  };
  // One untimed save produces the bytes here, so the baseline does not depend on the save
  // benchmark having run before it.
  SaveCurrentOutput();
  shell_hooks.SaveFileDialog = nullptr;
  const std::string bytes = ReadWholeFile(path);
  const std::string copy = BenchPath("velmo-bench-copy.out");
  for (auto _ : state) {
    // The stream is opened and destroyed in each iteration, so the time includes opening, flushing
    // and closing the file.
    std::ofstream out(copy, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_SaveBaselineOfstream)->Unit(benchmark::kMillisecond);

// The fixed seed gives the walk and its baseline identical site classes: 5 for a gap site, 0 for
// the rest, indexed from 1.
void FillRegion() {
  ResetProgramState();
  const long n = 1'000'000;
  SiteClassSet1.ReDim(n);
  std::mt19937 rng(7);
  std::bernoulli_distribution gap(0.1);
  for (long s = 1; s <= n; ++s) SiteClassSet1[s] = gap(rng) ? 5 : 0;
  RegionStart = 1;
  RegionEnd = static_cast<std::int32_t>(n);
}

void BM_WindowWalk(benchmark::State& state) {
  FillRegion();
  // Set after FillRegion, whose reset could otherwise overwrite it.
  WindowCountsGapSites = static_cast<std::int16_t>(state.range(0));
  for (auto _ : state) {
    // Built inside the timed loop, so whatever the constructor prepares counts towards the walk.
    const WindowWalk walk(RegionStart, RegionEnd);
    std::int64_t sum = 0;
    for (std::int32_t start = RegionStart;;) {
      float net = 0;
      const std::int32_t end = walk.FindEnd(start, 100'000, net);
      sum += walk.Midpoint(start, end, net);
      // Tested after the window is added, so the one that reaches the region's end is still
      // counted. With windows of whole sites the last start is 900,001, which makes 9,001 windows.
      if (end >= RegionEnd) break;
      start = walk.Advance(start, 100);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_WindowWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WindowWalkBaselineOnePass(benchmark::State& state) {
  FillRegion();
  for (auto _ : state) {
    std::int64_t gaps = 0;
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) gaps += SiteClassSet1[s] == 5;
    benchmark::DoNotOptimize(gaps);
  }
}
BENCHMARK(BM_WindowWalkBaselineOnePass)->Unit(benchmark::kMillisecond);

void BM_PrintGrid(benchmark::State& state) {
  PublishKind2();
  RecordingHost host;
  Windows windows(1000, state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto printer = std::make_unique<RecordingPrinter>();
    // Queued anew for each print, before the call that may ask.
    host.QueueAnswer(MsgResult::No);
    state.ResumeTiming();
    PrintCurrentOutput();
    state.PauseTiming();
    // Destroyed with the clock stopped, so freeing the recorded pages is not measured and each
    // print starts with a new printer.
    printer.reset();
    host.Clear();
    state.ResumeTiming();
  }
}
// The second size doubles the rows, so time growing in step with the grid shows as a ratio of
// about 2.
BENCHMARK(BM_PrintGrid)->Arg(16'350)->Arg(32'700)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmo
