/*
 * Builds four kinds of file from the selected region of the open data set: its polymorphic sites,
 * its translation to protein, its reverse complement, and a text sheet describing the coding
 * region of each sequence. Each Generate function hands a Save function to SaveDerivedFile with a
 * callback, and the callback calls the Write function that lays out the text. The polymorphic and
 * protein runs first fill the shared Generated state (rows, site positions, column count), so
 * building must come before saving. The steps report failure to one another through
 * AnalysisFailed, which the Generate functions or their common ending test before setting the
 * toolbar.
 */
#include "export/derived_files.hpp"

#include <algorithm>
#include <exception>
#include <numeric>
#include <optional>

#include "codon/codon_reading.hpp"
#include "codon/codon_set1_classes.hpp"
#include "codon/codon_set_state.hpp"
#include "codon/path_notes.hpp"
#include "codon/set_classification.hpp"
#include "codon/site_syn_nonsyn.hpp"
#include "data/analysed_sets.hpp"
#include "data/codon_usage_block.hpp"
#include "data/data_model.hpp"
#include "data/cell_symbols.hpp"
#include "data/derived_frame.hpp"
#include "data/genetic_code.hpp"
#include "data/nexus_matrix_writer.hpp"
#include "data/nexus_text.hpp"
#include "data/row_lines.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "export/generator_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/text_file.hpp"
#include "shell/derived_file_save.hpp"
#include "shell/enabling.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"
#include "shell/run_helpers.hpp"
#include "shell/set_counters.hpp"
#include "stats/region_scans.hpp"
#include "stats/site_tests.hpp"

