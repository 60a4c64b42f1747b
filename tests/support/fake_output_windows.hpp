#pragma once
// Test fakes of the output windows (text and grids held as bytes) and of the main window's hooks
// (a queue of save-dialog answers, a record of menu items and repaints), installed for the
// fixture's life.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/output_hooks.hpp"
#include "shell/output_windows_view.hpp"

namespace velmo::test {

class FakeGrid final : public GridView {
 public:
  FakeGrid() = default;
  FakeGrid(long rows, long cols) { Resize(rows, cols); }
  void Resize(long rows, long cols);
  void Set(long row, long col, std::string text);
  // Row `row` from the given cells (columns beyond them stay as they are).
  void SetRow(long row, const std::vector<std::string>& cells);
  long Rows() const override { return rows_; }
  long Cols() const override { return cols_; }
  std::string Cell(long row, long col) const override;
  std::string Tag() const override { return tag; }
  std::string Caption() const override { return caption; }
  std::string tag;
  std::string caption;
  mutable long reads = 0;

 private:
  long rows_ = 0, cols_ = 0;
  std::vector<std::string> cells_;
};

class FakeOutputWindows final : public OutputWindowsView {
 public:
  FakeOutputWindows();
  ~FakeOutputWindows() override;
  std::string_view Text() const override { return text; }
  const GridView* ResultGrid() const override { return result ? &*result : nullptr; }
  const GridView* PolDivGrid() const override { return poldiv ? &*poldiv : nullptr; }
  const GridView* PermutationGrid() const override { return permutation ? &*permutation : nullptr; }
  std::string text;
  std::optional<FakeGrid> result, poldiv, permutation;
};

// Installs hooks that answer save dialogs from a queue (an empty answer is Cancel) and record
// what the output code asked; restores empty hooks when destroyed.
class RecordingOutputHooks {
 public:
  RecordingOutputHooks();
  ~RecordingOutputHooks();
  void QueueSavePath(std::optional<std::string> path) { answers.push_back(std::move(path)); }
  std::deque<std::optional<std::string>> answers;
  std::vector<FileDialogRequest> asked;
  struct MenuItem {
    std::string caption;
    bool enabled;
  };
  std::map<std::string, MenuItem> menu;
  int refreshes = 0;
  int status_shown = 0;
};

}  // namespace velmo::test
