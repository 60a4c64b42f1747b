/*
 * Reads short NBRF texts, once for each kind of line ending, and checks either the sequences and
 * names they give or the box that refuses them. The table kRows holds the texts; a row with an
 * empty reason goes to ExpectRead and one with a reason to ExpectRefused. A separate test hands
 * the reader a path with no file behind it. The fixture prepares the state before a read, and the
 * outcome is checked before the next row is read.
 */
#include "data/nbrf_reader.hpp"

#include "data/data_model.hpp"
#include "data/reader_fixture.hpp"
#include "platform/fixed_text.hpp"

namespace velmo {
namespace {

using testing::DataFileBox;
using testing::Ends;
using testing::ReaderTest;

struct Row {
  const char* what;
  const char* text;
  std::vector<std::string> sequences;
  std::vector<std::string> names;
  std::string reason;  // empty: read without a box
};

const std::string kNote = "\r\n\r\nNOTE: Velmo does not accept DNA ambiguity codes!";

const Row kRows[] = {
    {"lower-case >dl; and sequence", ">dl;one\ndescription\nacgun?-*\n>DL;two\n\nACGTN?-*\n", {"ACGT?\?-", "ACGT?\?-"},
     {"one", "two"}, ""},
    {"another type code in columns 2 to 4", ">DL;a\nd\nACGT*\n>P1;b\nd\nACGA*\n", {"ACGT", "ACGA"}, {"a", "b"}, ""},
    {"35-character name of three words", ">DL;  alpha beta gamma delta epsilon x\nd\nAC*\n", {"AC"}, {"alpha beta gamma del"}, ""},
    {"a tab in the name reads as a blank", ">DL;\tab\tcd\nd\nAC*\n", {"AC"}, {"ab cd"}, ""},
    {"text after * and lines before the next header", ">DL;a\nd\nAC GT* comment X1\nmore 123\n\n>DL;b\nd\nAC\nGT\n*\n",
     {"ACGT", "ACGT"}, {"a", "b"}, ""},
    {"a last entry without *", ">DL;a\nd\nACGT*\n>DL;b\nd\nAC\nGA\n", {"ACGT", "ACGA"}, {"a", "b"}, ""},
    {"a header on the last line after a *", ">DL;a\nd\nACGT*\n>DL;b", {"ACGT"}, {"a"}, ""},
    {"two entries with one name", ">DL;same\nd\nAC*\n>DL;same\nd\nAG*\n", {"AC", "AG"}, {"same", "same"}, ""},
    {"dot copies the first sequence, gaps and missing too", ">DL;a\nd\nA-?G*\n>DL;b\nd\nC...*\n",
     {"A-?G", "C-?G"}, {"a", "b"}, ""},
    {"a missing description line loses the first sequence line", ">DL;a\nACGTACGT\nACGT*\n>DL;b\nd\nACGT*\n",
     {"ACGT", "ACGT"}, {"a", "b"}, ""},
    {"an empty description line", ">DL;a\n\nACGT*\n", {"ACGT"}, {"a"}, ""},
    {"only the header line", ">DL;a\n", {}, {}, ""},
    {"empty lines before the first header", "\n \n>DL;a\nd\nACGT*\n>DL;b\nd\nACGA*\n", {"ACGT", "ACGA"}, {"a", "b"}, ""},
    {"a description line followed by a header", ">DL;a\nd\nACGT*\n>DL;b\nd\n>DL;c\nd\nACGT*\n", {}, {},
     "Invalid character detected:  '>'"},
    {"a digit", ">DL;a\nd\nAC1T*\n", {}, {}, "Invalid character detected:  '1'"},
    {"R with the note", ">DL;a\nd\nACrT*\n", {}, {}, "Invalid character detected:  'R'" + kNote},
    {"dot in the first sequence", ">DL;a\nd\nAC.T*\n", {}, {}, "The character '.' is not allowed in the first sequence"},
    {"one site short", ">DL;a\nd\nACGT*\n>DL;b\nd\nACG*\n", {}, {}, "Sequences are of unequal lengths"},
    {"one site long", ">DL;a\nd\nACGT*\n>DL;b\nd\nACGTA*\n", {}, {}, "Sequences are of unequal lengths"},
    {"a header and description with nothing after them", ">DL;a\nd\n", {}, {}, "Bad or unknown file format"},
    {"a later header without a name", ">DL;a\nd\nAC*\n>DL;  \t\nd\nAC*\n", {}, {}, "Bad or unknown file format"},
    {"a later header shorter than five", ">DL;a\nd\nAC*\n>DL;\nd\nAC*\n", {}, {}, "Bad or unknown file format"},
    {"a header on the last line without a *", ">DL;a\nd\nAC\n>DL;b", {}, {}, "Bad or unknown file format"},
};

// Every line ending reads the same: LF files end lines at LF and drop nothing.
TEST_F(ReaderTest, NbrfFixtureTable) {
  for (const Row& row : kRows) {
    for (const Ends ends : testing::kAllEnds) {
      SCOPED_TRACE(std::string(row.what) + " / " + testing::EndsName(ends));
      const auto s = ReadFixture("f.pir", row.text, ends, [](const std::string& p) { ReadNbrfFile(p); });
      // The reason decides, not the lists: "only the header line" expects no sequences and still
      // has to read without a box.
      if (row.reason.empty())
        testing::ExpectRead(s, row.sequences, row.names, 0, 60);
      else
        testing::ExpectRefused(s, DataFileBox(s.path, row.reason));
    }
  }
}

TEST_F(ReaderTest, NbrfUnreadablePathIsABadFormat) {
  // Nothing is written at this path, so there is no file to open. The user gets the same box as
  // for a malformed file, and the error flag is set.
  const std::string path = (root_ / "files" / "missing.pir").string();
  Prepare(path);
  RecordingHost rec;
  ReadNbrfFile(path);
  ASSERT_EQ(rec.Messages().size(), 1u);
  EXPECT_EQ(rec.Messages()[0].text, DataFileBox(path, "Bad or unknown file format"));
  EXPECT_EQ(ReadErrorFlag, 1);
}

}  // namespace
}  // namespace velmo
