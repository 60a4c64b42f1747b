// The two-set options dialog on the real windows: the layout of every code, the set lists, the
// refusals and the relayout, the HKA question, code 1016's set check box and relabelling, the key
// filter and a pasted text.
#include <gtest/gtest.h>

#include "data/run_state.hpp"
#include "dialogs/forms/form11b.hpp"
#include "platform/recording_host.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/help.hpp"
#include "platform/ui/script.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// Drives the dialog through scripts: Open gives the lines that load a data file, each test appends
// its own steps, and Run plays the whole text and leaves run.log behind. Inside a script, an
// "answer" line stands before the menu or click that raises the message box, because the box
// appears while that command is still running. The last fixture test works on the form object
// directly, and the closing plain test checks the help topics without opening a dialog.
class Form11bEndToEndTest : public test::EndToEndTest {
 protected:
  Form11bEndToEndTest() : EndToEndTest("dialogs") {}
};

// One table for the eight codes: what each dialog shows when it opens.
TEST_F(Form11bEndToEndTest, LayoutOfEveryCode) {
  struct Case {
    const char* item;
    const char* caption;
    // Script lines pasted in after the caption check. The last one must end in a newline, as the
    // steps shared by every row are appended straight after it.
    std::string checks;
  };
  // Seven rows; the eighth dialog, McDonald and Kreitman, is opened in the next test on data with
  // coding regions. The region numbers follow from 30 sites: one region runs from 1 to 30, while
  // HKA splits them into 1 to 15 and 16 to 30.
  const Case cases[] = {
      {"MenuDnaDiverg2", "DNA Divergence between populations. Options",
       "expect-caption Form11b.Label4 \"Population #1:\"\nexpect-caption Form11b.Label5 \"Population #2:\"\n"
       "expect-caption Form11b.Frame4 Options\nexpect-caption Form11b.Check3D1 \"Compute Variances of Pi, Dxy, Da)\"\n"
       "expect-caption Form11b.Label7(2) \"(Jukes and Cantor)\"\nexpect-value Form11b.Check3D1 0\n"
       "expect-caption Form11b.Text2(1) 30\nexpect-caption Form11b.Text3 16\nexpect-caption Form11b.Text4 4\n"
       "expect-enabled Form11b.Text3 0\nexpect-enabled Form11b.Text4 0\n"
       "expect-caption Form11b.Label7(3) \" Excluding sites with gaps \"\n"},
      {"MenuGeneConversionNew", "Gene Conversion. Options",
       "expect-caption Form11b.Label4 \"Population #1:\"\nexpect-caption Form11b.Text3 16\n"},
      {"MenuHKANew", "HKA test. Options",
       "expect-caption Form11b.Frame1 \"Regions (Loci)\"\nexpect-caption Form11b.Text1(1) 1\n"
       "expect-caption Form11b.Text2(1) 15\nexpect-caption Form11b.Text1(2) 16\nexpect-caption Form11b.Text2(2) 30\n"
       "expect-caption Form11b.Option3D1 \"All Substitutions\"\nexpect-value Form11b.Option3D1 1\n"
       "expect-caption Form11b.Option3d3 \"Synonymous Substitutions\"\nexpect-enabled Form11b.Option3d3 1\n"},
      {"MenuFuLiOutgroupNew", "Fu and Li's tests with an outgroup. Options",
       "expect-caption Form11b.Label5 \"Interspecific Data (Outgroup):\"\n"
       "expect-caption Form11b.Label7(0) \"Outgroup: First sequence\"\n"
       "expect-caption Form11b.Option3D1 \"The total number of mutations\"\nexpect-value Form11b.Option3D1 1\n"},
      {"MenuPolDivergenceNew", "Polymorphism and Divergence. Options",
       "expect-caption Form11b.SSCheck1 \"Interspecific Data:\"\nexpect-value Form11b.SSCheck1 1\n"
       "expect-caption Form11b.Label7(1) \"Units: Silent sites\"\nexpect-caption Form11b.Text3 16\n"
       "expect-enabled Form11b.Option3D2 0\nexpect-enabled Form11b.Option3d3 0\nexpect-enabled Form11b.option3d4 1\n"
       "expect-caption Form11b.Option3d6 \"Pi(a)/Pi(s) && Ka/Ks ratios\"\n"},
      {"MenuDnaFRegionesNew", "Polym. and Divergence in Functional Regions. Options",
       "expect-caption Form11b.SSCheck1 \"Interspecific Data:\"\nexpect-enabled Form11b.Combo2 1\n"},
      {"MenuDNASlider", "VOV Aveziz. Options",
       "expect-value Form11b.Option3D1 1\nexpect-enabled Form11b.Option3d3 0\nexpect-enabled Form11b.Option3D2 1\n"},
  };
  // All rows share one script and one program session, so every dialog must be closed before the
  // next menu line, and each layout is also checked after a different code has used the same form.
  std::string script = Open("taxsets.nex");
  for (const Case& c : cases) {
    // The coding notice of codes 1016 to 1018 comes first.
    const std::string item = c.item;
    // The answer has to be in place before the menu line, because the notice comes up before the
    // dialog can be checked.
    if (item == "MenuPolDivergenceNew" || item == "MenuDnaFRegionesNew" || item == "MenuDNASlider") script += "answer OK\n";
    // Steps common to all codes: set 1 starts at the second list entry and set 2 at the first.
    // Command1 closes the dialog without running an analysis.
    script += "menu " + item + "\nexpect-caption Form11b \"" + c.caption + "\"\n" + c.checks +
              "expect-value Form11b.Combo1 \"three  (n = 3)\"\nexpect-value Form11b.Combo2 \"one  (n = 1)\"\n"
              "check-text Form11b\nclick Form11b.Command1\n";
  }
  script += "menu MenuDnaDiverg2\nsave-list Form11b.Combo1 " + Path("sets.txt") + "\nclick Form11b.Command1\n";
  const auto r = Run(script);
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  // The asterisk marks the selected entry. The list counts from 0, so "one" is 0, "three" is 1 and
  // "five" is 2, the numbers the other tests pass to Combo1.
  EXPECT_EQ(ReadWholeFile(Path("sets.txt")), "  one  (n = 1)\n* three  (n = 3)\n  five  (n = 5)\n");
}

