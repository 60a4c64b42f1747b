/*
 * Turns a pair table into grid text and hands it, with the data behind it, to the current window
 * target. LoadPairGrid drives this: it gathers the table's parts, has LayOutPairGrid build the
 * sizes and cells, and passes both to Load. The target is one file-wide pointer, and the in-memory
 * window stands in while it is null.
 */
#include "analyses/geneflow/pair_window.hpp"

#include "platform/format.hpp"
#include "platform/state.hpp"

namespace velmo {

namespace {
MemoryPairWindow g_memory;
PairWindowTarget* g_target = nullptr;
// Replaces the in-memory content only; a target held in g_target stays installed.
const StateReset reset_pair_window([] { g_memory = MemoryPairWindow(); });
}  // namespace

PairWindowTarget& pair_window() { return g_target ? *g_target : g_memory; }
// The pointer is kept without ownership, so another target or nullptr must be installed before
// this one is destroyed.
void InstallPairWindow(PairWindowTarget* target) { g_target = target; }
MemoryPairWindow& memory_pair_window() { return g_memory; }

PairGridLayout LayOutPairGrid(const PopulationPairTable& table) {
  PairGridLayout g;
  const bool mode1 = table.gap_mode == 1;
  const long pairs = static_cast<long>(table.PopulationPairCount);
  if (pairs > 16) {
    g.rows = pairs + 1;
    g.grid_width = mode1 ? 10920 : 11940;
    g.window_width = mode1 ? 11480 : 12490;
  } else {
    g.rows = 16;
    if (mode1) {
      g.grid_width = 10650;
      g.window_width = 11240;
    } else {
      g.grid_width = 11680;
      g.grid_height = 3920;
      g.window_width = 12250;
      g.window_height = 5200;
    }
  }
  // The grid keeps its scroll bars: its value columns are wider than it in every layout.
  g.scroll_bars = true;
  const long C = table.Columns();
  g.cols = C + 2;
  const long name_width = !g.scroll_bars ? 2650 : (mode1 ? 2550 : 2500);
  g.col_widths.assign(static_cast<std::size_t>(g.cols), 1100);
  g.col_widths[0] = g.col_widths[1] = name_width;
  g.cells.assign(static_cast<std::size_t>(g.rows), std::vector<std::string>(static_cast<std::size_t>(g.cols)));
  g.cells[0][0] = "POPULATION 1";
  g.cells[0][1] = "POPULATION 2";
  // The two name columns come first, so statistic c goes to column c + 1: statistic 1 lands in
  // column 2.
  for (long c = 1; c <= C; ++c) g.cells[0][static_cast<std::size_t>(c + 1)] = PairColumnLabel(table.gap_mode, c);
  for (long r = 1; r <= pairs; ++r) {
    auto& row = g.cells[static_cast<std::size_t>(r)];
    row[0] = table.PopulationPairs(r).first;
    row[1] = table.PopulationPairs(r).second;
    for (long c = 1; c <= C; ++c)
      row[static_cast<std::size_t>(c + 1)] = Format(static_cast<float>(table.PairStatistics(r, c)), "0.00000");
  }
  return g;
}

void LoadPairGrid(const GeneFlow_class& engine, PairWindowTarget& form_out, const PopulationArray& ainfo) {
  const PopulationPairTable& table = engine.PairTable();
  // This and the layout are locals that end with the call, so a target has to copy what it keeps.
  GeneFlowPairData data;
  data.gap_mode = table.gap_mode;
  data.populations = ainfo;
  data.index = table.PopulationPairIndex;
  data.values = table.PairStatistics;
  for (long p = 1; p <= table.PopulationPairs.Upper(); ++p) data.names.push_back(table.PopulationPairs(p));
  form_out.Load(LayOutPairGrid(table), data);
}

}  // namespace velmo
