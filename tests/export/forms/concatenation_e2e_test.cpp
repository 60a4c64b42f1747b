// Generate > Concatenate Data Files end to end (offscreen), reached with `invoke` since its menu
// item is never shown: the three peer files joined under Real Length and read back, the fixed
// length that pads and cuts, the first file's sets, refusals and odd paths each followed by a step
// that works, the output file left as it was when nothing is written, and files whose character-set
// names would be equal. Goldens in tests/data/multidomain/golden/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <optional>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/help.hpp"
#include "shell/data_file_commands.hpp"
#include "shell/save_road.hpp"
#include "support/end_to_end.hpp"
#include "support/out_of_memory_text.hpp"

namespace velmo {
namespace {

// Drives the concatenation dialog by text scripts and checks what it leaves behind: the output
// file, the report in Form5 and, after reading back, the global data model. Form9b.Command2 is one
// button whose caption tells its present step: it first chooses the output file, then alternates
// between including the open file and opening the next, until Form9b.Command1 finishes. A script
// therefore has to click it in that exact order. Replies to dialogs and message boxes ("file",
// "answer") are queued on lines before the click that raises them. The static helpers build the
// recurring script pieces and read sequences back from the model or from the source files.
class ConcatenationEndToEndTest : public test::EndToEndTest {
 protected:
  ConcatenationEndToEndTest() : EndToEndTest("multidomain") {}
  static std::string Peer(const std::string& name) { return std::string(VELMO_TEST_DATA_DIR) + "/peer/" + name; }
  // The last click closes the Data Information window that follows the reading of a file, so that
  // the next script line meets the main window.
  static std::string OpenPath(const std::string& path) { return "file " + path + "\nmenu leer\nclick Form1.Command1\n"; }
  // Writes a FASTA file of n sequences s1..sn with rows made of `base` repeated to `sites`.
  void WriteFasta(const std::string& path, int n, int sites, char base) const {
    // Tests pass paths in folders that do not exist yet, such as in/ or one/, and a stream does
    // not create them.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    // The stream is local, so the file is flushed and closed on return, before any script opens
    // it.
    for (int i = 1; i <= n; ++i) {
      std::string row(static_cast<std::size_t>(sites), base);
      // Puts one T in each row at zero-based position i % sites, so rows differ as long as n does
      // not exceed sites: s2 of a 450-site file has its T at site 3. With base 'T' all rows come
      // out equal. sites must be above zero, as it is the divisor.
      row[static_cast<std::size_t>(i % sites)] = 'T';
      out << ">s" << i << "\n" << row << "\n";
    }
  }
  // Includes the open file and opens the next one (closing its Data Information window).
  static std::string IncludeAndOpen(const std::string& next) {
    // The first click includes the file already open, the second opens `next`. `next` itself is
    // not yet included, so a chain of these calls needs one more click on Form9b.Command2 before
    // Finish.
    return "click Form9b.Command2\nfile " + next + "\nclick Form9b.Command2\nclick Form1.Command1\n";
  }
  std::vector<std::string> DomainNames() const {
    std::vector<std::string> names;
    // The sets are numbered from 1, and Upper() is the last valid index, so a model without sets
    // gives an empty list.
    for (long d = 1; d <= DomainSets.Upper(); ++d) names.push_back(DomainSets(d).Name);
    return names;
  }
  static std::string Row(long k) {
    std::string row;
    // The matrix takes the site first and the sequence second, both from 1.
    for (long s = 1; s <= NumSites; ++s) row += FileSequenceMatrix(s, k);
    return row;
  }
  // The rows of a FASTA file.
  static std::vector<std::string> FastaRows(const std::string& path) {
    std::vector<std::string> rows;
    std::istringstream in(ReadWholeFile(path));
    for (std::string l; std::getline(in, l);) {
      // The file is read with its line ends as they are, so the CR of a CRLF pair is dropped here;
      // otherwise it would count as a site.
      if (!l.empty() && l.back() == '\r') l.pop_back();
      // A header starts a new, empty row and the lines after it are appended, so wrapped sequences
      // are joined. Text before the first header is ignored.
      if (!l.empty() && l[0] == '>') rows.emplace_back();
      else if (!rows.empty()) rows.back() += l;
    }
    return rows;
  }
};

TEST_F(ConcatenationEndToEndTest, ThreePeerFilesUnderRealLengthAndReadBack) {
  // Start with Continue keeps one program through both scripts: the second script closes the file
  // the first one left open, and the model can still be read after it. Run would reset that state
  // at its end.
  Start();
  auto r = Continue(OpenPath(Peer("p1_001.fas")) +
                        "invoke MenuConcatenateDataFiles\n"
                        "expect-caption Form9b.Command2 \"Generate Output File\"\n"
                        "expect-caption Form9b.Command1 \"Finish / Cancel\"\n"
                        "expect-value Form9b.SSOption6 1\n"
                        "expect-value Form9b.Text3 5000\n"
                        "check-text Form9b\n"
                        "file " + Path("out.nex") + "\n"
                        "click Form9b.Command2\n"
                        "expect-caption Form9b \"Concatenate Files on: out.nex\"\n"
                        "expect-caption Form9b.Command2 \"Include data from file: p1_001.fas\"\n"
                        "expect-enabled Form9b.SSFrame1 0\n"
                        "expect-value Form9b.Text1 1\n"
                        "expect-value Form9b.Text2 400\n"
                        "click Form9b.Command2\n"
                        "expect-caption Form9b.Command2 \"Open File #2\"\n"
                        "expect-caption Form9b.Label2 \"Last Included File: p1_001.fas\"\n"
                        "check-text Form9b\n"
                        "file " + Peer("p1_002.fas") + "\n"
                        "click Form9b.Command2\n"
                        "click Form1.Command1\n"
                        "expect-caption Form9b.Command2 \"Include data from file: p1_002.fas\"\n" +
                        IncludeAndOpen(Peer("p1_003.fas")) +
                        "click Form9b.Command2\n"
                        "expect-caption Form9b.Label2 \"Last Included File: p1_003.fas\"\n"
                        "click Form9b.Command1\n"
                        "expect-caption Form5 \"Output of: out.nex\"\n"
                        "expect-enabled salvar 1\n"
                        "expect-enabled printout 1\n"
                        "save-text Form5.Text1 " + Path("report.txt") + "\n",
                    "real.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("real.log"));
  EXPECT_NE(ReadWholeFile(Path("real.log")).find("Open Data File Number: 2"), std::string::npos);
  ExpectGolden(Path("out.nex"), "concatenated_out.nex");
  // The report holds the full path of the output file, which depends on the test's folder, so it
  // is masked before the comparison.
  ExpectGolden(Path("report.txt"), "concatenated_report.txt", {test::LiteralMask(Path("out.nex"), "<out>")});
  // Finishing does not open the output: the last source file is still the open one, which is why
  // the read back below first closes it and then opens out.nex.
  EXPECT_EQ(std::filesystem::path(OpenDataFilePath).filename(), "p1_003.fas");
  const std::string nex = ReadWholeFile(Path("out.nex"));
  // Under Real Length each file takes just its own sites, so the CharSet range and PosTot agree:
  // with 400 sites each, the second file begins at 401 and the third ends at 1200.
  for (const char* want : {"[Concatenated Data File]", "[Number of NET Sites in the complete Data File: 1200]",
                           "[Number of FILES included in the complete Data File: 3]", "BEGIN TAXA;", "NCHAR=1200",
                           "   CharSet p1_001.fas = 1-400   [PosTot = 1-400];",
                           "   CharSet p1_002.fas = 401-800   [PosTot = 401-800];",
                           "   CharSet p1_003.fas = 801-1200   [PosTot = 801-1200];"})
    EXPECT_NE(nex.find(want), std::string::npos) << want;
  for (const char* absent : {"CODONS", "CODONUSAGE"}) EXPECT_EQ(nex.find(absent), std::string::npos) << absent;
  const ui::HelpTopicText* topic = ui::FindHelpTopic(10032);
  ASSERT_NE(topic, nullptr);
  for (const char* word : {"character set", "same order", "Fixed Length"}) EXPECT_NE(topic->body.find(word), std::string::npos) << word;

  // Read back: 15 x 1200, the three sets, each row the three sources side by side.
  r = Continue("answer Yes\nmenu del\n" + OpenPath(Path("out.nex")), "read.log");
  ASSERT_SCRIPT_OK(r);
  EXPECT_EQ(NumSequences, 15);
  EXPECT_EQ(NumSites, 1200);
  EXPECT_EQ(DomainNames(), (std::vector<std::string>{"p1_001.fas", "p1_002.fas", "p1_003.fas"}));
  // The sources are parsed here without the program's reader, so the expected rows do not depend
  // on the code under test.
  const auto a = FastaRows(Peer("p1_001.fas")), b = FastaRows(Peer("p1_002.fas")), c = FastaRows(Peer("p1_003.fas"));
  ASSERT_EQ(a.size(), 15u);
  for (long k = 1; k <= 15; ++k) {
    // The model counts sequences from 1, the vectors from 0.
    const auto i = static_cast<std::size_t>(k - 1);
    EXPECT_EQ(Row(k), a[i] + b[i] + c[i]) << k;
  }
}

TEST_F(ConcatenationEndToEndTest, FixedLengthPadsAndCuts) {
  // One file shorter and one longer than the fixed length of 500, so that a single run covers both
  // padding and cutting. Both have four sequences, as files with differing counts are refused.
  WriteFasta(Path("in/a450.fas"), 4, 450, 'A');
  WriteFasta(Path("in/b620.fas"), 4, 620, 'C');
  const auto r = Run(OpenPath(Path("in/a450.fas")) +
                     "invoke MenuConcatenateDataFiles\n"
                     "click Form9b.SSOption5\n"
                     "expect-enabled Form9b.Text3 1\n"
                     "set Form9b.Text3 500\n"
                     "file " + Path("fixed.nex") + "\n"
                     "click Form9b.Command2\n"
                     "expect-enabled Form9b.Text3 0\n" +
                     IncludeAndOpen(Path("in/b620.fas")) +
                     "click Form9b.Command2\n"
                     "click Form9b.Command1\n"
                     "save-text Form5.Text1 " + Path("fixed.txt") + "\n",
                     "fixed.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("fixed.log"));
  const std::string nex = ReadWholeFile(Path("fixed.nex"));
  // NCHAR counts the padded width, 2 x 500 = 1000, while the NET count leaves the padding out: 450
  // + 500 = 950. The first file shows the same difference in its own line: data in 1-450, but
  // 1-500 taken up. The second is cut to 500 sites and fills 501-1000 in both.
  for (const char* want : {"NCHAR=1000", "[Number of NET Sites in the complete Data File: 950]",
                           "   CharSet a450.fas = 1-450   [PosTot = 1-500];",
                           "   CharSet b620.fas = 501-1000   [PosTot = 501-1000];"})
    EXPECT_NE(nex.find(want), std::string::npos) << want;
  // Each row: 450 sites of the first file, 50 "?" and the first 500 sites of the second.
  const auto row = nex.find("s2 ");
  ASSERT_NE(row, std::string::npos);
  // The search for cells starts after the two characters of the label and skips the blanks that
  // align the matrix, so that index 0 is site 1 of the joined row.
  const std::string cells = nex.substr(nex.find_first_not_of(' ', row + 2), 1000);
  EXPECT_EQ(cells.substr(450, 50), std::string(50, '?'));
  // The first "?" being at 450 shows that the padding starts right after the last site of the
  // first file and not earlier.
  EXPECT_EQ(cells.find('?'), 450u);
  EXPECT_NE(ReadWholeFile(Path("fixed.txt")).find("   Individual Data Files: Fixed Length (500 nts.)"), std::string::npos);
}

TEST_F(ConcatenationEndToEndTest, RefusalsAndOddPathsEachFollowedByAStepThatWorks) {
  // The first file sets the required number of sequences, 15. n14.fas breaks that rule, while
  // m15.fas meets it with another number of sites, which is allowed. The 40 and 30 sites give the
  // ranges checked at the end.
  WriteFasta(Path("in/n15.fas"), 15, 40, 'A');
  WriteFasta(Path("in/n14.fas"), 14, 40, 'G');
  WriteFasta(Path("in/m15.fas"), 15, 30, 'C');
  WriteWholeFile(Path("in/bad.fas"), "this is no data file\n");
  const auto r = Run(OpenPath(Path("in/n15.fas")) +
                     "invoke MenuConcatenateDataFiles\n"
                     // The fixed length: 0, then an empty box.
                     "click Form9b.SSOption5\nset Form9b.Text3 0\nanswer OK\nclick Form9b.Command2\n"
                     "expect-message \" Invalid Selection \"\n"
                     "expect-caption Form9b.Command2 \"Generate Output File\"\n"
                     "click Form9b.SSOption5\nset Form9b.Text3 \"\"\nanswer OK\nclick Form9b.Command2\n"
                     "expect-message \" Invalid Selection \"\n"
                     // The output dialog cancelled: step 0 again, nothing shown.
                     "click Form9b.SSOption6\nfile cancel\nclick Form9b.Command2\n"
                     "expect-caption Form9b.Command2 \"Generate Output File\"\n"
                     "file " + Path("odd.nex") + "\nclick Form9b.Command2\n"
                     // An empty and a reversed region at the include: the step and its caption stay.
                     "set Form9b.Text1 \"\"\nanswer OK\nclick Form9b.Command2\n"
                     "expect-message \" Invalid Selection \"\n"
                     "expect-caption Form9b.Command2 \"Include data from file: n15.fas\"\n"
                     "expect-enabled Form9b.SSFrame1 0\n"
                     "set Form9b.Text1 30\nset Form9b.Text2 10\nanswer OK\nclick Form9b.Command2\n"
                     "expect-message \" Invalid Selection \"\n"
                     "expect-value Form9b.Text1 1\nexpect-value Form9b.Text2 40\n"
                     "click Form9b.Command2\n"
                     // A file of 14 sequences is refused and replaced.
                     "file " + Path("in/n14.fas") + "\nclick Form9b.Command2\nclick Form1.Command1\n"
                     "answer OK\nclick Form9b.Command2\n"
                     "expect-message \"Invalid Selection !\\r\\nAll files should contain 15sequences\"\n"
                     "expect-caption Form9b.Command2 \"Open Newly File #2\"\n"
                     // The Open dialog cancelled, then a file the reader refuses: still step 1.
                     "file cancel\nclick Form9b.Command2\n"
                     "expect-caption Form9b.Command2 \"Open File #2\"\n"
                     "file " + Path("in/bad.fas") + "\nanswer OK\nclick Form9b.Command2\n"
                     "expect-caption Form9b.Command2 \"Open File #2\"\n"
                     "file " + Path("in/m15.fas") + "\nclick Form9b.Command2\nclick Form1.Command1\n"
                     "expect-caption Form9b.Command2 \"Include data from file: m15.fas\"\n"
                     "click Form9b.Command2\n"
                     "click Form9b.Command1\n"
                     "expect-enabled salvar 1\n"
                     "save-text Form5.Text1 " + Path("odd.txt") + "\n",
                     "odd.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("odd.log"));
  const std::string nex = ReadWholeFile(Path("odd.nex"));
  // 40 sites of n15.fas and 30 of m15.fas. Neither the refused file nor the repeated attempts add
  // sites, so the second file starts at 41.
  EXPECT_NE(nex.find("NCHAR=70"), std::string::npos);
  EXPECT_NE(nex.find("[Number of FILES included in the complete Data File: 2]"), std::string::npos);
  EXPECT_NE(nex.find("   CharSet n15.fas = 1-40   [PosTot = 1-40];"), std::string::npos);
  EXPECT_NE(nex.find("   CharSet m15.fas = 41-70   [PosTot = 41-70];"), std::string::npos);
  // A refused file must leave no trace, neither a character set nor a mention in the comments.
  EXPECT_EQ(nex.find("n14.fas"), std::string::npos);
}

TEST_F(ConcatenationEndToEndTest, TheChosenFileStaysAsItWasWhenNothingIsWritten) {
  // The output file exists beforehand, so choosing it in the dialog takes an extra "answer Yes" in
  // the scripts below.
  WriteWholeFile(Path("keep.nex"), "the user's own file\n");
  // Finish with nothing appended.
  auto r = Run(OpenPath(Peer("p1_001.fas")) +
                   "invoke MenuConcatenateDataFiles\n"
                   "file " + Path("keep.nex") + "\nanswer Yes\nclick Form9b.Command2\n"
                   "click Form9b.Command1\n"
                   "expect-enabled salvar 0\n",
               "empty.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("empty.log"));
  // Choosing the output must not create or truncate it; the old bytes would already be gone here
  // if it did.
  EXPECT_EQ(ReadWholeFile(Path("keep.nex")), "the user's own file\n");
  // A writer failing at Finish, on the road that keeps its temporary file where a leftover would
  // show: a file error, and running out of memory.
  const struct {
    // `what` names the case in the log's file name and in failure messages, `raise` is thrown from
    // inside the save, and `message` is the text the user must then see.
    const char* what;
    std::function<void()> raise;
    std::string message;
  } failures[] = {
      {"file", [] { RaiseError(kErrPathAccess); }, "Error in saving file"},
      {"memory", [] { throw std::bad_alloc(); }, test::kOutOfMemoryScriptText},
  };
  for (const auto& f : failures) {
    // Both last for the run only: its end resets the program's state.
    SafeFileWriter::ForceRoad(SafeFileWriter::Road::Named);
    // Set again in each pass, since the end of the previous Run has cleared it along with the
    // forced road.
    SaveRoadProbe = f.raise;
    // Unlike the run above, Form9b.Command2 is clicked twice, so one file is included and Finish
    // really has something to write when the probe raises.
    r = Run(OpenPath(Peer("p1_001.fas")) +
                "invoke MenuConcatenateDataFiles\n"
                "file " + Path("keep.nex") + "\nanswer Yes\nclick Form9b.Command2\n"
                "click Form9b.Command2\n"
                "answer OK\nclick Form9b.Command1\n"
                "expect-message \"" + f.message + "\"\n"
                "expect-enabled salvar 0\n",
            std::string("failing_") + f.what + ".log");
    ASSERT_SCRIPT_OK(r) << f.what << "\n" << ReadWholeFile(Path(std::string("failing_") + f.what + ".log"));
    EXPECT_EQ(ReadWholeFile(Path("keep.nex")), "the user's own file\n") << f.what;
    // Looks only at the top level of the test's folder, which is where keep.nex lies.
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << f.what << " " << e.path();
  }
}

TEST_F(ConcatenationEndToEndTest, TheFirstFilesSetsComeFirstAndTheLabelsAreTheLastFiles) {
  std::string fasta;
  // Eight sequences of 10 sites; the names differ from those of the first file, so the output
  // shows which file the labels came from.
  for (int i = 1; i <= 8; ++i) fasta += ">later" + std::to_string(i) + "\nACGTACGTAC\n";
  WriteWholeFile(Path("later.fas"), fasta);
  const auto r = Run(OpenPath(Fixture("domains.nex")) +
                     "invoke MenuConcatenateDataFiles\n"
                     "file " + Path("sets.nex") + "\nclick Form9b.Command2\n"
                     "set Form9b.Text1 5\n" +
                     IncludeAndOpen(Path("later.fas")) +
                     "click Form9b.Command2\nclick Form9b.Command1\n",
                     "sets.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("sets.log"));
  const std::string nex = ReadWholeFile(Path("sets.nex"));
  const auto sets = nex.find("BEGIN SETS;");
  ASSERT_NE(sets, std::string::npos);
  // Only the SETS block is searched, so a set name occurring elsewhere in the file cannot satisfy
  // the checks.
  const std::string block = nex.substr(sets, nex.find("END;", sets) - sets);
  // The first file's sets renumbered from 1 at its site 5, then one set per file.
  std::size_t at = 0;
  // With the region starting at site 5, old site s becomes s - 4: the range 6-15 stands for old
  // sites 10-19, and old site 5 becomes 1. Sites before 5 fall away. The region gives 20 sites, so
  // later.fas follows at 21-30.
  for (const char* want : {"TaxSet single = 1;", "CharSet ten_to_19 = 6-15;", "CharSet one_two_five = 1;",
                           "CharSet three_variants = 4-5;", "   CharSet domains.nex = 1-20   [PosTot = 1-20];",
                           "   CharSet later.fas = 21-30   [PosTot = 21-30];"}) {
    // Each search starts at the previous hit, so the list checks the order as well as the
    // presence. After a miss `at` stays where it was, and the remaining entries are still checked.
    const auto p = block.find(want, at);
    EXPECT_NE(p, std::string::npos) << want << "\n" << block;
    if (p != std::string::npos) at = p;
  }
  EXPECT_EQ(block.find("CharSet empty"), std::string::npos);
  for (int i = 1; i <= 8; ++i) EXPECT_NE(nex.find("later" + std::to_string(i)), std::string::npos) << i;
  // A matrix row beginning with s1 would carry a label that is not from the last file.
  EXPECT_EQ(nex.find("\ns1 "), std::string::npos);
}

TEST_F(ConcatenationEndToEndTest, EqualCharacterSetNamesAreMadeUnique) {
  // Two kinds of clash: the same file name in two folders, and "my gene.fas" against
  // "my_gene.fas", which become equal once the blank is written as "_". The lengths 10, 12, 8 and
  // 6 all differ, so each range tells which file a set belongs to.
  WriteFasta(Path("one/gene.fas"), 4, 10, 'A');
  WriteFasta(Path("two/gene.fas"), 4, 12, 'C');
  WriteFasta(Path("in/my gene.fas"), 4, 8, 'G');
  WriteFasta(Path("in/my_gene.fas"), 4, 6, 'T');
  Start();
  auto r = Continue(OpenPath(Path("one/gene.fas")) +
                        "invoke MenuConcatenateDataFiles\n"
                        "file " + Path("names.nex") + "\nclick Form9b.Command2\n" +
                        IncludeAndOpen(Path("two/gene.fas")) + IncludeAndOpen(Path("in/my gene.fas")) +
                        IncludeAndOpen(Path("in/my_gene.fas")) +
                        "click Form9b.Command2\nclick Form9b.Command1\n"
                        "save-text Form5.Text1 " + Path("names.txt") + "\n",
                    "names.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("names.log"));
  ExpectGolden(Path("names.nex"), "unique_names.nex");
  const std::string nex = ReadWholeFile(Path("names.nex"));
  // The first file to use a name keeps it and the later one gets "_2". The ranges follow the order
  // of inclusion: 10, then 10 + 12 = 22, then 30, then 36.
  for (const char* want : {"   CharSet gene.fas = 1-10", "   CharSet gene.fas_2 = 11-22", "   CharSet my_gene.fas = 23-30",
                           "   CharSet my_gene.fas_2 = 31-36"})
    EXPECT_NE(nex.find(want), std::string::npos) << want;
  r = Continue("answer Yes\nmenu del\n" + OpenPath(Path("names.nex")), "names_read.log");
  ASSERT_SCRIPT_OK(r);
  // The reader must keep all four names as separate sets, in file order, without changing the
  // suffixes again.
  EXPECT_EQ(DomainNames(), (std::vector<std::string>{"gene.fas", "gene.fas_2", "my_gene.fas", "my_gene.fas_2"}));
}

}  // namespace
}  // namespace velmo