namespace velmo {
namespace {

constexpr const char* kNexusFilter = "NEXUS Format (*.nex) |*.nex|All Files (*.*)|*.*";
const std::string kComputeAdvice =
    "I can't compute. Try to reduce the number of programs running, or try to increase the RAM or virtual memory.";

std::string OutOfMemoryMessage() { return "           Out of memory !!!" + NewLine + NewLine + kComputeAdvice; }

// Shows the out-of-memory text or `other` and sets AnalysisFailed.
void ReportGeneratorFailure(const std::exception& e, const std::string& other) {
  // The exception ends here, so the flag is the only sign of failure left to the caller; the
  // Generate functions test it after each build step.
  AnalysisFailed = 1;
  if (ErrorNumberOf(e) == kErrOutOfMemory)
    MsgBox(OutOfMemoryMessage(), MsgButtons::OK, MsgIcon::Critical);
  else
    MsgBox(other, MsgButtons::OK, MsgIcon::Exclamation);
}

std::string RegionHeader() { return FormatOutputHeader(CountNetSitesAndDiversity(RegionStart, RegionEnd)); }

std::string SelectedRegionComment() {
  return "[Selected Region:  " + std::to_string(RegionStart) + "-" + std::to_string(RegionEnd) + "]";
}

// Rows 1..n of set 1 at the sites of Generated.GeneratedSitePositions, in column order.
void BuildRowsAtGeneratedSites() {
  // Rows are counted from 1, so the vector has n + 1 entries and entry 0 stays empty.
  const std::int32_t n = AnalysisSampleSize;
  const std::int32_t count = Generated.GeneratedColumnCount;
  Generated.GeneratedRows.assign(static_cast<std::size_t>(n) + 1, std::string());
  // Without columns the function must return before the address of position 1 is taken below, as
  // the position array may then have no such element.
  if (count < 1) {
    for (std::int32_t r = 1; r <= n; ++r) Generated.GeneratedRows[static_cast<std::size_t>(r)].resize(static_cast<std::size_t>(std::max(count, 0)));
    return;
  }
  std::vector<std::int32_t> rows(static_cast<std::size_t>(std::max(n, 0)));
  std::iota(rows.begin(), rows.end(), 1);
  const CellRule stored = CellRule::Stored('?');
  const MatrixCells cells{&Set1Matrix, &Generated.GeneratedSitePositions[1], nullptr, 0, &stored};
  // The callback's o counts from 0 in the list of rows, which itself starts at row 1, so o = 0
  // fills GeneratedRows[1].
  ForEachRowOfCells(cells, count, rows.data(), n, [count](std::int32_t o, const char* symbols) {
    Generated.GeneratedRows[static_cast<std::size_t>(o) + 1].assign(symbols, static_cast<std::size_t>(count));
  });
}

// The order is that of the substitution option, 0 to 3; the same numbers select the marks in
// MarkIsOfSubstitutionClass.
constexpr const char* kClassWords[] = {"Only Synonymous", "Only Nonsynonymous", "Silent (Synonymous & Noncoding)",
                                       "All Substitutions"};
constexpr const char* kGapWords[] = {"excluded", "included if there is a polymorphism", "included"};

const char* ClassWord(std::int16_t option) { return option >= 0 && option <= 3 ? kClassWords[option] : ""; }
// The gap option counts from 1, so option 1 reads word 0. An option outside the range gives an
// empty word instead of reading past the table.
const char* GapWord(std::int16_t option) { return option >= 1 && option <= 3 ? kGapWords[option - 1] : ""; }

}  // namespace

// --- Writers ---

void WritePolymorphicSitesNexusFile(SafeFileWriter& file, std::int16_t slot) {
  // The line end is chosen once for the slot and handed to every helper, so that all parts of the
  // file end their lines alike.
  const std::string le = NexusLineEnd(slot);
  const std::int32_t n = AnalysisSampleSize;
  const std::int32_t nchar = Generated.GeneratedColumnCount;
  const std::vector<std::string> names = UniqueSet1TaxonLabels(n);
  WriteDerivedNexusHead(file, le,
                        {"[Polymorphic Sites of Data File: " + NexusCommentSafe(GetDataFileTitle(CurrentFileSlot)) + "]",
                         "[Number of Sites in the complete Data File: " + std::to_string(NumSites) + "]",
                         SelectedRegionComment(), "[Sites with alignment gaps were " + std::string(GapWord(AnalysisOptionA)) + "]",
                         "[Substitutions considered: " + std::string(ClassWord(AnalysisOptionB)) + "]"});
  WriteDerivedNexusTaxaHeader(file, slot, names, n, nchar, le);
  NexusMatrixBlock matrix;
  matrix.rows = &Generated.GeneratedRows;
  matrix.rule = CellRule::Nexus(slot);
  // The columns are picked sites and not a continuous stretch, so each is labelled with its site
  // position in the full data.
  matrix.char_labels = &Generated.GeneratedSitePositions;
  WriteDerivedNexusMatrix(file, slot, n, nchar, names, le, matrix);
  PutLineCopy(file, "", le);
  std::optional<std::string> taxsets, charsets;
  if (SequenceSets.Upper() >= 1) taxsets = FormatNexusTaxSetsForGenerated(le);
  // Domain sets refer to sites of the full data, so they need the position list to be turned into
  // columns of this file.
  if (DomainSets.Upper() >= 1) charsets = FormatNexusCharSetsForPositions(Generated.GeneratedSitePositions, le);
  WriteDerivedNexusSets(file, le, taxsets, charsets);
  WriteDerivedNexusProgramBlock(file, slot, le);
}

void WriteProteinNexusFile(SafeFileWriter& file, std::int16_t slot) {
  const std::string le = NexusLineEnd(slot);
  const std::int32_t n = AnalysisSampleSize;
  const std::int32_t nchar = Generated.GeneratedColumnCount;
  const std::vector<std::string> names = UniqueSet1TaxonLabels(n);
  WriteDerivedNexusHead(file, le,
                        {"[Translation of DNA Data File: " + NexusCommentSafe(GetDataFileTitle(CurrentFileSlot)) + "]",
                         "[Number of Sites in the complete DNA Data File: " + std::to_string(NumSites) + "]",
                         SelectedRegionComment()},
                        true);
  WriteDerivedNexusTaxaHeader(file, slot, names, n, nchar, le);
  // A symbol the file left empty is replaced by the fallback, since front() may not be called on
  // an empty string.
  const auto first = [](const FixedText1& t, char fallback) {
    const std::string s = t.str();
    return s.empty() ? fallback : s.front();
  };
  const ProteinSymbols sym =
      ChooseProteinSymbols(first(FileMissingChar[slot], '?'), first(FileGapChar[slot], '-'), first(FileMatchChar[slot], '.'));
  NexusMatrixBlock matrix;
  matrix.rows = &Generated.GeneratedRows;
  // The cells and the FORMAT line below must use the same three symbols, so both take them from
  // sym and not from the slot's own settings.
  matrix.rule = CellRule::Protein(slot, sym.missing, sym.gap, sym.match);
  matrix.empty_line_after_format = true;
  matrix.gauge = false;
  // The writer calls this with its choice of layout. Slot and symbols are captured by value, so
  // the function does not depend on the locals of this one.
  matrix.format = [slot, sym](bool interleaved) {
    std::string f = std::string("FORMAT DATATYPE=PROTEIN MISSING=") + sym.missing + " GAP=" + sym.gap;
    if (FileUseMatchChar[slot] == 1) f += std::string(" MATCHCHAR=") + sym.match;
    if (interleaved) f += " INTERLEAVE ";
    return f + ";";
  };
  WriteDerivedNexusMatrix(file, slot, n, nchar, names, le, matrix);
  PutLineCopy(file, "", le);
  WriteDerivedNexusCodons(file, slot, le);
  WriteNexusCodonUsageBlock(file, le);
  std::optional<std::string> taxsets;
  if (SequenceSets.Upper() >= 1) taxsets = FormatNexusTaxSetsForGenerated(le);
  // A column here is an amino acid and not a nucleotide site, and no character sets are passed on.
  WriteDerivedNexusSets(file, le, taxsets, std::nullopt);
  WriteDerivedNexusProgramBlock(file, slot, le);
}

void WriteReverseComplementNexusFile(SafeFileWriter& file, std::int16_t slot) {
  const std::string le = NexusLineEnd(slot);
  const std::int32_t n = AnalysisSampleSize;
  const std::int32_t m = RegionEnd - RegionStart + 1;
  const std::vector<std::string> names = UniqueSet1TaxonLabels(n);
  WriteDerivedNexusHead(file, le,
                        {"[Reverse Complement of Data File: " + NexusCommentSafe(GetDataFileTitle(CurrentFileSlot)) + "]",
                         SelectedRegionComment()});
  WriteDerivedNexusTaxaHeader(file, slot, names, n, m, le);
  // The region's cells from its last site down to its first, complemented as they are written.
  std::vector<std::int32_t> sites(static_cast<std::size_t>(std::max(m, 0)));
  // For the region 10-14, m is 5: j = 1 gives site 14 and j = 5 gives site 10.
  for (std::int32_t j = 1; j <= m; ++j) sites[static_cast<std::size_t>(j - 1)] = RegionEnd - j + 1;
  NexusMatrixBlock matrix;
  // No rows are built for this file: the matrix is read from the stored cells through this list.
  // It only points into the local vector, which must stay unchanged until the matrix is written.
  matrix.sites = sites.data();
  matrix.rule = CellRule::Complement(slot);
  matrix.single_block = true;
  WriteDerivedNexusMatrix(file, slot, n, m, names, le, matrix);
  PutLineCopy(file, "", le);
  WriteDerivedNexusCodons(file, slot, le);
  WriteNexusCodonUsageBlock(file, le);
  std::optional<std::string> taxsets, charsets;
  if (SequenceSets.Upper() >= 1) taxsets = FormatNexusTaxSetsForGenerated(le);
  // GenerateReverseComplementFile must have filled the positions with the region's sites in rising
  // order before the save; the reversal is left to this formatter.
  if (DomainSets.Upper() >= 1) charsets = FormatNexusCharSetsReversed(Generated.GeneratedSitePositions, le);
  WriteDerivedNexusSets(file, le, taxsets, charsets);
  WriteDerivedNexusProgramBlock(file, slot, le);
}

void WriteSubmissionSheet(SafeFileWriter& file) {
  const std::string& NL = NewLine;
  std::string head = "[File generated by Velmo " + std::string(kNexusProgramVersion) + ";     " + NexusDateText() + "]" + NL +
                     "[DNA Sequence Information from Data File: " + GetDataFileTitle(CurrentFileSlot) + "]" + NL +
                     "[Number of Sites in the complete DNA Data File: " + std::to_string(AnalysisNumSites) + "]" + NL +
                     "[Selected region: " + std::to_string(RegionStart) + "-" + std::to_string(RegionEnd) + "]" + NL +
                     NL + NL;
  PutLine(file, head, NL);
  const std::int32_t n = AnalysisSampleSize;
  for (std::int32_t r = 1; r <= n; ++r) {
    std::string text = "Sequence Submission Number: " + std::to_string(r) + NL + "Sequence Strain: " + Set1Names[r].str() +
                       NL + FormatCodingRegionSummary(r);
    PutLine(file, text, NL);
    (void)RaiseGauge(static_cast<int>(100.0 * r / n));
  }
}

namespace {

// The nucleotides i..i+2 (1-based) of seq as a codon of the current code's stops.
bool IsStopAt(const std::string& seq, std::int32_t i) {
  // The caller must make sure that i is at least 1 and that i + 2 lies within seq; near the end
  // substr would quietly give fewer than three characters. The answer also depends on the genetic
  // code set last.
  return AminoAcidOfCodon(GetCodonIndex(std::string_view(seq).substr(static_cast<std::size_t>(i - 1), 3))) == '*';
}
// Missing cells were turned into N when the sequence was collected, so this is tested before a
// codon is looked up as a stop.
bool HasNAt(const std::string& seq, std::int32_t i) {
  return std::string_view(seq).substr(static_cast<std::size_t>(i - 1), 3).find('N') != std::string_view::npos;
}

std::string F7(std::int32_t x) { return FormatText(std::to_string(x), "!@@@@@@@"); }

}  // namespace

// --- Polymorphic sites ---

bool MarkIsOfSubstitutionClass(char mark, std::int16_t classOption) noexcept {
  // A mark may belong to several classes: 'b' passes for options 0, 1 and 2, while 'a' passes only
  // for 1 among these. Option 2 takes the marks of option 0 and '0' as well. An unknown option has
  // no marks and so accepts nothing.
  const std::string_view marks = classOption == 0   ? "26bcefg"
                                 : classOption == 1 ? "16abdef"
                                 : classOption == 2 ? "026bcefg"
                                                    : "";
  if (classOption == 3) return true;
  return marks.find(mark) != std::string_view::npos;
}

// Any slot but 0 gets the answer 0 without a look at the cells. In slot 0 a single cell that is
// neither a gap nor missing settles it.
std::int16_t IsSiteAllGapsOrMissing(std::int16_t slot, std::int32_t site) {
  if (slot != 0) return 0;
  const char* column = std::as_const(Set1Matrix).Site(site);
  for (std::int32_t r = 1; r <= AnalysisSampleSize; ++r)
    if (column[r] != '-' && column[r] != '?') return 0;
  return 1;
}

void AddSiteIfOfSubstitutionClass(std::int16_t sequence, std::int32_t site, std::int16_t classOption) {
  // Option 3 takes the site without asking for its code. BuildPolymorphicSitesTable relies on
  // this, as it skips the codon classification for that option.
  if (classOption != 3) {
    const std::string code = FormatSiteClassCode(sequence, site);
    // The class mark is the last character of the code, and a site with an empty code is left out;
    // the test for empty must come first because back() needs a character.
    if (code.empty() || !MarkIsOfSubstitutionClass(code.back(), classOption)) return;
  }
  const std::int32_t j = ++Generated.GeneratedColumnCount;
  // The array grows by doubling (0, 16, 32, 64), so that adding a site seldom copies it. It is
  // therefore usually longer than the count until the builder trims it.
  if (j > Generated.GeneratedSitePositions.Upper())
    Generated.GeneratedSitePositions.ReDimPreserve(std::max<long>(16, 2 * Generated.GeneratedSitePositions.Upper()));
  Generated.GeneratedSitePositions[j] = site;
}

void BuildPolymorphicSitesTable() {
  try {
    const std::int16_t option = AnalysisOptionB;
    Generated.GeneratedColumnCount = 0;
    Generated.GeneratedSitePositions.ReDim(0);
    // Cleared first, so that a run with option 3, which never classifies paths, cannot show the
    // note of an earlier run.
    Generated.PathNoteKind = 0;
    if (option != 3) {
      // The file tables count slots from 1 and CurrentFileSlot from 0, hence the + 1. The code is
      // set before the degeneracy table is built and the sites are classified.
      SetGeneticCode(FileGeneticCode[CurrentFileSlot + 1]);
      BuildCodonDegeneracyTable();
      if (ChosenSet1 != 0)
        ClassifySegregatingSitesSynNonsyn(0);
      else
        CodonSiteClassSet1 = CodonSiteClass;
      PreparePairwiseSynNonsynArraysOneSet();
      CodonPathNotes.ReDim(AnalysisNumSites);
      MarkComplexAndMultiplePathSites(RegionStart, RegionEnd);
      Generated.PathNoteKind = ClassifyPathNotes(RegionStart, RegionEnd);
    }
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
      const std::int16_t c = SiteClassSet1[s];
      // Class 0 sites never enter the table. Of the others only class 5 depends on the gap option:
      // option 1 refuses it, option 2 takes it when the site is not monomorphic, and option 3
      // takes it unless every cell is a gap or missing.
      if (c == 0) continue;
      bool offered = false;
      switch (AnalysisOptionA) {
        case 1: offered = c != 5; break;
        case 2: offered = c != 5 || IsSiteMonomorphic(static_cast<std::int16_t>(CurrentFileSlot), s) == 0; break;
        case 3: offered = c != 5 || IsSiteAllGapsOrMissing(static_cast<std::int16_t>(CurrentFileSlot), s) != 1; break;
        default: break;
      }
      if (offered) AddSiteIfOfSubstitutionClass(0, s, option);
    }
    // Trims the spare room left by doubling: 20 sites found leave an array of 32, cut here to 20.
    // The character-set formatter receives the array without a count, so its upper bound has to be
    // the number of columns.
    Generated.GeneratedSitePositions.ReDimPreserve(Generated.GeneratedColumnCount);
    BuildRowsAtGeneratedSites();

    const std::string& NL = NewLine;
    std::string report = RegionHeader();
    report += NL + " Number of polymorphic (segregating) sites in table: " + std::to_string(Generated.GeneratedColumnCount) + NL;
    report += "    Substitutions considered: " + std::string(ClassWord(option));
    report += NL + " Sites with alignment gaps were " + std::string(GapWord(AnalysisOptionA));
    // PathNoteKind is set only for options 0 to 2, so the note on multiple paths goes with a table
    // that was filtered by substitution class.
    if (option != 3 && (Generated.PathNoteKind == 1 || Generated.PathNoteKind == 11))
      report += NL + NL + " Some codons with multiple evolutionary paths were detected." + NL +
                "    The number of synonymous and nonsynonymous mutations were estimated" + NL +
                "    using the Velmo conservative criteria (see the help file)." + NL +
                "      Sites affected: " + FormatAffectedSitesList(1, RegionStart, RegionEnd);
    AppendOutputText(report);
  } catch (const std::exception& e) {
    ReportGeneratorFailure(e, "Error in the Polymorphic Sites Data File module.");
  }
}

