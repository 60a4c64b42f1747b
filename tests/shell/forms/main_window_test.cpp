// The main window end to end through the script driver (offscreen): start-up, the menu tree and
// toolbar, opening each fixture with its Data Information, refusals, Close, the recent list
// across runs and Exit. Golden files are in tests/data/shell/golden/ (VELMO_UPDATE_GOLDEN=1
// rewrites them from the program's output).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImage>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/forms/program_forms.hpp"
#include "coalescent/coalescent_test_harness.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/clock.hpp"
#include "platform/host.hpp"
#include "platform/paths.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"
#include "platform/state.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/script.hpp"
#include "platform/ui/startup.hpp"
#include "shell/data_file_commands.hpp"
#include "shell/dialog_table.hpp"
#include "shell/mutational_run.hpp"
#include "shell/menu_model.hpp"
#include "shell/recent_files.hpp"
#include "shell/splash.hpp"
#include "shell/two_set_runs.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// The fixture folder is written as "<fixtures>/", and the shortened paths of the recent items as
// "<recent>" (their shortening depends on where the checkout lies), so that the golden files do
// not depend on the checkout; the tests check those captions by themselves.
class MainWindowTest : public test::EndToEndTest {
 protected:
  MainWindowTest() : EndToEndTest("shell") {}
  void ExpectGolden(const std::string& written, const std::string& golden) const {
    EndToEndTest::ExpectGolden(
        written, golden,
        {test::LiteralMask(Fixture(""), "<fixtures>/"),
         {std::regex("(mnuFicheros\\([1-4]\\) \"&[1-4] )[^\"]*\""), "$1<recent>\""},
         {std::regex("(cambio\\(0\\) \")[^\"]+\""), "$1<open file>\""}});
  }
};

TEST_F(MainWindowTest, StartUpShowsTheMenuTreeToolbarAndPanels) {
  const auto r = Run("dump-menus " + Path("startup.txt") + "\n"
                     "expect-caption zuvodadu Velmoscope\n"
                     "expect-caption zuvodadu.Panel3D3 \"15/12/26 09:30\"\n"
                     "expect-caption zuvodadu.Panel3D2 \"\"\n"
                     "expect-caption zuvodadu.gauge1 \"For Help, press F1\"\n"
                     "expect-enabled MenuDnaPol 0\n"
                     "expect-enabled leer 1\n");
  EXPECT_SCRIPT_OK(r);
  ExpectGolden(Path("startup.txt"), "startup_menus.txt");
}

TEST_F(MainWindowTest, OpeningTheFileMenuHidesThePicture) {
  ui::StartProgram();
  EXPECT_EQ(SplashHidden, 0);
  const auto r = ui::RunScript("page-setup cancel\nmenu PageSetup\n", Path("run.log"));
  EXPECT_SCRIPT_OK(r);
  EXPECT_EQ(SplashHidden, -1);
  ui::StopProgram();
  ResetProgramState();
}

