// The coalescent simulations end to end through the real windows (offscreen, fixed clock): the
// dialog's defaults, runs given theta and given S, the three recombination models, the seed 0
// rule, the statistic choice and the refusals. The result boxes, the saved reports and the session
// log are compared with golden files in tests/data/coalescent/golden/ (VELMO_UPDATE_GOLDEN=1
// rewrites them).
#include <gtest/gtest.h>

#include "coalescent/coalescent_dialog.hpp"
#include "data/run_state.hpp"
#include "platform/text_file.hpp"
#include "support/end_to_end.hpp"
#include "support/pdf_tools.hpp"

namespace velmo {
namespace {

// The helpers return script text, one command to a line and each line ending in a newline, so a
// test can join them with its own commands into one script. Nothing runs until that text is handed
// to Step or Run.
class CoalescentEndToEndTest : public test::EndToEndTest {
 protected:
  CoalescentEndToEndTest() : EndToEndTest("coalescent") {}
  // Runs one part of a test's script and adds the whole log to the failure text. The ASSERT leaves
  // only this function, so the calling test goes on after a failed step and may report more
  // failures that follow from the first.
  void Step(const std::string& script, const std::string& log) {
    const auto r = Continue(script, log);
    ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path(log));
  }
  // The five result boxes and the proposed seed, one file each.
  [[nodiscard]] std::string SaveBoxes(const std::string& name) const {
    std::string s;
    // The file name is the run's name, an underscore and the box, so "theta" gives
    // theta_txtMediaPI.txt. Boxes and the golden loop in ThetaRun repeat this rule and this list,
    // so all three must change together.
    for (const char* box : {"txtPerTajimaInf", "txtPerTajimaSup", "txtCanTajima", "txtResTajima", "txtMediaPI", "txtActualSeed"})
      s += std::string("save-text frmArbolDLL.") + box + " " + Path(name + "_" + box + ".txt") + "\n";
    return s;
  }
  // Reads back what SaveBoxes wrote, so it is of use only after that script has run under the same
  // name. Each value follows the name of its box, which lets a failed comparison of two runs show
  // which box differs.
  [[nodiscard]] std::string Boxes(const std::string& name) const {
    std::string all;
    for (const char* box : {"txtPerTajimaInf", "txtPerTajimaSup", "txtCanTajima", "txtResTajima", "txtMediaPI", "txtActualSeed"})
      all += std::string(box) + " " + ReadWholeFile(Path(name + "_" + box + ".txt")) + "\n";
    return all;
  }
  // The doubled backslashes leave a backslash and an r in the script, not a control character, so
  // the expected message stays on one script line. A reason with its own line break, like the "Out
  // of memory" one, must be written the same way.
  static std::string Refused(const std::string& reason) {
    return "expect-message \"Invalid Selection \\r\\r" + reason + "\"\n";
  }
  // Only the digits and dots after "Ver. " are masked, so a new version number leaves the golden
  // files valid while the rest of the banner is still compared.
  static std::vector<test::Mask> BannerMasks() { return {{std::regex("Ver\\. [0-9.]+"), "Ver. X"}}; }
  // A run of the Output tab's report through Save Output.
  [[nodiscard]] std::string SaveReport(const std::string& name) const {
    // The file line has to come before the click, because it supplies the path for the save that
    // the click starts.
    return "file " + Path(name + ".out") + "\nclick frmArbolDLL.Command4\n";
  }
};

// Expects the dialog to be open already, so it follows "menu MenuGeneCoal". The recombination
// boxes hold values but are disabled while SSOption3 is chosen, and Command3 and Command4 stay
// disabled until a run has given a report.
const char* const kDefaults =
    "expect-caption frmArbolDLL \"The Coalescent\"\nexpect-caption zuvodadu.Panel3D2 \"The Coalescent\"\n"
    "expect-value frmArbolDLL.txtSampleSize 10\nexpect-value frmArbolDLL.txttheta 12\n"
    "expect-value frmArbolDLL.txtNumSimul 1000\nexpect-value frmArbolDLL.txtTajima 0\n"
    "expect-value frmArbolDLL.txtPerTajima 95\nexpect-value frmArbolDLL.TextRec 10\n"
    "expect-value frmArbolDLL.TextSites 2000\nexpect-enabled frmArbolDLL.TextRec 0\n"
    "expect-enabled frmArbolDLL.TextSites 0\nexpect-value frmArbolDLL.SSOption1 1\n"
    "expect-value frmArbolDLL.SSOption3 1\nexpect-value frmArbolDLL.Combo1 \"Haplotype Diversity, Hd\"\n"
    "expect-caption frmArbolDLL.Label1(26) \"Theta (per gene): \"\n"
    "expect-enabled frmArbolDLL.Command3 0\nexpect-enabled frmArbolDLL.Command4 0\n";

TEST_F(CoalescentEndToEndTest, OpeningWithAndWithoutADataFile) {
  Start();
  // The conversion to std::string is needed: a string literal and a const char* cannot be added
  // with +.
  std::string checks = "menu MenuGeneCoal\n" + std::string(kDefaults);
  // Every statistic's captions fit.
  for (const CoalescentStatisticEntry& e : CoalescentStatistics()) {
    // Both the entry to choose and the caption to expect come from the program's own table, so a
    // statistic added there is checked here without a change.
    checks += std::string("set frmArbolDLL.Combo1 \"") + e.entry + "\"\nexpect-caption frmArbolDLL.Label4 \"" + e.title +
              "\"\ncheck-text frmArbolDLL\n";
  }
  // The second tab is checked for fitting text as well, and closing the dialog from it must put
  // the help text back in the status panel.
  checks += "set frmArbolDLL.SSTab1 1\ncheck-text frmArbolDLL\nclick frmArbolDLL.Command1(1)\n"
            "expect-caption zuvodadu.Panel3D2 \"For Help, press F1\"\n";
  Step(checks, "empty.log");
  // Opening and closing the dialog without a run leaves the analysis code at 0.
  EXPECT_EQ(AnalysisCode, 0);
  // The same defaults must appear with a data file open. This step closes with Command1(0) where
  // the first used Command1(1), so both buttons are covered.
  Step(Open("open.fas") + "menu MenuGeneCoal\n" + kDefaults + "click frmArbolDLL.Command1(0)\n", "open.log");
  EXPECT_EQ(AnalysisCode, 0);
}

// One session runs the same inputs twice and then changes only the observed value; a second
// session repeats the first run. Together they show that the results depend on the inputs and the
// seed, not on what ran before.
TEST_F(CoalescentEndToEndTest, ThetaRun) {
  Start();
  // Shared with the new session below, so both start from the same inputs. The statistic is set
  // before the observed value because choosing a statistic can reset that value.
  const std::string inputs =
      "set frmArbolDLL.Combo1 \"Tajima's D\"\nset frmArbolDLL.txtTajima -1.5\nset frmArbolDLL.txttheta 5\n"
      "set frmArbolDLL.txtActualSeed 1\n";
  // The seed is typed again before each run because the box holds a newly proposed seed
  // afterwards, and SSTab1 0 goes back from the Output tab to the inputs. MenuCloseOutput ends the
  // session log before the test reads it.
  Step("file " + Path("session.out") + "\nanswer OK\nmenu MenuSendAllOutput\nmenu MenuGeneCoal\n" + inputs +
           "click frmArbolDLL.Command2\n"
           "expect-caption frmArbolDLL.Label1(12) \"P [D <= -1.5000]:\"\n"
           "expect-caption frmArbolDLL.lbl5(13) \"95 % Confidence Interval\"\n"
           "expect-enabled frmArbolDLL.Command4 1\n" +
           SaveBoxes("theta") + SaveReport("theta") + "print " + Path("theta.pdf") + "\nclick frmArbolDLL.Command3\n" +
           // The same inputs again: the same boxes and report.
           "set frmArbolDLL.SSTab1 0\nset frmArbolDLL.txtActualSeed 1\nclick frmArbolDLL.Command2\n" + SaveBoxes("again") +
           SaveReport("again") +
           // Observed -1.2: only the value of the caption changes.
           "set frmArbolDLL.SSTab1 0\nset frmArbolDLL.txtTajima -1.2\nset frmArbolDLL.txtActualSeed 1\n"
           "click frmArbolDLL.Command2\nexpect-caption frmArbolDLL.Label1(12) \"P [D <= -1.2000]:\"\n" +
           SaveBoxes("second") + "click frmArbolDLL.Command1(1)\nmenu MenuCloseOutput\n",
       "theta.log");
  ExpectGolden(Path("theta.out"), "theta.out", BannerMasks());
  // The boxes hold single values and no banner, so they are compared without masks.
  for (const char* box : {"txtPerTajimaInf", "txtPerTajimaSup", "txtCanTajima", "txtResTajima", "txtMediaPI", "txtActualSeed"})
    ExpectGolden(Path(std::string("theta_") + box + ".txt"), std::string("theta_") + box + ".txt");
  const std::string first = Boxes("theta");
  // The proposed seed is among the boxes, so it too must be the same after the same inputs.
  EXPECT_EQ(Boxes("again"), first);
  EXPECT_EQ(ReadWholeFile(Path("again.out")), ReadWholeFile(Path("theta.out")));
  // The limits come from the simulated values alone. With seed 1 again the replicates are the
  // same, so moving the observed value from -1.5 to -1.2 must leave the lower limit as it was,
  // while txtCanTajima has to change.
  EXPECT_EQ(ReadWholeFile(Path("second_txtPerTajimaInf.txt")), ReadWholeFile(Path("theta_txtPerTajimaInf.txt")));
  EXPECT_NE(ReadWholeFile(Path("second_txtCanTajima.txt")), ReadWholeFile(Path("theta_txtCanTajima.txt")));
  ExpectGolden(Path("session.out"), "theta_session.out", BannerMasks());
  // The PDF is searched for its text and not compared byte by byte. The two strings show that both
  // the interval and the caption with the observed value reached the printed page.
  const std::string pdf = test::PdfText(Path("theta.pdf"));
  EXPECT_NE(pdf.find("Confidence Interval. Lower Limit:"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("P [D <= -1.5000]:"), std::string::npos);

  // A new session: byte-identical boxes and report.
  const auto r = Run("menu MenuGeneCoal\n" + inputs + "click frmArbolDLL.Command2\n" + SaveBoxes("new") +
                     SaveReport("new") + "click frmArbolDLL.Command1(1)\n", "new.log");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("new.log"));
  // Equal boxes here mean that no state of the earlier session, such as the random number
  // sequence, had a part in its results.
  EXPECT_EQ(Boxes("new"), first);
  EXPECT_EQ(ReadWholeFile(Path("new.out")), ReadWholeFile(Path("theta.out")));
}

// One box, txttheta, serves both for theta and for the number of sites. Before any run, choosing
// SSOption2 changes the caption and leaves 12 in the box. After a run with theta 0.5, the same
// choice shows 20, and going back to SSOption1 brings 0.5 again.
TEST_F(CoalescentEndToEndTest, SegregatingSitesGiven) {
  const auto r = Run(
      "menu MenuGeneCoal\nset frmArbolDLL.SSOption2 1\nexpect-value frmArbolDLL.txttheta 12\n"
      "expect-caption frmArbolDLL.Label1(26) \"Segregating Sites: \"\n"
      "set frmArbolDLL.SSOption1 1\nset frmArbolDLL.txttheta 0.5\nset frmArbolDLL.txtNumSimul 10\n"
      "click frmArbolDLL.Command2\nset frmArbolDLL.SSTab1 0\nset frmArbolDLL.SSOption2 1\n"
      "expect-value frmArbolDLL.txttheta 20\n"
      "set frmArbolDLL.Combo1 \"Fu and Li's D\"\nset frmArbolDLL.txtNumSimul 200\nset frmArbolDLL.txtActualSeed 7\n"
      "click frmArbolDLL.Command2\n" + SaveReport("fixed_s") +
      "set frmArbolDLL.SSTab1 0\nset frmArbolDLL.SSOption1 1\nexpect-value frmArbolDLL.txttheta 0.5\n"
      "click frmArbolDLL.Command1(0)\n");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("run.log"));
  ExpectGolden(Path("fixed_s.out"), "fixed_s.out", BannerMasks());
  const std::string report = ReadWholeFile(Path("fixed_s.out"));
  EXPECT_NE(report.find("   Simulations given the number of segregating sites\r\n"), std::string::npos);
  // The script never types 20: it is the value the dialog put in the box when SSOption2 was
  // chosen, so this line shows that the run really used it.
  EXPECT_NE(report.find("   Number of Segregating Sites: 20\r\n"), std::string::npos);
}

