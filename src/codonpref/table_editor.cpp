/*
 * Runs the table editor on a private copy of the program's collection, made by Open and handed
 * back by Ok or dropped by Cancel. Each refill of the list picks an entry by the remembered table
 * name, and that choice reloads the shown states, the edit states and the grid text. Clicks and
 * state choices change only EditStates and the text of one cell, until transfername writes the
 * states into the working collection. Open must come first, since the other operations use
 * WorkingTables without testing it, and again after Ok or Cancel, which both reset it.
 */
#include "codonpref/table_editor.hpp"

#include "codon/genetic_code_choice.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/genetic_code_names.hpp"
#include "data/vlm_file.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"

namespace velmo {

const char* const CodonPreferenceTableEditor::kOpeningLegend =
    "     Preference Status:\r\n\r\n         P, Preferred\r\n         ?, Unknown\r\n    none, Unpreferred";
const char* const CodonPreferenceTableEditor::kEditLegend =
    "Click a codon, to change its Preference Status:\r\n         P, Preferred\r\n         ?, Unknown\r\n"
    "    none, Unpreferred";
const char* const CodonPreferenceTableEditor::kClosingLegend =
    "     Preference Status:\r\n\r\n       P, Preferred\r\n       ?, Unknown\r\n  none, Unpreferred";

std::int16_t CodonPreferenceTableEditor::FileCode() { return FileGeneticCode[FileSlot()]; }

std::string CodonPreferenceTableEditor::GeneticCodeLabel() { return " " + GeneticCodeNames(FileCode(), 1) + " "; }

void CodonPreferenceTableEditor::Open() {
  SetGeneticCode(FileCode());
  WorkingTables.reset();
  CodonPreferenceTables->copiar(WorkingTables, true);
  EditMode = false;
  NoTableMessagePending = true;
  EditStates.fill(0);
  // Until the list is filled, the shown table comes from the program's collection; ApplySelection
  // replaces it with the table of the same name from the working copy. The name, code and marks
  // below are set before FillTableCombo because it looks for that name and may fall back on this
  // table.
  ShownTable = CurrentCodonPreferenceTable && CurrentCodonPreferenceTable->GC() == FileCode()
                   ? CurrentCodonPreferenceTable
                   : CodonPreferenceTables->defaultTable();
  ShownTableName = ShownTable->name();
  ShownGeneticCode = FileCode();
  MarkShownStates();
  edit_caption = "Create New Table";
  save_visible = false;
  state_list = {};
  FillTableCombo(*WorkingTables);
  FillCodonGridLayout();
  legend = kOpeningLegend;
}

// Lists the tables of the file's code and selects the one called ShownTableName, or the first
// entry when that name is not in the list. Tables are numbered from 1, entries from 0. Both
// outcomes run MarkShownStates, so every refill also overwrites EditStates.
void CodonPreferenceTableEditor::FillTableCombo(const GCPrefUnPref& collection) {
  entries.clear();
  selected_entry = -1;
  int remembered = -1;
  for (std::int16_t i = 1; i <= collection.numGC(); ++i) {
    const CodPrefUnPrefRef t = collection.GiveMeTables(i);
    if (!t || t->GC() != FileCode()) continue;
    if (t->name() == ShownTableName && remembered < 0) remembered = static_cast<int>(entries.size());
    entries.push_back(t->name());
  }
  if (entries.empty()) {
    // The message appears once per Open; later refills that find no table go straight on without
    // it.
    if (NoTableMessagePending) {
      MsgBox("There is no any predefined Preferred/Unpreferred Codons Table associated with the " +
                 GeneticCodeNames(FileCode(), 1) + " Genetic Code!",
             MsgButtons::OK, MsgIcon::Information, "Velmo");
      NoTableMessagePending = false;
    }
    // This path does not rebuild the grid text, so callers run FillCodonGridLayout after the
    // refill.
    ShowWithoutTable();
    return;
  }
  selected_entry = remembered >= 0 ? remembered : 0;
  ApplySelection();
}

void CodonPreferenceTableEditor::SelectTable(int index) {
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
  selected_entry = index;
  ApplySelection();
}

// Finds the selected table by its name, not by its list position, because the list holds only the
// tables of one code and its indexes do not match those of the collection.
void CodonPreferenceTableEditor::ApplySelection() {
  std::int16_t id = 0;
  CodPrefUnPrefRef found;
  if (WorkingTables->CodPrefUnPref(id, entries[static_cast<std::size_t>(selected_entry)], found, false) == 1) {
    ShownTable = found;
    ShownGeneticCode = found->GC();
    ShownTableName = found->name();
    MarkShownStates();
    export_visible = !EditMode && !WorkingTables->reservedTable(found->name());
    export_ticked = found->File();
  } else {
    ShowWithoutTable();
  }
  // The code is made current before the grid is built, since the cell texts are those of the
  // current code.
  SetGeneticCode(ShownGeneticCode);
  FillCodonGridLayout();
}

// ShownTable is left as it was: the marks are recomputed from that table under the file's code.
void CodonPreferenceTableEditor::ShowWithoutTable() {
  ShownGeneticCode = FileCode();
  MarkShownStates();
  export_visible = false;
}

// Builds the states for the grid on a copy. States 2 and 3 of the table are dropped first, then
// the states the shown code fixes are laid over the rest: a stored 2 becomes 0 unless the code
// fixes that codon, and a stored 4 stays 4 under the same condition. Codons beyond the table's
// upper bound count as 0.
void CodonPreferenceTableEditor::MarkShownStates() {
  const Array1<std::int16_t> states = ShownTable->GetStatesArray();
  const std::array<std::int16_t, 65> fixed = FixedCodonStates(AminoAcidsOfCode(ShownGeneticCode));
  for (std::size_t i = 1; i <= 64; ++i) {
    std::int16_t s = static_cast<long>(i) <= states.Upper() ? states[static_cast<long>(i)] : std::int16_t{0};
    if (s == 2 || s == 3) s = 0;
    if (fixed[i] != 0) s = fixed[i];
    shown_states_[i] = s;
  }
  // Editing starts from what the grid shows, so picking another table during edit mode replaces
  // the choices not yet stored.
  EditStates = shown_states_;
}

// With an empty list, ShownTable can still be the program's own table from Open, so the flag is
// set only when there are entries.
void CodonPreferenceTableEditor::SetExport(bool ticked) {
  export_ticked = ticked;
  if (!entries.empty() && ShownTable) ShownTable->sFile(ticked);
}

// The inverse of the row formula in FillCodonGridLayout: row 6, column 2 gives digits 2, 3, 3, and
// 4 * (2 - 1) + 3 - 1 is row 6 again.
CodonPreferenceTableEditor::CellLabel CodonPreferenceTableEditor::CellCodonLabel(int col, int row) {
  const int first = row / 4 + 1;
  const int second = col + 1;
  const int third = row % 4 + 1;
  return {RTrim(GeneticCodeCellText(first, second, third)), CodonIndexOfDigits(first, second, third)};
}

std::string CodonPreferenceTableEditor::FormatCodonCell(int first, int second, int third) const {
  const int codon = CodonIndexOfDigits(first, second, third);
  std::string text = RTrim(GeneticCodeCellText(first, second, third)) +
                     CodonStateMark(shown_states_[static_cast<std::size_t>(codon)]);
  if (text.size() < kCellWidth) text.resize(kCellWidth, ' ');
  return text;
}

void CodonPreferenceTableEditor::FillCodonGridLayout() {
  for (int first = 1; first <= 4; ++first)
    for (int third = 1; third <= 4; ++third)
      for (int second = 1; second <= 4; ++second)
        cells[static_cast<std::size_t>(4 * (first - 1) + third - 1)][static_cast<std::size_t>(second - 1)] =
            FormatCodonCell(first, second, third);
}

void CodonPreferenceTableEditor::ToggleEditMode() {
  entries.clear();
  selected_entry = -1;
  EditMode = !EditMode;
  if (EditMode) {
    edit_caption = "Close Edition Mode";
    save_visible = true;
    legend = kEditLegend;
    export_visible = false;
  } else {
    edit_caption = "Edit a New Table";
    save_visible = false;
    state_list = {};
    export_visible = true;
    legend = kClosingLegend;
  }
  // The refill comes after the mode switch because ApplySelection reads EditMode to decide whether
  // the export box shows; its result replaces the value set above.
  FillTableCombo(*WorkingTables);
  FillCodonGridLayout();
  // In edit mode this opens the state list on the first cell if that cell can be edited; otherwise
  // it only moves the current cell and empties the list.
  ClickCell(0, 0);
}

void CodonPreferenceTableEditor::ClickCell(int row, int col) {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) return;
  current_row = row;
  current_col = col;
  state_list.entries.clear();
  state_list.selected = -1;
  if (!EditMode) return;
  const std::string& text = cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
  // The mark is read back from the cell's text after its first eight characters; a shorter text
  // counts as unmarked.
  const std::string mark = text.size() > 8 ? Trim(std::string_view(text).substr(8)) : std::string();
  if (mark == "-" || mark == "*") {
    state_list.visible = false;
    return;
  }
  const CellLabel label = CellCodonLabel(col, row);
  state_list.visible = true;
  state_list.row = row;
  state_list.col = col;
  state_list.entries = {label.label + " P", label.label + " ?", label.label};
  state_list.selected = mark == "P" ? 0 : mark == "?" ? 1 : 2;
}

