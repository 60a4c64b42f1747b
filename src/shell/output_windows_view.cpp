/*
 * Holds two pointers that other code sets and owns: the installed view and the pair grid.
 * Installing null falls back to the empty view, so output_windows() can be called at any time.
 * Even the empty view passes on the pair grid.
 */
#include "shell/output_windows_view.hpp"

namespace velmo {
namespace {
class NoOutputWindows final : public OutputWindowsView {
 public:
  std::string_view Text() const override { return {}; }
  const GridView* ResultGrid() const override { return nullptr; }
  const GridView* PolDivGrid() const override { return nullptr; }
  const GridView* PermutationGrid() const override { return PairGridSource(); }
};
NoOutputWindows g_none;
const GridView* g_pair_grid = nullptr;
OutputWindowsView* g_view = &g_none;
}  // namespace

void SetPairGridSource(const GridView* grid) { g_pair_grid = grid; }
const GridView* PairGridSource() { return g_pair_grid; }

OutputWindowsView& output_windows() { return *g_view; }
void InstallOutputWindows(OutputWindowsView* view) { g_view = view ? view : &g_none; }

}  // namespace velmo
