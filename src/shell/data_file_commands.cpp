/*
 * Closes, exports and updates the open data file, and saves or prints the output on screen.
 * Exporting and updating take a writer from a table with one slot per format, filled by
 * registration, and hand it to the save road with the paths, texts and checks it needs. Closing
 * asks first, then resets the data model, menus, toolbar and output windows in one run. The output
 * commands choose between the graph window and the other outputs from the active child and the
 * shared open-window flags.
 */
#include "shell/data_file_commands.hpp"

#include <array>

#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "platform/windows.hpp"
#include "shell/commands.hpp"
#include "shell/dialog_table.hpp"
#include "shell/enabling.hpp"
#include "shell/menu_model.hpp"
#include "shell/output_header.hpp"
#include "shell/output_print.hpp"
#include "shell/output_save.hpp"
#include "shell/run_helpers.hpp"
#include "shell/save_road.hpp"

namespace velmo {

std::string OpenDataFilePath;
std::function<void()> ClearMismatchEstimates;

namespace {

// Built on first use, so a registration made while the program's statics are still being set up
// finds the table ready.
std::array<DataFileWriterFn, 5>& Writers() {
  static std::array<DataFileWriterFn, 5> writers;
  return writers;
}

struct ExportFormat {
  const char* initial;
  const char* filter;
  const char* suffix;
};
// The rows stand in export-index order, the same index that selects the writer, so the two must be
// kept in step. It is not the numbering of DataFileFormat: NEXUS is 3 here but 2 in the names of
// the Data Information rows.
const ExportFormat kExportFormats[5] = {
    {"*.fas", "FASTA Format (*.fas)|*.fas|All Files (*.*)|*.*", " FASTA Format"},
    {"*.meg", "MEGA Format (*.meg)|*.meg|All Files (*.*)|*.*", " MEGA Format"},
    {"*.nbr", "NBRF Format (*.nbr; *.pir)|*.nbr;*.pir|All Files (*.*)|*.*", " NBRF Format"},
    {"*.nex", "NEXUS Format (*.nex)|*.nex|All Files (*.*)|*.*", " NEXUS Format"},
    {"*.phy", "PHYLIP Format (*.phy)|*.phy|All Files (*.*)|*.*", " PHYLIP Format"},
};

// The format must be 0 to 4, since it indexes the table unchecked. An empty slot counts as not
// ready.
bool WritersReady(std::int16_t format) { return static_cast<bool>(Writers()[static_cast<std::size_t>(format)]); }

// A NEXUS file its own reader would dispute is not written: the current codon-preference table
// (other than the collection's default) must be of the file's genetic code.
bool NexusAgreesWithTable() {
  if (!CurrentCodonPreferenceTable || !CodonPreferenceTables) return true;
  const auto def = CodonPreferenceTables->defaultTable();
  // The default table is recognised by its name, not by its pointer, and passes with whatever
  // genetic code the file has.
  if (CurrentCodonPreferenceTable->name() == def->name()) return true;
  if (CurrentCodonPreferenceTable->GC() == FileGeneticCode(FileSlot())) return true;
  MsgBox("The current Genetic Code does not agree with that assigned in the Pref-UnPref Table!", MsgButtons::OK,
         MsgIcon::Critical);
  return false;
}

}  // namespace

// A later registration for the same format replaces the earlier one.
void RegisterDataFileWriter(std::int16_t format, DataFileWriterFn writer) {
  Writers()[static_cast<std::size_t>(format)] = std::move(writer);
}
DataFileWriterFn RegisteredDataFileWriter(std::int16_t format) { return Writers()[static_cast<std::size_t>(format)]; }
void UnregisterDataFileWriters() {
  for (auto& w : Writers()) w = nullptr;
}

// Only the path goes back to its start value here; registered writers and the installed hook stay.
static StateReset reset_data_file_commands([] { OpenDataFilePath.clear(); });

void CloseDataFileCommand() {
  MenuModel& menu = MainMenu();
  const std::string question = "Input data file: " + NewLine + menu.Caption("cambio(" + std::to_string(CurrentFileSlot) + ")") +
                               NewLine + kCr + "Close file ? ";
  // Any answer but Yes leaves before the first change, so a refused close alters nothing.
  if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, "Velmo", 2) != MsgResult::Yes) return;
  NexusLastBlockIndex(FileSlot()) = 0;
  ClearRawSequenceArrays();
  ClearSequenceSets();
  ClearDomainSets();
  menu.SetEnabled("leer", true);
  menu.SetVisible("cambio(0)", false);
  menu.SetEnabled("del", false);
  SetExportMenuEnabled(10);
  // Mode 12 greys the items that need a data file and enables recent-file entries 1 to 4 again.
  ActivarMenu(12);
  windows().Unload("mulpop1");
  DataViewOpen = 0;
  OpenDataFileCount = static_cast<std::int16_t>(OpenDataFileCount - 1);
  // State 52 disables saving, printing and the graph item, which mode 12 does not touch.
  SetToolbarState(52);
  UnloadOutputWindows();
  RegionEnd = 0;
  OutputKind = 0;
  ShowAnalysisNameInStatus();
  UpdateMainCaption();
  if (ClearMismatchEstimates) ClearMismatchEstimates();
  // UpdateNexusDataFile builds its question from this caption, so it goes back to the plain
  // wording.
  menu.SetCaption("MenuUpdateNEXUS", "Update NEXUS Data File");
  // With the default table current, NexusAgreesWithTable accepts the next file whatever its
  // genetic code.
  if (CodonPreferenceTables) CurrentCodonPreferenceTable = CodonPreferenceTables->defaultTable();
  OpenDataFilePath.clear();
}

