// The coding-region and genetic-code dialogs in the real windows: the program starts with the
// main window's commands, opens tests/data/codon/coding.fas through File > Open, and scripts
// drive the dialogs as a user would (docs/SCRIPTING.md).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "codon/forms/coding_regions_form.hpp"
#include "codon/forms/codon_forms.hpp"
#include "codon/forms/genetic_code_form.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/script.hpp"
#include "platform/ui/ui_fixture.hpp"
#include "shell/forms/shell_forms.hpp"

namespace velmo {
namespace {

// Registering at namespace scope gets the environment in place before any test runs. GoogleTest
// takes ownership of the object, so it must not be deleted here, and the pointer exists only to
// force the call.
[[maybe_unused]] auto* const env = ::testing::AddGlobalTestEnvironment(new ui::testing::QtEnvironment);

const std::string kData = std::string(VELMO_TEST_DATA_DIR) + "/codon/";

class CodonDialogsTest : public ui::testing::UiTest {
 protected:
  // The configuration directory and the form commands are put in place before the base set-up
  // runs. The last argument of setenv replaces a value already present in the environment, which
  // keeps the tests on their own directory.
  void SetUp() override {
    const std::string config = std::string(VELMO_BUILD_DIR "/test-output/codon-forms-config");
    setenv("VELMO_CONFIG_DIR", config.c_str(), 1);
    InstallShellForms();
    InstallCodonForms();
    UiTest::SetUp();
  }
  // Runs a script; fails the test with the log when the script fails.
  void Run(const std::string& script) {
    // A failed ASSERT returns from Run only, not from the test that called it. Later checks in
    // that test may then fail too, so the first failure with its script log is the one to read.
    const ui::ScriptResult r = ui::RunScript(script, Path("script.log"));
    ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadFile(Path("script.log"));
  }
  // Opens the fixture and closes the Data Information window the open shows.
  void OpenCodingFixture() {
    // The path is given ahead of the menu command that needs it, just as the answers in the other
    // scripts stand ahead of the click that raises the question.
    Run("file " + kData + "coding.fas\n"
        "menu leer\n"
        "click Form1.Command1\n");
    // The ranges and position lists in the tests below are written for exactly 25 sites.
    ASSERT_EQ(NumSites, 25);
  }
  std::string Saved(const std::string& command, const std::string& control) {
    const std::string path = Path(control + ".txt");
    Run(command + " " + control + " " + path + "\n");
    return ReadFile(path);
  }
  // Opens the information window, saves its grid and closes it again, so that the next script
  // starts from the main window. Names and values in the result are separated by tabs.
  std::string DataInformation() {
    const std::string path = Path("information.tsv");
    Run("menu DataInformacion\nsave-grid Form1.Grid1 " + path + "\nclick Form1.Command1\n");
    return ReadFile(path);
  }
  // The result counts from 0 while sites count from 1, so index 23 is site 24.
  static std::vector<int> Positions() {
    std::vector<int> v;
    for (long s = 1; s <= NumSites; ++s) v.push_back(SiteCodonPosition[s]);
    return v;
  }
};

// Assigns two ranges in one visit. The first Yes asks for another region, and the dialog then
// proposes what is left, 18 to 25. After the second range, No ends the assignment and Yes accepts
// the offer about the stop codon, so the answers must stay in this order.
TEST_F(CodonDialogsTest, CodingRegionsAssignedRangeByRangeWithTheStopCodonOffer) {
  OpenCodingFixture();
  Run("menu MenuAsignarCodones\n"
      "save-text Form14.Panel3D1 " + Path("panel.txt") + "\n"
      "save-text Form14.Text1 " + Path("from.txt") + "\n"
      "save-text Form14.Text2 " + Path("to.txt") + "\n"
      "expect-enabled Form14.Option3D2 1\n"
      "set Form14.Text1 10\n"
      "set Form14.Text2 17\n"
      "set Form14.Option3D2 1\n"
      "answer Yes\n"
      "click Form14.Command2\n"
      "expect-message Do you want to assign more regions?\n"
      "save-text Form14.Text1 " + Path("from2.txt") + "\n"
      "save-text Form14.Text2 " + Path("to2.txt") + "\n"
      "set Form14.Option3D3 1\n"
      "answer No\n"
      "answer Yes\n"
      "click Form14.Command2\n"
      "expect-message The last codon (sites: 22, 23, 24) is an stop codon.\n");
  EXPECT_NE(ReadFile(Path("panel.txt")).find("coding.fas"), std::string::npos);
  EXPECT_EQ(ReadFile(Path("from.txt")), "1");
  EXPECT_EQ(ReadFile(Path("to.txt")), "25");
  EXPECT_EQ(ReadFile(Path("from2.txt")), "18");
  EXPECT_EQ(ReadFile(Path("to2.txt")), "25");
  // Option3D2 starts sites 10 to 17 at position 2, which gives 2 3 1 2 3 1 2 3. Option3D3 starts
  // site 18 at position 3, so a new codon begins at 19 and another at 22. Accepting the offer
  // clears the stop codon at 22 to 24 and also site 25 after it.
  EXPECT_EQ(Positions(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 1, 2, 3, 1, 2, 3,
                                           3, 1, 2, 3, 0, 0, 0, 0}));
  EXPECT_FALSE(ui::IsLoaded<Form14>());
  const std::string info = DataInformation();
  EXPECT_NE(info.find("Codon Assignation\tYes"), std::string::npos) << info;
  EXPECT_NE(info.find("Genetic Code\tNuclear Universal"), std::string::npos) << info;
  // The codon state was rebuilt: ATT / ATA at sites 15 to 17 is synonymous under code 1.
  EXPECT_EQ(SiteCodonLabels[15].str(), "2I");
  EXPECT_EQ(CodonSiteClass[17], 2);
  // Site 22 lost its coding position with the stop codon, so it has no class.
  EXPECT_EQ(CodonSiteClass[22], 0);
}

TEST_F(CodonDialogsTest, CodingRegionRefusals) {
  OpenCodingFixture();
  Run("menu MenuAsignarCodones\n"
      "set Form14.Text1 0\n"
      "answer OK\n"
      "click Form14.Command2\n"
      "expect-message Invalid Selection\n"
      "save-text Form14.Text1 " + Path("a1.txt") + "\n"
      "save-text Form14.Text2 " + Path("a2.txt") + "\n"
      "set Form14.Text1 3\n"
      "set Form14.Text2 26\n"
      "answer OK\n"
      "click Form14.Command2\n"
      "save-text Form14.Text1 " + Path("b1.txt") + "\n"
      "save-text Form14.Text2 " + Path("b2.txt") + "\n"
      "set Form14.Text1 17\n"
      "set Form14.Text2 10\n"
      "set Form14.Option3D5 1\n"
      "expect-enabled Form14.Option3D2 0\n"
      "answer OK\n"
      "click Form14.Command2\n"
      "expect-message Invalid Selection\n"
      "expect-enabled Form14.Option3D2 1\n"
      "save-text Form14.Text1 " + Path("c1.txt") + "\n"
      "save-text Form14.Text2 " + Path("c2.txt") + "\n"
      "set Form14.Text1 1a2\n"
      "set Form14.Text2 x9y\n"
      "save-text Form14.Text1 " + Path("d1.txt") + "\n"
      "save-text Form14.Text2 " + Path("d2.txt") + "\n"
      "set Form14.Text2 123456789\n"
      "save-text Form14.Text2 " + Path("e2.txt") + "\n"
      "click Form14.Command1\n");
  // A bound outside 1 to 25 is refused and both boxes return to the whole alignment, whichever of
  // the two was wrong: 0 in the first box here, 26 in the second box below.
  EXPECT_EQ(ReadFile(Path("a1.txt")), "1");
  EXPECT_EQ(ReadFile(Path("a2.txt")), "25");
  EXPECT_EQ(ReadFile(Path("b1.txt")), "1");
  EXPECT_EQ(ReadFile(Path("b2.txt")), "25");
  // A reversed range is refused as well, but the typed numbers stay. The refusal also makes the
  // codon position options available again after Option3D5 had disabled them.
  EXPECT_EQ(ReadFile(Path("c1.txt")), "17");
  EXPECT_EQ(ReadFile(Path("c2.txt")), "10");
  // The boxes keep digits only: 1a2 becomes 12 and x9y becomes 9.
  EXPECT_EQ(ReadFile(Path("d1.txt")), "12");
  EXPECT_EQ(ReadFile(Path("d2.txt")), "9");
  EXPECT_EQ(ReadFile(Path("e2.txt")), "1234567");  // at most 7 characters
  // None of the three refused ranges may leave a trace in the positions.
  EXPECT_EQ(Positions(), std::vector<int>(25, 0));
  EXPECT_FALSE(ui::IsLoaded<Form14>());
  EXPECT_NE(DataInformation().find("Codon Assignation\tYes"), std::string::npos);
}

// The stop codon question comes when the dialog is left, not when the range is assigned. Answering
// No keeps the codon, so opening the dialog again and closing its window raises the same question
// a second time. Key 13 is Enter.
TEST_F(CodonDialogsTest, EnterAndTheWindowCloseActAsCancel) {
  OpenCodingFixture();
  Run("menu MenuAsignarCodones\n"
      "set Form14.Text1 1\n"
      "set Form14.Text2 24\n"
      "answer Yes\n"
      "click Form14.Command2\n"
      "answer No\n"
      "key Form14.Text1 13\n"
      "expect-message The last codon (sites: 22, 23, 24)\n"
      "menu MenuAsignarCodones\n"
      "answer No\n"
      "close Form14\n"
      "expect-message The last codon (sites: 22, 23, 24)\n");
  EXPECT_FALSE(ui::IsLoaded<Form14>());
  // Site 24 keeps position 3 because the offer was declined, and site 25 was never in the range 1
  // to 24.
  EXPECT_EQ(Positions()[23], 3);
  EXPECT_EQ(Positions()[24], 0);
}

TEST_F(CodonDialogsTest, GeneticCodeBrowsedCancelledAndChosen) {
  OpenCodingFixture();
  // Coding regions so that the code decides classes: ATT / ATA at 15 to 17 is Ile / Met under code 2.
  Run("menu MenuAsignarCodones\n"
      "set Form14.Text1 10\n"
      "set Form14.Text2 21\n"
      "set Form14.Option3D2 1\n"
      "answer No\n"
      "click Form14.Command2\n");
  // Starting site 10 at position 2 puts positions 1 2 3 on sites 15 to 17. This is the value under
  // code 1 with which the end of the test is compared.
  ASSERT_EQ(CodonSiteClass[17], 2);
  Run("menu MenuGeneticCode\n"
      "save-grid Form15.Grid1 " + Path("universal.tsv") + "\n"
      "save-list Form15.Combo1 " + Path("codes.txt") + "\n"
      "set Form15.Combo1 mtDNA Flatworm\n"
      "save-grid Form15.Grid1 " + Path("flatworm.tsv") + "\n"
      "click Form15.Command1\n");
  // The golden table was written from NCBI translation table 1
  // ("FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG", codons in T, C, A, G order)
  // with the standard three-letter names, not by the program.
  EXPECT_EQ(ReadFile(Path("universal.tsv")), ReadFile(kData + "genetic_code_universal.tsv"));
  // A star marks the current code and other entries begin with two blanks. The first 22 characters
  // cover the whole first entry, its line end and the blanks of the second.
  EXPECT_EQ(ReadFile(Path("codes.txt")).substr(0, 22), "* Nuclear Universal\n  ");
  // Browsing redraws the grid for the chosen code only: the table shows UAA as Tyr while the
  // program still reads TAA as a stop.
  EXPECT_NE(ReadFile(Path("flatworm.tsv")).find("UAA Tyr "), std::string::npos);
  EXPECT_EQ(AminoAcidOfCodon[GetCodonIndex("TAA")], '*');
  EXPECT_NE(DataInformation().find("Genetic Code\tNuclear Universal"), std::string::npos);

  // Enter in the list acts as Cancel, so the chosen entry is dropped and the file keeps code 1.
  Run("menu MenuGeneticCode\n"
      "set Form15.Combo1 mtDNA Mammals\n"
      "key Form15.Combo1 13\n");
  EXPECT_FALSE(ui::IsLoaded<Form15>());
  EXPECT_EQ(FileGeneticCode[FileSlot()], 1);
  EXPECT_EQ(AminoAcidOfCodon[GetCodonIndex("TGA")], '*');

  // Closing the window drops the choice in the same way.
  Run("menu MenuGeneticCode\n"
      "set Form15.Combo1 mtDNA Mammals\n"
      "close Form15\n");
  EXPECT_EQ(FileGeneticCode[FileSlot()], 1);
  EXPECT_EQ(AminoAcidOfCodon[GetCodonIndex("TGA")], '*');

  // Command2 is the one way out tried here that stores the choice. It also rebuilds the classes:
  // ATT and ATA now differ in amino acid, so site 17 changes from 2 to 1.
  Run("menu MenuGeneticCode\n"
      "set Form15.Combo1 mtDNA Mammals\n"
      "click Form15.Command2\n");
  EXPECT_EQ(FileGeneticCode[FileSlot()], 2);
  EXPECT_NE(DataInformation().find("Genetic Code\tmtDNA Mammals"), std::string::npos);
  EXPECT_EQ(CodonSiteClass[17], 1);  // Ile / Met
  EXPECT_EQ(AminoAcidOfCodon[GetCodonIndex("TGA")], 'W');
}

TEST_F(CodonDialogsTest, DialogsThroughTheirControls) {
  OpenCodingFixture();
  // Loaded without being shown: the load handlers ran.
  Form15& code = ui::The<Form15>();
  EXPECT_EQ(code.Caption(), "Genetic Code for: coding.fas");
  EXPECT_EQ(code.help_context, 1050);
  // The 64 codons fill 16 rows by 4 columns. The column follows the second base and the row is 4
  // times the first base plus the third, each counted from 0 in the order U, C, A, G. UGA is thus
  // row 4 x 0 + 2 = 2, column 3.
  EXPECT_EQ(code.Grid1.Rows(), 16);
  EXPECT_EQ(code.Grid1.Cols(), 4);
  EXPECT_EQ(code.Grid1.FixedRows(), 0);
  // Sizes come back from whole pixels (15 twips each).
  EXPECT_NEAR(code.Grid1.RowHeight(3), 350, 15);
  EXPECT_NEAR(code.Grid1.RowHeight(4), 250, 15);
  EXPECT_NEAR(code.Grid1.ColWidth(2), 1000, 15);
  EXPECT_EQ(code.Combo1.ListCount(), 10);
  EXPECT_EQ(code.Combo1.ListIndex(), 0);
  EXPECT_EQ(code.Grid1.TextMatrix(2, 3), "UGA Stop");
  // The list counts from 0 and the codes from 1, so entry 1 selects code 2, under which UGA reads
  // Trp.
  EXPECT_EQ(code.Combo1.UserSet("1"), "");
  EXPECT_EQ(code.SelectedCode(), 2);
  EXPECT_EQ(code.Grid1.TextMatrix(2, 3), "UGA Trp ");
  const ui::MainWindow* main = ui::TheMainWindow();
  ASSERT_NE(main, nullptr);
  // The expected place is computed from the actual window sizes, so the check does not depend on
  // the screen; 15 twips allow for rounding to whole pixels.
  const CodonDialogPlace place = PlaceCodonDialog(main->Width(), main->Height(), code.Width(), code.Height());
  EXPECT_NEAR(code.Top(), place.top, 15);
  EXPECT_NEAR(code.Left(), place.left, 15);
  EXPECT_EQ(code.Command1.UserClick(), "");
  // Leaving through Command1 must not make the browsed code current.
  EXPECT_EQ(AminoAcidOfCodon[GetCodonIndex("TGA")], '*');

  Form14& regions = ui::The<Form14>();
  EXPECT_EQ(regions.Caption(), "Protein Coding Regions ");
  EXPECT_EQ(regions.help_context, 1060);
  EXPECT_EQ(regions.Text1.Text(), "1");
  EXPECT_EQ(regions.Text2.Text(), "25");
  EXPECT_TRUE(regions.Option3D1.Value());
  EXPECT_TRUE(regions.Option3D4.Value());
  EXPECT_FALSE(regions.Option3D5.Value());
  // Option3D5 disables the frame with the codon positions and Option3D4 enables it again.
  EXPECT_EQ(regions.Option3D5.UserClick(), "");
  EXPECT_FALSE(regions.Frame3D4.Enabled());
  EXPECT_EQ(regions.Option3D4.UserClick(), "");
  EXPECT_TRUE(regions.Frame3D4.Enabled());
  regions.EnableCodonPositionFrame(3);  // neither 1 nor 2: no change
  EXPECT_TRUE(regions.Option3D2.Enabled());
  EXPECT_EQ(regions.Command1.UserClick(), "");
  EXPECT_FALSE(ui::IsLoaded<Form14>());
}

}  // namespace
}  // namespace velmo
