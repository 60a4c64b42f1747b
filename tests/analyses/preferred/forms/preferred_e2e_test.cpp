// Preferred and unpreferred synonymous substitutions end to end through the main window
// (offscreen): the menu item and its guards, the options dialog with its refusals, the report in
// the text window and both grids, compared byte for byte with golden files in
// tests/data/analyses/preferred/golden/ (VELMO_UPDATE_GOLDEN=1 rewrites them). The fixtures and
// the counts worked out by hand are in tests/data/analyses/preferred/ (README.md).
#include <gtest/gtest.h>

#include "analyses/preferred/forms/unpref_pref_options.hpp"
#include "data/analysed_sets.hpp"
#include "data/run_state.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/help.hpp"
#include "shell/menu_model.hpp"
#include "shell/mutational_run.hpp"
#include "shell/result_output.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// Builds small command scripts as strings, plays them against the real main window and checks both
// the state left behind and the files the script saved. A typical script opens a data file, picks
// the menu command, changes or checks the options dialog, presses its OK and saves the report and
// two grids. The saved outputs are then compared with golden files of the same base name. Start
// with Continue keeps one program session over several scripts, so a later script can use the data
// file opened earlier. The script log serves as a second source of evidence, showing which windows
// were loaded, shown or hidden.
class PreferredEndToEndTest : public test::EndToEndTest {
 protected:
  PreferredEndToEndTest() : EndToEndTest("analyses/preferred") {}
  // Saves the report and both grids as NAME.txt, NAME_changes.tsv and NAME_frequencies.tsv.
  std::string SaveOutputs(const std::string& name) const {
    // Returns script text only; nothing is saved until a script containing it is played, and it
    // has to come after the click that produces the windows.
    return "save-text Form5.Text1 " + Path(name + ".txt") + "\nsave-grid Form10.Grid1 " + Path(name + "_changes.tsv") +
           "\nsave-grid Form10b.Grid1 " + Path(name + "_frequencies.tsv") + "\n";
  }
  // Reads the files that SaveOutputs named, so the same name must have been used in a script that
  // has already finished. The report has its own comparison, apart from the two grids.
  void ExpectOutputsGolden(const std::string& name) const {
    ExpectReportGolden(Path(name + ".txt"), name + ".txt");
    ExpectGolden(Path(name + "_changes.tsv"), name + "_changes.tsv");
    ExpectGolden(Path(name + "_frequencies.tsv"), name + "_frequencies.tsv");
  }
  static constexpr const char* kMenu = "menu MenuPrefUnprefCodons\n";
  // Where this click raises a message box, the scripts put the answer line before it, since the
  // box opens while the click is still being handled.
  static constexpr const char* kOk = "click UnPrefPrefOptions.Command2\n";
};

