/*
 * Pins the fixed lines around an output: banner, title block, log separator, closing line and the
 * column headings of the grids. The dated lines depend on the clock and the titles on name tables,
 * so the fixture prepares both before a test. ResultGridHeader reads the output kind and its
 * options from globals, and its flag picks the saved form or the printed one, which mostly differs
 * by a leading blank.
 */
#include "shell/output_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/startup_tables.hpp"
#include "platform/clock.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

// The clock is fixed for the whole test and released afterwards, so that the fixed time doesn't
// reach later tests; the name tables are filled after the reset, not before it.
class OutputLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    InitAnalysisNamesAndPrinterFont();
    // Day, minute and second have one digit, which brings out the zero padding in 07 and 14:03:07.
    FixClock({2024, 3, 7, 14, 3, 7});
  }
  void TearDown() override {
    ReleaseClock();
    ResetProgramState();
  }
};

TEST_F(OutputLayoutTest, BannerTitleSeparatorAndClosingLine) {
  const auto banner = OutputBannerLines();
  ASSERT_EQ(banner.size(), 2u);
  EXPECT_EQ(banner[0], " Velmo  Ver. 1.00.0" + std::string(24, ' ') + "07 - March - 2024  14:03:07");
  // 19 characters of name and version, 24 blanks and 27 of date and time make 70, the same length
  // as the rule below: one blank and 69 signs.
  EXPECT_EQ(banner[0].size(), 70u);
  EXPECT_EQ(banner[1], ' ' + std::string(69, '='));
  EXPECT_EQ(OutputBannerItem(), banner[0] + "\r\n" + banner[1]);
  // The underline follows the title's length: 16 characters give 16 dashes, and both lines start
  // with a blank.
  EXPECT_EQ(TitleBlockLines(AnalysisTitles[2]), (std::vector<std::string>{" DNA Polymorphism", ' ' + std::string(16, '-')}));
  const std::string sep = LogSeparatorItem();
  EXPECT_EQ(sep, std::string("\r\n").append(38, '<').append(38, '>').append("\r\n\r\n"));
  EXPECT_EQ(SessionClosingLine(), " Velmo Session Terminated on  07 - March - 2024  14:03:07");
}

