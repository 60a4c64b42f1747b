// The dormant paths end to end through the real windows (offscreen), reached the way the program
// would reach them: the in-process runner sets InternalMode before the script (and back to 0
// after). The fragment search from DNA Polymorphism (mode 6), the block-pair tables from Linkage
// Disequilibrium (modes 8, 81, 82) with their failures, and the grid timing window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/run_state.hpp"
#include "data/analysed_sets.hpp"
#include "coalescent/forms/frm_arbol_dll.hpp"
#include "dormant/forms/pruebas_form.hpp"
#include "dormant/harness.hpp"
#include "dormant/mutational.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/script.hpp"
#include "platform/ui/startup.hpp"
#include "shell/forms/output_forms.hpp"
#include "shell/result_output.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

class DormantEndToEndTest : public test::EndToEndTest {
 protected:
  DormantEndToEndTest() : EndToEndTest("dormant") {}
  void TearDown() override {
    InternalMode = 0;
    EndToEndTest::TearDown();
  }
  // Runs the script in the started program with the internal mode set for it.
  ui::ScriptResult RunInMode(std::int16_t mode, const std::string& script, const std::string& log = "run.log") {
    Start();
    InternalMode = mode;
    ui::ScriptResult r = Continue(script, log);
    InternalMode = 0;
    return r;
  }
  // A FASTA file of 10 sequences and `sites` sites into the test's folder: in every block of the
  // tables (`firsts`), a few sites with two nucleotides (singletons among them) and a gap column.
  std::string WriteBlocks(std::int32_t sites, const std::vector<std::int32_t>& firsts) const {
    const int n = 10;
    std::vector<std::string> rows(n, std::string(static_cast<std::size_t>(sites), 'A'));
    std::mt19937 gen(3);
    for (std::int32_t first : firsts)
      for (int k = 0; k < 6; ++k) {
        const std::size_t at = static_cast<std::size_t>(first - 1 + 7 * k + static_cast<int>(gen() % 5));
        if (k == 5) {
          rows[static_cast<std::size_t>(gen() % n)][at] = '-';
          rows[static_cast<std::size_t>(gen() % n)][at] = 'C';
          continue;
        }
        const char other = "CGT"[k % 3];
        rows[static_cast<std::size_t>(1 + gen() % (n - 1))][at] = other;
        if (k % 2 == 0)
          for (int q = 1; q < n; ++q)
            if (gen() % 3 == 0) rows[static_cast<std::size_t>(q)][at] = other;
      }
    const std::string path = Path("blocks" + std::to_string(sites) + ".fas");
    std::ofstream out(path, std::ios::binary);
    for (int q = 0; q < n; ++q) out << ">s" << q + 1 << "\n" << rows[static_cast<std::size_t>(q)] << "\n";
    return path;
  }
  static std::string OpenWritten(const std::string& path) { return "file " + path + "\nmenu leer\nclick Form1.Command1\n"; }
  std::string Log(const std::string& name = "run.log") const { return ReadWholeFile(Path(name)); }
};

const std::vector<std::int32_t> kEleven = {1, 20764, 28813, 38638, 40988, 47418, 49407, 51300, 58452, 65692, 88104};
const std::vector<std::int32_t> kSeven = {1, 2377, 5379, 7379, 10320, 13319, 15320};

TEST_F(DormantEndToEndTest, FragmentSearchReplacesThePairwiseDeletion) {
  const auto r = RunInMode(6, Open("fragments.fas") +
                                  "menu MenuDnaPol\n"
                                  "expect-caption Form9.Check3D3 \"Extras: N. SS contiguos\"\n"
                                  "expect-value Form9.Text3 4\n"
                                  "check-text Form9\n"
                                  "set Form9.Check3D3 1\n"
                                  "click Form9.Command2\n"
                                  "check-text Form5\n"
                                  "save-text Form5.Text1 " + Path("fragments.txt") + "\n"
                                  "expect-enabled salvar 1\n");
  ASSERT_SCRIPT_OK(r) << "\n" << Log();
  ExpectReportGolden(Path("fragments.txt"), "fragments.txt");
}

TEST_F(DormantEndToEndTest, OutsideItsModeTheDialogKeepsItsOwnCaption) {
  const auto r = Run(Open("fragments.fas") + "menu MenuDnaPol\nexpect-caption Form9.Check3D3 \"Nuc. Diversity w/missing data\"\n");
  ASSERT_SCRIPT_OK(r) << "\n" << Log();
}

