// The single-set options dialog and the gap settings dialog on the real windows, driven by
// scripts from test menu items that open them as the main window's commands do.
#include "dialogs/forms/form9.hpp"

#include <cstdlib>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/startup_tables.hpp"
#include "dialogs/forms/form17.hpp"
#include "platform/host.hpp"
#include "platform/ui/help.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/menu.hpp"
#include "platform/ui/script.hpp"
#include "platform/ui/ui_fixture.hpp"
#include "platform/windows.hpp"
#include "seqsets/seqsets_fixture.hpp"
#include "shell/dialog_table.hpp"
#include "shell/result_output.hpp"

namespace velmo {
namespace {

[[maybe_unused]] auto* const env = ::testing::AddGlobalTestEnvironment(new ui::testing::QtEnvironment);

// The window services as the main window provides them: hide and unload real forms. The services
// installed before (the main window's, once the program's forms are installed) come back after.
class FormWindows final : public WindowServices {
 public:
  FormWindows() : previous_(&windows()) { InstallWindows(this); }
  ~FormWindows() override { InstallWindows(previous_); }
  void Unload(const std::string& form) override {
    if (ui::Form* f = ui::LoadedForm(form)) f->Unload();
  }
  void Reload(const std::string&) override {}
  void Hide(const std::string& form) override {
    if (ui::Form* f = ui::LoadedForm(form)) f->Hide();
  }
  void Repaint(const std::string&) override {}
  void BringMainToFront() override {}
  void RestoreNormal(const std::string&) override {}
  bool HelpContents() override { return true; }
  bool HelpSearch() override { return true; }
  void HelpQuit() override {}
  bool OpenAddress(const std::string&) override { return true; }
  [[noreturn]] void EndProcess(int) override { std::abort(); }

