// Every reader reads lines ending in CR LF, CR or LF, mixed in one file, and names a byte that
// does not print by its code in its invalid-character message.
#include <functional>

#include "data/fasta_reader.hpp"
#include "data/mega_reader.hpp"
#include "data/nbrf_reader.hpp"
#include "data/nexus_fixture.hpp"
#include "data/nexus_reader.hpp"
#include "data/phylip_reader.hpp"
#include "data/reader_fixture.hpp"
#include "platform/strings.hpp"

namespace velmo {
namespace {

using testing::ReaderTest;

struct Reader {
  const char* format;
  const char* file;
  std::function<void(const std::string&)> read;
  std::string text;  // lines separated by "\n"
};

const std::vector<Reader>& Readers() {
  static const std::vector<Reader> readers = {
      {"FASTA", "f.fas", [](const std::string& p) { ReadFastaFile(p); }, ">one\nACGT\nAC\n>two\nACGA\nTT\n"},
      {"NBRF/PIR", "f.pir", [](const std::string& p) { ReadNbrfFile(p); },
       ">DL;one\nfirst\nACGT\nAC*\n>DL;two\nsecond\nACGA\nTT*\n"},
      {"MEGA", "f.meg", [](const std::string& p) { ReadMegaFile(p, 0, {}); },
       "#MEGA\n!Title demo;\n!Format DataType=DNA indel=*;\n#one ACGT\nAC\n#two ACGA\nTT\n"},
      {"NEXUS", "f.nex", [](const std::string& p) { (void)ReadNexusFile(p, 1); },
       "#NEXUS\nBEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=6;\nFORMAT DATATYPE=DNA MISSING=? GAP=-;\nMATRIX\none ACGTAC\n"
       "two ACGATT\n;\nEND;\n"},
      {"PHYLIP", "f.phy", [](const std::string& p) { (void)ReadPhylipFile(p, 1); },
       "2 6\none       ACGTAC\ntwo       ACGATT\n"},
  };
  return readers;
}

// The line ends of a file, one per line break in turn, repeated.
struct Variant {
  const char* what;
  std::vector<std::string> ends;
  std::size_t lf_at = 0;  // with `one_lf`: the break (from 0) that is an LF alone
  bool one_lf = false;
};

const Variant kVariants[] = {
    {"CR LF", {"\r\n"}},
    {"CR", {"\r"}},
    {"LF", {"\n"}},
    {"CR LF, one line with LF", {"\r\n"}, 2, true},
    {"CR LF, the first line with LF", {"\r\n"}, 0, true},
    {"CR, one line with LF", {"\r"}, 3, true},
    {"LF, CR LF and CR in turn", {"\n", "\r\n", "\r"}},
    {"CR LF, LF and CR in turn", {"\r\n", "\n", "\r"}},
};

std::string WithVariant(const std::string& text, const Variant& v) {
  std::string out;
  std::size_t k = 0;
  for (const char c : text) {
    if (c != '\n') {
      out += c;
      continue;
    }
    out += v.one_lf && k == v.lf_at ? std::string("\n") : v.ends[k % v.ends.size()];
    ++k;
  }
  return out;
}

TEST_F(ReaderTest, EveryReaderReadsMixedLineEndsAsLfOnes) {
  for (const Reader& r : Readers()) {
    for (const Variant& v : kVariants) {
      SCOPED_TRACE(std::string(r.format) + " / " + v.what);
      testing::TempFolder dir;
      const std::string path = dir.Write(r.file, WithVariant(r.text, v));
      testing::StartRead(path);
      Prepare(path);
      RecordingHost rec;
      r.read(path);
      ASSERT_TRUE(rec.Messages().empty()) << rec.Messages().front().text;
      EXPECT_EQ(ReadErrorFlag, 0);
      ASSERT_EQ(NumSequences, 2);
      EXPECT_EQ(testing::Row(1), "ACGTAC");
      EXPECT_EQ(testing::Row(2), "ACGATT");
      EXPECT_EQ(RTrim(SequenceNames(1).str()), "one");
      EXPECT_EQ(RTrim(SequenceNames(2).str()), "two");
    }
  }
}

// A control byte in the second sequence: each reader's own invalid-character message, the byte
// named by its code in it ('\x00').
TEST_F(ReaderTest, EveryReaderNamesAByteThatDoesNotPrintByItsCode) {
  const std::string nul(1, '\0');
  struct {
    const char* format;
    const char* file;
    std::function<void(const std::string&)> read;
    std::string text;
    std::string shown;  // the part of the message that names the byte
  } cases[] = {
      {"FASTA", "f.fas", [](const std::string& p) { ReadFastaFile(p); }, ">one\r\nACGT\r\n>two\r\nAC" + nul + "T\r\n",
       "Invalid character detected:  '\\x00'"},
      {"NBRF/PIR", "f.pir", [](const std::string& p) { ReadNbrfFile(p); },
       ">DL;one\r\nfirst\r\nACGT*\r\n>DL;two\r\nsecond\r\nAC" + nul + "T*\r\n", "Invalid character detected:  '\\x00'"},
      {"MEGA", "f.meg", [](const std::string& p) { ReadMegaFile(p, 0, {}); },
       "#MEGA\r\n!Title demo;\r\n#one ACGT\r\n#two AC" + nul + "T\r\n", "Invalid character detected:  '\\x00'"},
      {"NEXUS", "f.nex", [](const std::string& p) { (void)ReadNexusFile(p, 1); },
       "#NEXUS\r\nBEGIN DATA;\r\nDIMENSIONS NTAX=2 NCHAR=4;\r\nFORMAT DATATYPE=DNA MISSING=? GAP=-;\r\nMATRIX\r\n"
       "one ACGT\r\ntwo AC\x01T\r\n;\r\nEND;\r\n",  // a NUL there is refused as an erroneous file
       "Character: \\x01"},
      {"PHYLIP", "f.phy", [](const std::string& p) { (void)ReadPhylipFile(p, 1); },
       "2 4\r\none       ACGT\r\ntwo       AC" + nul + "T\r\n", "Invalid character '\\x00' detected in sequence 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    testing::TempFolder dir;
    const std::string path = dir.Write(c.file, c.text);
    testing::StartRead(path);
    Prepare(path);
    RecordingHost rec;
    c.read(path);
    ASSERT_EQ(rec.Messages().size(), 1u);
    const std::string text = rec.Messages()[0].text;
    EXPECT_NE(text.find(c.shown), std::string::npos) << text;
    EXPECT_EQ(text.find('\0'), std::string::npos);
  }
}

}  // namespace
}  // namespace velmo
