/*
 * Fills the name tables and default settings the program needs before it opens a data file. The
 * start-up initialisers and the state reset go through the same routines, so both arrive at the
 * same values; the reset leaves out the printer font and the toolbar pictures. The two setters at
 * the end work on the settings of a file slot. The per-slot arrays are written without being sized
 * here, so they must have their slots already.
 */
#include "data/startup_tables.hpp"

#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code_names.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/error.hpp"
#include "platform/printer.hpp"
#include "platform/state.hpp"

namespace velmo {

std::function<void()> ShowStartUpToolbarPictures;

namespace {

void FillAnalysisNames() {
  // Both arrays are indexed by substitution class, 0 to 4, and must stay in step. Classes 0 and 2
  // share the tag "s", so a tag alone does not tell them apart.
  constexpr std::array<std::string_view, 5> labels{"Syn)   ", "NoSyn) ", "Silent)", "Total) ", "NonCod) "};
  constexpr std::array<std::string_view, 5> tags{"s", "a", "s", "", "nc"};
  SubstClassLabels.ReDim(4);
  SubstClassTags.ReDim(4);
  for (long i = 0; i <= 4; ++i) {
    SubstClassLabels(i) = labels[static_cast<std::size_t>(i)];
    SubstClassTags(i) = tags[static_cast<std::size_t>(i)];
  }
  constexpr std::pair<int, std::string_view> titles[] = {
      {1, "Polymorphic Sites"},
      {2, "DNA Polymorphism"},
      {3, "DNA Divergence Between Populations"},
      {4, "Linkage Disequilibrium"},
      {5, "Tajima's Test"},
      {6, "Gene Conversion"},
      {7, "Recombination"},
      {8, "Synonymous and NonSyn. Substitutions"},
      {9, "HKA Test"},
      {10, "HKA Test. Direct Mode"},
      {11, "Fu and Li's Tests"},
      {12, "Fu and Li's Tests with an Outgroup"},
      {13, "Gene Flow"},
      {14, "McDonald and Kreitman Test"},
      {15, "Population Size Changes"},
      {16, "Polymorphism and Divergence"},
      {17, "Pol. and Divergence in Functional Regions"},
      {18, "Shuttle to: VOV Aveziz"},
      {19, "Coalescent Simulations"},
      {20, "Shuttle to: HBK test"},
      {21, "Polymorphic Sites File"},
      {22, "Reverse Complement Data File"},
      {23, "Codon Usage"},
      {24, "DNA Polymorphism Analysis"},
      {25, "Translate to Protein Data File"},
      {26, "Filter/Remove Positions"},
      {27, "EMBL/GenBank Submission File"},
      {28, "Gene Flow and Genetic Differentiation"},
      {29, "Preferred and Unpreferred Synonymous Substitutions"},
      {30, "Haplotype Data File"},
      {31, "Mutational Process. Provisional"},
      {32, "Concatenate Data Files. Provisional"},
      {33, "Multiblock Analysis. Provisional"},
      {40, "Tests of Independence"},
      {41, "Discrete Distributions"},
  };
  // Titles are stored under their analysis code, so the bound must cover the highest code in the
  // list. Codes 34 to 39 have no entry and stay without a title.
  AnalysisTitles.ReDim(41);
  for (const auto& [code, title] : titles) AnalysisTitles(code) = title;
}

// The printer's font: one of the fixed-pitch fonts the printouts are laid out for, else the
// printer's own fixed-pitch font.
void ChoosePrinterFont() {
  try {
    Printer& p = printer();
    if (!p.Available()) return;
    // The second font is tried only when the first is refused, and the fixed-pitch fallback only
    // when both are.
    if (!p.SelectFont("Courier New", 9) && !p.SelectFont("Courier", 10)) p.SelectFixedPitchFont();
  } catch (const std::exception&) {
    // No usable printer: the start-up goes on.
  }
}

void SetStartUpDefaults(bool with_toolbar) {
  OutputHasGrid = 0;
  IncludeNoncodingRegions = 0;
  DataViewOpen = 0;
  FileInterleaved(1) = 1;
  FileBlockWidth(1) = 60;
  FileUseMatchChar(1) = 1;
  // A NEXUS file opened first keeps the line ending it finds, so it needs one from the start.
  FileLineEnding(1) = 1;
  ShowIdentityDots = 1;
  PolymorphicLowerCase = 1;
  // The hook is tested because calling an empty std::function throws.
  if (with_toolbar && ShowStartUpToolbarPictures) ShowStartUpToolbarPictures();
  ClearSequenceSets();
  // The current table comes from the collection created here, so the two are replaced together and
  // in this order; otherwise the current table would belong to the previous collection.
  CodonPreferenceTables = std::make_shared<GCPrefUnPref>();
  CurrentCodonPreferenceTable = CodonPreferenceTables->defaultTable();
  MinGridRows = 20;
  PrinterOrientation = 1;
  ColumnSeparator = "\t";
  ClearDomainSets();
}

// The state the program has once its start-up initialisers ran (the printer and the toolbar are
// devices, not state, and are left alone).
const StateReset startup_tables([] {
  FillAnalysisNames();
  InitGeneticCodeNames();
  InitChromosomeTypeNames();
  SetStartUpDefaults(false);
}, ResetPhase::StartUp);

}  // namespace

void InitAnalysisNamesAndPrinterFont() {
  FillAnalysisNames();
  ChoosePrinterFont();
}

void InitGeneticCodeNames() {
  // The row number is the genetic code number. Row 0 repeats row 1, so code 0 reads the same names
  // as code 1.
  constexpr std::array<std::array<std::string_view, 4>, 11> rows{{
      {"Nuclear Universal", "UNIVNUC", "Universal", "UNIVERSAL.EXT"},
      {"Nuclear Universal", "UNIVNUC", "Universal", "UNIVERSAL.EXT"},
      {"mtDNA Mammals", "UNIVmtDNA", "mtDNA.Mam", "MTDNA.MAM.EXT"},
      {"mtDNA Drosophila", "UNIVmtDNA", "mtDNA.Dros", "MTDNA.DROS.EXT"},
      {"mtDNA Yeast", "UNIVmtDNA", "mtDNA.Yeast", "MTDNA.YEAST.EXT"},
      {"mtDNA Mold-Protozoan", "UNIVNUC", "mtDNA.MoldProt", "mtDNA.MoldProt.EXT"},
      {"mtDNA Echinoderm", "UNIVNUC", "mtDNA.Echinoderm", "mtDNA.Echinoderm.EXT"},
      {"mtDNA Flatworm", "UNIVNUC", "mtDNA.Flatworm", "mtDNA.Flatworm.EXT"},
      {"Nuclear Ciliate", "UNIVNUC", "Nuclear.Ciliate", "Nuclear.Ciliate.EXT"},
      {"Nuclear Candida (Table 12)", "UNIVNUC", "Nuclear.Candida", "Nuclear.Candida.EXT"},
      {"mtDNA Ascidian", "UNIVNUC", "mtDNA.Ascidian", "mtDNA.Ascidian.EXT"},
  }};
  GeneticCodeNames.ReDim(10, 4);
  // Rows count from 0 but columns from 1, hence the c - 1: GeneticCodeNames(2, 3) becomes
  // "mtDNA.Mam".
  for (long r = 0; r <= 10; ++r)
    for (long c = 1; c <= 4; ++c)
      GeneticCodeNames(r, c) = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c - 1)];
  // Counts codes 1 to 10; the repeated row 0 is left out.
  GeneticCodeCount = 10;
}