void SavePolymorphicSitesFile() {
  (void)SaveDerivedFile({" sequences. Velmo will generate a Data File with ", "Save Polymorphic Sites from File:  ", "*.nex",
                         kNexusFilter},
                        [](SafeFileWriter& out) { WritePolymorphicSitesNexusFile(out, static_cast<std::int16_t>(CurrentFileSlot + 1)); });
}

void GeneratePolymorphicSitesFile() {
  try {
    BuildPolymorphicSitesTable();
    // The builder catches its own exceptions, so a failure there shows only in this flag.
    if (AnalysisFailed == 1) {
      CloseOutputWindows();
      return;
    }
    OutputKind = 21;
    // An empty table is not a failure: the user gets a message, no file is offered, and the run
    // still ends with the report and the usual toolbar state.
    if (Generated.GeneratedColumnCount <= 0) {
      static constexpr const char* kWords[] = {"synonymous", "nonsynonymous", "Silent (Synonymous & Noncoding)", ""};
      const std::int16_t b = AnalysisOptionB;
      MsgBox("There are 0 " + std::string(b >= 0 && b <= 3 ? kWords[b] : "") + " polymorphic sites in the selected region.",
             MsgButtons::OK, MsgIcon::Exclamation);
    } else {
      SavePolymorphicSitesFile();
      if (AnalysisFailed == 1) {
        CloseOutputWindows();
        return;
      }
    }
    SetToolbarState(53);
  } catch (const std::exception& e) {
    ReportGeneratorFailure(e, "Error in Polymorphic Sites module.");
    CloseOutputWindows();
    SetBusyIndicator(0);
  }
}

