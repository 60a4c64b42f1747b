/*
 * Stands in for the output windows and the main window's hooks. Constructing a fake installs it
 * globally and destroying it clears that installation, so two of a kind should not overlap. The
 * hook lambdas hold this, so the recorder must stay where it was built.
 */
#include "support/fake_output_windows.hpp"

#include <stdexcept>

namespace velmo::test {

void FakeGrid::Resize(long rows, long cols) {
  rows_ = rows;
  cols_ = cols;
  // Cells lie row after row: with 3 columns, row 2, column 1 is at 2 * 3 + 1 = 7.
  cells_.assign(static_cast<std::size_t>(rows * cols), std::string());
}

void FakeGrid::Set(long row, long col, std::string text) {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) throw std::out_of_range("fake grid cell");
  cells_[static_cast<std::size_t>(row * cols_ + col)] = std::move(text);
}

void FakeGrid::SetRow(long row, const std::vector<std::string>& cells) {
  for (std::size_t c = 0; c < cells.size(); ++c) Set(row, static_cast<long>(c), cells[c]);
}

std::string FakeGrid::Cell(long row, long col) const {
  // Counted before the range check, so a refused read counts too.
  ++reads;
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) throw std::out_of_range("read outside the grid");
  return cells_[static_cast<std::size_t>(row * cols_ + col)];
}

FakeOutputWindows::FakeOutputWindows() { InstallOutputWindows(this); }
FakeOutputWindows::~FakeOutputWindows() { InstallOutputWindows(nullptr); }

RecordingOutputHooks::RecordingOutputHooks() {
  shell_hooks.SaveFileDialog = [this](const FileDialogRequest& r, std::string& path) {
    asked.push_back(r);
    // An exhausted queue acts like Cancel, and path changes only when an answer holds a value.
    if (answers.empty()) return false;
    const std::optional<std::string> a = answers.front();
    answers.pop_front();
    if (a) path = *a;
    return a.has_value();
  };
  OutputHooks& h = output_hooks();
  h.refresh_open_windows = [this] { ++refreshes; };
  h.show_analysis_name_in_status = [this] { ++status_shown; };
  h.set_menu_item = [this](const std::string& item, const std::string& caption, bool enabled) {
    menu[item] = {caption, enabled};
  };
}

RecordingOutputHooks::~RecordingOutputHooks() {
  shell_hooks.SaveFileDialog = nullptr;
  output_hooks() = OutputHooks{};
}

}  // namespace velmo::test
