#include "shell/result_output.hpp"

#include "platform/state.hpp"

namespace velmo {

void ResultGrid::Resize(long new_rows, long new_cols) {
  rows = new_rows;
  cols = new_cols;
  cells.assign(static_cast<std::size_t>(new_rows), std::vector<std::string>(static_cast<std::size_t>(new_cols)));
  col_widths.resize(static_cast<std::size_t>(new_cols), 0);
  fixed_alignment.resize(static_cast<std::size_t>(new_cols), -1);
  col_alignment.resize(static_cast<std::size_t>(new_cols), -1);
}

namespace {
MemoryResultOutput& Memory() {
  static MemoryResultOutput memory;
  return memory;
}
ResultOutput* installed = nullptr;
}  // namespace

ResultOutput& result_output() { return installed != nullptr ? *installed : Memory(); }
void InstallResultOutput(ResultOutput* target) { installed = target; }

static StateReset reset_result_output([] {
  Memory().Clear();
  Memory().text_writes = 0;
});

}  // namespace velmo
