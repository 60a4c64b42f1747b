// The McDonald and Kreitman test end to end through the main window (offscreen): the two-set
// options dialog, the report in the text window compared byte for byte with golden files in
// tests/data/mk/golden/ (VELMO_UPDATE_GOLDEN=1 rewrites them), the refusals, the stop-codon note
// and the session log. The header's file line depends on the checkout and is masked.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "data/run_state.hpp"
#include "dialogs/forms/form11b.hpp"
#include "platform/host.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/script.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// Each test drives one program session through a script and reads the results in two places: files
// the script saved, and program globals such as OpenOutputWindowCount and AnalysisCode. Tests with
// several stages call Start once and then Continue, so loaded data and settings carry over from
// stage to stage.
class McDonaldKreitmanEndToEndTest : public test::EndToEndTest {
 protected:
  McDonaldKreitmanEndToEndTest() : EndToEndTest("mk") {}
  // The dialog with species 1 and 2 from the set lists (indices from 0), OK, the report saved.
  std::string RunWith(int set1, int set2, const std::string& settings, const std::string& report) const {
    // The settings text goes between the two combo lines and the click on Command2, so each line
    // in it must end with its own newline, or it would run into the click command. An empty string
    // leaves the dialog's defaults in force.
    return "menu MenuMcDonadlKreitman2\nset Form11b.Combo1 " + std::to_string(set1) + "\nset Form11b.Combo2 " +
           std::to_string(set2) + "\n" + settings + "click Form11b.Command2\nsave-text Form5.Text1 " + Path(report) +
           "\n";
  }
};

// Counts the places where the text starts, overlapping ones included, because the search resumes
// one character after the last hit: "aa" is found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(McDonaldKreitmanEndToEndTest, CodingRegionsThenCodingAndNoncoding) {
  Start();
  // The first pass reads only the captions and default values and leaves through Command1. RunWith
  // then opens the dialog again from the menu, so the computed run does not depend on anything set
  // in that first pass.
  const auto r = Continue(Open("mk-small.nex") +
                              "menu MenuMcDonadlKreitman2\n"
                              "expect-caption Form11b \"McDonald and Kreitman test. Options\"\n"
                              "expect-caption Form11b.Label4 \"Data Set #1 (Species #1):\"\n"
                              "expect-caption Form11b.Label5 \"Data Set #2 (Species #2):\"\n"
                              "expect-caption Form11b.Text1(1) 1\nexpect-caption Form11b.Text2(1) 30\n"
                              "expect-caption Form11b.Option3D1 \"Substitutions in Coding Regions\"\n"
                              "expect-caption Form11b.Option3D2 \"In Coding and Noncoding Regions\"\n"
                              "expect-value Form11b.Option3D1 1\n"
                              "check-text Form11b\n"
                              "click Form11b.Command1\n" +
                              RunWith(0, 1, "", "coding.txt") +
                              "expect-enabled salvar 1\nexpect-enabled printout 1\n"
                              "expect-caption zuvodadu.Panel3D2 \"McDonald and Kreitman Test\"\n"
                              "check-text Form5\n",
                          "coding.log");
  // On a failed script the session log is printed with the assertion, since the script result
  // alone does not show how far the commands got.
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("coding.log"));
  EXPECT_EQ(OpenOutputWindowCount, 1);
  EXPECT_EQ(AnalysisOptionA, 0);
  EXPECT_EQ(AnalysisCode, 0);
  EXPECT_FALSE(ui::IsLoaded<Form11b>());
  ExpectReportGolden(Path("coding.txt"), "mk_small_1421.txt");

  // The file is not opened again: this run uses the data still loaded and differs from the first
  // only in the chosen option, so a difference between the two goldens comes from Option3D2.
  const auto silent = Continue(RunWith(0, 1, "set Form11b.Option3D2 1\n", "silent.txt"), "silent.log");
  ASSERT_SCRIPT_OK(silent) << "\n" << ReadWholeFile(Path("silent.log"));
  ExpectReportGolden(Path("silent.txt"), "mk_small_1411.txt");
  const std::string text = ReadWholeFile(Path("silent.txt"));
  // These two lines are looked for apart from the golden comparison, so that rewriting the goldens
  // can't silently drop the noncoding part of the report.
  EXPECT_NE(text.find(" Silent Substitutions: "), std::string::npos);
  EXPECT_NE(text.find(" Total number of Fixed Differences in noncoding regions: 1"), std::string::npos);
}

