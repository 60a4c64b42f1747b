// The rules of the two per-file format dialogs: the symbol key filter, the check of OK (which
// also judges text pasted past the key filters), storing, Default, and the sequence format with
// its diploid question. The windows themselves are tested end to end in forms/.
#include "data/format_dialogs.hpp"

#include <gtest/gtest.h>

#include "data/data_model.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

class FormatDialogs : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

TEST_F(FormatDialogs, SymbolKeyFilter) {
  struct {
    int key;
    bool taken;
  } cases[] = {
      {'N', true},  {'n', true},  {'-', true},  {'?', false}, {'.', false}, {'~', true}, {'#', true},
      {8, true},    {13, true},   {' ', false}, {9, false},   {127, false}, {200, false},
      {'A', false}, {'c', false}, {'G', false}, {'t', false}, {'U', false}, {'u', false},
  };
  for (const auto& c : cases)  // the other boxes show "?" and "."
    EXPECT_EQ(NexusSymbolKeyAccepted(c.key, "?", "."), c.taken) << c.key;
  for (char c : std::string("()[]{}/\\,;:=*'\"`<>")) EXPECT_FALSE(NexusSymbolKeyAccepted(c, "-", "?")) << c;
}

TEST_F(FormatDialogs, OkJudgesEveryBoxByItsKeyRule) {
  const NexusOutputFields good{true, "60", "-", ".", "?", true, false, 1};
  EXPECT_EQ(CheckNexusOutputFields(good), std::nullopt);
  using E = NexusOptionsError;
  struct {
    NexusOutputFields f;
    std::optional<E> result;
  } cases[] = {
      {{true, "", "-", ".", "?", true, false, 1}, E::kMissingEntry},
      {{true, "60", "", ".", "?", true, false, 1}, E::kMissingEntry},
      {{true, "60", "-", "", "?", false, false, 1}, E::kMissingEntry},  // disabled, still needed
      {{true, "60", "-", ".", "", true, false, 1}, E::kMissingEntry},
      // Pasted: a letter the filter drops, two characters, a blank, a symbol shown twice.
      {{true, "60", "a", ".", "?", true, false, 1}, E::kMissingEntry},
      {{true, "60", "--", ".", "?", true, false, 1}, E::kMissingEntry},
      {{true, "60", "-", " ", "?", true, false, 1}, E::kMissingEntry},
      {{true, "60", "?", ".", "?", true, false, 1}, E::kMissingEntry},
      {{true, "0", "-", ".", "?", true, false, 1}, E::kZeroBlockWidth},
      {{true, "000", "-", ".", "?", true, false, 1}, E::kZeroBlockWidth},
      {{true, "12a", "-", ".", "?", true, false, 1}, E::kZeroBlockWidth},
      {{true, " 12", "-", ".", "?", true, false, 1}, E::kZeroBlockWidth},
      {{true, "1234567", "-", ".", "?", true, false, 1}, E::kZeroBlockWidth},
      {{false, "999999", "N", "~", "#", false, true, 0}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckNexusOutputFields(c.f), c.result) << c.f.block_width << " " << c.f.gap << c.f.match << c.f.missing;
}

TEST_F(FormatDialogs, StoreThenShowAgain) {
  FileLineEnding(1) = 2;
  StoreNexusOutputFields({false, "0040", "N", "~", "#", false, true, 0});
  EXPECT_EQ(FileInterleaved(1), 0);
  EXPECT_EQ(FileBlockWidth(1), 40);
  EXPECT_EQ(FileGapChar(1), "N");
  EXPECT_EQ(FileMatchChar(1), "~");
  EXPECT_EQ(FileMissingChar(1), "#");
  EXPECT_EQ(FileUseMatchChar(1), 0);
  EXPECT_EQ(FileNexusLayout(1), 1);
  EXPECT_EQ(FileLineEnding(1), 2);  // no option selected: unchanged
  const NexusOutputFields shown = StoredNexusOutputFields();
  EXPECT_EQ(shown.block_width, "40");
  EXPECT_TRUE(shown.old_layout);
  EXPECT_EQ(shown.line_ending, 2);
  StoreNexusOutputFields({true, "60", "-", ".", "?", true, false, 3});
  EXPECT_EQ(FileNexusLayout(1), 2);
  EXPECT_EQ(FileLineEnding(1), 3);
  FileNexusLayout(1) = 0;  // after a file of another format: shown as the NEXUS v. 1 layout
  FileLineEnding(1) = 7;
  EXPECT_FALSE(StoredNexusOutputFields().old_layout);
  EXPECT_EQ(StoredNexusOutputFields().line_ending, 0);
}

TEST_F(FormatDialogs, DefaultKeepsTheLayoutOfTheFile) {
  const NexusOutputFields shown{false, "7", "N", "~", "#", false, false, 3};
  FileNexusLayout(1) = 1;
  DataFileFormat = kFormatFasta;
  NexusOutputFields d = DefaultNexusOutputFields(shown);
  EXPECT_TRUE(d.interleaved);
  EXPECT_EQ(d.block_width, "60");
  EXPECT_EQ(d.gap + d.match + d.missing, "-.?");
  EXPECT_TRUE(d.use_match);
  EXPECT_EQ(d.line_ending, 1);
  EXPECT_FALSE(d.old_layout);  // another format: the choice shown stays
  DataFileFormat = kFormatNexus;
  EXPECT_TRUE(DefaultNexusOutputFields(shown).old_layout);  // the layout the file was read with
}

TEST_F(FormatDialogs, SequenceFormatAsksOnlyForADiploidGenomeOutsideTheNucleus) {
  struct {
    bool haploid;
    std::int16_t location;
    bool ask;
  } cases[] = {{false, 0, false}, {false, 4, false}, {false, 5, true}, {false, 6, true},
               {false, 7, true},  {true, 6, false},  {true, 0, false}};
  for (const auto& c : cases) EXPECT_EQ(StoreSequenceFormat({false, c.haploid, c.location}, 0), c.ask) << c.location;

  DataViewStale(1) = 0;
  EXPECT_FALSE(StoreSequenceFormat({true, true, -1}, 0));  // no location selected: unchanged
  EXPECT_EQ(FileChromosomalLocation(1), 0);
  EXPECT_EQ(FileIsRna(1), 1);
  EXPECT_EQ(DataViewStale(1), 1);
  DataViewStale(1) = 0;
  (void)StoreSequenceFormat({true, true, 3}, 1);  // RNA as at load: the data view is not marked
  EXPECT_EQ(DataViewStale(1), 0);
  const SequenceFormatChoice c = StoredSequenceFormat();
  EXPECT_TRUE(c.rna);
  EXPECT_TRUE(c.haploid);
  EXPECT_EQ(c.location, 3);
}

}  // namespace
}  // namespace velmo