// --- Protein ---

std::int16_t CountCodonGapsAndMissing(const CodonSites& sites, std::int32_t row) {
  std::int16_t e = 0;
  for (int k = 1; k <= 3; ++k) {
    const char c = std::as_const(Set1Matrix)(sites[static_cast<std::size_t>(k)], row);
    if (c == '-') e += 1;
    if (c == '?') e += 100;
  }
  return e;
}

// The stop symbol '*' counts as a letter too. Only capitals are listed, so a lower-case 'a' is not
// one.
std::int16_t IsAminoAcidLetter(char c) noexcept {
  return std::string_view("ACDEFGHIKLMNPQRSTVWY*").find(c) != std::string_view::npos ? 1 : 0;
}

// A symbol that is also an amino acid letter would be ambiguous in a protein matrix. Missing 'N'
// therefore becomes '?'; if gap was already '?', the two now clash and all three go back to the
// defaults of ProteinSymbols.
ProteinSymbols ChooseProteinSymbols(char missing, char gap, char match) noexcept {
  ProteinSymbols s;
  s.missing = IsAminoAcidLetter(missing) ? '?' : missing;
  s.gap = IsAminoAcidLetter(gap) ? '-' : gap;
  s.match = IsAminoAcidLetter(match) ? '.' : match;
  if (s.missing == s.gap || s.missing == s.match || s.gap == s.match) s = ProteinSymbols{};
  return s;
}

