// A test form with a few controls of each kind and two nested modal dialogs, driven by scripts.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/host.hpp"
#include "platform/printer.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/dialogs.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/grid.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/script.hpp"
#include "ui_fixture.hpp"

namespace velmo::ui {
namespace {

// Gives the script commands something of each kind to act on. The handlers leave their traces in
// public counters and captions, which the test reads once the script is done.
class TestForm final : public Form {
 public:
  static constexpr const char* kName = "TestForm";
  TestForm() : Form(kName, "Test Form", 9000, 6000) {
    Text1.Move(120, 120, 1200, 315);
    // Works together with the key filter below: typing 12a3b4x5678 loses the letters, and of the
    // digits 12345678 the box keeps 12345.
    Text1.SetMaxLength(5);
    Text1.SetAlignment(Align::Right);
    // A number box: digits, Backspace and Enter only.
    Text1.KeyPress = [](int& k) {
      // Setting the key to 0 drops it, so the character never reaches the box.
      if (!((k >= '0' && k <= '9') || k == 8 || k == 13)) k = 0;
    };
    // The caption keeps the text as it stood when the focus last left the box, which shows that a
    // script moves the focus as a user would.
    Text1.LostFocus = [this] { Label1.SetCaption("left Text1 at " + Text1.Text()); };
    Text3.Move(1440, 120, 1200, 315);
    Text3.KeyPress = [](int& k) {
      // Lower and upper case lie 32 apart in ASCII: a is 97 and A is 65, so abc1 arrives as ABC1.
      if (k >= 'a' && k <= 'z') k -= 32;  // the handler changes the key
    };
    Text3.Change = [this] { ++text3_changes; };
    Label1.Move(2760, 120, 3000, 315);
    Frame1.Move(120, 600, 2400, 1000);
    Frame2.Move(2640, 600, 2400, 1000);
    // Positions inside a frame count from that frame, so both groups use the same numbers.
    Option1(0).Move(120, 240, 2000, 300);
    Option1(1).Move(120, 540, 2000, 300);
    Option2(0).Move(120, 240, 2000, 300);
    Option2(1).Move(120, 540, 2000, 300);
    Option1(0).SetValue(true);
    Option2(0).SetValue(true);
    // Attached after the starting choices are made, so option1_clicks records only what happens
    // later.
    Option1.OnClick([this](int i) { option1_clicks.push_back(i); });
    Check1.Move(5160, 600, 2400, 300);
    Combo1.Move(120, 1700, 2400, 315);
    for (const char* s : {"Alpha", "Beta", "Gamma"}) {
      Combo1.AddItem(s);
      List1.AddItem(s);
    }
    Combo1.SetListIndex(0);
    List1.Move(2640, 1700, 2400, 900);
    Grid1.Move(120, 2700, 5000, 1500);
    Grid1.SetRows(3);
    Grid1.SetCols(3);
    // Row 0 holds the headings H0 to H2; the other cells hold row times column, so cell (2, 2) is
    // "4".
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) Grid1.SetTextMatrix(r, c, r == 0 ? "H" + std::to_string(c) : std::to_string(r * c));
    Command1.Move(5400, 2700, 1500, 375);
    Command2.Move(5400, 3150, 1500, 375);
    Command3.Move(5400, 3600, 1500, 375);
    Command1.Click = [this] { PrintLongText(); };
    Command2.Click = [this] { SaveText(); };
    Command4.Click = [] {
      // A dialog that returns nothing leaves the orientation alone. The setting belongs to the
      // shared printer, not to this form, so it lasts until somebody changes it.
      if (const auto o = ShowPageSetup(printer().Orientation())) printer().SetOrientation(*o);
    };
    Command3.Click = [this] {
      // The last argument makes the second button, No, the default. Only Yes clears the grid.
      if (MsgBox("Clear the grid?", MsgButtons::YesNo, MsgIcon::Question, "Velmo", 2) == MsgResult::Yes) Grid1.Clear();
    };
  }
  // Only a close by the user can be refused. An unload for another reason goes through even while
  // Check1 is set.
  void QueryUnload(bool& cancel, UnloadMode mode) override {
    // Check1 set keeps the form open when the user closes it.
    if (mode == UnloadMode::User && Check1.Value() == 1) cancel = true;
  }
  // Prints 250 numbered lines as a single text, which leaves the page breaks to PrintLine. The
  // test then looks for each line in the finished PDF.
  void PrintLongText() {
    if (!ShowPrintDialog()) return;
    Printer& p = printer();
    // Falls back to some fixed-pitch font where Courier New cannot be selected.
    if (!p.SelectFont("Courier New", 9)) p.SelectFixedPitchFont();
    p.SetOrigin(-0.5, 0);
    p.SetCurrentY(1.5);
    std::string text;
    for (int i = 1; i <= 250; ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "Line %03d of the long text", i);
      text += line;
      if (i < 250) text += "\r\n";
    }
    p.PrintLine(text);
    // Read while the document is still open; after the long text the current page number is also
    // the number of pages.
    printed_pages = p.Page();
    p.EndDoc();
  }
  // Asks for a path and writes Text1 to it. No path comes back when the dialog is cancelled, and
  // none either when the user says No to replacing an existing file, so both count as a cancelled
  // save.
  void SaveText() {
    FileDialogRequest r;
    r.save = true;
    r.title = "Save Text";
    r.filter = "Text Files (*.txt) |*.txt |All Files (*.*) |*.*";
    const auto path = ShowFileDialog(r);
    if (!path) {
      ++cancelled_saves;
      return;
    }
    SafeFileWriter w;
    w.Open(*path);
    w.Write(Text1.Text());
    // The writer's steps go in this order: Open, Write, then Commit to finish the file.
    w.Commit();
  }

