#pragma once
// Test helper: the reference values an independent program computed for the alignments of
// tests/data/peer/ (libsequence-values.tsv), one row per file, read by column name, and the path
// of those alignments.
#include <map>
#include <string>
#include <vector>

namespace velmo::test {

struct PeerRow {
  std::string file;
  std::map<std::string, std::string> columns;
  [[nodiscard]] double Number(const std::string& column) const;
  [[nodiscard]] int Whole(const std::string& column) const;
};

// The path of a file of tests/data/peer/.
[[nodiscard]] std::string PeerFile(const std::string& name);
// The rows of a tab-separated table whose first line names the columns and whose first column is
// the file; empty when the table cannot be read.
[[nodiscard]] std::vector<PeerRow> ReadPeerValues(const std::string& table = "libsequence-values.tsv");

}  // namespace velmo::test
