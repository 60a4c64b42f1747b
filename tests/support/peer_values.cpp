/*
 * Reads a tab-separated table into one map per row, keyed by the header's column names. Cells stay
 * text until Number or Whole converts them, so a missing or malformed value throws only when a
 * test asks for it.
 */
#include "support/peer_values.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velmo::test {
namespace {

// An empty cell in the middle is kept but one at the end is not: "a\t\tb" gives three cells, "a\t"
// gives one.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  std::string cell;
  while (std::getline(in, cell, '\t')) cells.push_back(cell);
  return cells;
}

}  // namespace

double PeerRow::Number(const std::string& column) const {
  const auto it = columns.find(column);
  if (it == columns.end()) throw std::out_of_range(file + " has no column " + column);
  return std::stod(it->second);
}

// Truncates toward zero: "7.9" gives 7.
int PeerRow::Whole(const std::string& column) const { return static_cast<int>(Number(column)); }

std::string PeerFile(const std::string& name) { return std::string(VELMO_TEST_DATA_DIR) + "/peer/" + name; }

std::vector<PeerRow> ReadPeerValues(const std::string& table) {
  std::ifstream in(PeerFile(table));
  std::string line;
  if (!std::getline(in, line)) return {};
  const std::vector<std::string> names = SplitTabs(line);
  std::vector<PeerRow> rows;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::vector<std::string> cells = SplitTabs(line);
    PeerRow row{cells.front(), {}};
    // Cell 0 is already the file name. A short row simply lacks its last columns, and cells beyond
    // the header are dropped.
    for (std::size_t i = 1; i < cells.size() && i < names.size(); ++i) row.columns[names[i]] = cells[i];
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace velmo::test
