#include "export/haplotype_file.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/codon_usage_block.hpp"
#include "data/data_model.hpp"
#include "data/derived_nexus.hpp"
#include "data/nexus_text.hpp"
#include "data/range_list.hpp"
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
  std::vector<std::int32_t> of(static_cast<std::size_t>(AnalysisSampleSize) + 1, 0);
  for (std::int16_t k = 1; k <= h && k < static_cast<std::int32_t>(Generated.HaplotypeMembers.size()); ++k)
    for (const std::int32_t r : Generated.HaplotypeMembers[static_cast<std::size_t>(k)])
      if (r >= 1 && r < static_cast<std::int32_t>(of.size())) of[static_cast<std::size_t>(r)] = k;
  return of;
}

// The row of each haplotype k (1..h): its first member's cells at the written sites, laid out
// from the site-major matrix a group of rows at a time; with gapColumns a site of class 5 is a gap
// in every row.
std::unique_ptr<RowBlock> HaplotypeRowsAtGeneratedSites(std::int16_t h, bool gapColumns) {
  const std::int32_t nchar = std::max(Generated.GeneratedColumnCount, 0);
  auto rows = std::make_unique<RowBlock>(std::max<std::int32_t>(h, 0), static_cast<std::size_t>(nchar));
  std::vector<std::int16_t> haplotypeOf(static_cast<std::size_t>(AnalysisSampleSize) + 1, 0);
  std::int32_t first = AnalysisSampleSize + 1, last = 0;
  for (std::int16_t k = 1; k <= h; ++k) {
    const std::int32_t r = Generated.HaplotypeMembers[static_cast<std::size_t>(k)].front();
    if (haplotypeOf.at(static_cast<std::size_t>(r)) == 0) haplotypeOf[static_cast<std::size_t>(r)] = k;
    first = std::min(first, r);
    last = std::max(last, r);
  }
  if (nchar == 0 || h < 1) return rows;
  ForEachRowAtSites(Set1Matrix, &Generated.GeneratedSitePositions[1], nchar, first, last, [&](std::int32_t r, const char* cells) {
    if (const std::int16_t k = haplotypeOf[static_cast<std::size_t>(r)]; k != 0)
      std::memcpy(rows->Row(k), cells, static_cast<std::size_t>(nchar));
  });
  // Haplotypes that share a first row (never from the search, whose groups are disjoint) copy the
  // row of the first of them.
  for (std::int16_t k = 1; k <= h; ++k)
    if (const std::int16_t owner = haplotypeOf[static_cast<std::size_t>(Generated.HaplotypeMembers[static_cast<std::size_t>(k)].front())];
        owner != k)
      std::memcpy(rows->Row(k), rows->Row(owner), static_cast<std::size_t>(nchar));
  if (gapColumns)
    for (std::int32_t j = 1; j <= nchar; ++j)
      if (SiteClassSet1[Generated.GeneratedSitePositions[j]] == 5)
        for (std::int16_t k = 1; k <= h; ++k) rows->Row(k)[j - 1] = '-';
  return rows;
}

