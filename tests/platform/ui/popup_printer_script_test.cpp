// The script driver's pop-up menus, its printer for commands that print without a dialog, its
// dump of a form's controls and its reading of a tab strip's page, on a small form of their own.
#include <filesystem>

#include "platform/printer.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/menu.hpp"
#include "platform/ui/qt_printer.hpp"
#include "platform/ui/script.hpp"
#include "ui_fixture.hpp"

namespace velmo::ui {
namespace {

// Written by handlers that have no test object to report to. The values last from one test to the
// next, so a test clears the one it reads before it runs its script.
int g_popup_clicked = 0;
bool g_print_failed = false;

// Command1 opens the pop-up menu, Command2 prints without a dialog, and Tabs1 has two pages.
// Label1 is there for its place and colour, which the control dump must give back.
class PopupForm final : public Form {
 public:
  static constexpr const char* kName = "PopupForm";
  PopupForm() : Form(kName, "Pop-up Form", 6000, 3000) {
    Label1.Move(120, 120, 1500, 300);
    Label1.SetForeColor(QColor(255, 0, 0));
    Command1.Move(120, 600, 1500, 375);
    // The position 600, 300 comes back in the script's log and in the reason for an unanswered
    // pop-up.
    Command1.Click = [this] { PopupMenu(MenuNamed("MenuPopup"), Window(), 600, 300); };
    // Prints one line on the printer of the commands without a dialog.
    Command2.Move(120, 1080, 1500, 375);
    // A failed print is caught here and only noted in g_print_failed, so the script itself still
    // ends well and the tests read the flag. KillDoc gives up the unfinished document, so that the
    // next click can start a new one.
    Command2.Click = [] {
      TheQtPrinter().UseDefaultTarget();
      try {
        printer().PrintLine("one line");
        printer().EndDoc();
      } catch (const std::exception&) {
        printer().KillDoc();
        g_print_failed = true;
      }
    };
    Command2.SetEnabled(true);
    Tabs1.Move(1800, 120, 3000, 1500);
    Tabs1.SetTabCaption(0, "Input");
    Tabs1.SetTabCaption(1, "Output");
  }
  Label Label1{*this, "Label1", -1, "Hello"};
  CommandButton Command1{*this, "Command1", -1, "Menu"};
  CommandButton Command2{*this, "Command2", -1, "Print"};
  TabStrip Tabs1{*this, "Tabs1", -1, 2};
};
VELMO_REGISTER_FORM(PopupForm);

// The initialiser runs before main and only registers the setup; the menu items are made when the
// setup is called for a main window.
[[maybe_unused]] const bool popup_menus_added = [] {
  AddMainWindowSetup([](MainWindow&) {
    // A hidden submenu, shown only as a pop-up.
    MenuItem& menu = MenuNamed("MenuTools").AddSubmenu("MenuPopup", "Popup");
    menu.SetVisible(false);
    menu.Add("PopItem1", "First").Click = [] { g_popup_clicked = 1; };
    MenuItem& sub = menu.AddSubmenu("PopSub", "More");
    sub.Add("PopItem2", "Second").Click = [] { g_popup_clicked = 2; };
    // A disabled entry, so that choosing it from a script can be seen to fail.
    menu.Add("PopOff", "Off").SetEnabled(false);
    MenuNamed("MenuTools").Add("MenuPopupForm", "Pop-up Form").Click = [] { The<PopupForm>().Show(); };
  });
  return true;
}();

using PopupScriptTest = testing::UiTest;

// The popup line comes before the click, because the answer must be waiting when the menu opens.
// PopItem2 lies in the submenu PopSub, so it shows that an answer reaches nested items; cancel
// runs no handler and leaves the 0.
TEST_F(PopupScriptTest, PopupAnswersChooseOrDismiss) {
  for (auto [answer, clicked] : std::vector<std::pair<std::string, int>>{{"PopItem1", 1}, {"PopItem2", 2}, {"cancel", 0}}) {
    g_popup_clicked = 0;
    const ScriptResult r = RunScript("menu MenuPopupForm\npopup " + answer + "\nclick PopupForm.Command1\n");
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(g_popup_clicked, clicked) << answer;
    bool logged = false;
    for (const auto& l : r.log) logged = logged || l == "    pop-up menu MenuPopup at 600,300 answered " + answer;
    EXPECT_TRUE(logged) << answer;
  }
}

// expect-value reads the number of the tab in front, as set takes it.
TEST_F(PopupScriptTest, ExpectValueReadsTheTabInFront) {
  // Tabs count from 0. The set command takes a caption or a number, so Output and 1 both bring the
  // second page to the front, and expect-value then reads 1.
  const ScriptResult r = RunScript("menu MenuPopupForm\nexpect-value PopupForm.Tabs1 0\nset PopupForm.Tabs1 Output\n"
                                   "expect-value PopupForm.Tabs1 1\n");
  ASSERT_TRUE(r.ok) << r.reason;
  const ScriptResult wrong = RunScript("menu MenuPopupForm\nset PopupForm.Tabs1 1\nexpect-value PopupForm.Tabs1 0\n");
  EXPECT_FALSE(wrong.ok);
  EXPECT_EQ(wrong.reason, "PopupForm.Tabs1 holds \"1\", not \"0\"");
}

// Four ways to fail: no answer waiting, an answer naming a disabled item, an answer naming an item
// of another menu, and an answer that no pop-up used.
TEST_F(PopupScriptTest, PopupFailures) {
  struct Case {
    const char* script;
    const char* reason;
  };
  for (const Case& c : {Case{"menu MenuPopupForm\nclick PopupForm.Command1\n", "unanswered pop-up menu MenuPopup at 600,300"},
                        Case{"menu MenuPopupForm\npopup PopOff\nclick PopupForm.Command1\n", "menu item PopOff is disabled"},
                        Case{"menu MenuPopupForm\npopup MenuPopupForm\nclick PopupForm.Command1\n", "is not in MenuPopup"},
                        Case{"popup PopItem1\n", "unused: 1 pop-up answer(s)"}}) {
    const ScriptResult r = RunScript(c.script);
    EXPECT_FALSE(r.ok) << c.script;
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.script << " gave: " << r.reason;
    // A failed script leaves its windows as they were, here PopupForm still shown. Restarting
    // gives the next case a fresh program.
    StopProgram();
    StartProgram();
  }
}

// The first click prints to line.pdf. After "printer none" the same click fails inside the
// handler, which sets the flag, while the script goes on.
TEST_F(PopupScriptTest, ThePrinterOfCommandsWithoutADialog) {
  g_print_failed = false;
  const ScriptResult r = RunScript("menu MenuPopupForm\nprinter " + Path("line.pdf") + "\nclick PopupForm.Command2\n"
                                   "printer none\nclick PopupForm.Command2\n");
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_TRUE(std::filesystem::exists(Path("line.pdf")));
  EXPECT_TRUE(g_print_failed);
  std::size_t files = 0;
  // Counts what is in the test's directory: line.pdf should be alone there.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1u) << "no file left by the printout without a printer";
}

// The log follows the printer's outcome: a PDF path naming a folder takes the document's bytes
// but not the document, so the log says it could not write it and prints no page count; the next
// print to a file says its pages.
TEST_F(PopupScriptTest, TheLogSaysAFailedPrintPrintedNothing) {
  g_print_failed = false;
  std::filesystem::create_directory(Path("folder.pdf"));
  const ScriptResult r = RunScript("menu MenuPopupForm\nprinter " + Path("folder.pdf") + "\nclick PopupForm.Command2\n",
                                   Path("failed.log"));
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_TRUE(g_print_failed);
  const std::string failed = ReadFile(Path("failed.log"));
  EXPECT_NE(failed.find("could not write " + Path("folder.pdf")), std::string::npos) << failed;
  EXPECT_EQ(failed.find("printed"), std::string::npos) << failed;
  g_print_failed = false;
  // The form is still shown from the script before, so this one needs no menu command. The flag
  // was cleared above, so it can only be set again by this print.
  const ScriptResult next = RunScript("printer " + Path("line.pdf") + "\nclick PopupForm.Command2\n", Path("next.log"));
  ASSERT_TRUE(next.ok) << next.reason;
  EXPECT_FALSE(g_print_failed);
  const std::string printed = ReadFile(Path("next.log"));
  EXPECT_NE(printed.find("printed 1 page(s)"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("could not write"), std::string::npos) << printed;
}

TEST_F(PopupScriptTest, DumpControlsListsEveryControl) {
  const ScriptResult r = RunScript("menu MenuPopupForm\ndump-controls PopupForm " + Path("controls.txt") + "\n");
  ASSERT_TRUE(r.ok) << r.reason;
  const std::string dump = ReadFile(Path("controls.txt"));
  // The four numbers are those given to Move. The expected text stops at "back=", so the
  // background colour is left open.
  EXPECT_NE(dump.find("Label1 label 120 120 1500 300 visible enabled fore=255,0,0 back="), std::string::npos) << dump;
  EXPECT_NE(dump.find("Command1 button 120 600 1500 375 visible enabled"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"Print\"\n"), std::string::npos) << dump;
}

}  // namespace
}  // namespace velmo::ui