TEST_F(MainWindowTest, EachFormatOpensWithItsDataInformation) {
  // Only a NEXUS file enables Update NEXUS, with its name in the caption. The NEXUS fixture's two
  // TAXSET, three CHARSET and CODONS block give rows 12 to 15 "Yes", 2, "Yes", 3. The opens share
  // one recent list, so the dump after the NEXUS open (the sixth) shows four recent items.
  struct Case {
    const char* file;
    const char* golden;
    bool esc;
    const char* menus;  // golden of the menu dump after the open, or nullptr
  } cases[] = {
      {"four.fas", "info_fasta.tsv", false, "open_fasta_menus.txt"},
      {"four.pir", "info_nbrf.tsv", true, nullptr},
      {"four_seq.phy", "info_phylip_seq.tsv", false, nullptr},
      {"four_int.phy", "info_phylip_int.tsv", true, nullptr},
      {"lf.fas", "info_fasta.tsv", false, nullptr},
      {"sets.nex", "info_nexus.tsv", true, "open_nexus_menus.txt"},
      // Continuation lines with the name column left blank, CR LF ends: the same sequential file.
      {"four_indented.phy", "info_phylip_seq.tsv", false, nullptr},
      {"loci.nex", "info_nexus_loci.tsv", false, nullptr},
  };
  for (const auto& c : cases) {
    const bool nexus = std::string(c.file).ends_with(".nex");
    const std::string close = c.esc ? "key Form1.Command1 27\n" : "click Form1.Command1\n";
    const std::string update = nexus ? "expect-enabled MenuUpdateNEXUS 1\nexpect-caption MenuUpdateNEXUS "
                                       "\"Update NEXUS Data File:  " + std::string(c.file) + "\"\n"
                                     : "expect-enabled MenuUpdateNEXUS 0\n";
    const auto r = Run(std::string("file ") + Fixture(c.file) + "\nmenu leer\n" + "save-grid Form1.Grid1 " +
                       Path("info.tsv") + "\n" + close + "expect-caption zuvodadu \"Velmoscope - " + c.file + "\"\n" +
                       "expect-enabled leer 0\nexpect-enabled del 1\n" + update +
                       "expect-enabled mnuFicheros(1) 0\n" + "dump-menus " + Path("open.txt") + "\n");
    EXPECT_SCRIPT_OK(r) << c.file;
    ExpectGolden(Path("info.tsv"), c.golden);
    if (c.menus) ExpectGolden(Path("open.txt"), c.menus);
  }
}

// Every item of every menu (the graph window's pop-up menu and the Window menu's list included)
// draws a check mark only while it is checked and no empty box otherwise: with a file open, only
// the open file's entry in the Window menu is marked.
TEST_F(MainWindowTest, MenuItemsAreCheckableOnlyWhileChecked) {
  Start();
  const auto r = Continue("file " + Fixture("four.fas") + "\nmenu leer\nclick Form1.Command1\n", "open.log");
  ASSERT_SCRIPT_OK(r);
  std::vector<std::string> marked;
  int items = 0;
  const std::function<void(const ui::MenuItem&)> walk = [&](const ui::MenuItem& m) {
    for (const auto& item : m.Items()) {
      ++items;
      EXPECT_EQ(item->Action()->isCheckable(), item->Checked()) << item->FullName();
      if (item->Checked()) marked.push_back(item->FullName());
      walk(*item);
    }
  };
  for (const auto& menu : ui::TheMainWindow()->Menus().Menus()) walk(*menu);
  EXPECT_GT(items, 100);
  EXPECT_EQ(marked, std::vector<std::string>{"cambio(0)"});
}

// Three sequences in blocks of 60, 60 and 25 sites; Cancel in the dialog opens nothing and says
// nothing (an unanswered message box would fail the script), the window's close does nothing,
// and each open shows the dialog's defaults again.
TEST_F(MainWindowTest, MegaFilesOpenAfterTheirDialogAndCancelShowsNothing) {
  const auto r = Run("file " + Fixture("mega_int.meg") + "\nmenu leer\n"
                     "expect-caption Mega_opcion.nombre_fichero /.../shell/mega_int.meg\n"
                     "set Mega_opcion.Option3D2 1\nset Mega_opcion.Text2(2) N\nclick Mega_opcion.Command2\n"
                     "save-grid Form1.Grid1 " + Path("info.tsv") + "\nclick Form1.Command1\n"
                     "answer Yes\nmenu del\n"
                     "file " + Fixture("mega_seq.meg") + "\nmenu leer\n"
                     "close Mega_opcion\n"  // no close box: only its buttons close it
                     "expect-value Mega_opcion.Option3D1 1\nexpect-value Mega_opcion.Option3D2 0\n"
                     "expect-value Mega_opcion.Text2(0) -\nexpect-value Mega_opcion.Text2(1) .\n"
                     "expect-value Mega_opcion.Text2(2) ?\n"
                     "click Mega_opcion.Command1\n"
                     "expect-caption zuvodadu Velmoscope\nexpect-enabled leer 1\nexpect-enabled del 0\n");
  EXPECT_SCRIPT_OK(r);
  ExpectGolden(Path("info.tsv"), "info_mega_int.tsv");
}

