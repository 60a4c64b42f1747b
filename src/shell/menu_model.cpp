/*
 * Builds the menu and toolbar model from two constant tables and keeps its changing state. Start
 * turns the tables into ready items and buttons once, and Reset copies these into the members. The
 * setters for items, buttons and panels look their target up by name or index, write the value and
 * end in Notify, which marks the model as changed and calls the listener. That mark is what makes
 * the next Reset copy again, so a write that skips Notify could survive a reset. MainMenu holds
 * the one model that its callers share.
 */
#include "shell/menu_model.hpp"

#include <utility>

#include "platform/error.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

// The four pairs of enabled and visible at the start: On is both, Off is shown but disabled,
// Hidden is enabled but not shown, OffHidden is neither. A Hidden item therefore needs only
// SetVisible to become usable, while an OffHidden one needs SetEnabled as well.
enum Init { On, Off, Hidden, OffHidden };

struct Row {
  // The lookup key for the whole model. Item returns the first match, so a second row with the
  // same name could not be reached through it.
  const char* name;
  const char* caption;
  const char* shortcut;
  Init init;
  // Refers to the holding row by name and not by position. An entry of a submenu names the
  // submenu's item, as export(0) names exportar, which itself names f1.
  const char* parent;
};

// The menu bar in its order: each menu of the bar, then its items; submenus follow their item.
const Row kTree[] = {
    {"f1", "&File", "", On, ""},
    {"leer", "Open Data &File...", "Ctrl+O", On, "f1"},
    {"del", "&Close Data File", "Ctrl+W", Off, "f1"},
    {"f90", "-", "", On, "f1"},
    {"exportar", "Save / &Export Data As...", "", Off, "f1"},
    {"export(0)", "FASTA File Format", "", Off, "exportar"},
    {"export(1)", "MEGA File Format", "", Off, "exportar"},
    {"export(2)", "NBRF File Format", "", Off, "exportar"},
    {"export(3)", "NEXUS File Format", "", Off, "exportar"},
    {"export(4)", "PHYLIP File Format", "", Off, "exportar"},
    {"export(5)", "-", "", On, "exportar"},
    {"export(6)", "Roehl File Format", "", On, "exportar"},
    {"MenuUpdateNEXUS", "Update NEXUS Data File", "", Off, "f1"},
    {"MenuSalvarData", "Options for Saving (&NEXUS Format)...", "", Off, "f1"},
    {"f54", "-", "", On, "f1"},
    {"MenuSendAllOutput", "Send &All Output to File...", "", On, "f1"},
    {"MenuCloseOutput", "Close &Output File", "", Off, "f1"},
    {"salvar", "&Save Current Output...", "Ctrl+S", Off, "f1"},
    {"ff3", "-", "", On, "f1"},
    {"PageSetup", "Pa&ge Setup...", "", On, "f1"},
    {"printout", "&Print Output...", "Ctrl+P", Off, "f1"},
    {"f30", "-", "", On, "f1"},
    {"mnuFicheros(1)", "1", "", Hidden, "f1"},
    {"mnuFicheros(2)", "2", "", Hidden, "f1"},
    {"mnuFicheros(3)", "3", "", Hidden, "f1"},
    {"mnuFicheros(4)", "4", "", Hidden, "f1"},
    {"fmnuFicheros", "-", "", Hidden, "f1"},
    {"salir", "E&xit", "Ctrl+X", On, "f1"},

    {"MenuFormatData", "&Data", "", On, ""},
    {"MenuFormat", "&Format...", "", Off, "MenuFormatData"},
    {"ff77b", "-", "", On, "MenuFormatData"},
    {"MenuGapsSW", "Gaps in Sliding &Window...", "", Off, "MenuFormatData"},
    {"MenuGapsSeqSets", "&Gaps in Sequence Sets...", "", Off, "MenuFormatData"},
    {"MenuSSMutations", "&Segregating Sites / Mutations...", "", Off, "MenuFormatData"},
    {"ff77", "-", "", On, "MenuFormatData"},
    {"MenuAsignarCodones", "&Assign Coding Regions...", "", Off, "MenuFormatData"},
    {"MenuGeneticCode", "Assign Genetic &Code...", "", Off, "MenuFormatData"},
    {"MenuGCPreferentTable", "Assign &Preferred / Unpreferred Codons Table...", "", Off, "MenuFormatData"},
    {"ff777", "-", "", On, "MenuFormatData"},
    {"MenuDefinePopulations", "&Define Sequence Sets...", "", Off, "MenuFormatData"},
    {"MenuActivarPopulations", "Include / &Exclude Populations...", "", OffHidden, "MenuFormatData"},
    {"ff777b", "-", "", On, "MenuFormatData"},
    {"MenuModificaDataFile", "&Remove Positions...", "", Off, "MenuFormatData"},
    {"MenuIncluirSeqs", "&Include / Exclude Sequences...", "", Off, "MenuFormatData"},

    {"f55", "D&isplay", "", On, ""},
    {"grafics", "&Graphs...", "", Off, "f55"},
    {"DataInformacion", "&Data Info", "", Off, "f55"},
    {"fdd", "-", "", On, "f55"},
    {"verf1", "&View Data ", "", Off, "f55"},
    {"configuracion", "View Data &Options...", "", On, "f55"},

    {"menugraph", "menugraph", "", Hidden, ""},
    {"tipogr", "Select Graph", "", On, "menugraph"},
    {"grtipo(1)", "1", "", On, "tipogr"},
    {"grtipo(2)", "2", "", Hidden, "tipogr"},
    {"grtipo(3)", "3", "", Hidden, "tipogr"},
    {"grtipo(4)", "4", "", Hidden, "tipogr"},
    {"grtipo(5)", "5", "", Hidden, "tipogr"},
    {"grtipo(6)", "6", "", Hidden, "tipogr"},
    {"grtipo(7)", "7", "", Hidden, "tipogr"},
    {"grtipo(8)", "8", "", Hidden, "tipogr"},
    {"graf(0)", "Print Graph (Black/White)", "", On, "menugraph"},
    {"graf(1)", "Print Graph (Color)", "", On, "menugraph"},
    {"graf(2)", "Save Graph (*.bmp)...", "", On, "menugraph"},
    {"graf(3)", "Copy Graph (Clipboard)", "", On, "menugraph"},
    {"graf(4)", "Show Significant", "", On, "menugraph"},
    {"graf(5)", "Display in Black/White", "", On, "menugraph"},
    {"graf(6)", "Display in Default Color", "", On, "menugraph"},
    {"graf(7)", "Colors...", "", On, "menugraph"},

    {"f3", "&Analysis", "", On, ""},
    {"MenuPolisite", "Polymorphic &Sites...", "", Off, "f3"},
    {"MenuDnaPol", "&DNA Polymorphism...", "", Off, "f3"},
    {"MenuDnaDiverg2", "DNA Divergence &Between Populations...", "", Off, "f3"},
    {"MenuPolDivergenceNew", "&Polymorphism and Divergence...", "", Off, "f3"},
    {"MenuDnaFRegionesNew", "Pol&ymorphism and Divergence in Functional Regions...", "", Off, "f3"},
    {"MenuSynonymous", "Synonymous and &NonSynonymous Substitutions...", "", Off, "f3"},
    {"f668b", "-", "", On, "f3"},
    {"MenuCodonUsage", "Codon &Usage Bias...", "", Off, "f3"},
    {"MenuPrefUnprefCodons", "Pr&eferred and Unpreferred Synonymous Substitutions...", "", Off, "f3"},
    {"MenuMutationalInput", "Mutational Input...", "", OffHidden, "f3"},
    {"MenuGeneConversionNew", "Gene &Conversion...", "", Off, "f3"},
    {"MenuGeneFlowNew", "&Gene Flow and Genetic Differentiation...", "", Off, "f3"},
    {"MenuDLigamiento", "&Linkage Disequilibrium...", "", Off, "f3"},
    {"MenuRecombination", "&Recombination...", "", Off, "f3"},
    {"MenuPairwise", "Population Si&ze Changes...", "", Off, "f3"},
    {"f79", "-", "", On, "f3"},
    {"MenuFuLi", "&Fu and Li's (and other) Tests...", "", Off, "f3"},
    {"MenuFuLiOutgroupNew", "Fu and Li's (and other) Tests with an &Outgroup...", "", Off, "f3"},
    {"MenuHKANew", "H&KA, Hudson, Kreitman and Aguad\xC3\xA9, Test...", "", Off, "f3"},
    {"MenuMcDonadlKreitman2", "&McDonald and Kreitman Test...", "", Off, "f3"},
    {"MenuTajimaTest", "&Tajima's Test...", "", Off, "f3"},

    {"MenuOverview", "&Overview", "", On, ""},
    {"MenuIntraData", "&Intraspecific Data...", "", Off, "MenuOverview"},
    {"MenuMultiBlock", "&MultiDomain Analysis...", "", OffHidden, "MenuOverview"},

    {"MenuGenerate", "&Generate", "", On, ""},
    {"MenuConcatenateDataFiles", "Concatenate Data Files", "", OffHidden, "MenuGenerate"},
    {"MenuDNASlider", "&Shuttle to: VOV Aveziz...", "", Off, "MenuGenerate"},
    {"MenuHBKtest", "Sh&uttle to: HBK Test...", "", OffHidden, "MenuGenerate"},
    {"f_Shu_File", "-", "", On, "MenuGenerate"},
    {"MenuModificaDataFile2", "&Filtered Positions Data File...", "", Off, "MenuGenerate"},
    {"MenuPolimorphicSitesFile", "&Polymorphic Sites Data File...", "", Off, "MenuGenerate"},
    {"MenuHaplotypeDataFile", "&Haplotype Data File...", "", Off, "MenuGenerate"},
    {"MenuTranslateProteinDataFile", "&Translate to Protein Data File...", "", Off, "MenuGenerate"},
    {"MenuReverseComplement", "&Reverse Complement Data File...", "", Off, "MenuGenerate"},
    {"MenuGenBank", "Prepare Submission for EMBL / &GenBank Database...", "", Off, "MenuGenerate"},

    {"MenuTools", "&Tools", "", On, ""},
    {"MenuGeneCoal", "&Coalescent Simulations...", "", On, "MenuTools"},
    {"MenuHKADirecto", "&HKA Test  (Direct Mode)...", "", On, "MenuTools"},
    {"f_tools1", "-", "", On, "MenuTools"},
    {"MenuDDistributions", "&Discrete Distributions...", "", On, "MenuTools"},
    {"MenuIndependence", "Tests of &Independence: 2 x 2 table...", "", On, "MenuTools"},
    {"f_tools2", "-", "", On, "MenuTools"},
    {"MenuCalculator", "&Evolutionary Calculator...", "", On, "MenuTools"},

    {"ww", "&Window", "", On, ""},
    {"f44", "-", "", On, "ww"},
    {"cambio(0)", "Pob1", "", Hidden, "ww"},
    {"cambio(1)", "Pob2", "", Hidden, "ww"},

    {"f5", "&Help", "", On, ""},
    {"contenido", "&Contents", "F2", On, "f5"},
    {"AyudaBuscar", "Search for &Help on...", "", On, "f5"},
    {"VelmoBugReports", "Velmo Bug Reports", "", On, "f5"},
    {"ff1", "-", "", On, "f5"},
    {"cit", "C&itation", "", On, "f5"},
    {"ff2", "-", "", On, "f5"},
    {"VelmoWebPage", "&Velmo Web Page", "", On, "f5"},
    {"acerca", "&About Velmo", "", On, "f5"},
};

