/*
 * Groups the analysed sequences into haplotypes, picks the alignment sites to write and saves one
 * row per haplotype as a NEXUS or Roehl file, then reports the distribution.
 * GenerateHaplotypeDataFile drives the run: SearchHaplotypes fills the member lists in Generated,
 * SelectHaplotypeFileSites fills the columns, and the writers and the report read both. Three
 * numberings meet here: data-file sequence numbers, rows of the analysed set and haplotype
 * numbers, each starting at 1. The row map and UsedSequenceNumbers translate between the first
 * two.
 */
#include "export/haplotype_file.hpp"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/codon_usage_block.hpp"
#include "data/data_model.hpp"
#include "data/cell_symbols.hpp"
#include "data/derived_frame.hpp"
#include "data/nexus_matrix_writer.hpp"
#include "data/nexus_text.hpp"
#include "data/range_list.hpp"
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
#include "stats/failure.hpp"
#include "stats/haplotypes.hpp"
#include "stats/region_scans.hpp"

namespace velmo {
namespace {

const DerivedFileKind kHaplotypeNexus{" sequences. Velmo will generate an Haplotype Data File from these ",
                                      "Save Haplotype Data from File:  ", "*.nex",
                                      "NEXUS Format (*.nex) |*.nex|All Files (*.*)|*.*"};
const DerivedFileKind kRoehl{" sequences. Velmo will generate an Roehl Data File from these ",
                             "Save Roehl Haplotype Data from File:  ", "*.rdf",
                             "Roehl Data Format (*.rdf) |*.rdf|All Files (*.*)|*.*"};

// The row map of the analysed set: data-file number to set-1 row (0 when not analysed).
Array1<std::int32_t> AnalysedRowMap() {
  // Rows are numbered in the order in which the set lists its sequences, leaving out those not
  // included. A set listing 5, 2, 9 with 9 not included gives map[5] = 1 and map[2] = 2. Without a
  // chosen set the numbering follows the data file.
  Array1<std::int32_t> map(FileNumSequences);
  std::int32_t next = 0;
  const auto included = [](std::int32_t q) { return q >= 1 && q <= SequenceIncluded.Upper() && SequenceIncluded[q]; };
  if (ChosenSet1 >= 1 && ChosenSet1 <= SequenceSets.Upper()) {
    const PoblacionSecuencias& set = SequenceSets[ChosenSet1];
    for (std::int32_t m = 1; m <= set.max(); ++m) {
      const std::int32_t q = set.secuencia(m);
      if (included(q) && q <= map.Upper()) map[q] = ++next;
    }
  } else {
    for (std::int32_t q = 1; q <= FileNumSequences; ++q)
      if (included(q)) map[q] = ++next;
  }
  return map;
}

// The haplotype of each set-1 row (1..n).
std::vector<std::int32_t> HaplotypeOfRow(std::int16_t h) {
  // One element more than the sample size lets row numbers index directly; a row found in no
  // member list keeps 0.
  std::vector<std::int32_t> of(static_cast<std::size_t>(AnalysisSampleSize) + 1, 0);
  for (std::int16_t k = 1; k <= h && k < static_cast<std::int32_t>(Generated.HaplotypeMembers.size()); ++k)
    for (const std::int32_t r : Generated.HaplotypeMembers[static_cast<std::size_t>(k)])
      if (r >= 1 && r < static_cast<std::int32_t>(of.size())) of[static_cast<std::size_t>(r)] = k;
  return of;
}

// The row of each haplotype 1..h, its first member's: firstRows[k - 1] is haplotype k's.
std::vector<std::int32_t> FirstRowsOfHaplotypes(std::int16_t h) {
  std::vector<std::int32_t> firstRows;
  // Any member could stand for its group, and the lists are ascending, so this takes the lowest
  // row. Each list must hold at least one row for front() to be valid.
  for (std::int16_t k = 1; k <= h; ++k) firstRows.push_back(Generated.HaplotypeMembers.at(static_cast<std::size_t>(k)).front());
  return firstRows;
}

std::string HaplotypeOutOfMemoryText() {
  return "           Out of memory !!!" + NewLine + NewLine +
         "Try to reduce the number of programs running, or try to increase the RAM or virtual memory.";
}

}  // namespace

void WriteHaplotypeNexusFile(SafeFileWriter& file, std::int16_t h) {
  const std::int16_t slot = 1;
  const std::string le = NexusLineEnd(slot);
  const std::int16_t gaps = AnalysisOptionA;
  const std::int16_t invariable = AnalysisOptionB;
  std::vector<std::string> comments = {
      "[Haplotype Data from Data File: " + NexusCommentSafe(GetDataFileTitle(0)) + "]",
      "[Number of sequences: " + std::to_string(FileNumSequences) +
          "    Number of sequences used: " + std::to_string(AnalysisSampleSize) + "]"};
  // The line naming the population or the included sequences appears just when the analysis used
  // fewer sequences than the file holds.
  if (FileNumSequences != AnalysisSampleSize) {
    if (ChosenSet1 < 1)
      comments.push_back("  [Sequences used:  All Included Sequences]");
    else
      comments.push_back("  [Population used: " + NexusCommentSafe(SequenceSets[ChosenSet1].nombre()) + "]");
  }
  comments.push_back("[Number of Sites in the complete Data File: " + std::to_string(NumSites) + "]");
  if (GapExclusionMode[slot] == 2)
    comments.push_back("[Sites with alignment gaps in the complete data file have been excluded]");
  comments.push_back("[Selected Region:  " + std::to_string(RegionStart) + "-" + std::to_string(RegionEnd) + "]");
  static constexpr const char* kGapWords[] = {"not considered]", "considered]", "only gaps are considered]"};
  comments.push_back(std::string("[Sites with alignment gaps:  ") + (gaps >= 1 && gaps <= 3 ? kGapWords[gaps - 1] : ""));
  comments.push_back(std::string("[Invariable sites:  ") +
                     (invariable == 1 ? "removed]" : invariable == 2 ? "included]" : ""));
  WriteDerivedNexusHead(file, le, comments);

  const std::int32_t nchar = Generated.GeneratedColumnCount;
  std::vector<std::string> names(static_cast<std::size_t>(h) + 1);
  for (std::int16_t k = 1; k <= h; ++k) names[static_cast<std::size_t>(k)] = "Hap_" + std::to_string(k);
  WriteDerivedNexusTaxaHeader(file, slot, names, h, nchar, le);

  // Each haplotype's row is its first member's cells; with gaps not considered and every site
  // written, a site with a gap or missing datum is a gap in every row.
  const std::vector<std::int32_t> firstRows = FirstRowsOfHaplotypes(h);
  // The flags are chars because std::vector<bool> has no data() to hand to the matrix writer.
  // Columns at sites 10, 11 and 12 with class 5 at site 11 give 0, 1, 0. With other options the
  // vector stays empty and a null pointer is passed.
  std::vector<char> blank;
  if (gaps == 1 && invariable == 2)
    for (std::int32_t j = 1; j <= nchar; ++j) blank.push_back(SiteClassSet1[Generated.GeneratedSitePositions[j]] == 5);
  NexusMatrixBlock matrix;
  matrix.rule = CellRule::Nexus(slot);
  // With no columns there is no element 1 whose address could be taken, hence the null pointer.
  matrix.sites = nchar > 0 ? &Generated.GeneratedSitePositions[1] : nullptr;
  matrix.taxon_rows = firstRows.data();
  matrix.blank_sites = blank.empty() ? nullptr : blank.data();
  // With gap option 1 or 2 and invariable sites included, IsHaplotypeFileSite accepts every site
  // of the region, so column j is site RegionStart + j - 1 and needs no label. In the other cases
  // sites are skipped and the labels keep their alignment numbers.
  const bool labels = gaps == 3 || invariable != 2;
  if (labels) matrix.char_labels = &Generated.GeneratedSitePositions;
  WriteDerivedNexusMatrix(file, slot, h, nchar, names, le, matrix);

  // The codon positions are built from the region's bounds, so they fit the matrix just when each
  // site of the region has its own column. This is the case in which no labels are written.
  if ((gaps == 1 || gaps == 2) && invariable == 2) {
    std::vector<std::string> positions;
    const std::string body = FormatCodonPositionSets(le, RegionStart, RegionEnd);
    if (!body.empty()) positions = {"   CODONPOSSET * UNTITLED = ", body + ";"};
    WriteDerivedNexusCodons(file, slot, le, positions);
    WriteNexusCodonUsageBlock(file, le);
  }
  PutLineCopy(file, "", le);
  // An optional left empty tells the sets writer that this kind of set is not defined, as opposed
  // to a text that came out empty.
  std::optional<std::string> taxsets, charsets;
  const bool anySets = SequenceSets.Upper() >= 1 || DomainSets.Upper() >= 1;
  if (anySets) {
    if (SequenceSets.Upper() >= 1) taxsets = BuildHaplotypeTaxSets(h, le);
    if (DomainSets.Upper() >= 1) charsets = FormatNexusCharSetsForPositions(Generated.GeneratedSitePositions, le);
  }
  WriteDerivedNexusSets(file, le, taxsets, charsets);
  WriteDerivedNexusProgramBlock(file, slot, le);
}

void WriteRoehlDataFile(SafeFileWriter& file, std::int16_t h) {
  const std::string le = "\r\n";
  const std::int32_t nchar = Generated.GeneratedColumnCount;
  // The six header lines: the site numbers' digits written downwards, one column per site.
  {
    const std::size_t width = 7 + static_cast<std::size_t>(std::max(nchar, 0));
    // All six lines are built in one blank buffer. The width is 7 characters before the first site
    // plus one per site; three sites give 10, and with the two line-end characters each line
    // starts 12 after the previous one. The line ends then go to offsets 10, 22 and so on.
    std::string lines(6 * (width + le.size()), ' ');
    for (std::size_t k = 0; k < 6; ++k) lines.replace((k + 1) * (width + le.size()) - le.size(), le.size(), le);
    char digits[16];
    for (std::int32_t j = 1; j <= nchar; ++j) {
      const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, Generated.GeneratedSitePositions[j]);
      (void)ec;
      const std::size_t length = static_cast<std::size_t>(end - digits);
      // Digits are placed from the top: site 1234 in the first column puts 1, 2, 3 and 4 at offset
      // 7 of lines one to four and leaves the last two blank. Six lines hold at most six digits,
      // which is why RoehlLimitProblem refuses larger site numbers.
      for (std::size_t k = 0; k < 6 && k < length; ++k) lines[k * (width + le.size()) + 6 + static_cast<std::size_t>(j)] = digits[k];
    }
    file.Write(lines);
  }
  // Each haplotype's line: its name field, its first member's cells as stored but "?" as "N", and
  // its frequency.
  const std::vector<std::int32_t> firstRows = FirstRowsOfHaplotypes(h);
  const CellRule rule = CellRule::Stored('N');
  const MatrixCells cells{&Set1Matrix, nchar > 0 ? &Generated.GeneratedSitePositions[1] : nullptr, nullptr, 0, &rule};
  std::string line;
  ForEachRowOfCells(cells, nchar, firstRows.data(), h, [&](std::int32_t o, const char* symbols) {
    // The callback counts rows from 0, haplotypes count from 1.
    const std::int16_t k = static_cast<std::int16_t>(o + 1);
    // The name is padded to six characters and followed by a space, so the cells start at offset
    // 7, directly under the header digits. A name longer than "H_9999" would shift the row.
    line = FormatText("H_" + std::to_string(k), "!@@@@@@") + " ";
    line.append(symbols, static_cast<std::size_t>(std::max(nchar, 0)));
    line += FormatText(std::to_string(Generated.HaplotypeMembers[static_cast<std::size_t>(k)].size()), "@@@");
    PutLine(file, line, le);
    (void)RaiseGauge(static_cast<int>(100.0 * k / h));
  });
  PutLineCopy(file, "", le);
  line.clear();
  // Each site adds two characters and a line is closed after 125 sites, that is 250 characters.
  // With 130 sites a second line of 10 characters follows; with exactly 125 the line is already
  // written and the check after the loop adds nothing.
  for (std::int32_t j = 1; j <= nchar; ++j) {
    line += "10";
    if (j % 125 == 0) {
      PutLine(file, line, le);
      line.clear();
    }
  }
  if (!line.empty()) PutLine(file, line, le);
}