TEST_F(McDonaldKreitmanEndToEndTest, Refusals) {
  Start();
  // Index 3 is the set Solo, which holds one sequence. It is refused as species 1, the
  // intraspecific data, while the last stage of this test accepts it as species 2. The answer
  // stands before the click because the message box comes up while the click is being handled.
  const auto r = Continue(Open("mk-small.nex") +
                              "menu MenuMcDonadlKreitman2\nset Form11b.Combo1 3\nset Form11b.Combo2 1\n"
                              "answer OK\nclick Form11b.Command2\n"
                              "expect-message Two or more sequences are needed in the intraspecific Data to compute the "
                              "McDonald and Kreitman Test.\n"
                              "expect-enabled salvar 0\n",
                          "solo.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("solo.log"));
  EXPECT_FALSE(ui::IsLoaded<Form11b>());
  EXPECT_EQ(OpenOutputWindowCount, 0);
  EXPECT_FALSE(host().Busy());
  EXPECT_EQ(AnalysisCode, 0);
  // A refusal leaves AnalysisFailed set, while AnalysisCode stays 0 and no output window is
  // counted. The run therefore stops before it has touched the output.
  EXPECT_EQ(AnalysisFailed, 1);

  // Sequences 5 and 6 excluded: Sp2 (and Out) have no included member.
  const auto empty = Continue("menu MenuIncluirSeqs\n"
                              "set Include_seqs.check3d1(5) 0\nset Include_seqs.check3d1(6) 0\n"
                              "click Include_seqs.Command2\n"
                              "menu MenuMcDonadlKreitman2\nset Form11b.Combo1 0\nset Form11b.Combo2 1\n"
                              "answer OK\nclick Form11b.Command2\n"
                              "expect-message \"There is only one population with included sequences. Can't compute the "
                              "McDonald and Kreitman Test.\"\n"
                              "menu MenuMcDonadlKreitman2\nset Form11b.Combo1 1\nset Form11b.Combo2 2\n"
                              "answer OK\nclick Form11b.Command2\n"
                              "expect-message \"There are 0 included sequences. Can't compute the McDonald and Kreitman "
                              "Test.\"\n"
                              "expect-enabled salvar 0\n",
                              "empty.log");
  // The two refusals have different messages: the pair 0 and 1 still has one set with included
  // sequences, the pair 1 and 2 has none.
  ASSERT_SCRIPT_OK(empty) << "\n" << ReadWholeFile(Path("empty.log"));
  EXPECT_FALSE(ui::IsLoaded<Form11b>());
  EXPECT_EQ(OpenOutputWindowCount, 0);
  EXPECT_FALSE(host().Busy());
  EXPECT_EQ(AnalysisCode, 0);

  // A single sequence as species 2 runs.
  const auto solo = Continue("menu MenuIncluirSeqs\n"
                             "set Include_seqs.check3d1(5) 1\nset Include_seqs.check3d1(6) 1\n"
                             "click Include_seqs.Command2\n" +
                                 RunWith(0, 3, "", "solo.txt"),
                             "solo2.log");
  // Sequences 5 and 6 had to be included again first, since the exclusion made in the previous
  // stage lasts for the session.
  ASSERT_SCRIPT_OK(solo) << "\n" << ReadWholeFile(Path("solo2.log"));
  EXPECT_NE(ReadWholeFile(Path("solo.txt")).find(" Interspecific Data: Solo\r\n   Number of sequences: 1\r\n"),
            std::string::npos);
  // The count is 1 and not more because none of the three refused runs before it opened an output
  // window.
  EXPECT_EQ(OpenOutputWindowCount, 1);
}

TEST_F(McDonaldKreitmanEndToEndTest, StopCodonInSpecies2) {
  // The answer is queued before RunWith because the stop-codon message appears during the run.
  // Unlike the refusals, this message does not end the analysis: the report is still written and
  // compared.
  const auto r = Run(Open("mk-stop.nex") + "answer OK\n" + RunWith(0, 1, "", "stop.txt") +
                     "expect-message Stop codons have been found in the coding region.\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("stop.txt"), "mk_stop.txt");
  const std::string text = ReadWholeFile(Path("stop.txt"));
  const std::string note =
      "\r\n\r\n\r\n Stop codons have been found in the coding region. Velmo has considered\r\n"
      "  that they could code for a rare amino acid (the 21st amino acid;\r\n"
      "  for example for Selenocysteine, Secys)";
  // Without this check a report shorter than the note would make the unsigned subtraction below
  // wrap round, and substr would throw instead of failing the test.
  ASSERT_GE(text.size(), note.size());
  // The note must be the very end of the report, so the tail is compared and not merely searched
  // for.
  EXPECT_EQ(text.substr(text.size() - note.size()), note);
}

TEST_F(McDonaldKreitmanEndToEndTest, AdhStyleCounts) {
  const auto r = Run(Open("adh-style.nex") + RunWith(0, 1, "", "adh.txt"));
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("adh.txt"), "adh_style.txt");
  const std::string text = ReadWholeFile(Path("adh.txt"));
  EXPECT_NE(text.find(" Neutrality Index, NI: 0.116"), std::string::npos);
  EXPECT_NE(text.find(" Fisher's exact test. P-value (two tailed): 0.007327**"), std::string::npos);
  // The counts against Bio++'s table of the same file (tests/data/mk/mk_counts_peer.tsv).
  std::map<std::string, std::string> peer;
  std::istringstream in(ReadWholeFile(Fixture("mk_counts_peer.tsv")));
  for (std::string line; std::getline(in, line);) {
    const auto tab = line.find('\t');
    // Blank lines, lines starting with # and lines without a tab are skipped. From the others the
    // part before the first tab is the key and the rest is the value, kept as text.
    if (!line.empty() && line[0] != '#' && tab != std::string::npos) peer[line.substr(0, tab)] = line.substr(tab + 1);
  }
  // Pads a count on the left to the report's four columns: "7" becomes three blanks and 7, while a
  // value of four or more characters is left as it is.
  auto cell = [](const std::string& v) { return std::string(v.size() < 4 ? 4 - v.size() : 0, ' ') + v; };
  // The whole block is matched as one string, so each count must stand in its own cell; two
  // swapped counts would fail.
  EXPECT_NE(text.find(" Synonymous Substitutions: \r\n     Fixed differences between species: " + cell(peer["Ds"]) +
                      "   Polymorphic sites: " + cell(peer["Ps"]) + "\r\n Nonsynonymous Substitutions: \r\n"
                      "     Fixed differences between species: " + cell(peer["Da"]) + "   Polymorphic sites: " +
                      cell(peer["Pa"])),
            std::string::npos);
  // Looking up a missing key above adds it with an empty value, so this check shows that the file
  // gave no further keys. A missing count would show up earlier, as a blank cell in the search.
  EXPECT_EQ(peer.size(), 4u);
}

TEST_F(McDonaldKreitmanEndToEndTest, SessionLogTakesACompletedRunOnce) {
  // One completed and one refused run are made while output is being sent to the file, and the
  // output is closed before the script ends, so the file is read back only after that.
  const auto r = Run("file " + Path("session.out") + "\n"
                     "answer OK\n"
                     "menu MenuSendAllOutput\n"
                     "expect-message All Output (except graphs) will be saved on file: \n" +
                     Open("mk-small.nex") + RunWith(0, 1, "", "report.txt") +
                     "menu MenuMcDonadlKreitman2\nset Form11b.Combo1 3\nset Form11b.Combo2 1\n"
                     "answer OK\nclick Form11b.Command2\n"
                     "expect-message Two or more sequences\n"
                     "menu MenuCloseOutput\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const std::string log = ReadWholeFile(Path("session.out"));
  // One table heading means that the completed run was written once and that the refused run added
  // no table.
  EXPECT_EQ(Count(log, " ============== McDonald and Kreitman Table =============="), 1u);
}

}  // namespace
}  // namespace velmo
