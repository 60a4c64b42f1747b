// DNA Polymorphism and Tajima's Test end to end through the main window (offscreen): the menu
// item, the options dialog, the report in the text window and the table in the grid window,
// compared byte for byte with golden files in tests/data/dialogs/golden/ (VELMO_UPDATE_GOLDEN=1
// rewrites them). The header's file line depends on where the checkout lies and is masked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "data/run_state.hpp"
#include "dialogs/forms/form9.hpp"
#include "platform/clock.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/script.hpp"
#include "shell/result_output.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// The header's file line depends on where the checkout lies and is masked.
class DnaPolEndToEndTest : public test::EndToEndTest {
 protected:
  DnaPolEndToEndTest() : EndToEndTest("dialogs") {}
  void ExpectGolden(const std::string& written, const std::string& golden) const {
    EndToEndTest::ExpectGolden(written, golden, {{std::regex(" Input Data File: [^\r\n]*"), " Input Data File: <file>"}});
  }
};

TEST_F(DnaPolEndToEndTest, DnaPolymorphismWithDefaultsAndWithItsOptions) {
  const auto r = Run(Open("classes.fas") +
                     "menu MenuDnaPol\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("defaults.txt") + "\n"
                     "expect-enabled salvar 1\n"
                     "expect-enabled printout 1\n"
                     "close Form5\n"
                     "expect-enabled salvar 0\n"
                     "menu MenuDnaPol\n"
                     "set Form9.Check3D1 1\n"
                     "set Form9.Check1JC 1\n"
                     "expect-enabled Form9.Check3D3 0\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("options.txt") + "\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  ExpectGolden(Path("defaults.txt"), "dnapol_defaults.txt");
  ExpectGolden(Path("options.txt"), "dnapol_options.txt");
}

TEST_F(DnaPolEndToEndTest, SlidingWindowsOfPiAndOfD) {
  const auto r = Run(Open("thousand.fas") +
                     "menu MenuDnaPol\n"
                     "click Form9.Check3D2\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("window.txt") + "\n"
                     "save-grid Form10.Grid1 " + Path("window.tsv") + "\n"
                     "close Form5\n"
                     "expect-enabled salvar 1\n"
                     "close Form10\n"
                     "expect-enabled salvar 0\n"
                     "menu MenuTajimaTest\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("tajima.txt") + "\n"
                     "menu MenuTajimaTest\n"
                     "click Form9.Check3D2\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("tajima_window.txt") + "\n"
                     "save-grid Form10.Grid1 " + Path("tajima_window.tsv") + "\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  ExpectGolden(Path("window.txt"), "dnapol_window.txt");
  ExpectGolden(Path("window.tsv"), "dnapol_window.tsv");
  ExpectGolden(Path("tajima.txt"), "tajima.txt");
  ExpectGolden(Path("tajima_window.txt"), "tajima_window.txt");
  ExpectGolden(Path("tajima_window.tsv"), "tajima_window.tsv");
  // 37 windows, 1-100 to 901-1000, after the header row.
  const std::string grid = ReadWholeFile(Path("window.tsv"));
  EXPECT_EQ(std::count(grid.begin(), grid.end(), '\n'), 38);
}

TEST_F(DnaPolEndToEndTest, RefusalsThenARun) {
  const auto r = Run(Open("classes.fas") +
                     "menu MenuDnaPol\n"
                     "set Form9.Text1 50\n"
                     "set Form9.Text2 10\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "expect-message Invalid Selection\n"
                     "save-text Form9.Text1 " + Path("kept.txt") + "\n"
                     "set Form9.Text1 1\n"
                     "set Form9.Text2 80\n"
                     "click Form9.Check3D2\n"
                     "set Form9.Text3 20\n"
                     "set Form9.Text4 21\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "expect-message Invalid Selection\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("after.txt") + "\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  EXPECT_EQ(ReadWholeFile(Path("kept.txt")), "50");  // a region from 50 to 10 stays stored
  ExpectGolden(Path("after.txt"), "dnapol_defaults.txt");
}

TEST_F(DnaPolEndToEndTest, GapAndMutationSettingsReachTheDialogAndTheReport) {
  const auto r = Run(Open("thousand.fas") +
                     "menu MenuGapsSW\n"
                     "click Form17.SSOption2\n"
                     "click Form17.Command2\n"
                     "menu MenuSSMutations\n"
                     "click Form17.SSOption2\n"
                     "click Form17.Command2\n"
                     "menu MenuTajimaTest\n"
                     "save-text Form9.Label7(3) " + Path("label.txt") + "\n"
                     "click Form9.Check3D2\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("report.txt") + "\n"
                     "menu MenuGapsSeqSets\n"
                     "click Form17.Command2\n"
                     "expect-enabled salvar 1\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path("run.log"));
  EXPECT_EQ(ReadWholeFile(Path("label.txt")), " Including sites with gaps ");
  const std::string report = ReadWholeFile(Path("report.txt"));
  EXPECT_NE(report.find(" Sites with alignment gaps were counted in the window length (and slide)"), std::string::npos);
  // "Segregating sites" was preselected from the setting.
  EXPECT_NE(report.find(" Calculation using the total number of segregating sites"), std::string::npos);
}

}  // namespace
}  // namespace velmo