// Entries 0, 1 and 2 store states 4, 1 and 0. shown_states_ is not changed, so the next
// FillCodonGridLayout writes the cell from the shown table again.
void CodonPreferenceTableEditor::ChooseState(int entry) {
  if (!state_list.visible || entry < 0 || entry >= static_cast<int>(state_list.entries.size())) return;
  static constexpr std::int16_t kStates[] = {4, 1, 0};
  const CellLabel label = CellCodonLabel(current_col, current_row);
  EditStates[static_cast<std::size_t>(label.codon)] = kStates[entry];
  cells[static_cast<std::size_t>(current_row)][static_cast<std::size_t>(current_col)] =
      state_list.entries[static_cast<std::size_t>(entry)];
  state_list = {};
}

void CodonPreferenceTableEditor::transfername(const std::string& name) {
  bool informative = false;
  // A table is worth storing when at least one codon has state 1 or a state from 4 up; one with
  // only 0, 2 and 3 is refused with a message.
  for (std::size_t i = 1; i <= 64; ++i) {
    const std::int16_t s = EditStates[i];
    if (s == 1 || s >= 4) informative = true;
  }
  if (!informative) {
    MsgBox("There is no information in " + name + " table. " + NewLine + "Velmo did not save it", MsgButtons::OK,
           MsgIcon::Information, "Velmo");
  } else {
    Array1<std::int16_t> states;
    states.ReDim(64);
    for (long i = 1; i <= 64; ++i) states[i] = EditStates[static_cast<std::size_t>(i)];
    WorkingTables->creatModifyGC(name, states, FileCode(), false);
    EditStates.fill(0);
    // Remembering the new name makes the refill in ToggleEditMode select the stored table. That
    // call must come last, as it overwrites EditStates.
    ShownTableName = name;
  }
  if (EditMode) ToggleEditMode();
}