TEST_F(DormantEndToEndTest, ElevenBlockTableAfterAWindowRunLeavesGraphsOff) {
  const std::string file = WriteBlocks(88717, kEleven);
  const auto r = RunInMode(8, OpenWritten(file) +
                                  "menu MenuDnaPol\n"
                                  "set Form9.Check3D2 1\n"
                                  "click Form9.Command2\n"
                                  "expect-enabled grafics 1\n"
                                  "menu MenuDLigamiento\n"
                                  "click Form9.Command2\n"
                                  "check-text Form10\n"
                                  "save-text Form5.Text1 " + Path("eleven.txt") + "\n"
                                  "save-grid Form10.Grid1 " + Path("eleven.tsv") + "\n"
                                  "expect-enabled grafics 0\n"
                                  "expect-enabled salvar 1\n"
                                  "dump-menus " + Path("menus.txt") + "\n");
  ASSERT_SCRIPT_OK(r) << "\n" << Log();
  ExpectReportGolden(Path("eleven.txt"), "blocks_eleven.txt");
  ExpectGolden(Path("eleven.tsv"), "blocks_eleven.tsv");
  // The same file as a phased VCF through VCFtools 0.1.16 (`vcftools --vcf blocks.vcf --hap-r2
  // --ld-window-bp 100000`, tests/data/dormant/crosscheck/block_r2_vcftools.py FASTA 11), r^2 and
  // distances averaged over the pairs of blocks 1 and 2 to 11 and of 2 and 3.
  const struct {
    int row;
    const char* distance;
    double r2;
  } peer[] = {{1, "20764.00", 0.0833}, {2, "28811.00", 0.1712}, {3, "38637.00", 0.1812}, {4, "40987.00", 0.0748},
              {5, "47416.64", 0.1349}, {6, "49405.20", 0.1025}, {7, "51298.20", 0.1344}, {8, "58450.00", 0.1278},
              {9, "65689.80", 0.0766}, {10, "88101.60", 0.1433}, {11, "8047.00", 0.1383}};
  const std::string grid = ReadWholeFile(Path("eleven.tsv"));
  std::vector<std::vector<std::string>> cells;
  for (std::size_t at = 0; at < grid.size();) {
    const std::size_t end = grid.find('\n', at);
    std::vector<std::string> row;
    const std::string line = grid.substr(at, end - at);
    for (std::size_t c = 0; c <= line.size();) {
      const std::size_t tab = std::min(line.find('\t', c), line.size());
      row.push_back(line.substr(c, tab - c));
      c = tab + 1;
    }
    cells.push_back(row);
    at = end == std::string::npos ? grid.size() : end + 1;
  }
  for (const auto& p : peer) {
    ASSERT_GT(cells.size(), static_cast<std::size_t>(p.row));
    EXPECT_EQ(cells[static_cast<std::size_t>(p.row)][2], p.distance) << p.row;
    EXPECT_NEAR(std::stod(cells[static_cast<std::size_t>(p.row)][3]), p.r2, 0.0005 + 1e-9) << p.row;
  }
  const std::string menus = ReadWholeFile(Path("menus.txt"));
  EXPECT_NE(menus.find("SSCommand1(5)"), std::string::npos);
  const std::size_t button = menus.find("SSCommand1(5)");
  EXPECT_NE(menus.substr(button, menus.find('\n', button) - button).find("picture=greyed"), std::string::npos);
}

TEST_F(DormantEndToEndTest, AdjacentPairsTableWritesElevenRowsInFifteen) {
  const auto r = RunInMode(81, OpenWritten(WriteBlocks(88717, kEleven)) +
                                   "menu MenuDLigamiento\nclick Form9.Command2\ncheck-text Form10\n"
                                   "save-text Form5.Text1 " + Path("adjacent.txt") + "\n"
                                   "save-grid Form10.Grid1 " + Path("adjacent.tsv") + "\n");
  ASSERT_SCRIPT_OK(r) << "\n" << Log();
  QCoreApplication::processEvents();
  EXPECT_EQ(ui::The<Form10>().Grid1.Rows(), 15);
  EXPECT_FALSE(ui::The<Form10>().Grid1.VerticalScrollBarShown());
  EXPECT_FALSE(ui::The<Form10>().Command3.Visible());
  ExpectReportGolden(Path("adjacent.txt"), "blocks_adjacent.txt");
  ExpectGolden(Path("adjacent.tsv"), "blocks_adjacent.tsv");
}