  TextBox Text1{*this, "Text1"};
  TextBox Text3{*this, "Text3"};
  Label Label1{*this, "Label1"};
  // The frames must stay above the option arrays: members are constructed in the order of
  // declaration, and each array takes its frame as parent.
  Frame Frame1{*this, "Frame1", -1, "First group"};
  Frame Frame2{*this, "Frame2", -1, "Second group"};
  ControlArray<OptionButton> Option1{Frame1, "Option1", {0, 1}};
  ControlArray<OptionButton> Option2{Frame2, "Option2", {0, 1}};
  CheckBox Check1{*this, "Check1", -1, "Keep open"};
  ComboBox Combo1{*this, "Combo1"};
  ListBox List1{*this, "List1", -1, true};
  FlexGrid Grid1{*this, "Grid1"};
  CommandButton Command1{*this, "Command1", -1, "&Print"};
  CommandButton Command2{*this, "Command2", -1, "&Save"};
  CommandButton Command3{*this, "Command3", -1, "&Clear"};
  CommandButton Command4{*this, "Command4", -1, "Page Set&up..."};
  int text3_changes = 0;
  int printed_pages = 0;
  int cancelled_saves = 0;
  std::vector<int> option1_clicks;
};
VELMO_REGISTER_FORM(TestForm);

// The inner dialog of the nested pair: OK hides it, which ends its modal show.
class InnerDialog final : public Form {
 public:
  static constexpr const char* kName = "InnerDialog";
  InnerDialog() : Form(kName, "Inner", 4000, 2000) {
    Text1.Move(120, 120, 2000, 315);
    Command1.Move(2400, 1200, 1200, 375);
    // As the default button it answers Enter, so key 13 sent to Text1 closes the dialog.
    Command1.SetDefault(true);
    Command1.Click = [this] { Hide(); };
  }
  TextBox Text1{*this, "Text1"};
  CommandButton Command1{*this, "Command1", -1, "OK"};
};
VELMO_REGISTER_FORM(InnerDialog);