bool IsHaplotypeFileSite(std::int16_t siteClass, double gapCount, std::int32_t n, std::int16_t gapOption,
                         std::int16_t invariable) noexcept {
  // For a class 5 site the caller's gapCount is the number of rows with a gap. With n = 10 a count
  // of 3 is an insertion/deletion polymorphism, while 0 or 10 is not, because the rows do not
  // differ by a gap there.
  const bool indel = siteClass == 5 && gapCount != 0 && gapCount != n;
  const bool variable = siteClass >= 1 && siteClass <= 4;
  // Under options 1 and 2, including invariable sites accepts each site whatever its class. Option
  // 3 then takes the whole of class 5, and otherwise just the sites where gaps vary. An unknown
  // option selects nothing.
  switch (gapOption) {
    case 1: return invariable == 2 || variable;
    case 2: return invariable == 2 || variable || indel;
    case 3: return invariable == 2 ? siteClass == 5 : indel;
    default: return false;
  }
}

// Computes (1 - sum of squared frequencies) * n / (n - 1). Four sequences in groups of 2, 1 and 1
// give a sum of 0.25 + 0.0625 + 0.0625 = 0.375, so 0.625 * 4 / 3 = 0.8333. The loop starts at 1
// because element 0 is a placeholder that would count as a group. The formula needs n of at least
// 2.
double HaplotypeDiversityOfMembers(std::int32_t n) {
  double sum2 = 0;
  for (std::size_t k = 1; k < Generated.HaplotypeMembers.size(); ++k) {
    const double p = Divide(static_cast<double>(Generated.HaplotypeMembers[k].size()), n);
    sum2 += p * p;
  }
  return Divide((1 - sum2) * n, n - 1);
}

