// Kept NEXUS text written back: the heads of DATA blocks brought up to date by tokens, the line
// breaks of kept text, the names of kept blocks.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/data_model.hpp"
#include "data/nexus_fixture.hpp"
#include "data/nexus_reader.hpp"
#include "data/nexus_text.hpp"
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

// The kept text with every line break (byte 0, CR LF, CR, LF) as `end`, a byte at a time.
std::string PlainLineBreaks(const std::string& text, const std::string& end) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\0' && c != '\r' && c != '\n') {
      out.push_back(c);
      continue;
    }
    out += end;
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

// The bytes CopyNexusCommandText writes for text, in a file of their own.
std::string CopiedText(const std::string& text, const std::string& end) {
  testing::TempFolder dir;
  const std::string path = dir.Write("copied.nex", "");
  SafeFileWriter out;
  out.Open(path);
  CopyNexusCommandText(out, text, end);
  out.Commit();
  return ReadWholeFile(path);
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
    bool read = true;  // a head the program's reader takes from a file (see below)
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
       false, false, false, Kept({"BEGIN DATA;", "DIMENSIONS NTAX=10 NCHAR=500;", "FORMAT DATATYPE [x] = DNA MISSING=? GAP=- ;", "MATRIX"}), false},
      {"GAP inside a longer word", Kept({"BEGIN DATA;", kDims, "FORMAT DATATYPE=DNA MISSING=? GAPS=-;", "MATRIX"}),
       false, false, false, Kept({"BEGIN DATA;", "DIMENSIONS NTAX=10 NCHAR=500;", "FORMAT DATATYPE=DNA MISSING=? GAPS=- GAP=- ;", "MATRIX"}), false},
      {"FORMAT over two lines", Kept({"BEGIN DATA;", kDims, "FORMAT DATATYPE=DNA MISSING=? GAP=-", "   MATCHCHAR=.;", "MATRIX"}),
       false, false, true, Kept({"BEGIN DATA;", "DIMENSIONS NTAX=10 NCHAR=500;", "FORMAT DATATYPE=RNA MISSING=? GAP=-", "   ;", "MATRIX"})},
      {"no NTAX", Kept({"BEGIN DATA;", "DIMENSIONS NCHAR=500;", "FORMAT DATATYPE=DNA MISSING=? GAP=-;", "MATRIX"}), false, false, false,
       Kept({"BEGIN DATA;", "DIMENSIONS NCHAR=500;", "FORMAT DATATYPE=DNA MISSING=? GAP=- ;", "MATRIX"}), false},
  };
  for (const Case& c : cases) {
    FileUseMatchChar(1) = c.match ? 1 : 0;
    FileIsRna(1) = c.rna ? 1 : 0;
    EXPECT_EQ(Head(c.kept, c.interleaved), c.written) << c.what;
  }
  // Each written head, with ten rows of 500 sites under it, read by the program's NEXUS reader:
  // the ten rows, the layout, the match symbol and the data type the head now declares (a head
  // left with "NTAX = 12" over ten rows would be refused). Three heads are the writer's alone:
  // the reader finds a key as letters anywhere in the command, reads no comment between a key and
  // its "=" and refuses a DATA block without NTAX, so no file it reads keeps such a head.
  testing::TempFolder dir;
  for (const Case& c : cases) {
    if (!c.read) continue;
    SCOPED_TRACE(c.what);
    std::string file = "#NEXUS\r\n" + PlainLineBreaks(c.written, "\r\n") + "\r\n";
    for (int t = 1; t <= 10; ++t) {
      std::string row;
      for (int j = 0; j < 500; ++j) row.push_back("ACG"[(j * 7 + t) % 3]);
      file += 't' + std::to_string(t) + "   " + row + "\r\n";
    }
    file += ";\r\nEND;\r\n";
    const std::string path = dir.Write("head.nex", file);
    testing::StartRead(path);
    RecordingHost host;
    const bool read = ReadNexusFile(path, 1);
    EXPECT_TRUE(read) << (host.Messages().empty() ? "" : host.Messages().back().text);
    if (!read) {
      SetUp();
      continue;
    }
    EXPECT_EQ(NumSequences, 10);
    EXPECT_EQ(NumSites, 500);
    EXPECT_EQ(FileInterleaved(1), c.interleaved ? 1 : 0);
    EXPECT_EQ(FileUseMatchChar(1), c.match ? 1 : 0);
    EXPECT_EQ(FileIsRna(1), c.rna ? 1 : 0);
    EXPECT_EQ(FileGapChar(1).str(), "-");
    EXPECT_EQ(FileMissingChar(1).str(), "?");
    SetUp();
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
  // Both read back after a TAXA block of the ten taxa written: a CHARACTERS head without NTAX
  // takes the count of the TAXA block.
  testing::TempFolder dir;
  for (const std::string dims : {"DIMENSIONS NCHAR=8 NTAX=12;", "DIMENSIONS NCHAR=8;"}) {
    SCOPED_TRACE(dims);
    SetUp();
    FileNexusLayout(1) = 2;
    FileUseMatchChar(1) = 0;
    const std::string head =
        Head(Kept({"BEGIN CHARACTERS;", dims, "FORMAT DATATYPE=DNA MISSING=? GAP=-;", "MATRIX"}), false);
    std::string file = "#NEXUS\r\nBEGIN TAXA;\r\nDIMENSIONS NTAX=10;\r\nTAXLABELS";
    for (int t = 1; t <= 10; ++t) file += " t" + std::to_string(t);
    file += ";\r\nEND;\r\n" + PlainLineBreaks(head, "\r\n") + "\r\n";
    for (int t = 1; t <= 10; ++t) file += 't' + std::to_string(t) + "   ACGTAC" + "GT"[t % 2] + "A\r\n";
    file += ";\r\nEND;\r\n";
    const std::string path = dir.Write("characters.nex", file);
    testing::StartRead(path);
    RecordingHost host;
    EXPECT_TRUE(ReadNexusFile(path, 1)) << (host.Messages().empty() ? "" : host.Messages().back().text);
    EXPECT_EQ(NumSequences, 10);
    EXPECT_EQ(NumSites, 8);
  }
}