// Two runs share one session: first with the dialog's default choices, then with SSCheck1 cleared,
// which leaves the noncoding positions out.
TEST_F(PreferredEndToEndTest, OneOutgroupWithAndWithoutNoncodingPositions) {
  Start();
  // The dialog is checked before OK, while its proposals are still untouched: the region is the
  // whole sequence, 1 to 132, and Combo3 is disabled because the one-outgroup design is selected.
  // The stop codon message is only a warning, as the outputs are saved after it.
  const auto r = Continue(Open("sample.nex") + kMenu +
                              "expect-caption UnPrefPrefOptions \"Preferred and Unpreferred Synonymous Substitutions. "
                              "Options\"\n"
                              "expect-caption UnPrefPrefOptions.Label5 \" Pref/Unpref Table: MyTable \"\n"
                              "expect-caption UnPrefPrefOptions.Text1 1\nexpect-caption UnPrefPrefOptions.Text2 132\n"
                              "expect-value UnPrefPrefOptions.SSOption1 1\nexpect-value UnPrefPrefOptions.SSCheck1 1\n"
                              "expect-enabled UnPrefPrefOptions.SSOption2 1\nexpect-enabled UnPrefPrefOptions.Combo3 0\n"
                              "save-list UnPrefPrefOptions.Combo1 " + Path("sets1.txt") + "\n"
                              "save-list UnPrefPrefOptions.Combo2 " + Path("sets2.txt") + "\n"
                              "save-list UnPrefPrefOptions.Combo3 " + Path("sets3.txt") + "\n"
                              "check-text UnPrefPrefOptions\n"
                              "answer OK\n" + kOk +
                              "expect-message Stop codons have been found in the coding region.\n" +
                              SaveOutputs("one_outgroup") +
                              "expect-enabled salvar 1\nexpect-enabled printout 1\n"
                              "expect-caption zuvodadu.Panel3D2 \"Preferred and Unpreferred Synonymous Substitutions\"\n"
                              "expect-caption zuvodadu.gauge1 \"For Help, press F1\"\n"
                              "expect-caption Form10b \"Pref/Unpref. Changes\"\n"
                              "check-text Form10\ncheck-text Form10b\n",
                          "one.log");
  // A failed script may leave the saved files missing, so the test stops here and prints the log
  // instead of comparing files.
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("one.log"));
  // The three windows are the report and the two grids.
  EXPECT_EQ(OpenOutputWindowCount, 3);
  EXPECT_EQ(OutputKind, 29);
  EXPECT_EQ(OutputHasGrid, 1);
  // The code is back to 0 once the run is over.
  EXPECT_EQ(AnalysisCode, 0);
  EXPECT_FALSE(ui::IsLoaded<UnPrefPrefOptions>());
  // The star marks the selected entry. Each box proposes a different set, the first, second and
  // third in file order, and Combo3 has its proposal even while it is disabled.
  EXPECT_EQ(ReadWholeFile(Path("sets1.txt")),
            "* Sample  (n = 10)\n  Close  (n = 1)\n  Distant  (n = 1)\n  Pair  (n = 2)\n");
  EXPECT_EQ(ReadWholeFile(Path("sets2.txt")),
            "  Sample  (n = 10)\n* Close  (n = 1)\n  Distant  (n = 1)\n  Pair  (n = 2)\n");
  EXPECT_EQ(ReadWholeFile(Path("sets3.txt")),
            "  Sample  (n = 10)\n  Close  (n = 1)\n* Distant  (n = 1)\n  Pair  (n = 2)\n");
  ExpectOutputsGolden("one_outgroup");

  // There is no Open here because the data file of the first script is still loaded.
  const auto coding = Continue(std::string(kMenu) + "set UnPrefPrefOptions.SSCheck1 0\nanswer OK\n" + kOk +
                                   SaveOutputs("coding_only"),
                               "coding.log");
  ASSERT_SCRIPT_OK(coding) << "\n" << ReadWholeFile(Path("coding.log"));
  ExpectOutputsGolden("coding_only");
}

