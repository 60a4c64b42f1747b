// The gene-conversion start: the sample sizes it accepts and refuses, its two branches, the
// failures of its steps and of the set extraction.
#include "analyses/divergence/gene_conversion_start.hpp"

#include "analyses/ld/gene_conversion.hpp"
#include "divergence_fixture.hpp"
#include "shell/menu_model.hpp"

namespace velmo {
namespace {

using test::OpenPopulations;

class GeneConversionStartTest : public test::DivergenceTest {
 protected:
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> out;
    for (const auto& m : host_.Messages()) out.push_back(m.text);
    return out;
  }
  // Two sites: a fixed difference and a site where s1 is rare.
  static std::vector<std::string> Sized(int n1, int n2) {
    const std::string a(static_cast<std::size_t>(n1), 'A'), g(static_cast<std::size_t>(n2), 'G');
    std::string rare = a;
    rare[0] = 'G';
    return {a + "|" + g, rare + "|" + g, a + "|" + g};
  }
};

constexpr const char* kTooFew =
    "At least three sequences must be included from one population, and five from the other, to identify gene "
    "conversion tracts and to estimate the parameter Psi.";

TEST_F(GeneConversionStartTest, SampleSizes) {
  struct Case {
    int n1, n2;
    bool runs;
  };
  for (const Case& c : {Case{3, 5, true}, Case{5, 3, true}, Case{4, 4, false}, Case{2, 10, false}}) {
    SCOPED_TRACE(std::to_string(c.n1) + "/" + std::to_string(c.n2));
    host_.Clear();
    OpenPopulations(Sized(c.n1, c.n2));
    AnalysisFailed = 0;
    result_output().Clear();
    StartGeneConversionAnalysis();
    if (c.runs) {
      EXPECT_TRUE(host_.Messages().empty());
      EXPECT_EQ(AnalysisFailed, 0);
      EXPECT_NE(result_output().Text().find(" Number of sites with information: "), std::string::npos);
    } else {
      EXPECT_EQ(MessageTexts(), std::vector<std::string>{kTooFew});
      EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Information);
      EXPECT_EQ(AnalysisFailed, 1);
      EXPECT_EQ(result_output().Text(), "");
    }
  }
}

// With the window the profile replaces the site grid and turns Graph on; without it the site grid
// comes and Graph stays off.
TEST_F(GeneConversionStartTest, TheTwoBranches) {
  OpenPopulations(Sized(5, 5));
  StartGeneConversionAnalysis();
  ASSERT_NE(result_output().Grid(), nullptr);
  EXPECT_EQ(result_output().Grid()->Cell(0, 0), "Site");
  EXPECT_FALSE(MainMenu().Enabled("grafics"));
  EXPECT_EQ(OutputHasGrid, 1);

  result_output().Clear();
  OutputHasGrid = 0;
  AnalysisSubMode = 1;
  SlidingWindowLength = 2;
  SlidingWindowStep = 1;
  StartGeneConversionAnalysis();
  ASSERT_EQ(AnalysisFailed, 0);
  ASSERT_NE(result_output().Grid(), nullptr);
  EXPECT_EQ(result_output().Grid()->Cell(0, 0), "Window");
  EXPECT_EQ(GraphPointCount, 2);
  EXPECT_EQ(GraphKind, 4);
  EXPECT_EQ(OutputHasGrid, 1);
  EXPECT_TRUE(MainMenu().Enabled("grafics"));
  EXPECT_EQ(host_.StatusText(), "Computing Gene Conversion in SW... ");
}

// A region beyond the sets fails every step; each shows its message, then the start adds M3.
TEST_F(GeneConversionStartTest, FailedStepsThenM3) {
  OpenPopulations(Sized(5, 5));
  RegionEnd = 5;
  AnalysisNumSites = 5;
  StartGeneConversionAnalysis();
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Error identifying tracts", "Error computing Psi",
                                                      "Error computing Psi.",
                                                      "Error.  Can't display Gene Conversion informative sites",
                                                      "Error computing Gene Conversion parameters. M3."}));
  EXPECT_EQ(AnalysisFailed, 1);
}

// A failed window closes the output windows without a message of the start's own.
TEST_F(GeneConversionStartTest, AFailedWindowEndsWithoutM3) {
  std::vector<std::string> columns(40000, "AAAAA|AAAAA");
  OpenPopulations(columns);
  AnalysisSubMode = 1;
  SlidingWindowLength = 1;
  SlidingWindowStep = 1;
  StartGeneConversionAnalysis();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                "Output too big.  Can't display it.\rTry to increase the step size (Sliding window)"});
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(result_output().Text(), "");
  EXPECT_EQ(OpenOutputWindowCount, 0);
}

TEST_F(GeneConversionStartTest, ASetOutsideTheListFailsTheExtraction) {
  OpenPopulations(Sized(5, 5));
  ChosenSet2 = 5;
  StartGeneConversionAnalysis();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Error computing Gene Conversion parameters. M6."});
  EXPECT_EQ(AnalysisFailed, 1);
}

}  // namespace
}  // namespace velmo
