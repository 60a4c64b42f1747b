// The DNA divergence report and its start: the refusals of the sets, the report of a set against
// itself, L = 0, the gap line, the Jukes-Cantor lines with saturated pairs, out of memory in the
// Jukes-Cantor step, and a failed extraction.
#include "analyses/divergence/divergence_report.hpp"

#include "divergence_fixture.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "seqsets/extraction.hpp"

namespace velmo {
namespace {

using test::OpenPopulations;

// Drives StartDnaDivergenceAnalysis and checks it from outside: the text in result_output(), the
// messages recorded by host_, and the AnalysisFailed and RunOutcome flags.
class DivergenceReportTest : public test::DivergenceTest {
 protected:
  // Splits the report at each "\r\n" and keeps what follows the last one, so an empty report gives
  // one empty line and not an empty vector.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    const std::string t = result_output().Text();
    std::size_t start = 0, p;
    while ((p = t.find("\r\n", start)) != std::string::npos) {
      out.push_back(t.substr(start, p - start));
      start = p + 2;
    }
    out.push_back(t.substr(start));
    return out;
  }
  // Matches a whole line, leading spaces included; a check for absent text searches the unsplit
  // report instead, so that a fragment anywhere fails it.
  bool HasLine(const std::string& line) const {
    const auto l = Lines();
    return std::find(l.begin(), l.end(), line) != l.end();
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> out;
    for (const auto& m : host_.Messages()) out.push_back(m.text);
    return out;
  }
};

// Excluding sequences 3 and 4 empties the second set and leaves one population; excluding all four
// leaves none. Either way the start gives a single message, sets AnalysisFailed and writes no
// report.
TEST_F(DivergenceReportTest, RefusedSets) {
  struct Case {
    std::vector<bool> included;  // of the four sequences; sets {1, 2} and {3, 4}
    const char* message;
  };
  const Case cases[] = {
      {{true, true, false, false},
       "There is only one population with included sequences. Can't compute the DNA Divegence between populations."},
      {{false, false, false, false},
       "There are 0 included sequences. Can't compute the DNA Divegence between populations."},
  };
  for (const Case& c : cases) {
    host_.Clear();
    OpenPopulations({"AA|CC", "AC|AA"});
    // Set after OpenPopulations, which builds the data anew for each case. Sequences count from 1,
    // the vector from 0.
    for (int k = 1; k <= 4; ++k) SequenceIncluded(k) = c.included[static_cast<std::size_t>(k - 1)];
    AnalysisFailed = 0;
    StartDnaDivergenceAnalysis();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Information);
    EXPECT_EQ(AnalysisFailed, 1);
    EXPECT_EQ(result_output().Text(), "");
  }
}

// The n^2 pairs of a set against itself include each sequence with itself.
TEST_F(DivergenceReportTest, ASetAgainstItself) {
  OpenPopulations({"AACG|A", "ACCC|A", "AAAT|T", "CCCC|C"});
  ChosenSet2 = 1;
  ExtractTwoSequenceSets();
  StartDnaDivergenceAnalysis();
  ASSERT_EQ(AnalysisFailed, 0);
  // Of the 6 pairs, 5, 3, 3 and 0 differ at the four sites, so Pi = (11 / 6) / 4 = 0.45833.
  const double pi = ScanRegionDivergence().pi1;
  ASSERT_GT(pi, 0);
  const double n = 4;
  // The 4 self-pairs among the 16 add no difference, which scales Pi by 12 / 16: Dxy = 0.34375.
  EXPECT_TRUE(HasLine("   Average number of nuc. subs. per site between populations, Dxy: " +
                      Format((n - 1) / n * pi, "0.00000")));
  // Da = Dxy - (Pi + Pi) / 2 = 0.34375 - 0.45833 = -0.11458, negative because only Dxy counts the
  // self-pairs.
  EXPECT_TRUE(HasLine("   Number of net nuc. subs. per site between populations, Da: " + Format(-pi / n, "0.00000")));
  EXPECT_TRUE(HasLine("   Number of fixed differences: 0"));
  EXPECT_TRUE(HasLine("   Mutations polymorphic in population 1, but monomorphic in population 2: 0"));
  // Each nucleotide beyond the first at a site is one shared mutation: A/C/G gives 2, A/C and A/T
  // give 1 each, and the C column none.
  EXPECT_TRUE(HasLine("   Shared Mutations: 4"));
}

// Each of the two columns has a gap in set 1, so L = 0. The plain estimates must still print as
// zeros, not as the result of a division by L, and the Jukes-Cantor lines stay out although
// AnalysisOptionB is set.
TEST_F(DivergenceReportTest, NoNetSitesAndTheGapLine) {
  OpenPopulations({"A-|AC", "-A|GG"});
  GapExclusionMode(FileSlot()) = 2;
  AnalysisOptionB = 1;
  StartDnaDivergenceAnalysis();
  EXPECT_TRUE(HasLine(" Total sites (excluding alignment gaps): 0"));
  EXPECT_TRUE(HasLine(" Sites with alignment gaps in the complete data file have been excluded"));
  const std::string text = result_output().Text();
  EXPECT_EQ(text.find("Pi(t)"), std::string::npos);
  EXPECT_EQ(text.find("Jukes"), std::string::npos);
  EXPECT_EQ(text.find("nan"), std::string::npos);
  EXPECT_TRUE(HasLine("   Nucleotide diversity, Pi(1): 0.00000"));
}

