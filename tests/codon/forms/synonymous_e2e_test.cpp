// Synonymous and nonsynonymous substitutions end to end through the main window (offscreen): the
// menu item, the options dialog, the report in the text window and the pair table in the grid
// window or in a file, compared byte for byte with golden files in tests/data/syn/golden/
// (VELMO_UPDATE_GOLDEN=1 rewrites them). The header's file line depends on where the checkout
// lies and is masked.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <fstream>
#include <random>
#include <regex>
#include <string>

#include "analyses/synonymous/synonymous_report.hpp"
#include "codon/report_blocks.hpp"
#include "data/run_state.hpp"
#include "platform/output_file.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/script.hpp"
#include "shell/forms/output_forms.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

class SynonymousEndToEndTest : public test::EndToEndTest {
 protected:
  SynonymousEndToEndTest() : EndToEndTest("syn") {}
  // A seeded gap-free NEXUS file of n sequences of six codons, all coding.
  std::string Generated(int n) const {
    // The sequence count is part of the name, so the files of 181 and 182 sequences used in one
    // test do not overwrite each other.
    const std::string path = Path("generated" + std::to_string(n) + ".nex");
    // Seeding with n gives the same codons for the same size on each run. The output of mt19937 is
    // fixed by the C++ standard, and the plain remainder below avoids a library distribution,
    // whose results may differ between platforms.
    std::mt19937 gen(static_cast<unsigned>(n));
    // Under the standard code these translate to Leu, Ala, Ile, Val and Phe and none is a stop
    // codon, so the generated files raise no stop-codon message. CTT and CTC differ synonymously,
    // CTT and GTT do not.
    static const char* const kCodons[] = {"CTT", "CTC", "CTA", "GCT", "GCC", "ATT", "ATC", "GTT", "TTT", "TTC"};
    std::ofstream f(path, std::ios::binary);
    f << "#NEXUS\nBEGIN DATA;\n   DIMENSIONS NTAX=" << n << " NCHAR=18;\n   FORMAT DATATYPE=DNA;\nMATRIX\n";
    for (int k = 1; k <= n; ++k) {
      f << "q" << k << "  ";
      // The 10 is the length of kCodons and must change with it; six codons of three bases give
      // the 18 characters promised by NCHAR.
      for (int c = 0; c < 6; ++c) f << kCodons[gen() % 10];
      f << "\n";
    }
    // Each position set steps by three: 1, 4 and on to 16, then 2 to 17, then 3 to 18. Together
    // they cover the 18 sites, which leaves the N line empty.
    f << ";\nEND;\nBEGIN CODONS;\n   CODONPOSSET * CodonPositions =\n      N: ,\n      1: 1-16\\3,\n      2: 2-17\\3,\n"
         "      3: 3-18\\3;\nEND;\n";
    return path;
  }
  static std::string OpenPath(const std::string& path) { return "file " + path + "\nmenu leer\nclick Form1.Command1\n"; }
  static long Count(const std::string& text, const std::string& what) {
    long n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(SynonymousEndToEndTest, TheWorkedExample) {
  Start();
  const auto r = Continue(Open("three.nex") +
                              "menu MenuSynonymous\n"
                              "expect-caption Form9 \"Synonymous and NonSyn. Substitutions. Options\"\n"
                              "expect-value Form9.Option3D1 1\n"
                              "check-text Form9\n"
                              "click Form9.Command2\n"
                              "check-text Form10\n"
                              "save-text Form5.Text1 " + Path("three.txt") + "\n"
                              "save-grid Form10.Grid1 " + Path("three.tsv") + "\n"
                              "expect-enabled salvar 1\n"
                              "expect-enabled printout 1\n",
                          "three.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("three.log"));
  ExpectReportGolden(Path("three.txt"), "three.txt");
  ExpectReportGolden(Path("three.tsv"), "three.tsv");
  // Pending Qt events are handled first, since the scroll bar's visibility is settled by layout
  // work that may still be queued.
  QCoreApplication::processEvents();
  EXPECT_EQ(ui::The<Form10>().Grid1.Rows(), 21);
  EXPECT_FALSE(ui::The<Form10>().Grid1.VerticalScrollBarShown());
  EXPECT_EQ(OpenOutputWindowCount, 2);
  EXPECT_EQ(OutputHasGrid, 1);
}

TEST_F(SynonymousEndToEndTest, AGeneWithIntronGapsAStopAndAComplexCodon) {
  // The runs share one session, each opening the dialog again and setting the options it needs.
  // The answer OK lines are queued ahead of Command2 for the message it raises; the run on the
  // first set needs none. The last selection holds one sequence and is refused, after which
  // Command1 leaves the dialog.
  const auto r = Run(Open("gene.nex") +
                     "menu MenuSynonymous\n"
                     "expect-value Form9.Option3D2 1\n"
                     "check-text Form9\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "check-text Form10\n"
                     "expect-message Stop codons have been found in the coding region.\n"
                     "save-text Form5.Text1 " + Path("silent.txt") + "\n"
                     "save-grid Form10.Grid1 " + Path("silent.tsv") + "\n"
                     "menu MenuSynonymous\n"
                     "set Form9.Option3D1 1\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("coding.txt") + "\n"
                     "save-grid Form10.Grid1 " + Path("coding.tsv") + "\n"
                     // Only the constant position of the complex codon in the region.
                     "menu MenuSynonymous\n"
                     "set Form9.Option3D1 1\n"
                     "set Form9.Text2 25\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("edge.txt") + "\n"
                     // A set in which the star codon is monomorphic, then a set of one sequence.
                     "menu MenuSynonymous\n"
                     "set Form9.Combo1 1\n"
                     "set Form9.Text2 33\n"
                     "set Form9.Option3D1 1\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("set.txt") + "\n"
                     "menu MenuSynonymous\n"
                     "set Form9.Combo1 2\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "expect-message \"Invalid Selection !\\r\\n\\r\\nAt least 2 sequences are needed for the present analysis\"\n"
                     "click Form9.Command1\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("silent.txt"), "gene_silent.txt");
  ExpectReportGolden(Path("silent.tsv"), "gene_silent.tsv");
  ExpectReportGolden(Path("coding.txt"), "gene_coding.txt");
  ExpectReportGolden(Path("coding.tsv"), "gene_coding.tsv");
  ExpectReportGolden(Path("edge.txt"), "gene_edge.txt");
  ExpectReportGolden(Path("set.txt"), "gene_set.txt");
  // These text searches keep their force while the golden files are being rewritten, when a
  // comparison with them could not show a wrong result.
  const std::string silent = ReadWholeFile(Path("silent.txt"));
  EXPECT_EQ(silent.find("Theta"), std::string::npos) << "the complex codon leaves the theta lines out";
  EXPECT_NE(silent.find("    Total number of codons with alignment gaps or missing data: 2"), std::string::npos);
  const std::string edge = ReadWholeFile(Path("edge.txt"));
  // With the region cut at site 25 the theta lines return, although the note on complex paths is
  // still printed.
  EXPECT_NE(edge.find("Theta(s)"), std::string::npos);
  EXPECT_NE(edge.find("      Some codons with complex evolutionary paths were detected."), std::string::npos);
}

TEST_F(SynonymousEndToEndTest, AFileWithoutCodingRegions) {
  // Cancel on the first warning ends that attempt, so the menu item is chosen a second time with
  // OK before Form9 is used. The last run asks for Option3D1 on a file without coding sites and
  // has a golden file of its own.
  const auto r = Run(Open("nocoding.fas") +
                     "answer Cancel\n"
                     "menu MenuSynonymous\n"
                     "expect-message \"\\r\\rNo Protein Coding region defined. All sites will be considered as noncoding positions.\"\n"
                     "answer OK\n"
                     "menu MenuSynonymous\n"
                     "expect-value Form9.Option3D2 1\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("noncoding.txt") + "\n"
                     "save-grid Form10.Grid1 " + Path("noncoding.tsv") + "\n"
                     "answer OK\n"
                     "menu MenuSynonymous\n"
                     "set Form9.Option3D1 1\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("header.txt") + "\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  ExpectReportGolden(Path("noncoding.txt"), "nocoding_silent.txt");
  ExpectReportGolden(Path("noncoding.tsv"), "nocoding_silent.tsv");
  ExpectReportGolden(Path("header.txt"), "nocoding_header.txt");
}

// The scripts build on each other: each Continue starts from the windows and the open file left by
// the one before, and the window counts checked in between depend on that order.
TEST_F(SynonymousEndToEndTest, TablesAboveTheGridGoToAFile) {
  Start();
  auto r = Continue(OpenPath(Generated(181)) + "menu MenuSynonymous\nclick Form9.Command2\n", "g181.log");
  ASSERT_SCRIPT_OK(r);
  QCoreApplication::processEvents();
  // 181 sequences give 181 * 180 / 2 = 16290 pairs, and the heading row makes 16291.
  EXPECT_EQ(ui::The<Form10>().Grid1.Rows(), 16291);
  EXPECT_TRUE(ui::The<Form10>().Grid1.VerticalScrollBarShown());
  EXPECT_EQ(OutputHasGrid, 1);
  // One sequence more gives 182 * 181 / 2 = 16471 pairs, which no longer go to the grid; the
  // message counts the pairs without a heading. Answering No keeps the report text alone.
  r = Continue("answer Yes\nmenu del\n" + OpenPath(Generated(182)) +
                   "menu MenuSynonymous\n"
                   "answer No\n"
                   "click Form9.Command2\n"
                   "expect-message There are 16471 rows\n",
               "g182.log");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("g182.log"));
  EXPECT_EQ(OutputHasGrid, 0);
  EXPECT_EQ(OpenOutputWindowCount, 1);
  // Accepting the file and then cancelling the file dialog must end like No: the run succeeds and
  // one output window stays open.
  r = Continue("menu MenuSynonymous\nanswer Yes\nfile cancel\nclick Form9.Command2\n", "cancel.log");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("cancel.log"));
  EXPECT_EQ(OpenOutputWindowCount, 1);
  r = Continue("menu MenuSynonymous\nanswer Yes\nfile " + Path("pairs.out") + "\nclick Form9.Command2\n", "file.log");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("file.log"));
  const std::string pairs = ReadWholeFile(Path("pairs.out"));
  // The golden file takes the part before the row of q1 and q4, which keeps it short; the rows
  // after that are checked by their number alone.
  const auto head_end = pairs.find("q1          q4");
  ASSERT_NE(head_end, std::string::npos);
  // The unnamed stream is destroyed at the end of this statement, so the file is complete before
  // the next line reads it.
  std::ofstream(Path("pairs_head.out"), std::ios::binary) << pairs.substr(0, head_end);
  ExpectReportGolden(Path("pairs_head.out"), "pairs_head.out");
  const std::string table = pairs.substr(pairs.find("Seq 1       Seq 2"));
  EXPECT_EQ(Count(table, "\r\n"), 16471 + 2);
  // Memory running out while the rows are written: the file closed, the run failed, the program on.
  FailSynonymousReportMemoryAtRow(100);
  r = Continue("menu MenuSynonymous\nanswer Yes\nfile " + Path("failed.out") + "\nanswer OK\nclick Form9.Command2\n"
               "expect-message There is insufficient memory to complete the calculation.\n"
               "expect-enabled salvar 0\n",
               "oom.log");
  // The forced failure is switched off before the assertion: a failed ASSERT leaves the test at
  // once and would otherwise pass the failure on to later tests. The write limit further down is
  // lifted early for the same reason.
  FailSynonymousReportMemoryAtRow(0);
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("oom.log"));
  // A failed run takes its report window away too, unlike the cancelled file dialog above, which
  // left one open.
  EXPECT_EQ(OpenOutputWindowCount, 0);
  // The disk filling up while the rows go out: the file closed, its message, the run failed.
  FailOutputWritesAfter(50000);
  r = Continue("menu MenuSynonymous\nanswer Yes\nfile " + Path("full.out") + "\nanswer OK\nclick Form9.Command2\n"
               "expect-message \"Can't save the output on file: " + Path("full.out") + "\"\n"
               "expect-enabled salvar 0\n",
               "full.log");
  FailOutputWritesAfter(-1);
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("full.log"));
  EXPECT_EQ(OpenOutputWindowCount, 0);
}