TEST_F(DormantEndToEndTest, SevenBlockTableWithBlockRows) {
  const auto r = RunInMode(82, OpenWritten(WriteBlocks(17820, kSeven)) +
                                   "menu MenuDLigamiento\nclick Form9.Option3D1\nclick Form9.Command2\ncheck-text Form10\n"
                                   "save-text Form5.Text1 " + Path("seven.txt") + "\n"
                                   "save-grid Form10.Grid1 " + Path("seven.tsv") + "\n");
  ASSERT_SCRIPT_OK(r) << "\n" << Log();
  QCoreApplication::processEvents();
  EXPECT_EQ(ui::The<Form10>().Grid1.Rows(), 29);
  EXPECT_TRUE(ui::The<Form10>().Grid1.VerticalScrollBarShown());
  ExpectReportGolden(Path("seven.txt"), "blocks_seven.txt");
  ExpectGolden(Path("seven.tsv"), "blocks_seven.tsv");
}

TEST_F(DormantEndToEndTest, ElevenBlocksNeedTheirLastSite) {
  const auto r = RunInMode(8, OpenWritten(WriteBlocks(88716, {1})) +
                                  "menu MenuDLigamiento\n"
                                  "answer OK\n"
                                  "click Form9.Command2\n"
                                  "expect-message \"Internal Error\"\n"
                                  "expect-enabled salvar 0\n");
  ASSERT_SCRIPT_OK(r) << "\n" << Log();
  EXPECT_FALSE(ui::IsLoaded<Form5>() && ui::The<Form5>().Visible());
}

TEST_F(DormantEndToEndTest, SevenBlocksNeedOneSiteBeyondTheTable) {
  const auto r = RunInMode(82, OpenWritten(WriteBlocks(17819, {1})) +
                                   "menu MenuDLigamiento\n"
                                   "answer OK\n"
                                   "click Form9.Command2\n"
                                   "expect-message \"Internal Error\"\n"
                                   "expect-enabled salvar 0\n");
  ASSERT_SCRIPT_OK(r) << "\n" << Log();
  EXPECT_FALSE(ui::IsLoaded<Form10>() && ui::The<Form10>().Visible());
}