// Saturated pairs: the means keep the rule, the deviations of what lost a pair read "not
// determined"; a set none of whose pairs is admitted reads "not determined" without deviation.
TEST_F(DivergenceReportTest, JukesCantorLinesWithSaturatedPairs) {
  OpenPopulations({"ACA|CC", "ACA|CC", "ACA|CC", "ACA|AA", "ACA|AA", "ACA|AA", "AAA|AA", "AAC|AA"});
  AnalysisOptionB = 1;
  StartDnaDivergenceAnalysis();
  ASSERT_EQ(AnalysisFailed, 0);
  const auto l = Lines();
  // Index of the first line that starts with head, or l.size() if there is none; the ASSERT_LT
  // below stops the test on that value before l[pi1 + 1] is read.
  const auto at = [&](const std::string& head) {
    for (std::size_t i = 0; i < l.size(); ++i)
      if (l[i].rfind(head, 0) == 0) return i;
    return l.size();
  };
  const std::size_t pi1 = at("   Nucleotide diversity with Jukes and Cantor, Pi(1)JC: ");
  ASSERT_LT(pi1 + 1, l.size());
  EXPECT_EQ(l[pi1 + 1], "      Standard deviation of Pi(1)JC: not determined");
  // The two sequences of set 2 are identical, so their deviation is a determined zero, unlike that
  // of set 1.
  EXPECT_NE(l[at("      Standard deviation of Pi(2)JC: ")].find("0.00000"), std::string::npos);
  EXPECT_EQ(l[at("      Standard deviation of Da(JC): ")], "      Standard deviation of Da(JC): not determined");
  EXPECT_EQ(l[at("      Standard deviation of Dxy(JC): ")].find("not determined"), std::string::npos);

  // Every pair of set 1 saturated: its Pi(1)JC and Da(JC) are not determined, with no deviation.
  OpenPopulations({"AC|A", "AC|A", "AC|A", "AA|A"});
  AnalysisOptionB = 1;
  StartDnaDivergenceAnalysis();
  // The only pair of set 1 differs at 3 of 4 sites: q = 4 * 3 / (3 * 4) = 1, and a pair with q >=
  // 1 is left out, so no pair remains to average.
  EXPECT_TRUE(HasLine("   Nucleotide diversity with Jukes and Cantor, Pi(1)JC: not determined"));
  EXPECT_TRUE(HasLine("   Da with Jukes and Cantor, Da(JC): not determined"));
  EXPECT_EQ(result_output().Text().find("Standard deviation of Pi(1)JC"), std::string::npos);
  EXPECT_EQ(result_output().Text().find("Standard deviation of Da(JC)"), std::string::npos);
}

// The probe raises an error inside the Jukes-Cantor step. Out of memory ends with one critical
// message and RunOutcome 1, without marking the analysis as failed, and the part of the report
// already written stays.
TEST_F(DivergenceReportTest, OutOfMemoryInTheJukesCantorStep) {
  OpenPopulations({"AACG|AC", "ACCC|AA", "AAAT|TT", "CCCC|CC"});
  AnalysisOptionB = 1;
  jukes_cantor_step_probe = [] { RaiseError(kErrOutOfMemory); };
  StartDnaDivergenceAnalysis();
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Critical);
  EXPECT_EQ(host_.Messages()[0].text.rfind("             Out of memory !!!", 0), 0u);
  EXPECT_EQ(RunOutcome, 1);
  EXPECT_EQ(AnalysisFailed, 0);
  EXPECT_NE(result_output().Text().find("   Shared Mutations: "), std::string::npos);
  EXPECT_EQ(result_output().Text().find("Jukes"), std::string::npos);

  host_.Clear();
  // Another error is reported twice, first by the step and then by the analysis around it, and
  // does set AnalysisFailed. The populations and AnalysisOptionB carry over from the first run.
  jukes_cantor_step_probe = [] { RaiseError(kErrSubscript); };
  StartDnaDivergenceAnalysis();
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Error computing Dxy with the Jukes and Cantor correction.",
                                                      "Error computing DNA Divergence. M3."}));
  EXPECT_EQ(AnalysisFailed, 1);
}

// Only sets 1 and 2 exist, so choosing set 5 ends in the general message of the analysis alone.
TEST_F(DivergenceReportTest, ASetOutsideTheListFailsTheExtraction) {
  OpenPopulations({"AA|CC"});
  ChosenSet2 = 5;
  StartDnaDivergenceAnalysis();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Error computing DNA Divergence. M3."});
  EXPECT_EQ(AnalysisFailed, 1);
}

}  // namespace
}  // namespace velmo
