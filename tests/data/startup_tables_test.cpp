/*
 * Checks the start-up initialisers, the two setters of per-file format defaults and the choice of
 * the printer font. The code under test works on program-wide globals, so the first two tests call
 * ResetProgramState, write values unlike the expected defaults, run the setters and then read the
 * globals back. A setter that skips a field therefore leaves a wrong value behind instead of
 * passing by luck. The font test reads its result from a recording printer that lives for one case
 * at a time.
 */
#include "data/startup_tables.hpp"

#include <gtest/gtest.h>

#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code_names.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/printer.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

// Everything the start-up initialisers and the two format setters fill, one row per value.
TEST(StartUpTablesTest, TablesAndDefaults) {
  ResetProgramState();
  // Undo the start-up state, then run the initialisers as the main window does.
  AnalysisTitles.Erase();
  GeneticCodeNames.Erase();
  // From 0 the count has to come out as 10 below, so a value left over from an earlier start-up
  // cannot satisfy the check.
  GeneticCodeCount = 0;
  ChromosomalLocationNames.Erase();
  SubstClassLabels.Erase();
  SubstClassTags.Erase();
  // Flags expected to end as 0 start at 1 here, and those expected to end as 1 start at 0 further
  // down. A flag that no initialiser writes then fails its own row.
  OutputHasGrid = IncludeNoncodingRegions = DataViewOpen = 1;
  FileInterleaved(1) = 0;
  FileBlockWidth(1) = 0;
  FileUseMatchChar(1) = 0;
  ShowIdentityDots = PolymorphicLowerCase = 0;
  // Upper bounds of 3 here and 2 for DomainSets give the initialisers something to empty; both
  // must report an upper bound of 0 afterwards.
  SequenceSets.ReDim(3);
  // With both references released, the tables checked at the end can only come from the
  // initialisers.
  CodonPreferenceTables.reset();
  CurrentCodonPreferenceTable.reset();
  MinGridRows = 0;
  PrinterOrientation = 2;
  ColumnSeparator = "";
  DomainSets.ReDim(2);
  bool toolbar = false;
  ShowStartUpToolbarPictures = [&] { toolbar = true; };

  InitAnalysisNamesAndPrinterFont();
  InitGeneticCodeNames();
  InitChromosomeTypeNames();
  InitDefaultSettings();
  // The hook holds a reference to the local variable toolbar, so it is removed before the test
  // ends; a later call through it would write to a dead variable.
  ShowStartUpToolbarPictures = nullptr;

  // The texts under "got" are copied while the array is built, so the array has to come after the
  // initialisers. Several cells joined by "|" share a row, which also shows where one cell ends
  // and the next begins.
  struct {
    const char* what;
    std::string got, want;
  } rows[] = {
      {"title 0", AnalysisTitles(0), ""},
      {"title 1", AnalysisTitles(1), "Polymorphic Sites"},
      {"title 8", AnalysisTitles(8), "Synonymous and NonSyn. Substitutions"},
      {"title 17", AnalysisTitles(17), "Pol. and Divergence in Functional Regions"},
      {"title 29", AnalysisTitles(29), "Preferred and Unpreferred Synonymous Substitutions"},
      {"title 33", AnalysisTitles(33), "Multiblock Analysis. Provisional"},
      {"title 34", AnalysisTitles(34), ""},
      {"title 36", AnalysisTitles(36), ""},
      {"title 39", AnalysisTitles(39), ""},
      {"title 40", AnalysisTitles(40), "Tests of Independence"},
      {"title 41", AnalysisTitles(41), "Discrete Distributions"},
      {"code row 0 = row 1", GeneticCodeNames(0, 1) + GeneticCodeNames(0, 2) + GeneticCodeNames(0, 3) + GeneticCodeNames(0, 4),
       GeneticCodeNames(1, 1) + GeneticCodeNames(1, 2) + GeneticCodeNames(1, 3) + GeneticCodeNames(1, 4)},
      {"code 1", GeneticCodeNames(1, 1) + "|" + GeneticCodeNames(1, 4), "Nuclear Universal|UNIVERSAL.EXT"},
      {"code 2", GeneticCodeNames(2, 2) + "|" + GeneticCodeNames(2, 3), "UNIVmtDNA|mtDNA.Mam"},
      {"code 4", GeneticCodeNames(4, 4), "MTDNA.YEAST.EXT"},
      {"code 9", GeneticCodeNames(9, 1) + "|" + GeneticCodeNames(9, 3), "Nuclear Candida (Table 12)|Nuclear.Candida"},
      {"code 10", GeneticCodeNames(10, 1) + "|" + GeneticCodeNames(10, 4), "mtDNA Ascidian|mtDNA.Ascidian.EXT"},
      {"column 0 unused", GeneticCodeNames(3, 0), ""},
      {"location 0", ChromosomalLocationNames(0, 0) + "|" + ChromosomalLocationNames(0, 1), "Autosome|Autosome"},
      {"location 1", ChromosomalLocationNames(1, 0) + "|" + ChromosomalLocationNames(1, 1), "X chromosome|Xchromosome"},
      {"location 4", ChromosomalLocationNames(4, 1), "Wchromosome"},
      {"location 7", ChromosomalLocationNames(7, 0) + "|" + ChromosomalLocationNames(7, 1), "Chloroplast|Chloroplast"},
      {"labels", SubstClassLabels(0) + "|" + SubstClassLabels(1) + "|" + SubstClassLabels(2) + "|" + SubstClassLabels(3) + "|" + SubstClassLabels(4),
       "Syn)   |NoSyn) |Silent)|Total) |NonCod) "},
      {"tags", SubstClassTags(0) + "|" + SubstClassTags(1) + "|" + SubstClassTags(2) + "|" + SubstClassTags(3) + "|" + SubstClassTags(4),
       "s|a|s||nc"},
      {"separator", ColumnSeparator.str(), "\t"},
      {"current table", CurrentCodonPreferenceTable ? CurrentCodonPreferenceTable->name() : "", "None"},
  };
  for (const auto& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  // Codes 5 to 10 share one name in column 2, so that column cannot tell them apart; columns 1, 3
  // and 4 have to do it.
  for (long r = 5; r <= 10; ++r) EXPECT_EQ(GeneticCodeNames(r, 2), "UNIVNUC") << r;
  EXPECT_EQ(AnalysisTitles.Upper(), 41);
  EXPECT_EQ(GeneticCodeCount, 10);
  // The first four labels are padded to seven characters, as in "Syn)" plus three spaces. This one
  // has eight, counting its trailing space, so trimming it or evening out the widths would fail
  // here.
  EXPECT_EQ(SubstClassLabels(4).size(), 8u);

  // The settings have different integer types; widening them to long lets one table and one loop
  // compare them.
  struct {
    const char* what;
    long got, want;
  } values[] = {
      {"OutputHasGrid", OutputHasGrid, 0}, {"IncludeNoncodingRegions", IncludeNoncodingRegions, 0},
      {"DataViewOpen", DataViewOpen, 0},   {"FileInterleaved", FileInterleaved(1), 1},
      {"FileBlockWidth", FileBlockWidth(1), 60}, {"FileUseMatchChar", FileUseMatchChar(1), 1},
      {"FileLineEnding", FileLineEnding(1), 1},  {"ShowIdentityDots", ShowIdentityDots, 1}, {"PolymorphicLowerCase", PolymorphicLowerCase, 1},
      {"sets", SequenceSets.Upper(), 0},   {"MinGridRows", MinGridRows, 20},
      {"PrinterOrientation", PrinterOrientation, 1}, {"DomainSets", DomainSets.Upper(), 0},
  };
  for (const auto& v : values) EXPECT_EQ(v.got, v.want) << v.what;
  EXPECT_TRUE(toolbar);
  EXPECT_EQ(CurrentCodonPreferenceTable, CodonPreferenceTables->defaultTable());
  EXPECT_EQ(CurrentCodonPreferenceTable->GC(), 1);
}

// Slot 1 is filled with values unlike the defaults before each format is set. The gap, match and
// missing symbols are reset for the five formats, but for NEXUS the remaining fields must keep
// what was written: the chromosomal location stays 3, where the other formats turn it into 0.
TEST(StartUpTablesTest, FormatDefaultsStopAfterTheSymbolsForNexus) {
  for (const std::int16_t format : {kFormatMega, kFormatNbrf, kFormatNexus, kFormatPhylip, kFormatFasta}) {
    SCOPED_TRACE(format);
    ResetProgramState();
    FileGapChar(1) = "~";
    FileMatchChar(1) = "=";
    FileMissingChar(1) = "N";
    FileIsRna(1) = FileNexusLayout(1) = FileHaploid(1) = 1;
    FileUseMatchChar(1) = 0;
    FileGeneticCode(1) = 0;
    FileCodingRegionsDefined(1) = 0;
    FileChromosomalLocation(1) = 3;
    NexusLastBlockIndex(1) = NexusDataBlockIndex(1) = NexusTaxaBlockIndex(1) = 2;
    FileLineEnding(1) = 3;
    SetFileFormatDefaults(1, format);
    EXPECT_EQ(FileGapChar(1), "-");
    EXPECT_EQ(FileMatchChar(1), ".");
    EXPECT_EQ(FileMissingChar(1), "?");
    const bool nexus = format == kFormatNexus;
    EXPECT_EQ(FileIsRna(1), nexus ? 1 : 0);
    EXPECT_EQ(FileNexusLayout(1), nexus ? 1 : 0);
    EXPECT_EQ(FileUseMatchChar(1), nexus ? 0 : 1);
    EXPECT_EQ(FileGeneticCode(1), nexus ? 0 : 1);
    EXPECT_EQ(FileCodingRegionsDefined(1), nexus ? 0 : -1);
    EXPECT_EQ(FileHaploid(1), nexus ? 1 : 0);
    EXPECT_EQ(FileChromosomalLocation(1), nexus ? 3 : 0);
    EXPECT_EQ(NexusLastBlockIndex(1), nexus ? 2 : -1);
    EXPECT_EQ(NexusDataBlockIndex(1), nexus ? 2 : -1);
    EXPECT_EQ(NexusTaxaBlockIndex(1), nexus ? 2 : -1);
    // The line ending is not one of the format defaults: 3 survives for NEXUS and the others
    // alike, whereas SetDefaultFormatSymbols below does put it back to 1.
    EXPECT_EQ(FileLineEnding(1), 3);
  }
  ResetProgramState();
  FileGapChar(1) = "~";
  FileMatchChar(1) = "=";
  FileMissingChar(1) = "N";
  FileUseMatchChar(1) = 0;
  FileNexusLayout(1) = 2;
  FileLineEnding(1) = 3;
  FileIsRna(1) = 1;
  // 0 and 50 differ from the start-up values 1 and 60, so the last two checks would notice if this
  // setter wrote the layout too.
  FileInterleaved(1) = 0;
  FileBlockWidth(1) = 50;
  SetDefaultFormatSymbols();
  EXPECT_EQ(FileGapChar(1), "-");
  EXPECT_EQ(FileMatchChar(1), ".");
  EXPECT_EQ(FileMissingChar(1), "?");
  EXPECT_EQ(FileUseMatchChar(1), 1);
  EXPECT_EQ(FileNexusLayout(1), 0);
  EXPECT_EQ(FileLineEnding(1), 1);
  EXPECT_EQ(FileIsRna(1), 0);
  EXPECT_EQ(FileInterleaved(1), 0);  // the reader's layout stays
  EXPECT_EQ(FileBlockWidth(1), 50);
}

// The field "asked" counts font requests: one when the first name is found, two when the second
// has to be tried, whether or not it is found, and none without a printer.
TEST(StartUpTablesTest, PrinterFontIsCourierNewThenCourier) {
  struct {
    std::vector<RecordingPrinter::FontOffer> fonts;
    bool available;
    std::string font;
    double size;
    std::size_t asked;
  } cases[] = {
      {{{"Courier New", 9}, {"Courier", 10}}, true, "Courier New", 9, 1},
      {{{"Courier", 10}}, true, "Courier", 10, 2},
      {{}, true, "Monospace", 9, 2},   // neither: the printer's own fixed-pitch font
      {{{"Courier New", 9}}, false, "", 0, 0},  // no printer: nothing asked, nothing changed
  };
  for (const auto& c : cases) {
    // The initialiser takes no printer argument and reaches this object through shared state, so
    // it must be alive during the call. A new one per case also starts with an empty list of
    // requests.
    RecordingPrinter p;
    p.fonts = c.fonts;
    p.available = c.available;
    const std::string before = p.FontName();
    InitAnalysisNamesAndPrinterFont();
    EXPECT_EQ(p.asked.size(), c.asked);
    if (!c.available) {
      EXPECT_EQ(p.FontName(), before);
    } else {
      EXPECT_EQ(p.FontName(), c.font);
      EXPECT_EQ(p.FontSize(), c.size);
    }
  }
}

}  // namespace
}  // namespace velmo
