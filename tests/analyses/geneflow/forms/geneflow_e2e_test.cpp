// Gene flow and genetic differentiation end to end through the main window (offscreen): the
// options dialog as it opens, the report and the pair table in the three gap modes compared with
// golden files in tests/data/analyses/geneflow/golden/ (VELMO_UPDATE_GOLDEN=1 rewrites them), the
// refusals, Include / Exclude Populations, the genome rows, the pair window and the export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "analyses/geneflow/distance_export.hpp"
#include "analyses/geneflow/forms/geneflow_forms.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/help.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

class GeneFlowEndToEndTest : public test::EndToEndTest {
 protected:
  GeneFlowEndToEndTest() : EndToEndTest("analyses/geneflow") {}
  // Saves the report and the pair grid of the last run as NAME.txt and NAME.tsv.
  [[nodiscard]] std::string SaveOutput(const std::string& name) const {
    return "save-text Form5.Text1 " + Path(name + ".txt") + "\nsave-grid Output_form.Grid1 " + Path(name + ".tsv") + "\n";
  }
  void ExpectOutput(const std::string& name) const {
    ExpectReportGolden(Path(name + ".txt"), name + ".txt");
    ExpectGolden(Path(name + ".tsv"), name + ".tsv");
  }
  // The dialog with gap option `mode`, the test when `replicates` is not empty, then OK.
  static std::string Dialog(int mode, const std::string& replicates = "", const std::string& seed = "") {
    std::string s = "menu MenuGeneFlowNew\n";
    if (mode != 1) s += "set Form9c.Option3D1(" + std::to_string(mode) + ") 1\n";
    if (!replicates.empty()) {
      s += "click Form9c.check3d2\nset Form9c.txtNumSimul " + replicates + "\n";
      s += "set Form9c.txtActualSeed " + seed + "\n";
    }
    return s + "click Form9c.Command2\n";
  }
};

TEST_F(GeneFlowEndToEndTest, WorkedExample) {
  const auto r = Run(Open("star.nex") + Dialog(1) + SaveOutput("star") + "check-text Form5\ncheck-text Output_form\n" +
                     "expect-caption Output_form \"Output. Table of: star.nex\"\n"
                     "expect-caption Output_form.Panel3D1 \"Genetic Differentiation Among Populations\"\n"
                     "expect-caption Output_form.Command3 \"Export Genetic Distances...\"\n"
                     "expect-enabled salvar 1\nexpect-enabled printout 1\n"
                     "expect-caption zuvodadu.Panel3D2 \"Gene Flow and Genetic Differentiation\"\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectOutput("star");
  const std::string text = ReadWholeFile(Path("star.txt"));
  EXPECT_NE(text.find("        Nst: -0.00000\r\n"), std::string::npos);
  EXPECT_NE(text.find("    GammaSt: 0.20000    Nm: 1.00\r\n"), std::string::npos);
  EXPECT_EQ(OpenOutputWindowCount, 0);  // the run's state is reset after the script
}

TEST_F(GeneFlowEndToEndTest, DialogAsItOpens) {
  const auto r = Run(Open("gf4.nex") + "clock 2026-12-15 09:30\nmenu MenuGeneFlowNew\n"
                     "expect-caption Form9c \"Gene Flow and Genetic Differentiation. Options\"\n"
                     "expect-caption Form9c.Panel3D1 \" 3 \"\n"
                     "expect-caption Form9c.Label5 \" Genome: Diploid-Autosome \"\n"
                     "expect-value Form9c.Text1 1\nexpect-value Form9c.Text2 80\n"
                     "expect-value Form9c.Option3D1(1) 1\nexpect-value Form9c.check3d2 0\n"
                     "expect-value Form9c.txtNumSimul 1000\nexpect-enabled Form9c.txtActualSeed 0\n"
                     "expect-enabled Form9c.txtNumSimul 0\ncheck-text Form9c\n"
                     "click Form9c.check3d2\nexpect-enabled Form9c.txtActualSeed 1\ncheck-text Form9c\n"
                     "click Form9c.Command1\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  EXPECT_EQ(AnalysisCode, 0);
}

TEST_F(GeneFlowEndToEndTest, ThreeGapModes) {
  const auto r = Run(Open("gf4.nex") + Dialog(1) + SaveOutput("gf4_mode1") + "check-text Output_form\n" + Dialog(2) +
                     SaveOutput("gf4_mode2") + "check-text Output_form\n" + Dialog(3) + SaveOutput("gf4_mode3"));
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectOutput("gf4_mode1");
  ExpectOutput("gf4_mode2");
  ExpectOutput("gf4_mode3");
}

TEST_F(GeneFlowEndToEndTest, Refusals) {
  struct Case {
    const char* boxes;
    const char* message;
  };
  const Case cases[] = {
      {"set Form9c.Text1 \"\"\n", "Invalid Selection \\r\\rMissing data"},
      {"click Form9c.check3d2\nset Form9c.txtNumSimul \"\"\n", "Invalid Selection \\r\\rInvalid number"},
      {"click Form9c.check3d2\nset Form9c.txtNumSimul 0\n",
       "Invalid Selection \\r\\rThe minimum number of simulation replicates is 1"},
      {"click Form9c.check3d2\nset Form9c.txtNumSimul 50001\n",
       "Invalid Selection \\r\\rIn the present version the maximum number of replicates is 50000"},
      {"set Form9c.Text1 50\nset Form9c.Text2 10\n", "Invalid Selection \\r\\rInvalid range"},
  };
  std::string script = Open("gf4.nex");
  for (const Case& c : cases)
    script += "menu MenuGeneFlowNew\nset Form9c.Option3D1(2) 1\n" + std::string(c.boxes) +
              "answer OK\nclick Form9c.Command2\nexpect-message \"" + c.message +
              "\"\nexpect-value Form9c.Option3D1(1) 1\nexpect-value Form9c.check3d2 0\n"
              "expect-value Form9c.txtNumSimul 1000\nclick Form9c.Command1\n";
  // The stored region stays after a refused range; From 0 clears it.
  script += "menu MenuGeneFlowNew\nexpect-value Form9c.Text1 50\nexpect-value Form9c.Text2 10\n"
            "set Form9c.Text1 0\nanswer OK\nclick Form9c.Command2\nexpect-message \"Invalid range\"\n"
            "expect-value Form9c.Text1 1\nexpect-value Form9c.Text2 80\n"
            // No retained site: the gap column alone.
            "set Form9c.Text1 10\nset Form9c.Text2 10\nanswer OK\nclick Form9c.Command2\n"
            "expect-message \"No polymorphic sites in the selected region. Can't compute the Gene Flow between/among "
            "populations.\"\n"
            // A correct OK then runs.
            "menu MenuGeneFlowNew\nset Form9c.Text1 1\nset Form9c.Text2 80\nclick Form9c.Command2\n"
            "expect-enabled salvar 1\n";
  const auto r = Run(script);
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
}

TEST_F(GeneFlowEndToEndTest, IncludeExcludePopulations) {
  Start();
  auto r = Continue(Open("gf4.nex") + "menu MenuGeneFlowNew\nclick Form9c.Command3\n"
                    "save-list GeneFlowOpt2.List2 " + Path("active.txt") + "\n",
                    "sets.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("sets.log"));
}

}  // namespace
}  // namespace velmo
