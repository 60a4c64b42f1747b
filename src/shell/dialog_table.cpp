#include "shell/dialog_table.hpp"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

#include "platform/host.hpp"
#include "platform/strings.hpp"
#include "shell/menu_model.hpp"
#include "shell/mutational_run.hpp"
#include "shell/two_set_runs.hpp"

namespace velmo {
namespace {

std::map<std::string, DialogOpener>& Openers() {
  static std::map<std::string, DialogOpener> openers;
  return openers;
}

}  // namespace

void RegisterDialog(const std::string& dialog, DialogOpener opener) { Openers()[dialog] = std::move(opener); }
void UnregisterDialog(const std::string& dialog) { Openers().erase(dialog); }
bool DialogRegistered(const std::string& dialog) { return Openers().count(dialog) != 0; }

void ShowNotBuiltNotice(std::string_view command_caption) {
  MsgBox(PlainCaption(command_caption) + std::string(kCrLf) + std::string(kCrLf) +
             "This command is not available in this version yet.",
         MsgButtons::OK, MsgIcon::Information);
}

bool OpenDialog(const std::string& dialog, std::string_view command_caption) {
  auto it = Openers().find(dialog);
  if (it == Openers().end()) {
    ShowNotBuiltNotice(command_caption);
    return false;
  }
  DialogOpener open = it->second;  // the opener may re-register while it runs
  open();
  return true;
}

const std::vector<CommandEntry>& CommandTable() {
  static const std::vector<CommandEntry> table = {
      // File menu
      {"leer", 0, "CMDialog1.Open"},
      {"del", 0, ""},
      {"export(0)", 0, "DataFileWriters"},
      {"export(1)", 0, "DataFileWriters"},
      {"export(2)", 0, "DataFileWriters"},
      {"export(3)", 0, "DataFileWriters"},
      {"export(4)", 0, "DataFileWriters"},
      {"export(6)", 30, "Form9b"},
      {"MenuUpdateNEXUS", 0, "DataFileWriters"},
      {"MenuSalvarData", 0, "Form2"},
      {"MenuSendAllOutput", 0, ""},
      {"MenuCloseOutput", 0, ""},
      {"salvar", 0, "Form8.grabarbmp"},
      {"PageSetup", 0, "CMDialog1.PageSetup"},
      {"printout", 0, "Form8.OptPrint"},
      {"salir", 0, ""},
      // Data menu
      {"MenuFormat", 0, "Form16"},
      {"MenuGapsSW", 101, "Form17"},
      {"MenuGapsSeqSets", 103, "Form17"},
      {"MenuSSMutations", 102, "Form17"},
      {"MenuAsignarCodones", 0, "Form14"},
      {"MenuGeneticCode", 0, "Form15"},
      {"MenuGCPreferentTable", 0, "TBPrefUnPref"},
      {"MenuDefinePopulations", 0, "dlgDefPop"},
      {"MenuActivarPopulations", 0, "dlgActivePop"},
      {"MenuModificaDataFile", 26, "Form9b"},
      {"MenuIncluirSeqs", 0, "Include_seqs"},
      // Display menu
      {"grafics", 0, "Form8"},
      {"DataInformacion", 0, "Form1"},
      {"verf1", 0, "mulpop1"},
      {"configuracion", 0, "Form4"},
      // Analysis menu
      {"MenuPolisite", 1, "Form9"},
      {"MenuDnaPol", 2, "Form9"},
      {"MenuDnaDiverg2", 1003, "Form11b"},
      {"MenuPolDivergenceNew", 1016, "Form11b"},
      {"MenuDnaFRegionesNew", 1017, "Form11b"},
      {"MenuSynonymous", 8, "Form9"},
      {"MenuCodonUsage", 23, "Form9"},
      {"MenuPrefUnprefCodons", 1029, "UnPrefPrefOptions"},
      {"MenuMutationalInput", 1031, "UnPrefPrefOptions"},
      {"MenuGeneConversionNew", 1006, "Form11b"},
      {"MenuGeneFlowNew", 28, "Form9c"},
      {"MenuDLigamiento", 4, "Form9"},
      {"MenuRecombination", 7, "Form9"},
      {"MenuPairwise", 15, "Form9"},
      {"MenuFuLi", 11, "Form9"},
      {"MenuFuLiOutgroupNew", 1012, "Form11b"},
      {"MenuHKANew", 1009, "Form11b"},
      {"MenuMcDonadlKreitman2", 1014, "Form11b"},
      {"MenuTajimaTest", 5, "Form9"},
      // Overview and Generate menus
      {"MenuIntraData", 24, "Form9"},
      {"MenuMultiBlock", 33, "Form9"},
      {"MenuConcatenateDataFiles", 32, "Form9b"},
      {"MenuDNASlider", 1018, "Form11b"},
      {"MenuHBKtest", 20, "Form9b"},
      {"MenuModificaDataFile2", 1026, "Form9b"},
      {"MenuPolimorphicSitesFile", 21, "Form9b"},
      {"MenuHaplotypeDataFile", 30, "Form9b"},
      {"MenuTranslateProteinDataFile", 25, "Form9b"},
      {"MenuReverseComplement", 22, "Form9b"},
      {"MenuGenBank", 27, "Form9b"},
      // Tools menu
      {"MenuGeneCoal", 19, "frmArbolDLL"},
      {"MenuHKADirecto", 10, "Form13"},
      {"MenuDDistributions", 41, "Form20"},
      {"MenuIndependence", 40, "Form12"},
      {"MenuCalculator", 0, "Calculator"},
      // Window and Help menus
      {"cambio(0)", 0, ""},
      {"contenido", 0, "HelpViewer"},
      {"AyudaBuscar", 0, "HelpViewer"},
      {"VelmoBugReports", 0, "Browser"},
      {"cit", 0, "Form3"},
      {"VelmoWebPage", 0, "Browser"},
      {"acerca", 0, "AcercaDe"},
  };
  return table;
}

bool CommandPending(const CommandEntry& e) {
  // The two-set dialog opens for every code; a code without its run procedure ends with the notice.
  // DNA Divergence (1003), Gene Conversion (1006), the HKA test (1009), the McDonald and Kreitman
  // test (1014), Polymorphism and Divergence (1016), its functional regions (1017) and the VOV
  // Aveziz output (1018) are built in this version; their procedures register from their own
  // libraries, which a program of the lower layers does not link.
  if (std::string_view(e.dialog) == "Form11b") {
    static constexpr int kBuiltTwoSetCodes[] = {1003, 1006, 1009, 1014, 1016, 1017, 1018};
    return std::find(std::begin(kBuiltTwoSetCodes), std::end(kBuiltTwoSetCodes), e.code) ==
               std::end(kBuiltTwoSetCodes) &&
           !TwoSetRunBuilt(static_cast<std::int16_t>(e.code));
  }
  // The preferred/unpreferred dialog runs its own analysis; the hidden mutational input (1031) is
  // pending until its run procedure registers.
  if (std::string_view(e.dialog) == "UnPrefPrefOptions") return e.code == 1031 && MutationalPatternRunFor() == nullptr;
  // The generators' dialog runs every generator and the concatenation of data files.
  if (std::string_view(e.dialog) == "Form9b") return false;
  const auto& names = PendingDialogs();
  if (std::find(names.begin(), names.end(), e.dialog) == names.end()) return false;
  // The single-set dialog runs Polymorphic Sites, DNA Polymorphism, Linkage Disequilibrium, Tajima's Test,
  // Recombination, the synonymous substitutions, Fu and Li's Tests, Population Size Changes, the
  // Intraspecific Data overview, Codon Usage and the multi-domain overview; its other analyses are pending.
  return !(std::string_view(e.dialog) == "Form9" &&
           (e.code == 1 || e.code == 2 || e.code == 4 || e.code == 5 || e.code == 7 || e.code == 8 || e.code == 11 ||
            e.code == 15 || e.code == 23 || e.code == 24 || e.code == 33));
}

const std::vector<std::string>& PendingDialogs() {
  // Each dialog leaves this list when its form and its command are built.
  static const std::vector<std::string> pending = {
      "Form9",
  };
  return pending;
}

}  // namespace velmo
