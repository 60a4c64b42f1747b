/*
 * Joins the lines under each ">" header into one row; text before the first header is dropped, and
 * a header without sequence leaves an empty row.
 */
#include "support/fasta_rows.hpp"

#include <fstream>

namespace velmo::test {

std::vector<std::string> ReadFastaRows(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line[0] == '>')
      rows.emplace_back();
    else if (!rows.empty())
      rows.back() += line;
  }
  return rows;
}

}  // namespace velmo::test
