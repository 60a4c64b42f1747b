// Kept NEXUS text written back: the heads of DATA blocks brought up to date by tokens, the line
// breaks of kept text, the names of kept blocks.
#include <gtest/gtest.h>

#include "data/data_model.hpp"
#include "data/nexus_fixture.hpp"
#include "data/read_start.hpp"
#include "export/kept_blocks.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"

namespace velmo {
namespace {

// Lines joined by byte 0, as the reader keeps them.
std::string Kept(const std::vector<std::string>& lines) {
  std::string t;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) t.push_back('\0');
    t += lines[i];
  }
  return t;
}

class KeptBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    FileNexusLayout(1) = 1;
    FileNumSequences = 12;
    NumSequences = 10;
    FileMissingChar(1) = "?";
    FileGapChar(1) = "-";
    FileMatchChar(1) = ".";
    NexusBlockText(1).ReDim(0);
    NexusLastBlockIndex(1) = 0;
    NexusDataBlockIndex(1) = 0;
  }
  void TearDown() override { ResetProgramState(); }
  std::string Head(const std::string& kept, bool interleaved) {
    NexusBlockText(1)(0) = kept;
    return RewrittenNexusDataHead(1, interleaved);
  }
};

const std::string kDims = "DIMENSIONS NTAX=12 NCHAR=500;";

