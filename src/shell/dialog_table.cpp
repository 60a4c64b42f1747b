/*
 * Maps dialog names to the functions that open them, and lists for each menu item its analysis
 * code and dialog name. Forms put their openers in the map and commands run them by name, so the
 * two sides share nothing but the text of the name. The command table is fixed data and is not
 * checked against the map: a name listed there may have no opener.
 */
#include "shell/dialog_table.hpp"

#include <map>
#include <utility>

namespace velmo {
namespace {

// Created on first use, so forms can register during static initialisation, whatever order their
// files are initialised in.
std::map<std::string, DialogOpener>& Openers() {
  static std::map<std::string, DialogOpener> openers;
  return openers;
}

}  // namespace

// Registering a name again replaces its opener.
void RegisterDialog(const std::string& dialog, DialogOpener opener) { Openers()[dialog] = std::move(opener); }
// Removing a name that was not registered does nothing.
void UnregisterDialog(const std::string& dialog) { Openers().erase(dialog); }
bool DialogRegistered(const std::string& dialog) { return Openers().count(dialog) != 0; }

// True means that the opener ran to its end, not that the user confirmed anything. An exception
// from the opener passes on to the caller.
bool OpenDialog(const std::string& dialog) {
  auto it = Openers().find(dialog);
  // Nothing has run at this point, and a caller that ignores the result simply carries on.
  if (it == Openers().end()) return false;
  DialogOpener open = it->second;  // the opener may re-register while it runs
  open();
  return true;
}

// The item name identifies a line; neither the code nor the dialog does. MenuDnaPol (2) and
// MenuTajimaTest (5) both open Form9 and differ by code, while export(6) and MenuHaplotypeDataFile
// share both code 30 and Form9b. The spelling of the items must match the menu's names exactly,
// odd forms included. The table is built once, and the returned reference stays valid until the
// program ends.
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

}  // namespace velmo
