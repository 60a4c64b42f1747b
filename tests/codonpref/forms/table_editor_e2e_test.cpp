// The codon-preference table editor through the main window (offscreen): Data > Assign Preferred /
// Unpreferred Codons Table..., the table list, the codon grid (golden files in
// tests/data/codonpref/golden/, VELMO_UPDATE_GOLDEN=1 rewrites them), a new table built in edit mode
// and named in the name dialog, OK and Cancel, a file of another genetic code and a NEXUS file
// with a table of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "codonpref/forms/table_editor_form.hpp"
#include "platform/printer.hpp"
#include "platform/ui/dialogs.hpp"
#include "platform/ui/form.hpp"

#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "platform/text_file.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// Each test builds one script as a string of newline-ended commands, has Continue run it, and then
// examines the files the script saved and the program's global tables.
class TableEditorEndToEndTest : public test::EndToEndTest {
 protected:
  TableEditorEndToEndTest() : EndToEndTest("codonpref") {}
  // ASSERT_TRUE leaves only this helper when the script fails, so the calling test still runs its
  // later checks. The run's log is added to the failure text to show how far the script got.
  void Expect(const ui::ScriptResult& r, const std::string& log) {
    ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path(log));
  }
  // The new table: UUU preferred, UUC unknown, named "my table" as typed.
  [[nodiscard]] static std::string BuildMyTable() {
    // Entering edit mode opens the state list over UUU, so the first Combo2 choice needs no grid
    // click. Entry 0 is P and entry 1 is the question mark; the click on row 1, column 0 moves the
    // list to UUC before the second choice. Saving ends edit mode, which is why the Command3
    // caption changes back. The typed blank comes out as an underscore in Combo1.
    return "click TBPrefUnPref.Command3\n"
           "expect-caption TBPrefUnPref.Command3 \"Close Edition Mode\"\n"
           "set TBPrefUnPref.Combo2 0\n"
           "click TBPrefUnPref.Grid1 1 0\n"
           "set TBPrefUnPref.Combo2 1\n"
           "click TBPrefUnPref.Command4\n"
           "check-text Dialog\n"
           "set Dialog.Text1 my table\n"
           "click Dialog.OKButton\n"
           "expect-caption TBPrefUnPref.Command3 \"Edit a New Table\"\n"
           "expect-value TBPrefUnPref.Combo1 my_table\n";
  }
};

TEST_F(TableEditorEndToEndTest, BuiltInTablesUnderTheStandardCode) {
  Start();
  // The first three saves show the form as it opens, before another table is chosen. The Combo2
  // list is saved while edit mode is on and before any cell is clicked, so it holds the states for
  // UUU. The form is then closed with Command1, the cancel button.
  const auto r = Continue(Open("three.fas") +
                              "menu MenuGCPreferentTable\n"
                              "expect-caption TBPrefUnPref \"Pref-UnPref Table for: three.fas\"\n"
                              "expect-caption TBPrefUnPref.Label3 \" Nuclear Universal \"\n"
                              "expect-value TBPrefUnPref.Combo1 Drosophila_melanogaster\n"
                              "save-list TBPrefUnPref.Combo1 " + Path("list.txt") + "\n"
                              "save-grid TBPrefUnPref.Grid1 " + Path("grid.tsv") + "\n"
                              "save-text TBPrefUnPref.Label4 " + Path("legend.txt") + "\n"
                              "check-text TBPrefUnPref\n"
                              "set TBPrefUnPref.Combo1 Bacillus_subtilis\n"
                              "save-grid TBPrefUnPref.Grid1 " + Path("bacillus.tsv") + "\n"
                              "click TBPrefUnPref.Command3\n"
                              "check-text TBPrefUnPref\n"
                              "save-text TBPrefUnPref.Label4 " + Path("edit_legend.txt") + "\n"
                              "save-list TBPrefUnPref.Combo2 " + Path("states.txt") + "\n"
                              "click TBPrefUnPref.Command1\n",
                          "builtin.log");
  Expect(r, "builtin.log");
  ExpectGolden(Path("list.txt"), "builtin_list.txt");
  ExpectGolden(Path("grid.tsv"), "drosophila_melanogaster.tsv");
  ExpectGolden(Path("legend.txt"), "opening_legend.txt");
  ExpectGolden(Path("edit_legend.txt"), "edit_legend.txt");
  ExpectGolden(Path("states.txt"), "uuu_states.txt");
  // UUA carries no mark in the Drosophila_melanogaster table, so finding it preferred here proves
  // that choosing another entry redrew the grid.
  EXPECT_NE(ReadWholeFile(Path("bacillus.tsv")).find("UUA Leu P"), std::string::npos);
  // Looking at tables, and even entering edit mode, does not change the current table when the
  // form is left by Command1.
  EXPECT_EQ(CurrentCodonPreferenceTable->name(), "None");
}

