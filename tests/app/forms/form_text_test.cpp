// Every text of every window shows whole. One test walks every form the program registers and
// checks it (script command check-text) in the states the program's runs reach; the others check
// the windows a run leaves behind with large figures: Data Information after opening a file of
// 1,000,000 sites and one of 32,767 sequences, the sliding-window grid with five-digit window
// ranges, and the text and grid windows after DNA Polymorphism and Tajima's test. ctest runs these
// tests twice: at 96 dpi and at 192 dpi (a scale factor of 2).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "dialogs/forms/data_view_form.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/menu.hpp"
#include "platform/ui/text_fit.hpp"
#include "shell/commands.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// Include / Exclude Populations has no visible menu item yet; the tests reach its command here.
[[maybe_unused]] const bool g_menu = [] {
  ui::AddMainWindowSetup([](ui::MainWindow&) {
    ui::MenuNamed("MenuFormatData").Add("FormTextActivePops", "Include / Exclude Populations...");
    ui::MenuNamed("FormTextActivePops").Click = [] { RunCommand("MenuActivarPopulations"); };
  });
  return true;
}();

class FormTextTest : public test::EndToEndTest {
 protected:
  FormTextTest() : EndToEndTest("shell") {}
  [[nodiscard]] std::string OpenFile(const std::string& path) const {
    return "file " + path + "\nmenu leer\ncheck-text Form1\nclick Form1.Command1\n";
  }
  [[nodiscard]] std::string OpenShell(const std::string& name) const { return OpenFile(Fixture(name)); }
  // A FASTA file of `sequences` rows of `sites` bases, each row a little different from the first.
  [[nodiscard]] std::string WriteFasta(const std::string& name, long sequences, long sites) const {
    std::ofstream out(Path(name), std::ios::binary);
    std::string row(static_cast<std::size_t>(sites), 'A');
    for (long i = 0; i < sites; ++i) row[static_cast<std::size_t>(i)] = "ACGT"[(i * 7 + i / 3) % 4];
    for (long s = 0; s < sequences; ++s) {
      std::string r = row;
      r[static_cast<std::size_t>((s * 13) % sites)] = 'T';
      r[static_cast<std::size_t>((s * 31 + 5) % sites)] = 'G';
      out << ">s" << s + 1 << "\n";
      for (long i = 0; i < sites; i += 60) out << r.substr(static_cast<std::size_t>(i), 60) << "\n";
    }
    return Path(name);
  }
};

