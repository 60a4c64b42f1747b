// The gene-flow entry over a small open file: which sets become populations, the site classes,
// the screening by gap mode, and the failures with their messages.
#include "analyses/geneflow/geneflow_entry.hpp"

#include <gtest/gtest.h>

#include <new>

#include "analyses/geneflow/geneflow_dialog.hpp"
#include "analyses/geneflow/geneflow_engine.hpp"
#include "analyses/geneflow/pair_window.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/error.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "shell/result_output.hpp"
#include "shell/run_helpers.hpp"
#include "support/data_fixture.hpp"

namespace velmo {
namespace {

class GeneFlowEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    InstallHost(&host_);
  }
  void TearDown() override {
    InstallHost(nullptr);
    ResetProgramState();
  }
  // The file's rows (sequences), all included but `excluded`; file class 5 where a row has a gap.
  static void OpenRows(const std::vector<std::string>& rows, const std::vector<int>& excluded = {}) {
    const long n = static_cast<long>(rows.size()), L = static_cast<long>(rows[0].size());
    test::OpenFileOf(static_cast<int>(n), excluded);
    NumSites = static_cast<std::int32_t>(L);
    FileSequenceMatrix.ReDim(L, n);
    FileSiteClass.ReDim(L);
    for (long s = 1; s <= L; ++s)
      for (long j = 1; j <= n; ++j) {
        const char c = rows[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(s - 1)];
        FileSequenceMatrix(s, j) = c;
        if (c == '-' || c == '?') FileSiteClass(s) = 5;
      }
    if (GapExclusionMode.Upper() < 1) GapExclusionMode.ReDim(1);
    GapExclusionMode(1) = 1;
    RegionStart = 1;
    RegionEnd = static_cast<std::int32_t>(L);
  }
  [[nodiscard]] std::string LastMessage() const {
    const auto m = host_.Messages();
    return m.empty() ? std::string() : m.back().text;
  }
  RecordingHost host_;
};

TEST_F(GeneFlowEntryTest, SiteClasses) {
  OpenRows({"AAAA-A?", "AAGA-AA", "AAAC-AA", "AAAA-AA"});
  const std::vector<std::int32_t> rows = {1, 2, 3, 4};
  const std::int16_t expected[] = {0, 0, 1, 1, 61, 0, 60};
  for (std::int32_t s = 1; s <= 7; ++s) EXPECT_EQ(ClassifyGeneFlowSite(rows, s), expected[s - 1]) << s;
  // With the whole file's gaps excluded, gap sites of the file take the classes 50 to 52.
  GapExclusionMode(1) = 2;
  OpenRows({"A-A-", "A-AC", "A-AA", "-AAA"});
  GapExclusionMode(1) = 2;
  const std::vector<std::int32_t> three = {1, 2, 3};
  EXPECT_EQ(ClassifyGeneFlowSite(three, 1), kGfFileGapMonomorphic);
  EXPECT_EQ(ClassifyGeneFlowSite(three, 2), kGfFileGapAllGaps);
  EXPECT_EQ(ClassifyGeneFlowSite(three, 4), kGfFileGap);
  EXPECT_EQ(ClassifyGeneFlowSite(three, 3), kGfMonomorphic);
}

TEST_F(GeneFlowEntryTest, PopulationsAndScreening) {
  // Sequence 3 in two sets; set Single has one included member; Gone only excluded ones; Off is
  // inactive.
  OpenRows({"AAGAA", "AGAAA", "GAAAC", "AAAGA", "AA-AA", "GAAAA", "TTTTT"}, {7});
  test::AddSet("P", {1, 2, 3});
  test::AddSet("Single", {4});
  test::AddSet("Q", {3, 4, 5, 6});
  test::AddSet("Gone", {7});
  test::AddSet("Off", {1, 2}, 0);
  std::int32_t seed = 0;
  StartGeneFlowAnalysis(1, 1, seed);
  EXPECT_EQ(seed, 111295);
  ASSERT_EQ(AnalysisFailed, 0) << LastMessage();
  ASSERT_EQ(PopulationCount(IncludedPopulations), 2);
  EXPECT_EQ(IncludedPopulations[1].name(), "P");
  EXPECT_EQ(IncludedPopulations[2].name(), "Q");
  EXPECT_EQ(IncludedPopulations[2].begin(), 4);
  EXPECT_EQ(IncludedPopulations[2].Nseqs(), 4);
  EXPECT_EQ(GeneFlowEngine, nullptr);
  // Mode 1: the gap site is neither kept nor counted in the sites without gaps.
  const std::string text = result_output().Text();
  EXPECT_NE(text.find(" Total sites (excluding alignment gaps): 4\r\n"), std::string::npos);
  EXPECT_NE(text.find("   Number of segregating sites, S: 4\r\n"), std::string::npos);
  EXPECT_EQ(memory_pair_window().data.PairCount(), 1);
  // Modes 2 and 3 keep it (its gap lies in an analysed row).
  StartGeneFlowAnalysis(2, 1, seed);
  EXPECT_NE(result_output().Text().find(" Total Data Estimates\r\n   Number of sequences: 7\r\n   Number of segregating "
                                        "sites, S: 5\r\n"),
            std::string::npos);
}