// Four runs from seed 3: SSOption5 with the default parameter 10, the same with 0, free
// recombination with ZnS, and no recombination with a very small theta.
TEST_F(CoalescentEndToEndTest, Recombination) {
  const auto r = Run(
      "menu MenuGeneCoal\nset frmArbolDLL.Combo1 \"Tajima's D\"\nset frmArbolDLL.txttheta 5\n"
      "set frmArbolDLL.txtNumSimul 300\nset frmArbolDLL.txtActualSeed 3\nset frmArbolDLL.SSOption5 1\n"
      "expect-enabled frmArbolDLL.TextRec 1\nclick frmArbolDLL.Command2\n" + SaveReport("intermediate") +
      "set frmArbolDLL.SSTab1 0\nset frmArbolDLL.TextRec 0\nset frmArbolDLL.txtActualSeed 3\nclick frmArbolDLL.Command2\n" +
      SaveReport("r_zero") +
      "set frmArbolDLL.SSTab1 0\nset frmArbolDLL.SSOption4 1\nexpect-enabled frmArbolDLL.TextRec 0\n"
      "set frmArbolDLL.Combo1 \"Linkage Disequilibrium, ZnS\"\nset frmArbolDLL.txtActualSeed 3\n"
      "click frmArbolDLL.Command2\n" + SaveReport("free_zns") +
      "set frmArbolDLL.SSTab1 0\nset frmArbolDLL.SSOption3 1\nset frmArbolDLL.txttheta 0.1\n"
      "set frmArbolDLL.txtActualSeed 3\nclick frmArbolDLL.Command2\n" + SaveReport("few_sites") +
      "save-text frmArbolDLL.Text1 " + Path("effective.txt") + "\nclick frmArbolDLL.Command1(1)\n");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("run.log"));
  // The report r_zero has no golden file; only its line on recombination is checked below.
  for (const char* name : {"intermediate", "free_zns", "few_sites"})
    ExpectGolden(Path(std::string(name) + ".out"), std::string(name) + ".out", BannerMasks());
  const std::string intermediate = ReadWholeFile(Path("intermediate.out"));
  EXPECT_NE(intermediate.find("   Recombination parameter: 10\r\n   Number of sites: 2000\r\n"), std::string::npos);
  // SSOption5 is still chosen in this run, yet a parameter of 0 must be reported as no
  // recombination.
  EXPECT_NE(ReadWholeFile(Path("r_zero.out")).find("   No recombination\r\n"), std::string::npos);
  // With theta 0.1 and 10 sequences a replicate has on average 0.1 x (1 + 1/2 + ... + 1/9) = 0.28
  // segregating sites, too few for a statistic on pairs of sites in most replicates. The count
  // shown in Text1 must be the one in the report.
  const std::string effective = ReadWholeFile(Path("effective.txt"));
  EXPECT_NE(ReadWholeFile(Path("few_sites.out")).find("   Effective Number of Replicates: " + effective + "\r\n"),
            std::string::npos);
}