TEST_F(FormTextTest, EveryRegisteredFormInTheStatesItsRunsReach) {
  const std::string open = OpenShell("four.fas");
  // How a run reaches each form, or why no run shows it; a new form needs its line here.
  const std::map<std::string, std::string> reach = {
      {"zuvodadu", "check-text zuvodadu\n" + open + "check-text zuvodadu\n"},
      {"Form1", open + "menu DataInformacion\ncheck-text Form1\nclick Form1.Command1\n"},
      {"Mega_opcion", "file " + Fixture("mega_int.meg") +
                          "\nmenu leer\ncheck-text Mega_opcion\nset Mega_opcion.Option3D2 1\nclick Mega_opcion.Command2\ncheck-text Form1\n"
                          "click Form1.Command1\n"},
      {"Form3", "menu cit\ncheck-text Form3\nclick Form3.Command1\n"},
      {"AcercaDe", "menu acerca\ncheck-text AcercaDe\nclick AcercaDe.cmdOK\n"},
      {"SysInfo", "menu acerca\nclick AcercaDe.cmdSysInfo\ncheck-text SysInfo\nclose SysInfo\n"},
      {"Form19", "menu acerca\nclick AcercaDe.Label4\ncheck-text Form19\ncheck-text Form18d\nclose Form18d\n"},
      {"Form18d", ""}, {"Form18c", ""}, {"Form18b", ""}, {"Form18", ""},  // the credits, below
      {"Form2", open + "menu MenuSalvarData\ncheck-text Form2\nclick Form2.Command1\n"},
      {"Form16", open + "menu MenuFormat\ncheck-text Form16\nclose Form16\n"},
      {"Form9", open + "menu MenuDnaPol\ncheck-text Form9\nclick Form9.Check3D2\ncheck-text Form9\nclick Form9.Command1\n"
                       "menu MenuTajimaTest\ncheck-text Form9\nclick Form9.Command1\n"
                       "menu MenuPolisite\ncheck-text Form9\nclick Form9.Command1\n"
                       "menu MenuIntraData\ncheck-text Form9\nclick Form9.Command1\n"
                       "invoke MenuMultiBlock\ncheck-text Form9\nclick Form9.Command1\n"
                       "menu MenuPairwise\ncheck-text Form9\nclick Form9.Option3D2\ncheck-text Form9\n"
                       "click Form9.SSOption2\ncheck-text Form9\nclick Form9.Command1\n"},
      {"Form5", open + "menu MenuDnaPol\nclick Form9.Command2\ncheck-text Form5\n"},
      {"Form10", open + "menu MenuDnaPol\nclick Form9.Check3D2\nclick Form9.Command2\ncheck-text Form10\n"
                        "invoke MenuMultiBlock\nclick Form9.Command2\ncheck-text Form10\n"},
      {"Form11b", OpenFile(Fixture("../dialogs/coding.nex")) +
                      "menu MenuDnaDiverg2\ncheck-text Form11b\nclick Form11b.Command1\n"
                      "menu MenuMcDonadlKreitman2\ncheck-text Form11b\nclick Form11b.Command1\n"
                      "menu MenuHKANew\ncheck-text Form11b\nclick Form11b.Command1\n"},
      {"Form9b", OpenFile(Fixture("../filter/coding.nex")) +
                     "menu MenuModificaDataFile2\ncheck-text Form9b\nclick Form9b.Command1\n"
                     "menu MenuModificaDataFile\ncheck-text Form9b\nclick Form9b.Command1\nanswer Yes\nmenu del\n" +
                     OpenFile(Fixture("../generators/gen.nex")) +
                     "menu MenuPolimorphicSitesFile\ncheck-text Form9b\nclick Form9b.Command1\n"
                     "menu MenuHaplotypeDataFile\ncheck-text Form9b\nclick Form9b.Command1\n"
                     "menu export(6)\ncheck-text Form9b\nclick Form9b.Command1\n"
                     "menu MenuTranslateProteinDataFile\ncheck-text Form9b\nclick Form9b.Command1\n"
                     "menu MenuReverseComplement\ncheck-text Form9b\nclick Form9b.Command1\n"
                     "menu MenuGenBank\ncheck-text Form9b\nclick Form9b.Command1\n"
                     "invoke MenuConcatenateDataFiles\ncheck-text Form9b\nclick Form9b.Command1\n"},
      {"mulpop1", OpenFile(Fixture("../filter/coding.nex")) + "menu verf1\ncheck-text mulpop1\n"},
      {"Form4", "menu configuracion\ncheck-text Form4\nclick Form4.Command1\n"},
      {"Form17", open + "menu MenuGapsSW\ncheck-text Form17\nclick Form17.Command1\n"},
      {"Form13", "menu MenuHKADirecto\ncheck-text Form13\nclick Form13.Command2\ncheck-text Form5\ncheck-text Form10\n"
                 "menu MenuHKADirecto\ncheck-text Form13\nclick Form13.Command1\n"},
      {"Form12", "menu MenuIndependence\ncheck-text Form12\nclick Form12.Command2\ncheck-text Form12\n"
                 "set Form12.SSTab1 1\ncheck-text Form12\nset Form12.SSTab1 2\ncheck-text Form12\n"
                 "click Form12.Command1\n"},
      {"Form20", "menu MenuDDistributions\ncheck-text Form20\nclick Form20.Command2\ncheck-text Form20\n"
                 "set Form20.SSTab1 1\nclick Form20.Command2\ncheck-text Form20\n"
                 "set Form20.SSTab1 2\nclick Form20.Command2\ncheck-text Form20\n"
                 "set Form20.SSTab1 3\nclick Form20.Command2\ncheck-text Form20\nclick Form20.Command1\n"},
      {"frmArbolDLL", "menu MenuGeneCoal\ncheck-text frmArbolDLL\nset frmArbolDLL.SSOption2 1\nset frmArbolDLL.SSOption5 1\n"
                      "set frmArbolDLL.Combo1 \"Quillet and Tarsel's R2\"\ncheck-text frmArbolDLL\n"
                      "set frmArbolDLL.txtNumSimul 20\nset frmArbolDLL.txtActualSeed 1234567\nset frmArbolDLL.txtTajima 0.12345\n"
                      "click frmArbolDLL.Command2\ncheck-text frmArbolDLL\nclick frmArbolDLL.Command1(1)\n"},
      {"PruebasForm", ""},  // nothing shows it; its own test shows and checks it (tests/dormant/forms)
      {"Calculator", "menu MenuCalculator\ncheck-text Calculator\nclick Calculator.Number(1)\n"
                     "click Calculator.Number(0)\nclick Calculator.BotonA1\ncheck-text Calculator\n"
                     "click Calculator.OffBoton\n"},
      {"Form14", open + "menu MenuAsignarCodones\ncheck-text Form14\nclick Form14.Command1\n"},
      {"Form15", open + "menu MenuGeneticCode\ncheck-text Form15\nclick Form15.Command1\n"},
      {"GeneFlowOpt1", open + "menu MenuDefinePopulations\ncheck-text GeneFlowOpt1\nset GeneFlowOpt1.List1 0\n"
                              "click GeneFlowOpt1.Command1\ncheck-text GeneFlowOpt1\nclick GeneFlowOpt1.Command3\n"
                              "check-text DialogGF\nclick DialogGF.CancelButton\nclose GeneFlowOpt1\n"},
      {"DialogGF", ""},  // with GeneFlowOpt1
      {"GeneFlowOpt2", OpenShell("two_sets.nex") + "menu FormTextActivePops\ncheck-text GeneFlowOpt2\n"
                                                   "click GeneFlowOpt2.Command6\n"},
      {"Include_seqs", open + "menu MenuIncluirSeqs\ncheck-text Include_seqs\nclick Include_seqs.Command1\n"},
      {"HelpWindow", "menu contenido\ncheck-text HelpWindow\nclose HelpWindow\n"},
      {"Form10b", OpenFile(Fixture("../poldiv/genes.nex")) +
                      "menu MenuDnaFRegionesNew\nset Form11b.Combo1 0\nset Form11b.Combo2 1\nanswer OK\n"
                      "click Form11b.Command2\ncheck-text Form10b\ncheck-text Form10\ncheck-text Form5\n"},
      {"UnPrefPrefOptions", OpenFile(Fixture("../analyses/preferred/sample.nex")) +
                                "menu MenuPrefUnprefCodons\ncheck-text UnPrefPrefOptions\nset UnPrefPrefOptions.SSOption2 1\n"
                                "check-text UnPrefPrefOptions\nanswer OK\nclick UnPrefPrefOptions.Command2\n"
                                "check-text Form10\ncheck-text Form10b\n"},
      {"Form6", ""},  // the picture store, below
      {"Form8", OpenFile(Fixture("../dialogs/thousand.fas")) +
                    "menu MenuDnaPol\nclick Form9.Check3D2\nclick Form9.Command2\npopup cancel\n"
                    "click Form10.Command3\ncheck-text Form8\npopup grtipo(3)\nclick Form8.opciones\n"
                    "check-text Form8\npopup graf(7)\nclick Form8.opciones\ncheck-text colores\n"
                    "click colores.Cancelar\nclose Form8\n"},
      {"colores", ""},  // with Form8
      {"TBPrefUnPref", open + "menu MenuGCPreferentTable\ncheck-text TBPrefUnPref\nclick TBPrefUnPref.Command3\n"
                              "check-text TBPrefUnPref\nclick TBPrefUnPref.Command4\ncheck-text Dialog\n"
                              "click Dialog.CancelButton\nclick TBPrefUnPref.Command1\n"},
      {"Dialog", ""},   // with TBPrefUnPref
      {"Dialog1", ""},  // the preference-mark dialog, below
      {"Form9c", OpenFile(Fixture("../analyses/geneflow/gf4.nex")) +
                     "menu MenuGeneFlowNew\ncheck-text Form9c\nclick Form9c.check3d2\ncheck-text Form9c\n"
                     "click Form9c.Command2\ncheck-text Form5\ncheck-text Output_form\nclick Output_form.Command3\n"
                     "check-text SelectStatistic\nclick SelectStatistic.Command1\n"},
      {"Output_form", ""},      // with Form9c
      {"SelectStatistic", ""},  // with Form9c
  };
  // The four credits windows come in turn, one each time the about box's picture is clicked.
  std::string credits;
  for (const char* form : {"Form18d", "Form18c", "Form18b", "Form18"})
    credits += std::string("menu acerca\nclick AcercaDe.Label4\ncheck-text ") + form + "\nclose " + form + "\n";
  std::string checked;  // every script that ran, to find the forms none of them checked
  for (const std::string& name : ui::RegisteredFormNames()) {
    const auto it = reach.find(name);
    ASSERT_NE(it, reach.end()) << "no run reaches the form " << name << ": add it to this table";
    if (it->second.empty()) continue;
    const auto r = Run(it->second, name + ".log");
    EXPECT_TRUE(r.ok) << name << ", line " << r.line << ": " << r.reason;
    checked += it->second;
  }
  const auto r = Run(credits, "credits.log");
  EXPECT_TRUE(r.ok) << "credits, line " << r.line << ": " << r.reason;
  checked += credits;
  // The picture store is never shown: it holds the grid's markers and no text.
  Start();
  ui::Form* pictures = ui::LoadForm("Form6");
  ASSERT_NE(pictures, nullptr);
  EXPECT_EQ(ui::DescribeCutTexts(ui::FindCutTexts(*pictures)), "");
  checked += "check-text Form6\n";
  // Nothing opens the preference-mark dialog; its texts are checked as it loads.
  ui::Form* marks = ui::LoadForm("Dialog1");
  ASSERT_NE(marks, nullptr);
  EXPECT_EQ(ui::DescribeCutTexts(ui::FindCutTexts(*marks)), "");
  checked += "check-text Dialog1\n";
  // Nothing shows the grid timing window; its texts are checked as it loads.
  ui::Form* timing = ui::LoadForm("PruebasForm");
  ASSERT_NE(timing, nullptr);
  EXPECT_EQ(ui::DescribeCutTexts(ui::FindCutTexts(*timing)), "");
  checked += "check-text PruebasForm\n";
  for (const std::string& name : ui::RegisteredFormNames())
    EXPECT_NE(checked.find("check-text " + name + "\n"), std::string::npos) << "no run checks the form " << name;
}