// The index is the key that Button searches for, and it does not follow the order on the bar:
// button 4 stands between 6 and 7. The rows carry no start state, so adding one also means
// deciding on its greyed state in Start.
struct ButtonRow {
  int index;
  int left;
  const char* tooltip;
  // Must be a name from kTree. Only the name ties the two together: SetEnabled leaves the button's
  // picture alone and SetButtonGreyed leaves the item alone, so a caller has to change both.
  const char* mirrored;
};

// The toolbar from left to right.
const ButtonRow kButtons[] = {
    {0, 60, "Open Data File", "leer"},
    {1, 360, "Close Data File", "del"},
    {2, 800, "Save Current Output", "salvar"},
    {3, 1100, "Print Output", "printout"},
    {5, 1400, "Show Graph", "grafics"},
    {6, 1840, "Data Information", "DataInformacion"},
    {4, 2140, "Display Data", "verf1"},
    {7, 2440, "Include/Exclude Sequences", "MenuIncluirSeqs"},
    {11, 2740, "Define Sequence Sets", "MenuDefinePopulations"},
    {10, 3180, "Coalescent Simulations", "MenuGeneCoal"},
    {8, 3480, "Calculator", "MenuCalculator"},
    {9, 3780, "Help", "contenido"},
};

std::string ButtonName(int index) { return "SSCommand1(" + std::to_string(index) + ")"; }

