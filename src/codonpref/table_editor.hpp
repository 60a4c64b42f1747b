#pragma once
// The codon-preference table editor without its window: the tables of the open file's genetic
// code in a list, the codon grid of the shown table with its marks, the edit mode in which a copy
// of the shown table's states is changed codon by codon and saved under a new name, the export
// flag of user tables, and OK (the program's collection becomes a copy of the working one and the
// selected table current) or Cancel (nothing changes).
//
// The editor works on its own copy of the program's collection. The grid shows the shown table's
// states with the stop codons and the single-codon amino acids of the shown genetic code marked
// on a copy of those states (never on a table of a collection), so nothing of a table of another
// code survives into the grid or into a table saved from it.
//
// The window (codonpref/forms/) calls one operation per user action and then shows the editor's
// public state; the selections it makes there itself raise no action.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/codon_preference_tables.hpp"

namespace velmo {

class CodonPreferenceTableEditor {
 public:
  static constexpr int kRows = 16;
  static constexpr int kCols = 4;
  static constexpr std::size_t kCellWidth = 13;

  // Opens the editor for the open file: makes the file's code current, copies the program's
  // collection, shows the current table when it belongs to the file's code (else "None") and
  // fills the list, the grid and the legend.
  void Open();
  // The user picks entry `index` of the table list.
  void SelectTable(int index);
  // The export box, ticked or cleared by the user.
  void SetExport(bool ticked);
  // "Create New Table" / "Close Edition Mode" / "Edit a New Table".
  void ToggleEditMode();
  // A click on cell (row, col) of the codon grid.
  void ClickCell(int row, int col);
  // The user's choice of entry 0 ("P"), 1 ("?") or 2 (no mark) of the state list.
  void ChooseState(int entry);
  // Stores the edited states as a table of that name (called by the name dialog with a name it
  // accepted) and leaves edit mode.
  void transfername(const std::string& name);
  // Reads a table file into the working collection; false (after its message) when the file
  // cannot be opened or read. The working collection is unchanged by a failed read.
  bool LoadTableFile(const std::string& path);
  void Ok();
  void Cancel();

  // The label of a cell (codon in U, C, A, G letters, a blank, the amino acid) and its codon index.
  struct CellLabel {
    std::string label;
    int codon = 0;
  };
  [[nodiscard]] static CellLabel CellCodonLabel(int col, int row);
  // The text of the cell of a codon under the current code with the shown table's mark, filled
  // with blanks to 13 characters.
  [[nodiscard]] std::string FormatCodonCell(int first, int second, int third) const;
  // " " + the display name of the file's genetic code + " ".
  [[nodiscard]] static std::string GeneticCodeLabel();
  // The file's genetic code (element 1 of FileGeneticCode).
  [[nodiscard]] static std::int16_t FileCode();

  // The editor's state.
  GCPrefUnPrefRef WorkingTables;
  CodPrefUnPrefRef ShownTable;
  std::string ShownTableName;
  std::int16_t ShownGeneticCode = 1;
  bool EditMode = false;
  std::array<std::int16_t, 65> EditStates{};  // 1..64
  bool NoTableMessagePending = true;

  // What the window shows.
  std::vector<std::string> entries;  // the table list
  int selected_entry = -1;
  bool export_visible = false;
  bool export_ticked = false;
  std::string edit_caption = "Create New Table";
  bool save_visible = false;
  std::string legend;
  std::array<std::array<std::string, kCols>, kRows> cells;
  int current_row = 0;
  int current_col = 0;
  struct StateList {
    bool visible = false;
    int row = 0;
    int col = 0;
    std::vector<std::string> entries;
    int selected = -1;
  } state_list;

  static const char* const kOpeningLegend;
  static const char* const kEditLegend;
  static const char* const kClosingLegend;

 private:
  void FillTableCombo(const GCPrefUnPref& collection);
  void ApplySelection();
  void ShowWithoutTable();
  void MarkShownStates();
  void FillCodonGridLayout();

  std::array<std::int16_t, 65> shown_states_{};
};

}  // namespace velmo
