// The append step of the concatenation on alignments opened in memory: the blocks under Real and
// Fixed Length, the character-set lines, the rows that always hold every position, an append that
// fails and changes nothing, and the report's file list.
#include "export/concatenation.hpp"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "export/generator_state.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/windows.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/seqsets_fixture.hpp"
#include "shell/result_output.hpp"

namespace velmo {
namespace {

class ConcatenationTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
  // Opens the rows as the file `path` and extracts all its sequences over from..to.
  static void OpenFile(const std::vector<std::string>& rows, const std::string& path, std::int32_t from, std::int32_t to) {
    test::OpenAlignment(rows);
    AnalysisNumSites = NumSites;
    RegionStart = from;
    RegionEnd = to;
    ChosenSet1 = 0;
    ExtractSequenceSetForAnalysis(0);
    Concatenation().input_path = path;
    if (Generated.GeneratedRows.size() != rows.size() + 1) Generated.GeneratedRows.assign(rows.size() + 1, std::string());
  }
  static void ExpectEveryRowHoldsTheTotal() {
    for (std::size_t j = 1; j < Generated.GeneratedRows.size(); ++j)
      EXPECT_EQ(static_cast<std::int32_t>(Generated.GeneratedRows[j].size()), Concatenation().total_sites) << j;
  }
  RecordingHost host_;
  RecordingWindows windows_;
};

TEST_F(ConcatenationTest, BlocksUnderRealAndFixedLength) {
  struct Step {
    std::vector<std::string> rows;
    std::int32_t from, to;
    std::string line;
    std::string row1;  // row 1 after the step
  };
  struct {
    std::int32_t fixed;
    std::vector<Step> steps;
  } cases[] = {
      {0,
       {{{"ACGTAC", "ACGTTC"}, 2, 4, "   CharSet a.fas = 1-3   [PosTot = 1-3]", "CGT"},
        {{"GGGG", "GGTG"}, 1, 4, "   CharSet b.fas = 4-7   [PosTot = 4-7]", "CGTGGGG"}}},
      // Fixed 4: a region of 2 padded with "?", one of 6 cut to its first 4 sites.
      {4,
       {{{"ACGTAC", "ACGTTC"}, 5, 6, "   CharSet a.fas = 1-2   [PosTot = 1-4]", "AC??"},
        {{"TTTTGA", "TTTAGA"}, 1, 6, "   CharSet b.fas = 5-8   [PosTot = 5-8]", "AC??TTTT"}}},
  };
  for (const auto& c : cases) {
    ResetConcatenation();
    Generated.GeneratedRows.clear();
    NetSites = c.fixed;
    const char* names[] = {"/x/a.fas", "/y/b.fas"};
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      OpenFile(s.rows, names[i], s.from, s.to);
      NetSites = c.fixed;
      ASSERT_TRUE(AppendDataFileToConcatenation(static_cast<std::int32_t>(i) + 1));
      EXPECT_EQ(Concatenation().charset_lines.back(), s.line);
      EXPECT_EQ(Generated.GeneratedRows[1], s.row1);
      ExpectEveryRowHoldsTheTotal();
      EXPECT_LE(Concatenation().net_sites, Concatenation().total_sites);
    }
  }
}

// More rows than are copied at a time, and more sites than a square holds: every row gets its
// own cells under a cut and under a padded fixed length.
TEST_F(ConcatenationTest, ManyRowsGetTheirOwnCells) {
  std::vector<std::string> rows(37);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t s = 0; s < 40; ++s) rows[r] += "ACGT-"[(r * 7 + s * 3 + r * s) % 5];
  NetSites = 20;
  OpenFile(rows, "/x/a.fas", 5, 40);  // cut to sites 5..24
  NetSites = 20;
  ASSERT_TRUE(AppendDataFileToConcatenation(1));
  OpenFile(rows, "/x/b.fas", 1, 9);  // padded after site 9
  NetSites = 20;
  ASSERT_TRUE(AppendDataFileToConcatenation(2));
  ASSERT_EQ(Generated.GeneratedRows.size(), rows.size() + 1);
  for (std::size_t r = 0; r < rows.size(); ++r)
    EXPECT_EQ(Generated.GeneratedRows[r + 1], rows[r].substr(4, 20) + rows[r].substr(0, 9) + std::string(11, '?'))
        << r + 1;
}

TEST_F(ConcatenationTest, AFailedAppendChangesNothing) {
  OpenFile({"ACGT", "ACGA"}, "/x/a.fas", 1, 4);
  NetSites = 0;
  ASSERT_TRUE(AppendDataFileToConcatenation(1));
  const auto rows = Generated.GeneratedRows;
  const auto lines = Concatenation().charset_lines;
  OpenFile({"GGG", "GGC"}, "/x/b.fas", 1, 3);
  ConcatenationAppendProbe = [] { throw std::bad_alloc(); };
  EXPECT_FALSE(AppendDataFileToConcatenation(2));
  ConcatenationAppendProbe = nullptr;
  EXPECT_EQ(AnalysisFailed, 1);
  ASSERT_FALSE(host_.Messages().empty());
  EXPECT_EQ(host_.Messages().back().text.rfind("           Out of memory !!!", 0), 0u);
  EXPECT_EQ(Generated.GeneratedRows, rows);
  EXPECT_EQ(Concatenation().charset_lines, lines);
  EXPECT_EQ(Concatenation().total_sites, 4);
  EXPECT_EQ(Concatenation().net_sites, 4);
  ExpectEveryRowHoldsTheTotal();
  // Any other error: its own message, and the same.
  ConcatenationAppendProbe = [] { throw std::runtime_error("disk"); };
  EXPECT_FALSE(AppendDataFileToConcatenation(2));
  ConcatenationAppendProbe = nullptr;
  EXPECT_EQ(host_.Messages().back().text, "Error appending the data of b.fas to the concatenated file.");
  EXPECT_EQ(Generated.GeneratedRows, rows);
}

TEST_F(ConcatenationTest, TheReportListsTheFilesBelow110) {
  for (const std::int32_t count : {3, 109, 110}) {
    ResetConcatenation();
    result_output().SetText("");
    Concatenation().charset_lines.assign(static_cast<std::size_t>(count), "   CharSet f.fas = 1-2   [PosTot = 1-2]");
    ReportConcatenatedFiles(count, false);
    const std::string t = result_output().Text();
    EXPECT_NE(t.find("   Individual Data Files: Real Length"), std::string::npos);
    EXPECT_EQ(t.find("\r\n Individual Data Files:\r\n") != std::string::npos, count < 110) << count;
    if (count == 3) { EXPECT_NE(t.find("   File 3: f.fas = 1-2   [PosTot = 1-2]\r\n"), std::string::npos); }
  }
}

}  // namespace
}  // namespace velmo
