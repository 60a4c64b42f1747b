/*
 * Drives the codon table editor directly, with no window, and checks its public state: cells, list
 * entries, captions and visibility flags. Open prepares a working collection, edit mode gathers
 * choices in EditStates, and transfername stores them there as a named table. Ok then makes the
 * working collection the program's and the selected table current, while Cancel drops it. The
 * tables, the current table and the file's genetic code are global, so the fixture resets them
 * around each test. Message boxes end up in a recording host, where the tests read their texts.
 */
#include "codonpref/table_editor.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

// Codon numbers start at 1 and count the bases in the order U, C, A, G as 16 * first + 4 * second
// + third + 1. For AGA that is 16 * 2 + 4 * 3 + 2 + 1 = 47. Codon names passed to GetCodonIndex
// are spelled with T instead of U.
constexpr int kUUU = 1, kUCU = 5, kUGA = 15, kAGA = 47, kAGG = 48, kTTC = 2;

class TableEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    // Must follow the reset, so that the standard code is what the editor finds when a test opens
    // it.
    UseCode(1);
  }
  void TearDown() override { ResetProgramState(); }
  // Takes effect for an editor opened afterwards; tests that need another code call it before
  // Open.
  static void UseCode(std::int16_t code) { FileGeneticCode[FileSlot()] = code; }
  // The row is 4 * first base + third base and the column is the second base, with U, C, A, G as 0
  // to 3. CUG is thus row 4 * 1 + 3 = 7, column 0.
  const std::string& Cell(int row, int col) const {
    return editor.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
  }
  [[nodiscard]] std::vector<std::string> Texts() const {
    std::vector<std::string> v;
    for (const auto& m : host.Messages()) v.push_back(m.text);
    return v;
  }
  // Looks at index 0 as well as the codons 1 to 64, so a stray write below the first codon is
  // noticed too.
  static bool AllZero(const CodPrefUnPref& t) {
    for (std::int16_t i = 0; i <= 64; ++i)
      if (t.prefUnPref(i) != 0) return false;
    return true;
  }
  // A user table of the program's collection, as a NEXUS file's block leaves it.
  static void AddProgramTable(const std::string& name, std::int16_t code, std::int16_t codon, std::int16_t state,
                              bool file) {
    Array1<std::int16_t> s(64);
    s[codon] = state;
    CodonPreferenceTables->creatModifyGC(name, s, code, file);
  }

  // Declared before the editor, so it is built first and destroyed last, and outlives the editor.
  RecordingHost host;
  CodonPreferenceTableEditor editor;
};

TEST_F(TableEditorTest, OpeningUnderTheStandardCode) {
  editor.Open();
  EXPECT_EQ(editor.entries,
            (std::vector<std::string>{"Drosophila_melanogaster", "Drosophila_simulans", "Drosophila_pseudoobscura",
                                      "Arabidopsis_thaliana", "Caenorhabditis_elegans", "Saccharomyces_cerevisiae",
                                      "Escherichia_coli", "Bacillus_subtilis"}));
  // The current table is "None", which is not in the list, so the first entry is selected.
  EXPECT_EQ(editor.selected_entry, 0);
  EXPECT_FALSE(editor.export_visible);
  EXPECT_EQ(CodonPreferenceTableEditor::GeneticCodeLabel(), " Nuclear Universal ");
  EXPECT_EQ(editor.legend, CodonPreferenceTableEditor::kOpeningLegend);
  const struct {
    int row, col;
    const char* text;
  } cells[] = {{2, 0, "UUA Leu      "},  {7, 0, "CUG Leu P    "}, {11, 0, "AUG Met -    "}, {2, 2, "UAA Stop *   "},
               {12, 1, "GCU Ala      "}, {1, 0, "UUC Phe P    "}, {15, 3, "GGG Gly      "}};
  // The marks are P for preferred, a minus for the fixed Met codon and a star for stops; blanks
  // mean unpreferred.
  for (const auto& c : cells) EXPECT_EQ(Cell(c.row, c.col), c.text) << c.row << " " << c.col;
  EXPECT_TRUE(host.Messages().empty());
}