// Command1 opens the inner dialog on top of this one, Command2 ends the modal show, and Command3
// ends and restarts it within one handler. The form counts its activations so that the test can
// tell these steps apart.
class OuterDialog final : public Form {
 public:
  static constexpr const char* kName = "OuterDialog";
  OuterDialog() : Form(kName, "Outer", 5000, 3000) {
    Command1.Click = [this] {
      // Show(Modal) comes back only when the inner dialog is hidden, so the text read below is the
      // one the user left in it.
      The<InnerDialog>().Show(Modal);
      // The inner dialog is hidden but still loaded: its controls can be read.
      Label1.SetCaption(The<InnerDialog>().Text1.Text());
      The<InnerDialog>().Unload();
    };
    Command2.Click = [this] { Hide(); };
    // Hidden and shown again within one handler: the dialog stays modal.
    Command3.Click = [this] {
      Hide();
      Show(Modal);
    };
  }
  void Load() override { CentreOnMainWindow(); }
  void Activate() override { ++activations; }
  int activations = 0;
  Label Label1{*this, "Label1"};
  CommandButton Command1{*this, "Command1", -1, "&Inner..."};
  CommandButton Command2{*this, "Command2", -1, "OK"};
  CommandButton Command3{*this, "Command3", -1, "Again"};
};
VELMO_REGISTER_FORM(OuterDialog);

// Kept outside the forms, since the dialog that produces these results is unloaded before the test
// reads them.
int g_outer_returns = 0;
int g_outer_activations = 0;
int g_recent_clicked = 0;
// Adds the test's own items to the Tools menu: plain, disabled, hidden, and hidden as well as
// disabled. This runs before main and only registers the setup.
[[maybe_unused]] const bool menus_added = [] {
  AddMainWindowSetup([](MainWindow& w) {
    (void)w;
    MenuNamed("MenuTools").Add("MenuTestForm", "Test &Form");
    MenuNamed("MenuTools").Add("MenuTestDialog", "Test &Dialog...", "Ctrl+T");
    MenuNamed("MenuTools").Add("MenuTestOff", "Disabled Item").SetEnabled(false);
    // Both items share one name and are told apart by index, as MenuRecent(1) and MenuRecent(2).
    // Only the first is visible; the second is for invoke, which takes hidden items.
    for (int i = 1; i <= 2; ++i) {
      MenuItem& m = MenuNamed("MenuTools").Add("MenuRecent", std::to_string(i), "", i);
      m.SetVisible(i == 1);
      m.Click = [i] { g_recent_clicked = i; };
    }
    MenuItem& hidden_off = MenuNamed("MenuTools").Add("MenuTestHiddenOff", "Hidden Disabled Item");
    hidden_off.SetVisible(false);
    hidden_off.SetEnabled(false);
    MenuNamed("MenuTools").Add("MenuTestHiddenBar", "-").SetVisible(false);
    MenuNamed("MenuTestForm").Click = [] { The<TestForm>().Show(); };
    MenuNamed("MenuTestDialog").Click = [] {
      The<OuterDialog>().Show(Modal);
      // Counted after the modal show has returned. If the show ended early, when Command3 hides
      // the dialog, the count and the message would come too soon.
      ++g_outer_returns;
      g_outer_activations = The<OuterDialog>().activations;
      MsgBox("Outer returned: " + The<OuterDialog>().Label1.Caption(), MsgButtons::OK, MsgIcon::Information);
      // Must come last: the activations and the caption above are read from the loaded form, and
      // naming the form after its unload would load a new one.
      The<OuterDialog>().Unload();
    };
  });
  return true;
}();

// Runs the command in a shell and returns what it wrote to standard output. The result is empty if
// the pipe cannot be opened. The exit status is not returned, so a caller that needs it has the
// command print it.
std::string Shell(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(command.c_str(), "r"), pclose);
  if (!p) return out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p.get())) out.append(buf, n);
  return out;
}

using ScriptTest = testing::UiTest;