TEST_F(SynonymousEndToEndTest, SitesPerSequenceUpTo600Sequences) {
  Start();
  // 600 sequences make 179700 pairs, far above what the grid takes, so the offer of a file is
  // declined and only the text is examined.
  auto r = Continue(OpenPath(Generated(600)) + "menu MenuSynonymous\nanswer No\nclick Form9.Command2\n"
                    "save-text Form5.Text1 " + Path("600.txt") + "\n",
                    "600.log");
  ASSERT_SCRIPT_OK(r);
  r = Continue("answer Yes\nmenu del\n" + OpenPath(Generated(601)) + "menu MenuSynonymous\nanswer No\nclick Form9.Command2\n"
               "save-text Form5.Text1 " + Path("601.txt") + "\n",
               "601.log");
  ASSERT_SCRIPT_OK(r);
  const std::string six_hundred = ReadWholeFile(Path("600.txt")), one_more = ReadWholeFile(Path("601.txt"));
  // The report has one NSS entry per sequence at 600; at 601 the list is left out altogether
  // rather than cut short.
  EXPECT_EQ(Count(six_hundred, "NSS: "), 600);
  EXPECT_EQ(Count(one_more, "NSS: "), 0);
}

TEST_F(SynonymousEndToEndTest, SessionLogTakesTheRunsThatPublish) {
  // The session file is opened before any data. Three runs follow: one that publishes, one refused
  // because Text1 is 0, and one whose pair table goes to a file. Closing the log at the end comes
  // before it is read.
  const auto r = Run("file " + Path("session.out") + "\n"
                     "answer OK\n"
                     "menu MenuSendAllOutput\n" +
                     Open("three.nex") +
                     "menu MenuSynonymous\n"
                     "click Form9.Command2\n"
                     "menu MenuSynonymous\n"
                     "set Form9.Text1 0\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "click Form9.Command1\n"
                     "answer Yes\n"
                     "menu del\n" +
                     OpenPath(Generated(182)) +
                     "menu MenuSynonymous\n"
                     "answer Yes\n"
                     "file " + Path("big.out") + "\n"
                     "click Form9.Command2\n"
                     "menu MenuCloseOutput\n");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("run.log"));
  const std::string log = ReadWholeFile(Path("session.out"));
  EXPECT_EQ(Count(log, " Input Data File: "), 2);
  EXPECT_EQ(Count(log, "s1        \ts2"), 0);
  EXPECT_EQ(Count(log, "Ks"), 1) << "the grid of the first run, the text alone of the second";
}

}  // namespace
}  // namespace velmo