TEST_F(FormTextTest, DataInformationOfSevenDigitSitesAndFiveDigitSequences) {
  // A file of 1,000,000 sites and 32,767 sequences would hold 32 GB: the two figures come from
  // two files instead, each as large as the grid must show.
  const std::string long_file = WriteFasta("long.fas", 2, 1000000);
  const std::string tall_file = WriteFasta("tall.fas", 32767, 4);
  const auto r1 = Run("file " + long_file + "\nmenu leer\ncheck-text Form1\nsave-grid Form1.Grid1 " + Path("long.tsv") +
                      "\nclick Form1.Command1\n");
  EXPECT_TRUE(r1.ok) << "line " << r1.line << ": " << r1.reason;
  EXPECT_NE(ReadWholeFile(Path("long.tsv")).find("\tNumber of Nucleotides\t1000000\n"), std::string::npos);
  const auto r2 = Run("file " + tall_file + "\nmenu leer\ncheck-text Form1\nsave-grid Form1.Grid1 " + Path("tall.tsv") +
                      "\nclick Form1.Command1\n");
  EXPECT_TRUE(r2.ok) << "line " << r2.line << ": " << r2.reason;
  EXPECT_NE(ReadWholeFile(Path("tall.tsv")).find("\tTotal Number of Sequences\t32767\n"), std::string::npos);
}