TEST_F(ScriptTest, DrivesTheTestFormAndNestedModalDialogs) {
  g_outer_returns = 0;
  // Answers come before the command that needs them: file, answer, print and page-setup lines wait
  // in store until a dialog or message box asks. Lines after a command that opens a modal dialog
  // run inside that dialog, so OuterDialog and InnerDialog can be worked while the menu command is
  // still under way.
  const std::string script =
      "# the test form\n"
      "menu MenuTestForm\n"
      "set TestForm.Text1 12a3b4x5678\n"
      "set TestForm.Text3 abc1\n"
      "set TestForm.Option1(1) 1\n"
      "set TestForm.Combo1 Gamma\n"
      "set TestForm.List1 Alpha | 2\n"
      "save-text TestForm.Text1 " + Path("text1.txt") + "\n"
      "save-list TestForm.List1 " + Path("list.txt") + "\n"
      "save-grid TestForm.Grid1 " + Path("grid.txt") + "\n"
      "file " + Path("saved.txt") + "\n"
      "click TestForm.Command2\n"
      "set TestForm.Text1 9\n"
      "file " + Path("saved.txt") + "\n"
      "answer No\n"
      "click TestForm.Command2\n"
      "expect-message already exists\n"
      "file cancel\n"
      "click TestForm.Command2\n"
      "set TestForm.Text1 12345\n"
      "page-setup landscape\n"
      "click TestForm.Command4\n"
      "print " + Path("long.pdf") + "\n"
      "click TestForm.Command1\n"
      "answer No\n"
      "click TestForm.Command3\n"
      "expect-message Clear the grid?\n"
      "set TestForm.Check1 1\n"
      "expect-value TestForm.Check1 1\n"
      "expect-value TestForm.Text1 12345\n"
      "expect-value TestForm.Text3 ABC1\n"
      "expect-value TestForm.Option1(0) 0\n"
      "expect-value TestForm.Option1(1) 1\n"
      "expect-value TestForm.Combo1 Gamma\n"
      "close TestForm\n"
      "# nested modal dialogs from a menu\n"
      "menu MenuTestDialog\n"
      "click OuterDialog.Command1\n"
      "set InnerDialog.Text1 \"  hello \"\n"
      "key InnerDialog.Text1 13\n"
      "click OuterDialog.Command3\n"
      "answer OK\n"
      "click OuterDialog.Command2\n"
      "expect-message Outer returned:   hello\n"
      "expect-enabled MenuTestOff 0\n"
      "menu MenuRecent(1)\n"
      "expect-enabled TestForm.Text1 1\n";
  const ScriptResult r = RunScript(script, Path("script.log"));
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadFile(Path("script.log"));

  TestForm& f = The<TestForm>();
  EXPECT_TRUE(f.Visible());  // Check1 cancelled the close
  EXPECT_EQ(f.Text1.Text(), "12345");  // letters filtered, at most five characters
  EXPECT_EQ(f.Text3.Text(), "ABC1");
  // One change for each typed character of abc1, which shows that the text goes in key by key.
  EXPECT_EQ(f.text3_changes, 4);
  EXPECT_EQ(f.Label1.Caption(), "left Text1 at 12345");
  EXPECT_TRUE(f.Option1(1).Value());
  EXPECT_FALSE(f.Option1(0).Value());
  EXPECT_TRUE(f.Option2(0).Value());  // the other frame's group is untouched
  // The script chooses Option1(1) once, and the starting choice of Option1(0) was made before the
  // handler was attached.
  EXPECT_EQ(f.option1_clicks, std::vector<int>{1});
  EXPECT_EQ(f.Combo1.ListIndex(), 2);
  EXPECT_EQ(ReadFile(Path("text1.txt")), "12345");
  EXPECT_EQ(ReadFile(Path("saved.txt")), "12345");  // not replaced: answered No, then cancelled
  // The first is the No to replacing saved.txt, the second the cancelled dialog.
  EXPECT_EQ(f.cancelled_saves, 2);
  // A star marks a selected row. Alpha was picked by its text and Gamma by its index, 2.
  EXPECT_EQ(ReadFile(Path("list.txt")), "* Alpha\n  Beta\n* Gamma\n");
  EXPECT_EQ(ReadFile(Path("grid.txt")), "H0\tH1\tH2\n0\t1\t2\n0\t2\t4\n");
  EXPECT_EQ(f.Grid1.TextMatrix(2, 2), "4");  // answered No: not cleared
  EXPECT_EQ(g_outer_returns, 1);
  EXPECT_EQ(g_outer_activations, 3);  // shown, back from the inner dialog, shown again
  EXPECT_EQ(g_recent_clicked, 1);  // hiding and showing again kept the dialog modal
  EXPECT_FALSE(IsLoaded<InnerDialog>());
  EXPECT_FALSE(IsLoaded<OuterDialog>());

  // The long text continued over several pages by itself, and no line was lost or doubled.
  EXPECT_GE(f.printed_pages, 3);
  // pdfinfo and pdftotext are separate programs and must be installed for the checks that follow.
  const std::string info = Shell("pdfinfo '" + Path("long.pdf") + "'");
  // Printed across the page, as set up.
  double width = 0, height = 0;
  const auto size_at = info.find("Page size:");
  ASSERT_NE(size_at, std::string::npos) << info;
  // A blank in the format matches any run of blanks, so the padding in the tool's output does not
  // matter. Both numbers must be read, hence 2.
  ASSERT_EQ(std::sscanf(info.c_str() + size_at, "Page size: %lf x %lf", &width, &height), 2) << info;
  EXPECT_GT(width, height);
  // Undoes the landscape setting from the script, because the printer outlives this test.
  printer().SetOrientation(PageOrientation::Portrait);
  const auto pages_at = info.find("Pages:");
  ASSERT_NE(pages_at, std::string::npos) << info;
  // Skips the six characters of "Pages:"; stoi passes over the blanks and stops after the digits.
  EXPECT_EQ(std::stoi(info.substr(pages_at + 6)), f.printed_pages) << info;
  const std::string text = Shell("pdftotext -layout '" + Path("long.pdf") + "' -");
  for (int i = 1; i <= 250; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "Line %03d ", i);
    const auto at = text.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    // A second find from just behind the first shows that the line was not printed again at a page
    // break.
    EXPECT_EQ(text.find(line, at + 1), std::string::npos) << line;
  }
  // pdftotext ends each page with a form feed, so their number is the number of pages.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), f.printed_pages);

  // The log shows the commands, the windows and the message boxes.
  const std::string log = ReadFile(Path("script.log"));
  // "hello" is followed by two blanks: one belongs to the quoted text "  hello " that the script
  // typed, the other comes before the arrow.
  for (const char* want : {"2: menu MenuTestForm", "show OuterDialog modal", "show InnerDialog modal",
                           "end modal InnerDialog", "message [Velmo] question Yes/No: Clear the grid? -> No",
                           "message [Velmo] information OK: Outer returned:   hello  -> OK", "unload OuterDialog"})
    EXPECT_NE(log.find(want), std::string::npos) << want;

  // The next script goes on with the windows as they are; the form was loaded once.
  const ScriptResult r2 = RunScript("set TestForm.Check1 0\nclose TestForm\n");
  ASSERT_TRUE(r2.ok) << r2.reason;
  EXPECT_FALSE(IsLoaded<TestForm>());
  EXPECT_EQ(The<TestForm>().Text1.Text(), "");  // referred to again: loaded anew
}