TEST_F(OutputLayoutTest, ColumnHeadersByKindSavedAndPrinted) {
  struct Case {
    int kind, a, b, sub, noncoding;
    std::vector<std::string> saved;
    std::vector<std::string> printed;  // empty: the saved lines with one more leading blank
  } cases[] = {
      {2, 0, 0, 0, 0, {"     Window  Midpoint  Pi     Theta      S"}, {}},
      {3, 0, 0, 0, 0, {"     Window Midpoint Pi(1)    Pi(2)     Dxy       Da"}, {}},
      {4, 0, 0, 0, 0, {"Site1  Site2   Dist     D       D'      R"}, {" Site1  Site2   Dist     D       D'      R"}},
      {4, 3, 0, 0, 0, {"Site1  Site2   Dist     D       D'      R    Fisher     Chi-sq"}, {}},
      {4, 7, 0, 0, 0, {}, {}},
      {5, 0, 0, 0, 0, {"     Window Midpoint  D     Sign"}, {}},
      {6, 0, 0, 1, 0, {"     Window Midpoint  Psi"}, {}},
      {6, 0, 0, 0, 0, {" Site    Psi"}, {}},
      {8, 0, 0, 0, 1, {"Seq 1       Seq 2     SilentDif SilentPos   Ks    NSynDif  NSynPos    Ka"}, {}},
      {8, 0, 0, 0, 0, {"Seq 1       Seq 2        SynDif   SynPos    Ks    NSynDif  NSynPos    Ka"}, {}},
      {9, 0, 0, 0, 0,
       {std::string(35, ' ').append("Locus 1       Locus 2"), std::string(35, ' ').append("-------       -------")},
       {}},
      {11, 0, 0, 0, 0, {"     Window Midpoint   D*    Sign     F*    Sign"}, {}},
      {12, 0, 0, 0, 0, {"     Window Midpoint   FL-D  Sign     FL-F  Sign     FW-H"}, {}},
      {15, 0, 12, 0, 0, {"Differences  Freq. Obs.  Freq. Exp."}, {" Differences  Freq. Obs.  Freq. Exp."}},
      {15, 0, 21, 0, 0, {"Segreg. i    Freq. Obs.  Freq. Exp."}, {}},
      {15, 0, 22, 0, 0, {"", "Time (N gen)   n = 2      n = 12"}, {"", " Time (N gen)   n = 2      n = 12"}},
      {15, 0, 5, 0, 0, {}, {}},
      {16, 0, 0, 5, 0, {"     Window Midpoint Pi(a)/Pi(s)   Ka/Ks"}, {}},
      {16, 0, 10, 5, 0, {"     Window Midpoint    Ka/Ks"}, {}},
      {16, 0, 0, 4, 0, {"     Window Midpoint Pi(NonCod)  K(JC-NonCod) "}, {}},
      {16, 0, 1, 0, 0, {"     Window Midpoint Pi(Syn)   "}, {}},
      {16, 0, 10, 2, 0, {"     Window Midpoint K(JC-Silent)"}, {}},
      {16, 0, 3, 2, 0, {}, {}},
      {17, 0, 0, 0, 0,
       {std::string(18, ' ').append("Region  SitesT Pi(Tot) Pi(Sil) ThetaT  Theta(S) K(JC-Tot) K(JC-Sil)")}, {}},
      {17, 0, 1, 0, 0, {std::string(18, ' ').append("Region  SitesT Pi(Tot) Pi(Sil) ThetaT  Theta(Sil) ")}, {}},
      {23, 0, 0, 0, 0,
       {"Sequence_Name         ENC     CBI    SChi2   G+Cn    G+C2    G+C3s   G+Cc    G+C"},
       {" Sequence Name         ENC     CBI    SChi2   G+Cn    G+C2    G+C3s   G+Cc    G+C"}},
      {29, 0, 0, 0, 0,
       {std::string(9, ' ').append("Position            Ancestral -> Derived    Freq.   Status       Change")}, {}},
      {18, 0, 0, 0, 0, {}, {}},
      {28, 0, 0, 0, 0, {}, {}},
  };
  // Shows up as n = 12 in the heading of kind 15 with option B at 22.
  AnalysisSampleSize = 12;
  // No reset is needed between cases, because the five globals that vary are assigned anew each
  // time.
  for (const auto& c : cases) {
    OutputKind = static_cast<std::int16_t>(c.kind);
    AnalysisOptionA = static_cast<std::int16_t>(c.a);
    AnalysisOptionB = static_cast<std::int16_t>(c.b);
    AnalysisSubMode = static_cast<std::int16_t>(c.sub);
    IncludeNoncodingRegions = static_cast<std::int16_t>(c.noncoding);
    EXPECT_EQ(ResultGridHeader(false), c.saved) << c.kind << " " << c.a << " " << c.b << " " << c.sub;
    // Cases without a printed form expect the saved lines with a blank in front. Two break that
    // pattern and have to spell it out: kind 15 with option B at 22 leaves its empty first line
    // empty, and kind 23 prints Sequence Name without the underscore.
    std::vector<std::string> printed = c.printed;
    if (printed.empty())
      for (const auto& l : c.saved) printed.push_back(" " + l);
    EXPECT_EQ(ResultGridHeader(true), printed) << c.kind << " " << c.a << " " << c.b << " " << c.sub;
  }
  // The 8-character label keeps its own blank.
  EXPECT_EQ(SubstClassLabels[4], "NonCod) ");
  EXPECT_EQ(FunctionalRegionsHeader(false),
            std::string(20, ' ').append("Region  SitesT  SilSites NSynSites   Mut(Tot)  SilMut   NSynMut"));
  EXPECT_EQ(FunctionalRegionsHeader(true), ' ' + FunctionalRegionsHeader(false));
  // The argument equals the number of headings: 8 covers two population names and six statistics,
  // 12 adds DeltaSt, Nst, Dxy and Da. Another count, such as 5, has no heading.
  EXPECT_EQ(PermutationGridHeader(8), (std::vector<std::string>{
      " Population 1      Population 2          Hs        Ks        Kxy       Gst     GammaSt     Fst"}));
  EXPECT_EQ(PermutationGridHeader(12), (std::vector<std::string>{
      " Population 1      Population 2          Hs        Ks        Kxy       Gst     DeltaSt   GammaSt     Nst"
      "       Fst       Dxy       Da"}));
  EXPECT_TRUE(PermutationGridHeader(5).empty());
}

}  // namespace
}  // namespace velmo