void TranslateSequencesToProtein() {
  try {
    const std::int32_t n = AnalysisSampleSize;
    Generated.GeneratedRows.assign(static_cast<std::size_t>(n) + 1, std::string());
    SetGeneticCode(FileGeneticCode[CurrentFileSlot + 1]);
    BuildCodonDegeneracyTable();
    // The codons of the region first, so that each row is sized once.
    struct Codon {
      CodonSites sites;
      bool marked;
    };
    std::vector<Codon> codons;
    std::int32_t s = RegionStart;
    AdvanceToFirstCodonPosition(0, s, RegionEnd);
    // The loop has no step of its own: CollectCodonSitePositions must move s past the sites it has
    // read.
    while (s <= RegionEnd) {
      std::int16_t found = 0;
      Codon c{};
      c.marked = CollectCodonSitePositions(s, RegionEnd, found, c.sites) == 1;
      // A codon with fewer than three sites inside the region is dropped, so an incomplete one at
      // the end adds no column.
      if (found == 3) codons.push_back(c);
    }
    const std::size_t total = codons.size();
    std::vector<char*> rowCells(static_cast<std::size_t>(n) + 1, nullptr);
    for (std::int32_t r = 1; r <= n; ++r) {
      std::string& row = Generated.GeneratedRows[static_cast<std::size_t>(r)];
      row.resize(total);
      // These pointers go straight into the rows' buffers, so no row may be resized until the
      // codon loop is over.
      rowCells[static_cast<std::size_t>(r)] = row.data();
    }
    const double span = static_cast<double>(RegionEnd) - RegionStart + 1;
    const SiteMatrix<char>& m = Set1Matrix;
    // The current code's table, read once, by the code 16 a + 4 b + c of the base digits 0 to 3;
    // a character that is no base has the digit kNoBase, which shows in the digits' union.
    constexpr int kNoBase = 0x40;
    int digit[256];
    // BaseDigit gives 0 for a character that is no base and counts the bases from 1; the table
    // shifts them to 0 to 3.
    for (int c = 0; c < 256; ++c) digit[c] = BaseDigit(static_cast<char>(c)) == 0 ? kNoBase : BaseDigit(static_cast<char>(c)) - 1;
    char amino[64] = {};
    // AminoAcidOfCodon counts from 1. The digits 0, 3, 2 make 4 * 3 + 2 = 14, which reads entry 15
    // of it.
    for (int k = 0; k < 64; ++k) amino[k] = AminoAcidOfCodon[k + 1];
    const auto symbol = [&](char b1, char b2, char b3, int& bases) {
      const int a = digit[static_cast<unsigned char>(b1)], b = digit[static_cast<unsigned char>(b2)],
                d = digit[static_cast<unsigned char>(b3)];
      bases |= a | b | d;
      // The mask keeps the index inside the table even when a digit is kNoBase. The symbol is then
      // meaningless, but the bit stays in bases and the check after the rows raises the error.
      return amino[(16 * a + 4 * b + d) & 63];
    };
    // Codon by codon down the site-major columns, each row's amino acid to its place in the row.
    std::int32_t count = 0;
    bool broken = false;
    std::int32_t brokenRow = 0;  // the first row whose codon changes the frame
    for (std::size_t j = 0; j < total; ++j) {
      const Codon& c = codons[j];
      const char* c1 = m.Site(c.sites[1]);
      const char* c2 = m.Site(c.sites[2]);
      const char* c3 = m.Site(c.sites[3]);
      int bases = 0;
      // An unmarked codon is read without looking for gaps, which keeps the common loop short. A
      // gap met there would count as no base and end the translation with an error.
      if (!c.marked) {
        for (std::int32_t r = 1; r <= n; ++r) rowCells[static_cast<std::size_t>(r)][j] = symbol(c1[r], c2[r], c3[r], bases);
      } else {
        for (std::int32_t r = 1; r <= n; ++r) {
          const int e = CountCodonGapsAndMissing(c.sites, r);
          // One or two gaps shift the reading frame of that row, whatever the third cell holds:
          // "-?A" gives 101, with remainder 1. The whole translation stops there.
          if (e % 100 == 1 || e % 100 == 2) {
            broken = true;
            brokenRow = r;
            break;
          }
          char& to = rowCells[static_cast<std::size_t>(r)][j];
          // Three gaps are a whole codon missing and keep the frame, so they give one gap. With no
          // gaps left to consider, a single missing cell makes the amino acid unknown.
          if (e == 3) to = '-';
          else if (e > 99) to = '?';
          else to = symbol(c1[r], c2[r], c3[r], bases);
        }
      }
      // One test for each codon covers all the rows read, in place of one for each cell.
      if (bases & kNoBase) RaiseError(kErrTypeMismatch);
      // Leaves before the count goes up. If row 3 breaks the fifth codon, count stays 4: rows 1
      // and 2 are cut to five symbols and the rest to four.
      if (broken) break;
      ++count;
      (void)RaiseGauge(static_cast<int>(Int((c.sites[3] + 1 - RegionStart) / span * 100)));
    }
    // The rows end with the last whole codon; those above the row that broke the frame keep the
    // symbol of that codon too.
    if (broken)
      for (std::int32_t r = 1; r <= n; ++r)
        Generated.GeneratedRows[static_cast<std::size_t>(r)].resize(static_cast<std::size_t>(count) + (r < brokenRow ? 1 : 0));
    // A count of -1 tells GenerateProteinDataFile that the frame was broken, as opposed to 0 for a
    // region without a whole codon. The report shows 0 in both cases.
    Generated.GeneratedColumnCount = broken ? -1 : count;
    AppendOutputText(RegionHeader() + NewLine + " Number of amino acids: " + std::to_string(broken ? 0 : count) + NewLine);
  } catch (const std::exception& e) {
    ReportGeneratorFailure(e, "Error in the Translation / Protein Data File module.");
  }
}

