// VOV Aveziz: the refusals in their order, the summary, the 15-row rule, the grid's row limit and
// the failures of the run's steps; Polymorphism and Divergence's failures of its steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analyses/divergence/divergence_fixture.hpp"
#include "analyses/divergence/functional_regions.hpp"
#include "analyses/divergence/poldiv_report.hpp"
#include "analyses/divergence/poldiv_window.hpp"
#include "analyses/divergence/vov_aveziz.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "shell/menu_model.hpp"
#include "shell/result_output.hpp"
#include "shell/two_set_runs.hpp"

namespace velmo {
namespace {

// Each test lays out a few sites with Open, runs an analysis and reads what it left behind: the
// messages caught by host_, the AnalysisFailed flag, and the text and grid in result_output().
class VovAvezizTest : public test::DivergenceTest {
 protected:
  // Set 1 of `n1` sequences and an outgroup; columns as "set 1 | set 2".
  void Open(const std::vector<std::string>& columns) {
    // Each string is one site, with one letter per sequence: "AAA|CC" gives three sequences in set
    // 1 and two in set 2, so the strings of one call share the same shape.
    test::OpenPopulations(columns);
    ChosenSet1 = 1;
    ChosenSet2 = 2;
    AnalysisOptionA = 0;
    // Tests that run another analysis overwrite this code after calling Open.
    AnalysisCode = 1018;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> v;
    for (const auto& m : host_.Messages()) v.push_back(m.text);
    return v;
  }
};

// The third case breaks both rules at once, with one sequence in set 1 and two in set 2. It
// expects the intraspecific text, which pins that check ahead of the outgroup check.
TEST_F(VovAvezizTest, RefusalsInTheirOrder) {
  const struct {
    std::vector<std::string> columns;
    const char* text;
  } cases[] = {
      {{"AAA|CC"}, "Only one sequence (the outgroup) must be included as interspecific data."},
      {{"A|C"}, "Two or more sequences are needed in the intraspecific Data to compute the McDonald and Kreitman Test."},
      {{"A|CC"}, "Two or more sequences are needed in the intraspecific Data to compute the McDonald and Kreitman Test."},
  };
  for (const auto& c : cases) {
    host_.Clear();
    Open(c.columns);
    // A refusal leaves the flag at 1, so it is cleared for each case; otherwise the check below
    // could pass on the previous case's value.
    AnalysisFailed = 0;
    StartDNASliderAnalysis();
    EXPECT_EQ(AnalysisFailed, 1);
    ASSERT_EQ(Texts(), std::vector<std::string>{c.text});
    EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Information);
    EXPECT_EQ(result_output().Grid(), nullptr);
  }
  // An empty set: both, then one.
  Open({"AA|C"});
  // With every sequence excluded both sets are empty. Including 1 and 2 again restores set 1 of
  // "AA|C" and leaves set 2 empty, which gives the other message. The host is not cleared between
  // the two runs, hence back().
  SequenceIncluded.Fill(false);
  host_.Clear();
  StartDNASliderAnalysis();
  EXPECT_EQ(Texts().back(), "There are 0 included sequences. Can't compute the McDonald and Kreitman Test.");
  SequenceIncluded[1] = SequenceIncluded[2] = true;
  StartDNASliderAnalysis();
  EXPECT_EQ(Texts().back(),
            "There is only one population with included sequences. Can't compute the McDonald and Kreitman Test.");
}

TEST_F(VovAvezizTest, SummaryWithoutSubstitutions) {
  Open({"AA|A", "CC|C"});
  // Mode 2 brings the sentence about excluded gap sites into the summary; the second run, under
  // mode 1, must lack it.
  GapExclusionMode[FileSlot()] = 2;
  StartDNASliderAnalysis();
  ASSERT_EQ(AnalysisFailed, 0);
  const std::string t = result_output().Text();
  EXPECT_NE(t.find(" Sites with alignment gaps in the complete data file have been excluded"), std::string::npos);
  EXPECT_NE(t.find(" Total Number of Substitutions: 0\r\n    Total Number of Polymorphisms/mutations: 0\r\n"
                   "    Total Number of Fixed Differences: 0"),
            std::string::npos);
  EXPECT_EQ(t.find("multiple evolutionary paths"), std::string::npos);
  EXPECT_EQ(MainMenu().Caption("salvar"), "&Save Output for VOV Aveziz...");
  // The tag counts substitutions, not grid rows: it is "0" here while the grid still has its
  // minimum of 15 rows.
  EXPECT_EQ(result_output().Grid()->tag, "0");
  EXPECT_EQ(result_output().Grid()->rows, 15);
  GapExclusionMode[FileSlot()] = 1;
  result_output().Clear();  // the summary is appended to the text
  StartDNASliderAnalysis();
  EXPECT_EQ(result_output().Text().find(" Sites with alignment gaps"), std::string::npos);
}

// Thirteen substitutions and the heading take 14 rows, so the grid is padded to 15 without a
// scroll bar. The fourteenth fills row 15 exactly, and the bar already appears there although the
// row count stays the same.
TEST_F(VovAvezizTest, FifteenRowsOrAScrollBar) {
  std::vector<SubstitutionRow> rows(13, SubstitutionRow{5, kPolymorphicRow});
  ResultGrid g = DNASliderGrid(rows);
  EXPECT_EQ(g.rows, 15);
  EXPECT_EQ(g.scroll_bars, 0);
  EXPECT_EQ(g.tag, "13");
  rows.push_back({6, kFixedDifferenceRow});
  g = DNASliderGrid(rows);
  EXPECT_EQ(g.rows, 15);
  EXPECT_EQ(g.scroll_bars, 2);
}

// An error raised in the table step gives two messages: first one chosen by the error number, with
// its own icon, then the module's closing M18a line.
TEST_F(VovAvezizTest, FailuresOfTheSteps) {
  Open({"AC|C", "CC|A"});
  const struct {
    int error;
    const char* text;
    MsgIcon icon;
  } cases[] = {
      {kErrOutOfMemory,
       "           Out of memory !!!\r\n\r\nI can't compute. Try to reduce the number of programs running, or try to "
       "increase the RAM or virtual memory.",
       MsgIcon::Critical},
      {kErrGridRows, "Number of polymorphisms/fixed differences too large to be analysed.", MsgIcon::Critical},
      {kErrSubscript, "Error computing Polymorphisms and Fixed differences.", MsgIcon::Exclamation},
  };
  for (const auto& c : cases) {
    host_.Clear();
    AnalysisFailed = 0;
    const int error = c.error;
    // The probe is a global that outlives this pass of the loop, so it holds the error number by
    // value.
    dna_slider_table_probe = [error] { RaiseError(error); };
    StartDNASliderAnalysis();
    EXPECT_EQ(AnalysisFailed, 1);
    ASSERT_EQ(host_.Messages().size(), 2u);
    EXPECT_EQ(host_.Messages()[0].text, c.text);
    EXPECT_EQ(host_.Messages()[0].icon, c.icon);
    EXPECT_EQ(host_.Messages()[1].text, "Error in VOV Aveziz module. M18a");
  }
  // The grid refuses the rows beyond its capacity.
  dna_slider_table_probe = {};
  // No probe is set now: the failure comes from the grid itself, whose 15-row minimum is already
  // above a capacity of 2. It must read the same as the injected kErrGridRows.
  ResultGridRowCapacity = 2;
  host_.Clear();
  StartDNASliderAnalysis();
  EXPECT_EQ(Texts().at(0), "Number of polymorphisms/fixed differences too large to be analysed.");
  ResultGridRowCapacity = 1000;

  // A failure at the start step is reported by the M18b line alone; even out of memory gets no
  // message of its own here.
  dna_slider_start_probe = [] { RaiseError(kErrOutOfMemory); };
  host_.Clear();
  StartDNASliderAnalysis();
  EXPECT_EQ(Texts(), std::vector<std::string>{"Error in VOV Aveziz module. M18b"});
}

TEST_F(VovAvezizTest, PolymorphismAndDivergenceFailuresOfItsSteps) {
  Open({"AC|C", "CC|A"});
  AnalysisCode = 1016;
  AnalysisSubMode = 3;
  poldiv_start_probe = [] { RaiseError(kErrSubscript); };
  StartPolymorphismDivergence();
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Error computing Polymorphism and Divergence. M16b"});

  // A failing window: its message, then the report and M16a.
  poldiv_start_probe = {};
  // Without this choice the sliding-window step, and with it the probe set below, would not be
  // reached.
  Form11bChoice.SlidingWindow = 1;
  SlidingWindowLength = 1;
  SlidingWindowStep = 1;
  AnalysisFailed = 0;
  host_.Clear();
  poldiv_window_probe = [] { RaiseError(kErrOverflow); };
  StartPolymorphismDivergence();
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Output too big.  Can't display it\rTry to increase the step size (Sliding window)",
                                               "Error computing Polymorphism and Divergence. M16a"}));
  // The window failure does not stop the run: the report is still written, and M16a closes the
  // messages after it.
  EXPECT_NE(result_output().Text().find(" ======== Analysis of All Sites ========"), std::string::npos);
  EXPECT_EQ(WindowTooBig, 1);
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// Each run procedure with a failing step: its message, the flag, the output closed, busy off.
TEST_F(VovAvezizTest, RunProceduresCloseAFailedRun) {
  const struct {
    std::int16_t code;
    // A pointer to the global hook lets the loop arm and disarm a different probe for each
    // procedure.
    std::function<void()>* probe;
    void (*run)();
    const char* last_message;
  } cases[] = {
      {1016, &poldiv_start_probe, PolDiv_NewOpt, "Error computing Polymorphism and Divergence. M16b"},
      {1017, &functional_regions_start_probe, PolDivFunctRegions_NewOpt,
       "Error computing Polymorphism and Divergence. M17b"},
      {1018, &dna_slider_start_probe, DNASlider_NewOpt, "Error in VOV Aveziz module. M18b"},
  };
  for (const auto& c : cases) {
    Open({"ACA|C", "CCC|A", "GGA|G"});
    host_.Clear();
    AnalysisCode = c.code;
    AnalysisFailed = 0;
    // Clears whatever the previous case left in the form before the fields this run needs are set.
    Form11bChoice = {};
    Form11bChoice.Set1 = 0;
    Form11bChoice.Set2 = 1;
    Form11bChoice.Option = 4;
    // Planted text makes the later check meaningful: an empty output then proves that the run
    // cleared it, not merely that nothing was written.
    result_output().SetText("old");
    *c.probe = [] { RaiseError(kErrSubscript); };
    c.run();
    *c.probe = {};
    EXPECT_EQ(AnalysisFailed, 1) << c.code;
    ASSERT_FALSE(host_.Messages().empty()) << c.code;
    EXPECT_EQ(host_.Messages().back().text, c.last_message);
    EXPECT_EQ(result_output().Text(), "") << c.code;
    EXPECT_EQ(OpenOutputWindowCount, 0) << c.code;
    EXPECT_FALSE(host_.Busy()) << c.code;
  }
}

}  // namespace
}  // namespace velmo