// Selecting SSOption2 must enable the box for the second outgroup at once, before OK is pressed.
TEST_F(PreferredEndToEndTest, CloseAndDistantOutgroups) {
  const auto r = Run(Open("sample.nex") + kMenu +
                         "set UnPrefPrefOptions.SSOption2 1\nexpect-enabled UnPrefPrefOptions.Combo3 1\n"
                         "check-text UnPrefPrefOptions\nanswer OK\n" + kOk + SaveOutputs("two_outgroups") +
                         "check-text Form10\ncheck-text Form10b\n",
                     "two.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("two.log"));
  ExpectOutputsGolden("two_outgroups");
  const std::string freq = ReadWholeFile(Path("two_outgroups_frequencies.tsv"));
  // The sample has ten sequences, so a change carried by all 10 is labelled as fixed rather than
  // given as a plain count.
  EXPECT_NE(freq.find(" 10 (Fixed)"), std::string::npos);
}

// No option in the dialog is set for the genetic code, so the code named in the report has to come
// from the data file.
TEST_F(PreferredEndToEndTest, TheFilesGeneticCodeTranslatesTheCodons) {
  const auto r = Run(Open("sample_mito.nex") + kMenu + "set UnPrefPrefOptions.SSOption2 1\nanswer OK\n" + kOk +
                         SaveOutputs("mito"),
                     "mito.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("mito.log"));
  ExpectOutputsGolden("mito");
  EXPECT_NE(ReadWholeFile(Path("mito.txt")).find(" Genetic Code: mtDNA Mammals"), std::string::npos);
}

// Two data files pass through one session; the first is closed with its question answered Yes
// before the second is opened, so results of the first must not leak into the second.
TEST_F(PreferredEndToEndTest, LargeAndSmallSamplesOfChanges) {
  // With many.nex the two-outgroup option is disabled, and the list for the second outgroup holds
  // a placeholder without a star instead of a set.
  const auto r = Run(Open("many.nex") + kMenu +
                         "expect-enabled UnPrefPrefOptions.SSOption2 0\n"
                         "save-list UnPrefPrefOptions.Combo3 " + Path("distant.txt") + "\n" + kOk +
                         SaveOutputs("many") + "answer Yes\nmenu del\n" + Open("single.nex") + kMenu + kOk +
                         SaveOutputs("single"),
                     "samples.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("samples.log"));
  EXPECT_EQ(ReadWholeFile(Path("distant.txt")), "  No Population Defined\n");
  ExpectOutputsGolden("many");
  ExpectOutputsGolden("single");
  // The larger sample reaches the part of the report that refers to the t-table, while the single
  // change below must leave out the Mann-Whitney text altogether.
  EXPECT_NE(ReadWholeFile(Path("many.txt")).find("(Student's t-table)"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(Path("single.txt")).find("Mann-Whitney"), std::string::npos);
}

// The table is changed from inside the open dialog. The label must follow the choice as soon as
// the editor is accepted, and the run must use the new table rather than the one stored with the
// file.
TEST_F(PreferredEndToEndTest, TheTableButtonOpensTheEditorAndTheRunUsesItsChoice) {
  const auto r = Run(Open("sample.nex") + kMenu + "click UnPrefPrefOptions.Command3\n"
                         "set TBPrefUnPref.Combo1 Drosophila_melanogaster\nclick TBPrefUnPref.Command2\n"
                         "expect-caption UnPrefPrefOptions.Label5 \" Pref/Unpref Table: Drosophila_melanogaster \"\n"
                         "check-text UnPrefPrefOptions\nanswer OK\n" + kOk + SaveOutputs("editor_table"),
                     "editor.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("editor.log"));
  ExpectOutputsGolden("editor_table");
  EXPECT_NE(ReadWholeFile(Path("editor_table.txt")).find("Codons Table: Drosophila_melanogaster\r\n"),
            std::string::npos);
}

TEST_F(PreferredEndToEndTest, RefusalsKeepTheDialogOpen) {
  // The doubled backslashes put the escapes into the script as written characters; real line
  // breaks here would split the script command in two.
  const std::string refused = "Invalid Selection \\r\\n\\r\\n";
  // Values set in the boxes count from 0: 0 is Sample, 1 Close, 2 Distant and 3 Pair. So Combo1 at
  // 1 offers one sequence where two are needed, and Combo2 at 3 offers two where one is allowed.
  // Excluding sequence 11, the first after the ten of Sample, empties Close, which is why choosing
  // it afterwards reports 0 included sequences.
  const auto r = Run(
      Open("sample.nex") + kMenu +
          // An empty box: the whole sequence is proposed again.
          "set UnPrefPrefOptions.Text1 \"\"\nanswer OK\n" + kOk + "expect-message \"" + refused + "Missing data\"\n" +
          "expect-caption UnPrefPrefOptions.Text1 1\nexpect-caption UnPrefPrefOptions.Text2 132\n"
          // Outside the file: the whole sequence again.
          "set UnPrefPrefOptions.Text1 500\nset UnPrefPrefOptions.Text2 400\nanswer OK\n" + kOk +
          "expect-message \"" + refused + "Invalid range!\"\n" +
          "expect-caption UnPrefPrefOptions.Text1 1\nexpect-caption UnPrefPrefOptions.Text2 132\n"
          // Reversed inside the file: the same numbers again.
          "set UnPrefPrefOptions.Text1 90\nset UnPrefPrefOptions.Text2 40\nanswer OK\n" + kOk +
          "expect-message \"" + refused + "Invalid range!\"\n" +
          "expect-caption UnPrefPrefOptions.Text1 90\nexpect-caption UnPrefPrefOptions.Text2 40\n"
          "set UnPrefPrefOptions.Text1 1\nset UnPrefPrefOptions.Text2 132\n"
          // The sets: a refusal proposes the default sets again and keeps the design.
          "set UnPrefPrefOptions.SSOption2 1\n"
          "set UnPrefPrefOptions.Combo1 1\nanswer OK\n" + kOk + "expect-message \"" + refused +
          "Two or more sequences are needed in the intraspecific data.\"\n" +
          "expect-value UnPrefPrefOptions.Combo1 \"Sample  (n = 10)\"\n"
          "expect-value UnPrefPrefOptions.SSOption2 1\nexpect-enabled UnPrefPrefOptions.Combo3 1\n"
          "set UnPrefPrefOptions.Combo2 3\nanswer OK\n" + kOk + "expect-message \"" + refused +
          "Only one sequence must be included in the outgroup.\"\n" +
          "expect-value UnPrefPrefOptions.Combo2 \"Close  (n = 1)\"\n"
          "set UnPrefPrefOptions.Combo3 3\nanswer OK\n" + kOk + "expect-message \"" + refused +
          "Only one sequence must be included in the outgroup.\"\n" +
          // The same one-sequence set as both outgroups passes, and the run goes on.
          "set UnPrefPrefOptions.Combo3 1\nanswer OK\n" + kOk + "expect-caption zuvodadu.Panel3D2 "
          "\"Preferred and Unpreferred Synonymous Substitutions\"\n"
          // An outgroup with no included sequence.
          "menu MenuIncluirSeqs\nclick Include_seqs.check3d1(11)\nclick Include_seqs.Command2\n" + kMenu +
          "set UnPrefPrefOptions.Combo2 1\nanswer OK\n" + kOk + "expect-message \"" + refused +
          "There are 0 included sequences in the outgroup!\"\n"
          "set UnPrefPrefOptions.Combo2 2\nanswer OK\n" + kOk + "expect-caption zuvodadu.Panel3D2 "
          "\"Preferred and Unpreferred Synonymous Substitutions\"\n",
      "refusals.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("refusals.log"));
  // The dialog was shown modally twice and its modal show ended only with the two runs.
  const std::string log = ReadWholeFile(Path("refusals.log"));
  // Counts the places where the text occurs in the log; the search restarts one character after
  // each hit, so it ends when no further hit is found.
  auto count = [&log](const std::string& line) {
    int n = 0;
    for (auto p = log.find(line); p != std::string::npos; p = log.find(line, p + 1)) ++n;
    return n;
  };
  // OK is pressed nine times, seven of them refused, yet only the two menu commands open the
  // dialog. A refusal that closed and reopened it would raise these counts.
  EXPECT_EQ(count("show UnPrefPrefOptions modal"), 2);
  EXPECT_EQ(count("end modal UnPrefPrefOptions"), 2);
  EXPECT_EQ(count("hide UnPrefPrefOptions"), 2);
}

// Each guard is met with its own data file, and the script closes that file before opening the
// next. The question about the missing table is answered both ways: No ends the command, Yes leads
// through the editor to the dialog.
TEST_F(PreferredEndToEndTest, MenuGuards) {
  const auto r = Run(Open("no_coding.nex") + "answer No\n" + kMenu +
                         "expect-message No Protein Coding Region Defined !\n"
                         "answer Yes\nmenu del\n" + Open("no_table.nex") + "answer No\n" + kMenu +
                         "expect-message There is no any Preferred/Unpreferred Codons Table assigned!\n"
                         // Answered Yes, the editor opens; once a table is chosen the dialog follows.
                         "answer Yes\n" + kMenu + "set TBPrefUnPref.Combo1 Drosophila_melanogaster\n"
                         "click TBPrefUnPref.Command2\n"
                         "expect-caption UnPrefPrefOptions.Label5 \" Pref/Unpref Table: Drosophila_melanogaster \"\n"
                         "click UnPrefPrefOptions.Command1\n"
                         "answer Yes\nmenu del\n" + Open("one_set.nex") + "answer No\n" + kMenu +
                         "expect-message Only one Sequence Set (Population) defined !\n"
                         "answer Yes\nmenu del\n" + Open("sample.nex") +
                         "menu MenuIncluirSeqs\nclick Include_seqs.check3d1(11)\nclick Include_seqs.check3d1(12)\n"
                         "click Include_seqs.Command2\nanswer OK\n" + kMenu +
                         "expect-message There are less than 2 populations with included sequences. Can't analyse "
                         "the data.\n",
                     "guards.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("guards.log"));
  // The dialog was open once, after the editor, and was left through Command1 without a run; none
  // of the guards may leave it loaded.
  EXPECT_FALSE(ui::IsLoaded<UnPrefPrefOptions>());
}

// Forces an error after the run has begun, by limiting the rows the grid accepts, and checks that
// the user gets a message and no half-filled output.
TEST_F(PreferredEndToEndTest, AFailureInsideTheWalkClosesTheOutput) {
  // The grid control holds the frequency grid's 10 rows but not the change rows the walk adds.
  ResultGridRowCapacity = 11;
  // Besides the message, the save command must stay disabled and the status line must return to
  // its idle text, as after a normal run.
  const auto r = Run(Open("sample.nex") + kMenu + "answer OK\n" + kOk +
                         "expect-message \"Error analysing Preferred and Unpreferred codons. M29b\"\n"
                         "expect-enabled salvar 0\nexpect-caption zuvodadu.gauge1 \"For Help, press F1\"\n",
                     "failure.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("failure.log"));
  const std::string log = ReadWholeFile(Path("failure.log"));
  // Neither the report nor a grid window was ever loaded. The second search also covers Form10b,
  // whose name begins with the same text.
  EXPECT_EQ(log.find("load Form5"), std::string::npos);
  EXPECT_EQ(log.find("load Form10"), std::string::npos);
}

// The hidden command "Mutational Input..." (code 1031), made visible for the script: the third
// design and the choice of positions, no table button; its OK runs the registered procedure, or
// closes the dialog without a message while none is registered.
TEST_F(PreferredEndToEndTest, MutationalInputVariant) {
  // The program's own procedure is taken away and put back at the end.
  const MutationalPatternRun program = MutationalPatternRunFor() ? *MutationalPatternRunFor() : MutationalPatternRun{};
  // An empty procedure stands for none registered, the first of the two situations tested.
  RegisterMutationalPatternRun({});
  Start();
  // A hidden command could not be chosen from the script, so it is shown before the first script
  // runs.
  MainMenu().SetVisible("MenuMutationalInput", true);
  // Kept as one string because both scripts open the dialog with the same choices. Intraspecific
  // data need no outgroup, so both outgroup boxes must become disabled.
  const std::string open_dialog =
      "menu MenuMutationalInput\n"
      "expect-caption UnPrefPrefOptions \"Mutational Process. Provisional. Options\"\n"
      "expect-caption UnPrefPrefOptions.SSOption3 \"Intraspecific Variation Only\"\n"
      "set UnPrefPrefOptions.SSOption3 1\nexpect-enabled UnPrefPrefOptions.Combo2 0\n"
      "expect-enabled UnPrefPrefOptions.Combo3 0\nset UnPrefPrefOptions.SSOption4(1) 1\n";
  const auto unregistered = Continue(Open("sample.nex") + open_dialog + kOk, "unregistered.log");
  ASSERT_SCRIPT_OK(unregistered) << "\n" << ReadWholeFile(Path("unregistered.log"));
  EXPECT_FALSE(ui::IsLoaded<UnPrefPrefOptions>());
  // The log is searched for any message box, since closing silently is the expected behaviour
  // here.
  EXPECT_EQ(ReadWholeFile(Path("unregistered.log")).find("message ["), std::string::npos);

  // The starting values differ from every expected one, so if the procedure is never called each
  // check below fails instead of passing by accident.
  struct Seen {
    std::int16_t a = -1, b = -1, set1 = -1, set3 = -1;
    bool table_button = true, table_label = true, check = true, positions = false;
    int frame_height = 0, help = 0;
  } seen;
  // Takes a snapshot during the run, when the dialog is still loaded and its controls can be read;
  // after the script they may be gone. The lambda holds a reference to the local seen, so it must
  // not stay registered beyond this test.
  RegisterMutationalPatternRun([&seen] {
    const UnPrefPrefOptions& d = ui::The<UnPrefPrefOptions>();
    seen.a = AnalysisOptionA;
    seen.b = AnalysisOptionB;
    seen.set1 = ChosenSet1;
    seen.set3 = ChosenSet3;
    seen.table_button = d.Command3.Visible();
    seen.table_label = d.Label5.Visible();
    seen.check = d.SSCheck1.Visible();
    seen.positions = d.SSOption4(2).Visible();
    seen.frame_height = d.Frame3D4.Height();
    seen.help = d.help_context;
  });
  const auto run = Continue(open_dialog + kOk, "run.log");
  // Put back before the assertion, which can leave the test early; otherwise the registered lambda
  // would outlive seen.
  RegisterMutationalPatternRun(program);
  ASSERT_SCRIPT_OK(run) << "\n" << ReadWholeFile(Path("run.log"));
  EXPECT_EQ(seen.a, 2);  // coding positions
  EXPECT_EQ(seen.b, 3);  // intraspecific data only
  // Chosen sets are numbered from 1, unlike the box values in the scripts. The third set is still
  // passed on although its box was disabled.
  EXPECT_EQ(seen.set1, 1);
  EXPECT_EQ(seen.set3, 3);
  EXPECT_FALSE(seen.table_button);
  EXPECT_FALSE(seen.table_label);
  EXPECT_FALSE(seen.check);
  EXPECT_TRUE(seen.positions);
  EXPECT_EQ(seen.frame_height, 1500);
  EXPECT_EQ(seen.help, 10031);
  EXPECT_EQ(AnalysisCode, 0);
}

// Ties the help text to the words used in the outputs and on the button, so renaming one of them
// without the other is noticed.
TEST(PreferredHelp, TopicNamesTheDialogTheOutputsAndTheNodes) {
  const ui::HelpTopicText* t = ui::FindHelpTopic(10029);
  // The topic is dereferenced below, so a missing one has to end the test here.
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->title, "Preferred and Unpreferred Synonymous Substitutions");
  for (const char* word : {"node O", "node A", "Pref/Unpref Tables...", "grid window", "second grid"})
    EXPECT_NE(t->body.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace velmo