void SaveProteinDataFile() {
  (void)SaveDerivedFile({" sequences. Velmo will generate a Data File with ", "Save Protein Data File from File:  ", "*.nex",
                         kNexusFilter},
                        [](SafeFileWriter& out) { WriteProteinNexusFile(out, static_cast<std::int16_t>(CurrentFileSlot + 1)); });
}

void GenerateProteinDataFile() {
  try {
    TranslateSequencesToProtein();
    if (AnalysisFailed == 1) {
      CloseOutputWindows();
      return;
    }
    OutputKind = 25;
    // Both messages leave AnalysisFailed alone, so the run ends normally, only without a file.
    if (Generated.GeneratedColumnCount < 0)
      MsgBox("Some nucleotide sequences have alignment gaps that change the reading frame. Can not create a Protein Data File.",
             MsgButtons::OK, MsgIcon::Exclamation);
    else if (Generated.GeneratedColumnCount == 0)
      MsgBox("There is no amino acid positions in the selected region.", MsgButtons::OK, MsgIcon::Exclamation);
    else
      SaveProteinDataFile();
    if (AnalysisFailed == 1) {
      CloseOutputWindows();
      return;
    }
    SetToolbarState(53);
  } catch (const std::exception& e) {
    ReportGeneratorFailure(e, "Error in Translate / Protein Data File module.");
    CloseOutputWindows();
    SetBusyIndicator(0);
  }
}

