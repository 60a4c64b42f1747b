#include "data/fasta_reader.hpp"

#include "data/data_model.hpp"
#include "data/reader_fixture.hpp"
#include "platform/fixed_text.hpp"

namespace velmo {
namespace {

using testing::DataFileBox;
using testing::Ends;
using testing::ReaderTest;
using testing::WithEnds;

struct Row {
  const char* what;
  const char* text;
  std::vector<std::string> sequences;
  std::vector<std::string> names;
  const char* reason;  // nullptr: read without a box
  // With LF ends the empty lines are gone, as in the CR LF copy the readers have always read;
  // where that changes the outcome, the reason for the LF variant.
  const char* lf_reason = nullptr;
};

const std::string kAmbiguity = "\r\n\r\nNOTE: Velmo does not accept DNA ambiguity codes!";

const Row kRows[] = {
    {"lower case, U, N and ?", ">s1\nacgtun?-\n>s2\nACGTUN?-\n", {"ACGTT?\?-", "ACGTT?\?-"}, {"s1", "s2"}, nullptr},
    {"dot copies the first sequence, gaps and missing too", ">a\nAC-?G\n>b\n.T...\n>c\n.....\n",
     {"AC-?G", "AT-?G", "AC-?G"}, {"a", "b", "c"}, nullptr},
    {"blanks, tabs and blank lines", ">a\nAC GT\n\n\tAC\n\n>b\n\nA C\tG T A C\n\n", {"ACGTAC", "ACGTAC"}, {"a", "b"}, nullptr},
    {"header with a description", ">seq1 some description\tmore\nACGT\n>  seq2\tdesc\nACGA\n", {"ACGT", "ACGA"},
     {"seq1", "seq2"}, nullptr},
    {"one record", ">only\nACGT\nAC\n", {"ACGTAC"}, {"only"}, nullptr},
    {"one record without a final line break", ">only\nACGT", {"ACGT"}, {"only"}, nullptr},
    {"a header alone", ">lonely\n", {}, {}, nullptr},
    {"empty lines before the first header", "\n  \t\n\n>a\nACGT\n>b\nACGA\n", {"ACGT", "ACGA"}, {"a", "b"}, nullptr},
    {"name of 25 characters keeps 20", ">abcdefghijklmnopqrstuvwxy\nAC\n", {"AC"}, {"abcdefghijklmnopqrst"}, nullptr},
    {"empty records only", ">a\n\n>b\n\n", {"", ""}, {"a", "b"}, nullptr, "Bad or unknown file format"},
    {"dot in the first sequence", ">a\nAC.T\n>b\nACGT\n", {}, {}, "The character '.' is not allowed in the first sequence"},
    {"R with the ambiguity note", ">a\nACGT\n>b\nACRT\n", {}, {}, nullptr},
    {"X without the note", ">a\nACXT\n", {}, {}, "Invalid character detected:  'X'"},
    {"b without the note, upper-cased", ">a\nACbT\n", {}, {}, "Invalid character detected:  'B'"},
    {"digit", ">a\nAC1T\n", {}, {}, "Invalid character detected:  '1'"},
    {"star", ">a\nACGT*\n", {}, {}, "Invalid character detected:  '*'"},
    {"> inside a line", ">a\nAC>GT\n", {}, {}, "Invalid character detected:  '>'"},
    {"one site short", ">a\nACGT\n>b\nACG\n", {}, {}, "Sequences are of unequal lengths"},
    {"one site long", ">a\nACGT\n>b\nACGTA\n", {}, {}, "Sequences are of unequal lengths"},
    {"an empty record after a full one", ">a\nACGT\n>b\n>c\nACGT\n", {}, {}, "Sequences are of unequal lengths"},
    {"a trailing header", ">a\nACGT\n>b\nACGT\n>c\n", {}, {}, "Bad or unknown file format"},
    {"a header without a name", ">a\nACGT\n> \t\nACGT\n", {}, {}, "Bad or unknown file format"},
    {"a bare >", ">\nACGT\n", {}, {}, "Bad or unknown file format"},
};

TEST_F(ReaderTest, FastaFixtureTable) {
  for (const Row& row : kRows) {
    for (const Ends ends : testing::kAllEnds) {
      SCOPED_TRACE(std::string(row.what) + " / " + testing::EndsName(ends));
      const auto s = ReadFixture("f.fas", row.text, ends, [](const std::string& p) { ReadFastaFile(p); });
      std::string reason = row.reason ? row.reason : "";
      if (ends == Ends::Lf && row.lf_reason) reason = row.lf_reason;
      if (std::string(row.what) == "R with the ambiguity note") reason = "Invalid character detected:  'R'" + kAmbiguity;
      if (reason.empty())
        testing::ExpectRead(s, row.sequences, row.names, 0, 60);
      else
        testing::ExpectRefused(s, DataFileBox(s.path, reason));
    }
  }
}

// A byte that is not a sequence symbol and does not print (a control byte, the first byte of a
// character of several bytes) is named by its code; the text around it is as for any other.
TEST_F(ReaderTest, FastaControlAndEightBitBytesAreInvalidCharacters) {
  struct {
    std::string bytes;
    std::string shown;
  } cases[] = {{std::string(">a\r\nAC\0T\r\n", 10), "\\x00"},
               {">a\r\nAC\x1bT\r\n", "\\x1b"},
               {">a\r\nAC\x7fT\r\n", "\\x7f"},
               {">a\r\nAC\xc3\xa9T\r\n", "\\xc3"}};
  for (const auto& c : cases) {
    const std::string path = WriteFile("b.fas", c.bytes);
    Prepare(path);
    RecordingHost rec;
    ReadFastaFile(path);
    ASSERT_EQ(rec.Messages().size(), 1u);
    EXPECT_EQ(rec.Messages()[0].text, DataFileBox(path, "Invalid character detected:  '" + c.shown + "'"));
    EXPECT_EQ(ReadErrorFlag, 1);
  }
}

TEST_F(ReaderTest, FastaUnreadablePathShowsBothBoxes) {
  const std::string path = (root_ / "files" / "missing.fas").string();
  Prepare(path);
  RecordingHost rec;
  ReadFastaFile(path);
  const auto boxes = rec.Messages();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Error Reading Nexus file");
  EXPECT_EQ(boxes[0].icon, MsgIcon::Information);
  EXPECT_EQ(boxes[1].text, "Input data file: " + path + "\r\rError Reading Nexus File");
  EXPECT_EQ(boxes[1].icon, MsgIcon::Exclamation);
  EXPECT_EQ(ReadErrorFlag, 1);
  // A folder takes the same road.
  rec.Clear();
  Prepare((root_ / "files").string());
  ReadFastaFile((root_ / "files").string());
  EXPECT_EQ(rec.Messages().size(), 2u);
}

// After the first record the gauge always shows the bytes read; later only when it grows.
TEST_F(ReaderTest, FastaProgressFollowsTheBytesRead) {
  const std::string text = ">a\r\nACGT\r\n>b\r\nACGT\r\n>c\r\nACGT\r\n>d\r\nACGT\r\n";
  const std::string path = WriteFile("g.fas", text);
  Prepare(path);
  RecordingHost rec;
  ReadFastaFile(path);
  // Lines without their ends: 2+4+2 after record 1, and so on, of 40 bytes.
  EXPECT_EQ(rec.GaugeValues(), (std::vector<int>{20, 35, 50, 60}));
}

}  // namespace
}  // namespace velmo
