/*
 * Checks the program's shared global state: the types of its variables, fixed at compile time, and
 * the values that two different resets leave in them. ResetProgramState brings back the start-up
 * values, while ResetFileForRead prepares slot 1 for the next data file and leaves a few settings
 * alone. The globals outlive each test, so both reset tests begin with ResetProgramState, then
 * write other values, run the reset under test and compare.
 */
#include "data/data_model.hpp"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "data/analysed_sets.hpp"
#include "data/codon_preference_tables.hpp"
#include "data/genetic_code_names.hpp"
#include "data/read_start.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "data/startup_tables.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

// The widths the rest of the program relies on.
static_assert(std::is_same_v<decltype(FileNumSequences), std::int16_t>);
static_assert(std::is_same_v<decltype(NumSequences), std::int32_t>);
static_assert(std::is_same_v<decltype(NumSites), std::int32_t>);
// decltype of a call gives its return type, so the & also proves that indexing yields a writable
// reference to the stored element and not a copy.
static_assert(std::is_same_v<decltype(FileBlockWidth(1)), std::int32_t&>);
static_assert(std::is_same_v<decltype(SequenceIncluded(1)), bool&>);
static_assert(std::is_same_v<decltype(SequenceNames(1)), FixedText20&>);
static_assert(std::is_same_v<decltype(SiteCodonLabels(1)), FixedText2&>);
static_assert(std::is_same_v<decltype(GraphData(1, 1)), float&>);
static_assert(std::is_same_v<decltype(Set1SequenceCount), std::int32_t>);
static_assert(std::is_same_v<decltype(ChosenSet1), std::int16_t>);
static_assert(std::is_same_v<decltype(DataFileLoaded(1)), std::int16_t&>);
static_assert(std::is_same_v<decltype(FileSequenceMatrix(1, 1)), char&>);
static_assert(std::is_same_v<decltype(FileGapChar(1)), FixedText1&>);
// std::as_const selects the const overload of the index operator, which must hand out a read-only
// reference.
static_assert(std::is_same_v<decltype(std::as_const(SiteDiversity)(1)), const double&>);
static_assert(std::is_same_v<decltype(std::as_const(SiteClass)(1)), const std::int16_t&>);
static_assert(std::is_same_v<decltype(AnalysisCode), std::int16_t>);
static_assert(std::is_same_v<decltype(AuxResultCount), std::int16_t>);
static_assert(std::is_same_v<decltype(RegionStart), std::int32_t>);
static_assert(std::is_same_v<decltype(NetSites), std::int32_t>);
static_assert(std::is_same_v<decltype(PairwiseComparisonCount), std::int32_t>);
static_assert(std::is_same_v<decltype(ConcatenatedFileCount), std::int32_t>);
static_assert(std::is_same_v<decltype(RegionDiversitySum), double>);
static_assert(std::is_same_v<decltype(SplashHelixPhase), float>);
static_assert(std::is_same_v<decltype(GeneConversionSiteMarks(1)), float&>);
static_assert(std::is_same_v<decltype(SiteVariantPair(1)), FixedText2&>);
static_assert(std::is_same_v<decltype(Set1Names(1)), FixedText20&>);
static_assert(std::is_same_v<decltype(std::as_const(SiteDiversitySet2)(1)), const double&>);

// Moves a sample of the globals away from their start-up values: file slot, loaded data, tables,
// sets and run state. A value equal to the start-up one would let the reset test pass even if the
// reset skipped that variable.
void Dirty() {
  DataFilePath = "x";
  DataFileFormat = 3;
  ReadErrorFlag = 1;
  OpenDataFileCount = 1;
  FileSequenceMatrix.ReDim(3, 2);
  SequenceNames.ReDim(2);
  NumSites = 3;
  NumSequences = 2;
  FileNumSequences = 2;
  SequenceIncluded.ReDim(2);
  SequenceIncluded(1) = true;
  SiteClass.ReDim(3);
  FileInterleaved(1) = 0;
  FileBlockWidth(1) = 7;
  FileGapChar(1) = "*";
  FileLineEnding(1) = 3;
  FileGeneticCode(1) = 4;
  NexusLastBlockIndex(1) = 5;
  NexusBlockText(1).ReDim(3);
  // Drops the tables themselves, so the reset has to build them again and not just select the
  // default one.
  CodonPreferenceTables.reset();
  AnalysisTitles(15) = "changed";
  GeneticCodeNames(1, 1) = "changed";
  ClearSequenceSets();
  SequenceSets.ReDim(2);
  DomainSets.ReDim(1);
  AnalysisCode = 32;
  RegionEnd = 9;
  GraphData.ReDim(2, 2);
  MinGridRows = 3;
  ShowIdentityDots = 0;
  InternalMode = 1;
  DataFileLoaded(1) = 1;
  OutputLogPath = "log";
  ChosenSet2 = 2;
  Set1Matrix.ReDim(3, 2);
  Set2Names.ReDim(2);
  SiteDivergence.ReDim(3);
}