TEST_F(KeptBlocksTest, HeadsWrittenWithTheCurrentSettings) {
  struct Case {
    const char* what;
    std::string kept;
    bool match, interleaved, rna;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"four-line head, match off", Kept({"BEGIN DATA;", kDims, "FORMAT DATATYPE=DNA MISSING=? GAP=- MATCHCHAR=.;", "MATRIX"}),
       false, false, false, Kept({"BEGIN DATA;", "DIMENSIONS NTAX=10 NCHAR=500;", "FORMAT DATATYPE=DNA MISSING=? GAP=- ;", "MATRIX"})},
      {"interleave added", Kept({"BEGIN DATA;", kDims, "FORMAT DATATYPE=DNA MISSING=? GAP=- MATCHCHAR=.;", "MATRIX"}),
       true, true, false,
       Kept({"BEGIN DATA;", "DIMENSIONS NTAX=10 NCHAR=500;", "FORMAT DATATYPE=DNA MISSING=? GAP=- MATCHCHAR=. INTERLEAVE ;", "MATRIX"})},
      {"interleave removed", Kept({"BEGIN DATA;", kDims, "FORMAT INTERLEAVE DATATYPE=DNA MISSING=? GAP=-;", "MATRIX"}),
       false, false, false, Kept({"BEGIN DATA;", "DIMENSIONS NTAX=10 NCHAR=500;", "FORMAT DATATYPE=DNA MISSING=? GAP=- ;", "MATRIX"})},
      {"missing added", Kept({"BEGIN DATA;", kDims, "FORMAT DATATYPE=DNA GAP=-;", "MATRIX"}), false, false, false,
       Kept({"BEGIN DATA;", "DIMENSIONS NTAX=10 NCHAR=500;", "FORMAT DATATYPE=DNA GAP=- MISSING=? ;", "MATRIX"})},
      {"lower case, rna to DNA", Kept({"begin data;", "dimensions ntax=12 nchar=500;", "format datatype=rna missing=N gap=-;", "matrix"}),
       false, false, false, Kept({"begin data;", "dimensions ntax=10 nchar=500;", "format datatype=DNA missing=? gap=- ;", "matrix"})},
      {"comment inside FORMAT", Kept({"BEGIN DATA;", kDims, "FORMAT [GAP=x MATCHCHAR=y] DATATYPE=DNA MISSING=? GAP=-;", "MATRIX"}),
       false, false, false,
       Kept({"BEGIN DATA;", "DIMENSIONS NTAX=10 NCHAR=500;", "FORMAT [GAP=x MATCHCHAR=y] DATATYPE=DNA MISSING=? GAP=- ;", "MATRIX"})},
      // Legal forms that editing by character counts broke.
      {"NTAX = 12", Kept({"BEGIN DATA;", "DIMENSIONS NTAX = 12 NCHAR=500;", "FORMAT DATATYPE=DNA MISSING=? GAP=-;", "MATRIX"}),
       false, false, false, Kept({"BEGIN DATA;", "DIMENSIONS NTAX = 10 NCHAR=500;", "FORMAT DATATYPE=DNA MISSING=? GAP=- ;", "MATRIX"})},
      {"MATCHCHAR = .", Kept({"BEGIN DATA;", kDims, "FORMAT DATATYPE=DNA MATCHCHAR = . MISSING=? GAP=-;", "MATRIX"}),
       false, false, false, Kept({"BEGIN DATA;", "DIMENSIONS NTAX=10 NCHAR=500;", "FORMAT DATATYPE=DNA MISSING=? GAP=- ;", "MATRIX"})},
      {"INTERLEAVE=YES sequential", Kept({"BEGIN DATA;", kDims, "FORMAT INTERLEAVE=YES DATATYPE=DNA MISSING=? GAP=-;", "MATRIX"}),
       false, false, false, Kept({"BEGIN DATA;", "DIMENSIONS NTAX=10 NCHAR=500;", "FORMAT DATATYPE=DNA MISSING=? GAP=- ;", "MATRIX"})},
      {"INTERLEAVE=YES interleaved", Kept({"BEGIN DATA;", kDims, "FORMAT INTERLEAVE=YES DATATYPE=DNA MISSING=? GAP=-;", "MATRIX"}),
       false, true, false, Kept({"BEGIN DATA;", "DIMENSIONS NTAX=10 NCHAR=500;", "FORMAT INTERLEAVE=YES DATATYPE=DNA MISSING=? GAP=- ;", "MATRIX"})},
      {"INTERLEAVE = NO interleaved", Kept({"BEGIN DATA;", kDims, "FORMAT INTERLEAVE = NO DATATYPE=DNA MISSING=? GAP=-;", "MATRIX"}),
       false, true, false, Kept({"BEGIN DATA;", "DIMENSIONS NTAX=10 NCHAR=500;", "FORMAT INTERLEAVE = YES DATATYPE=DNA MISSING=? GAP=- ;", "MATRIX"})},
      {"comment between key and =", Kept({"BEGIN DATA;", kDims, "FORMAT DATATYPE [x] = RNA MISSING=? GAP=-;", "MATRIX"}),
       false, false, false, Kept({"BEGIN DATA;", "DIMENSIONS NTAX=10 NCHAR=500;", "FORMAT DATATYPE [x] = DNA MISSING=? GAP=- ;", "MATRIX"})},
      {"GAP inside a longer word", Kept({"BEGIN DATA;", kDims, "FORMAT DATATYPE=DNA MISSING=? GAPS=-;", "MATRIX"}),
       false, false, false, Kept({"BEGIN DATA;", "DIMENSIONS NTAX=10 NCHAR=500;", "FORMAT DATATYPE=DNA MISSING=? GAPS=- GAP=- ;", "MATRIX"})},
      {"FORMAT over two lines", Kept({"BEGIN DATA;", kDims, "FORMAT DATATYPE=DNA MISSING=? GAP=-", "   MATCHCHAR=.;", "MATRIX"}),
       false, false, true, Kept({"BEGIN DATA;", "DIMENSIONS NTAX=10 NCHAR=500;", "FORMAT DATATYPE=RNA MISSING=? GAP=-", "   ;", "MATRIX"})},
      {"no NTAX", Kept({"BEGIN DATA;", "DIMENSIONS NCHAR=500;", "FORMAT DATATYPE=DNA MISSING=? GAP=-;", "MATRIX"}), false, false, false,
       Kept({"BEGIN DATA;", "DIMENSIONS NCHAR=500;", "FORMAT DATATYPE=DNA MISSING=? GAP=- ;", "MATRIX"})},
  };
  for (const Case& c : cases) {
    FileUseMatchChar(1) = c.match ? 1 : 0;
    FileIsRna(1) = c.rna ? 1 : 0;
    EXPECT_EQ(Head(c.kept, c.interleaved), c.written) << c.what;
  }
}

