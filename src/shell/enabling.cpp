/*
 * Switches menu items and toolbar pictures on and off as data files and outputs open and close.
 * ActivarMenu sets the items that depend on a data file and passes its mode on to SetToolbarState,
 * which also takes states of its own for the outputs. All changes go to the one main menu model,
 * so where two calls touch the same item the later one wins.
 */
#include "shell/enabling.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/state.hpp"
#include "shell/menu_model.hpp"
#include "shell/session_log.hpp"

namespace velmo {

// PrintOutputCommand reads this and sets it back to 0; nonzero skips the print dialog once.
std::int16_t PrintFromToolbar = 0;
static StateReset reset_enabling([] { PrintFromToolbar = 0; });

namespace {

// The 44 items that follow whether a data file is open.
const char* const kDataItems[] = {
    "verf1", "MenuDnaPol", "MenuPairwise", "DataInformacion", "MenuDLigamiento", "MenuTajimaTest",
    "MenuRecombination", "MenuFuLi", "MenuSalvarData", "MenuPolisite", "MenuSynonymous", "MenuFormat",
    "MenuAsignarCodones", "MenuGapsSW", "MenuGapsSeqSets", "MenuSSMutations", "MenuGeneticCode",
    "MenuIncluirSeqs", "MenuPolDivergenceNew", "MenuDnaFRegionesNew", "MenuHBKtest", "MenuPolimorphicSitesFile",
    "MenuHaplotypeDataFile", "MenuReverseComplement", "MenuCodonUsage", "MenuIntraData",
    "MenuTranslateProteinDataFile", "MenuModificaDataFile", "MenuModificaDataFile2", "MenuGenBank",
    "MenuGCPreferentTable", "MenuPrefUnprefCodons", "MenuMutationalInput", "MenuConcatenateDataFiles",
    "MenuMultiBlock", "MenuDefinePopulations", "MenuGeneFlowNew", "MenuActivarPopulations", "MenuDnaDiverg2",
    "MenuGeneConversionNew", "MenuFuLiOutgroupNew", "MenuHKANew", "MenuMcDonadlKreitman2", "MenuDNASlider",
};
static_assert(sizeof(kDataItems) / sizeof(kDataItems[0]) == 44);

void Pictures(std::initializer_list<int> normal, std::initializer_list<int> greyed) {
  for (int i : normal) MainMenu().SetButtonGreyed(i, false);
  for (int i : greyed) MainMenu().SetButtonGreyed(i, true);
}

}  // namespace

// Mode 11 means a data file is open; any other mode disables the data items.
void ActivarMenu(std::int16_t mode) {
  MenuModel& menu = MainMenu();
  menu.SetCaption("salvar", "&Save Current Output...");
  const bool e = mode == 11;
  for (const char* item : kDataItems) menu.SetEnabled(item, e);
  // Updating needs an open file that was read as NEXUS.
  menu.SetEnabled("MenuUpdateNEXUS", e && DataFileFormat == kFormatNexus);
  // The recent-file entries go the opposite way: they are enabled while no data file is open.
  for (int i = 1; i <= 4; ++i) menu.SetEnabled("mnuFicheros(" + std::to_string(i) + ")", mode != 11);
  SetToolbarState(mode);
}

// State 10 alone disables the exports; any other value enables them.
void SetExportMenuEnabled(std::int16_t state) {
  const bool on = state != 10;
  for (int i = 0; i <= 4; ++i) MainMenu().SetEnabled("export(" + std::to_string(i) + ")", on);
  MainMenu().SetEnabled("exportar", on);
}

// States 11 and 12 are exact opposites for the data file's buttons, and the 50s cover the outputs.
// An unknown state changes nothing.
void SetToolbarState(std::int16_t state) {
  MenuModel& menu = MainMenu();
  switch (state) {
    case 11: Pictures({1, 4, 6, 7, 11}, {0}); break;
    case 12: Pictures({0}, {1, 4, 6, 7, 11}); break;
    case 52:
      Pictures({}, {2, 3, 5});
      menu.SetEnabled("salvar", false);
      menu.SetEnabled("printout", false);
      menu.SetEnabled("grafics", false);
      break;
    case 53:
      Pictures({2, 3}, {});
      menu.SetEnabled("salvar", true);
      menu.SetEnabled("printout", true);
      // State 53 does more than enable: with the log active, each call appends the output, so
      // repeating the state logs it again.
      if (OutputLogActive == 1) AppendOutputToSessionLog(OutputLogFileNumber);
      break;
    case 56:
      Pictures({}, {2});
      // Unlike 52, this leaves printing and the graph item as they were.
      menu.SetEnabled("salvar", false);
      break;
    case 57:
      Pictures({5}, {});
      menu.SetEnabled("grafics", true);
      break;
    case 58:
      Pictures({}, {5});
      menu.SetEnabled("grafics", false);
      break;
    default: break;
  }
}

}  // namespace velmo
