#pragma once
// The export of one column of the population-pair table as a matrix of genetic distances, in the
// MEGA (lower triangle) or PHYLIP (square) layout, without the dialog's window: its lists, the
// choices that last from one export to the next, the column map, the file text and the OK road.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analyses/geneflow/pair_window.hpp"

namespace velmo {

struct DistanceStatistic {
  const char* name;
  std::int16_t grid_column;  // of the pair grid; the value column is one less
};
// The statistic list of a gap mode, in list order.
[[nodiscard]] std::vector<DistanceStatistic> DistanceStatistics(std::int16_t gap_mode);
inline constexpr const char* kDistanceFormats[2] = {"MEGA Format File", "PHYLIP Format File"};

// The dialog's state; it lasts until the program ends.
struct DistanceExportState {
  GeneFlowPairData data;
  std::vector<std::string> statistic_list;
  std::int16_t list_gap_mode = 0;  // the gap mode the statistic list was filled for
  int statistic_choice = 0;        // 1-based; 0 none
  std::vector<std::string> format_list;
  int format_choice = 0;           // 1 MEGA, 2 PHYLIP; 0 none
  std::string decimals;            // the decimals box
};
extern DistanceExportState distance_export;

// Takes a copy of the pair table and fills the lists (loadvar).
void PrepareDistanceExport(const GeneFlowPairData& data);
// Activation: an empty decimals box becomes "5".
void ActivateDistanceExport();

// The file's text (CR LF lines): layout 1 MEGA, 2 PHYLIP; the statistic by its list entry.
[[nodiscard]] std::string DistanceMatrixText(const GeneFlowPairData& data, int layout, const DistanceStatistic& statistic,
                                             int decimals);

// What the window does for the OK road.
struct DistanceExportHooks {
  // The save dialog: title, proposed name, filter; nothing on Cancel.
  std::function<std::optional<std::string>(const std::string& title, const std::string& name,
                                           const std::string& filter)>
      ask_path;
  std::function<void(std::int16_t grid_column)> move_grid_column;  // the pair window's current column
  std::function<void()> hide;
};
extern DistanceExportHooks distance_export_hooks;
// A writer step the tests make fail (after `lines` matrix lines).
extern std::function<void(int line)> distance_export_write_probe;

// OK: checks the layout and the decimals, asks for the file, writes it whole or not at all.
// True when the file was written (the dialog is then hidden).
bool ExportGeneticDistances();

}  // namespace velmo