// --- Reverse complement ---

void SaveReverseComplementFile() {
  const SaveOutcome r = SaveDerivedFile(
      {" sequences. Velmo will generate a Reverse-Complementary Data File with ", "Save Reverse Complement Data File from File:  ",
       "*.nex", kNexusFilter},
      [](SafeFileWriter& out) { WriteReverseComplementNexusFile(out, static_cast<std::int16_t>(CurrentFileSlot + 1)); });
  // FinishFileOnlyRun looks at the flag and not at the outcome, so a failed save has to be carried
  // over here.
  if (r == SaveOutcome::Failed) AnalysisFailed = 1;
}

namespace {

// The steps after the save road of the reverse complement and the sheet.
void FinishFileOnlyRun(std::int16_t kind) {
  SetGaugePercent(100);
  // The header is written before the flag is tested; after a failure the output windows are closed
  // with it.
  AppendOutputText(RegionHeader());
  if (AnalysisFailed == 1) {
    CloseOutputWindows();
  } else {
    OutputKind = kind;
    SetToolbarState(53);
  }
}

}  // namespace

void GenerateReverseComplementFile() {
  try {
    const std::int32_t m = RegionEnd - RegionStart + 1;
    Generated.GeneratedSitePositions.ReDim(m);
    // The positions rise although the matrix is written backwards: for the region 10-14 they are
    // 10, 11, 12, 13, 14. Only the character sets need them.
    for (std::int32_t k = 1; k <= m; ++k) Generated.GeneratedSitePositions[k] = RegionStart + k - 1;
    Generated.GeneratedColumnCount = m;
    SaveReverseComplementFile();
    FinishFileOnlyRun(22);
  } catch (const std::exception& e) {
    ReportGeneratorFailure(e, "Error in M22 module.");
    CloseOutputWindows();
    SetBusyIndicator(0);
  }
}

// --- Submission sheet ---

std::string FormatExonBoundaries(std::int32_t length, const std::vector<std::int16_t>& positions) {
  // Positions are read from index 1 to length, index 0 being unused. Each unbroken run of nonzero
  // values is one exon: 0 1 2 3 0 0 1 2 gives exon 1 from 2 to 4 and exon 2 from 7 to 8. Exons
  // with nothing noncoding between them appear as one.
  std::string lines;
  std::int32_t number = 0;
  for (std::int32_t i = 1; i <= length;) {
    if (positions[static_cast<std::size_t>(i)] == 0) {
      ++i;
      continue;
    }
    std::int32_t e = i;
    while (e < length && positions[static_cast<std::size_t>(e) + 1] != 0) ++e;
    lines += "             Exon No: " + FormatText(std::to_string(++number), "!@@@") + "  from  " + F7(i) + "  to  " + F7(e) +
             NewLine;
    i = e + 1;
  }
  return lines;
}

