// The three tools of the Tools menu end to end through the real windows (offscreen, fixed
// clock): the tests of independence, the discrete distributions and the calculator. The result
// boxes, the saved reports and the session log are compared with golden files in
// tests/data/tools/golden/ (VELMO_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/form.hpp"
#include "support/end_to_end.hpp"
#include "tools/forms/calculator.hpp"
#include "tools/forms/form12.hpp"
#include "tools/forms/form20.hpp"

namespace velmo {
namespace {

// Tests assemble a script as text and check the files it saves. Start followed by Step keeps one
// session open across several scripts, each with its own log; Run serves the tests that need a
// single script.
class ToolsEndToEndTest : public test::EndToEndTest {
 protected:
  ToolsEndToEndTest() : EndToEndTest("tools") {}
  void Step(const std::string& script, const std::string& log) {
    const auto r = Continue(script, log);
    // The log is added to the failure text, since it shows how far the script got.
    ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path(log));
  }
  // Saves the three result boxes under one prefix, so results from different moments of a script
  // can be compared afterwards.
  [[nodiscard]] std::string SaveIndependence(const std::string& name) const {
    return "save-text Form12.Text2 " + Path(name + "_fisher.txt") + "\nsave-text Form12.Text5(0) " +
           Path(name + "_chi.txt") + "\nsave-text Form12.Text8(0) " + Path(name + "_g.txt") + "\n";
  }
  // Fills the table row by row: a and b are the first row, c and d the second.
  [[nodiscard]] std::string Cells(const char* a, const char* b, const char* c, const char* d) const {
    return std::string("set Form12.Text1(1) ") + a + "\nset Form12.Text1(2) " + b + "\nset Form12.Text1(3) " + c +
           "\nset Form12.Text1(4) " + d + "\n";
  }
  // The backslashes are doubled because the script needs the escapes as text and turns them into
  // line breaks itself.
  static std::string Refused(const std::string& reason) {
    return "expect-message \"Invalid Selection \\r\\n\\r\\n" + reason + "\"\n";
  }
  // The banner's date and version, which the saved file and the log carry.
  static std::vector<test::Mask> BannerMasks() { return {{std::regex("Ver\\. [0-9.]+"), "Ver. X"}}; }
};

// The cells 2, 13, 10, 3 with their totals: rows 2 + 13 = 15 and 10 + 3 = 13, columns 2 + 10 = 12
// and 13 + 3 = 16, and 28 in all.
const char* const kExampleTable =
    "expect-value Form12.Text1(1) 2\nexpect-value Form12.Text1(2) 13\nexpect-value Form12.Text1(3) 10\n"
    "expect-value Form12.Text1(4) 3\nexpect-value Form12.Text4(3) 15\nexpect-value Form12.Text4(4) 13\n"
    "expect-value Form12.Text4(1) 12\nexpect-value Form12.Text4(2) 16\nexpect-value Form12.Text4(0) 28\n";

// One long session, because the session log is itself a golden: adding, removing or reordering a
// computed table changes independence_session.out. In the scripts, "file" and "answer" come before
// the click whose dialog they serve, and "expect-message" comes after it. The table 0, 0, 5, 7 is
// refused for its empty first row. 10000 + 10000 + 10000 + 2766 = 32766 is the largest total
// accepted; one more is refused.
TEST_F(ToolsEndToEndTest, TestsOfIndependence) {
  Start();
  // The example table; OK twice gives the same; 0, 5, 5, 0 empties the G tab; a refusal changes
  // nothing and logs nothing; 3, 3, 3, 3 and the largest table.
  Step("file " + Path("session.out") + "\nanswer OK\nmenu MenuSendAllOutput\n"
       "menu MenuIndependence\nexpect-caption Form12 \"Tests of Independence\"\n" + std::string(kExampleTable) +
       "expect-enabled Form12.Command3 0\nexpect-enabled Form12.Command4 0\n"
       "expect-caption zuvodadu.Panel3D2 \"Tests of Independence\"\ncheck-text Form12\n"
       "click Form12.Command2\n" + SaveIndependence("example") +
       "expect-enabled Form12.Command3 1\nexpect-enabled Form12.Command4 1\n"
       "expect-caption zuvodadu.Panel3D2 \"Tests of Independence\"\n"
       "file " + Path("example.out") + "\nclick Form12.Command4\n" +
       "click Form12.Command2\n" + SaveIndependence("again") + Cells("0", "5", "5", "0") + "click Form12.Command2\n" +
       SaveIndependence("zero") + "expect-value Form12.Text8(0) \"\"\n" + Cells("0", "0", "5", "7") +
       "answer OK\nclick Form12.Command2\n" + Refused("This table can not be computed") +
       "expect-value Form12.Text1(1) 0\nexpect-value Form12.Text1(2) 0\n" + SaveIndependence("refused") +
       Cells("3", "3", "3", "3") + "click Form12.Command2\n" + SaveIndependence("three") +
       Cells("10000", "10000", "10000", "2766") + "click Form12.Command2\n" + SaveIndependence("largest") +
       "set Form12.Text1(4) 2767\nanswer OK\nclick Form12.Command2\n" +
       Refused("The total must be lower than 32767") + "click Form12.Command1\nmenu MenuCloseOutput\n",
       "tables.log");
  // The script drives the windows inside this process, so the program's globals can be read
  // directly.
  EXPECT_EQ(AnalysisCode, 40) << "the code stays after the window closes";
  for (const char* part : {"fisher", "chi", "g"}) {
    const std::string p = part;
    // Pressing OK a second time on the same table must not change a single byte.
    EXPECT_EQ(ReadWholeFile(Path("again_" + p + ".txt")), ReadWholeFile(Path("example_" + p + ".txt")));
    // The refused table came right after 0, 5, 5, 0, so the boxes must still hold the results of
    // that table. The typed cells stay too, whereas the distributions window goes back to its
    // example values after a refusal.
    EXPECT_EQ(ReadWholeFile(Path("refused_" + p + ".txt")), ReadWholeFile(Path("zero_" + p + ".txt")));
    // "again" and "refused" need no goldens of their own, as they were just compared with two of
    // these.
    for (const char* name : {"example", "zero", "three", "largest"})
      ExpectGolden(Path(std::string(name) + "_" + p + ".txt"), std::string(name) + "_" + p + ".txt");
  }
  // The version number is masked so that the goldens outlive a new version; the date can stay
  // because the clock is fixed.
  ExpectGolden(Path("example.out"), "example.out", BannerMasks());
  ExpectGolden(Path("session.out"), "independence_session.out", BannerMasks());
  // The report of the example table, column by column: the 2 in column 7, the 13 ending in 14,
  // "|" in 17 and the 15 ending in 23; a line of 24 characters; the 28 ending in 23.
  const std::string saved = ReadWholeFile(Path("example.out"));
  // Checked apart from the golden, so that rewriting the goldens can't quietly accept shifted
  // columns.
  const std::size_t row = saved.find("      2     13  |    15\r\n");
  ASSERT_NE(row, std::string::npos) << saved;
  EXPECT_NE(saved.find("\r\n  ______________________\r\n     12     16  |    28\r\n"), std::string::npos);

  // Reopened after Cancel: the example table again, whatever was typed; Print and Save off.
  Step("menu MenuIndependence\n" + std::string(kExampleTable) + "expect-enabled Form12.Command4 0\n"
       "expect-value Form12.Text2 \"\"\nexpect-caption zuvodadu.Panel3D2 \"Tests of Independence\"\n"
       "click Form12.Command1\n",
       "reopen.log");
}

// Checks what the cells let in, when the totals follow, and that Enter works as OK. Totals and
// result boxes must ignore keys, since they hold computed values.
TEST_F(ToolsEndToEndTest, IndependenceEntryAndRefusals) {
  // With b emptied and left, the cells are 2, 0, 10, 3, which gives row totals 2 and 13, column
  // totals 12 and 3, and 15 in all. Key 55 is the character 7 and key 13 is Enter. The last table
  // adds up to 100004, yet the message is about its empty second column, so that check comes
  // before the one on the total. Save stays enabled after this refusal, because the earlier report
  // is still there.
  const auto r = Run(
      "menu MenuIndependence\n"
      // Letters, a sign, a blank and a point change nothing; a sixth digit is not taken.
      "set Form12.Text1(1) \"a-+ .,\"\nexpect-value Form12.Text1(1) \"\"\nset Form12.Text1(1) 123456\n"
      "expect-value Form12.Text1(1) 12345\nset Form12.Text1(1) 2\n"
      // Clearing b and moving on.
      "set Form12.Text1(2) \"\"\nset Form12.Text1(3) 10\nexpect-value Form12.Text1(2) 0\n"
      "expect-value Form12.Text4(3) 2\nexpect-value Form12.Text4(4) 13\nexpect-value Form12.Text4(1) 12\n"
      "expect-value Form12.Text4(2) 3\nexpect-value Form12.Text4(0) 15\n"
      // Totals and results take no key.
      "key Form12.Text4(0) 55\nexpect-value Form12.Text4(0) 15\nkey Form12.Text2 55\nexpect-value Form12.Text2 \"\"\n"
      // Enter in a cell presses OK.
      "expect-enabled Form12.Command4 0\nkey Form12.Text1(3) 13\nexpect-enabled Form12.Command4 1\n"
      + Cells("99999", "0", "5", "0") + "answer OK\nclick Form12.Command2\n" +
      Refused("This table can not be computed") + "expect-enabled Form12.Command4 1\n"
      "click Form12.Command1\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
}

// The example values of all four tabs, checked together because a refusal restores every one of
// them. The margins follow from the boxes: N = 4 + 36 = 40 and n = 2 + 4 = 6, and Text4(0) repeats
// k.
const char* const kExampleBoxes =
    "expect-value Form20.Text2(0) 0.4\nexpect-value Form20.Text1(6) 5\nexpect-value Form20.Text1(7) 4\n"
    "expect-value Form20.Text1(1) 4\nexpect-value Form20.Text4(0) 2\nexpect-value Form20.Text1(2) 36\n"
    "expect-value Form20.Text1(4) 4\nexpect-value Form20.Text1(3) 2\nexpect-value Form20.Text4(1) 40\n"
    "expect-value Form20.Text4(2) 6\nexpect-value Form20.Text2(1) 1.8\nexpect-value Form20.Text1(8) 2\n"
    "expect-value Form20.Text1(0) 5\nexpect-value Form20.Text2(2) 10\nexpect-value Form20.Text1(5) 2\n";

// Computes every tab in one session, then goes back to show what belongs to a tab and what belongs
// to the report. The result text is kept per tab; the report, with its title, comes from the last
// OK.
TEST_F(ToolsEndToEndTest, DiscreteDistributions) {
  Start();
  // Grows into a single script, so all tabs share the same open window and session log.
  std::string script = "file " + Path("session.out") + "\nanswer OK\nmenu MenuSendAllOutput\n"
                       "menu MenuDDistributions\nexpect-caption Form20 \"Discrete Distributions\"\n" +
                       std::string(kExampleBoxes) +
                       "expect-enabled Form20.Command3 0\nexpect-enabled Form20.Command4 0\n"
                       "expect-caption zuvodadu.Panel3D2 \"Discrete Distributions\"\n";
  const char* titles[4] = {"Binomial Distribution", "Hypergeometric Distribution", "Poisson Distribution",
                           "Ewens Distribution"};
  for (int tab = 0; tab < 4; ++tab) {
    const std::string t = std::to_string(tab);
    // The window opens on tab 0 with the general title in the panel. Selecting another tab changes
    // the panel at once, while tab 0 shows its own title only after OK.
    if (tab > 0) script += "set Form20.SSTab1 " + t + "\nexpect-caption zuvodadu.Panel3D2 \"" + titles[tab] + "\"\n";
    // The result box must be empty before OK, even though other tabs have been computed by then.
    // After OK, the text and the report are saved to separate files.
    script += std::string() +
              "expect-value Form20.Text5(1) \"\"\nclick Form20.Command2\ncheck-text Form20\n" +
              "expect-caption zuvodadu.Panel3D2 \"" + titles[tab] + "\"\nsave-text Form20.Text5(1) " +
              Path("tab" + t + ".txt") + "\nfile " + Path("tab" + t + ".out") + "\nclick Form20.Command4\n";
  }
  // Each tab shows its own last text; the binomial report saved from the Poisson tab keeps its title.
  script += "set Form20.SSTab1 0\nclick Form20.Command2\nset Form20.SSTab1 2\nsave-text Form20.Text5(1) " +
            Path("back2.txt") + "\nfile " + Path("binomial_from_poisson.out") +
            "\nclick Form20.Command4\n"
            "answer OK\nset Form20.Text2(1) 0\nclick Form20.Command2\n" + Refused("The lambda value must be higher than 0") +
            std::string(kExampleBoxes) + "click Form20.Command1\nmenu MenuCloseOutput\n";
  Step(script, "tabs.log");
  EXPECT_EQ(AnalysisCode, 41);
  // The title follows the tab selected last, although the last report computed was the binomial
  // one.
  EXPECT_EQ(AnalysisTitles[41], "Poisson Distribution");
  for (int tab = 0; tab < 4; ++tab) {
    const std::string t = std::to_string(tab);
    ExpectGolden(Path("tab" + t + ".txt"), "tab" + t + ".txt");
    ExpectGolden(Path("tab" + t + ".out"), "tab" + t + ".out", BannerMasks());
  }
  // Computing the binomial again must not disturb the Poisson text kept from earlier.
  EXPECT_EQ(ReadWholeFile(Path("back2.txt")), ReadWholeFile(Path("tab2.txt")));
  // The report's title is fixed when OK is pressed, so saving from the Poisson tab must not
  // relabel it. The underline is as long as the title.
  const std::string saved = ReadWholeFile(Path("binomial_from_poisson.out"));
  EXPECT_NE(saved.find(" Binomial Distribution\r\n ---------------------\r\n"), std::string::npos);
  EXPECT_EQ(saved.find("Poisson"), std::string::npos);
  ExpectGolden(Path("session.out"), "distributions_session.out", BannerMasks());
}

// The window's side of the order-of-checks test: typed entry, margins that follow when a box is
// left, and a refusal for each kind of bad value, all in one script.
TEST_F(ToolsEndToEndTest, DistributionsEntryAndRefusals) {
  struct Case {
    const char* tab;
    const char* lines;  // set lines
    const char* reason;
  };
  // Where a case sets two boxes, moving to the second one leaves the first, which is what updates
  // the margins. On tab 1, k = 7 with n = 6 makes n - k = -1 and is refused. On tab 3, six
  // haplotypes exceed the sample of five.
  const Case cases[] = {
      {"0", "set Form20.Text2(0) 0.2.5\n", "Invalid number"},
      {"0", "set Form20.Text2(0) 0,2,5\n", "Invalid number"},
      {"0", "set Form20.Text2(0) 1\n", "The p-value must be lower than 1"},
      {"0", "set Form20.Text2(0) .\n", "The p-value must be higher than 0"},
      {"0", "set Form20.Text2(0) \"\"\nset Form20.Text1(6) 5\n", "The p-value must be higher than 0"},
      {"0", "set Form20.Text1(7) 6\n", "Invalid number"},
      {"0", "set Form20.Text1(6) 40000\nset Form20.Text1(7) 4\n", "The total number of elements must be lower than 32767"},
      {"1", "set Form20.Text1(3) 7\n", "Invalid number"},
      {"1", "set Form20.Text1(1) 0\n", "Invalid number"},
      {"1", "set Form20.Text1(1) 16000\nset Form20.Text1(2) 16767\n", "The total number of elements must be lower than 32767"},
      {"2", "set Form20.Text2(1) 0\n", "The lambda value must be higher than 0"},
      {"2", "set Form20.Text1(8) 40000\n", "The total number of elements must be lower than 32767"},
      {"3", "set Form20.Text2(2) 0\n", "Theta must be higher than 0"},
      {"3", "set Form20.Text1(5) 6\n", "The total number of haplotypes must be equal or lower than the sample size"},
      {"3", "set Form20.Text1(5) 0\n", "The minimum number of haplotypes is one"},
      {"3", "set Form20.Text1(0) 501\n", "The sample size must be lower than 501"},
      {"3", "set Form20.Text1(0) 1\nset Form20.Text1(5) 1\n", "The minimum number of sequences is two"},
  };
  // After k = 5 the window shows n - k = 1, since n is still 6; typing n - k = 10 then moves n to
  // 5 + 10 = 15. Setting Text1(1) to its old value of 4 only serves to leave the box edited before
  // it. A comma typed in a decimal box stays until OK, which rewrites 0,5 as 0.5.
  std::string script = "menu MenuDDistributions\n"
                       // Letters change nothing; no key reaches a margin box.
                       "set Form20.Text1(6) 5x\nexpect-value Form20.Text1(6) 5\nset Form20.Text2(0) 0a,5\n"
                       "expect-value Form20.Text2(0) 0,5\nclick Form20.Command2\nexpect-value Form20.Text2(0) 0.5\n"
                       "set Form20.SSTab1 1\nkey Form20.Text4(1) 55\nexpect-value Form20.Text4(1) 40\n"
                       // The margins follow k and n - k.
                       "set Form20.Text1(3) 5\nset Form20.Text1(1) 4\nexpect-value Form20.Text1(4) 1\n"
                       "expect-value Form20.Text4(0) 5\nset Form20.Text1(4) 10\nset Form20.Text1(1) 4\n"
                       "expect-value Form20.Text4(2) 15\n"
                       // k typed 007 (K and n at least 7).
                       "set Form20.Text1(1) 8\nset Form20.Text1(3) 007\nclick Form20.Command2\n"
                       "save-text Form20.Text5(1) " + Path("k007.txt") + "\nfile " + Path("k007.out") +
                       "\nclick Form20.Command4\n";
  // No case has to undo its input: each refusal puts the example values back, and the check on all
  // boxes proves it before the next case starts. The first refusal also clears away the values
  // typed above.
  for (const Case& c : cases)
    script += std::string("set Form20.SSTab1 ") + c.tab + "\n" + c.lines + "answer OK\nclick Form20.Command2\n" +
              Refused(c.reason) + kExampleBoxes + "save-text Form20.Text5(1) " + Path("after.txt") + "\n";
  script += "click Form20.Command1\n";
  const auto r = Run(script);
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  // The computation with k typed 007 ran before the refusals, so these files hold its text and its
  // report with the drawing.
  ExpectGolden(Path("k007.txt"), "k007.txt");
  ExpectGolden(Path("k007.out"), "k007.out", BannerMasks());
}

// The calculator's keys clicked in the window, one table of sequences.
TEST_F(ToolsEndToEndTest, Calculator) {
  // Uses the control names of the window, so it also tests that each button is wired to the right
  // key.
  struct Sequence {
    const char* keys;     // key names of the window, blank-separated
    const char* readout;  // after the keys
    const char* message;  // expected message box, "" none
  };
  // The Operator indices are 0 for division, 1 for plus, 2 for times, 3 for minus and 4 for
  // equals, as the rows show: 5, Operator(1), 3, Operator(4) gives 8. The function keys can be
  // reached in two ways, by a named button or by Picture2(0) to Picture2(5), which stand for a1,
  // a2, Jukes and Cantor, inverse, square root and square in that order. Both ways are used here.
  const Sequence sequences[] = {
      {"Number(5) Operator(1) Number(3) Operator(4)", "8.", ""},
      {"Operator(3)", "-0.", ""},
      {"Operator(3) Number(5)", "-5.", ""},
      {"Operator(3) Number(5) Operator(2) Number(2) Operator(4)", "-10.", ""},
      {"Number(5) Operator(1) Operator(3) Number(3) Operator(4)", "2.", ""},
      {"Number(5) Operator(3) Operator(3) Number(3) Operator(4)", "3.", ""},
      {"Number(5) Operator(0) Number(0) Operator(4)", "5.", "Can't divide by zero"},
      {"Number(5) Operator(1) Decimal Operator(4)", "5.", ""},
      {"Number(1) Number(0) Percent", "0.1", ""},
      {"Number(5) Number(0) Operator(1) Number(1) Number(0) Percent Operator(4)", "5.", ""},
      {"Number(5) Operator(1) Number(2) Number(0) Percent Number(2) Operator(4)", "2.", ""},
      {"Number(5) Operator(1) Number(2) Number(0) Percent Number(2) Operator(4) Operator(1) Number(3) Operator(4)",
       "5.", ""},
      {"Number(5) Operator(1) Number(1) Number(0) Percent Percent Operator(4)", "0.005", ""},
      {"Number(1) Number(0) BotonA1", "2.82896825396825", ""},
      {"Number(1) Number(0) Picture2(1)", "1.53976773116654", ""},
      {"Number(1) Decimal Number(5) Picture2(0)", "0", ""},
      {"Number(1) BotonA1", "0", ""},
      {"Number(0) BotonA1", "0", ""},
      {"Number(3) Number(2) Number(7) Number(6) Number(7) BotonA1", "10.9743775959246", ""},
      {"Number(3) Number(2) Number(7) Number(6) Number(8) BotonA1", "32768.", "Can't compute values higher than 32767"},
      {"Decimal Number(1) JukesAndCantor", "0.1073256327305", ""},
      {"Decimal Number(7) Number(4) Picture2(2)", "3.2381160851522", ""},
      {"Decimal Number(7) Number(5) JukesAndCantor", "0.75",
       "Can't compute Jukes and Cantor for values equal or higher than 0.75"},
      {"Decimal Number(0) Number(0) Number(0) Number(0) Number(0) Number(0) Number(1) Xcuadrado", "1.000000E-14", ""},
      {"Number(4) Picture2(3)", "0.25", ""},
      {"Number(9) Picture2(4)", "3.", ""},
      {"Number(3) Picture2(5)", "9.", ""},
      {"Number(0) Inverso", "0.", "Invalid selection"},
      {"Number(1) Number(2) Number(3) Number(4) Number(5) Number(6) Number(7) Number(8) Number(9) Number(0) Number(1) "
       "Number(2) Number(3) Number(4) Number(5) Number(6) Number(7) Number(8) Number(9) Number(0) Number(1)",
       "1234567890123456789.", ""},
  };
  std::string script = "menu MenuCalculator\nexpect-caption Calculator \"Evolutionary Calculator\"\n"
                       "expect-caption Calculator.Readout 0.\n";
  for (const Sequence& q : sequences) {
    // Clears what the previous sequence left, since the calculator stays open for the whole table.
    script += "click Calculator.Cancel\n";
    // The answer has to be waiting before the key that opens the message box is clicked; the text
    // is checked once the box is closed.
    if (*q.message) script += "answer OK\n";
    std::string keys = q.keys;
    // Cuts the keys at the blanks. After the last name, find returns npos, min turns that into the
    // length, and p moves one past it and ends the loop: for "Number(1) Number(0) Percent", 27
    // characters long, p runs through 0, 10, 20 and 28.
    for (std::size_t p = 0; p <= keys.size();) {
      const std::size_t e = std::min(keys.find(' ', p), keys.size());
      script += "click Calculator." + keys.substr(p, e - p) + "\n";
      p = e + 1;
    }
    script += "expect-caption Calculator.Readout \"" + std::string(q.readout) + "\"\n";
    if (*q.message) script += "expect-message \"" + std::string(q.message) + "\"\n";
  }
  Start();
  Step(script, "keys.log");
  const std::string log = ReadWholeFile(Path("keys.log"));
  // The script compares only the message text, so the title and the warning icon are checked in
  // the log.
  EXPECT_NE(log.find("message [Calculator] warning OK: Can't divide by zero"), std::string::npos) << log;
  EXPECT_EQ(ui::The<Calculator>().help_context, 10040);

  // Minimised, the menu item restores it; toolbar button 8 brings it forward; OFF unloads it.
  Step("minimize Calculator\n", "minimize.log");
  // Asked between two scripts, while the window is still loaded but minimised.
  EXPECT_TRUE(ui::The<Calculator>().Minimized());
  Step("menu MenuCalculator\n", "restore.log");
  EXPECT_FALSE(ui::The<Calculator>().Minimized());
  // The 7 must survive the toolbar button: it brings the open calculator forward and doesn't start
  // a new one.
  Step("click Calculator.Cancel\nclick Calculator.Number(7)\nclick zuvodadu.SSCommand1(8)\nexpect-caption Calculator.Readout 7.\n"
       "check-text Calculator\nclick Calculator.OffBoton\n",
       "off.log");
  EXPECT_FALSE(ui::IsLoaded<Calculator>());
  // After unloading, the same button loads the window afresh, so the readout is back to 0 and the
  // 7 is gone.
  Step("click zuvodadu.SSCommand1(8)\nexpect-caption Calculator.Readout 0.\nclick Calculator.OffBoton\n", "again.log");
}

}  // namespace
}  // namespace velmo