TEST_F(TableEditorTest, EditSaveAndOk) {
  editor.Open();
  editor.ToggleEditMode();
  EXPECT_TRUE(editor.EditMode);
  EXPECT_EQ(editor.edit_caption, "Close Edition Mode");
  EXPECT_TRUE(editor.save_visible);
  EXPECT_EQ(editor.legend, CodonPreferenceTableEditor::kEditLegend);
  // The state list opens over UUU, unpreferred in the shown table.
  ASSERT_TRUE(editor.state_list.visible);
  EXPECT_EQ(editor.state_list.entries, (std::vector<std::string>{"UUU Phe P", "UUU Phe ?", "UUU Phe"}));
  EXPECT_EQ(editor.state_list.selected, 2);
  // Choosing writes the state for the codon under the list and closes the list, so another cell
  // must be clicked before the next choice.
  editor.ChooseState(0);
  EXPECT_EQ(Cell(0, 0), "UUU Phe P");
  EXPECT_FALSE(editor.state_list.visible);
  editor.ClickCell(1, 0);  // UUC, preferred
  EXPECT_EQ(editor.state_list.selected, 0);
  editor.ChooseState(1);
  // Codons with a fixed mark do not open the list, so their states cannot be changed by hand.
  editor.ClickCell(11, 0);  // AUG Met -: fixed
  EXPECT_FALSE(editor.state_list.visible);
  editor.ClickCell(2, 2);  // UAA Stop *
  EXPECT_FALSE(editor.state_list.visible);
  // Stored states differ from list positions: entry 0 (P) is stored as 4 and entry 1 (the question
  // mark) as 1.
  EXPECT_EQ(editor.EditStates[kUUU], 4);
  EXPECT_EQ(editor.EditStates[kTTC], 1);

  // Stores EditStates under the name, ends edit mode and selects the new table, which also brings
  // up the export box, unticked at first.
  editor.transfername("my_table");
  EXPECT_FALSE(editor.EditMode);
  EXPECT_EQ(editor.edit_caption, "Edit a New Table");
  EXPECT_EQ(editor.legend, CodonPreferenceTableEditor::kClosingLegend);
  ASSERT_EQ(editor.entries.size(), 9u);
  EXPECT_EQ(editor.entries[8], "my_table");
  EXPECT_EQ(editor.selected_entry, 8);
  EXPECT_TRUE(editor.export_visible);
  EXPECT_FALSE(editor.export_ticked);
  // Once stored, the cell is drawn again in its padded form; while editing it was just "UUU Phe
  // P".
  EXPECT_EQ(Cell(0, 0), "UUU Phe P    ");
  EXPECT_EQ(Cell(1, 0), "UUC Phe ?    ");
  editor.SetExport(true);
  // The program's collection is untouched until OK.
  EXPECT_EQ(CodonPreferenceTables->numGC(), 8);
  // Kept to show that OK installs another collection object instead of changing the old one in
  // place.
  const auto before = CodonPreferenceTables;
  editor.Ok();
  EXPECT_NE(CodonPreferenceTables, before);
  ASSERT_EQ(CodonPreferenceTables->numGC(), 9);
  const CodPrefUnPrefRef saved = CodonPreferenceTables->GiveMeTables(9);
  EXPECT_EQ(CurrentCodonPreferenceTable, saved);
  EXPECT_EQ(saved->name(), "my_table");
  EXPECT_TRUE(saved->File());
  EXPECT_EQ(saved->GC(), 1);
  EXPECT_EQ(saved->prefUnPref(kUUU), 4);
  EXPECT_EQ(saved->prefUnPref(kTTC), 1);
  // The fixed marks are stored with the table: 2 for AUG and 3 for a stop codon.
  EXPECT_EQ(saved->prefUnPref(GetCodonIndex("ATG")), 2);
  EXPECT_EQ(saved->prefUnPref(GetCodonIndex("TGA")), 3);
  EXPECT_EQ(saved->prefUnPref(GetCodonIndex("CTC")), 4);  // copied from Drosophila_melanogaster
}

TEST_F(TableEditorTest, CancelLeavesTablesAndCurrentTable) {
  const auto tables = CodonPreferenceTables;
  const auto current = CurrentCodonPreferenceTable;
  editor.Open();
  editor.ToggleEditMode();
  editor.ChooseState(0);
  editor.transfername("my_table");
  editor.SetExport(true);
  editor.Cancel();
  // Comparing the collection itself as well as its count shows that it was neither replaced nor
  // added to.
  EXPECT_EQ(CodonPreferenceTables, tables);
  EXPECT_EQ(CodonPreferenceTables->numGC(), 8);
  EXPECT_EQ(CurrentCodonPreferenceTable, current);
  EXPECT_EQ(CurrentCodonPreferenceTable->name(), "None");
  // The working collection is released on Cancel, so it must not be used until the editor is
  // opened again.
  EXPECT_FALSE(editor.WorkingTables);
}