// A copied foreign block ends with an empty line; a kept SETS head does not, since the sets
// written anew follow it in the same block. Each line end of the file, also in a kept TREES block
// of one single line of 2 MB.
TEST_F(KeptBlocksTest, CopiedBlocksAndSetsHeads) {
  const std::string tree = "   TREE big = (" + std::string(2 << 20, 'a') + ");";
  struct Case {
    const char* what;
    void (*copy)(SafeFileWriter&, std::int16_t, long, std::string_view);
    std::string kept, lineEnd, written;
  };
  const std::vector<Case> cases = {
      {"foreign block", CopyNexusBlock, Kept({"BEGIN TREES;", "   TREE t = (a,b);", "END;"}), "\r\n",
       "BEGIN TREES;\r\n   TREE t = (a,b);\r\nEND;\r\n\r\n"},
      {"foreign block, LF", CopyNexusBlock, Kept({"BEGIN NOTES;", "END;"}), "\n", "BEGIN NOTES;\nEND;\n\n"},
      {"foreign block, CR", CopyNexusBlock, Kept({"BEGIN NOTES;", "END;"}), "\r", "BEGIN NOTES;\rEND;\r\r"},
      {"SETS head", CopyNexusSetsBlockHead, Kept({"BEGIN SETS;", "   CHARPARTITION p = a:1-3;"}), "\r\n",
       "BEGIN SETS;\r\n   CHARPARTITION p = a:1-3;\r\n"},
      {"SETS head, LF", CopyNexusSetsBlockHead, Kept({"begin sets;"}), "\n", "begin sets;\n"},
      {"2 MB TREES line", CopyNexusBlock, Kept({"BEGIN TREES;", tree, "END;"}), "\r\n",
       "BEGIN TREES;\r\n" + tree + "\r\nEND;\r\n\r\n"},
      {"2 MB TREES line, LF", CopyNexusBlock, Kept({"BEGIN TREES;", tree, "END;"}), "\n",
       "BEGIN TREES;\n" + tree + "\nEND;\n\n"},
  };
  testing::TempFolder dir;
  const std::string path = dir.Write("kept.nex", "");
  for (const Case& c : cases) {
    NexusBlockText(1).ReDim(3);
    NexusBlockText(1)(2) = c.kept;
    SafeFileWriter out;
    out.Open(path);
    PutLineCopy(out, "#NEXUS", c.lineEnd);
    c.copy(out, 1, 2, c.lineEnd);
    out.Commit();
    const std::string want = "#NEXUS" + c.lineEnd + c.written;
    EXPECT_TRUE(ReadWholeFile(path) == want) << c.what;  // megabytes: not printed
  }
}

