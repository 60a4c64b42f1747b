/*
 * Ties each menu item name to the code that runs it, with the checks an analysis needs before its
 * dialog opens. RunCommand looks the name up in a table built on first use, and ToolbarClick
 * translates a button to a menu item and goes the same way. Handlers talk to checks and dialogs
 * through shared globals: AnalysisCode and DialogArgument carry the choice in, while
 * InputRejected, AnalysisFailed and RunOutcome carry results back. The choice must therefore be
 * set before OpenDialog is called.
 */
#include "shell/commands.hpp"

#include <filesystem>
#include <map>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/paths.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "platform/windows.hpp"
#include "shell/data_file_commands.hpp"
#include "shell/data_information.hpp"
#include "shell/dialog_table.hpp"
#include "shell/display_names.hpp"
#include "shell/enabling.hpp"
#include "shell/guards.hpp"
#include "shell/main_exit.hpp"
#include "shell/menu_model.hpp"
#include "shell/open_road.hpp"
#include "shell/recent_files.hpp"
#include "shell/run_helpers.hpp"
#include "shell/session_log.hpp"
#include "shell/set_counters.hpp"
#include "shell/splash.hpp"

namespace velmo {

// Entry k belongs to sequence k and entry 0 to none; DefineSequenceSets refills the list before
// its dialog opens.
std::vector<std::string> DefPopDisplayNames;
ShellHooks shell_hooks;
static StateReset reset_commands([] { DefPopDisplayNames.clear(); });

namespace {

using Handler = std::function<void()>;


// --- Single-set analyses (Form9) ---
void SingleSet(std::int16_t code) {
  AnalysisCode = code;
  if (code == 5 || code == 11)
    CheckAtLeastFourSequences();
  else
    CheckMoreThanOneSequence();
  // The checks answer through this flag; it is cleared on refusal so that the next command does
  // not start with an old one.
  if (InputRejected == 1) {
    InputRejected = 0;
    return;
  }
  OpenDialog("Form9");
}

void PolymorphicSites() {
  AnalysisCode = 1;
  OpenDialog("Form9");
  AnalysisCode = 0;
}

void CodonUsage() {
  AnalysisCode = 23;
  if (MensajeNoCodingRegionDefined() == 1) return;
  // Set again so that the dialog finds 23 whatever the check did to the code.
  AnalysisCode = 23;
  OpenDialog("Form9");
}

// The notice shown when the data file has no protein-coding region; false on Cancel.
bool CodingNotice(bool with_file_name) {
  if (FileCodingRegionsDefined(FileSlot()) >= 1) return true;
  std::string text = "No Protein Coding region defined. All sites will be considered as noncoding positions.";
  if (with_file_name) text = "Input data file: " + DataFileShortName + kCr + kCr + text;
  return MsgBox(text, MsgButtons::OKCancel, MsgIcon::Exclamation) == MsgResult::OK;
}

void Synonymous() {
  AnalysisCode = 8;
  CheckMoreThanOneSequence();
  if (InputRejected == 1) {
    InputRejected = 0;
    return;
  }
  if (!CodingNotice(true)) return;
  OpenDialog("Form9");
}

// --- Two-set analyses (Form11b) ---
void TwoSet(std::int16_t code) {
  // Asked before AnalysisCode is set, so Cancel leaves the earlier code in place.
  if ((code == 1016 || code == 1017 || code == 1018) && !CodingNotice(false)) return;
  AnalysisCode = code;
  if (code == 1014) {
    if (MensajeNoCodingRegionDefined() == 1) return;
    AnalysisCode = 1014;
  }
  // Codes 1016 and 1017 use the second form of the sequence-set check, the rest the first; 0 lets
  // the dialog open, and the code is cleared either way.
  const std::int16_t refused = (code == 1016 || code == 1017) ? MensajeNoPobsDefined2() : MensajeNoPobsDefined();
  if (refused == 0) OpenDialog("Form11b");
  AnalysisCode = 0;
}

// --- Data-file generators (Form9b) ---
void Generator(std::int16_t code) {
  AnalysisCode = code;
  // Codes 20, 21 and 30 go through the sequence-count check, 25, 26 and 1026 through the
  // coding-region check; the others, such as 22, go straight to the dialog.
  if (code == 20 || code == 21 || code == 30) {
    CheckMoreThanOneSequence();
    if (InputRejected == 1) {
      InputRejected = 0;
      return;
    }
  } else if (code == 25 || code == 26 || code == 1026) {
    if (code != 25) InputRejected = 0;
    if (MensajeNoCodingRegionDefined() == 1) return;
    AnalysisCode = code;
  }
  if (!OpenDialog("Form9b")) RunOutcome = 2;  // no dialog yet: as after its Cancel
  SetBusyIndicator(0);
  // The title and the output windows are updated only after a run that neither failed nor was
  // cancelled (2).
  if (AnalysisFailed == 0 && RunOutcome != 2) {
    if (shell_hooks.SetTextOutputTitle && OutputKind >= 0 && OutputKind <= AnalysisTitles.Upper())
      shell_hooks.SetTextOutputTitle(AnalysisTitles(OutputKind));
    TrackOutputWindows(0);
  }
  ShowAnalysisNameInStatus();
  AnalysisCode = 0;
}

void Settings(std::int16_t code) {
  AnalysisCode = code;
  OpenDialog("Form17");
  AnalysisCode = 0;
}

void DefineSequenceSets() {
  const long n = FileNumSequences;
  // One slot more than there are sequences, so 3 sequences give slots 0 to 3; a negative count
  // leaves only slot 0.
  DefPopDisplayNames.assign(static_cast<std::size_t>(n < 0 ? 1 : n + 1), "");
  for (long k = 1; k <= n && k <= FileSequenceNames.Upper(); ++k)
    DefPopDisplayNames[static_cast<std::size_t>(k)] = FileSequenceNames(k).str();
  MakeDisplayNamesDistinct(DefPopDisplayNames);
  const long before = SequenceSets.Upper() < 0 ? 0 : SequenceSets.Upper();
  Array1<std::int16_t> flags(before);
  // Sets with fewer than 2 members are marked before the dialog, because afterwards their earlier
  // size can no longer be told.
  for (long k = 1; k <= before; ++k) flags(k) = SequenceSets(k).max() < 2 ? 1 : 0;
  OpenDialog("dlgDefPop");
  const long after = SequenceSets.Upper() < 0 ? 0 : SequenceSets.Upper();
  // Sets added in the dialog go to the end, so the marks kept for the old indexes still fit: with
  // 2 sets before and 3 after, marks 1 and 2 are unchanged.
  flags.ReDimPreserve(after);
  ActivateFlaggedSets(flags);
  // Deactivation comes second so that it has the last word over sets just switched on.
  DeactivateSingleSequenceSets();
}

void GeneFlow() {
  AnalysisCode = 28;
  if (MensajeNoPobsDefined() == 1) {
    AnalysisCode = 0;
    return;
  }
  const std::int16_t b = CountActiveSetsWithMoreIncludedThan(1);
  const std::int16_t c = CountInactiveMultiSequenceSets();
  std::string refusal;
  // Together the two tests ask for b + c of at least 2: b 0 with c 1 is refused, b 1 with c 1 goes
  // on, and b of 2 or more passes whatever c is.
  if (c < 2 && b == 0)
    refusal = "There are 0 active populations with included sequences. Can't compute the Gene Flow between/among "
              "populations.";
  else if (c < 1 && b == 1)
    refusal = "There is only 1 active populations with included sequences. Can't compute the Gene Flow "
              "between/among populations.";
  if (!refusal.empty()) {
    MsgBox(DataFileShortName + NewLine + refusal, MsgButtons::OK, MsgIcon::Information);
    return;
  }
  // Hands the dialog the count of active sets; it is cleared afterwards so that a later dialog
  // does not take it for its own.
  DialogArgument = b;
  OpenDialog("Form9c");
  DialogArgument = 0;
  DeactivateSingleSequenceSets();
  AnalysisCode = 0;
}

void PrefUnpref() {
  AnalysisCode = 1029;
  if (MensajeNoCodingRegionDefined() == 1) return;
  AnalysisCode = 1029;
  if (MensajeNoPrefUnPrefTablaDefined() == 1) return;
  if (MensajeNoPobsDefined() == 1) {
    AnalysisCode = 0;
    return;
  }
  const std::int16_t d = CountSetsWithMoreIncludedThan(0);
  if (d == 0 || d == 1) {
    MsgBox(DataFileShortName + NewLine +
               "There are less than 2 populations with included sequences. Can't analyse the data.",
           MsgButtons::OK, MsgIcon::Information);
    return;
  }
  DialogArgument = d;
  OpenDialog("UnPrefPrefOptions");
  AnalysisCode = 0;
}

void MutationalInput() {
  AnalysisCode = 1031;
  // Cleared first so that a refused check does not leave an older count behind.
  DialogArgument = 0;
  if (MensajeNoPobsDefined2() == 0) {
    DialogArgument = CountSetsWithMoreIncludedThan(0);
    OpenDialog("UnPrefPrefOptions");
  }
  AnalysisCode = 0;
}

// A code of 0 marks a tool without an analysis code; this function then leaves AnalysisCode
// untouched before and after the dialog.
void ToolDialog(const std::string& dialog, std::int16_t code) {
  HideSplashPanel();
  if (code != 0) AnalysisCode = code;
  OpenDialog(dialog);
  if (code != 0) AnalysisCode = 0;
}

void Graphs() {
  // The window is counted once: choosing the command again while the flag is 1 opens Form8 without
  // raising the count.
  if (GraphWindowOpen == 0) {
    GraphWindowOpen = 1;
    OpenOutputWindowCount = static_cast<std::int16_t>(OpenOutputWindowCount + 1);
  }
  OpenDialog("Form8");
  windows().RestoreNormal("Form8");
}

void OpenFromMenu() {
  // fActualizaCFA runs only when fbLeer1 returns true; it gets the path and 0 here, but an empty
  // path and the list position in OpenRecent.
  if (fbLeer1(0)) fActualizaCFA(DataFilePath, 0);
}

void OpenRecent(int i) {
  // Recent files obey the state of the open command, so they cannot be used while it is disabled.
  if (!MainMenu().Enabled("leer")) return;
  if (fbLeer1(static_cast<std::int16_t>(i))) fActualizaCFA("", i);
}

void HelpContents() {
  if (!windows().HelpContents())
    MsgBox("Help file not found." + NewLine + NewLine + "The help file must be in the Velmo folder.", MsgButtons::OK,
           MsgIcon::Exclamation);
}

void Browse(const std::string& address) {
  // An empty address means the document was not found; it gives the same message without trying to
  // open anything.
  if (address.empty() || !windows().OpenAddress(address)) MsgBox("Browser Error", MsgButtons::OK, MsgIcon::Exclamation);
}

// Keys are exact menu item names, with the index in parentheses for numbered items, as in
// export(3). The lambdas hold copies of the loop values, since they run after the loops have
// ended.
std::map<std::string, Handler> BuildHandlers() {
  std::map<std::string, Handler> h;
  h["f1"] = [] { HideSplashPanel(); };
  h["leer"] = OpenFromMenu;
  for (int i = 1; i <= 4; ++i) h["mnuFicheros(" + std::to_string(i) + ")"] = [i] { OpenRecent(i); };
  h["del"] = CloseDataFileCommand;
  for (int i = 0; i <= 4; ++i) h["export(" + std::to_string(i) + ")"] = [i] { ExportDataFile(static_cast<std::int16_t>(i)); };
  h["export(6)"] = [] {
    DialogArgument = 2;
    RunCommand("MenuHaplotypeDataFile");
    DialogArgument = 0;
  };
  h["MenuUpdateNEXUS"] = UpdateNexusDataFile;
  h["MenuSalvarData"] = [] { OpenDialog("Form2"); };
  h["MenuSendAllOutput"] = OpenSessionLog;
  h["MenuCloseOutput"] = CloseSessionLog;
  h["salvar"] = SaveCurrentOutputCommand;
  h["printout"] = PrintOutputCommand;
  h["PageSetup"] = PageSetupCommand;
  h["salir"] = [] { (void)salida_programa(); };

  h["MenuFormat"] = [] { OpenDialog("Form16"); };
  h["MenuGapsSW"] = [] { Settings(101); };
  h["MenuSSMutations"] = [] { Settings(102); };
  h["MenuGapsSeqSets"] = [] { Settings(103); };
  h["MenuAsignarCodones"] = [] {
    UpdateMainCaption();
    OpenDialog("Form14");
  };
  h["MenuGeneticCode"] = [] { OpenDialog("Form15"); };
  h["MenuGCPreferentTable"] = [] { OpenDialog("TBPrefUnPref"); };
  h["MenuDefinePopulations"] = DefineSequenceSets;
  h["MenuActivarPopulations"] = [] { OpenDialog("dlgActivePop"); };
  h["MenuModificaDataFile"] = [] { Generator(26); };
  h["MenuIncluirSeqs"] = [] { OpenDialog("Include_seqs"); };

  h["grafics"] = Graphs;
  h["DataInformacion"] = DataInformationCommand;
  h["verf1"] = [] {
    host().SetStatusText("Processing Data...");
    OpenDialog("mulpop1");
    windows().RestoreNormal("mulpop1");
    ShowAnalysisNameInStatus();
  };
  h["configuracion"] = [] { OpenDialog("Form4"); };
  for (int i = 1; i <= 8; ++i)
    h["grtipo(" + std::to_string(i) + ")"] = [i] {
      // A letter plus a string joins to text, so item 3 sends T3; without a hook the choice does
      // nothing.
      if (shell_hooks.SendGraphCommand) shell_hooks.SendGraphCommand('T' + std::to_string(i));
    };
  for (int i = 0; i <= 7; ++i)
    h["graf(" + std::to_string(i) + ")"] = [i] {
      if (shell_hooks.SendGraphCommand) shell_hooks.SendGraphCommand('O' + std::to_string(i));
    };

  h["MenuPolisite"] = PolymorphicSites;
  for (auto [item, code] : std::initializer_list<std::pair<const char*, int>>{
           {"MenuDnaPol", 2}, {"MenuDLigamiento", 4}, {"MenuTajimaTest", 5}, {"MenuRecombination", 7},
           {"MenuFuLi", 11}, {"MenuPairwise", 15}, {"MenuIntraData", 24}, {"MenuMultiBlock", 33}})
    h[item] = [code = code] { SingleSet(static_cast<std::int16_t>(code)); };
  h["MenuSynonymous"] = Synonymous;
  h["MenuCodonUsage"] = CodonUsage;
  for (auto [item, code] : std::initializer_list<std::pair<const char*, int>>{
           {"MenuDnaDiverg2", 1003}, {"MenuGeneConversionNew", 1006}, {"MenuHKANew", 1009},
           {"MenuFuLiOutgroupNew", 1012}, {"MenuMcDonadlKreitman2", 1014}, {"MenuPolDivergenceNew", 1016},
           {"MenuDnaFRegionesNew", 1017}, {"MenuDNASlider", 1018}})
    h[item] = [code = code] { TwoSet(static_cast<std::int16_t>(code)); };
  h["MenuGeneFlowNew"] = GeneFlow;
  h["MenuPrefUnprefCodons"] = PrefUnpref;
  h["MenuMutationalInput"] = MutationalInput;
  for (auto [item, code] : std::initializer_list<std::pair<const char*, int>>{
           {"MenuConcatenateDataFiles", 32}, {"MenuHBKtest", 20}, {"MenuModificaDataFile2", 1026},
           {"MenuPolimorphicSitesFile", 21}, {"MenuHaplotypeDataFile", 30}, {"MenuTranslateProteinDataFile", 25},
           {"MenuReverseComplement", 22}, {"MenuGenBank", 27}})
    h[item] = [code = code] { Generator(static_cast<std::int16_t>(code)); };

  h["MenuGeneCoal"] = [] { ToolDialog("frmArbolDLL", 19); };
  h["MenuHKADirecto"] = [] { ToolDialog("Form13", 10); };
  h["MenuDDistributions"] = [] { ToolDialog("Form20", 0); };
  h["MenuIndependence"] = [] { ToolDialog("Form12", 0); };
  h["MenuCalculator"] = [] {
    OpenDialog("Calculator");
    windows().RestoreNormal("Calculator");
  };

  h["cambio(0)"] = UpdateMainCaption;
  h["cambio(1)"] = UpdateMainCaption;
  h["contenido"] = HelpContents;
  h["AyudaBuscar"] = [] { (void)windows().HelpSearch(); };
  h["VelmoBugReports"] = [] { Browse(BugReportAddress()); };
  h["VelmoWebPage"] = [] { Browse(WebPageAddress()); };
  h["cit"] = [] { OpenDialog("Form3"); };
  h["acerca"] = [] { OpenDialog("AcercaDe"); };
  return h;
}

const std::map<std::string, Handler>& Handlers() {
  // A function-local static is built once, at the first call, so the table does not depend on the
  // order in which globals are set up.
  static const std::map<std::string, Handler> handlers = BuildHandlers();
  return handlers;
}

}  // namespace

void RunCommand(const std::string& item) {
  auto it = Handlers().find(item);
  // An unknown name raises an error instead of being ignored. Whether the item is enabled is not
  // tested here; ToolbarClick does that before calling.
  if (it == Handlers().end()) RaiseError(kErrSubscript, "No command " + item);
  it->second();
}

bool HasCommand(const std::string& item) { return Handlers().count(item) != 0; }

void ToolbarClick(int index) {
  const std::string item = MainMenu().Button(index).mirrored;
  if (!MainMenu().Enabled(item)) return;
  // Set after the enabled test, so a disabled button leaves no mark, and before the command, which
  // can then see it.
  if (index == 3) PrintFromToolbar = 1;
  RunCommand(item);
}

std::string DocumentationFolder(const std::string& program_folder) {
  if (program_folder.empty()) return {};
  // The folder beside the program is tried before the installed layout, so a program in /usr/bin
  // leads to /usr/share/doc/velmo when /usr/bin/doc has no README.md.
  for (const char* relative : {"doc", "../share/doc/velmo"}) {
    std::error_code ec;
    const auto folder = std::filesystem::weakly_canonical(std::filesystem::path(program_folder) / relative, ec);
    if (!ec && FileExists((folder / "README.md").string())) return folder.string();
  }
  return {};
}

namespace {
std::string DocumentAddress(const std::string& name) {
  const std::string folder = DocumentationFolder(ExecutableFolder());
  if (folder.empty() || !FileExists(JoinPath(folder, name))) return {};
  return "file://" + JoinPath(folder, name);
}
}  // namespace

std::string WebPageAddress() { return DocumentAddress("README.md"); }
std::string BugReportAddress() { return DocumentAddress("docs/ARCHITECTURE.md"); }

}  // namespace velmo
