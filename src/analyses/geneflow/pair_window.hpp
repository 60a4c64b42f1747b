#pragma once
// The population-pair window without its widgets: what the engine's loadGrid puts into it (the
// grid's layout and cells, the window's width) and the copies of the pair table it keeps for the
// distance export. The window installs itself as the target while it is loaded; until then (and
// in the Qt-free tests) the last content is kept in memory.
#include <cstdint>
#include <string>
#include <vector>

#include "analyses/geneflow/geneflow_engine.hpp"

namespace velmo {

// What the window keeps of a run: the gap mode, the populations and the pair table.
struct GeneFlowPairData {
  std::int16_t gap_mode = 1;
  PopulationArray populations;
  SiteMatrix<double> index;   // PopulationPairIndex
  SiteMatrix<double> values;  // PairStatistics
  std::vector<PopulationPairNames> names;  // pair 1.. as 0..
  [[nodiscard]] long PairCount() const { return static_cast<long>(names.size()); }
};

// The grid as loadGrid lays it out (twips; 0 keeps the designed size).
struct PairGridLayout {
  long rows = 2, cols = 2, fixed_cols = 2;
  long grid_width = 0, grid_height = 0, window_width = 0, window_height = 0;
  bool scroll_bars = false;
  std::vector<long> col_widths;
  std::vector<std::vector<std::string>> cells;  // [row][col]
};

[[nodiscard]] PairGridLayout LayOutPairGrid(const PopulationPairTable& table);

// What the run fills the pair window through, so that the Qt-free run reaches it without Qt: the
// forms install the real window's target (InstallPairWindow); until then, and in tests, the
// in-memory one below.
class PairWindowTarget {
 public:
  virtual ~PairWindowTarget() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  // Fills the grid, keeps the data (and hands it to the export), shows and places the window.
  virtual void Load(const PairGridLayout& grid, const GeneFlowPairData& data) = 0;
};

// The in-memory target.
class MemoryPairWindow final : public PairWindowTarget {
 public:
  void SetCaption(const std::string& c) override { caption = c; }
  void Load(const PairGridLayout& g, const GeneFlowPairData& d) override {
    grid = g;
    data = d;
    ++loads;
  }
  std::string caption;
  PairGridLayout grid;
  GeneFlowPairData data;
  int loads = 0;
};

[[nodiscard]] PairWindowTarget& pair_window();
void InstallPairWindow(PairWindowTarget* target);  // nullptr restores the in-memory one
[[nodiscard]] MemoryPairWindow& memory_pair_window();

// The engine's loadGrid: lays out the grid from the engine's pair table and loads the window.
void LoadPairGrid(const GeneFlow_class& engine, PairWindowTarget& form_out, const PopulationArray& ainfo);

}  // namespace velmo