TEST_F(FormTextTest, SlidingWindowGridOfFiveDigitRanges) {
  const std::string file = WriteFasta("wide.fas", 4, 60000);
  const auto r = Run(OpenFile(file) + "menu MenuDnaPol\nclick Form9.Check3D2\nset Form9.Text3 10000\nset Form9.Text4 10000\n"
                     "click Form9.Command2\ncheck-text Form10\ncheck-text Form5\nsave-grid Form10.Grid1 " + Path("pi.tsv") +
                     "\nmenu MenuTajimaTest\nclick Form9.Check3D2\nset Form9.Text3 10000\nset Form9.Text4 10000\n"
                     "click Form9.Command2\ncheck-text Form10\ncheck-text Form5\n");
  EXPECT_TRUE(r.ok) << "line " << r.line << ": " << r.reason;
  EXPECT_NE(ReadWholeFile(Path("pi.tsv")).find("10001-20000"), std::string::npos);
}

// The data viewer's labels hold what large files give them, the range of a window of eight-digit
// sites and a name of twenty capitals, beside the site filter, each of whose entries shows whole
// once chosen (check-text walks every entry of a combo box).
TEST_F(FormTextTest, DataViewerHoldsLongRangesNamesAndEveryFilter) {
  Start();
  auto r = Continue(OpenFile(Fixture("../filter/coding.nex")) + "menu verf1\n", "open.log");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason;
  DataViewForm& viewer = ui::The<DataViewForm>();
  ASSERT_EQ(viewer.cboCodon.ListCount(), 11);
  viewer.lblRango.SetCaption("99999972-99999999");
  viewer.lblSecuencia.SetCaption("ABCDEFGHIJKLMNOPQRST");
  r = Continue("check-text mulpop1\n", "check.log");
  EXPECT_TRUE(r.ok) << "line " << r.line << ": " << r.reason;
}

TEST_F(FormTextTest, ReportWindowsAfterDnaPolymorphismAndTajimasTest) {
  const auto r = Run(OpenShell("four.fas") + "menu MenuDnaPol\nclick Form9.Command2\ncheck-text Form5\ncheck-text zuvodadu\n"
                     "menu MenuTajimaTest\nclick Form9.Command2\ncheck-text Form5\ncheck-text zuvodadu\n");
  EXPECT_TRUE(r.ok) << "line " << r.line << ": " << r.reason;
}

}  // namespace
}  // namespace velmo