bool CodonPreferenceTableEditor::LoadTableFile(const std::string& path) {
  VLMFile file;
  if (!file.openFile(path, FileCode())) {
    MsgBox("Disk not ready. Data file: \r\r" + path, MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
    return false;
  }
  const bool ok = file.readAllLines();  // a file that ends inside a table is reported by the reader
  file.closeFile();
  if (!ok) {
    SetBusyIndicator(0);
    MsgBox("        Data File Error !" + NewLine + NewLine + "Input data file: " + path + "\r\rBad or unknown file format",
           MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
    host().SetStatusText("");
    return false;
  }
  // The file's tables reach the working collection only after a complete read, so both failure
  // returns above leave it untouched.
  file.GC()->copiar(WorkingTables, false);
  FillTableCombo(*WorkingTables);
  FillCodonGridLayout();
  return true;
}

void CodonPreferenceTableEditor::Ok() {
  GCPrefUnPrefRef fresh;
  WorkingTables->copiar(fresh, true);
  CodonPreferenceTables = fresh;
  WorkingTables.reset();
  const std::string name =
      selected_entry >= 0 && selected_entry < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(selected_entry)] : "";
  std::int16_t id = 0;
  CodPrefUnPrefRef found;
  // The current table is looked up in the new collection, not in the working one that was just
  // released. With no selection or no match, the current table stays as it was.
  if (!name.empty() && fresh->CodPrefUnPref(id, name, found, false) == 1) CurrentCodonPreferenceTable = found;
}

void CodonPreferenceTableEditor::Cancel() { WorkingTables.reset(); }

}  // namespace velmo