// A file in the program's own NEXUS dialect brings its layout, genome, location, coding
// positions, genetic code, codon-preference table and sets. With the table's code changed to
// 1, the table is refused with its message and Data Information shows none.
TEST_F(MainWindowTest, NexusFileInTheProgramsDialect) {
  const std::string dialect = std::string(VELMO_TEST_DATA_DIR) + "/nexus/dialect.nex";
  auto r = Run("file " + dialect + "\nmenu leer\nsave-grid Form1.Grid1 " + Path("info.tsv") +
               "\nclick Form1.Command1\nexpect-enabled MenuUpdateNEXUS 1\n");
  EXPECT_SCRIPT_OK(r);
  ExpectGolden(Path("info.tsv"), "info_nexus_dialect.tsv");

  std::string text = ReadWholeFile(dialect);
  const std::string mito = "GENETICCODE=mtDNA.Mam myMito";
  const auto at = text.find(mito);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, mito.size(), "GENETICCODE=Universal myMito");
  WriteWholeFile(Path("code1.nex"), text);
  r = Run("file " + Path("code1.nex") + "\nanswer OK\nmenu leer\n"
          "expect-message The Genetic Code defined does not agree with the Codon Preference Table!\n"
          "save-grid Form1.Grid1 " + Path("code1.tsv") + "\nclick Form1.Command1\n");
  EXPECT_SCRIPT_OK(r);
  ExpectGolden(Path("code1.tsv"), "info_nexus_code1.tsv");
}

TEST_F(MainWindowTest, RefusedFileAndCloseWithNoThenYes) {
  auto r = Run("file " + Fixture("bad.txt") + "\nanswer OK\nmenu leer\nexpect-message Bad or unknown file format\n"
               "expect-caption zuvodadu Velmoscope\nexpect-enabled leer 1\n");
  EXPECT_SCRIPT_OK(r);
  r = Run("file " + Fixture("four.fas") + "\nmenu leer\nclick Form1.Command1\n"
          "answer No\nmenu del\nexpect-message Close file ?\nexpect-enabled del 1\n"
          "answer Yes\nmenu del\nexpect-caption zuvodadu Velmoscope\nexpect-enabled mnuFicheros(1) 1\n"
          "dump-menus " + Path("closed.txt") + "\n");
  EXPECT_SCRIPT_OK(r);
  ExpectGolden(Path("closed.txt"), "closed_menus.txt");
}

// A binary file, a NEXUS file with only a TAXA block and one whose foreign block never ends are
// refused with their message, one after the other in one session. Each leaves the program idle
// (no busy state, the status panel empty, the gauge back to its caption), no file open, the menus
// as at start-up and nothing recorded in the recent list.
TEST_F(MainWindowTest, RefusedFilesLeaveTheProgramIdle) {
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"binary.bin", "Bad or unknown file format"},
      {"taxa_only.nex", "Invalid or Erroneous Nexus File"},
      {"unterminated.nex", "Error Reading Nexus File"},
  };
  Start();
  for (const auto& c : cases) {
    const auto r = Continue("file " + Fixture(c.file) + "\nanswer OK\nmenu leer\nexpect-message " + c.message +
                                "\nexpect-caption zuvodadu Velmoscope\nexpect-caption zuvodadu.Panel3D2 \"\"\n"
                                "expect-caption zuvodadu.gauge1 \"For Help, press F1\"\n"
                                "expect-enabled leer 1\nexpect-enabled del 0\nexpect-enabled MenuDnaPol 0\n"
                                "expect-enabled MenuUpdateNEXUS 0\n",
                            std::string(c.file) + ".log");
    EXPECT_SCRIPT_OK(r) << c.file;
    EXPECT_FALSE(host().Busy()) << c.file;
    EXPECT_EQ(OpenDataFileCount, 0) << c.file;
  }
  EXPECT_FALSE(FileExists(RecentListPath()));
  const auto r = Continue("dump-menus " + Path("refused.txt") + "\n", "dump.log");
  EXPECT_SCRIPT_OK(r);
  ExpectGolden(Path("refused.txt"), "startup_menus.txt");
}