// The first rows of haplotypes 1..h when they ascend (the search's numbering) and there is a
// column to write: firstRows[k - 1] is haplotype k's.
bool HaplotypesInRowOrder(std::int16_t h, std::vector<std::int32_t>& firstRows) {
  firstRows.clear();
  if (h < 1 || Generated.GeneratedColumnCount < 1) return false;
  for (std::int16_t k = 1; k <= h; ++k) {
    const std::vector<std::int32_t>& members = Generated.HaplotypeMembers.at(static_cast<std::size_t>(k));
    if (members.empty()) return false;
    const std::int32_t r = members.front();
    if (r < 1 || r > Set1Matrix.Sequences() || (!firstRows.empty() && r <= firstRows.back())) return false;
    firstRows.push_back(r);
  }
  return true;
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
  // written, a site with a gap or missing datum is a gap in every row. Haplotypes numbered by
  // their first rows (as the search numbers them) are written straight from the matrix; any other
  // numbering through a block of their rows.
  const bool gapColumns = gaps == 1 && invariable == 2;
  DerivedMatrix matrix;
  matrix.rule = DerivedCellRule::Nexus(slot);
  std::unique_ptr<RowBlock> rows;
  std::vector<std::int32_t> firstRows;
  std::vector<char> blank;
  if (HaplotypesInRowOrder(h, firstRows)) {
    matrix.sites = &Generated.GeneratedSitePositions[1];
    matrix.taxon_rows = firstRows.data();
    matrix.rule_over_sites = true;
    if (gapColumns) {
      blank.resize(static_cast<std::size_t>(std::max(nchar, 0)));
      for (std::int32_t j = 1; j <= nchar; ++j) blank[static_cast<std::size_t>(j - 1)] = SiteClassSet1[Generated.GeneratedSitePositions[j]] == 5;
      matrix.blank_sites = blank.data();
    }
  } else {
    rows = HaplotypeRowsAtGeneratedSites(h, gapColumns);
    matrix.row_block = rows.get();
  }
  const bool labels = gaps == 3 || invariable != 2;
  if (labels) matrix.char_labels = &Generated.GeneratedSitePositions;
  WriteDerivedNexusMatrix(file, slot, h, nchar, names, le, matrix);

  if ((gaps == 1 || gaps == 2) && invariable == 2) {
    std::vector<std::string> positions;
    const std::string body = FormatCodonPositionSets(le, RegionStart, RegionEnd);
    if (!body.empty()) positions = {"   CODONPOSSET * UNTITLED = ", body + ";"};
    WriteDerivedNexusCodons(file, slot, le, positions);
    WriteNexusCodonUsageBlock(file, le);
  }
  PutLineCopy(file, "", le);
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
    std::string lines(6 * (width + le.size()), ' ');
    for (std::size_t k = 0; k < 6; ++k) lines.replace((k + 1) * (width + le.size()) - le.size(), le.size(), le);
    char digits[16];
    for (std::int32_t j = 1; j <= nchar; ++j) {
      const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, Generated.GeneratedSitePositions[j]);
      (void)ec;
      const std::size_t length = static_cast<std::size_t>(end - digits);
      for (std::size_t k = 0; k < 6 && k < length; ++k) lines[k * (width + le.size()) + 6 + static_cast<std::size_t>(j)] = digits[k];
    }
    file.Write(lines);
  }
  // The cells as stored, "?" as "N" (MissingToN).
  DerivedCellRule missingAsN;
  for (int c = 0; c < 256; ++c) missingAsN.table[c] = MissingToN(static_cast<char>(c));
  const auto nameOf = [](std::int16_t k) { return FormatText("H_" + std::to_string(k), "!@@@@@@") + " "; };
  const auto frequencyOf = [](std::int16_t k) {
    return FormatText(std::to_string(Generated.HaplotypeMembers[static_cast<std::size_t>(k)].size()), "@@@");
  };
  std::string line;
  const auto putHaplotype = [&](std::int16_t k, const char* row) {
    line = nameOf(k);
    const std::size_t lead = line.size();
    line.resize(lead + static_cast<std::size_t>(nchar));
    missingAsN.ApplyRows(&row, 0, 1, row, 0, nchar, line.data() + lead, 0);
    line += frequencyOf(k);
    PutLine(file, line, le);
    (void)RaiseGauge(static_cast<int>(100.0 * k / h));
  };
  // Haplotypes numbered by their first rows, as the search numbers them, are laid out straight
  // from the matrix into their lines, a group of lines at a time, when every name field is seven
  // characters and every frequency three (always within the file's limits); any other numbering
  // or field through the rows of every haplotype.
  std::vector<std::int32_t> firstRows;
  std::vector<std::string> names(static_cast<std::size_t>(std::max<std::int16_t>(h, 0)) + 1), frequencies(names.size());
  bool fixedFields = true;
  for (std::int16_t k = 1; k <= h && fixedFields; ++k) {
    names[static_cast<std::size_t>(k)] = nameOf(k);
    frequencies[static_cast<std::size_t>(k)] = frequencyOf(k);
    fixedFields = names[static_cast<std::size_t>(k)].size() == 7 && frequencies[static_cast<std::size_t>(k)].size() == 3;
  }
  if (fixedFields && HaplotypesInRowOrder(h, firstRows)) {
    constexpr std::size_t kLead = 7, kTail = 3, kRun = kCellRunRows;
    const std::size_t slotLength = kLead + static_cast<std::size_t>(nchar) + kTail + le.size();
    const std::int32_t group = static_cast<std::int32_t>(
        std::min<std::size_t>(std::max<std::size_t>(SafeFileWriter::kRoomBytes / slotLength / kRun * kRun, kRun), static_cast<std::size_t>(h)));
    LaidOutBytes laid(file);
    for (std::int32_t k0 = 1; k0 <= h; k0 += group) {
      const std::int32_t count = std::min<std::int32_t>(group, h - k0 + 1);
      char* const lines = laid.Take(slotLength * static_cast<std::size_t>(count));
      for (std::int32_t o = 0; o < count; ++o) {
        char* p = lines + slotLength * static_cast<std::size_t>(o);
        std::memcpy(p, names[static_cast<std::size_t>(k0 + o)].data(), kLead);
        std::memcpy(p + kLead + static_cast<std::size_t>(nchar), frequencies[static_cast<std::size_t>(k0 + o)].data(), kTail);
        std::memcpy(p + kLead + static_cast<std::size_t>(nchar) + kTail, le.data(), le.size());
      }
      missingAsN.FillRows(Set1Matrix, &Generated.GeneratedSitePositions[1], nchar, firstRows.data() + (k0 - 1), count, 0,
                          nullptr, lines + kLead, slotLength);
      laid.Put(slotLength * static_cast<std::size_t>(count));
      for (std::int32_t o = 0; o < count; ++o) (void)RaiseGauge(static_cast<int>(100.0 * (k0 + o) / h));
    }
  } else {
    const std::unique_ptr<RowBlock> rows = HaplotypeRowsAtGeneratedSites(h, false);
    for (std::int16_t k = 1; k <= h; ++k) putHaplotype(k, rows->Row(k));
  }
  PutLineCopy(file, "", le);
  line.clear();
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
  const bool indel = siteClass == 5 && gapCount != 0 && gapCount != n;
  const bool variable = siteClass >= 1 && siteClass <= 4;
  switch (gapOption) {
    case 1: return invariable == 2 || variable;
    case 2: return invariable == 2 || variable || indel;
    case 3: return invariable == 2 ? siteClass == 5 : indel;
    default: return false;
  }
}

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
    std::vector<std::vector<std::int32_t>> groups = GroupSet1HaplotypeMembers(first, last, gapOption, [&](long i) {
      const int percent = static_cast<int>(Int(static_cast<double>(i) / (n - 1) * 100));
      if (percent > gauge) host().SetGauge(gauge = percent);
    });
    Generated.HaplotypeMembers.clear();
    Generated.HaplotypeMembers.reserve(groups.size() + 1);
    Generated.HaplotypeMembers.push_back({0});
    for (auto& g : groups) Generated.HaplotypeMembers.push_back(std::move(g));
    h = CheckInt16(static_cast<long long>(groups.size()));
    return HaplotypeDiversityOfMembers(n);
  } catch (const std::exception&) {
    ReportStatisticsFailure("Error computing the Haplotype Diversity");
    return 0;
  }
}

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

void SelectSequencesForHaplotypeFile() {
  const Array1<std::int32_t> map = AnalysedRowMap();
  Generated.UsedSequenceNumbers.ReDim(AnalysisSampleSize);
  for (std::int32_t q = 1; q <= map.Upper(); ++q)
    if (map[q] >= 1 && map[q] <= AnalysisSampleSize) Generated.UsedSequenceNumbers[map[q]] = q;
}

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
    if (q < 1 || q > rowMap.Upper() || rowMap[q] <= 0) continue;
    const std::int32_t k = of[static_cast<std::size_t>(rowMap[q])];
    const auto at = std::lower_bound(list.begin(), list.end(), k);
    if (at == list.end() || *at != k) list.insert(at, k);
  }
  Array1<std::int32_t> items(static_cast<long>(list.size()));
  for (std::size_t i = 0; i < list.size(); ++i) items[static_cast<long>(i) + 1] = list[i];
  return FormatRangeList(items);
}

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
    SelectSequencesForHaplotypeFile();
    for (std::int16_t k = 1; k <= h; ++k) {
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

void GenerateHaplotypeDataFile() {
  try {
    const std::int32_t n = AnalysisSampleSize;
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
