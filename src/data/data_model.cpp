/*
 * Defines the globals that readers, analyses and writers share for the open data file, and the
 * function that returns them to their start-up state. Arrays tied to the alignment are erased,
 * since their size comes with the file, while those of fixed size are dimensioned again to the
 * bounds they are defined with. The reset is handed to a StateReset object at the end of the file.
 */
#include "data/data_model.hpp"

#include "data/codon_preference_tables.hpp"
#include "platform/state.hpp"

namespace velmo {

std::string DataFilePath;
std::string DataFileShortName;
std::int16_t DataFileFormat = 0;
std::int16_t ReadErrorFlag = 0;
std::int16_t ReadingFileIndex = 0;
std::int16_t OpenDataFileCount = 0;
std::int16_t CurrentFileSlot = 0;
std::int16_t MegaLayoutChoice = 0;
std::int16_t FileHasSetsBlock = 0;

SiteMatrix<char> FileSequenceMatrix;
Array1<FixedText20> FileSequenceNames;
std::int16_t FileNumSequences = 0;
std::int32_t NumSites = 0;
Array1<bool> SequenceIncluded;
SiteMatrix<char> SequenceMatrix;
Array1<FixedText20> SequenceNames;
std::int32_t NumSequences = 0;

SharedArray1<std::int16_t> SiteClass;
SharedArray1<std::int16_t> FileSiteClass;
SharedArray1<double> SiteDiversity;
Array1<std::int16_t> SiteCodonPosition;
Array1<FixedText2> SiteCodonLabels;
Array1<std::int16_t> CodonSiteClass;
std::int32_t CodonsClassified = 0;
std::int32_t CodonsWithGaps = 0;
// The argument is the upper bound, not a count: elements 0 to 2 exist. The per-file arrays below
// likewise hold elements 0 and 1.
Array1<std::int16_t> StopCodonFound(2);
std::int16_t CodonSiteClassStopCodon = 0;
Array1<std::int16_t> DataViewStale(kFileSlots);

Array1<std::int16_t> FileInterleaved(kFileSlots);
Array1<std::int32_t> FileBlockWidth(kFileSlots);
Array1<FixedText1> FileGapChar(kFileSlots);
Array1<FixedText1> FileMissingChar(kFileSlots);
Array1<FixedText1> FileMatchChar(kFileSlots);
Array1<std::int16_t> FileUseMatchChar(kFileSlots);
Array1<std::int16_t> FileNexusLayout(kFileSlots);
Array1<std::int16_t> FileLineEnding(kFileSlots);
Array1<std::int16_t> FileIsRna(kFileSlots);
Array1<std::int16_t> FileHaploid(kFileSlots);
Array1<std::int16_t> FileChromosomalLocation(kFileSlots);
Array1<std::int16_t> GapExclusionMode(kFileSlots);
Array1<std::int16_t> FileGeneticCode(kFileSlots);
Array1<std::int16_t> FileCodingRegionsDefined(kFileSlots);

Array1<Array1<std::string>> NexusBlockText(kFileSlots);
Array1<std::int16_t> NexusLastBlockIndex(kFileSlots);
Array1<std::int16_t> NexusDataBlockIndex(kFileSlots);
Array1<std::int16_t> NexusTaxaBlockIndex(kFileSlots);

std::int16_t IncludeDialogSetChoice = 0;
Array1<CharacterSet> DomainSets(0);
std::shared_ptr<GCPrefUnPref> CodonPreferenceTables;
std::shared_ptr<CodPrefUnPref> CurrentCodonPreferenceTable;

// Constructed at run time like the other strings, so the static initialisers of other source files
// cannot count on it being ready. Being const, it has no part in the reset.
const std::string NewLine = "\r\n";
FixedText1 ColumnSeparator;
SiteMatrix<std::string> ChromosomalLocationNames;
Array1<std::string> AnalysisTitles;
Array1<std::string> SubstClassLabels;
Array1<std::string> SubstClassTags;

// Leaves the unused element 0 alone, the same bounds as at start-up, so an upper bound of 0 means
// no sets.
void ClearDomainSets() { DomainSets.ReDim(0); }

namespace {

// For arrays of fixed size: they keep their bounds through a reset, so code that indexes slot 1
// before a file is opened still finds an element.
template <class T>
void Clear(Array1<T>& a, long upper) {
  a.ReDim(upper);
}

// A global added above needs a line here too, unless the start-up round fills it, or a value of
// the last file would show up in the next one.
void ClearDataModel() {
  DataFilePath.clear();
  DataFileShortName.clear();
  // Format 0 is also kFormatMega, so DataFileFormat alone does not tell whether a file is open.
  // With CurrentFileSlot at 0, FileSlot() gives 1, the slot in use.
  DataFileFormat = ReadErrorFlag = ReadingFileIndex = OpenDataFileCount = CurrentFileSlot = 0;
  MegaLayoutChoice = FileHasSetsBlock = 0;

  FileSequenceMatrix.Erase();
  FileSequenceNames.Erase();
  FileNumSequences = 0;
  NumSites = 0;
  SequenceIncluded.Erase();
  SequenceMatrix.Erase();
  SequenceNames.Erase();
  NumSequences = 0;

  SiteClass.Erase();
  FileSiteClass.Erase();
  SiteDiversity.Erase();
  SiteCodonPosition.Erase();
  SiteCodonLabels.Erase();
  CodonSiteClass.Erase();
  CodonsClassified = CodonsWithGaps = 0;
  Clear(StopCodonFound, 2);
  CodonSiteClassStopCodon = 0;
  Clear(DataViewStale, kFileSlots);

  // The list can hold only pointers of one type, here arrays of 16-bit integers; the per-file
  // arrays of other element types therefore follow one by one.
  for (auto* a : {&FileInterleaved, &FileUseMatchChar, &FileNexusLayout, &FileLineEnding, &FileIsRna,
                  &FileHaploid, &FileChromosomalLocation, &GapExclusionMode, &FileGeneticCode,
                  &FileCodingRegionsDefined, &NexusLastBlockIndex, &NexusDataBlockIndex, &NexusTaxaBlockIndex})
    Clear(*a, kFileSlots);
  Clear(FileBlockWidth, kFileSlots);
  Clear(FileGapChar, kFileSlots);
  Clear(FileMissingChar, kFileSlots);
  Clear(FileMatchChar, kFileSlots);
  Clear(NexusBlockText, kFileSlots);

  IncludeDialogSetChoice = 0;
  ClearDomainSets();
  // Drops only the references held here; a table lives on while another shared pointer still holds
  // it.
  CodonPreferenceTables.reset();
  CurrentCodonPreferenceTable.reset();

  ColumnSeparator = "";
  // The start-up tables (ChromosomalLocationNames, AnalysisTitles, SubstClassLabels,
  // SubstClassTags) are left as they are: the start-up round of every reset re-dimensions and
  // fills them whole (startup_tables.cpp), in the storage they keep.
}

// Stands after the globals because objects of one source file are constructed in order: the
// function is handed over once everything it clears exists.
const StateReset reset_data_model(ClearDataModel);

}  // namespace
}  // namespace velmo