// The items and buttons of a window that has just opened, made once: a reset copies them into
// the storage the model keeps.
struct StartState {
  std::vector<MenuItemState> items;
  std::vector<ToolbarButtonState> buttons;
};
// The lambda runs on the first call and its result stays for the life of the program. Callers get
// a const reference, so the start state stays fixed while the model changes its own copy.
const StartState& Start() {
  static const StartState start = [] {
    StartState s;
    for (const Row& r : kTree) {
      MenuItemState i;
      i.name = r.name;
      i.caption = r.caption;
      i.shortcut = r.shortcut;
      i.parent = r.parent;
      // Tested by exclusion: Hidden passes here and fails the next test, while OffHidden fails
      // both. A new Init value would start enabled and visible unless it is added to these tests.
      i.enabled = r.init != Off && r.init != OffHidden;
      i.visible = r.init != Hidden && r.init != OffHidden;
      s.items.push_back(std::move(i));
    }
    // Greying is decided by index here and not read from the tree. The four buttons left normal,
    // 0, 8, 9 and 10, mirror items that start On, and the other eight mirror items that start Off,
    // so a change to one table must be carried into the other.
    for (const ButtonRow& b : kButtons) {
      ToolbarButtonState t;
      t.index = b.index;
      t.left = b.left;
      t.tooltip = b.tooltip;
      t.mirrored = b.mirrored;
      // Open, Calculator, Help and Coalescent start normal; the data and output buttons greyed.
      t.greyed = !(b.index == 0 || b.index == 8 || b.index == 9 || b.index == 10);
      s.buttons.push_back(std::move(t));
    }
    return s;
  }();
  return start;
}

}  // namespace