TEST_F(MainWindowTest, RecentListAcrossTwoRuns) {
  std::string run1;
  for (const char* f : {"four.fas", "four.pir", "four_seq.phy", "four_int.phy", "three.fas"})
    run1 += std::string("file ") + Fixture(f) + "\nmenu leer\nclick Form1.Command1\nanswer Yes\nmenu del\n";
  run1 += "menu salir\n";
  EXPECT_EQ(RunProcess(run1, "run1"), 0) << ReadWholeFile(Path("run1.log"));
  EXPECT_EQ(ReadWholeFile((dir_ / "config" / "RADIVARA.INI").string()),
            Fixture("three.fas") + "\r\n" + Fixture("four_int.phy") + "\r\n" + Fixture("four_seq.phy") + "\r\n" +
                Fixture("four.pir") + "\r\n");
  // Run 2: four items; the third moves to the top; a deleted entry answers "File not found".
  const std::string gone = Path("gone.fas");
  WriteWholeFile(gone, ">a\r\nACGT\r\n>b\r\nACGA\r\n");
  std::string list = ReadWholeFile((dir_ / "config" / "RADIVARA.INI").string());
  WriteWholeFile((dir_ / "config" / "RADIVARA.INI").string(), list.substr(0, list.rfind(Fixture("four.pir"))) + gone + "\r\n");
  DeleteFile(gone);
  // The captions depend on where the fixtures lie, so they are shortened by the list's own rule
  // (its examples are tested on their own).
  auto item = [this](int n, const char* f) {
    return "\"&" + std::to_string(n) + " " + ftCortarNombre(Fixture(f), 40) + "\"";
  };
  const auto r = Run("expect-caption mnuFicheros(3) " + item(3, "four_seq.phy") + "\n"
                     "menu mnuFicheros(3)\nclick Form1.Command1\nanswer Yes\nmenu del\n"
                     "expect-caption mnuFicheros(1) " + item(1, "four_seq.phy") + "\n"
                     "expect-caption mnuFicheros(2) " + item(2, "three.fas") + "\n"
                     "expect-caption mnuFicheros(3) " + item(3, "four_int.phy") + "\n"
                     "answer OK\nmenu mnuFicheros(4)\nexpect-message File not found:\n");
  EXPECT_SCRIPT_OK(r);
}