TEST_F(GeneFlowEntryTest, Refusals) {
  const struct {
    std::vector<std::string> rows;
    std::vector<std::vector<int>> sets;
    std::int16_t mode;
    const char* message;
  } cases[] = {
      {{"AG", "AA", "GA"}, {{1}, {2}}, 1,
       "There are 0 populations with more than one sequence. Can't compute the Gene Flow between/among populations."},
      {{"AG", "AA", "GA"}, {{1, 2}, {3}}, 1,
       "There is only one population with more than one sequence. Can't compute the Gene Flow between/among "
       "populations."},
      {{"AA", "AA", "AA", "AA"}, {{1, 2}, {3, 4}}, 1,
       "No polymorphic sites in the selected region. Can't compute the Gene Flow between/among populations."},
      // Every polymorphic site has a gap (mode 1), or a "?" (modes 2 and 3).
      {{"A-", "AG", "AA", "AA"}, {{1, 2}, {3, 4}}, 1,
       "No polymorphic sites in the selected region. Can't compute the Gene Flow between/among populations."},
      {{"A?", "AG", "AA", "AA"}, {{1, 2}, {3, 4}}, 3,
       "No polymorphic sites in the selected region. Can't compute the Gene Flow between/among populations."},
  };
  for (const auto& c : cases) {
    ResetProgramState();
    OpenRows(c.rows);
    for (std::size_t k = 0; k < c.sets.size(); ++k) test::AddSet('S' + std::to_string(k + 1), c.sets[k]);
    std::int32_t seed = 3;
    AnalysisFailed = 0;
    StartGeneFlowAnalysis(c.mode, 1, seed);
    EXPECT_EQ(AnalysisFailed, 1) << c.message;
    EXPECT_EQ(LastMessage(), c.message);
  }
}

// A failing stage ends in M28_JC, a failure in the report in "M28.", both without an engine left.
TEST_F(GeneFlowEntryTest, FailuresEndInTheirMessages) {
  for (int status : {-2, -21, -22, -23, -3, -4, -5}) {
    ResetProgramState();
    OpenRows({"AG", "AA", "GA", "GG"});
    test::AddSet("P", {1, 2});
    test::AddSet("Q", {3, 4});
    gene_flow_engine_status_override = status;
    std::int32_t seed = 1;
    StartGeneFlowAnalysis(1, 1, seed);
    EXPECT_EQ(AnalysisFailed, 1);
    EXPECT_EQ(LastMessage(), "Error computing Gene Flow. M28_JC") << status;
    EXPECT_EQ(GeneFlowEngine, nullptr);
  }
  gene_flow_engine_status_override = 0;
  AnalysisFailed = 0;
  gene_flow_report_probe = [] { RaiseError(kErrOutOfMemory); };
  std::int32_t seed = 1;
  StartGeneFlowAnalysis(1, 1, seed);
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(LastMessage(), "Error computing Gene Flow. M28.");
  EXPECT_EQ(GeneFlowEngine, nullptr);
}

// A run whose table of differences does not fit ends with the out-of-memory message, the program
// going on: the run failed, no engine is left, and the next run succeeds.
TEST_F(GeneFlowEntryTest, OutOfMemoryEndsTheRunOnly) {
  OpenRows({"AG", "AA", "GA", "GG"});
  test::AddSet("P", {1, 2});
  test::AddSet("Q", {3, 4});
  gene_flow_pair_table_probe = [] { throw std::bad_alloc(); };
  std::int32_t seed = 1;
  StartGeneFlowAnalysis(1, 1, seed);
  EXPECT_EQ(AnalysisFailed, 1);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].text, OutOfMemoryText());
  EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Critical);
  EXPECT_EQ(GeneFlowEngine, nullptr);
  gene_flow_pair_table_probe = nullptr;
  AnalysisFailed = 0;
  bool reported = false;
  gene_flow_report_probe = [&] { reported = true; };
  StartGeneFlowAnalysis(1, 1, seed);
  EXPECT_EQ(AnalysisFailed, 0);
  EXPECT_TRUE(reported);
}

// A box holding what its key filter could not have typed (pasted) is refused at OK.
TEST_F(GeneFlowEntryTest, PastedTextIsRefused) {
  OpenRows({"AG", "AA", "GA", "GG"});
  AnalysisCode = 28;
  AnalysisNumSites = 2;
  for (const char* field : {"from", "to", "replicates", "seed"}) {
    GeneFlowBoxes b;
    b.from = '1';
    b.to = '2';
    b.test = true;
    b.replicates = "10";
    b.seed = '7';
    std::string& box = std::string(field) == "from" ? b.from
                       : std::string(field) == "to" ? b.to
                       : std::string(field) == "replicates" ? b.replicates
                                                            : b.seed;
    box = "5a";
    ApplyGeneFlowOptions(b);
    EXPECT_EQ(LastMessage(), "Invalid Selection \r\rInvalid number") << field;
  }
}

}  // namespace
}  // namespace velmo