void ExportDataFile(std::int16_t format) {
  if (!WritersReady(format)) return;  // a program without the writers' library
  DialogArgument = 0;
  const ExportFormat& f = kExportFormats[format];
  SaveRequest request;
  // The suffix brings its own leading blank: format 0 ends the title in "As FASTA Format".
  request.dialog = {"Save/Export File:  " + GetDataFileTitle(CurrentFileSlot) + "  As" + f.suffix, f.filter, f.initial};
  request.sequences = NumSequences;
  request.fewer_middle = " sequences. Velmo will generate a Data File with ";
  // Format 3 alone gets this check; the other formats carry no codon table condition from here.
  if (format == 3) request.may_write = NexusAgreesWithTable;
  (void)SaveFile(request, Writers()[static_cast<std::size_t>(format)]);
}

void UpdateNexusDataFile() {
  if (!WritersReady(3)) return;
  DialogArgument = 0;
  // The file that was read, not the first recent entry, which may name another file.
  DataFilePath = OpenDataFilePath;
  if (MsgBox(MainMenu().Caption("MenuUpdateNEXUS") + " ?", MsgButtons::YesNo, MsgIcon::Question, "Velmo", 2) !=
      MsgResult::Yes)
    return;
  // A second question can follow the first Yes, about writing fewer sequences than the file holds.
  // Declining it goes through EndSaving and writes nothing.
  if (ConfirmFewerSequences(NumSequences,
                            " sequences. Velmo will update the " + GetDataFileTitle(CurrentFileSlot) + " Data File with only ",
                            "Careful!" + NewLine))
    (void)SaveToPath(DataFilePath, NexusAgreesWithTable, Writers()[3]);
  else
    EndSaving();
}

void SaveCurrentOutputCommand() {
  const std::string active = shell_hooks.ActiveChild ? shell_hooks.ActiveChild() : "";
  MenuModel& menu = MainMenu();
  // The graph is saved when it is the active window or the only output open, and in both cases
  // graf(2) must be enabled. With a graph and a text output open and the text active, the second
  // branch runs.
  if ((active == "Form8" && menu.Enabled("graf(2)")) ||
      (GraphWindowOpen == 1 && OpenOutputWindowCount == 1 && menu.Enabled("graf(2)"))) {
    OpenDialog("Form8.grabarbmp");
  } else if (TextOutputOpen == 1 || GridOutputOpen == 1 || PolDivOutputOpen == 1 || PermutationOutputOpen == 1) {
    SaveCurrentOutput();
    ShowAnalysisNameInStatus();
  }
}

void PrintOutputCommand() {
  // The flag serves one printout: it is cleared at once, so the next print from the menu asks
  // through the dialog again.
  if (PrintFromToolbar != 0) {
    PrintFromToolbar = 0;
    if (shell_hooks.UseDefaultPrinter) shell_hooks.UseDefaultPrinter();
  } else if (!shell_hooks.PrintDialog || !shell_hooks.PrintDialog()) {
    return;
  }
  MenuModel& menu = MainMenu();
  const std::string active = shell_hooks.ActiveChild ? shell_hooks.ActiveChild() : "";
  // An exception from the graph's print dialog or from the printing itself ends in a message
  // instead of leaving the command.
  try {
    if ((active == "Form8" && menu.Enabled("graf(0)")) ||
        (GraphWindowOpen == 1 && OpenOutputWindowCount == 1 && menu.Enabled("graf(0)"))) {
      OpenDialog("Form8.OptPrint");
    } else if (TextOutputOpen == 1 || GridOutputOpen == 1 || PolDivOutputOpen == 1) {
      PrintCurrentOutput();
      ShowAnalysisNameInStatus();
    }
  } catch (const std::exception&) {
    MsgBox("Printer Error ", MsgButtons::OK, MsgIcon::Exclamation);
  }
}

void PageSetupCommand() {
  if (!shell_hooks.PageSetupDialog) return;
  const int orientation = shell_hooks.PageSetupDialog();
  // A 0 from Cancel, or any value other than 1 and 2, keeps the orientation already set.
  if (orientation == 1 || orientation == 2) PrinterOrientation = static_cast<std::int16_t>(orientation);
}

}  // namespace velmo
