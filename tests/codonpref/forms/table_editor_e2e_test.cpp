// The codon-preference table editor through the main window (offscreen): Data > Assign Preferred /
// Unpreferred Codons Table..., the table list, the codon grid (golden files in
// tests/data/codonpref/golden/, VELMO_UPDATE_GOLDEN=1 rewrites them), a new table built in edit mode
// and named in the name dialog, OK and Cancel, a file of another genetic code and a NEXUS file
// with a table of its own.
#include <gtest/gtest.h>

#include <string>

#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "platform/text_file.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

class TableEditorEndToEndTest : public test::EndToEndTest {
 protected:
  TableEditorEndToEndTest() : EndToEndTest("codonpref") {}
  void Expect(const ui::ScriptResult& r, const std::string& log) {
    ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path(log));
  }
  // The new table: UUU preferred, UUC unknown, named "my table" as typed.
  [[nodiscard]] static std::string BuildMyTable() {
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
  EXPECT_NE(ReadWholeFile(Path("bacillus.tsv")).find("UUA Leu P"), std::string::npos);
  EXPECT_EQ(CurrentCodonPreferenceTable->name(), "None");
}

TEST_F(TableEditorEndToEndTest, NewTableMadeCurrentByOk) {
  Start();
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
  EXPECT_NE(grid.find("UUU Phe P    "), std::string::npos) << grid;
  EXPECT_NE(grid.find("UUC Phe ?    "), std::string::npos) << grid;
  EXPECT_NE(ReadWholeFile(Path("information.tsv")).find("Preferred Codons Table\tmy_table"), std::string::npos);
  ASSERT_EQ(CodonPreferenceTables->numGC(), 9);
  EXPECT_EQ(CodonPreferenceTables->GiveMeTables(9), CurrentCodonPreferenceTable);
  EXPECT_TRUE(CurrentCodonPreferenceTable->File());
}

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
  std::string script = Open("three.fas") + "menu MenuGCPreferentTable\nclick TBPrefUnPref.Command3\nclick TBPrefUnPref.Command4\n";
  const char* used = "Invalid Name! This name is already used by Velmo. Please enter another name";
  const char* invalid = "Invalid Name, please enter another name";
  const struct {
    const char* name;
    const char* message;
  } refusals[] = {{"UNKNOWN", used},    {"unknown", used},          {"drosophila_simulans", used},
                  {"none", used},       {"Begin", invalid},         {"TAXSET", invalid},
                  {"tokens", invalid},  {"1abc", invalid},          {"_x", invalid},
                  {"CodonUsage", invalid}, {"geneticcode", invalid}, {"PrefUnPrefCodons", invalid}};
  for (const auto& c : refusals)
    script += std::string("set Dialog.Text1 ") + c.name + "\nanswer OK\nclick Dialog.OKButton\nexpect-message " +
              c.message + "\nexpect-value Dialog.Text1 \"\"\n";
  // An empty name; then Enter in the box acts as OK.
  script += std::string("answer OK\nclick Dialog.OKButton\nexpect-message ") + invalid + "\n";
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
  for (std::int16_t i = 1; i <= 64; ++i) EXPECT_EQ(CodonPreferenceTables->defaultTable()->prefUnPref(i), 0) << i;
}

TEST_F(TableEditorEndToEndTest, UserTableOfANexusFile) {
  Start();
  const auto r = Continue(Open("usertable.nex") +
                              "menu MenuGCPreferentTable\n"
                              "save-list TBPrefUnPref.Combo1 " + Path("list.txt") + "\n"
                              "expect-value TBPrefUnPref.Check1 1\n"
                              "click TBPrefUnPref.Check1\n"
                              "click TBPrefUnPref.Command2\n",
                          "nexus.log");
  Expect(r, "nexus.log");
  const std::string list = ReadWholeFile(Path("list.txt"));
  EXPECT_NE(list.find("  Bacillus_subtilis\n* FlyLab\n"), std::string::npos) << list;
  EXPECT_EQ(CurrentCodonPreferenceTable->name(), "FlyLab");
  EXPECT_FALSE(CurrentCodonPreferenceTable->File());
}

}  // namespace
}  // namespace velmo
