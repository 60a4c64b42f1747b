// The HKA test end to end through the main window (offscreen): the direct-mode dialog with its
// defaults, its refill and its refusals, and the run from data through the two-set dialog; the
// report and the table compared with golden files in tests/data/hka/golden/
// (VELMO_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <fstream>

#include "analyses/neutrality/forms/form13.hpp"
#include "analyses/neutrality/hka.hpp"
#include "data/run_state.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/help.hpp"
#include "data/run_state.hpp"
#include "shell/forms/output_forms.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// Tests that look at program state between scripts call Start once and then Continue with a log
// name of their own. The others hand a single script to Run and read run.log. The helpers return
// pieces of script that are joined by the tests, so each piece has to end with a line break.
class HkaEndToEndTest : public test::EndToEndTest {
 protected:
  HkaEndToEndTest() : EndToEndTest("hka") {}
  // Saves the text and the table of the last run as NAME.txt and NAME.tsv.
  [[nodiscard]] std::string SaveOutput(const std::string& name) const {
    return "save-text Form5.Text1 " + Path(name + ".txt") + "\nsave-grid Form10.Grid1 " + Path(name + ".tsv") + "\n";
  }
  // Expects the two files that SaveOutput wrote under the same name, so the script with that name
  // must have run before.
  void ExpectOutput(const std::string& name) const {
    ExpectReportGolden(Path(name + ".txt"), name + ".txt");
    ExpectReportGolden(Path(name + ".tsv"), name + ".tsv");
  }
  // The two-set dialog of the HKA test with spA intraspecific and spB interspecific, option
  // button `option` (1 all, 2 silent, 3 synonymous), then OK.
  static std::string FromData(int option = 1, const std::string& more = "") {
    // Option 1 adds no line and relies on the button the dialog shows by itself. The lines in
    // `more` go in just before OK, after the sets are chosen, so they can overwrite the regions of
    // the loci.
    std::string s = "menu MenuHKANew\nexpect-caption Form11b \"HKA test. Options\"\nset Form11b.Combo1 0\n"
                    "set Form11b.Combo2 1\n";
    if (option == 2) s += "set Form11b.Option3D2 1\n";
    if (option == 3) s += "set Form11b.Option3d3 1\n";
    return s + more + "click Form11b.Command2\n";
  }
  void WriteNexus(const std::string& name, const std::vector<std::pair<std::string, std::string>>& rows,
                  const std::string& sets, const std::string& more = "") const {
    // NCHAR is taken from the first row, so rows must not be empty and all sequences need the same
    // length. `sets` holds complete TAXSET lines with their line breaks, and `more` is for text
    // after the SETS block.
    std::ofstream out(Path(name), std::ios::binary);
    out << "#NEXUS\nBEGIN DATA;\n   DIMENSIONS NTAX=" << rows.size() << " NCHAR=" << rows[0].second.size()
        << ";\n   FORMAT DATATYPE=DNA MISSING=? GAP=-;\nMATRIX\n";
    for (const auto& [n, r] : rows) out << n << "   " << r << "\n";
    out << ";\nEND;\nBEGIN SETS;\n" << sets << "END;\n" << more;
  }
  [[nodiscard]] std::string OpenPath(const std::string& path) const {
    // The path is given before the menu command that uses it, as with the answers to message
    // boxes.
    return "file " + path + "\nmenu leer\nclick Form1.Command1\n";
  }
};

// Script lines that check every box of the direct-mode dialog. Locus numbers count from 1, option
// indexes from 0. The tests use them for the first opening, for the opening after a run and for
// the boxes as they are refilled after a refusal.
const char* const kDefaults =
    "expect-value Form13.Text1(1) 9\nexpect-value Form13.Text2(1) 414\nexpect-value Form13.Text5(1) 81\n"
    "expect-value Form13.Text3(1) 210\nexpect-value Form13.Text4(1) 4052\n"
    "expect-value Form13.Text1(2) 8\nexpect-value Form13.Text2(2) 79\nexpect-value Form13.Text5(2) 81\n"
    "expect-value Form13.Text3(2) 18\nexpect-value Form13.Text4(2) 324\n"
    "expect-value Form13.Option3D1(0) 1\nexpect-value Form13.Option3D3(0) 1\n";