 private:
  WindowServices* previous_;
};

// What the opening command saw when the dialog returned.
std::vector<int> g_returns;

[[maybe_unused]] const bool menus = [] {
  ui::AddMainWindowSetup([](ui::MainWindow&) {
    const std::pair<const char*, int> items[] = {
        {"MenuTestDnaPol", 2}, {"MenuTestTajima", 5}, {"MenuTestMultiBlock", 33}, {"MenuTestGaps", 103}};
    for (const auto& [name, code] : items) {
      ui::MenuNamed("MenuTools").Add(name, name);
      ui::MenuNamed(name).Click = [code = code] {
        AnalysisCode = static_cast<std::int16_t>(code);
        (void)OpenDialog(code == 103 ? "Form17" : "Form9");
        g_returns.push_back(OutputKind);
      };
    }
  });
  return true;
}();

class Form9Test : public ui::testing::UiTest {
 protected:
  void SetUp() override {
    ui::testing::UiTest::SetUp();
    // The two openers are the program's own: left registered when they were before.
    had_openers_ = DialogRegistered("Form9") && DialogRegistered("Form17");
    RegisterPolymorphismDialogs();
    InitAnalysisNamesAndPrinterFont();
    MinGridRows = 20;
    g_returns.clear();
    // Six sequences of 40 sites with three polymorphic sites; a set of one and one of five.
    std::vector<std::string> rows(6, std::string(40, 'A'));
    for (int s = 0; s < 40; ++s)
      for (auto& r : rows) r[static_cast<std::size_t>(s)] = "ACGT"[s % 4];
    rows[0][4] = 'T';
    rows[1][9] = 'G';
    rows[2][9] = 'G';
    rows[3][19] = 'A';
    test::OpenAlignment(rows);
    DataFileShortName = "/data/six.fas";
    test::AppendSet("one", {2});
    test::AppendSet("five", {1, 2, 3, 4, 5});
  }
  void TearDown() override {
    if (!had_openers_) {
      UnregisterDialog("Form9");
      UnregisterDialog("Form17");
    }
    ui::testing::UiTest::TearDown();
  }
  bool had_openers_ = false;
  FormWindows windows_;
};

TEST_F(Form9Test, RefusalsKeepTheDialogModalUntilARunPublishes) {
  const std::string script =
      "menu MenuTestDnaPol\n"
      "expect-enabled Form9.Text3 0\n"
      "save-list Form9.Combo1 " + Path("sets.txt") + "\n"
      "set Form9.Text1 0\n"
      "set Form9.Text2 1x0\n"
      "answer OK\n"
      "click Form9.Command2\n"
      "expect-message Invalid Selection\n"
      "save-text Form9.Text1 " + Path("from.txt") + "\n"
      "save-text Form9.Text2 " + Path("to.txt") + "\n"
      "click Form9.Check3D2\n"
      "expect-enabled Form9.Text3 1\n"
      "expect-enabled Form9.Check3D1 0\n"
      "set Form9.Text4 0\n"
      "answer OK\n"
      "click Form9.Command2\n"
      "expect-enabled Form9.Text3 0\n"
      "set Form9.Combo1 1\n"
      "answer OK\n"
      "click Form9.Command2\n"
      "expect-message At least 2 sequences are needed\n"
      "set Form9.Combo1 2\n"
      "click Form9.Check3D1\n"
      "expect-enabled Form9.Check3D3 0\n"
      "click Form9.Command2\n";
  const ui::ScriptResult r = ui::RunScript(script, Path("script.log"));
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadFile(Path("script.log"));
  EXPECT_EQ(ReadFile(Path("sets.txt")), "* All Included Sequences  (n = 6)\n  one  (n = 1)\n  five  (n = 5)\n");
  EXPECT_EQ(ReadFile(Path("from.txt")), "1");  // region 0 to 10 cleared: the boxes show the file
  EXPECT_EQ(ReadFile(Path("to.txt")), "40");
  // The command got the dialog back once, after the run had published.
  EXPECT_EQ(g_returns, std::vector<int>{2});
  EXPECT_FALSE(ui::IsLoaded<Form9>());
  EXPECT_EQ(ChosenSet1, 2);
  EXPECT_EQ(Set1SequenceCount, 5);
  EXPECT_NE(result_output().Text().find(" Population used: five"), std::string::npos);
  EXPECT_NE(result_output().Text().find("    Sampling variance of Pi: "), std::string::npos);
  EXPECT_FALSE(host().Busy());
  EXPECT_EQ(AnalysisCode, 0);
  EXPECT_TRUE(ui::ModalForms().empty());
}

TEST_F(Form9Test, TajimaPreselectsTheStoredOptionAndCancelRunsNothing) {
  UseSegregatingSites = 1;
  ui::ScriptResult r = ui::RunScript("menu MenuTestTajima\nclick Form9.Command2\n", Path("script1.log"));
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason;
  EXPECT_EQ(UseSegregatingSites, 1);  // "Segregating sites" was preselected and kept
  EXPECT_NE(result_output().Text().find(" Calculation using the total number of segregating sites"), std::string::npos);
  const std::string script =
      "menu MenuTestTajima\n"
      "click Form9.Command1\n"
      "menu MenuTestMultiBlock\n"
      "click Form9.Command1\n"
      "menu MenuTestGaps\n"
      "click Form17.Panel3d2\n"
      "click Form17.Command2\n";
  r = ui::RunScript(script, Path("script.log"));
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadFile(Path("script.log"));
  // Cancel changes nothing, for either code; the new gap rule resets the output.
  EXPECT_EQ(g_returns, (std::vector<int>{5, 5, 5, 0}));
  // The gap rule changed: the whole data was classified again and the output windows closed.
  EXPECT_EQ(GapExclusionMode(1), 2);
  EXPECT_EQ(result_output().Text(), "");
  EXPECT_EQ(AnalysisCode, 0);
  EXPECT_FALSE(ui::IsLoaded<Form17>());
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

TEST(DialogHelpTest, TopicsOfTheDialogsAndOutputs) {
  for (const int context : {10002, 10005, 1050}) {
    const ui::HelpTopicText* t = ui::FindHelpTopic(context);
    ASSERT_NE(t, nullptr) << context;
    EXPECT_FALSE(t->body.empty());
  }
  EXPECT_NE(ui::FindHelpTopic(1050)->body.find("Gaps in Sequence Sets"), std::string::npos);
}

}  // namespace
}  // namespace velmo