double SearchHaplotypes(std::int32_t first, std::int32_t last, std::int16_t gapOption, std::int16_t& h) {
  try {
    const std::int32_t n = AnalysisSampleSize;
    int gauge = 0;
    // The grouping is complete before the shared member lists are cleared. The callback moves the
    // gauge just when the whole percentage has risen: with n = 5, i = 2 gives 50.
    std::vector<std::vector<std::int32_t>> groups = GroupSet1HaplotypeMembers(first, last, gapOption, [&](long i) {
      const int percent = static_cast<int>(Int(static_cast<double>(i) / (n - 1) * 100));
      if (percent > gauge) host().SetGauge(gauge = percent);
    });
    Generated.HaplotypeMembers.clear();
    Generated.HaplotypeMembers.reserve(groups.size() + 1);
    // The placeholder at element 0 makes haplotype k element k, which the readers of the lists
    // rely on.
    Generated.HaplotypeMembers.push_back({0});
    for (auto& g : groups) Generated.HaplotypeMembers.push_back(std::move(g));
    h = CheckInt16(static_cast<long long>(groups.size()));
    return HaplotypeDiversityOfMembers(n);
  } catch (const std::exception&) {
    // A failure is reported here rather than passed on, and the 0 returned is not a diversity. The
    // caller therefore has to look at AnalysisFailed before using the result.
    ReportStatisticsFailure("Error computing the Haplotype Diversity");
    return 0;
  }
}

