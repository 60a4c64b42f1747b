#include "data/phylip_reader.hpp"

#include <optional>

#include "data/data_model.hpp"
#include "data/reader_fixture.hpp"
#include "platform/fixed_text.hpp"

namespace velmo {
namespace {

using testing::DataFileBox;
using testing::Ends;
using testing::ReaderTest;

// The boxes of the reader, by code; `tail` is the text after the path.
std::string PhylipBox(const std::string& path, const std::string& tail) {
  return "     Data File Error !\r\n\r\nInput data file: " + path + tail;
}
const std::string kSites = "\r\rInvalid number of sites";
const std::string kUnequal = "\r\rSequences are of unequal lengths";
const std::string kSequences = "\r\rInvalid number of sequences";
const std::string kDot = "\rThe dot '.' character is not allowed in the first sequence";
const std::string kCode3 = "code 3";
const std::string kBad = "bad format";
const std::string kDistance = "distance matrix";

struct Outcome {
  std::vector<std::string> sequences;
  std::vector<std::string> names;
  int interleaved = 0;
  int width = 60;
  std::string box;  // empty: no box; kCode3, kBad, kDistance or the tail of a data-file box
};

struct Row {
  const char* what;
  const char* text;
  Outcome expect;
  std::optional<Outcome> lf;  // where LF ends change the outcome
};

std::string ExpectedBox(const std::string& path, const std::string& box) {
  if (box == kCode3) return "PHYLIP file format Error !\r\n\r\nInput data file: " + path + "\r\n\r\n";
  if (box == kBad) return DataFileBox(path, "Bad or unknown file format");
  if (box == kDistance)
    return DataFileBox(path,
                       "Bad or unknown file format. Velmo can not read PHYLIP Data Files with Genetic Distances Information.");
  return PhylipBox(path, box);
}

const std::string kNote = "\r\n\r\nNOTE: Velmo does not accept DNA ambiguity codes!";

const Row kRows[] = {
    {"sequential, one line per sequence; dot in sequence 3",
     "3 8\nseq1      ACGTACGT\nSeq2      acgtacga\nseq3      ..G.ACuN\n",
     {{"ACGTACGT", "ACGTACGA", "ACGTACT?"}, {"seq1", "Seq2", "seq3"}, 0, 60, ""}, {}},
    {"sequential with continuation lines", "2 16\nalpha     ACGTAC\nGTACGTACGT\nbeta      ACGTAC\n\nGTACGTACGA\n",
     {{"ACGTACGTACGTACGT", "ACGTACGTACGTACGA"}, {"alpha", "beta"}, 0, 60, ""}, {}},
    {"interleaved with blank lines between blocks", "3 10\nalpha     ACGTA\nbeta      ACGTT\ngamma     ACGTC\n\n\nCCCCC\nGG GGG\nTTTTT\n\n",
     {{"ACGTACCCCC", "ACGTTGGGGG", "ACGTCTTTTT"}, {"alpha", "beta", "gamma"}, 1, 5, ""}, {}},
    {"empty lines before the header", "\n  \n   2 4\na         ACGT\nb         ACGA\n",
     {{"ACGT", "ACGA"}, {"a", "b"}, 0, 60, ""}, {}},
    {"an empty line before the header, interleaved", "\n2 8\na         ACGT\nb         ACGA\nCCCC\nGGGG\n",
     {{"ACGTCCCC", "ACGAGGGG"}, {"a", "b"}, 1, 4, ""}, {}},
    {"an indented header with several blanks between the numbers", "   2     4\na         ACGT\nb         ACGA\n",
     {{"ACGT", "ACGA"}, {"a", "b"}, 0, 60, ""}, {}},
    {"a name past column 10: N read as data", "2 5\nabcdefghijNACGT\nb         ACGTA\n",
     {{"?ACGT", "ACGTA"}, {"abcdefghij", "b"}, 0, 60, ""}, {}},
    {"a name past column 10: S refused", "2 5\nabcdefghijSACGT\nb         ACGTA\n",
     {{}, {}, 0, 60, "\rInvalid character 'S' detected in sequence 1" + kNote}, {}},
    {"an invalid character in sequence 2", "2 4\na         ACGT\nb         AC*T\n",
     {{}, {}, 0, 60, "\rInvalid character '*' detected in sequence 2"}, {}},
    {"dot in sequence 1", "2 4\na         AC.T\nb         ACGT\n", {{}, {}, 0, 60, kDot}, {}},
    {"code 1: more symbols than sites", "2 4\na         ACGTA\nb         ACGT\n", {{}, {}, 0, 60, kSites}, {}},
    {"code 2: one sequence shorter than declared", "1 10\nseq1      ACGT\n", {{}, {}, 0, 60, kSites}, {}},
    {"code 2: a later sequence one symbol too long", "2 4\na         ACGT\nb         ACGTA\n",
     {{}, {}, 0, 60, kUnequal}, {}},
    {"code 2: an interleaved block one symbol short", "2 8\na         ACGT\nb         ACGT\nCCCC\nGGG\n",
     {{}, {}, 0, 60, kUnequal}, {}},
    {"code 6: the file ends after the third of five sequences", "5 4\na         ACGT\nb         ACGT\nc         ACGT\n",
     {{}, {}, 0, 60, kSequences}, {}},
    {"code 3: empty lines after the third of five sequences", "5 4\na         ACGT\nb         ACGT\nc         ACGT\n\n\n",
     {{}, {}, 0, 60, kCode3}, Outcome{{}, {}, 0, 60, kSequences}},
    {"code 3: an option letter after the numbers", "2 4 I\na         ACGT\nb         ACGT\n", {{}, {}, 0, 60, kCode3}, {}},
    {"code 3: a name alone on its line", "2 4\nalpha\nbeta      ACGT\n", {{}, {}, 0, 60, kCode3}, {}},
    {"one number and a blank: a distance matrix", "3 \na 0 1 2\nb 1 0 3\nc 2 3 0\n", {{}, {}, 0, 60, kDistance}, {}},
    {"a second taxon named with ten nucleotide letters reads as sequential",
     "2 10\nalpha     ACGTA\nACGTACGTACACGTT\n", {{}, {}, 0, 60, kSites}, {}},
    {"the layout test runs out of lines", "2 4\n          \n          \n", {{}, {}, 0, 60, kBad}, {}},
    // A second line shorter than ten characters continues the first sequence.
    {"a short second line of symbols", "2 8\na         ACGT\nACG\n", {{}, {}, 0, 60, kSites}, {}},
    {"a row's last line of one symbol", "2 8\na         ACGTACG\nT\nb         ACGTACG\nA\n",
     {{"ACGTACGT", "ACGTACGA"}, {"a", "b"}, 0, 60, ""}, {}},
    {"sites beyond 32 bits", "2 99999999999\na         ACGT\n", {{}, {}, 0, 60, kBad}, {}},
    {"a header declaring more cells than the file has bytes", "3 2000000000\na         ACGT\n",
     {{}, {}, 0, 60, kCode3}, {}},
    // No sequence: the interleaved body would never advance.
    {"code 3: a header of 0 sequences, interleaved layout", "0 8\na         ACGT\nb         ACGT\n",
     {{}, {}, 0, 60, kCode3}, {}},
    {"code 3: a header of 0 sequences, sequential layout", "0 4\na         ACGT\n", {{}, {}, 0, 60, kCode3}, {}},
    // A line of blanks after the header is not the first data line.
    {"one-line sequential after a line of blanks", "2 4\n      \na         ACGT\nb         ACGA\n",
     {{"ACGT", "ACGA"}, {"a", "b"}, 0, 60, ""}, {}},
    {"one-line interleaved after a line of blanks", "2 8\n      \na         ACGT\nb         ACGA\n   \nCCCC\nGGGG\n",
     {{"ACGTCCCC", "ACGAGGGG"}, {"a", "b"}, 1, 4, ""}, {}},
    // A line of blanks and then symbols only continues the sequence, whatever the line ends (LF
    // files lose the leading blanks of every line after the first): the same two sequences
    // sequential with indented continuation lines and interleaved with indented later blocks.
    {"continuation lines indented by ten blanks", "2 14\nalpha     ACGT\n          GTACGTACGT\nbeta      ACGT\n          GTACGTACGA\n",
     {{"ACGTGTACGTACGT", "ACGTGTACGTACGA"}, {"alpha", "beta"}, 0, 60, ""}, {}},
    {"continuation lines indented and grouped", "2 24\nalpha     ACGT\n   GTACG taCGT acgtacgtac\nbeta      ACGT\n  GTA\tCGTACGA  ACGTACGTAC\n",
     {{"ACGTGTACGTACGTACGTACGTAC", "ACGTGTACGTACGAACGTACGTAC"}, {"alpha", "beta"}, 0, 60, ""}, {}},
    {"interleaved, later blocks indented by ten blanks", "2 14\nalpha     ACGT\nbeta      ACGT\n          GTACGTACGT\n          GTACGTACGA\n",
     {{"ACGTGTACGTACGT", "ACGTGTACGTACGA"}, {"alpha", "beta"}, 1, 4, ""}, {}},
    // An indented second line that holds a name is the next sequence's line; in an LF file the
    // name loses its indentation, so its column takes two symbols.
    {"an indented name on the second line", "2 8\nalpha     ACGT\n  beta    ACGA\nCCCC\nGGGG\n",
     {{"ACGTCCCC", "ACGAGGGG"}, {"alpha", "  beta"}, 1, 4, ""}, Outcome{{}, {}, 0, 60, kUnequal}},
};

TEST_F(ReaderTest, PhylipFixtureTable) {
  for (const Row& row : kRows) {
    for (const Ends ends : testing::kAllEnds) {
      SCOPED_TRACE(std::string(row.what) + " / " + testing::EndsName(ends));
      bool ok = false;
      const auto s = ReadFixture("f.phy", row.text, ends, [&](const std::string& p) { ok = ReadPhylipFile(p, 1); });
      const Outcome& want = ends == Ends::Lf && row.lf ? *row.lf : row.expect;
      EXPECT_EQ(ok, want.box.empty());
      if (want.box.empty())
        testing::ExpectRead(s, want.sequences, want.names, want.interleaved, want.width);
      else
        testing::ExpectRefused(s, ExpectedBox(s.path, want.box));
    }
  }
}

// The body's sequence counter is 16-bit: a 32768th sequence is refused with code 3.
TEST_F(ReaderTest, PhylipMoreThan32767SequencesIsCode3) {
  std::string text = "32768 1\r\n";
  for (int i = 0; i < 32768; ++i) text += "s         A\r\n";
  const std::string path = WriteFile("many.phy", text);
  Prepare(path);
  RecordingHost rec;
  EXPECT_FALSE(ReadPhylipFile(path, 1));
  ASSERT_EQ(rec.Messages().size(), 1u);
  EXPECT_EQ(rec.Messages()[0].text, ExpectedBox(path, kCode3));
}

// The header alone, on a file of a few bytes: counts the file cannot hold are refused before
// anything is sized ("4D8" reads as 400,000,000 sequences; 0 sequences would still size the sites).
TEST_F(ReaderTest, PhylipHeaderChecksCountsBeforeSizing) {
  const struct {
    const char* header;
    bool accepted;
  } cases[] = {{"4D8D:", false}, {"4D8 1", false}, {"30 0", false}, {"3 2000000000", false}, {"0 2000000000", false},
                {"2 5", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    ResetProgramState();
    const std::string path = WriteFile("h.phy", std::string(c.header) + "\r\na         ACGTA\r\n");
    Prepare(path);
    RecordingHost rec;
    TextReader in;
    in.Open(path);
    NumSites = 7;
    EXPECT_EQ(ParsePhylipHeader(in, c.header, 1), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(SequenceNames.Upper(), NumSequences);
      EXPECT_TRUE(rec.Messages().empty());
    } else {
      EXPECT_EQ(NumSites, 7);
      EXPECT_LT(SequenceNames.Upper(), 1);
      ASSERT_EQ(rec.Messages().size(), 1u);
      EXPECT_EQ(rec.Messages()[0].text, ExpectedBox(path, kCode3));
    }
  }
}

TEST_F(ReaderTest, PhylipUnreadablePathShowsBothBoxes) {
  const std::string path = (root_ / "files" / "missing.phy").string();
  Prepare(path);
  RecordingHost rec;
  EXPECT_FALSE(ReadPhylipFile(path, 1));
  const auto boxes = rec.Messages();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Error Reading Nexus file");
  EXPECT_EQ(boxes[1].text, ExpectedBox(path, kCode3));
}

// Sequential: the gauge after every sequence; interleaved: after a block, when it grows.
TEST_F(ReaderTest, PhylipProgress) {
  const std::string seq = WriteFile("s.phy", "4 2\r\na         AC\r\nb         AC\r\nc         AC\r\nd         AC\r\n");
  Prepare(seq);
  {
    RecordingHost rec;
    ASSERT_TRUE(ReadPhylipFile(seq, 1));
    EXPECT_EQ(rec.GaugeValues(), (std::vector<int>{25, 50, 75, 100}));
  }
  const std::string inter = WriteFile("i.phy", "2 9\r\na         ACG\r\nb         ACG\r\nAAA\r\nCCC\r\nGGG\r\nTTT\r\n");
  Prepare(inter);
  RecordingHost rec;
  ASSERT_TRUE(ReadPhylipFile(inter, 1));
  EXPECT_EQ(rec.GaugeValues(), (std::vector<int>{33, 66, 100}));
}

}  // namespace
}  // namespace velmo
