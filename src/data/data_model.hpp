#pragma once
// The program-wide data model of the open data file: the alignment as read and its working copy
// of included sequences, counts, names, per-site summaries, the coding map, the per-file format
// settings, the NEXUS blocks kept for writing back, the character sets, the codon-preference
// tables in use and the text tables filled at start-up.
//
// Arrays are used from index 1 (element 0 unused); alignments are (site, sequence). Per-file
// settings are indexed by file slot; the open data file is always slot 1 (CurrentFileSlot + 1).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/array.hpp"
#include "platform/fixed_text.hpp"

namespace velmo {

class CodPrefUnPref;
class GCPrefUnPref;

// Per-file arrays hold slots 0 and 1; only slot 1 is used.
inline constexpr long kFileSlots = 1;

// Formats of DataFileFormat.
enum DataFileFormatCode : std::int16_t {
  kFormatMega = 0,
  kFormatNbrf = 1,
  kFormatNexus = 2,
  kFormatPhylip = 3,
  kFormatFasta = 4,
};

// --- The data file being opened or open ---
extern std::string DataFilePath;
extern std::string DataFileShortName;
extern std::int16_t DataFileFormat;
extern std::int16_t ReadErrorFlag;
extern std::int16_t ReadingFileIndex;
extern std::int16_t OpenDataFileCount;
extern std::int16_t CurrentFileSlot;
extern std::int16_t MegaLayoutChoice;
extern std::int16_t FileHasSetsBlock;

// --- The alignment ---
extern SiteMatrix<char> FileSequenceMatrix;      // (site, sequence), every sequence of the file
extern Array1<FixedText20> FileSequenceNames;
extern std::int16_t FileNumSequences;
extern std::int32_t NumSites;
extern Array1<bool> SequenceIncluded;
extern SiteMatrix<char> SequenceMatrix;          // (site, sequence), included sequences only
extern Array1<FixedText20> SequenceNames;
extern std::int32_t NumSequences;

// --- Per-site summaries ---
extern SharedArray1<std::int16_t> SiteClass;
extern SharedArray1<std::int16_t> FileSiteClass;
extern SharedArray1<double> SiteDiversity;
extern Array1<std::int16_t> SiteCodonPosition;
extern Array1<FixedText2> SiteCodonLabels;
extern Array1<std::int16_t> CodonSiteClass;
extern std::int32_t CodonsClassified;
extern std::int32_t CodonsWithGaps;
extern Array1<std::int16_t> StopCodonFound;      // elements 0 to 2
// 1 when the classification of the working alignment (CodonSiteClass) met a stop codon. The runs
// that classify the codons of their own sets reuse StopCodonFound; this flag stays with
// CodonSiteClass.
extern std::int16_t CodonSiteClassStopCodon;
extern Array1<std::int16_t> DataViewStale;       // per file slot

// --- Per-file settings (per file slot) ---
extern Array1<std::int16_t> FileInterleaved;
extern Array1<std::int32_t> FileBlockWidth;
extern Array1<FixedText1> FileGapChar;
extern Array1<FixedText1> FileMissingChar;
extern Array1<FixedText1> FileMatchChar;
extern Array1<std::int16_t> FileUseMatchChar;
extern Array1<std::int16_t> FileNexusLayout;
extern Array1<std::int16_t> FileLineEnding;
extern Array1<std::int16_t> FileIsRna;
extern Array1<std::int16_t> FileHaploid;
extern Array1<std::int16_t> FileChromosomalLocation;
extern Array1<std::int16_t> GapExclusionMode;
// The coding settings of the file: its genetic code (1 to 10, 0 none given, read as 1) and whether
// coding positions are assigned (1; 0 or -1 none).
extern Array1<std::int16_t> FileGeneticCode;
extern Array1<std::int16_t> FileCodingRegionsDefined;

// --- NEXUS blocks kept with the file ---
// NexusBlockText(slot)(block), blocks from 0; lines of a block are joined with the byte 0.
extern Array1<Array1<std::string>> NexusBlockText;
extern Array1<std::int16_t> NexusLastBlockIndex;
extern Array1<std::int16_t> NexusDataBlockIndex;
extern Array1<std::int16_t> NexusTaxaBlockIndex;

// --- Character sets and codon-preference tables ---
struct CharacterSet {
  std::string Name;
  std::int16_t Flag = 0;
  Array1<std::int32_t> Sites;  // ascending, each site once, from index 1
};
extern std::int16_t IncludeDialogSetChoice;
extern Array1<CharacterSet> DomainSets;          // element 0 unused
extern std::shared_ptr<GCPrefUnPref> CodonPreferenceTables;
extern std::shared_ptr<CodPrefUnPref> CurrentCodonPreferenceTable;
void ClearDomainSets();

// --- Text tables filled at start-up ---
// CR LF: every message and report line break is built with it.
extern const std::string NewLine;
extern FixedText1 ColumnSeparator;
extern SiteMatrix<std::string> ChromosomalLocationNames;  // (row 0..7, column 0..1)
extern Array1<std::string> AnalysisTitles;                // 0 to 41
extern Array1<std::string> SubstClassLabels;              // 0 to 4
extern Array1<std::string> SubstClassTags;                // 0 to 4

// The slot of the open data file.
[[nodiscard]] inline long FileSlot() noexcept { return CurrentFileSlot + 1; }

}  // namespace velmo