// Collects the row without its gaps, looks for the start and stop codons at the ends of the coding
// part, then lists exons and sequence. All numbers in the text count nucleotides of this ungapped
// sequence, not sites of the alignment.
std::string FormatCodingRegionSummary(std::int32_t row) {
  const std::string& NL = NewLine;
  std::string seq;
  // The extra entry in front makes positions[i] belong to nucleotide i, which is seq[i - 1]. The
  // two must grow together.
  std::vector<std::int16_t> positions(1, 0);
  const SiteMatrix<char>& m = Set1Matrix;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const char c = m(s, row);
    // Skipped in both seq and positions: the cells "A-G?" become "AGN", and G is nucleotide 2.
    if (c == '-') continue;
    seq += c == '?' ? 'N' : c;
    positions.push_back(SiteCodonPosition[s]);
  }
  const std::int32_t length = static_cast<std::int32_t>(seq.size());
  // k becomes the first and v the last coding nucleotide; both stay 0 when the row has none, and
  // then neither a start nor a stop is reported.
  std::int32_t k = 0, v = 0;
  for (std::int32_t i = 1; i <= length && k == 0; ++i)
    if (positions[static_cast<std::size_t>(i)] != 0) k = i;
  for (std::int32_t i = length; i >= 1 && v == 0; --i)
    if (positions[static_cast<std::size_t>(i)] != 0) v = i;
  const bool start = k > 0 && k + 2 <= length && seq.compare(static_cast<std::size_t>(k - 1), 3, "ATG") == 0;
  std::int32_t stop = 0;
  if (v > 0) {
    // The first half keeps v - 2 from falling before the sequence when the coding part ends within
    // its first two nucleotides.
    const bool lastCodonReadable = v - 2 > 0 && !HasNAt(seq, v - 2);
    if (v + 3 <= length) {
      if (!HasNAt(seq, v + 1)) {
        if (IsStopAt(seq, v + 1)) {
          if (lastCodonReadable) {
            if (!IsStopAt(seq, v - 2)) {
              stop = v + 1;
              // Takes the stop codon into the coding part. With v = 90 and a stop at 91-93 the
              // last exon is then listed up to 93; the exon list must therefore be made after this
              // search.
              for (int p = 1; p <= 3; ++p) positions[static_cast<std::size_t>(v + p)] = static_cast<std::int16_t>(p);
            } else {
              // The coding part already ends in a stop codon, so that one is reported and the next
              // three nucleotides stay outside the exon.
              stop = v - 2;
            }
          }
        } else if (lastCodonReadable && IsStopAt(seq, v - 2)) {
          stop = v - 2;
        }
      }
    } else if (lastCodonReadable && IsStopAt(seq, v - 2)) {
      // Fewer than three nucleotides after the coding region: its own last codon may still be the
      // stop codon, which a sheet for a sequence ending in its stop must not deny.
      stop = v - 2;
    }
  }
  const std::string rule(70, '-');
  const std::string equals(74, '=');
  std::string text = rule + NL + NL + "Ends of coding region:" + NL + NL;
  text += start ? "  Start codon: First bp  " + F7(k) + "    Last bp  " + F7(k + 2) + NL
                : "  Start codon: First/Last bp             X Start codon is not included" + NL;
  text += stop > 0 ? "  Stop codon:  First bp  " + F7(stop) + "    Last bp  " + F7(stop + 2) + NL
                   : "  Stop codon:  First/Last bp             X Stop codon is not included" + NL;
  text += rule + NL + NL + "Exon boundaries:" + NL + NL;
  text += FormatExonBoundaries(length, positions);
  text += rule + NL + NL;
  text += "Sequence Length: " + std::to_string(length) + " nucs." + NL + NL;
  for (std::int32_t i = 0; i < length; i += 70) {
    text += seq.substr(static_cast<std::size_t>(i), 70);
    // Only full lines get a line end here: 150 nucleotides make lines of 70, 70 and 10, and the
    // last is ended by the text that follows.
    if (i + 70 <= length) text += NL;
  }
  text += NL + NL + equals + NL + equals + NL + NL + NL + NL;
  return text;
}

void SaveSubmissionInfoFile() {
  const SaveOutcome r = SaveDerivedFile({" sequences. Velmo will generate a Data File with ",
                                               "Save GenBank Information on a File:  ", "*.txt",
                                               "Text Files (*.txt) |*.txt|All Files (*.*)|*.*"},
                                              [](SafeFileWriter& out) { WriteSubmissionSheet(out); });
  if (r == SaveOutcome::Failed) AnalysisFailed = 1;
}

void GenerateSubmissionInfoFile() {
  try {
    // The stop codons are those of the open file's own code, whatever code was set last.
    SetGeneticCode(FileGeneticCode[CurrentFileSlot + 1]);
    SaveSubmissionInfoFile();
    FinishFileOnlyRun(27);
  } catch (const std::exception& e) {
    ReportGeneratorFailure(e, "Error in M27 module.");
    CloseOutputWindows();
    SetBusyIndicator(0);
  }
}

}  // namespace velmo