// Runs over the region twice: once to count, so that the array gets its exact size, and once to
// fill it. Both passes must apply the same test, or the second would run past the array or leave
// unfilled elements. An empty selection leaves a column count of 0, which
// GenerateHaplotypeDataFile handles.
void SelectHaplotypeFileSites() {
  const std::int32_t n = AnalysisSampleSize;
  std::int32_t count = 0;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s)
    if (IsHaplotypeFileSite(SiteClassSet1[s], SiteDiversitySet1[s], n, AnalysisOptionA, AnalysisOptionB)) ++count;
  Generated.GeneratedSitePositions.ReDim(count);
  std::int32_t j = 0;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s)
    if (IsHaplotypeFileSite(SiteClassSet1[s], SiteDiversitySet1[s], n, AnalysisOptionA, AnalysisOptionB))
      Generated.GeneratedSitePositions[++j] = s;
  Generated.GeneratedColumnCount = count;
}

// Inverts the row map: map[2] = 1 and map[5] = 2 become UsedSequenceNumbers[1] = 2 and [2] = 5.
// Rows beyond the sample size are skipped to stay within the array.
void SelectSequencesForHaplotypeFile() {
  const Array1<std::int32_t> map = AnalysedRowMap();
  Generated.UsedSequenceNumbers.ReDim(AnalysisSampleSize);
  for (std::int32_t q = 1; q <= map.Upper(); ++q)
    if (map[q] >= 1 && map[q] <= AnalysisSampleSize) Generated.UsedSequenceNumbers[map[q]] = q;
}

