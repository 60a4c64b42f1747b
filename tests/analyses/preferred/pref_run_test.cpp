// The run of the preferred/unpreferred analysis from the open file's sets: its refusals of the
// sample sizes, a corrupted matrix, and the published output.
#include "analyses/preferred/pref_run.hpp"

#include "analyses/preferred/pref_fixture.hpp"
#include "seqsets/seqsets_fixture.hpp"
#include "shell/result_output.hpp"

namespace velmo {
namespace {

// Opens an alignment with its sets and runs the whole analysis on it, so these tests see the
// messages, the failure flag and the published output together.
class PrefRunTest : public test::PrefTest {
 protected:
  // Sample s1-s3, outgroup s4, and a set of one sample sequence.
  void Open(const std::vector<std::string>& rows) {
    test::OpenAlignment(rows);
    test::AppendSet("Sample", {1, 2, 3});
    test::AppendSet("Out", {4});
    test::AppendSet("One", {1});
    // Gives the whole file one reading frame: sites 1, 2, 3 get positions 1, 2, 3 and site 4
    // starts again at 1.
    for (long s = 1; s <= NumSites; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>((s - 1) % 3 + 1);
    FileGeneticCode(1) = 1;
    RegionStart = 1;
    RegionEnd = NumSites;
    AnalysisOptionB = 1;
    ChosenSet1 = 1;
    ChosenSet2 = 2;
  }
  // Collects the texts so that a test can compare the whole list, which also catches an extra
  // message.
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const MessageRequest& m : host_.Messages()) t.push_back(m.text);
    return t;
  }
};

TEST_F(PrefRunTest, ASampleRefusedEndsTheRunWithItsOwnMessage) {
  Open({"CTGGCA", "CTGGCA", "CTAGCA", "CTGGCA"});
  // Set 3 holds one sequence, too few for the intraspecific data.
  ChosenSet1 = 3;
  RunPrefUnprefCodonAnalysis();
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Two or more sequences are needed in the intraspecific data to analyse "
                                               "the preferred and unpreferred codons."}));
  EXPECT_EQ(result_output().Grid(), nullptr);
}

TEST_F(PrefRunTest, ACodonWithAnotherLetterEndsTheRunAsFailed) {
  // The first codon is valid, so the N in the second one stops the run after the sample sizes have
  // passed.
  Open({"CTGGNA", "CTGGNA", "CTAGNA", "CTGGNA"});
  RunPrefUnprefCodonAnalysis();
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Error analysing Preferred and Unpreferred codons. M29b"}));
}

TEST_F(PrefRunTest, ARunPublishesTheReportAndBothGrids) {
  // Sequence 3 has CTA where the outgroup has CTG, which gives the single change row, preferred to
  // unpreferred. GCA is the same in all sequences and adds to the codon count only.
  Open({"CTGGCA", "CTGGCA", "CTAGCA", "CTGGCA"});
  RunPrefUnprefCodonAnalysis();
  EXPECT_EQ(AnalysisFailed, 0);
  EXPECT_EQ(OutputHasGrid, 1);
  EXPECT_TRUE(Texts().empty());
  ASSERT_NE(result_output().Grid(), nullptr);
  ASSERT_NE(result_output().SecondGrid(), nullptr);
  EXPECT_EQ(result_output().Grid()->Cell(1, 6), "Syn: P->U");
  // One change is padded to the minimum number of rows, plus the header.
  EXPECT_EQ(result_output().Grid()->rows, MinGridRows + 1);
  EXPECT_NE(result_output().Text().find(" Total number of codons: 2\r\n"), std::string::npos);
}

}  // namespace
}  // namespace velmo