TEST(KeptTextTest, LineBreaksBecomeTheFilesLineEnd) {
  EXPECT_EQ(CopiedText(std::string("a\0b\r\nc\rd\ne", 10), "\r\n"), "a\r\nb\r\nc\r\nd\r\ne\r\n");
  EXPECT_EQ(CopiedText(std::string("a\0\0b", 4), "\n"), "a\n\nb\n");
  EXPECT_EQ(CopiedText("", "\r"), "\r");
  // A kept block of 5 MB: the same bytes with the line ends mapped.
  std::string big, expected;
  for (int i = 0; i < 50000; ++i) {
    const std::string line = "   TREE t" + std::to_string(i) + " = (" + std::string(80, 'a') + ");";
    big += line;
    big.push_back('\0');
    expected += line + "\r\n";
  }
  ASSERT_GT(big.size(), 4'000'000u);
  EXPECT_EQ(CopiedText(big, "\r\n"), expected + "\r\n");
}

// Every break byte at every place of a word, next to bytes one above or below it, bytes from 128
// up, a lone last byte and a CR LF pair at every place of a 64-byte stretch are mapped as a plain
// walk over the bytes maps them, for the three line ends, each text in a file of many.
TEST(KeptTextTest, LineBreaksAtEveryPlaceOfAWord) {
  const std::string bytes("\0\r\n\x01\x0b\x0c\x0e\x09\x80\x8d\xff a", 13);
  std::mt19937 gen(37);
  std::vector<std::string> texts;
  for (std::size_t at = 0; at < 17; ++at)
    for (const char b : {'\0', '\r', '\n'}) {
      std::string t(17, 'x');
      t[at] = b;
      texts.push_back(t);
      texts.push_back(t.substr(0, at + 1));
    }
  for (std::size_t at = 0; at < 140; ++at) {
    std::string t(300, 'x');
    t[at] = '\r';
    t[at + 1] = '\n';
    t[at + 70] = '\0';
    texts.push_back(t);
  }
  for (int r = 0; r < 200; ++r) {
    std::string t(std::uniform_int_distribution<int>(0, 40)(gen), ' ');
    for (char& c : t) c = bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(gen)];
    texts.push_back(t);
  }
  // And a text of 2 MB of these bytes, whose pieces in the file's buffer end at every kind of
  // byte, a CR LF pair across two of them included.
  std::string large;
  while (large.size() < (2u << 20)) large += texts[std::uniform_int_distribution<std::size_t>(0, texts.size() - 1)(gen)];
  texts.push_back(large);
  testing::TempFolder dir;
  const std::string path = dir.Write("k.nex", "");
  for (const std::string end : {"\r\n", "\r", "\n"}) {
    // The file road for all of them in one file, the way a file of many kept blocks is written.
    SafeFileWriter out;
    out.Open(path);
    std::string want;
    for (const std::string& t : texts) {
      CopyNexusCommandText(out, t, end);
      want += PlainLineBreaks(t, end) + end;
    }
    out.Commit();
    EXPECT_TRUE(ReadWholeFile(path) == want) << "line end of " << end.size() << " bytes";  // megabytes: not printed
  }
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
  // Brackets inside a quoted label belong to the label; a doubled quote does not end it, and an
  // apostrophe inside a word opens no label.
  EXPECT_EQ(write(Kept({"BEGIN TAXA;", "TAXLABELS", "'sp[1]_x' [note]", "'it''s [2]' 5'UTR[3]", "b;", "END;"})),
            "[note]\r\n[3]\r\n");
  EXPECT_EQ(write(Kept({"BEGIN TAXA;", "TAXLABELS 'sp[1]_x';", "END;"})), "\r\n");
  EXPECT_EQ(write(Kept({"BEGIN TAXA;", "TAXLABELS 'open [1]", "END;"})), "\r\n");
}

}  // namespace
}  // namespace velmo