// Turns a haplotype's rows back into data-file numbers, so SelectSequencesForHaplotypeFile must
// have run first. A k without a member list makes at() throw.
std::string FormatHaplotypeMemberList(std::int16_t k) {
  const std::vector<std::int32_t>& members = Generated.HaplotypeMembers.at(static_cast<std::size_t>(k));
  Array1<std::int32_t> items(static_cast<long>(members.size()));
  for (std::size_t i = 0; i < members.size(); ++i)
    items[static_cast<long>(i) + 1] = Generated.UsedSequenceNumbers[members[i]];
  return FormatRangeList(items);
}

std::string FormatPopulationHaplotypeList(std::int16_t h, std::int16_t set, const Array1<std::int32_t>& rowMap) {
  const std::vector<std::int32_t> of = HaplotypeOfRow(h);
  std::vector<std::int32_t> list;
  const PoblacionSecuencias& s = SequenceSets[set];
  for (std::int32_t m = 1; m <= s.max(); ++m) {
    const std::int32_t q = s.secuencia(m);
    // Sequences of the population that were not analysed have no row and so no haplotype.
    if (q < 1 || q > rowMap.Upper() || rowMap[q] <= 0) continue;
    const std::int32_t k = of[static_cast<std::size_t>(rowMap[q])];
    // The insertion point keeps the list sorted and shows whether k is already there: rows of
    // haplotypes 3, 1, 3 give 1, 3.
    const auto at = std::lower_bound(list.begin(), list.end(), k);
    if (at == list.end() || *at != k) list.insert(at, k);
  }
  Array1<std::int32_t> items(static_cast<long>(list.size()));
  for (std::size_t i = 0; i < list.size(); ++i) items[static_cast<long>(i) + 1] = list[i];
  return FormatRangeList(items);
}

// A set without an analysed sequence gets no TaxSet, as its list would be empty. A haplotype found
// in two populations appears in both sets. The separator is placed between entries, so the text
// neither starts nor ends with it.
std::string BuildHaplotypeTaxSets(std::int16_t h, const std::string& separator) {
  const Array1<std::int32_t> map = AnalysedRowMap();
  std::string text;
  bool first = true;
  for (std::int16_t s = 1; s <= SequenceSets.Upper(); ++s) {
    const PoblacionSecuencias& set = SequenceSets[s];
    bool analysed = false;
    for (std::int32_t m = 1; m <= set.max() && !analysed; ++m) {
      const std::int32_t q = set.secuencia(m);
      analysed = q >= 1 && q <= map.Upper() && map[q] > 0;
    }
    if (!analysed) continue;
    if (!first) text += separator;
    first = false;
    text += "   TaxSet " + set.nombre() + " = " + FormatPopulationHaplotypeList(h, s, map) + ";";
  }
  return text;
}

void ReportHaplotypeDistribution(std::int16_t h, double hd) {
  const std::string& NL = NewLine;
  std::string head;
  // If the header cannot be built the report goes on without it, since the distribution does not
  // depend on it.
  try {
    head = FormatOutputHeader(CountNetSitesAndDiversity(RegionStart, RegionEnd));
  } catch (const std::exception&) {
  }
  static constexpr const char* kGapWords[] = {"not considered", "considered", "only gaps are considered"};
  head += NL + " Sites with alignment gaps:  ";
  if (AnalysisOptionA >= 1 && AnalysisOptionA <= 3) head += kGapWords[AnalysisOptionA - 1];
  const std::string count = std::to_string(Generated.GeneratedColumnCount);
  head += AnalysisOptionB == 1 ? NL + " Number of variable sites: " + count + NL
                               : NL + " Number of included positions: " + count + NL;
  head += NL + " =========== Haplotype Distribution ===========" + NL;
  head += " Number of haplotypes, h: " + std::to_string(h) + NL;
  head += " Haplotype diversity, Hd: " + Format(hd, "0.0000") + NL;
  AppendOutputText(head + NL);
  std::string lines;
  try {
    // Has to come before the loop, which prints data-file numbers taken from the array filled
    // here.
    SelectSequencesForHaplotypeFile();
    for (std::int16_t k = 1; k <= h; ++k) {
      // A haplotype whose line fails is left out, and the others are still listed.
      try {
        lines += "    Hap_" + std::to_string(k) + ": " +
                 std::to_string(Generated.HaplotypeMembers.at(static_cast<std::size_t>(k)).size()) + "  [" +
                 FormatHaplotypeMemberList(k) + "]" + NL;
      } catch (const std::exception&) {
      }
    }
  } catch (const std::exception&) {
  }
  AppendOutputText(lines);
}