TEST_F(TableEditorTest, NothingToSaveEndsEditMode) {
  editor.Open();
  editor.ToggleEditMode();
  // Wipes the states copied from the shown table. The next line puts back the mark 2 for AUG and
  // UGG, which alone does not count as information worth saving.
  editor.EditStates.fill(0);  // only the fixed codons keep a mark
  for (int i : {GetCodonIndex("ATG"), GetCodonIndex("TGG")}) editor.EditStates[static_cast<std::size_t>(i)] = 2;
  editor.transfername("my_table");
  EXPECT_EQ(Texts(), std::vector<std::string>{"There is no information in my_table table. \r\nVelmo did not save it"});
  EXPECT_EQ(host.Messages()[0].icon, MsgIcon::Information);
  EXPECT_FALSE(editor.EditMode);
  // The refused table was not added to the working collection either.
  EXPECT_EQ(editor.WorkingTables->numGC(), 8);
}

TEST_F(TableEditorTest, PreferredLevelsKeepTheirStateUntilChosen) {
  Array1<std::int16_t> s(64);
  // States 5 and 6 are shown as PP and PPP, but the state list has no entries for them.
  s[kUUU] = 5;
  s[kUCU] = 6;
  CodonPreferenceTables->creatModifyGC("levels", s, 1, true);
  // Made current before Open, which then selects it and takes the export tick from its file flag.
  CurrentCodonPreferenceTable = CodonPreferenceTables->GiveMeTables(9);
  editor.Open();
  EXPECT_EQ(editor.selected_entry, 8);
  EXPECT_TRUE(editor.export_visible);
  EXPECT_TRUE(editor.export_ticked);
  EXPECT_EQ(Cell(0, 0), "UUU Phe PP   ");
  EXPECT_EQ(Cell(0, 1), "UCU Ser PPP  ");
  editor.ToggleEditMode();
  // Entry 2 is the blank one, shown here for lack of a matching entry. Opening the list must not
  // write it back, so the state stays 5.
  EXPECT_EQ(editor.state_list.selected, 2);
  EXPECT_EQ(editor.EditStates[kUUU], 5);
  editor.ClickCell(0, 1);
  EXPECT_EQ(editor.state_list.selected, 2);
  EXPECT_EQ(editor.EditStates[kUCU], 6);
  editor.ChooseState(0);
  // A real choice does replace the level: PPP (6) becomes plain P (4).
  EXPECT_EQ(editor.EditStates[kUCU], 4);
  // Another table chosen in edit mode starts the edit from its states.
  editor.SelectTable(0);
  EXPECT_EQ(editor.EditStates[kUUU], 0);
  EXPECT_FALSE(editor.export_visible);
  // Leaving edit mode drops the unsaved choices.
  editor.ToggleEditMode();
  // UUU is blank again because the grid is drawn from Drosophila_melanogaster, the table now
  // selected.
  EXPECT_EQ(Cell(0, 0), "UUU Phe      ");
}

TEST_F(TableEditorTest, CodeWithoutTablesShowsOnlyItsOwnFixedStates) {
  editor.Open();
  // Closes the first editor before the code changes, so the second one opens under code 2 from the
  // start.
  editor.Cancel();
  UseCode(2);
  CodonPreferenceTableEditor second;
  second.Open();
  // Edit mode is entered and left once to show that the missing-tables message is not repeated.
  second.ToggleEditMode();
  second.ToggleEditMode();
  EXPECT_EQ(Texts(), std::vector<std::string>{"There is no any predefined Preferred/Unpreferred Codons Table associated "
                                              "with the mtDNA Mammals Genetic Code!"});
  EXPECT_TRUE(second.entries.empty());
  EXPECT_FALSE(second.export_visible);
  const struct {
    int row, col;
    const char* text;
  } cells[] = {{2, 3, "UGA Trp      "}, {11, 0, "AUG Met      "}, {10, 3, "AGA Stop *   "},
               {2, 2, "UAA Stop *   "}, {3, 3, "UGG Trp      "}};
  for (const auto& c : cells)
    EXPECT_EQ(second.cells[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.col)], c.text) << c.text;
  second.ToggleEditMode();
  second.ClickCell(2, 3);  // UGA is an ordinary codon under code 2
  ASSERT_TRUE(second.state_list.visible);
  second.ChooseState(0);
  second.transfername("t2");
  // The count covers tables of all codes, so the eight built-in ones are included although this
  // editor's list was empty.
  ASSERT_EQ(second.WorkingTables->numGC(), 9);
  const CodPrefUnPrefRef saved = second.WorkingTables->GiveMeTables(9);
  EXPECT_EQ(saved->GC(), 2);
  EXPECT_EQ(saved->prefUnPref(kUGA), 4);
  EXPECT_EQ(saved->prefUnPref(GetCodonIndex("TAA")), 3);
  // AGA and AGG are stops under code 2 and get the stop mark 3, while AUG has no fixed mark and
  // stays 0.
  EXPECT_EQ(saved->prefUnPref(kAGA), 3);
  EXPECT_EQ(saved->prefUnPref(kAGG), 3);
  EXPECT_EQ(saved->prefUnPref(GetCodonIndex("ATG")), 0);
  EXPECT_EQ(Texts().size(), 1u);
  second.Ok();
  EXPECT_EQ(CurrentCodonPreferenceTable->name(), "t2");
  // The new table's states and this code's stop marks must not reach the shared default table.
  EXPECT_TRUE(AllZero(*CodonPreferenceTables->defaultTable()));
}