TEST_F(TableEditorEndToEndTest, NewTableMadeCurrentByOk) {
  Start();
  // Check1 is ticked after the save, because the tick belongs to the table then selected. Command2
  // is OK, and the information window is opened afterwards to see the new current table from
  // another form.
  const auto r = Continue(Open("three.fas") + "menu MenuGCPreferentTable\n" + BuildMyTable() +
                              "save-grid TBPrefUnPref.Grid1 " + Path("grid.tsv") + "\n"
                              "click TBPrefUnPref.Check1\n"
                              "expect-value TBPrefUnPref.Check1 1\n"
                              "check-text TBPrefUnPref\n"
                              "click TBPrefUnPref.Command2\n"
                              "menu DataInformacion\n"
                              "save-grid Form1.Grid1 " + Path("information.tsv") + "\n"
                              "click Form1.Command1\n",
                          "ok.log");
  Expect(r, "ok.log");
  const std::string grid = ReadWholeFile(Path("grid.tsv"));
  // The trailing blanks matter: a cell drawn from a stored table is padded to 13 characters, here
  // 9 of text and 4 blanks. A match therefore shows the saved table, not the shorter text a cell
  // gets while a state is being chosen.
  EXPECT_NE(grid.find("UUU Phe P    "), std::string::npos) << grid;
  EXPECT_NE(grid.find("UUC Phe ?    "), std::string::npos) << grid;
  EXPECT_NE(ReadWholeFile(Path("information.tsv")).find("Preferred Codons Table\tmy_table"), std::string::npos);
  // Eight built-in tables plus the new one make nine, and tables are numbered from 1, so the new
  // one is number 9. The count is asserted first because the next line asks for that number.
  ASSERT_EQ(CodonPreferenceTables->numGC(), 9);
  EXPECT_EQ(CodonPreferenceTables->GiveMeTables(9), CurrentCodonPreferenceTable);
  // The tick in Check1 reaches the table's File() flag through OK.
  EXPECT_TRUE(CurrentCodonPreferenceTable->File());
}

// The table is named, stored and ticked exactly as for OK, so the closing button is what makes the
// outcome differ.
TEST_F(TableEditorEndToEndTest, CancelKeepsTablesAndCurrentTable) {
  Start();
  const auto r = Continue(Open("three.fas") + "menu MenuGCPreferentTable\n" + BuildMyTable() +
                              "click TBPrefUnPref.Check1\n"
                              "click TBPrefUnPref.Command1\n",
                          "cancel.log");
  Expect(r, "cancel.log");
  EXPECT_EQ(CodonPreferenceTables->numGC(), 8);
  EXPECT_EQ(CurrentCodonPreferenceTable->name(), "None");
}