// With coding regions: the McDonald and Kreitman dialog, and every option of codes 1016 and 1018 on.
TEST_F(Form11bEndToEndTest, LayoutWithCodingRegions) {
  // No answer precedes codes 1016 and 1018 here: with coding regions defined, their notice does
  // not appear. The options expected to be enabled are ones that taxsets.nex leaves disabled.
  const auto r = Run(Open("coding.nex") +
                     "menu MenuMcDonadlKreitman2\n"
                     "expect-caption Form11b \"McDonald and Kreitman test. Options\"\n"
                     "expect-caption Form11b.Label4 \"Data Set #1 (Species #1):\"\n"
                     "expect-caption Form11b.Label5 \"Data Set #2 (Species #2):\"\n"
                     "expect-caption Form11b.Frame4 \"Silent Substitutions Considered\"\n"
                     "expect-caption Form11b.Option3D1 \"Substitutions in Coding Regions\"\n"
                     "expect-value Form11b.Option3D1 1\n"
                     "expect-caption Form11b.Option3D2 \"In Coding and Noncoding Regions\"\n"
                     "expect-value Form11b.Combo1 \"popA  (n = 2)\"\nexpect-value Form11b.Combo2 \"popB  (n = 2)\"\n"
                     "click Form11b.Command1\n"
                     "menu MenuPolDivergenceNew\nexpect-enabled Form11b.Option3D2 1\nexpect-enabled Form11b.Option3d3 1\n"
                     "click Form11b.Command1\n"
                     "menu MenuDNASlider\nexpect-enabled Form11b.Option3d3 1\nclick Form11b.Command1\n"
                     "menu MenuMcDonadlKreitman2\ncheck-text Form11b\nclick Form11b.Command1\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
}

// A refusal brings every default back but the region; the HKA regions come back as halves.
TEST_F(Form11bEndToEndTest, RefusalsRelayTheDialogOut) {
  // First refusal: region 20 to 10 stays in its boxes, while set 1 goes from "five" back to
  // "three", both check boxes clear and Text3 returns from 8 to 16. Typing "abc" leaves the box
  // empty, since the key filter drops letters, and so leads to "Missing data". The HKA step enters
  // 10 to 5 and an end of 99 on 30 sites, and needs two answers for its two messages. Cancel at
  // the coding region question keeps the edited 12 and the chosen option.
  const std::string script =
      Open("taxsets.nex") +
      "menu MenuDnaDiverg2\n"
      "set Form11b.Combo1 2\nset Form11b.Check3D1 1\nclick Form11b.Check3D2\nset Form11b.Text3 8\n"
      "set Form11b.Text1(1) 20\nset Form11b.Text2(1) 10\n"
      "answer OK\nclick Form11b.Command2\nexpect-message \"Invalid Selection \\r\\n\\r\\nInvalid range\"\n"
      "expect-caption Form11b.Text1(1) 20\nexpect-caption Form11b.Text2(1) 10\n"
      "expect-value Form11b.Combo1 \"three  (n = 3)\"\nexpect-value Form11b.Check3D1 0\n"
      "expect-value Form11b.Check3D2 0\nexpect-caption Form11b.Text3 16\nexpect-enabled Form11b.Text3 0\n"
      "set Form11b.Text1(1) abc\nexpect-caption Form11b.Text1(1) \"\"\n"
      "answer OK\nclick Form11b.Command2\nexpect-message \"Invalid Selection \\r\\n\\r\\nMissing data\"\n"
      "click Form11b.Command1\n"
      "menu MenuHKANew\n"
      "set Form11b.Text1(1) 10\nset Form11b.Text2(1) 5\nset Form11b.Text2(2) 99\n"
      "answer OK\nanswer OK\nclick Form11b.Command2\nexpect-message \"Invalid range\"\n"
      "expect-caption Form11b.Text1(1) 1\nexpect-caption Form11b.Text2(1) 15\nexpect-caption Form11b.Text2(2) 30\n"
      "set Form11b.Option3D2 1\nset Form11b.Text2(1) 12\n"
      "answer Cancel\nclick Form11b.Command2\nexpect-message \"No Protein Coding region defined.\"\n"
      "expect-caption Form11b.Text2(1) 12\nexpect-value Form11b.Option3D2 1\n"
      "answer OK\nclick Form11b.Command2\nexpect-message \"No Protein Coding region defined.\"\n";
  const auto r = Run(script);
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const std::string log = ReadWholeFile(Path("run.log"));
  // The script's expect-message names "Invalid range"; the other HKA message is looked up in the
  // log.
  EXPECT_NE(log.find("Invalid selected regions"), std::string::npos);
  EXPECT_NE(log.find("unload Form11b"), std::string::npos);
}

// Code 1016 with one set: the check box clear and disabled; with the box checked and a set 1 of one
// included sequence, the captions of a Ka/Ks analysis.
TEST_F(Form11bEndToEndTest, Code1016SetCheckAndRelabelling) {
  // Entry 0 is the set of one sequence, which has no variation within it, so only Ka/Ks remains in
  // the caption. Entry 2 has five sequences and brings both ratios back. Clearing SSCheck1 then
  // takes away the second set, and with it Ka/Ks. The units label follows whichever option is
  // chosen last.
  const std::string script =
      Open("taxsets.nex") +
      "answer OK\nmenu MenuPolDivergenceNew\n"
      "set Form11b.Combo1 0\n"
      "expect-caption Form11b.Option3d6 \"Ka/Ks ratios\"\nexpect-caption Form11b.Label4 \"Data Set #1:\"\n"
      "expect-caption Form11b.SSCheck1 \"Data Set #2:\"\n"
      "set Form11b.Combo1 2\nexpect-caption Form11b.Option3d6 \"Pi(a)/Pi(s) && Ka/Ks ratios\"\n"
      "click Form11b.SSCheck1\nexpect-enabled Form11b.Combo2 0\nexpect-caption Form11b.Option3d6 \"Pi(a)/Pi(s) ratios\"\n"
      "set Form11b.option3d4 1\nexpect-caption Form11b.Label7(1) \"Units: All nucleotide sites\"\n"
      "set Form11b.Option3d6 1\nexpect-caption Form11b.Label7(1) \"Units: Coding positions\"\n"
      "click Form11b.Command1\n";
  const auto r = Run(script);
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
}

// One sequence set: codes 1016 and 1017 analyse set 1 alone.
TEST_F(Form11bEndToEndTest, OneSetLeavesSetTwoOff) {
  // Both codes are opened with their own answer, as the notice comes at each opening. The ratio
  // caption is the same one code 1016 shows when the user clears the set check box by hand.
  const auto r = Run(Open("oneset.nex") +
                     "answer OK\nmenu MenuPolDivergenceNew\n"
                     "expect-value Form11b.SSCheck1 0\nexpect-enabled Form11b.SSCheck1 0\nexpect-enabled Form11b.Combo2 0\n"
                     "expect-caption Form11b.Option3d6 \"Pi(a)/Pi(s) ratios\"\n"
                     "expect-caption Form11b.Label4 \"Intraspecific Data:\"\n"
                     "click Form11b.Check3D2\nset Form11b.option3d4 1\ncheck-text Form11b\nclick Form11b.Command1\n"
                     "answer OK\nmenu MenuDnaFRegionesNew\nexpect-enabled Form11b.SSCheck1 0\nclick Form11b.Command1\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
}

// A text pasted into a box (set directly, past the key filter) is refused at OK with the dialog
// left as it was.
TEST_F(Form11bEndToEndTest, PastedTextIsRefusedWithTheDialogUnchanged) {
  // Start and Continue are used in place of Run because the forms must still be alive after the
  // script, for the direct calls below.
  Start();
  ASSERT_SCRIPT_OK(Continue(Open("taxsets.nex"), "open.log"));
  // Created after the script has finished, so the count below covers only what the OK click
  // raises.
  RecordingHost host;
  // No menu command has chosen the analysis here, so the code is set by hand before the form is
  // used.
  AnalysisCode = 1003;
  Form11b& f = ui::The<Form11b>();
  f.Combo1.SetListIndex(2);
  // The second character is the letter O, not a zero: the text looks like 20 but is not a number.
  f.Text2(1).SetText("2O");
  f.Command2.Click();
  // Asserted rather than expected, because the next line reads the first message.
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0].text, "Error Computing DNA Divergence Between Populations.  DB = 11b\r");
  ASSERT_TRUE(ui::IsLoaded<Form11b>());
  EXPECT_EQ(f.Text2(1).Text(), "2O");
  // Still entry 2: unlike the range refusals, this path does not put the default set back.
  EXPECT_EQ(f.Combo1.ListIndex(), 2);
  EXPECT_EQ(OpenOutputWindowCount, 0);
  // The form and the analysis code are shared by the whole program, so both are put back by hand
  // before the test ends.
  f.Unload();
  AnalysisCode = 0;
}

// Each help context is the analysis code plus 9000, so code 1016 has topic 10016. Only the
// presence of a topic is checked, not its text.
TEST(Form11bHelp, TopicsOfTheEightCodes) {
  for (int context : {10003, 10006, 10009, 10012, 10014, 10016, 10017, 10018})
    EXPECT_NE(ui::FindHelpTopic(context), nullptr) << context;
}

}  // namespace
}  // namespace velmo