TEST_F(CoalescentEndToEndTest, SeedZeroAndStatisticChoice) {
  // The script goes through another statistic before it chooses Hd, so that choosing Hd is a real
  // change. Hd cannot exceed 1, so 1.5 goes back to 0, while ZZ is a difference that can be
  // negative and keeps -0.5.
  const auto r = Run(
      "menu MenuGeneCoal\nset frmArbolDLL.txtActualSeed 0\nset frmArbolDLL.txtNumSimul 20\nclick frmArbolDLL.Command2\n" +
      SaveReport("seed0") + "set frmArbolDLL.SSTab1 0\n"
      // Hd with 1.5 resets it; ZZ keeps -0.5; Tajima's D keeps any value.
      "set frmArbolDLL.txtTajima 1.5\nset frmArbolDLL.Combo1 \"Number of Haplotypes, h\"\n"
      "set frmArbolDLL.Combo1 \"Haplotype Diversity, Hd\"\nexpect-value frmArbolDLL.txtTajima 0\n"
      "set frmArbolDLL.Combo1 \"Tajima's D\"\nset frmArbolDLL.txtTajima -0.5\n"
      "set frmArbolDLL.Combo1 \"Linkage Disequilibrium, ZZ\"\nexpect-value frmArbolDLL.txtTajima -0.5\n"
      "set frmArbolDLL.Combo1 \"Tajima's D\"\nset frmArbolDLL.txtTajima -12345\n"
      "set frmArbolDLL.Combo1 \"Fu's Fs\"\nexpect-value frmArbolDLL.txtTajima -12345\n"
      // Another statistic clears the boxes; Save still gives the last report.
      "expect-value frmArbolDLL.txtPerTajimaInf \"\"\nexpect-value frmArbolDLL.txtMediaPI \"\"\n"
      "expect-enabled frmArbolDLL.Command4 1\n" + SaveReport("kept") +
      // Typed 1,5 is taken as 1.5.
      "set frmArbolDLL.txtTajima 1,5\nset frmArbolDLL.txtNumSimul 5\nclick frmArbolDLL.Command2\n"
      "expect-value frmArbolDLL.txtTajima 1.5\nclick frmArbolDLL.Command1(1)\n");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("run.log"));
  // A seed of 0 is replaced by the fixed seed 111295, and the report names the seed used, not the
  // 0 typed.
  EXPECT_NE(ReadWholeFile(Path("seed0.out")).find("   Pseudorandom Number Seed: 111295\r\n"), std::string::npos);
  // Nothing is run between the two saves, so the report must outlast the change of statistic that
  // empties the boxes.
  EXPECT_EQ(ReadWholeFile(Path("kept.out")), ReadWholeFile(Path("seed0.out")));
}