TEST_F(TableEditorEndToEndTest, NameRefusalsAndNothingToSave) {
  // The name dialog is opened once and serves the whole sequence below, since a refused name
  // leaves it open for another try.
  std::string script = Open("three.fas") + "menu MenuGCPreferentTable\nclick TBPrefUnPref.Command3\nclick TBPrefUnPref.Command4\n";
  const char* used = "Invalid Name! This name is already used by Velmo. Please enter another name";
  const char* invalid = "Invalid Name, please enter another name";
  // The first four names collide with a name in use whatever their case: "drosophila_simulans"
  // matches the built-in Drosophila_simulans. The others get the second message, among them names
  // that start with a digit or an underscore.
  const struct {
    const char* name;
    const char* message;
  } refusals[] = {{"UNKNOWN", used},    {"unknown", used},          {"drosophila_simulans", used},
                  {"none", used},       {"Begin", invalid},         {"TAXSET", invalid},
                  {"tokens", invalid},  {"1abc", invalid},          {"_x", invalid},
                  {"CodonUsage", invalid}, {"geneticcode", invalid}, {"PrefUnPrefCodons", invalid}};
  // The answer is queued before the click, because the message box opens while the click is being
  // handled. The box must be empty after each refusal, so one name cannot run into the next.
  for (const auto& c : refusals)
    script += std::string("set Dialog.Text1 ") + c.name + "\nanswer OK\nclick Dialog.OKButton\nexpect-message " +
              c.message + "\nexpect-value Dialog.Text1 \"\"\n";
  // An empty name; then Enter in the box acts as OK.
  script.append("answer OK\nclick Dialog.OKButton\nexpect-message ").append(invalid).append("\n");
  // The shown table saved unchanged has P codons: a copy is stored. A copy of a table with only
  // fixed marks is refused, and edit mode ends either way.
  script += "set Dialog.Text1 a1\nkey Dialog.Text1 13\n"
            "expect-value TBPrefUnPref.Combo1 a1\n"
            "click TBPrefUnPref.Command1\n";
  Start();
  const auto r = Continue(script, "names.log");
  Expect(r, "names.log");
}

TEST_F(TableEditorEndToEndTest, FileOfAnotherCodeHasNoTables) {
  Start();
  // The answer stands before the menu command because the message appears while the form opens.
  // Later, only_fixed is saved without a state having been chosen, so it is refused, and the OK
  // that follows has no new table to make current.
  const auto r = Continue(Open("mito.nex") +
                              "answer OK\n"
                              "menu MenuGCPreferentTable\n"
                              "expect-message There is no any predefined Preferred/Unpreferred Codons Table associated "
                              "with the mtDNA Mammals Genetic Code!\n"
                              "expect-caption TBPrefUnPref.Label3 \" mtDNA Mammals \"\n"
                              "save-list TBPrefUnPref.Combo1 " + Path("list.txt") + "\n"
                              "save-grid TBPrefUnPref.Grid1 " + Path("grid.tsv") + "\n"
                              // No box again when edit mode is entered and left.
                              "click TBPrefUnPref.Command3\n"
                              "click TBPrefUnPref.Command4\n"
                              "set Dialog.Text1 only_fixed\n"
                              "answer OK\n"
                              "click Dialog.OKButton\n"
                              "expect-message \"There is no information in only_fixed table. \\r\\nVelmo did not save it\"\n"
                              "expect-caption TBPrefUnPref.Command3 \"Edit a New Table\"\n"
                              "click TBPrefUnPref.Command2\n",
                          "mito.log");
  Expect(r, "mito.log");
  EXPECT_EQ(ReadWholeFile(Path("list.txt")), "");
  ExpectGolden(Path("grid.tsv"), "mtdna_mammals.tsv");
  EXPECT_EQ(CurrentCodonPreferenceTable->name(), "None");
  // The grid shows stop marks for this code, yet the default table must stay at 0 for codons 1 to
  // 64: marks drawn for display may not leak into the shared table.
  for (std::int16_t i = 1; i <= 64; ++i) EXPECT_EQ(CodonPreferenceTables->defaultTable()->prefUnPref(i), 0) << i;
}