TEST_F(TableEditorTest, SavingUnderTheNameOfATableOfAnotherCodeReplacesIt) {
  AddProgramTable("mito", 2, kUUU, 4, true);
  editor.Open();
  EXPECT_EQ(editor.entries.size(), 8u);  // "mito" belongs to code 2
  editor.ToggleEditMode();
  editor.ChooseState(1);
  editor.transfername("mito");
  // Still nine, not ten: the name alone identifies a table, so the save overwrites number 9,
  // changes its code from 2 to 1 and thereby brings it into the list.
  ASSERT_EQ(editor.WorkingTables->numGC(), 9);
  EXPECT_EQ(editor.WorkingTables->GiveMeTables(9)->GC(), 1);
  EXPECT_EQ(editor.WorkingTables->GiveMeTables(9)->prefUnPref(kUUU), 1);
  EXPECT_EQ(editor.entries.back(), "mito");
}

class TableFileTest : public TableEditorTest {
 protected:
  // Returns the full path, since the error messages quote it. A file left by an earlier run is
  // overwritten, and binary mode keeps the line ends as given.
  std::string Write(const std::string& name, const std::string& content) {
    const std::filesystem::path dir = std::filesystem::path(VELMO_BUILD_DIR) / "test-output" / "codonpref";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
};

TEST_F(TableFileTest, LoadingATableFile) {
  editor.Open();
  // Fly names no genetic code and is listed under the file's code 1. Mito names its own, so it is
  // stored but not listed: eight tables grow to ten, yet Fly stays the last entry.
  const std::string good = Write("good.vlm",
                                 "BEGIN CODONUSAGE;\nPREFUNPREFCODONS Fly =\n PREF*: TTT;\n"
                                 "PREFUNPREFCODONS GENETICCODE=mtDNA.Mam Mito =\n UNKNOWN: AAA;\nEND;\n");
  EXPECT_TRUE(editor.LoadTableFile(good));
  EXPECT_TRUE(host.Messages().empty());
  EXPECT_EQ(editor.WorkingTables->numGC(), 10);
  EXPECT_EQ(editor.entries.back(), "Fly");  // "Mito" is of code 2

  // The fault sits on the fourth line, after a complete table, so the reader has already accepted
  // "Late" when it fails.
  const std::string bad = Write("bad.vlm", "BEGIN CODONUSAGE;\nPREFUNPREFCODONS Late =\n PREF*: TTT;\nbad line\n");
  EXPECT_FALSE(editor.LoadTableFile(bad));
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Parser error in # 4",
                         "        Data File Error !\r\n\r\nInput data file: " + bad + "\r\rBad or unknown file format"}));
  EXPECT_EQ(editor.WorkingTables->numGC(), 10);  // "Late" was read, but a failed read merges nothing

  // Drops the two earlier messages, so the next comparison sees just the one for the missing file.
  host.Clear();
  // Adding a suffix to a file just written gives a path in an existing folder where only the file
  // itself is absent.
  const std::string missing = Write("x.vlm", "") + ".missing";
  EXPECT_FALSE(editor.LoadTableFile(missing));
  EXPECT_EQ(Texts(), std::vector<std::string>{"Disk not ready. Data file: \r\r" + missing});
}

}  // namespace
}  // namespace velmo