TEST(DataModelTest, ResetReturnsToTheStartUpValues) {
  // This first reset gives Dirty a known state whatever ran before; the second one is under test.
  ResetProgramState();
  Dirty();
  ResetProgramState();
  EXPECT_EQ(DataFilePath, "");
  EXPECT_EQ(DataFileFormat, 0);
  EXPECT_EQ(ReadErrorFlag, 0);
  EXPECT_EQ(OpenDataFileCount, 0);
  // An erased matrix reports -1 sites, so a comparison with 0 would fail here.
  EXPECT_EQ(FileSequenceMatrix.Sites(), -1);
  EXPECT_TRUE(SequenceNames.Empty());
  EXPECT_EQ(NumSites, 0);
  EXPECT_EQ(NumSequences, 0);
  EXPECT_EQ(FileNumSequences, 0);
  EXPECT_TRUE(SequenceIncluded.Empty());
  EXPECT_TRUE(SiteClass.Empty());
  // Slot 1 as the start-up defaults leave it; the rest of the slot empty.
  EXPECT_EQ(FileInterleaved(1), 1);
  EXPECT_EQ(FileBlockWidth(1), 60);
  EXPECT_EQ(FileUseMatchChar(1), 1);
  EXPECT_EQ(FileGapChar(1), " ");
  EXPECT_EQ(FileLineEnding(1), 1);  // CR LF from the start, for a NEXUS file opened first
  EXPECT_EQ(FileGeneticCode(1), 0);
  // Start-up leaves this index at 0, whereas ResetFileForRead sets it to -1, so the two resets are
  // not interchangeable.
  EXPECT_EQ(NexusLastBlockIndex(1), 0);
  EXPECT_TRUE(NexusBlockText(1).Empty());
  // The start-up tables and lists.
  ASSERT_TRUE(CodonPreferenceTables);
  // Compares pointers: the current table must be the default object of the rebuilt tables, not
  // merely one with the same name. The ASSERT above ends the test before an empty holder is
  // dereferenced.
  EXPECT_EQ(CurrentCodonPreferenceTable, CodonPreferenceTables->defaultTable());
  EXPECT_EQ(CurrentCodonPreferenceTable->name(), "None");
  EXPECT_EQ(AnalysisTitles(15), "Population Size Changes");
  EXPECT_EQ(GeneticCodeNames(1, 1), "Nuclear Universal");
  EXPECT_EQ(SequenceSets.Upper(), 0);
  EXPECT_EQ(DomainSets.Upper(), 0);
  EXPECT_EQ(ColumnSeparator, "\t");
  EXPECT_EQ(NewLine, "\r\n");
  // Run and output state.
  EXPECT_EQ(AnalysisCode, 0);
  EXPECT_EQ(RegionEnd, 0);
  EXPECT_EQ(GraphData.Sites(), -1);
  EXPECT_EQ(MinGridRows, 20);
  // Dirty does not touch this variable, so the line pins its start-up value, not its restoration.
  EXPECT_EQ(PrinterOrientation, 1);
  EXPECT_EQ(ShowIdentityDots, 1);
  EXPECT_EQ(PolymorphicLowerCase, 1);
  EXPECT_EQ(InternalMode, 0);
  EXPECT_EQ(InternalOutputMode, 0);
  EXPECT_EQ(DataFileLoaded(1), 0);
  EXPECT_EQ(OutputLogPath, "");
  // Analysed sets.
  EXPECT_EQ(ChosenSet2, 0);
  EXPECT_EQ(Set1Matrix.Sites(), -1);
  EXPECT_TRUE(Set2Names.Empty());
  EXPECT_TRUE(SiteDivergence.Empty());
}