// The mark changed_ starts as true, so this first Reset fills the empty lists instead of taking
// the shortcut.
MenuModel::MenuModel() { Reset(); }

void MenuModel::Reset() {
  // Every change goes through Notify; a model no change reached since its last reset is already
  // in the start state (tests and the fuzzers reset the whole program very often).
  if (changed_) {
    items_ = Start().items;
    buttons_ = Start().buttons;
    // This list also fixes which panels exist: SetPanel replaces texts but adds no entry, so a new
    // panel has to be added here first.
    panels_ = {{"Caption", "Velmoscope"}, {"Panel3D4", ""}, {"Panel3D7", "0"}, {"Panel3D3", ""}};
    changed_ = false;
  }
  // Called directly, since Notify would set changed_ again and defeat the shortcut. The empty name
  // belongs to no single item and tells of the reset as a whole; it is sent even when nothing was
  // copied.
  if (listener_) listener_("");
}

std::string MenuModel::Panel(std::string_view name) const {
  for (const auto& [n, t] : panels_)
    if (n == name) return t;
  RaiseError(kErrSubscript, "No panel " + std::string(name));
}

void MenuModel::SetPanel(std::string_view name, const std::string& text) {
  for (auto& [n, t] : panels_)
    if (n == name) {
      t = text;
      Notify(n);
      return;
    }
  RaiseError(kErrSubscript, "No panel " + std::string(name));
}

const MenuItemState& MenuModel::Item(std::string_view name) const {
  for (const auto& i : items_)
    if (i.name == name) return i;
  RaiseError(kErrSubscript, "No menu item " + std::string(name));
}

bool MenuModel::Has(std::string_view name) const {
  for (const auto& i : items_)
    if (i.name == name) return true;
  return false;
}

// Reuses the search and the error of Item. Casting const away is allowed because items_ is not
// const in this non-const method. A caller that writes through the result must call Notify
// afterwards.
MenuItemState& MenuModel::Find(std::string_view name) { return const_cast<MenuItemState&>(Item(name)); }

void MenuModel::SetEnabled(std::string_view name, bool on) {
  Find(name).enabled = on;
  Notify(std::string(name));
}
void MenuModel::SetVisible(std::string_view name, bool on) {
  Find(name).visible = on;
  Notify(std::string(name));
}
void MenuModel::SetChecked(std::string_view name, bool on) {
  Find(name).checked = on;
  Notify(std::string(name));
}
void MenuModel::SetCaption(std::string_view name, const std::string& caption) {
  Find(name).caption = caption;
  Notify(std::string(name));
}

// Compares the stored index instead of subscripting buttons_, whose order is that of the bar:
// Button(4) finds the seventh element.
const ToolbarButtonState& MenuModel::Button(int index) const {
  for (const auto& b : buttons_)
    if (b.index == index) return b;
  RaiseError(kErrSubscript);
}
void MenuModel::SetButtonGreyed(int index, bool greyed) {
  const_cast<ToolbarButtonState&>(Button(index)).greyed = greyed;
  Notify(ButtonName(index));
}
void MenuModel::SetButtonTooltip(int index, const std::string& tooltip) {
  const_cast<ToolbarButtonState&>(Button(index)).tooltip = tooltip;
  Notify(ButtonName(index));
}

// Sets the mark before the call, so that it stands even if the listener throws, and a listener
// that calls Reset gets a real one. A setter given the value already held notifies too, so a
// listener that answers each notice with a setter would call itself without end.
void MenuModel::Notify(const std::string& name) {
  changed_ = true;
  if (listener_) listener_(name);
}

// Built on the first call, so code that runs during static initialisation can use it without
// depending on the order in which source files are initialised.
MenuModel& MainMenu() {
  static MenuModel model;
  return model;
}

static StateReset reset_main_menu([] { MainMenu().Reset(); });

}  // namespace velmo