TEST_F(ScriptTest, KeyPressesAMenuShortcutAsTheKeyboardDoes) {
  g_outer_returns = 0;
  // Ctrl+T chooses Test Dialog without opening its menu, and the next lines run inside the dialog;
  // there the main window's shortcuts are blocked, so the second Ctrl+T opens nothing. Once the
  // dialog is closed, the keys reach the main window again.
  const ScriptResult r = RunScript("key Ctrl+T\nkey Ctrl+T\nanswer OK\nclick OuterDialog.Command2\n"
                                   "expect-message Outer returned\nkey Ctrl+T\nanswer OK\nclick OuterDialog.Command2\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason;
  // Three presses of Ctrl+T but two returns, since the second press came while the dialog was
  // open.
  EXPECT_EQ(g_outer_returns, 2);
  EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "    show OuterDialog modal"), 2);
  EXPECT_FALSE(IsLoaded<OuterDialog>());
}

TEST_F(ScriptTest, InvokeRunsAHiddenItemThatMenuCannotReach) {
  g_recent_clicked = 0;
  // The menu command takes the way of a user, who cannot choose what is not shown, so the handler
  // must not have run.
  const ScriptResult refused = RunScript("menu MenuRecent(2)\n");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(g_recent_clicked, 0);
  const ScriptResult r = RunScript("invoke MenuRecent(2)\n");
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(g_recent_clicked, 2);
  EXPECT_NE(std::find(r.log.begin(), r.log.end(), "1: invoke MenuRecent(2)"), r.log.end());
  // Invoking runs the handler but does not make the item visible.
  EXPECT_FALSE(MenuNamed("MenuRecent(2)").Visible());
}

