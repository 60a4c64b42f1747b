// Linkage Disequilibrium and Recombination end to end through the main window (offscreen): the
// menu items, the options dialog, the report in the text window and the pair table in the grid
// window compared byte for byte with golden files in tests/data/ld/golden/ (VELMO_UPDATE_GOLDEN=1
// rewrites them); the large-table question and its file, the refusals and the session log. The
// header's file line depends on where the checkout lies and is masked.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "data/run_state.hpp"
#include "platform/host.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/script.hpp"
#include "shell/forms/output_forms.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

class LdEndToEndTest : public test::EndToEndTest {
 protected:
  LdEndToEndTest() : EndToEndTest("ld") {}
  // A FASTA file of n sequences whose sites 1..sites all enter (each splits the sample in its own
  // way), written into the test's folder.
  std::string WriteEnteringSites(int sites, int n = 12) const {
    const std::string path = Path("entering" + std::to_string(sites) + ".fas");
    std::ofstream out(path, std::ios::binary);
    for (int q = 0; q < n; ++q) {
      out << ">s" << q + 1 << "\n";
      for (int s = 0; s < sites; ++s) {
        // Sequence 1 never carries the other nucleotide and sequence 2 + (s mod (n - 1)) always
        // does, so every site has two nucleotides; the others follow a pattern that differs
        // from site to site.
        const bool minor = q != 0 && (q == 1 + s % (n - 1) || (((q + 1) * (s + 3)) >> (s % 5)) % 3 == 0);
        out << (minor ? 'G' : 'A');
      }
      out << "\n";
    }
    return path;
  }
  static std::string OpenWritten(const std::string& path) { return "file " + path + "\nmenu leer\nclick Form1.Command1\n"; }
  std::string Log() const { return ReadWholeFile(Path("run.log")); }
};

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(LdEndToEndTest, DefaultsGiveTheSummaryAndSixColumnsCountedAsTwoWindows) {
  const auto r = Run(Open("ld_sites.fas") +
                     "menu MenuDLigamiento\n"
                     "expect-caption Form9 \"Linkage Disequilibrium. Options\"\n"
                     "check-text Form9\n"
                     "click Form9.Command2\n"
                     "check-text Form10\n"
                     "check-text Form5\n"
                     "save-text Form5.Text1 " + Path("defaults.txt") + "\n"
                     "save-grid Form10.Grid1 " + Path("defaults.tsv") + "\n"
                     "expect-caption zuvodadu.Panel3D2 \"Linkage Disequilibrium\"\n"
                     "close Form5\n"
                     "expect-enabled salvar 1\n"
                     "close Form10\n"
                     "expect-enabled salvar 0\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << Log();
  ExpectReportGolden(Path("defaults.txt"), "ld_defaults.txt");
  ExpectReportGolden(Path("defaults.tsv"), "ld_defaults.tsv");
}

TEST_F(LdEndToEndTest, InformativeSitesWithBothTestsThenARegionWithoutPairs) {
  const auto r = Run(Open("ld_sites.fas") +
                     "menu MenuDLigamiento\n"
                     "click Form9.Option3D1\n"
                     "set Form9.Check3D1 1\n"
                     "set Form9.Check3D3 1\n"
                     "click Form9.Command2\n"
                     "check-text Form10\n"
                     "save-text Form5.Text1 " + Path("tests.txt") + "\n"
                     "save-grid Form10.Grid1 " + Path("tests.tsv") + "\n"
                     "expect-enabled grafics 1\n"
                     "menu MenuDLigamiento\n"
                     "set Form9.Check3D1 1\n"
                     "set Form9.Check3D3 1\n"
                     "set Form9.Text2 7\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "expect-message \" No pairwise comparisons\"\n"
                     "save-text Form5.Text1 " + Path("none.txt") + "\n"
                     "expect-enabled grafics 0\n"
                     "expect-enabled salvar 1\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << Log();
  ExpectReportGolden(Path("tests.txt"), "ld_informative_tests.txt");
  ExpectReportGolden(Path("tests.tsv"), "ld_informative_tests.tsv");
  ExpectReportGolden(Path("none.txt"), "ld_no_pairs.txt");
}

// 6 entering sites: 15 pairs in a grid of 20 rows without a scroll bar; 7: 22 rows, the bar
// allowed (shown once the rows overflow the window); 181: 16290 pair rows with the bar.
TEST_F(LdEndToEndTest, GridRowsFollowThePairs) {
  const struct {
    int sites;
    int rows;
    int bar;  // -1: not checked
  } cases[] = {{6, 20, 0}, {7, 22, -1}, {181, 16291, 1}};
  for (const auto& c : cases) {
    Start();
    const auto r = Continue(OpenWritten(WriteEnteringSites(c.sites)) + "menu MenuDLigamiento\nclick Form9.Command2\n",
                            "grid" + std::to_string(c.sites) + ".log");
    ASSERT_SCRIPT_OK(r);
    QCoreApplication::processEvents();
    EXPECT_EQ(ui::The<Form10>().Grid1.Rows(), c.rows) << c.sites;
    if (c.bar >= 0) { EXPECT_EQ(ui::The<Form10>().Grid1.VerticalScrollBarShown(), c.bar == 1) << c.sites; }
    EXPECT_EQ(PairwiseComparisonCount, c.sites * (c.sites - 1) / 2);
    TearDown();
    SetUp();
  }
}

// The table's headers are centred (centre-top) over every column, while the data cells keep their
// columns' alignments: the site columns centred, the values left-aligned.
TEST_F(LdEndToEndTest, HeadersAreCentredOverTheirColumns) {
  Start();
  const auto r = Continue(Open("ld_sites.fas") + "menu MenuDLigamiento\nclick Form9.Option3D1\nset Form9.Check3D1 1\n"
                                                 "set Form9.Check3D3 1\nclick Form9.Command2\n",
                          "headers.log");
  ASSERT_SCRIPT_OK(r);
  const ByteGrid& grid = ui::The<Form10>().Grid1;
  ASSERT_EQ(grid.Cols(), 8);
  for (int c = 0; c < grid.Cols(); ++c) {
    EXPECT_EQ(grid.CellAlignment(0, c), 3) << grid.Bytes(0, c);
    EXPECT_EQ(grid.CellAlignment(1, c), c < 3 ? 3 : 1) << grid.Bytes(0, c);
  }
}

// 182 entering sites: the question. No gives the summary alone; Yes and a cancelled dialog give
// nothing, busy off; Yes and a path give the table file and the summary in the text window.
TEST_F(LdEndToEndTest, LargeTablesGoToAFileOrNowhere) {
  const std::string data = WriteEnteringSites(182);
  const auto r = Run(OpenWritten(data) +
                     "menu MenuDLigamiento\n"
                     "answer No\n"
                     "click Form9.Command2\n"
                     "expect-message The number of pairwise comparisons is too big\n"
                     "save-text Form5.Text1 " + Path("declined.txt") + "\n"
                     "expect-enabled grafics 0\n"
                     "menu MenuDLigamiento\n"
                     "answer Yes\n"
                     "file cancel\n"
                     "click Form9.Command2\n"
                     "expect-enabled salvar 0\n"
                     "expect-caption zuvodadu.gauge1 \"For Help, press F1\"\n"
                     "menu MenuDLigamiento\n"
                     "set Form9.Check3D1 1\n"
                     "set Form9.Check3D3 1\n"
                     "answer Yes\n"
                     "file " + Path("pairs.out") + "\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("filed.txt") + "\n"
                     "expect-enabled salvar 1\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << Log();
  ExpectReportGolden(Path("declined.txt"), "ld_declined.txt");
  ExpectReportGolden(Path("filed.txt"), "ld_filed.txt");
  ExpectReportGolden(Path("pairs.out"), "ld_pairs.out");
  const std::string file = ReadWholeFile(Path("pairs.out"));
  EXPECT_EQ(Count(file, "\r\n"), Lines(file));
  // Head, 16471 pair rows, then the significance block and the report.
  EXPECT_EQ(Count(file, "    1      2  "), 1u);
  EXPECT_NE(file.find("  181    182  "), std::string::npos);
  EXPECT_EQ(Count(Log(), "show Form10"), 0u);
}

TEST_F(LdEndToEndTest, RecombinationReportsRAndRm) {
  const auto r = Run(Open("ld_sites.fas") +
                     "menu MenuRecombination\n"
                     "expect-caption Form9 \"Recombination. Options\"\n"
                     "check-text Form9\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("recombination.txt") + "\n"
                     "expect-caption zuvodadu.Panel3D2 \"Recombination\"\n"
                     "menu MenuRecombination\n"
                     "set Form9.Text1 1\n"
                     "set Form9.Text2 4\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "expect-message \"\\r\\rNo polymorphisms in the data.\\rCan't estimate 4Nc and Rm parameters\"\n"
                     "expect-enabled salvar 0\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << Log();
  ExpectReportGolden(Path("recombination.txt"), "recombination.txt");
}

// Free recombination between 40 sites of 12 sequences: more than 500 incompatible pairs.
TEST_F(LdEndToEndTest, RecombinationListsTheFirst500Pairs) {
  const auto r = Run(OpenWritten(WriteEnteringSites(60)) +
                     "menu MenuRecombination\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("many.txt") + "\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << Log();
  const std::string text = ReadWholeFile(Path("many.txt"));
  EXPECT_EQ(Count(text, "(Only the first 500 have been displayed)"), 1u) << text;
  EXPECT_EQ(Count(text, ")  "), 500u + std::stoul(text.substr(text.find("Rm: ") + 4)));
}

// A two-member set: R is "Greater than 10000" and the distance line starts with four blanks; a
// one-member set is refused by both analyses with the dialog back, the set still chosen and busy off.
TEST_F(LdEndToEndTest, SmallSets) {
  const auto r = Run(Open("taxsets.nex") +
                     "menu MenuRecombination\n"
                     "set Form9.Combo1 2\n"
                     "click Form9.Command2\n"
                     "save-text Form5.Text1 " + Path("two.txt") + "\n"
                     "menu MenuRecombination\n"
                     "set Form9.Combo1 1\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "expect-message \"Invalid Selection !\\r\\n\\r\\nAt least 2 sequences are needed for the present analysis\"\n"
                     "save-list Form9.Combo1 " + Path("one7.txt") + "\n"
                     "expect-caption zuvodadu.gauge1 \"For Help, press F1\"\n"
                     "click Form9.Command1\n"
                     "menu MenuDLigamiento\n"
                     "set Form9.Combo1 1\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "expect-message \"Invalid Selection !\\r\\n\\r\\nAt least 2 sequences are needed for the present analysis\"\n"
                     "save-list Form9.Combo1 " + Path("one4.txt") + "\n"
                     "expect-caption zuvodadu.gauge1 \"For Help, press F1\"\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << Log();
  ExpectReportGolden(Path("two.txt"), "recombination_two.txt");
  const std::string two = ReadWholeFile(Path("two.txt"));
  EXPECT_NE(two.find("    Estimate of R, per gene:   Greater than 10000\r\n    Average nucleotide distance"),
            std::string::npos);
  EXPECT_NE(ReadWholeFile(Path("one7.txt")).find("* one  (n = 1)"), std::string::npos);
  EXPECT_NE(ReadWholeFile(Path("one4.txt")).find("* one  (n = 1)"), std::string::npos);
}

// With the session log open, each published run appends its whole output once; a run whose
// table file was cancelled and a refused run append nothing.
TEST_F(LdEndToEndTest, SessionLogTakesPublishedRunsOnce) {
  const auto r = Run("file " + Path("session.out") + "\n"
                     "answer OK\n"
                     "menu MenuSendAllOutput\n" +
                     OpenWritten(WriteEnteringSites(182)) +
                     "menu MenuDLigamiento\n"
                     "answer No\n"
                     "click Form9.Command2\n"
                     "menu MenuDLigamiento\n"
                     "answer Yes\n"
                     "file cancel\n"
                     "click Form9.Command2\n"
                     "menu MenuRecombination\n"
                     "click Form9.Command2\n"
                     "menu MenuRecombination\n"
                     "set Form9.Text1 50\n"
                     "set Form9.Text2 10\n"
                     "answer OK\n"
                     "click Form9.Command2\n"
                     "click Form9.Command1\n");
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << Log();
  const std::string log = ReadWholeFile(Path("session.out"));
  EXPECT_EQ(Count(log, " Value of ZnS (Kelly 1997): "), 1u);
  EXPECT_EQ(Count(log, "Number of polymorphic sites analyzed: 182"), 1u);
  EXPECT_EQ(Count(log, " Minimum number of recombination events (Hudson and Kaplan 1985)"), 1u);
}

}  // namespace
}  // namespace velmo