TEST_F(DormantEndToEndTest, GridTimingWindowIsNeverShownAndHidesItself) {
  Start();
  PruebasForm::TestingTimeGrid();
  EXPECT_FALSE(ui::IsLoaded<PruebasForm>());
  PruebasForm& f = ui::The<PruebasForm>();
  EXPECT_EQ(f.Caption(), "Form7");
  EXPECT_EQ(f.Width(), 8100);
  EXPECT_EQ(f.Height(), 7905);
  f.Show();
  QCoreApplication::processEvents();
  const struct {
    ui::Control* control;
    int left, top, width, height;
  } places[] = {{&f.Grid1, 480, 480, 6615, 3255},
                {&f.MSHFlexGrid1, 240, 4080, 3495, 3615},
                {&f.MSFlexGrid1, 4320, 4440, 3135, 1935},
                {&f.Command1, 5280, 6960, 2175, 615}};
  for (const auto& p : places) {
    EXPECT_EQ(p.control->Left(), p.left) << p.control->Name();
    EXPECT_EQ(p.control->Top(), p.top) << p.control->Name();
    EXPECT_EQ(p.control->Width(), p.width) << p.control->Name();
    EXPECT_EQ(p.control->Height(), p.height) << p.control->Name();
  }
  for (ui::Grid* g : std::initializer_list<ui::Grid*>{&f.Grid1, &f.MSHFlexGrid1, &f.MSFlexGrid1}) {
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->Cols(), 2);
    EXPECT_EQ(g->FixedRows(), 1);
    EXPECT_EQ(g->FixedCols(), 1);
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) EXPECT_EQ(g->TextMatrix(r, c), "");
  }
  const auto r = Continue("check-text PruebasForm\nclick PruebasForm.Command1\n", "pruebas.log");
  ASSERT_SCRIPT_OK(r) << "\n" << Log("pruebas.log");
  EXPECT_TRUE(ui::IsLoaded<PruebasForm>());
  EXPECT_FALSE(ui::The<PruebasForm>().Visible());
  EXPECT_EQ(ui::The<PruebasForm>().MSFlexGrid1.Rows(), 2);
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// The mutational-pattern analysis in the real output windows, on tests/data/dormant/mutational.nex
// (sets intra = in1..in8, close, distant; sites 1-12 noncoding, 13-24 coding). Worked by hand,
// all positions (24 selected; site 10 has a gap, site 9 three variants):
//   one outgroup (close): 20 analysed; site 6 (outgroup G at an A/C site) ambiguous, site 8
//   (outgroup ?) unusable; polymorphic 2 A->G, 3 T->C, 7 A->T, 12 T->G, 15 G->A, 18 A->G,
//   20 C->A, 24 G->T (8); monomorphic 12: A at 1, 13, 17, 22, C at 11, 16, 23, G at 4, 19,
//   T at 5, 14, 21 (the outgroup unread there). Ts/Tv (2 + 1 + 1 + 1 + 1) ... = 4 / 4 = 1.
//   two outgroups, noncoding positions (1-12): sites 8 (close ?) and 10 excluded for gaps, 9 for
//   three variants, 6 unusable (neither outgroup a variant), 7 conflicting (distant T, close A),
//   11 three states; 6 analysed: polarized 2 A->G, 3 T->C, 12 T->G, fixed difference 4 A->G,
//   invariable 1 and 5 (its change on the close branch). Node A: A at 1, 2, 4, T at 3, 5, 12.
//   no outgroup: 22 analysed, 10 two-variant sites in the lower triangle, 12 monomorphic.
class MutationalEndToEndTest : public test::EndToEndTest {
 protected:
  MutationalEndToEndTest() : EndToEndTest("dormant") {}
  ui::ScriptResult RunMode(int mode, int positions, const std::string& name) {
    Start();
    auto r = Continue(Open("mutational.nex"), name + "_open.log");
    if (!r.ok) return r;
    ChosenSet1 = 1;
    ChosenSet2 = 2;
    ChosenSet3 = 3;
    AnalysisOptionA = static_cast<std::int16_t>(positions);
    AnalysisOptionB = static_cast<std::int16_t>(mode);
    RegionStart = 1;
    RegionEnd = 24;
    AnalysisCode = 1031;
    RunMutationalPatternAnalysis();
    return Continue("check-text Form10\ncheck-text Form5\n"
                    "save-text Form5.Text1 " + Path(name + ".txt") + "\n"
                    "save-grid-colours Form10.Grid1 " + Path(name + ".tsv") + "\n",
                    name + ".log");
  }
};

TEST_F(MutationalEndToEndTest, OneOutgroupAllPositions) {
  const auto r = RunMode(1, 3, "mutational_one");
  ASSERT_SCRIPT_OK(r);
  EXPECT_EQ(AnalysisFailed, 0);
  ExpectReportGolden(Path("mutational_one.txt"), "mutational_one.txt");
  ExpectGolden(Path("mutational_one.tsv"), "mutational_one.tsv");
  QCoreApplication::processEvents();
  EXPECT_EQ(ui::The<Form10>().Grid1.Rows(), 21);
  // Padded without scroll bars (the window itself may still scroll where it had to shrink to open).
  ASSERT_NE(result_output().Grid(), nullptr);
  EXPECT_EQ(result_output().Grid()->scroll_bars, 0);
}

TEST_F(MutationalEndToEndTest, TwoOutgroupsNoncodingPositions) {
  const auto r = RunMode(2, 1, "mutational_two");
  ASSERT_SCRIPT_OK(r);
  EXPECT_EQ(AnalysisFailed, 0);
  ExpectReportGolden(Path("mutational_two.txt"), "mutational_two.txt");
  ExpectGolden(Path("mutational_two.tsv"), "mutational_two.tsv");
  QCoreApplication::processEvents();
  const ui::Grid& g = ui::The<Form10>().Grid1;
  EXPECT_EQ(g.Rows(), 24);
  // Heights in whole pixels (15 twips at 96 dpi).
  for (int row : {1, 9, 17}) EXPECT_NEAR(g.RowHeight(row), 100, 15) << row;
  for (int row : {7, 15}) EXPECT_NEAR(g.RowHeight(row), 500, 15) << row;
  EXPECT_NEAR(g.RowHeight(0), 225, 15);
}