TEST_F(MainWindowTest, ExitAndClosingTheWindow) {
  EXPECT_EQ(RunProcess("menu salir\nmenu leer\n", "exit_no_file"), 0);
  EXPECT_NE(ReadWholeFile(Path("exit_no_file.log")).find("the program ended with status 0\nOK"), std::string::npos);
  const std::string open = "file " + Fixture("four.fas") + "\nmenu leer\nclick Form1.Command1\n";
  EXPECT_EQ(RunProcess(open + "answer No\nmenu salir\nexpect-message Exit Velmo ?\nexpect-caption zuvodadu "
                              "\"Velmoscope - four.fas\"\nanswer Yes\nmenu salir\n",
                       "exit_file"),
            0);
  EXPECT_NE(ReadWholeFile(Path("exit_file.log")).find("the program ended with status 0"), std::string::npos);
  // With the session log open, the confirmed exit writes its closing line first.
  EXPECT_EQ(RunProcess("clock 2026-12-15 09:30\nfile " + Path("session.out") + "\nanswer OK\nmenu MenuSendAllOutput\n" +
                           open + "answer Yes\nmenu salir\n",
                       "exit_log"),
            0);
  const std::string log = ReadWholeFile(Path("session.out"));
  EXPECT_EQ(log.substr(log.size() - 62), " Velmo Session Terminated on  15 - December - 2026  09:30:00\r\n");
  EXPECT_EQ(RunProcess(open + "answer Yes\nclose zuvodadu\n", "close_window"), 0);
  EXPECT_NE(ReadWholeFile(Path("close_window.log")).find("the program ended with status 0"), std::string::npos);
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// Every command of the program reaches what it runs: each form of the command table has its
// opener, each two-set code its run procedure, and the writers, the mutational input and the
// coalescent test harness are registered.
TEST(DialogTable, EveryCommandReachesItsDialogAndRun) {
  InstallProgramForms();
  for (const auto& e : CommandTable()) {
    const std::string d = e.dialog;
    if (d.empty() || d.find('.') != std::string::npos || d == "HelpViewer" || d == "Browser") continue;
    if (d == "DataFileWriters") continue;  // no dialog: the writers of the five formats, below
    EXPECT_TRUE(DialogRegistered(d)) << e.item << " -> " << d;
    if (d == "Form11b") {
      EXPECT_NE(TwoSetRunFor(static_cast<std::int16_t>(e.code)), nullptr) << e.item;
    }
  }
  for (std::int16_t format = 0; format <= 4; ++format)
    EXPECT_TRUE(static_cast<bool>(RegisteredDataFileWriter(format))) << "export(" << format << ")";
  EXPECT_TRUE(DialogRegistered("Mega_opcion"));
  EXPECT_NE(MutationalPatternRunFor(), nullptr);
  EXPECT_NE(RegisteredCoalescentTestHarness(), nullptr);
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// Each toolbar button shows a picture of its own, and a greyed form of it (no colour left) while
// its command is off; every window carries the program's icon.
TEST_F(MainWindowTest, ToolbarButtonsShowPicturesAndTheirGreyedForms) {
  ui::StartProgram();
  ui::MainWindow* w = ui::TheMainWindow();
  ASSERT_NE(w, nullptr);
  auto shown = [w](int index) {
    auto* b = qobject_cast<QAbstractButton*>(w->SSCommand1(index).Widget());
    return b->icon().pixmap(b->iconSize()).toImage();
  };
  std::vector<QImage> pictures;
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    MainMenu().SetButtonGreyed(i, false);
    const QImage normal = shown(i);
    MainMenu().SetButtonGreyed(i, true);
    const QImage greyed = shown(i);
    ASSERT_FALSE(normal.isNull());
    ASSERT_FALSE(greyed.isNull());
    EXPECT_GE(normal.width(), 16);
    EXPECT_NE(normal, greyed);
    int most_saturated = 0, opaque = 0;
    for (int y = 0; y < greyed.height(); ++y)
      for (int x = 0; x < greyed.width(); ++x) {
        const QColor c = greyed.pixelColor(x, y);
        if (c.alpha() < 64) continue;
        ++opaque;
        most_saturated = std::max(most_saturated, c.hsvSaturation());
      }
    EXPECT_GT(opaque, 20);  // a picture, not an empty square
    EXPECT_LE(most_saturated, 40);
    for (const QImage& other : pictures) EXPECT_NE(normal, other);
    pictures.push_back(normal);
  }
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  EXPECT_FALSE(w->Window()->windowIcon().isNull());
  ui::StopProgram();
}

TEST_F(MainWindowTest, HelpMenuWindows) {
  std::string script = "menu cit\nexpect-caption Form3.Label1 \"The suggested citation for Velmo is:\"\nclick Form3.Command1\n"
           "menu acerca\nexpect-caption AcercaDe \"Velmo for Linux\"\n";
  // The credits: 2003, 2001, 1998, 1996, then 2003 again; Esc closes the picture window too.
  const char* captions[] = {"... and the data analysts (2003)", "... and the data analysts (2001)",
                            "...and the data analysts (1998)", "...and the data analysts (1996)",
                            "... and the data analysts (2003)"};
  const char* forms[] = {"Form18d", "Form18c", "Form18b", "Form18", "Form18d"};
  for (int k = 0; k < 5; ++k) {
    if (k > 0) script += "menu acerca\n";
    script += "click AcercaDe.Label4\n";
    script += std::string("expect-caption ") + forms[k] + " \"" + captions[k] + "\"\n";
    script += std::string("key ") + forms[k] + ".Command1 27\n";
  }
  // The about box stays hidden after the credits until About is chosen again.
  script += "menu acerca\nclick AcercaDe.cmdOK\n";
  const auto r = Run(script);
  EXPECT_SCRIPT_OK(r);
}

// The gauge is painted as the reader writes it, not once the open is over: a file of 40 sequences
// of 25,000 sites (1 MB) moves it after each sequence while the program runs no events.
TEST_F(MainWindowTest, TheGaugeMovesWhileAFileIsRead) {
  std::string fasta;
  for (int s = 1; s <= 40; ++s) {
    fasta += ">seq" + std::to_string(s) + "\r\n";
    for (int p = 0; p < 25000; p += 70) fasta += std::string(70, "ACGT"[s % 4]) + "\r\n";
  }
  WriteWholeFile(Path("gauge.fas"), fasta);
  Start();
  struct PaintedPercents final : QObject {
    std::vector<int> seen;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint && ui::TheMainWindow()) seen.push_back(ui::TheMainWindow()->gauge1.FloodPercent());
      return false;
    }
  } painted;
  ui::TheMainWindow()->gauge1.Widget()->installEventFilter(&painted);
  const auto r = Continue("file " + Path("gauge.fas") + "\nmenu leer\n", "gauge.log");
  ui::TheMainWindow()->gauge1.Widget()->removeEventFilter(&painted);
  EXPECT_SCRIPT_OK(r);
  std::set<int> moving;
  for (int p : painted.seen)
    if (p > 1 && p < 100) moving.insert(p);
  EXPECT_GE(moving.size(), 20u);
}