// Checks the fixed fields of WriteRoehlDataFile before a file is made: three characters for the
// frequency, six for the name and six header lines for the site number. Returns the first limit
// exceeded, worded to fit the caller's message, or an empty text when the data fit.
std::string RoehlLimitProblem(std::int16_t h) {
  for (std::int16_t k = 1; k <= h && k < static_cast<std::int32_t>(Generated.HaplotypeMembers.size()); ++k)
    if (Generated.HaplotypeMembers[static_cast<std::size_t>(k)].size() > 999) return "a haplotype frequency above 999";
  if (h > 9999) return "more than 9999 haplotypes";
  for (std::int32_t j = 1; j <= Generated.GeneratedColumnCount; ++j)
    if (Generated.GeneratedSitePositions[j] > 999999) return "site numbers above 999999";
  return "";
}

void SaveHaplotypeDataFile(std::int16_t h) {
  (void)SaveDerivedFile(kHaplotypeNexus, [h](SafeFileWriter& out) { WriteHaplotypeNexusFile(out, h); });
}

void SaveRoehlDataFile(std::int16_t h) {
  (void)SaveDerivedFile(kRoehl, [h](SafeFileWriter& out) { WriteRoehlDataFile(out, h); });
}

// Runs the search, the site selection, the saving and the report in that order. AnalysisFailed is
// tested after the search and again after the saving, because those steps signal failure through
// it and not through a return value.
void GenerateHaplotypeDataFile() {
  try {
    const std::int32_t n = AnalysisSampleSize;
    // The diversity divides by n - 1, so the run stops here with fewer than two sequences.
    if (n < 2) {
      MsgBox(n == 1 ? "Only one sequence in selected Data File. Can't search haplotypes."
                    : "There are 0 sequences in selected Data File. Can't search haplotypes.",
             MsgButtons::OK, MsgIcon::Information);
      AnalysisFailed = 1;
      CloseOutputWindows();
      return;
    }
    std::int16_t h = 0;
    const double hd = SearchHaplotypes(RegionStart, RegionEnd, AnalysisOptionA, h);
    SelectHaplotypeFileSites();
    if (AnalysisFailed == 1) {
      CloseOutputWindows();
      return;
    }
    OutputKind = 30;
    // Without columns no file is written, but the run still goes on to the report; the same holds
    // when a Roehl limit is exceeded.
    if (Generated.GeneratedColumnCount == 0) {
      MsgBox(AnalysisOptionA == 3 ? "There are 0 insertion/deletion polymorphisms"
                                  : "There are 0 nucleotide polymorphisms (there is an unique haplotype).",
             MsgButtons::OK, MsgIcon::Exclamation);
    } else if (DialogArgument == 1) {
      SaveHaplotypeDataFile(h);
    } else if (const std::string problem = RoehlLimitProblem(h); !problem.empty()) {
      MsgBox("The Roehl Data File cannot hold " + problem + ". Velmo will not generate the Roehl Data File.",
             MsgButtons::OK, MsgIcon::Exclamation);
    } else {
      // More than 500 positions brings a warning and not a refusal: the file is written after the
      // message.
      if (Generated.GeneratedColumnCount > 500)
        MsgBox("There are " + std::to_string(Generated.GeneratedColumnCount) +
                   " polymorphic sites. Velmo will generate the Roehl Data File; nevertheless, current version of the "
                   "NETWORK software does not accept more than 500 positions.",
               MsgButtons::OK, MsgIcon::Exclamation);
      SaveRoehlDataFile(h);
    }
    if (AnalysisFailed == 1) {
      CloseOutputWindows();
      return;
    }
    ReportHaplotypeDistribution(h, hd);
    SetToolbarState(53);
  } catch (const std::exception& e) {
    AnalysisFailed = 1;
    if (ErrorNumberOf(e) == kErrOutOfMemory)
      MsgBox(HaplotypeOutOfMemoryText(), MsgButtons::OK, MsgIcon::Critical);
    else
      MsgBox("Error in Haplotype Data File module.", MsgButtons::OK, MsgIcon::Exclamation);
    CloseOutputWindows();
    SetBusyIndicator(0);
  }
}

}  // namespace velmo
