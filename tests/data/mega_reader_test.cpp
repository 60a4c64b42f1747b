/*
 * Runs the MEGA reader over small files built in memory and compares the global data model, or the
 * box of a refusal, with what the text should give. ReadMega writes the body to a temporary
 * folder, resets the program state, reads, and hands back the boxes and the busy flag. The
 * sequences, names and file settings stay in globals, so a test has to check them before its next
 * read. Reason cuts a box down to the part that differs between cases. The last test covers the
 * symbol rules of the input dialog and reads no file.
 */
#include <gtest/gtest.h>

#include "data/data_model.hpp"
#include "data/mega_reader.hpp"
#include "data/nexus_fixture.hpp"
#include "platform/recording_host.hpp"
#include "platform/strings.hpp"

namespace velmo {
namespace {

using testing::Row;
using testing::StartRead;
using testing::TempFolder;
using testing::WithEol;

// What a read shows the user. busy starts as true, so a value that was never filled in fails the
// check that a refusal lowers it.
struct Mega {
  std::vector<MessageRequest> messages;
  bool busy = true;
};

// StartRead must come before the read, since it resets the state the reader fills. The busy flag
// is raised by hand so that a refusal can be seen to lower it. The folder is removed on return,
// yet NumSequences, Row and the rest stay readable because they live in globals.
Mega ReadMega(const std::string& body, int layout, MegaSymbols symbols = {}, const std::string& eol = "\r\n") {
  TempFolder dir;
  const std::string path = dir.Write("f.meg", WithEol(body, eol));
  StartRead(path);
  RecordingHost rec;
  host().SetBusy(true);
  ReadMegaFile(path, static_cast<std::int16_t>(layout), symbols);
  return {rec.Messages(), host().Busy()};
}

// Gives the text after the first CR CR, or the whole text when there is none. With a count other
// than one it gives a text such as "<0 boxes>", which equals no expected reason and so fails the
// comparison with a readable value.
std::string Reason(const Mega& m) {
  if (m.messages.size() != 1) return '<' + std::to_string(m.messages.size()) + " boxes>";
  const std::string& t = m.messages[0].text;
  const auto at = t.find("\r\r");
  return at == std::string::npos ? t : t.substr(at + 2);
}

// The symbols come from the MegaSymbols argument and not from this heading: it declares indel=*,
// yet the cases write gaps as "-" and have them read as gaps.
const std::string kHead = "#MEGA\n!Title demo;\n!Format DataType=DNA indel=*;\n\n";
const std::string kNote = "\r\n\r\nNOTE: Velmo does not accept DNA ambiguity codes!";

TEST(MegaReaderTest, SequentialFiles) {
  struct {
    const char* name;
    std::string body;
    MegaSymbols symbols;
    std::vector<std::string> rows;
    std::vector<std::string> names;
    std::string before = "";  // the lines before the #MEGA line
  } cases[] = {
      {"match in the second entry", "#one ACGTACGT\n#two ..C.\nTT-?\n", {}, {"ACGTACGT", "ACCTTT-?"}, {"one", "two"}},
      {"comments", "#one AC\"a note\"GT \"on\ntwo lines\" AA\n\"lead\"CC\n#two\n\"x\"AAAAAAAA\n", {},
       {"ACGTAACC", "AAAAAAAA"}, {"one", "two"}},
      {"lower case u and n", "#one acgu\n#two nnAA\n", {}, {"ACGT", "??AA"}, {"one", "two"}},
      {"name of 25", "#abcdefghijklmnopqrstuvwxy ACGT\n#b\tACGT\n", {}, {"ACGT", "ACGT"}, {"abcdefghijklmnopqrst", "b"}},
      {"missing symbol 0", "#one AC0N\n#two ACGT\n", {'-', '0', '.'}, {"AC??", "ACGT"}, {"one", "two"}},
      {"LF line ends with empty lines", "#one ACGT\n\n   \n#two ACGA\n", {}, {"ACGT", "ACGA"}, {"one", "two"}},
      {"empty lines before the #MEGA line", "#one ACGT\n#two ACGA\n", {}, {"ACGT", "ACGA"}, {"one", "two"}, "\n \t\n"},
  };
  for (const auto& c : cases) {
    for (const char* eol : {"\r\n", "\n"}) {
      const Mega m = ReadMega(c.before + kHead + c.body, 0, c.symbols, eol);
      ASSERT_TRUE(m.messages.empty()) << c.name << ": " << Reason(m);
      EXPECT_EQ(ReadErrorFlag, 0) << c.name;
      ASSERT_EQ(NumSequences, static_cast<long>(c.rows.size())) << c.name;
      for (long t = 1; t <= NumSequences; ++t) {
        EXPECT_EQ(Row(t), c.rows[static_cast<std::size_t>(t - 1)]) << c.name;
        EXPECT_EQ(RTrim(SequenceNames(t).str()), c.names[static_cast<std::size_t>(t - 1)]) << c.name;
      }
      EXPECT_EQ(FileInterleaved(1), 0);
      EXPECT_EQ(FileBlockWidth(1), 60);
    }
  }
}

TEST(MegaReaderTest, Refusals) {
  // The layout decides which message a length error gives: ACGT beside ACGTA is "Sequences are of
  // unequal lengths" in layout 0, but the message about blocks in layout 1.
  struct {
    const char* name;
    std::string body;
    int layout;
    MegaSymbols symbols;
    std::string reason;
  } cases[] = {
      {"match in the first sequence", "#one AC.T\n#two ACGT\n", 0, {}, "The character '.' is not allowed in the first sequence"},
      {"R", "#one ACRT\n#two ACGT\n", 0, {}, "Invalid character detected:  'R'" + kNote},
      {"X", "#one ACGT\n#two ACXT\n", 0, {}, "Invalid character detected:  'X'"},
      {"a word after a name with a blank", "#Homo sapiens ACGT\n#two ACGT\n", 0, {}, "Invalid character detected:  'S'" + kNote},
      {"? with another missing symbol", "#one AC?T\n#two ACGT\n", 0, {'-', '0', '.'}, "Invalid character detected:  '?'"},
      {"distance matrix (name lines one after the other)", "#dist1\n#dist2\n#dist3\n", 0, {},
       "Bad or unknown file format. Velmo can not read MEGA Data Files with Genetic Distances Information."},
      {"unclosed comment", "#one AC \"never closed\n#two ACGT\n", 0, {}, "Bad or unknown file format"},
      {"an entry without sites", "#one\n\n", 0, {}, "Bad or unknown file format"},
      {"one site short", "#one ACGT\n#two ACG\n", 0, {}, "Sequences are of unequal lengths"},
      {"one site long", "#one ACGT\n#two ACGTA\n", 0, {}, "Sequences are of unequal lengths"},
      {"first block widths differ", "#a ACGT\n#b ACG\n#a AAAA\n#b AAAA\n", 1, {},
       "Blocks of sequences (interleaved format) are of unequal lengths."},
      {"sequential read as interleaved", "#a ACGT\n#b ACGTA\n", 1, {},
       "Blocks of sequences (interleaved format) are of unequal lengths."},
      {"entry missing in a later block", "#a ACGT\n#b ACGT\n#c ACGT\n#a AAAA\n#c AAAA\n#a GG\n#b GG\n#c GG\n", 1, {},
       "Blocks of sequences (interleaved format) are of unequal lengths."},
      {"one short entry in a full block", "#a ACGT\n#b ACGT\n#c ACGT\n#a AAAA\n#b AA\n#c AAAA\n", 1, {},
       "Blocks of sequences (interleaved format) are of unequal lengths."},
      {"match in the first entry of a block", "#a ACGT\n#b ACGT\n#a A.AA\n#b AAAA\n", 1, {},
       "The character '.' is not allowed in the first sequence"},
  };
  for (const auto& c : cases) {
    const Mega m = ReadMega(kHead + c.body, c.layout, c.symbols);
    EXPECT_EQ(Reason(m), c.reason) << c.name;
    EXPECT_EQ(ReadErrorFlag, 1) << c.name;
    EXPECT_FALSE(m.busy) << c.name;
    EXPECT_EQ(host().StatusText(), "") << c.name;
    // The EXPECT checks above do not stop a case, so the count is tested again before messages[0]
    // is touched. Below, rfind with position 0 tests that the text starts with the common heading.
    if (m.messages.size() == 1) {
      EXPECT_EQ(m.messages[0].title, "Velmo");
      EXPECT_EQ(m.messages[0].text.rfind("        Data File Error !\r\n\r\nInput data file: ", 0), 0u) << c.name;
    }
  }
  // Nothing but empty lines after the first line.
  TempFolder dir;
  const std::string empty = dir.Write("e.meg", "#MEGA\r\n\r\n\r\n");
  StartRead(empty);
  {
    // The scope ends this recorder before ReadMega below sets up its own.
    RecordingHost rec;
    ReadMegaFile(empty, 0, {});
    ASSERT_EQ(rec.Messages().size(), 1u);
    EXPECT_NE(rec.Messages()[0].text.find("\r\rBad or unknown file format"), std::string::npos);
    EXPECT_EQ(ReadErrorFlag, 1);
  }
  // No entry: nothing read, no message (the open road reports it).
  const Mega none = ReadMega(kHead + "no entry here\n", 0);
  EXPECT_TRUE(none.messages.empty());
  EXPECT_EQ(NumSequences, 0);
  EXPECT_EQ(ReadErrorFlag, 0);
}

std::string Block(char base, int width) { return std::string(static_cast<std::size_t>(width), base); }

TEST(MegaReaderTest, InterleavedFiles) {
  // Three sequences in blocks of 60, 60 and 25, with "." for identity in later sequences.
  std::string body;
  // 60 + 60 + 25 gives the 145 sites expected below. Sequence two is dots with a closing C in each
  // block, so its Cs fall at sites 60, 120 and 145, and the other sites copy the A of sequence
  // one.
  const int widths[] = {60, 60, 25};
  for (int w : widths) {
    body += "#seq_one " + Block('A', w) + "\n";
    body += "#seq_two " + Block('.', w - 1) + "C\n";
    body += "#seq_three \"note\" " + Block('G', w) + "\n\n";
  }
  for (const char* eol : {"\r\n", "\n"}) {
    const Mega m = ReadMega(kHead + body, 1, {}, eol);
    ASSERT_TRUE(m.messages.empty()) << Reason(m);
    EXPECT_EQ(NumSites, 145);
    EXPECT_EQ(NumSequences, 3);
    EXPECT_EQ(FileBlockWidth(1), 60);
    EXPECT_EQ(FileInterleaved(1), 1);
    EXPECT_EQ(Row(1), Block('A', 145));
    EXPECT_EQ(Row(2), Block('A', 59) + "C" + Block('A', 59) + "C" + Block('A', 24) + "C");
    EXPECT_EQ(Row(3), Block('G', 145));
    EXPECT_EQ(RTrim(SequenceNames(3).str()), "seq_three");
  }
  // One block only.
  ASSERT_TRUE(ReadMega(kHead + "#a ACGT\n#b ACGA\n#c TTTT\n", 1).messages.empty());
  EXPECT_EQ(NumSequences, 3);
  EXPECT_EQ(NumSites, 4);
  EXPECT_EQ(FileBlockWidth(1), 4);
  // A first block 15,000 sites wide.
  const std::string wide = Block('C', 15000);
  ASSERT_TRUE(ReadMega(kHead + "#a " + wide + "\n#b " + wide + "\n#a ACG\n#b ACG\n", 1).messages.empty());
  EXPECT_EQ(NumSites, 15003);
  EXPECT_EQ(Row(2), wide + "ACG");
  // Names equal in their first 20 characters end the first block.
  ASSERT_TRUE(ReadMega(kHead + "#abcdefghijklmnopqrstU ACGT\n#b ACGT\n#abcdefghijklmnopqrstV TTTT\n#b TTTT\n", 1)
                  .messages.empty());
  // U and V stand at place 21 and are cut off, so the third entry continues sequence one: ACGT,
  // then TTTT.
  EXPECT_EQ(NumSequences, 2);
  EXPECT_EQ(Row(1), "ACGTTTTT");
}

TEST(MegaReaderTest, DialogKeyFilter) {
  // key is the character code typed; other1 and other2 are what the other two boxes hold. A symbol
  // that another box already has is refused, but "N" passes beside "n", so the two cases count as
  // different symbols.
  struct {
    int key;
    const char* other1;
    const char* other2;
    bool taken;
  } cases[] = {
      {'-', ".", "?", true},  {'0', "-", ".", true},  {'n', "-", ".", true},   {'N', "n", ".", true},
      {'?', "?", "", false},  {'a', "", "", false},   {'Z', "", "", false},    {' ', "", "", false},
      {'#', "", "", false},   {'*', "", "", false},   {'"', "", "", false},    {13, "", "", false},
      {8, "", "", false},     {127, "", "", false},   {'.', "-", "?", true},
  };
  for (const auto& c : cases) EXPECT_EQ(MegaSymbolKeyAccepted(c.key, c.other1, c.other2), c.taken) << c.key;
  EXPECT_TRUE(MegaSymbolsComplete("-", ".", "?"));
  EXPECT_FALSE(MegaSymbolsComplete("", ".", "?"));
  EXPECT_FALSE(MegaSymbolsComplete("?", ".", "?"));  // pasted: equal to another box
  EXPECT_FALSE(MegaSymbolsComplete("x", ".", "?"));  // pasted: a letter the filter drops
  EXPECT_FALSE(MegaSymbolsComplete("--", ".", "?"));
}

}  // namespace
}  // namespace velmo