// The bytes this process has read through the system so far and its resident bytes, as the
// kernel counts them for it.
std::int64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::int64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}
std::int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

// A large file moves the gauge from its first sequences on: the reader takes the file in one
// pass and does not clear the matrix it fills, so when the first value is painted it has read a
// small part of the file and its memory has not grown by the matrix. A file of 48 sequences of
// 400,000 sites (19 MB), whose matrix is larger than the buffer the sequences are collected in.
TEST_F(MainWindowTest, TheGaugeMovesFromTheFirstSequencesOfALargeFile) {
  constexpr int kSequences = 48, kSites = 400000;
  std::int64_t bytes = 0;
  {
    std::string fasta;
    for (int s = 1; s <= kSequences; ++s) {
      fasta += ">seq" + std::to_string(s) + "\r\n";
      for (int p = 0; p < kSites; p += 70) fasta += std::string(70, "ACGT"[(s + p / 70) % 4]) + "\r\n";
    }
    bytes = static_cast<std::int64_t>(fasta.size());
    WriteWholeFile(Path("large.fas"), fasta);
  }
  Start();
  struct Painted {
    int percent;
    std::int64_t read, resident;
  };
  struct PaintedPercents final : QObject {
    std::vector<Painted> seen;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint && ui::TheMainWindow())
        seen.push_back({ui::TheMainWindow()->gauge1.FloodPercent(), BytesReadSoFar(), ResidentBytes()});
      return false;
    }
  } painted;
  const std::int64_t read_before = BytesReadSoFar(), resident_before = ResidentBytes();
  ui::TheMainWindow()->gauge1.Widget()->installEventFilter(&painted);
  const auto r = Continue("file " + Path("large.fas") + "\nmenu leer\n", "large.log");
  ui::TheMainWindow()->gauge1.Widget()->removeEventFilter(&painted);
  EXPECT_SCRIPT_OK(r);
  // The busy state shows 1 % before the reader starts; the reader's first value, after the first
  // sequence, is 2 %.
  std::set<int> moving;
  const Painted* first = nullptr;
  for (const Painted& p : painted.seen)
    if (p.percent > 1 && p.percent < 100) {
      moving.insert(p.percent);
      if (!first) first = &p;
    }
  ASSERT_NE(first, nullptr);
  EXPECT_LT(first->read - read_before, bytes / 4) << "at " << first->percent << " %";
  EXPECT_LT(first->resident - resident_before, bytes * 3 / 4) << "at " << first->percent << " %";
  EXPECT_GE(moving.size(), 30u);
}

}  // namespace
}  // namespace velmo
