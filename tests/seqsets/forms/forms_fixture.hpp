#pragma once
// The set dialogs under test: the program's windows started offscreen, the dialogs installed, the
// data of a small file in memory, and three test menu items that run the real commands.
#include <gtest/gtest.h>

#include "platform/ui/main_window.hpp"
#include "platform/ui/script.hpp"
#include "platform/ui/ui_fixture.hpp"
#include "seqsets/forms/seqsets_forms.hpp"
#include "seqsets/seqsets_fixture.hpp"
#include "shell/commands.hpp"

namespace velmo::test {

// One application for the whole test program.
inline ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new ui::testing::QtEnvironment);

inline void AddTestMenus() {
  static const bool added = [] {
    ui::AddMainWindowSetup([](ui::MainWindow&) {
      ui::MenuNamed("MenuFormatData").Add("TestDefineSets", "Define Sequence Sets...");
      ui::MenuNamed("MenuFormatData").Add("TestActivePops", "Include / Exclude Populations...");
      ui::MenuNamed("MenuFormatData").Add("TestIncludeSeqs", "Include / Exclude Sequences...");
      ui::MenuNamed("TestDefineSets").Click = [] { RunCommand("MenuDefinePopulations"); };
      ui::MenuNamed("TestActivePops").Click = [] { RunCommand("MenuActivarPopulations"); };
      ui::MenuNamed("TestIncludeSeqs").Click = [] { RunCommand("MenuIncluirSeqs"); };
    });
    return true;
  }();
  (void)added;
}

class SetFormsTest : public ui::testing::UiTest {
 protected:
  void SetUp() override {
    AddTestMenus();
    ResetProgramState();
    UiTest::SetUp();
    InstallSeqsetsForms();
  }
  // Runs a script and fails the test with its log when a line fails.
  void Run(const std::string& script) {
    const ui::ScriptResult r = ui::RunScript(script, Path("script.log"));
    ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadFile(Path("script.log"));
  }
  [[nodiscard]] std::string Log() const { return ReadFile(Path("script.log")); }
};

// In Define Sequence Sets with sequences 1 to 3 chosen: makes them set "popA" after the name
// "begin" is refused, then sequences 4 to 6 set "popB", and refuses a second "popA".
inline const std::string kDefinePopAAndPopB =
      "click GeneFlowOpt1.Command3\n"
      "set DialogGF.Text1 begin\n"
      "answer OK\n"
      "click DialogGF.OKButton\n"
      "expect-message Invalid name, please enter another name\n"
      "set DialogGF.Text1 popA\n"
      "click DialogGF.OKButton\n"
      "set GeneFlowOpt1.List1 3 | 4 | 5\n"
      "click GeneFlowOpt1.Command1\n"
      "click GeneFlowOpt1.Command3\n"
      "set DialogGF.Text1 popB\n"
      "click DialogGF.OKButton\n"
      "set GeneFlowOpt1.List1 0\n"
      "click GeneFlowOpt1.Command1\n"
      "click GeneFlowOpt1.Command3\n"
      "set DialogGF.Text1 popA\n"
      "answer OK\n"
      "click DialogGF.OKButton\n"
      "expect-message Can not create two Sequence Sets with the same name\n";

// The members of set k of SequenceSets.
inline std::vector<std::int32_t> Members(long k) {
  std::vector<std::int32_t> m;
  for (std::int32_t i = 1; i <= SequenceSets(k).max(); ++i) m.push_back(SequenceSets(k).secuencia(i));
  return m;
}

}  // namespace velmo::test
