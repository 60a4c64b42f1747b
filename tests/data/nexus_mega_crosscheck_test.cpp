// Files written by Biopython, DendroPy and EMBOSS (tests/data/crosscheck/nexus_mega/README.md) read back
// to the names and matrix that the FASTA reader gives for their source.
#include <gtest/gtest.h>

#include "data/data_model.hpp"
#include "data/fasta_reader.hpp"
#include "data/mega_reader.hpp"
#include "data/nexus_fixture.hpp"
#include "data/nexus_reader.hpp"
#include "platform/recording_host.hpp"

namespace velmo {
namespace {

const std::string kDir = std::string(VELMO_TEST_DATA_DIR) + "/crosscheck/nexus_mega/";

// The rows and names of one read, copied out of the globals so that they outlast the next read.
// The defaulted == compares both lists element by element.
struct Alignment {
  std::vector<std::string> rows, names;
  bool operator==(const Alignment&) const = default;
};

Alignment Current() {
  Alignment a;
  for (long t = 1; t <= NumSequences; ++t) {
    a.rows.push_back(testing::Row(t));
    a.names.emplace_back(SequenceNames(t).view());
  }
  return a;
}

// Has to run before StartRead of the file under test, because both reads fill the same globals.
// EXPECT is used since ASSERT cannot leave a function that returns a value.
Alignment FromFasta(const std::string& name) {
  testing::StartRead(kDir + name);
  RecordingHost rec;
  ReadFastaFile(kDir + name);
  EXPECT_EQ(ReadErrorFlag, 0) << name;
  return Current();
}

TEST(NexusMegaCrossCheckTest, NexusFilesOfOtherWriters) {
  // source is the FASTA file with the same alignment. width is the width of the first block for an
  // interleaved file, such as 70 for Biopython's, and 60 for a sequential one.
  struct {
    const char* file;
    const char* source;
    int interleaved;
    int width;
  } cases[] = {
      {"biopython_350.nex", "src350.fas", 0, 60},          {"biopython_157.nex", "src157.fas", 0, 60},
      {"biopython_interleave_350.nex", "src350.fas", 1, 70}, {"biopython_interleave_157.nex", "src157.fas", 1, 70},
      {"dendropy_350.nex", "src350.fas", 0, 60},           {"dendropy_157.nex", "src157.fas", 0, 60},
      {"dendropy_simple_350.nex", "src350.fas", 0, 60},    {"dendropy_simple_157.nex", "src157.fas", 0, 60},
      {"emboss_350.nex", "src350n.fas", 1, 50},            {"emboss_157.nex", "src157n.fas", 1, 50},
      {"emboss_nexusnon_350.nex", "src350n.fas", 0, 60},   {"emboss_nexusnon_157.nex", "src157n.fas", 0, 60},
  };
  for (const auto& c : cases) {
    const Alignment want = FromFasta(c.source);
    // Six rows are demanded first, so two empty alignments cannot pass as equal.
    ASSERT_EQ(want.rows.size(), 6u);
    testing::StartRead(kDir + c.file);
    RecordingHost rec;
    const bool ok = ReadNexusFile(kDir + c.file, 1);
    ASSERT_TRUE(ok) << c.file << ": " << (rec.Messages().empty() ? "" : rec.Messages()[0].text);
    EXPECT_TRUE(rec.Messages().empty()) << c.file;
    EXPECT_EQ(Current(), want) << c.file;
    EXPECT_EQ(FileInterleaved(1), c.interleaved) << c.file;
    EXPECT_EQ(FileBlockWidth(1), c.width) << c.file;
  }
  // EMBOSS's ASSUMPTIONS block is kept whole.
  testing::StartRead(kDir + "emboss_157.nex");
  RecordingHost rec;
  ASSERT_TRUE(ReadNexusFile(kDir + "emboss_157.nex", 1));
  // Kept lines are joined by NUL. It is built as a string of one character because a plain "\0"
  // literal would count as empty when added to a string.
  const std::string nul(1, '\0');
  EXPECT_EQ(NexusBlockText(1)(NexusLastBlockIndex(1)),
            "begin assumptions;" + nul + "options deftype=unord;" + nul + "end;");
}

TEST(NexusMegaCrossCheckTest, MegaFilesOfEmboss) {
  // layout is what the caller tells the reader, 1 for interleaved and 0 for sequential, and the
  // same number is expected back in FileInterleaved.
  struct {
    const char* file;
    const char* source;
    int layout;
  } cases[] = {{"emboss_350.meg", "src350n.fas", 1},
               {"emboss_157.meg", "src157n.fas", 1},
               {"emboss_meganon_350.meg", "src350n.fas", 0},
               {"emboss_meganon_157.meg", "src157n.fas", 0}};
  for (const auto& c : cases) {
    const Alignment want = FromFasta(c.source);
    testing::StartRead(kDir + c.file);
    RecordingHost rec;
    ReadMegaFile(kDir + c.file, static_cast<std::int16_t>(c.layout), {});
    ASSERT_EQ(ReadErrorFlag, 0) << c.file << ": " << (rec.Messages().empty() ? "" : rec.Messages()[0].text);
    EXPECT_EQ(Current(), want) << c.file;
    EXPECT_EQ(FileInterleaved(1), c.layout) << c.file;
    EXPECT_EQ(FileBlockWidth(1), c.layout == 1 ? 50 : 60) << c.file;
  }
}

}  // namespace
}  // namespace velmo
