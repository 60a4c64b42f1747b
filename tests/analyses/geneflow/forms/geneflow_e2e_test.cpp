// Gene flow and genetic differentiation end to end through the main window (offscreen): the
// options dialog as it opens, the report and the pair table in the three gap modes compared with
// golden files in tests/data/analyses/geneflow/golden/ (VELMO_UPDATE_GOLDEN=1 rewrites them), the
// refusals, Include / Exclude Populations, the genome rows, the pair window and the export.
#include <gtest/gtest.h>

#include <QEvent>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "analyses/geneflow/distance_export.hpp"
#include "analyses/geneflow/forms/geneflow_forms.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/host.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/help.hpp"
#include "platform/ui/main_window.hpp"
#include "support/end_to_end.hpp"
#include "support/pdf_tools.hpp"

namespace velmo {
namespace {

// Fixture for tests that drive the program through a text script, one command a line. A test joins
// the fragments from Open, Dialog and SaveOutput with its own commands, hands the whole to Run or
// Continue, and reads the saved files only once that call has returned. Run serves a test that
// needs a single script and resets the program's state afterwards. Start followed by several
// Continue calls keeps one program alive, so a test can look at windows and globals between
// scripts or change them.
class GeneFlowEndToEndTest : public test::EndToEndTest {
 protected:
  GeneFlowEndToEndTest() : EndToEndTest("analyses/geneflow") {}
  // Saves the report and the pair grid of the last run as NAME.txt and NAME.tsv.
  [[nodiscard]] std::string SaveOutput(const std::string& name) const {
    // Only builds script text; nothing is written until the script runs. The fragment has to
    // follow the Dialog whose result it saves and come before the next Dialog, since each save
    // reads what the two output windows hold at that moment.
    return "save-text Form5.Text1 " + Path(name + ".txt") + "\nsave-grid Output_form.Grid1 " + Path(name + ".tsv") + "\n";
  }
  // Takes the same name as SaveOutput, and that name is also the golden file's name. Calling it
  // before the script has run would compare files that do not exist yet.
  void ExpectOutput(const std::string& name) const {
    ExpectReportGolden(Path(name + ".txt"), name + ".txt");
    ExpectGolden(Path(name + ".tsv"), name + ".tsv");
  }
  // The dialog with gap option `mode`, the test when `replicates` is not empty, then OK.
  static std::string Dialog(int mode, const std::string& replicates = "", const std::string& seed = "") {
    // Mode 1 is not set explicitly because the dialog opens with that option on. Calls such as
    // Dialog(1) after Dialog(2) therefore rely on the choice not being remembered from one opening
    // to the next.
    std::string s = "menu MenuGeneFlowNew\n";
    if (mode != 1) s += "set Form9c.Option3D1(" + std::to_string(mode) + ") 1\n";
    // A seed given without replicates is ignored, because the test box then stays off.
    if (!replicates.empty()) {
      // The box is clicked first because the replicate and seed fields are disabled until the test
      // is switched on.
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
  // A failed script stops the test here, since the files read below may not have been written; the
  // log is added to the message to show which step failed.
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectOutput("star");
  const std::string text = ReadWholeFile(Path("star.txt"));
  // The minus sign belongs to the expected text: the value is zero to five decimals but is printed
  // with its sign.
  EXPECT_NE(text.find("        Nst: -0.00000\r\n"), std::string::npos);
  // Nm follows from the printed value with the divisor 4: (1/0.20000 - 1) / 4 = 4 / 4 = 1.00.
  EXPECT_NE(text.find("    GammaSt: 0.20000    Nm: 1.00\r\n"), std::string::npos);
  EXPECT_EQ(OpenOutputWindowCount, 0);  // the run's state is reset after the script
}

TEST_F(GeneFlowEndToEndTest, DialogAsItOpens) {
  // The clock is set to the same moment before each of the two openings, so the time the script
  // itself takes cannot change the suggested seed.
  const auto r = Run(Open("gf4.nex") + "clock 2026-12-15 09:30\nmenu MenuGeneFlowNew\n"
                     "expect-caption Form9c \"Gene Flow and Genetic Differentiation. Options\"\n"
                     "expect-caption Form9c.Panel3D1 \" 3 \"\n"
                     "expect-caption Form9c.Label5 \" Genome: Diploid-Autosome \"\n"
                     "expect-value Form9c.Text1 1\nexpect-value Form9c.Text2 80\n"
                     "expect-value Form9c.Option3D1(1) 1\nexpect-value Form9c.check3d2 0\n"
                     "expect-value Form9c.txtNumSimul 1000\nexpect-enabled Form9c.txtActualSeed 0\n"
                     "expect-enabled Form9c.txtNumSimul 0\ncheck-text Form9c\n"
                     "click Form9c.check3d2\nexpect-enabled Form9c.txtActualSeed 1\ncheck-text Form9c\n"
                     "save-text Form9c.txtActualSeed " + Path("seed1.txt") + "\nclick Form9c.Command1\n"
                     "clock 2026-12-15 09:30\nmenu MenuGeneFlowNew\nsave-text Form9c.txtActualSeed " + Path("seed2.txt") +
                     "\nclick Form9c.Command1\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  EXPECT_EQ(AnalysisCode, 0);
  // The suggestion comes from the platform source reseeded from the clock.
  EXPECT_EQ(ReadWholeFile(Path("seed1.txt")), ReadWholeFile(Path("seed2.txt")));
  // Two equal suggestions could still both be wrong. The fixed number ties down the generator and
  // the way the clock becomes a seed, so a change in either fails here.
  EXPECT_EQ(ReadWholeFile(Path("seed1.txt")), "2385484");
}

TEST_F(GeneFlowEndToEndTest, ThreeGapModes) {
  // All three runs share one script and one open file. Each result is saved before the next Dialog
  // runs, so each golden belongs to its own gap mode.
  const auto r = Run(Open("gf4.nex") + Dialog(1) + SaveOutput("gf4_mode1") + "check-text Output_form\n" + Dialog(2) +
                     SaveOutput("gf4_mode2") + "check-text Output_form\n" + Dialog(3) + SaveOutput("gf4_mode3"));
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectOutput("gf4_mode1");
  ExpectOutput("gf4_mode2");
  ExpectOutput("gf4_mode3");
}

TEST_F(GeneFlowEndToEndTest, Refusals) {
  // One refused entry: the commands that spoil the dialog's fields, and the text of the message
  // that OK must then raise.
  struct Case {
    const char* boxes;
    const char* message;
  };
  // The replicate cases sit just outside the limits, 0 below the minimum of 1 and 50001 above the
  // maximum of 50000. The reversed range must stay last, because the script after the loop expects
  // to find its 50 and 10 still stored.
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
  // Each case selects gap option 2 before its own commands, so finding option 1 on afterwards
  // shows that the refusal put the options back to their defaults. The answer is queued before the
  // click because that click raises the message.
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
  // The three scripts work on one running program and build on each other: PopC is taken out in
  // the first, PopB in the second and PopA in the third, so the usable populations go from 3 to 2,
  // 1 and 0. Reordering them or running one alone would change the counts they expect.
  Start();
  // PopC out: two populations.
  auto r = Continue(Open("gf4.nex") + "menu MenuGeneFlowNew\nclick Form9c.Command3\nset GeneFlowOpt2.List2 PopC\n"
                    "click GeneFlowOpt2.Command2\nclick GeneFlowOpt2.Command5\nexpect-caption Form9c.Panel3D1 \" 2 \"\n"
                    "click Form9c.Command2\n" + SaveOutput("two_populations") + "check-text Output_form\n",
                    "two.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("two.log"));
  ExpectOutput("two_populations");
  // This line is also checked here, apart from the golden file, so a wrong count still fails while
  // the goldens are being rewritten.
  EXPECT_NE(ReadWholeFile(Path("two_populations.txt")).find(" Number of Populations Included: 2\r\n"), std::string::npos);
  // All sets but PopA out: the set dialog's warning, then the entry's refusal closes everything.
  r = Continue("menu MenuGeneFlowNew\nclick Form9c.Command3\nset GeneFlowOpt2.List2 PopB\nclick GeneFlowOpt2.Command2\n"
               "answer OK\nclick GeneFlowOpt2.Command5\nexpect-message \"There are less than 2 active populations\"\n"
               "answer OK\nclick Form9c.Command2\n"
               "expect-message \"There is only one population with more than one sequence. Can't compute the Gene "
               "Flow between/among populations.\"\nexpect-enabled salvar 0\n",
               "one.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("one.log"));
  // These checks read live state, which works because Continue, unlike Run, leaves the program as
  // the script left it.
  EXPECT_FALSE(ui::IsLoaded<Form9c>());
  EXPECT_FALSE(ui::IsLoaded<Output_form>());
  EXPECT_EQ(AnalysisCode, 0);
  // No script takes this set out, yet it is inactive. That is why the dialog starts at 3
  // populations, and why removing PopA, PopB and PopC is enough to reach 0.
  EXPECT_EQ(SequenceSets(4).active(), 0);  // Solo, a set of one sequence
  // Every set out in the dialog: no population at all.
  r = Continue("menu MenuGeneFlowNew\nclick Form9c.Command3\nset GeneFlowOpt2.List2 PopA\nclick GeneFlowOpt2.Command2\n"
               "answer OK\nclick GeneFlowOpt2.Command5\nexpect-caption Form9c.Panel3D1 \" 0 \"\nanswer OK\n"
               "click Form9c.Command2\nexpect-message \"There are 0 populations with more than one sequence. Can't "
               "compute the Gene Flow between/among populations.\"\n",
               "none.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("none.log"));
}

// The Nm divisor and the genome text follow the file's settings; an excluded member and the gap
// rule of Include/Exclude Sequences change the report.
TEST_F(GeneFlowEndToEndTest, GenomeAndGapRule) {
  Start();
  auto r = Continue(Open("gf4.nex"), "open.log");
  ASSERT_SCRIPT_OK(r);
  // The genome settings are written straight into the data of the open file, so the file has to be
  // loaded by a script of its own first. The next opening of the dialog picks them up.
  FileChromosomalLocation(1) = 1;
  r = Continue("menu MenuGeneFlowNew\nexpect-caption Form9c.Label5 \" Genome: Diploid-X chromosome \"\n"
               "click Form9c.Command2\nsave-text Form5.Text1 " + Path("x.txt") + "\n",
               "x.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("x.log"));
  FileChromosomalLocation(1) = 6;
  FileHaploid(1) = 1;
  r = Continue("menu MenuGeneFlowNew\nexpect-caption Form9c.Label5 \" Genome: Haploid \"\n"
               "click Form9c.Command2\nsave-text Form5.Text1 " + Path("haploid.txt") + "\n",
               "haploid.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("haploid.log"));
  const std::string x = ReadWholeFile(Path("x.txt")), h = ReadWholeFile(Path("haploid.txt"));
  EXPECT_NE(x.find("  Genome: Diploid-X chromosome \r\n"), std::string::npos);
  EXPECT_NE(h.find("  Genome: Haploid \r\n"), std::string::npos);
  // Fst's Nm: (1/Fst - 1) over 3 and over 2.
  auto nm = [](const std::string& t) { return t.substr(t.rfind("Nm: ") + 4); };
  // Multiplying each Nm by its divisor gives 1/Fst - 1 both times: if that were 1.2, the reports
  // would print 0.40 and 0.60, and 0.40 * 3 = 0.60 * 2. The tolerance allows for the rounding of
  // the printed figures. The helper takes the last Nm of the report, and stod stops reading at the
  // end of the number.
  EXPECT_NEAR(std::stod(nm(x)) * 3, std::stod(nm(h)) * 2, 0.02);
  // b5 excluded, gaps of the whole file excluded: modes 2 and 3.
  FileChromosomalLocation(1) = 0;
  // Both settings go back to 0 before the gap rule runs, so the two goldens below do not depend on
  // the haploid setting used above.
  FileHaploid(1) = 0;
  // The exclusion and the gap rule are set once and stay in force for both runs that follow, so
  // the two goldens differ only by the gap mode.
  r = Continue("menu MenuIncluirSeqs\nset Include_seqs.check3d1(9) 0\nset Include_seqs.SSOption2 1\n"
               "click Include_seqs.Command2\n" + Dialog(2) + SaveOutput("gf4_rule2_mode2") + Dialog(3) +
                   SaveOutput("gf4_rule2_mode3"),
               "rule.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("rule.log"));
  ExpectOutput("gf4_rule2_mode2");
  ExpectOutput("gf4_rule2_mode3");
  EXPECT_NE(ReadWholeFile(Path("gf4_rule2_mode2.txt")).find("    Sites with gaps in the complete data file were excluded\r\n"),
            std::string::npos);
}

// The pair window: closing it hides it and leaves the table out of what is saved; closing the
// text window then turns Save and Print off. Seven sets give 21 pairs in 22 rows.
TEST_F(GeneFlowEndToEndTest, PairWindow) {
  Start();
  // The same run is saved twice, before and after the pair window is closed, so the first file
  // holds the table and the second must not.
  auto r = Continue(Open("star.nex") + Dialog(1) + "file " + Path("with_table.out") + "\nmenu salvar\n" +
                        "close Output_form\nexpect-enabled salvar 1\nfile " + Path("without_table.out") +
                        "\nmenu salvar\n",
                    "close.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("close.log"));
  // The window is hidden but not unloaded, so its grid can still be read: two populations make one
  // pair, which with the header row gives 2 rows.
  EXPECT_TRUE(ui::IsLoaded<Output_form>());
  EXPECT_FALSE(ui::The<Output_form>().Visible());
  EXPECT_EQ(ui::The<Output_form>().Grid1.Rows(), 2);
  EXPECT_EQ(PermutationOutputOpen, 0);
  EXPECT_EQ(OpenOutputWindowCount, 1);
  // The input file's path differs from machine to machine, so it is replaced before the
  // comparison. The pattern stops at the carriage return and leaves the rest of the report
  // untouched.
  const std::vector<test::Mask> banner = {{std::regex("Input Data File: [^\r]*"), "Input Data File: <file>"}};
  ExpectGolden(Path("with_table.out"), "star_saved.out", banner);
  EXPECT_EQ(ReadWholeFile(Path("without_table.out")).find("POPULATION"), std::string::npos);
  r = Continue("close Form5\nexpect-enabled salvar 0\nexpect-enabled printout 0\n", "text.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("text.log"));
  EXPECT_EQ(OpenOutputWindowCount, 0);
}

// The pair table's headers are centred over every column, as in the other result grids; its
// values are centred in their cells and the names left-aligned, both centred in height.
TEST_F(GeneFlowEndToEndTest, PairTableHeadersAndCellsAreCentred) {
  Start();
  const auto r = Continue(Open("gf4.nex") + Dialog(1), "headers.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("headers.log"));
  const ByteGrid& grid = ui::The<Output_form>().Grid1;
  ASSERT_EQ(grid.Cols(), 12);
  for (int c = 0; c < grid.Cols(); ++c) {
    EXPECT_EQ(grid.CellAlignment(0, c), 3) << grid.Bytes(0, c);
    // The first two columns hold the population names and the rest hold values. The first pair row
    // stands for the body of the table, and the column's header is printed if a check fails.
    EXPECT_EQ(grid.CellAlignment(1, c), c < 2 ? 1 : 4) << grid.Bytes(0, c);
  }
}

TEST_F(GeneFlowEndToEndTest, SevenPopulations) {
  {
    // The inner block closes the stream, so the file is complete on disk before the program opens
    // it.
    std::ofstream out(Path("seven.nex"), std::ios::binary);
    out << "#NEXUS\nBEGIN DATA;\n   DIMENSIONS NTAX=14 NCHAR=4;\n   FORMAT DATATYPE=DNA MISSING=? GAP=-;\nMATRIX\n";
    const char* letters = "ACGT";
    for (int i = 0; i < 14; ++i) {
      std::string row;
      // Writes the sequence's index in base 4, lowest digit first, with the letters as digits:
      // index 6 gives digits 2, 1, 0, 0 and the row GCAA. Four digits can tell 256 indexes apart,
      // so the 14 sequences are all different.
      for (int k = 0, v = i; k < 4; ++k, v /= 4) row += letters[v % 4];
      out << "q" << i + 1 << "   " << row << "\n";
    }
    out << ";\nEND;\nBEGIN SETS;\n";
    // Each set takes two neighbouring sequences, from S1 = 1-2 up to S7 = 13-14, so no sequence is
    // shared or left over.
    for (int s = 0; s < 7; ++s) out << "   TAXSET S" << s + 1 << " = " << 2 * s + 1 << "-" << 2 * s + 2 << ";\n";
    out << "END;\n";
  }
  const auto r = Run("file " + Path("seven.nex") + "\nmenu leer\nclick Form1.Command1\n" + Dialog(2) +
                     "save-grid Output_form.Grid1 " + Path("seven.tsv") + "\ncheck-text Output_form\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectGolden(Path("seven.tsv"), "seven.tsv");
  const std::string grid = ReadWholeFile(Path("seven.tsv"));
  EXPECT_EQ(std::count(grid.begin(), grid.end(), '\n'), 22);
}

TEST_F(GeneFlowEndToEndTest, ExportGeneticDistances) {
  // One script covers several openings of the export window. The 3 typed into Text1 at the second
  // opening must still be there at the third, and after the failed write the window stays open
  // until Command1 closes it.
  const auto r = Run(Open("gf4.nex") + Dialog(2) + "click Output_form.Command3\n"
                     "expect-caption SelectStatistic \"Select Statistic \"\nexpect-value SelectStatistic.Text1 5\n"
                     "save-list SelectStatistic.Combo1 " + Path("mode2_list.txt") + "\ncheck-text SelectStatistic\n"
                     "set SelectStatistic.Combo1 Fst\nfile " + Path("fst.meg") + "\nclick SelectStatistic.Command2\n"
                     "click Output_form.Command3\nset SelectStatistic.Combo2 1\nset SelectStatistic.Text1 3\n"
                     "set SelectStatistic.Combo1 Kxy\nfile " + Path("kxy.phy") + "\nclick SelectStatistic.Command2\n"
                     "click Output_form.Command3\nexpect-value SelectStatistic.Text1 3\n"
                     "file " + Path("missing/d.phy") + "\nanswer OK\nclick SelectStatistic.Command2\n"
                     "expect-message \"Disk not ready. Data file: \\r\\r" + Path("missing/d.phy") + "\"\n"
                     "click SelectStatistic.Command1\n" + Dialog(1) + "click Output_form.Command3\n"
                     "save-list SelectStatistic.Combo1 " + Path("mode1_list.txt") + "\nclick SelectStatistic.Command1\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectGolden(Path("fst.meg"), "gf4_fst.meg");
  ExpectGolden(Path("kxy.phy"), "gf4_kxy.phy");
  // An export into a folder that does not exist must fail without creating the folder.
  EXPECT_FALSE(std::filesystem::exists(Path("missing")));
  // The statistics on offer depend on the gap mode: four in mode 2 and eight in mode 1, one a
  // line.
  EXPECT_EQ(ReadWholeFile(Path("mode2_list.txt")), "* Kxy\n  Gst\n  GammaSt\n  Fst\n");
  const std::string mode1 = ReadWholeFile(Path("mode1_list.txt"));
  EXPECT_EQ(std::count(mode1.begin(), mode1.end(), '\n'), 8);
}

// More than 32767 sites: the region at the end of a 40,000-site file runs.
TEST_F(GeneFlowEndToEndTest, LongFile) {
  {
    std::ofstream out(Path("long.nex"), std::ios::binary);
    out << "#NEXUS\nBEGIN DATA;\n   DIMENSIONS NTAX=4 NCHAR=40000;\n   FORMAT DATATYPE=DNA MISSING=? GAP=-;\nMATRIX\n";
    for (int i = 0; i < 4; ++i) {
      std::string row(40000, 'A');
      // The index counts from 0, so the four G's fall on sites 39501 to 39504, one in each
      // sequence. All lie within the region 39001-40000, which gives 1000 sites and exactly 4
      // segregating ones.
      row[39500 + i] = 'G';
      out << "q" << i + 1 << "   " << row << "\n";
    }
    out << ";\nEND;\nBEGIN SETS;\n   TAXSET P = 1-2;\n   TAXSET Q = 3-4;\nEND;\n";
  }
  const auto r = Run("file " + Path("long.nex") + "\nmenu leer\nclick Form1.Command1\nmenu MenuGeneFlowNew\n"
                     "set Form9c.Text1 39001\nset Form9c.Text2 40000\nclick Form9c.Command2\n"
                     "save-text Form5.Text1 " + Path("long.txt") + "\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const std::string text = ReadWholeFile(Path("long.txt"));
  EXPECT_NE(text.find(" Selected region: 39001-40000     Number of sites: 1000\r\n"), std::string::npos);
  EXPECT_NE(text.find("   Number of segregating sites, S: 4\r\n"), std::string::npos);
}

// The permutation test: goldens in gap modes 1 and 2 (1,000 replicates, seed 12345); the worked
// example's replicates all equal the observed values, so every P value is 1; a seed reproduces
// its report, and a seed of 0 runs as 111295.
TEST_F(GeneFlowEndToEndTest, PermutationTest) {
  // The repeated mode 2 run comes right after one with the same seed in the same session, so equal
  // reports also show that no generator state carries over from run to run.
  const auto r = Run(Open("gf4.nex") + Dialog(1, "1000", "12345") + SaveOutput("gf4_test_mode1") +
                     Dialog(2, "1000", "12345") + SaveOutput("gf4_test_mode2") + Dialog(2, "1000", "12345") +
                     "save-text Form5.Text1 " + Path("again.txt") + "\n" + Dialog(1, "200", "0") +
                     "save-text Form5.Text1 " + Path("seed0.txt") + "\n" + Dialog(1, "200", "111295") +
                     "save-text Form5.Text1 " + Path("seed111295.txt") + "\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  // A separate log name keeps the first script's log from being overwritten.
  const auto s = Run(Open("star.nex") + Dialog(1, "100", "5") + "save-text Form5.Text1 " + Path("star_test.txt") + "\n",
                     "star.log");
  ASSERT_SCRIPT_OK(s) << "\n" << ReadWholeFile(Path("star.log"));
  ExpectOutput("gf4_test_mode1");
  ExpectOutput("gf4_test_mode2");
  EXPECT_EQ(ReadWholeFile(Path("again.txt")), ReadWholeFile(Path("gf4_test_mode2.txt")));
  EXPECT_EQ(ReadWholeFile(Path("seed0.txt")), ReadWholeFile(Path("seed111295.txt")));
  const std::string star = ReadWholeFile(Path("star_test.txt"));
  // A replicate that only equals the observed value must count towards P: with all 100 equal, P is
  // 100/100 = 1.0000. If ties were left out it would be 0.
  for (const char* line : {"     PM test; P-value of Hs, Hst: 1.0000 ns\r\n", "     PM test; P-value of Ks, Kst: 1.0000 ns\r\n",
                           "     PM test; P-value of Ks*, Kst*: 1.0000 ns\r\n", "     PM test; P-value of Z: 1.0000 ns\r\n",
                           "     PM test; P-value of Z*: 1.0000 ns\r\n", "     PM test; P-value of Snn: 1.0000 ns\r\n",
                           "  PM test; Probability obtained by the permutation test with 100 replicates)\r\n"})
    EXPECT_NE(star.find(line), std::string::npos) << line;
}

// The gauge is painted while each stage works, not only as a stage ends: with 60 sequences of 30
// sites in two populations and four replicates, every stage paints it at twenty percentages or more
// (the permutation test within its replicates too), with the program running no events.
TEST_F(GeneFlowEndToEndTest, TheGaugeMovesWithinEveryStage) {
  // The seed is fixed and the raw generator output is used, which the C++ standard defines
  // exactly, so the sequences are the same on every platform.
  std::mt19937 rng(3);
  std::string nexus = "#NEXUS\r\n\r\nBEGIN DATA;\r\n   DIMENSIONS NTAX=60 NCHAR=30;\r\n"
                      "   FORMAT DATATYPE=DNA MISSING=? GAP=-;\r\nMATRIX\r\n";
  for (int q = 1; q <= 60; ++q) {
    nexus += 's' + std::to_string(q) + " ";
    for (int s = 0; s < 30; ++s) nexus += "AG"[rng() % 2];
    nexus += "\r\n";
  }
  nexus += ";\r\nEND;\r\n\r\nBEGIN SETS;\r\n   TAXSET PopA = 1-30;\r\n   TAXSET PopB = 31-60;\r\nEND;\r\n";
  WriteWholeFile(Path("gauge.nex"), nexus);
  Start();
  // Watches the gauge's paint events during the run and notes the percentage shown at each one,
  // filed under the stage caption then in the status bar.
  struct PaintedPercents final : QObject {
    std::map<std::string, std::set<int>> seen;  // by the status text of the moment
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint && ui::TheMainWindow()) {
        const int p = ui::TheMainWindow()->gauge1.FloodPercent();
        // 0 and 100 are left out because a gauge that moved only at the start and end of a stage
        // would paint those too. The set counts a percentage once, however often it is repainted.
        if (p > 0 && p < 100) seen[host().StatusText()].insert(p);
      }
      // Returning false passes the event on, so the gauge is still painted as usual.
      return false;
    }
  } painted;
  // The filter can be installed only after Start has created the main window, and it has to be in
  // place before the run begins.
  ui::TheMainWindow()->gauge1.Widget()->installEventFilter(&painted);
  const auto r = Continue("file " + Path("gauge.nex") + "\nmenu leer\nclick Form1.Command1\n" + Dialog(1, "4", "5"), "gauge.log");
  ui::TheMainWindow()->gauge1.Widget()->removeEventFilter(&painted);
  // A failed script does not end the test here, so the loop below still reports which stages were
  // painted too seldom.
  EXPECT_SCRIPT_OK(r);
  // There are six stages because Dialog was given replicates; without the permutation test a run
  // has five.
  for (int stage = 1; stage <= 6; ++stage) {
    const std::string caption = std::string("Computing Gene Flow (").append(std::to_string(stage)).append("/6) ...");
    // Looking up a caption that was never seen creates an empty set, so a missing or renamed stage
    // fails with a size of 0.
    EXPECT_GE(painted.seen[caption].size(), 20u) << caption;
  }
}

// The session log receives a run once, with its table; a printout holds the table too.
TEST_F(GeneFlowEndToEndTest, LogAndPrint) {
  // The session log is opened before the run, so the run has to reach it by itself, with no save
  // command.
  const auto r = Run(Open("star.nex") + "file " + Path("session.out") + "\nanswer OK\nmenu MenuSendAllOutput\n" +
                     Dialog(1) + "print " + Path("star.pdf") + "\nmenu printout\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const std::string log = ReadWholeFile(Path("session.out"));
  auto count = [&log](const std::string& what) {
    long k = 0;
    // The search restarts one character after each hit, so every occurrence is counted. The checks
    // ask for exactly 1, which catches a run logged twice as well as one not logged.
    for (auto p = log.find(what); p != std::string::npos; p = log.find(what, p + 1)) ++k;
    return k;
  };
  EXPECT_EQ(count(" Number of Populations Included: 2"), 1);
  EXPECT_EQ(count(" Population 1      Population 2"), 1);
  const std::string pdf = test::PdfText(Path("star.pdf"));
  // On failure the message shows the start of the extracted text, which tells an empty or
  // unreadable printout from a wrong value.
  EXPECT_NE(pdf.find("Hudson 2000, Snn: 0.40000"), std::string::npos) << pdf.substr(0, 400);
  EXPECT_NE(pdf.find("PopB"), std::string::npos);
  EXPECT_NE(pdf.find("0.05556"), std::string::npos);
}

TEST_F(GeneFlowEndToEndTest, HelpTopic) {
  const ui::HelpTopicText* topic = ui::FindHelpTopic(10028);
  // Stops the test before a missing topic is dereferenced.
  ASSERT_NE(topic, nullptr);
  EXPECT_EQ(topic->title, "Gene Flow and Genetic Differentiation");
  EXPECT_EQ(topic->body.find("Graph"), std::string::npos);
}

}  // namespace
}  // namespace velmo