// Both scripts run in one program, because the second depends on what the first left behind. OK
// stores the typed values, while Command1 drops them: S of locus 1 is set to 3 and cancelled, and
// the next opening shows 9 again, with the X chromosome of locus 2 still chosen.
TEST_F(HkaEndToEndTest, TypedValuesWithoutADataFile) {
  Start();
  auto r = Continue("menu MenuHKADirecto\nexpect-caption Form13 \"HKA Test. Direct Mode. Options\"\n" +
                        std::string(kDefaults) + "check-text Form13\nclick Form13.Command2\n" + SaveOutput("direct") +
                        "check-text Form5\ncheck-text Form10\nexpect-caption Form10 \"Output: Table of HKA Test\"\n"
                        "expect-enabled salvar 1\nexpect-enabled printout 1\n"
                        "expect-caption zuvodadu.Panel3D2 \"HKA Test. Direct Mode\"\n"
                        "file " + Path("saved.txt") + "\nmenu salvar\n",
                    "direct.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("direct.log"));
  // The report and the table count as one output window each.
  EXPECT_EQ(OpenOutputWindowCount, 2);
  EXPECT_FALSE(ui::The<Form10>().Command3.Visible());
  // An accepted run unloads the dialog, so its values at the next opening come from stored state
  // and not from the old controls.
  EXPECT_FALSE(ui::IsLoaded<Form13>());
  EXPECT_EQ(AnalysisCode, 0);
  ExpectOutput("direct");
  ExpectReportGolden(Path("saved.txt"), "direct_saved.txt");
  const std::string text = ReadWholeFile(Path("direct.txt"));
  EXPECT_EQ(text.substr(0, 2), "\r\n");
  // A chi-square of 6.086 with one degree of freedom has a probability of 0.0136.
  EXPECT_NE(text.find(" X-square value: 6.086      P-value: 0.0136*\r\n"), std::string::npos);

  // The next opening shows the typed values; locus 2 on the X chromosome.
  r = Continue("menu MenuHKADirecto\n" + std::string(kDefaults) +
                   "set Form13.Option3D3(1) 1\nclick Form13.Command2\n" + SaveOutput("direct_x") +
                   "menu MenuHKADirecto\nexpect-value Form13.Option3D3(1) 1\nexpect-value Form13.Option3D1(0) 1\n"
                   "set Form13.Text1(1) 3\nclick Form13.Command1\n"
                   "menu MenuHKADirecto\nexpect-value Form13.Text1(1) 9\nexpect-value Form13.Option3D3(1) 1\n"
                   "click Form13.Command1\n",
               "direct_x.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("direct_x.log"));
  ExpectOutput("direct_x");
  // There are three X chromosomes for every four autosomes in a population with equal numbers of
  // both sexes, hence 3/4. The value is exact in binary, so comparing floats for equality works
  // here.
  EXPECT_EQ(HkaInheritanceFactor[2], 0.75f);
}

// The table window takes its sizes: a grid 3680 twips high in a window 4980 high, and with two
// solutions a grid 4360 high in a window of 5500 whose top is at 200 (sizes in whole pixels:
// within one pixel, 15 twips). The grid is 5605 wide or, where its texts need more in the grid's
// font, as wide as they need: every text shows whole, and the window is the grid's width + 490.
TEST_F(HkaEndToEndTest, TableWindowSizes) {
  Start();
  const auto r = Continue("menu MenuHKADirecto\nclick Form13.Command2\ncheck-text Form10\n"
                          "dump-controls Form10 " + Path("controls.txt") + "\n",
                          "sizes.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("sizes.log"));
  // The sizes below belong to a table with one solution, so the test stops if the default values
  // give another number.
  ASSERT_EQ(HkaSolutionCount, 1);
  Form10& w = ui::The<Form10>();
  EXPECT_GE(w.Grid1.Width(), 5605 - 15);
  // The width is checked against the grid's actual width, because that depends on the font of the
  // machine. The heights are fixed numbers.
  EXPECT_NEAR(w.Width(), w.Grid1.Width() + 490, 15);
  EXPECT_NEAR(w.Grid1.Height(), 3680, 15);
  EXPECT_NEAR(w.Height(), 4980, 15);
  // The script driver's dump gives the same size in twips: left, top, width, height.
  const std::string dump = ReadWholeFile(Path("controls.txt"));
  EXPECT_NE(dump.find("Grid1 grid 240 600 " + std::to_string(w.Grid1.Width()) + " " + std::to_string(w.Grid1.Height()) + " "), std::string::npos) << dump;

  // A second solution written into the same window.
  AnalysisCode = 10;
  // The result variables are filled by hand, since the default values have one solution only.
  // Index 2 is the second solution in each of them, and the second index of HkaTheta is the locus.
  HkaSolutionCount = 2;
  HkaDivergenceTime[2] = 1.5;
  HkaTheta(2, 1) = 0.01;
  HkaTheta(2, 2) = 0.02;
  HkaChiSquare[2] = 12.5;
  WriteHKAOutput(0, 0);
  // Put back to 0, the value that the other tests expect once a run is over.
  AnalysisCode = 0;
  EXPECT_EQ(w.Grid1.Rows(), 17);
  EXPECT_GE(w.Grid1.Width(), 5605 - 15);
  EXPECT_NEAR(w.Grid1.Height(), 4360, 15);
  EXPECT_NEAR(w.Height(), 5500, 15);
  EXPECT_NEAR(w.Top(), 200, 15);
}

TEST_F(HkaEndToEndTest, TypedValuesRefused) {
  struct Case {
    const char* boxes;  // set lines
    const char* reason;
  };
  // Each case breaks one rule just past its limit: 1 sequence where 2 are needed, 32768 where
  // 32767 is the highest, 415 differences in 414 sites. For zero sites S is set to 0 as well, so
  // that the rule on S and sites is still met. A comma is read as a decimal point, which gives
  // "2,5.1" two of them. In the last case one box is malformed and another empty, and the empty
  // one is reported.
  const Case cases[] = {
      {"set Form13.Text1(1) \"2,5.1\"\n", "Invalid number"},
      {"set Form13.Text5(1) 1\n", "The minimum number of sequences is two"},
      {"set Form13.Text5(2) 32768\n", "The maximum number of sequences is 32767"},
      {"set Form13.Text1(1) 415\n", "The total number of sites must be equal or higher than the number of differences"},
      {"set Form13.Text1(2) 0\nset Form13.Text2(2) 0\n", "The total number of sites must be higher than 0"},
      {"set Form13.Text1(1) \"1,,\"\nset Form13.Text4(2) \"\"\n", "Missing data"},
  };
  std::string script;
  // No run has been accepted yet at this point, so after each refusal the boxes have to return to
  // the program's defaults. Command1 then closes the dialog, and the next case starts from a fresh
  // opening.
  for (const Case& c : cases)
    script += "menu MenuHKADirecto\n" + std::string(c.boxes) + "answer OK\nclick Form13.Command2\n" +
              "expect-message \"Invalid Selection \\r\\n\\r\\n" + c.reason + "\"\n" + kDefaults +
              "click Form13.Command1\n";
  // Accepted: a comma as separator, S equal to the sites, n = 32767.
  script += "menu MenuHKADirecto\nset Form13.Text1(1) \"2,5\"\nset Form13.Text1(2) 79\nset Form13.Text5(2) 32767\n"
            "click Form13.Command2\nmenu MenuHKADirecto\nexpect-value Form13.Text1(1) 2.5\n"
            "expect-value Form13.Text1(2) 79\nexpect-value Form13.Text5(2) 32767\n"
            // After a run a refusal brings back that run's values.
            "set Form13.Text5(1) 1\nanswer OK\nclick Form13.Command2\nexpect-value Form13.Text5(1) 81\n"
            "expect-value Form13.Text1(1) 2.5\nclick Form13.Command1\n";
  const auto r = Run(script);
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const std::string log = ReadWholeFile(Path("run.log"));
  // The first and the last match are at the same place, so the line does not occur twice.
  EXPECT_EQ(log.find("show Form5"), log.rfind("show Form5")) << "only the accepted run shows output";
}

// With no segregating site at either locus theta can only be estimated as 0, and then no
// divergence time explains the 10 and 5 differences between species. The run still has to produce
// both a report and a table.
TEST_F(HkaEndToEndTest, NoSolution) {
  const auto r = Run("menu MenuHKADirecto\n"
                     "set Form13.Text1(1) 0\nset Form13.Text1(2) 0\nset Form13.Text2(1) 50\nset Form13.Text2(2) 50\n"
                     "set Form13.Text3(1) 10\nset Form13.Text3(2) 5\nset Form13.Text4(1) 50\nset Form13.Text4(2) 50\n"
                     "set Form13.Text5(1) 5\nset Form13.Text5(2) 5\nset Form13.Option3D3(1) 1\n"
                     "click Form13.Command2\n" + SaveOutput("no_solution"));
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectOutput("no_solution");
}

TEST_F(HkaEndToEndTest, FromDataAllSubstitutions) {
  Start();
  // The first file is closed, with Yes as the answer to the question, before the second is opened.
  // The direct-mode dialog then shows the numbers of the last run from data, including an average
  // divergence of 1.75, which need not be a whole number, and the X chromosome for locus 1.
  auto r = Continue(Open("two-loci.nex") + FromData() + SaveOutput("two_loci") + "check-text Form10\n" +
                        OpenPath(Fixture("two-loci-x.nex")).insert(0, "answer Yes\nmenu del\n") + FromData() +
                        SaveOutput("two_loci_x") +
                        "menu MenuHKADirecto\nexpect-value Form13.Text1(1) 1\nexpect-value Form13.Text2(1) 9\n"
                        "expect-value Form13.Text5(1) 4\nexpect-value Form13.Text3(1) 2\n"
                        "expect-value Form13.Text4(1) 9\nexpect-value Form13.Text1(2) 2\n"
                        "expect-value Form13.Text3(2) 1.75\nexpect-value Form13.Option3D1(1) 1\n"
                        "click Form13.Command1\n",
                    "data.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("data.log"));
  ExpectOutput("two_loci");
  ExpectOutput("two_loci_x");
  EXPECT_EQ(AnalysisCode, 0);
}

// Silent and synonymous substitutions on an exon-intron fixture, after a DNA Polymorphism run
// left the region 5-8: the coding list covers the two loci (1-15 and 16-27), the stop codon of
// locus 2 and the codon of two differences in locus 1 give their notes.
TEST_F(HkaEndToEndTest, SilentAndSynonymous) {
  // Text1 is the first and Text2 the last site of a region. The start of locus 1 is not set
  // because the dialog already has it at 1.
  const std::string loci = "set Form11b.Text2(1) 15\nset Form11b.Text1(2) 16\nset Form11b.Text2(2) 27\n";
  const auto r = Run(Open("coding.nex") +
                     "menu MenuDnaPol\nset Form9.Text1 5\nset Form9.Text2 8\nclick Form9.Command2\n" +
                     FromData(2, loci) + SaveOutput("silent") + FromData(3, loci) + SaveOutput("synonymous") +
                     // A stop codon outside both loci is not noted.
                     FromData(2, "set Form11b.Text2(1) 12\nset Form11b.Text1(2) 16\nset Form11b.Text2(2) 24\n") +
                     SaveOutput("stop_outside"));
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectOutput("silent");
  ExpectOutput("synonymous");
  const std::string silent = ReadWholeFile(Path("silent.txt"));
  // The noncoding stretch 13-18 runs across the border between the loci, so it is listed in two
  // parts, 13-15 for locus 1 and 16-18 for locus 2.
  EXPECT_NE(silent.find("       Non coding region, from site: 13  to  15\r\n       Non coding region, from site: 16  to  18"),
            std::string::npos);
  EXPECT_NE(silent.find("  for example for Selenocysteine, Secys).\r\n"), std::string::npos);
  // Here the loci end at 12 and 24, which leaves out sites 13-15 and 25-27, so the note on stop
  // codons must be missing.
  EXPECT_EQ(ReadWholeFile(Path("stop_outside.txt")).find("Stop codons"), std::string::npos);
}

TEST_F(HkaEndToEndTest, SilentAndSynonymousWithoutCodingRegions) {
  // Each run brings up one message, so an OK is queued before each of the two. For synonymous
  // substitutions only the report is saved and compared.
  const auto r = Run(Open("noncoding.nex") + "answer OK\n" + FromData(2) + SaveOutput("noncoding_silent") +
                     "answer OK\n" + FromData(3) + "save-text Form5.Text1 " + Path("noncoding_synonymous.txt") + "\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectOutput("noncoding_silent");
  ExpectReportGolden(Path("noncoding_synonymous.txt"), "noncoding_synonymous.txt");
}

// The sets refused, then the direct-mode dialog as the program's first HKA attempt.
TEST_F(HkaEndToEndTest, SetsRefused) {
  // Set "one" has a single sequence, too few for the intraspecific side but enough for the
  // interspecific one. The same two sets are therefore refused in one order and accepted in the
  // other.
  WriteNexus("sets.nex",
             {{"a1", "ACGTACGTAC"}, {"b1", "ACGTACGTAA"}, {"b2", "ACGAACGTAC"}, {"b3", "ACGTACGTAC"}},
             "   TAXSET one = 1;\n   TAXSET three = 2-4;\n");
  Start();
  auto r = Continue(OpenPath(Path("sets.nex")) +
                        "menu MenuHKANew\nset Form11b.Combo1 0\nset Form11b.Combo2 1\nanswer OK\n"
                        "click Form11b.Command2\nexpect-message \"Two or more sequences are needed in the intraspecific "
                        "data to compute the the HKA test.\"\n",
                    "refused.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("refused.log"));
  EXPECT_FALSE(ui::IsLoaded<Form5>());
  const ui::Form* dialog = ui::LoadedForm("Form11b");
  // The dialog may be either unloaded or just hidden after the refusal; both are accepted.
  EXPECT_TRUE(dialog == nullptr || !dialog->Visible());
  EXPECT_EQ(AnalysisCode, 0);
  EXPECT_EQ(OpenOutputWindowCount, 0);
  // The direct-mode dialog must still show its defaults, which proves that the refused attempt
  // stored nothing.
  r = Continue("menu MenuHKADirecto\n" + std::string(kDefaults) + "click Form13.Command1\n"
               "menu MenuHKANew\nset Form11b.Combo1 1\nset Form11b.Combo2 0\nclick Form11b.Command2\n"
               "save-text Form5.Text1 " + Path("three_one.txt") + "\n",
               "accepted.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("accepted.log"));
  EXPECT_NE(ReadWholeFile(Path("three_one.txt")).find(" Interspecific Data: one\r\n   Number of sequences: 1"),
            std::string::npos);
}

// A locus whose sites all hold "?" in spB: the report ends with the net sites; no table.
TEST_F(HkaEndToEndTest, NoNetSites) {
  // Sites 11-20 are "?" in both spB sequences, and locus 2 lies within them, so no site there can
  // be compared between the sets.
  WriteNexus("missing.nex",
             {{"spA1", "AAAACGTACGCCGGATGCAT"}, {"spA2", "AAAACGTACGCTGGATGCAT"}, {"spA3", "GAAACGTACGCCGGATGCAT"},
              {"spB1", "AGAACGTACG??????????"}, {"spB2", "AGGACGTACG??????????"}},
             "   TAXSET spA = 1-3;\n   TAXSET spB = 4-5;\n");
  Start();
  const auto r = Continue(OpenPath(Path("missing.nex")) + FromData() + "save-text Form5.Text1 " + Path("no_net.txt") + "\n",
                          "no_net.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("no_net.log"));
  const std::string text = ReadWholeFile(Path("no_net.txt"));
  // The text is compared at the very end of the report, so anything written after the net sites
  // makes the test fail.
  const std::string end = " Net Sites in Region 2:     0.00\r\n";
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  EXPECT_FALSE(ui::IsLoaded<Form10>() && ui::The<Form10>().Visible());
  EXPECT_EQ(OpenOutputWindowCount, 1);
}

// Locus 2 constant in both sets, with and without its "?" site, and a monomorphic spA.
TEST_F(HkaEndToEndTest, ConservedLocus) {
  // In the first two files spA varies at site 1 and locus 2 has no differences at all; they differ
  // only in the "?" at site 14. In the third file the four spA rows are identical, and spB differs
  // from them in locus 2 at sites 12 and 13.
  const std::vector<std::pair<std::string, std::vector<std::string>>> files = {
      {"conserved_q.nex", {"AAAACGTACGCCGGATGCAT", "AAA-CGTACGCCGGATGCAT", "GAAACGTACGCCGGATGCAT",
                           "GAAACGTACGCCGGATGCAT", "AGAACGTACGCCG?ATGCAT", "AGGACGTACGCCGGATGCAT"}},
      {"conserved.nex", {"AAAACGTACGCCGGATGCAT", "AAA-CGTACGCCGGATGCAT", "GAAACGTACGCCGGATGCAT",
                         "GAAACGTACGCCGGATGCAT", "AGAACGTACGCCGGATGCAT", "AGGACGTACGCCGGATGCAT"}},
      {"monomorphic.nex", {"AAAACGTACGCCGGATGCAT", "AAAACGTACGCCGGATGCAT", "AAAACGTACGCCGGATGCAT",
                           "AAAACGTACGCCGGATGCAT", "AGAACGTACGCTTGATGCAT", "AGGACGTACGCTTGATGCAT"}},
  };
  std::string script;
  for (const auto& [name, rows] : files) {
    std::vector<std::pair<std::string, std::string>> named;
    // Rows 0-3 become spA1 to spA4 and rows 4-5 become spB1 and spB2 (4 - 3 = 1), matching the
    // TAXSET lines below.
    for (std::size_t i = 0; i < rows.size(); ++i) named.emplace_back((i < 4 ? "spA" : "spB") + std::to_string(i < 4 ? i + 1 : i - 3), rows[i]);
    WriteNexus(name, named, "   TAXSET spA = 1-4;\n   TAXSET spB = 5-6;\n");
    // From the second file on, the one before has to be closed first.
    if (!script.empty()) script += "answer Yes\nmenu del\n";
    // Cutting four characters removes ".nex", so the outputs are named after the fixture.
    script += OpenPath(Path(name)) + FromData() + SaveOutput(name.substr(0, name.size() - 4));
  }
  const auto r = Run(script);
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  for (const char* name : {"conserved_q", "conserved", "monomorphic"}) {
    const std::string text = ReadWholeFile(Path(std::string(name) + ".txt"));
    EXPECT_NE(text.find(" There is not a solution\r\n"), std::string::npos) << name;
    EXPECT_NE(ReadWholeFile(Path(std::string(name) + ".tsv")).find("There is not a solution"), std::string::npos) << name;
  }
}

// The search goes on one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Four attempts are made while the session file is open: a run from data, a direct run, a direct
// run refused for its single sequence and a run from data refused for a region starting at 0. The
// list of regions belongs to the run from data and is expected once, the divergence time belongs
// to both completed runs and is expected twice. The session file is closed by the script before it
// is read.
TEST_F(HkaEndToEndTest, SessionLogTakesCompletedRunsOnce) {
  const auto r = Run("file " + Path("session.out") + "\nanswer OK\nmenu MenuSendAllOutput\n" + Open("two-loci.nex") +
                     FromData() + "menu MenuHKADirecto\nclick Form13.Command2\n"
                     "menu MenuHKADirecto\nset Form13.Text5(1) 1\nanswer OK\nclick Form13.Command2\nclick Form13.Command1\n"
                     "menu MenuHKANew\nset Form11b.Text1(1) 0\nanswer OK\nclick Form11b.Command2\nclick Form11b.Command1\n"
                     "menu MenuCloseOutput\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const std::string log = ReadWholeFile(Path("session.out"));
  EXPECT_EQ(Count(log, " Selected regions (loci):"), 1u);
  EXPECT_EQ(Count(log, " Estimates of the Divergence Time, T: "), 2u);
}

// Needs no window, so it is a plain test without the fixture. The two contexts must each have a
// topic of their own with a real text, not just a title.
TEST(HkaHelp, TopicsOfBothRoads) {
  for (int context : {10009, 10010}) {
    const ui::HelpTopicText* topic = ui::FindHelpTopic(context);
    ASSERT_NE(topic, nullptr) << context;
    EXPECT_NE(topic->title.find("HKA"), std::string::npos) << context;
    EXPECT_GT(topic->body.size(), 300u) << context;
  }
}

// A refusal keeps the dialog shown and modal; an accepted run ends the modal show.
TEST_F(HkaEndToEndTest, RefusalKeepsTheDialogModal) {
  const auto r = Run("menu MenuHKADirecto\nset Form13.Text5(1) 1\nanswer OK\nclick Form13.Command2\n"
                     "expect-value Form13.Text5(1) 81\nclick Form13.Command2\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const std::string log = ReadWholeFile(Path("run.log"));
  const auto second_ok = log.find("6: click Form13.Command2");
  ASSERT_NE(second_ok, std::string::npos) << log;
  // Searching from the start and from the second OK must find the same place. An earlier match
  // would mean that the refusal had already closed the dialog.
  EXPECT_EQ(log.find("end modal Form13"), log.find("end modal Form13", second_ok)) << log;
  EXPECT_EQ(log.find("hide Form13"), log.find("hide Form13", second_ok)) << log;
}

}  // namespace
}  // namespace velmo
