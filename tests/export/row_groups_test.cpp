// Rows laid out straight into their lines against the same rows built the plain way, a cell and
// a line at a time: gaps, missing cells, match symbols and RNA at the edges of the lines (59, 60
// and 61 sites of 60 a line, 1 site, none) and of the groups of 64 rows laid out at a time (a
// short last group), under each line end; the matrix is only read.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "data/data_model.hpp"
#include "data/cell_symbols.hpp"
#include "export/row_groups.hpp"
#include "platform/state.hpp"
#include "seqsets/seqsets_fixture.hpp"

namespace velmo {
namespace {

class RowGroupsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

// The lead of row r as the callers fill it: the row's number and dots.
std::string LeadOf(std::int32_t r, std::size_t lead) {
  std::string s = std::to_string(r) + std::string(lead, '.');
  s.resize(lead);
  return s;
}

// The row the plain way: each cell by the one-cell rule, then broken into lines.
std::string PlainRow(std::int32_t r, const RowLines& lines, bool stored, char missing) {
  const SiteMatrix<char>& m = SequenceMatrix;
  std::string cells;
  for (std::int32_t s = 1; s <= NumSites; ++s) {
    const char cell = m(s, r);
    cells += stored ? (cell == '?' ? missing : cell) : CellRule::Nexus(1).Symbol(cell, m(s, 1), r == 1);
  }
  const std::string lead = LeadOf(r, lines.lead);
  const std::string counted = lead.substr(lines.lead - lines.phase) + cells;
  std::string row = lead.substr(0, lines.lead - lines.phase);
  std::size_t at = 0;
  for (; at + lines.width <= counted.size(); at += lines.width)
    row += counted.substr(at, lines.width) + std::string(lines.lineEnd);
  if (at < counted.size() || lines.lastLineAlways || !lines.tail.empty())
    row += counted.substr(at) + std::string(lines.tail) + std::string(lines.lineEnd);
  if (r < NumSequences) row += std::string(lines.after);
  return row;
}

TEST_F(RowGroupsTest, LaidOutRowsEqualThePlainRows) {
  struct Layout {
    const char* what;
    std::size_t lead, phase, width;
    const char* tail;
    bool lastLineAlways;
    bool after;
  };
  const std::vector<Layout> layouts = {
      {"FASTA", 0, 0, 60, "", true, false},     {"NBRF", 0, 0, 70, "*", false, false},
      {"MEGA", 0, 0, 70, "", false, false},     {"PHYLIP", 10, 10, 40, "", false, false},
      {"NEXUS", 7, 0, 70, "", false, true},     {"lines of 16", 3, 2, 16, "", false, true},
      {"lines of 17", 0, 0, 17, "", false, false},  {"lines of 5", 4, 0, 5, "*", true, true},
  };
  const std::vector<std::string> lineEnds = {"\r\n", "\n", "\r", "\r\n\r\n"};
  const std::vector<std::int32_t> siteCounts = {0, 1, 15, 16, 17, 30, 31, 32, 59, 60, 61, 69, 70, 71, 120, 121, 141};
  const std::vector<std::int32_t> rowCounts = {1, 2, 16, 17, 33, 64, 65, 129};
  std::mt19937 gen(37);
  const std::string cells = "ACGTTT--??";
  int trial = 0;
  for (const std::int32_t sites : siteCounts)
    for (const std::int32_t rows : rowCounts) {
      // A row 1 that many cells match, gaps and missing cells in it too.
      std::vector<std::string> text(static_cast<std::size_t>(rows));
      for (std::int32_t s = 0; s < sites; ++s) {
        const char ref = cells[gen() % cells.size()];
        for (std::int32_t r = 0; r < rows; ++r)
          text[static_cast<std::size_t>(r)].push_back(r == 0 || gen() % 3 == 0 ? ref : cells[gen() % cells.size()]);
      }
      test::OpenAlignment(text);
      for (const Layout& layout : layouts) {
        const std::string& lineEnd = lineEnds[static_cast<std::size_t>(trial++) % lineEnds.size()];
        RowLines lines;
        lines.lead = layout.lead;
        lines.phase = layout.phase;
        lines.width = layout.width;
        lines.lineEnd = lineEnd;
        lines.tail = layout.tail;
        lines.lastLineAlways = layout.lastLineAlways;
        if (layout.after) lines.after = lineEnd;
        const bool stored = trial % 2 == 0;
        FileGapChar[1] = trial % 3 ? "-" : "~";
        FileMissingChar[1] = "?";
        FileMatchChar[1] = ".";
        FileUseMatchChar[1] = static_cast<std::int16_t>(trial % 4 != 1);
        FileIsRna[1] = static_cast<std::int16_t>(trial % 5 == 0);
        const CellRule rule = stored ? CellRule::Stored('N') : CellRule::Nexus(1);
        std::string want, got;
        for (std::int32_t r = 1; r <= rows; ++r) want += PlainRow(r, lines, stored, 'N');
        std::int32_t next = 1;
        ForEachLinedRow(rule, lines, [&](std::int32_t r, char* row, std::size_t size) {
          EXPECT_EQ(r, next++);
          const std::string lead = LeadOf(r, lines.lead);
          std::copy(lead.begin(), lead.end(), row);
          got.append(row, size);
        });
        ASSERT_EQ(got, want) << layout.what << ", " << sites << " sites, " << rows << " rows";
        // Read, never written: the working alignment still shares the cells of the one read.
        ASSERT_TRUE(SequenceMatrix.SharesCellsWith(FileSequenceMatrix)) << layout.what;
      }
    }
}

}  // namespace
}  // namespace velmo