void InitChromosomeTypeNames() {
  constexpr std::array<std::array<std::string_view, 2>, 8> rows{{
      {"Autosome", "Autosome"},
      {"X chromosome", "Xchromosome"},
      {"Y chromosome", "Ychromosome"},
      {"Z chromosome", "Zchromosome"},
      {"W chromosome", "Wchromosome"},
      {"Prokaryotic", "Prokaryotic"},
      {"Mitochondrial", "Mitochondrial"},
      {"Chloroplast", "Chloroplast"},
  }};
  // Here both subscripts start at 0. Column 1 holds the name without blanks: row 1 has "X
  // chromosome" in column 0 and "Xchromosome" in column 1.
  ChromosomalLocationNames.ReDim(7, 1);
  for (long r = 0; r <= 7; ++r)
    for (long c = 0; c <= 1; ++c)
      ChromosomalLocationNames(r, c) = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
}

void InitDefaultSettings() { SetStartUpDefaults(true); }

void SetFileFormatDefaults(std::int16_t slot, std::int16_t format) {
  FileGapChar(slot) = "-";
  FileMatchChar(slot) = ".";
  FileMissingChar(slot) = "?";
  // A NEXUS file gets only the three symbols above. Its other settings in the slot, such as the
  // genetic code and the block indexes, stay as they are.
  if (format == kFormatNexus) return;
  FileIsRna(slot) = 0;
  FileNexusLayout(slot) = 0;
  FileUseMatchChar(slot) = 1;
  FileGeneticCode(slot) = 1;
  FileCodingRegionsDefined(slot) = -1;
  FileHaploid(slot) = 0;
  FileChromosomalLocation(slot) = 0;
  NexusLastBlockIndex(slot) = -1;
  NexusDataBlockIndex(slot) = -1;
  NexusTaxaBlockIndex(slot) = -1;
}

// Unlike SetFileFormatDefaults, this takes no account of the format and also sets the line ending,
// but it leaves the genetic code, chromosome and block settings of slot 1 untouched.
void SetDefaultFormatSymbols() {
  FileGapChar(1) = "-";
  FileUseMatchChar(1) = 1;
  FileMatchChar(1) = ".";
  FileMissingChar(1) = "?";
  FileNexusLayout(1) = 0;
  FileLineEnding(1) = 1;
  FileIsRna(1) = 0;
}

}  // namespace velmo