// A CHARACTERS block with its own NTAX is held to the rows written; without one it keeps its head.
TEST_F(KeptBlocksTest, CharactersHeadsAndTheirTaxa) {
  FileNexusLayout(1) = 2;
  FileUseMatchChar(1) = 0;
  EXPECT_EQ(Head(Kept({"BEGIN CHARACTERS;", "DIMENSIONS NCHAR=8 NTAX=12;", "FORMAT DATATYPE=DNA MISSING=? GAP=-;", "MATRIX"}), false),
            Kept({"BEGIN CHARACTERS;", "DIMENSIONS NCHAR=8 NTAX=10;", "FORMAT DATATYPE=DNA MISSING=? GAP=- ;", "MATRIX"}));
  EXPECT_EQ(Head(Kept({"BEGIN CHARACTERS;", "DIMENSIONS NCHAR=8;", "FORMAT DATATYPE=DNA MISSING=? GAP=-;", "MATRIX"}), false),
            Kept({"BEGIN CHARACTERS;", "DIMENSIONS NCHAR=8;", "FORMAT DATATYPE=DNA MISSING=? GAP=- ;", "MATRIX"}));
}

TEST(KeptTextTest, LineBreaksBecomeTheFilesLineEnd) {
  EXPECT_EQ(MapNexusLineBreaks(std::string("a\0b\r\nc\rd\ne", 10), "\r\n"), "a\r\nb\r\nc\r\nd\r\ne");
  EXPECT_EQ(MapNexusLineBreaks(std::string("a\0\0b", 4), "\n"), "a\n\nb");
  EXPECT_EQ(MapNexusLineBreaks("", "\r"), "");
  // A kept block of 5 MB: the same bytes with the line ends mapped.
  std::string big, expected;
  for (int i = 0; i < 50000; ++i) {
    const std::string line = "   TREE t" + std::to_string(i) + " = (" + std::string(80, 'a') + ");";
    big += line;
    big.push_back('\0');
    expected += line + "\r\n";
  }
  ASSERT_GT(big.size(), 4'000'000u);
  EXPECT_EQ(MapNexusLineBreaks(big, "\r\n"), expected);
}

TEST(KeptTextTest, CommentsAndBlockNames) {
  EXPECT_EQ(SkipNexusComment("[a [b] c] d", 1), 9u);
  EXPECT_EQ(SkipNexusComment("open", 0), 5u);  // runs to the end
  EXPECT_EQ(KeptBlockName("BEGIN  DATA;"), "DATA");
  EXPECT_EQ(KeptBlockName(std::string("begin\tsets;\0x", 13)), "SETS");
  EXPECT_EQ(KeptBlockName("BEGIN TREES ;"), "TREES");
  EXPECT_EQ(KeptBlockName("BEGINDATA;"), "");
  EXPECT_EQ(KeptBlockName("BEGIN DATA"), "");
}

// Comments of a kept TAXA block, one a line; an empty line when there is none.
TEST(KeptTextTest, BracketComments) {
  testing::TempFolder dir;
  const std::string path = dir.Write("c.nex", "");
  const auto write = [&](const std::string& text) {
    SafeFileWriter out;
    out.Open(path);
    CopyBracketComments(out, text, "\r\n");
    out.Commit();
    return ReadWholeFile(path);
  };
  EXPECT_EQ(write(Kept({"BEGIN TAXA;", "[one] x [two [inner]]", "END;"})), "[one]\r\n[two [inner]]\r\n");
  EXPECT_EQ(write(Kept({"BEGIN TAXA;", "[a", "b]", "END;"})), "[a\r\nb]\r\n");
  EXPECT_EQ(write(Kept({"BEGIN TAXA;", "END;"})), "\r\n");
}

}  // namespace
}  // namespace velmo