TEST_F(MutationalEndToEndTest, NoOutgroupCodingPositions) {
  const auto r = RunMode(3, 2, "mutational_none");
  ASSERT_SCRIPT_OK(r);
  EXPECT_EQ(AnalysisFailed, 0);
  ExpectReportGolden(Path("mutational_none.txt"), "mutational_none.txt");
  ExpectGolden(Path("mutational_none.tsv"), "mutational_none.tsv");
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// The hidden "Mutational Input..." item through the script driver's invoke, its options dialog
// and the published output.
class MutationalDialogTest : public test::EndToEndTest {
 protected:
  MutationalDialogTest() : EndToEndTest("dormant") {}
  // Opens the dialog on mutational.nex and chooses the sets (list indexes), design and positions.
  static std::string Choose(int set1, int set2, int set3, int design, int positions) {
    std::string s = "invoke MenuMutationalInput\n"
                    "set UnPrefPrefOptions.Combo1 " + std::to_string(set1) + "\n";
    if (design == 3) s += "set UnPrefPrefOptions.SSOption3 1\n";
    if (design == 2) s += "set UnPrefPrefOptions.SSOption2 1\n";
    if (design != 3) s += "set UnPrefPrefOptions.Combo2 " + std::to_string(set2) + "\n";
    if (design == 2) s += "set UnPrefPrefOptions.Combo3 " + std::to_string(set3) + "\n";
    s += "set UnPrefPrefOptions.SSOption4(" + std::to_string(positions) + ") 1\n";
    return s;
  }
  std::string Log(const std::string& name = "run.log") const { return ReadWholeFile(Path(name)); }
};

TEST_F(MutationalDialogTest, WithoutSetsTheGuardOffersTheirDefinition) {
  const auto r = Run(Open("fragments.fas") +
                     "answer No\n"
                     "invoke MenuMutationalInput\n"
                     "expect-message \"No Sequence Sets (Populations) defined !\"\n"
                     "dump-menus " + Path("menus.txt") + "\n");
  ASSERT_SCRIPT_OK(r) << "\n" << Log();
  const std::string menus = ReadWholeFile(Path("menus.txt"));
  const std::size_t at = menus.find("MenuMutationalInput");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(menus.substr(at, menus.find('\n', at) - at).find("hidden"), std::string::npos);
  const auto menu = Run(Open("fragments.fas") + "menu MenuMutationalInput\n", "menu.log");
  EXPECT_FALSE(menu.ok);
}

TEST_F(MutationalDialogTest, OneOutgroupRunIsPublishedWithItsTrailerAndNoGrid) {
  const auto r = Run(Open("mutational.nex") + Choose(0, 1, 2, 1, 2) +
                     "expect-caption UnPrefPrefOptions \"Mutational Process. Provisional. Options\"\n"
                     "expect-enabled UnPrefPrefOptions.SSOption2 1\n"
                     "check-text UnPrefPrefOptions\n"
                     "click UnPrefPrefOptions.Command2\n"
                     "check-text Form10\n"
                     "save-text Form5.Text1 " + Path("dialog_one.txt") + "\n"
                     "save-grid-colours Form10.Grid1 " + Path("dialog_one.tsv") + "\n"
                     "expect-enabled salvar 1\n"
                     "file " + Path("dialog_one.out") + "\nmenu salvar\n");
  ASSERT_SCRIPT_OK(r) << "\n" << Log();
  ExpectReportGolden(Path("dialog_one.txt"), "mutational_one.txt");
  ExpectGolden(Path("dialog_one.tsv"), "mutational_one.tsv");
  ExpectGolden(Path("dialog_one.out"), "mutational_one.out", {test::DataFileLineMask()});
}

TEST_F(MutationalDialogTest, RefusalsComputeNothing) {
  const std::string two = "Two or more sequences are needed in the intraspecific data to analyse the mutational pattern.";
  const struct {
    int set1, set2, set3, design;
    std::string message;
  } cases[] = {
      {1, 1, 2, 1, two},                                                     // one intraspecific sequence
      {0, 4, 2, 1, "Only one sequence must be included as outgroup."},       // outgroup "two"
      {0, 4, 4, 2, "Only one sequence must be included as close outgroup."},  // both outgroups "two"
      {0, 1, 4, 2, "Only one sequence must be included as distant outgroup."},
      {1, 0, 0, 3, two},
  };
  int k = 0;
  for (const auto& c : cases) {
    const std::string log = "refusal" + std::to_string(++k) + ".log";
    const auto r = Run(Open("mutational.nex") + Choose(c.set1, c.set2, c.set3, c.design, 2) + "answer OK\n" +
                           "click UnPrefPrefOptions.Command2\n"
                           "expect-message \"" + c.message + "\"\n"
                           "expect-enabled salvar 0\n",
                       log);
    EXPECT_TRUE(r.ok) << k << " line " << r.line << ": " << r.reason << "\n" << Log(log);
  }
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// The coalescent test harness from the coalescent dialog in internal mode 5.
class HarnessEndToEndTest : public test::EndToEndTest {
 protected:
  HarnessEndToEndTest() : EndToEndTest("dormant") {}
  ui::ScriptResult RunInModeFive(const std::string& script, const std::string& log = "run.log") {
    Start();
    InternalMode = 5;
    ui::ScriptResult r = Continue(script, log);
    InternalMode = 0;
    return r;
  }
  std::string Log(const std::string& name = "run.log") const { return ReadWholeFile(Path(name)); }
  // The files of the test's folder other than the script's own (logs, saved boxes, settings).
  std::vector<std::string> WrittenFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      if (name != "config" && e.path().extension() != ".log" && e.path().extension() != ".txt") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // After a run that did not fail, while the dialog is still open: the output page in front
  // with empty result boxes and nothing to print or save.
  static std::string OutputPageEmpty() {
    std::string s = "expect-value frmArbolDLL.SSTab1 1\n";
    for (const char* box : {"txtPerTajimaInf", "txtPerTajimaSup", "txtResTajima", "txtCanTajima", "txtMediaPI"})
      s += std::string("expect-value frmArbolDLL.") + box + " \"\"\n";
    return s + "expect-enabled frmArbolDLL.Command3 0\nexpect-enabled frmArbolDLL.Command4 0\n";
  }
  // And after it: the busy state off and no report window.
  static void ExpectNothingShown(const std::string& what) {
    QCoreApplication::processEvents();
    EXPECT_FALSE(host().Busy()) << what;
    EXPECT_FALSE(ui::IsLoaded<Form5>() && ui::The<Form5>().Visible()) << what;
    EXPECT_FALSE(ui::IsLoaded<Form10>() && ui::The<Form10>().Visible()) << what;
  }
};

std::uint64_t FileFnv(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The header line, the first block (with the names) and the last block of a PHYLIP file.
std::string HeadAndTail(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  std::size_t head = 0;
  for (int line = 0; line < 11 && head != std::string::npos; ++line) head = bytes.find('\n', head) + 1;
  std::size_t tail = bytes.size();
  for (int line = 0; line < 11 && tail > 0; ++line) tail = bytes.rfind('\n', tail - 2) + 1;
  return bytes.substr(0, head) + bytes.substr(tail);
}

// Seed 1234567, then seed 0 in the same session: one file, the same bytes both times (the file's
// SHA-256 is recorded in the harness's unit test), its first and last blocks as the golden file;
// the dialog turns to its output page with nothing in it.
TEST_F(HarnessEndToEndTest, RunSavesTheSimulatedFileAndSuggestsASeed) {
  const auto r = RunInModeFive("menu MenuGeneCoal\n"
                               "set frmArbolDLL.txtActualSeed 1234567\n"
                               "file " + Path("random.phy") + "\n"
                               "click frmArbolDLL.Command2\n" + OutputPageEmpty() +
                               "save-text frmArbolDLL.txtActualSeed " + Path("seed.txt") + "\n"
                               "expect-enabled grafics 0\n"
                               "set frmArbolDLL.SSTab1 0\n"
                               "set frmArbolDLL.txtActualSeed 0\n"
                               "file " + Path("zero.phy") + "\n"
                               "click frmArbolDLL.Command2\n" + OutputPageEmpty());
  ASSERT_SCRIPT_OK(r) << "\n" << Log();
  ExpectNothingShown("seeds 1234567 and 0");
  const std::string status = host().StatusText();
  EXPECT_NE(status, "Saving...");
  EXPECT_NE(status, "Computing...");
  EXPECT_EQ(FileFnv(Path("random.phy")), 4522010784322194579ull);
  const std::string seed = ReadWholeFile(Path("seed.txt"));
  ASSERT_FALSE(seed.empty());
  EXPECT_LE(std::stol(seed), 131282);
  EXPECT_EQ(ReadWholeFile(Path("random.phy")).substr(0, 13), "10  2000000\r\n");
  std::ofstream(Path("random_ends.phy"), std::ios::binary) << HeadAndTail(Path("random.phy"));
  ExpectGolden(Path("random_ends.phy"), "harness_ends.phy");

  EXPECT_EQ(ReadWholeFile(Path("zero.phy")), ReadWholeFile(Path("random.phy")));
}

// Runs that simulate nothing: recombination refused by the harness (no save dialog: an unanswered
// one would fail the script), or the save dialog cancelled. No file, no message (an unanswered
// one would fail the script too), the busy state off, the output page in front, only the seed
// box changed.
TEST_F(HarnessEndToEndTest, RunsThatSaveNothingOnlyChangeTheSeedBox) {
  const struct {
    const char* name;
    std::string choices;
  } cases[] = {
      {"free recombination", "click frmArbolDLL.SSOption4\n"},
      {"intermediate level", "click frmArbolDLL.SSOption5\nset frmArbolDLL.TextRec 4\nset frmArbolDLL.TextSites 1000\n"},
      {"cancelled save", "file cancel\n"},
  };
  int k = 0;
  for (const auto& c : cases) {
    const std::string log = "case" + std::to_string(++k) + ".log";
    const std::string seed = Path("seed" + std::to_string(k) + ".txt");
    const auto r = RunInModeFive("menu MenuGeneCoal\n"
                                 "set frmArbolDLL.txtActualSeed 55\n" + c.choices +
                                 "click frmArbolDLL.Command2\n" + OutputPageEmpty() +
                                 "save-text frmArbolDLL.txtActualSeed " + seed + "\n",
                                 log);
    ASSERT_SCRIPT_OK(r) << c.name << "\n" << Log(log);
    ExpectNothingShown(c.name);
    EXPECT_NE(ReadWholeFile(seed), "55") << c.name;
    EXPECT_FALSE(ReadWholeFile(seed).empty()) << c.name;
    EXPECT_EQ(WrittenFiles(), std::vector<std::string>{}) << c.name;
    ui::StopProgram();
    ResetProgramState();
  }
}

// A failure inside the run: its message, the dialog closed, the busy state off; a failed write
// over an existing file: its message, the file as it was, no temporary file left, and the run
// still ends on the output page with a new seed.
TEST_F(HarnessEndToEndTest, FailuresEndWithTheirMessages) {
  harness_hooks.after_setup = [] { throw std::runtime_error("injected"); };
  const auto failed = RunInModeFive("menu MenuGeneCoal\n"
                                    "answer OK\n"
                                    "click frmArbolDLL.Command2\n"
                                    "expect-message \"Error in the Coalescent Module: \"\n"
                                    // The dialog closed (an open one would hold the menus): the
                                    // menu opens a new one on its input page.
                                    "menu MenuGeneCoal\n"
                                    "expect-value frmArbolDLL.SSTab1 0\n",
                                    "failed.log");
  harness_hooks.after_setup = nullptr;
  ASSERT_SCRIPT_OK(failed) << "\n" << Log("failed.log");
  ExpectNothingShown("failure");
  EXPECT_EQ(WrittenFiles(), std::vector<std::string>{});
  ui::StopProgram();
  ResetProgramState();

  std::ofstream(Path("old.phy"), std::ios::binary) << "the user's file\r\n";
  harness_hooks.before_block = [](std::int32_t block) {
    if (block == 5000) throw std::runtime_error("disk full");
  };
  const auto write = RunInModeFive("menu MenuGeneCoal\n"
                                   "set frmArbolDLL.txtActualSeed 1234567\n"
                                   "file " + Path("old.phy") + "\n"
                                   "answer Yes\n"
                                   "answer OK\n"
                                   "click frmArbolDLL.Command2\n"
                                   "expect-message \"Error in saving file\"\n" + OutputPageEmpty() +
                                   "save-text frmArbolDLL.txtActualSeed " + Path("seed.txt") + "\n",
                                   "write.log");
  harness_hooks.before_block = nullptr;
  ASSERT_SCRIPT_OK(write) << "\n" << Log("write.log");
  ExpectNothingShown("failed write");
  EXPECT_EQ(ReadWholeFile(Path("old.phy")), "the user's file\r\n");
  EXPECT_EQ(WrittenFiles(), std::vector<std::string>{"old.phy"});
  EXPECT_NE(ReadWholeFile(Path("seed.txt")), "1234567");
}

}  // namespace
}  // namespace velmo
