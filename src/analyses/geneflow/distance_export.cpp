/*
 * Turns one statistic of the population-pair table into a distance matrix file.
 * PrepareDistanceExport copies the table into the shared distance_export state and fills its
 * lists, the user's choices are written into the same state, and ExportGeneticDistances checks
 * them, asks for a path, builds the whole text with DistanceMatrixText and writes it line by line.
 * Preparation has to come first, because the export reads the table and its gap mode from that
 * state. The dialog and the pair window are reached only through distance_export_hooks, each
 * tested before it is called.
 */
#include "analyses/geneflow/distance_export.hpp"

#include <algorithm>
#include <exception>

#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"

namespace velmo {

DistanceExportState distance_export;
DistanceExportHooks distance_export_hooks;
std::function<void(int line)> distance_export_write_probe;

namespace {

// The reset clears the state and the probe but leaves the hooks, so the installed windows stay
// connected.
const StateReset reset_distance_export([] {
  distance_export = {};
  distance_export_write_probe = nullptr;
});

// The number mask of d decimals: "0." and d zeros.
std::string Mask(int decimals) { return "0." + std::string(static_cast<std::size_t>(std::max(0, decimals)), '0'); }

// One value: the mask's text, right-aligned to its width, after the extra blank of column 6.
std::string Cell(double value, int decimals, const DistanceStatistic& s) {
  std::string text = Format(value, Mask(decimals));
  // The width is the decimals plus 2, or plus 5 in grid column 4: with 3 decimals 0.25 gives
  // "0.250", which fills 5 places exactly, while column 4 puts three blanks before it. A longer
  // text is kept whole.
  const std::size_t width = static_cast<std::size_t>(std::max(0, decimals)) + (s.grid_column == 4 ? 5 : 2);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  // The blank stands where a minus sign would: with 3 decimals " 0.250" and "-0.250" both take 6
  // places.
  if (s.grid_column == 6 && !(value < 0)) text.insert(0, 1, ' ');
  return text;
}

double PairValue(const GeneFlowPairData& d, long i, long j, const DistanceStatistic& s) {
  // The index is asked with the smaller number first, so (3,1) and (1,3) read the same row.
  const long a = std::min(i, j), b = std::max(i, j);
  const long pair = static_cast<long>(d.index(a, b));
  return d.values(pair, s.grid_column - 1);
}

// A decimals box read as a whole number 0 to 32767 (blanks around it allowed).
std::optional<int> Decimals(const std::string& text) {
  std::size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
  if (a == std::string::npos) return std::nullopt;
  long long v = 0;
  for (std::size_t k = a; k <= b; ++k) {
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
    v = v * 10 + (text[k] - '0');
    // Tested after each digit, so v stays small and a long run of digits cannot overflow it.
    if (v > 32767) return std::nullopt;
  }
  return static_cast<int>(v);
}

}  // namespace

// The same statistic can stand in another column in another mode (GammaSt is 7 in mode 1,
// otherwise 6), so a column must not be carried from one mode to the next.
std::vector<DistanceStatistic> DistanceStatistics(std::int16_t gap_mode) {
  if (gap_mode == 1)
    return {{"Kxy", 4}, {"Gst", 5}, {"DeltaSt", 6}, {"GammaSt", 7}, {"Nst", 8}, {"Fst", 9}, {"Dxy", 10}, {"Da", 11}};
  return {{"Kxy", 4}, {"Gst", 5}, {"GammaSt", 6}, {"Fst", 7}};
}

void PrepareDistanceExport(const GeneFlowPairData& data) {
  DistanceExportState& s = distance_export;
  s.data = data;
  // All modes but 1 share one list, so going from mode 2 to mode 3 keeps the chosen statistic; a
  // change of list sets the choice to 0, which becomes 1 below.
  const std::int16_t mode = data.gap_mode == 1 ? 1 : 2;
  if (s.statistic_list.empty() || s.list_gap_mode != mode) {
    s.statistic_list.clear();
    for (const auto& st : DistanceStatistics(data.gap_mode)) s.statistic_list.emplace_back(st.name);
    s.list_gap_mode = mode;
    s.statistic_choice = 0;
  }
  if (s.format_list.empty()) s.format_list = {kDistanceFormats[0], kDistanceFormats[1]};
  if (s.format_choice == 0) s.format_choice = 1;
  if (s.statistic_choice == 0) s.statistic_choice = 1;
}

void ActivateDistanceExport() {
  if (distance_export.decimals.empty()) distance_export.decimals.assign(1, '5');
}

std::string DistanceMatrixText(const GeneFlowPairData& data, int layout, const DistanceStatistic& s, int decimals) {
  const long npop = PopulationCount(data.populations);
  auto name = [&](long i) -> const std::string& { return data.populations[static_cast<std::size_t>(i)].name(); };
  std::string out;
  auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  if (layout == 1) {
    line("#mega");
    line(std::string("!Title:  ") + s.name + " values exported by Velmoscope (Velmo); ");
    line("");
    for (long i = 1; i <= npop; ++i) line("#" + name(i));
    line("");
    // The first population has no row: three populations give the rows (2,1) and then (3,1) (3,2).
    for (long i = 2; i <= npop; ++i) {
      std::string row;
      for (long j = 1; j < i; ++j) row += Cell(PairValue(data, i, j, s), decimals, s) + " ";
      line(row);
    }
  } else {
    line(' ' + std::to_string(npop) + " ");
    std::size_t longest = 0;
    for (long i = 1; i <= npop; ++i) longest = std::max(longest, name(i).size());
    for (long i = 1; i <= npop; ++i) {
      std::string row = name(i) + std::string(longest - name(i).size(), ' ');
      for (long j = 1; j <= npop; ++j) {
        // The diagonal is a plain 0 and is not looked up in the pair table.
        row += ' ' + Cell(i == j ? 0.0 : PairValue(data, i, j, s), decimals, s);
      }
      line(row);
    }
  }
  return out;
}

bool ExportGeneticDistances() {
  DistanceExportState& st = distance_export;
  if (st.format_choice < 1 || st.format_choice > 2) {
    MsgBox("Select Any Format File", MsgButtons::OK, MsgIcon::Exclamation);
    return false;
  }
  const std::optional<int> decimals = Decimals(st.decimals);
  if (!decimals) {
    MsgBox("Invalid Selection \r\rInvalid number", MsgButtons::OK, MsgIcon::Exclamation);
    return false;
  }
  const bool mega = st.format_choice == 1;
  const std::optional<std::string> path =
      distance_export_hooks.ask_path
          ? distance_export_hooks.ask_path(
                mega ? "Save Genetic Distances as MEGA Data File" : "Save Genetic Distances as PHYLIP Data File",
                mega ? "*.meg" : "*.phy",
                mega ? "MEGA Format (*.meg)|*.meg|All Files (*.*)|*.*" : "PHYLIP Format (*.phy)|*.phy|All Files (*.*)|*.*")
          : std::nullopt;
  if (!path) return false;
  const std::vector<DistanceStatistic> list = DistanceStatistics(st.data.gap_mode);
  // The list is made again from the data's gap mode and the choice is held within it, so a choice
  // of 0 takes the first entry.
  const int entry = std::clamp(st.statistic_choice, 1, static_cast<int>(list.size()));
  const DistanceStatistic& statistic = list[static_cast<std::size_t>(entry - 1)];
  SafeFileWriter file;
  try {
    // The text is complete before the file is opened, so an exception while building it leaves the
    // file unopened.
    const std::string text = DistanceMatrixText(st.data, st.format_choice, statistic, *decimals);
    file.Open(*path);
    // The header lines, then the pair window's grid moves to the statistic, then the matrix.
    const std::size_t header_lines = mega ? 5 + static_cast<std::size_t>(PopulationCount(st.data.populations)) : 1;
    std::size_t at = 0;
    int line = 0;
    while (at < text.size()) {
      // Each line of the text ends in CR LF, so the search finds one; without it npos + 2 would
      // wrap to 1 and the loop would start over.
      const std::size_t end = text.find("\r\n", at) + 2;
      if (static_cast<std::size_t>(line) == header_lines && distance_export_hooks.move_grid_column)
        distance_export_hooks.move_grid_column(statistic.grid_column);
      if (distance_export_write_probe) distance_export_write_probe(line);
      file.Write(std::string_view(text).substr(at, end - at));
      at = end;
      ++line;
    }
    // Here the text ended before the loop reached that line, so the grid is moved now.
    if (static_cast<std::size_t>(line) <= header_lines && distance_export_hooks.move_grid_column)
      distance_export_hooks.move_grid_column(statistic.grid_column);
    file.Commit();
  } catch (...) {
    file.Abandon();
    MsgBox("Disk not ready. Data file: \r\r" + *path, MsgButtons::OK, MsgIcon::Critical);
    return false;
  }
  // Hidden only after the commit: a refused box, a Cancel or a failed write leaves the dialog
  // open.
  if (distance_export_hooks.hide) distance_export_hooks.hide();
  return true;
}

}  // namespace velmo
