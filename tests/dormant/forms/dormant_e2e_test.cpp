// The dormant paths end to end through the real windows (offscreen), reached the way the program
// would reach them: the in-process runner sets InternalMode before the script (and back to 0
// after). The fragment search from DNA Polymorphism (mode 6), the block-pair tables from Linkage
// Disequilibrium (modes 8, 81, 82) with their failures, and the grid timing window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "data/run_state.hpp"
#include "dormant/forms/pruebas_form.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/script.hpp"
#include "shell/forms/output_forms.hpp"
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