TEST_F(CoalescentEndToEndTest, Refusals) {
  // The setup is applied to a freshly opened dialog, and the text is what follows "Invalid
  // Selection" in the message.
  struct Case {
    std::string setup;
    std::string text;
  };
  // Many cases sit one step past a limit, such as 501 sequences or 3001 sites. SSOption2 and
  // SSOption5 come before the values that depend on them, since the first can replace the number
  // in txttheta and the second enables the recombination boxes. In the last case a 1 % interval
  // leaves 49.5 % of 50000 replicates, 24750, in each tail.
  const Case cases[] = {
      {"set frmArbolDLL.txttheta 1.2.3\n", "Invalid number"},
      {"set frmArbolDLL.txttheta 1,5,2\n", "Invalid number"},
      {"set frmArbolDLL.txttheta \"\"\n", "Invalid number"},
      {"set frmArbolDLL.txttheta 0\n", "Theta must be higher than 0"},
      {"set frmArbolDLL.txttheta 1000.01\n", "Theta must be lower than 1000"},
      {"set frmArbolDLL.SSOption2 1\nset frmArbolDLL.txttheta 0\n", "The number of segregating sites must be higher than 0"},
      {"set frmArbolDLL.SSOption2 1\nset frmArbolDLL.txttheta 3001\n", "The maximum number of segregating sites is 3000"},
      {"set frmArbolDLL.txtSampleSize 501\n", "The maximum number of sequences is 500"},
      {"set frmArbolDLL.txtSampleSize 1\n", "The minimum number of sequences is two"},
      {"set frmArbolDLL.Combo1 \"Tajima's D\"\nset frmArbolDLL.txtSampleSize 3\n",
       "At least 4 sequences are needed to compute the Tajima's D"},
      {"set frmArbolDLL.Combo1 \"Fu and Li's F\"\nset frmArbolDLL.txtSampleSize 2\n",
       "At least 3 sequences are needed to compute Fu and Li's D and F tests"},
      {"set frmArbolDLL.Combo1 \"Fu and Li's D*\"\nset frmArbolDLL.txtSampleSize 3\n",
       "At least 4 sequences are needed to compute Fu and Li's D* and F* tests"},
      {"set frmArbolDLL.txtNumSimul 0\n", "The minimum number of simulation replicates is 1"},
      {"set frmArbolDLL.txtNumSimul 50001\n", "In the present version the maximum number of replicates is 50000"},
      {"set frmArbolDLL.txtPerTajima 0.5\n", "The % Confidence Interval must be higher than 1"},
      {"set frmArbolDLL.txtPerTajima 100.5\n", "The % Confidence Interval must be lower than 100"},
      {"set frmArbolDLL.SSOption2 1\nset frmArbolDLL.Combo1 \"Theta-W (from S)\"\n",
       "The empirical distribution of theta (from S) can not be generated fixing the number of segregating sites"},
      {"set frmArbolDLL.SSOption5 1\nset frmArbolDLL.TextRec 501\n", "The recombination parameter must be lower than 500"},
      {"set frmArbolDLL.SSOption5 1\nset frmArbolDLL.TextSites 40000\n", "The maximum number of sites is 32767"},
      {"set frmArbolDLL.SSOption5 1\nset frmArbolDLL.TextRec 5\nset frmArbolDLL.TextSites 1\n", "The minimum number of sites is 2"},
      {"set frmArbolDLL.txtNumSimul 50000\nset frmArbolDLL.txtPerTajima 1\n",
       "Out of memory !!\\rTry to increase the Confidence Intervals or reduce the number of replicates"},
  };
  std::string script = "menu MenuGeneCoal\n";
  for (const Case& c : cases) {
    // The answer is queued before the click because the message box appears during it. The dialog
    // must stay open with saving disabled; closing and reopening it then restores the defaults, so
    // no case inherits the input of the one before.
    script += c.setup + "answer OK\nclick frmArbolDLL.Command2\n" + Refused(c.text) +
              "expect-caption frmArbolDLL \"The Coalescent\"\nexpect-enabled frmArbolDLL.Command4 0\n"
              "click frmArbolDLL.Command1(0)\nmenu MenuGeneCoal\n";
  }
  // A run, then an empty seed box: the general error, and the dialog closes.
  script += "set frmArbolDLL.txtNumSimul 1\n"
            "click frmArbolDLL.Command2\nexpect-enabled frmArbolDLL.Command4 1\n"
            "set frmArbolDLL.SSTab1 0\nset frmArbolDLL.txtActualSeed \"\"\nanswer OK\nclick frmArbolDLL.Command2\n"
            "expect-message \"Error in the Coalescent Simulations Module\"\nmenu MenuGeneCoal\n"
            "expect-value frmArbolDLL.txtNumSimul 1000\nclick frmArbolDLL.Command1(0)\n";
  // All cases run in one session. In the last part the script reopens the dialog without closing
  // it, as the error has already done so, and finds 1000 replicates again instead of the 1 it had
  // typed.
  const auto r = Run(script);
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("run.log"));
}

}  // namespace
}  // namespace velmo