TEST_F(TableEditorEndToEndTest, UserTableOfANexusFile) {
  Start();
  // Check1 is already 1 on opening because the file's own table is selected and has its File()
  // flag set. The click clears it before OK.
  const auto r = Continue(Open("usertable.nex") +
                              "menu MenuGCPreferentTable\n"
                              "save-list TBPrefUnPref.Combo1 " + Path("list.txt") + "\n"
                              "expect-value TBPrefUnPref.Check1 1\n"
                              "click TBPrefUnPref.Check1\n"
                              "click TBPrefUnPref.Command2\n",
                          "nexus.log");
  Expect(r, "nexus.log");
  const std::string list = ReadWholeFile(Path("list.txt"));
  // The star marks the selected entry and two blanks the others, so this text checks both the
  // order, directly after the last built-in table, and the selection.
  EXPECT_NE(list.find("  Bacillus_subtilis\n* FlyLab\n"), std::string::npos) << list;
  EXPECT_EQ(CurrentCodonPreferenceTable->name(), "FlyLab");
  // OK also carries a cleared tick back to the table, not just a set one.
  EXPECT_FALSE(CurrentCodonPreferenceTable->File());
}

// The hidden "Load Table from File" button's handler, in-process with the file dialog answered.
struct TableFileAnswers final : ui::DialogAnswers {
  // Keeps the text and answers OK at once, so the handler runs on without a window and the
  // messages can be checked in order.
  MsgResult Message(const MessageRequest& r) override {
    messages.push_back(r.text);
    return MsgResult::OK;
  }
  // Stores the request for the title and filter checks. It returns a path each time, so the
  // cancelled dialog, which would be an empty optional, is not played here.
  std::optional<std::string> File(const ui::FileDialogRequest& r) override {
    request = r;
    return path;
  }
  ui::PrintAnswer Print() override { return {true, ""}; }
  std::optional<PageOrientation> PageSetup(PageOrientation) override { return std::nullopt; }
  std::string path;
  ui::FileDialogRequest request;
  std::vector<std::string> messages;
};

TEST_F(TableEditorEndToEndTest, LoadTableFromFileHandler) {
  Start();
  const auto r = Continue(Open("three.fas"), "load.log");
  Expect(r, "load.log");
  const std::string good = Path("fly.vlm"), bad = Path("bad.vlm");
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the handler reads it. Binary mode keeps the line ends as written.
  std::ofstream(good, std::ios::binary) << "BEGIN CODONUSAGE;\r\nPREFUNPREFCODONS FileFly =\r\n PREF*: TTT;\r\nEND;\r\n";
  // The second line is no valid table header, which is where the parser error number 2 below comes
  // from.
  std::ofstream(bad, std::ios::binary) << "BEGIN CODONUSAGE;\r\nnot a header\r\n";
  TableFileAnswers answers;
  // The previous answers are kept so that they can be put back, as the object installed next is a
  // local of this test.
  ui::DialogAnswers* previous = ui::InstalledDialogAnswers();
  ui::InstallDialogAnswers(&answers);
  TBPrefUnPref& editor = ui::The<TBPrefUnPref>();
  EXPECT_FALSE(editor.Command5.Visible());
  EXPECT_FALSE(editor.Command5.Enabled());
  answers.path = good;
  // The button is hidden and disabled, so the handler is called directly instead of through a
  // click.
  editor.LoadTableFromFile();
  EXPECT_EQ(answers.request.title, "Open Data File");
  EXPECT_EQ(answers.request.filter, "VELMO Format (*.vlm)|*.vlm|All Files (*.*)|*.*");
  EXPECT_TRUE(answers.messages.empty());
  EXPECT_EQ(editor.Combo1.List(editor.Combo1.ListCount() - 1), "FileFly");
  answers.path = bad;
  editor.LoadTableFromFile();
  // Both messages come from the bad file, since the list was still empty after the good one.
  ASSERT_EQ(answers.messages.size(), 2u);
  EXPECT_EQ(answers.messages[0], "Parser error in # 2");
  // A result of 0 from rfind with start 0 means the message begins with this text; the rest is
  // left unchecked.
  EXPECT_EQ(answers.messages[1].rfind("        Data File Error !", 0), 0u);
  // Eight built-in tables and FileFly; the bad file adds nothing.
  EXPECT_EQ(editor.Editor().WorkingTables->numGC(), 9);
  editor.Command1.Click();
  ui::InstallDialogAnswers(previous);
  // Loading went into the editor's working collection, so after Command1 the program's own
  // collection still has its eight tables.
  EXPECT_EQ(CodonPreferenceTables->numGC(), 8);
}

}  // namespace
}  // namespace velmo
