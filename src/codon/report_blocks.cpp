/*
 * Builds report text about the coding structure of the selected region and counts its mutations by
 * class. One walker over SiteCodonPosition splits each range into coding and noncoding runs and
 * hands them to a callback, so the run totals and the printed lines come from the same rule. The
 * FormatCodingRegionList overloads end in the two-argument AppendCodingRegionList, which does the
 * writing. The mutation counter reads the class arrays of set 1, so they have to be filled before
 * it is called.
 */
#include "codon/report_blocks.hpp"

#include <string_view>
#include <vector>

#include "codon/change_counts.hpp"
#include "codon/codon_set1_classes.hpp"
#include "codon/site_reads.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code_names.hpp"
#include "data/run_state.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"

namespace velmo {

std::string GeneticCodeDisplayName() {
  std::int16_t code = FileGeneticCode[FileSlot()];
  // A code outside 0 to 10 is read as 1, so 37 shows the name in row 1. The size test after it
  // returns an empty name when the table lacks that row or its first column.
  if (code < 0 || code > 10) code = 1;
  if (GeneticCodeNames.Sites() < code || GeneticCodeNames.Sequences() < 1) return "";
  return GeneticCodeNames(code, 1);
}

std::string FormatCodingRegionList() { return FormatCodingRegionList({{RegionStart, RegionEnd}}); }

namespace {

// Calls on_run(coding, first, last) for each coding and noncoding run of first..last, on the
// positions in place or checked (see codon/site_reads.hpp).
template <class Positions, class OnRun>
void WalkCodingRuns(const Positions& positions, std::int32_t first, std::int32_t last, OnRun&& on_run) {
  // An empty range reports nothing. Otherwise a run is reported when the state flips, and the call
  // after the loop closes the last one: positions 0 0 1 2 3 0 at sites 1 to 6 give noncoding 1-2,
  // coding 3-5 and noncoding 6-6.
  if (first > last) return;
  std::int32_t start = first;
  bool coding = positions[first] > 0;
  for (std::int32_t s = first + 1; s <= last; ++s) {
    const bool here = positions[s] > 0;
    if (here == coding) continue;
    on_run(coding, start, s - 1);
    start = s;
    coding = here;
  }
  on_run(coding, start, last);
}

template <class OnRun>
void WalkCodingRuns(const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges, OnRun&& on_run) {
  for (const auto& [first, last] : ranges) {  // a run never continues across two ranges
    // RangeInside also fails for an empty range, which then takes the checked walk and returns
    // there at once.
    if (RangeInside(SiteCodonPosition, first, last))
      WalkCodingRuns(InPlace(SiteCodonPosition), first, last, on_run);
    else
      WalkCodingRuns(SiteCodonPosition, first, last, on_run);
  }
}

}  // namespace

std::string FormatCodingRegionList(const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges) {
  std::string t;
  AppendCodingRegionList(t, ranges);
  return t;
}

void AppendCodingRegionList(std::string& t) { AppendCodingRegionList(t, {{RegionStart, RegionEnd}}); }

// Two walks over the positions: the counts head the list, and no list of the runs is kept.
void AppendCodingRegionList(std::string& t, const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges) {
  long coding = 0, noncoding = 0;
  WalkCodingRuns(ranges, [&](bool c, std::int32_t, std::int32_t) { (c ? coding : noncoding) += 1; });
  static constexpr std::string_view kCoding = "     Protein coding region, from site: ";
  static constexpr std::string_view kNoncoding = "       Non coding region, from site: ";
  // Each line: its lead, two site numbers of at most 11 characters, "  to  " and the line break.
  const auto runs = static_cast<std::size_t>(coding + noncoding);
  // The 200 covers the two heading lines with their counts. The reservation only saves
  // reallocations and does not limit the text.
  t.reserve(t.size() + 200 + runs * (kCoding.size() + 2 * 11 + 6 + NewLine.size()));
  t += "   Number of protein coding regions (exons): ";
  t += CStr(coding);
  t += NewLine;
  t += "   Number of noncoding regions (intronic and flanking regions): ";
  t += CStr(noncoding);
  t += NewLine;
  // The break is written before every line but the first, so the append after the walk ends the
  // last line. With no runs at all, that append leaves one blank line after the headings.
  bool later = false;
  WalkCodingRuns(ranges, [&](bool c, std::int32_t first, std::int32_t last) {
    if (later) t += NewLine;
    later = true;
    t += c ? kCoding : kNoncoding;
    t += CStr(static_cast<long>(first));
    t += "  to  ";
    t += CStr(static_cast<long>(last));
  });
  t += NewLine;
}

float CountRegionMutationsByClass(std::int16_t mode, std::int16_t& complex_found, float& second) {
  complex_found = 0;
  second = 0;
  float count = 0;
  if (mode == 1) {
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
      const int c = CodonSiteClassSet1[s];
      // Code -5 means a gap or missing data, so it does not count as a complex codon; one other
      // negative code is enough to set the flag for the whole region.
      if (c < 0 && c != -5) complex_found = 1;
      const ChangeDigits d = CountChangeDigits(c);
      count += static_cast<float>(d.synonymous);
      second += static_cast<float>(d.nonsynonymous);
    }
  } else if (mode == 2) {
    // Noncoding positions belong to no codon, so their mutations come from the site class and not
    // from the codon class array.
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s)
      if (SiteCodonPosition[s] == 0) count += static_cast<float>(MutationsOfSiteClass(SiteClassSet1[s]));
  }
  return count;
}

void ShowStopCodonWarning() {
  MsgBox("Stop codons have been found in the coding region. Velmo has considered that they could code for a rare "
         "amino acid (the 21st amino acid; for example for Selenocysteine, Secys)",
         MsgButtons::OK, MsgIcon::Exclamation);
}

std::string StopCodonNote(int indent) {
  // A negative indent becomes 0, since converting it to size_t would ask for an enormous string.
  const std::string in(static_cast<std::size_t>(indent < 0 ? 0 : indent), ' ');
  return " Stop codons have been found in the coding region. Velmo has considered" + NewLine + in +
         "that they could code for a rare amino acid (the 21st amino acid;" + NewLine + in +
         "for example for Selenocysteine, Secys)" + NewLine;
}

}  // namespace velmo