// Each case gives a script, the line at which it must stop and a part of the reason. The line is
// that of the command under way: a box left unanswered counts for the click that opened it, not
// for the line that showed the form.
TEST_F(ScriptTest, FailsWithLineNumberAndReason) {
  struct {
    const char* script;
    int line;
    const char* reason;
  } cases[] = {
      {"answer Yes\nfrobnicate\n", 2, "unknown command \"frobnicate\""},
      {"menu MenuTestForm\nset TestForm.Text9 1\n", 2, "unknown control TestForm.Text9"},
      {"menu MenuTestForm\nclick TestForm.Command3\n", 2, "unanswered message box [Velmo] question Yes/No: Clear"},
      {"menu MenuTestForm\nclick TestForm.Command2\n", 2, "unanswered save dialog \"Save Text\""},
      {"menu MenuTestOff\n", 1, "menu item MenuTestOff is disabled"},
      {"menu MenuRecent(2)\n", 1, "menu item MenuRecent(2) is hidden"},
      {"menu MenuTestForm\nanswer Yes\nclick TestForm.Command3\nexpect-message Nothing like it\n", 4,
       "the last message box did not contain \"Nothing like it\""},
      // \r and \n inside quotes stand for CR and LF, so a one-line message does not match.
      {"menu MenuTestForm\nanswer Yes\nclick TestForm.Command3\nexpect-message \"Clear\\r\\nthe grid?\"\n", 4,
       "the last message box did not contain \"Clear\r\nthe grid?\""},
      {"menu MenuTestForm\nexpect-enabled TestForm.Text1 0\n", 2, "TestForm.Text1 is enabled"},
      {"menu MenuTestForm\nexpect-value TestForm.Text1 7\n", 2, "TestForm.Text1 holds \"\", not \"7\""},
      {"menu MenuTestForm\nexpect-value TestForm.Check1 1\n", 2, "TestForm.Check1 holds \"0\", not \"1\""},
      {"menu MenuTestForm\nexpect-value TestForm.Label1 x\n", 2, "TestForm.Label1 has no value"},
      {"menu MenuTestForm\nmenu MenuTestDialog\nset TestForm.Text1 5\n", 3,
       "form TestForm is behind the modal dialog OuterDialog"},
      {"menu MenuTestDialog\nmenu MenuTestForm\n", 2, "the menus are behind the modal dialog OuterDialog"},
      {"set OuterDialog.Label1 x\n", 1, "form OuterDialog is not loaded"},
      {"answer Maybe\n", 1, "unknown button \"Maybe\""},
      // An answer that is not one of the box's buttons: the script fails with the box's text and
      // buttons, whatever the code would have made of the answer.
      {"menu MenuTestForm\nanswer OK\nclick TestForm.Command3\n", 3,
       "answer OK is not a button of the message box [Velmo] question Yes/No: Clear the grid?"},
      {"menu MenuTestForm\nanswer Cancel\nclick TestForm.Command3\n", 3,
       "answer Cancel is not a button of the message box [Velmo] question Yes/No: Clear the grid?"},
      {"answer Yes\n", 1, "unused: 1 message-box answer(s)"},
      {"clock 2026-13-01 10:00\n", 1, "clock takes YYYY-MM-DD HH:MM"},
      {"close zuvodadu\nmenu f1\n", 2, "the program has ended"},
      // invoke reaches only what the program defines but never shows.
      {"invoke MenuTestForm\n", 1, "menu item MenuTestForm is visible (choose it with menu)"},
      {"invoke MenuTestHiddenOff\n", 1, "menu item MenuTestHiddenOff is disabled"},
      {"invoke MenuTestHiddenBar\n", 1, "menu item MenuTestHiddenBar is a separator"},
      {"menu MenuTestDialog\ninvoke MenuRecent(2)\n", 2, "the menus are behind the modal dialog OuterDialog"},
      {"invoke nowhere\n", 1, "unknown menu item nowhere"},
      {"key Ctrl+Nowhere\n", 1, "key takes FORM.CONTROL KEYCODE or a key such as Ctrl+O, not \"Ctrl+Nowhere\""},
      {"key Ctrl+T,Ctrl+U\n", 1, "key takes FORM.CONTROL KEYCODE or a key such as Ctrl+O"},
  };
  for (const auto& c : cases) {
    const ScriptResult r = RunScript(c.script);
    EXPECT_FALSE(r.ok) << c.script;
    EXPECT_EQ(r.line, c.line) << c.script;
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.script << " gave: " << r.reason;
    // Some cases fail while OuterDialog is open. Its modal show must have been ended by the time
    // RunScript returns, or the program could not be restarted below.
    EXPECT_TRUE(ModalForms().empty()) << c.script;
    // Forms such as TestForm stay loaded after a failure. The restart keeps one case's windows and
    // leftover values from deciding the next.
    StopProgram();
    StartProgram();
  }
}