// Assignment cuts and pads: the 25 letters keep their first 20, a to t, and "abc" gains 17 blanks.
// Code that compares str() with a plain string must allow for that padding.
TEST(DataModelTest, NamesAreTwentyBytes) {
  SequenceNames.ReDim(2);
  SequenceNames(1) = "abcdefghijklmnopqrstuvwxy";
  SequenceNames(2) = "abc";
  EXPECT_EQ(SequenceNames(1).str(), "abcdefghijklmnopqrst");
  EXPECT_EQ(SequenceNames(2).str(), "abc                 ");
}

// Nothing of the previous file carries over into the next read.
TEST(DataModelTest, ResetFileForReadClearsThePreviousFile) {
  ResetProgramState();
  FileInterleaved(1) = 0;
  FileBlockWidth(1) = 17;
  FileGapChar(1) = "~";
  FileMissingChar(1) = "N";
  FileMatchChar(1) = "=";
  FileUseMatchChar(1) = 0;
  FileIsRna(1) = 1;
  FileNexusLayout(1) = 1;
  FileHaploid(1) = 1;
  FileChromosomalLocation(1) = 6;
  NexusLastBlockIndex(1) = 4;
  NexusDataBlockIndex(1) = 1;
  // 0 is a usable block index, as the element written below shows, so the reset has to mark an
  // absent block with -1.
  NexusTaxaBlockIndex(1) = 0;
  NexusBlockText(1).ReDim(4);
  // The length is given because the text holds a zero byte: 12 characters, the zero and 4 more
  // make 17. Without it the string would end after "BEGIN TREES;".
  NexusBlockText(1)(0) = std::string("BEGIN TREES;\0END;", 17);
  FileLineEnding(1) = 2;
  FileGeneticCode(1) = 3;
  FileCodingRegionsDefined(1) = 1;
  FileSequenceMatrix.ReDim(5, 2);
  SequenceMatrix.ReDim(5, 2);
  SequenceNames.ReDim(2);
  FileSequenceNames.ReDim(2);
  SequenceIncluded.ReDim(2);
  NumSites = 5;
  NumSequences = 2;
  FileNumSequences = 2;

  ResetFileForRead();

  EXPECT_EQ(FileInterleaved(1), 1);
  EXPECT_EQ(FileBlockWidth(1), 60);
  EXPECT_EQ(FileGapChar(1), "-");
  EXPECT_EQ(FileMissingChar(1), "?");
  EXPECT_EQ(FileMatchChar(1), ".");
  EXPECT_EQ(FileUseMatchChar(1), 1);
  EXPECT_EQ(FileIsRna(1), 0);
  EXPECT_EQ(FileNexusLayout(1), 0);
  EXPECT_EQ(FileHaploid(1), 0);
  EXPECT_EQ(FileChromosomalLocation(1), 0);
  EXPECT_EQ(NexusLastBlockIndex(1), -1);
  EXPECT_EQ(NexusDataBlockIndex(1), -1);
  EXPECT_EQ(NexusTaxaBlockIndex(1), -1);
  EXPECT_TRUE(NexusBlockText(1).Empty());
  EXPECT_EQ(FileSequenceMatrix.Sites(), -1);
  EXPECT_EQ(SequenceMatrix.Sites(), -1);
  EXPECT_TRUE(SequenceNames.Empty());
  EXPECT_TRUE(FileSequenceNames.Empty());
  EXPECT_TRUE(SequenceIncluded.Empty());
  EXPECT_EQ(NumSites, 0);
  EXPECT_EQ(NumSequences, 0);
  EXPECT_EQ(FileNumSequences, 0);
  // Left for the open road and for a NEXUS file that declares no line ending.
  EXPECT_EQ(FileLineEnding(1), 2);
  EXPECT_EQ(FileGeneticCode(1), 3);
  EXPECT_EQ(FileCodingRegionsDefined(1), 1);
}

}  // namespace
}  // namespace velmo