// Runs the same kind of script through the separate program, which must exist in the build
// directory. It checks the exit status, the log file and the form of the error message.
TEST_F(ScriptTest, ExecutableRunsAScriptFileAndReportsTheFailingLine) {
  const std::string exe = std::string(VELMO_BUILD_DIR) + "/src/app/velmo-script";
  {
    // The inner block closes both streams, so the files are fully written before the other program
    // reads them.
    std::ofstream s(Path("ok.vsc"));
    s << "clock 2026-12-15 09:30\nmenu MenuTools\nexpect-enabled f1 1\n";
    std::ofstream bad(Path("bad.vsc"));
    bad << "expect-enabled f1 1\nmenu nowhere\n";
  }
  EXPECT_EQ(std::system(("'" + exe + "' '" + Path("ok.vsc") + "' --log '" + Path("ok.log") + "' 2>/dev/null").c_str()), 0);
  EXPECT_NE(ReadFile(Path("ok.log")).find("3: expect-enabled f1 1"), std::string::npos);
  // The order of the redirections matters: standard error is first joined to the pipe, then
  // standard output alone is thrown away. The echo is a command of its own, so its output still
  // arrives and carries the exit status, which Shell does not return.
  const std::string err = Shell("'" + exe + "' '" + Path("bad.vsc") + "' 2>&1 >/dev/null; echo rc=$?");
  EXPECT_NE(err.find("bad.vsc:2: unknown menu item nowhere"), std::string::npos) << err;
  EXPECT_NE(err.find("rc=1"), std::string::npos) << err;
}

}  // namespace
}  // namespace velmo::ui
