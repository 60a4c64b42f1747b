#include "codon/report_blocks.hpp"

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
  if (code < 0 || code > 10) code = 1;
  if (GeneticCodeNames.Sites() < code || GeneticCodeNames.Sequences() < 1) return "";
  return GeneticCodeNames(code, 1);
}

std::string FormatCodingRegionList() { return FormatCodingRegionList({{RegionStart, RegionEnd}}); }

namespace {

struct CodingRun {
  bool coding;
  std::int32_t first, last;
};

// Appends the coding and noncoding runs of first..last, on the positions in place or checked
// (see codon/site_reads.hpp).
template <class Positions>
void AppendCodingRuns(const Positions& positions, std::int32_t first, std::int32_t last, std::vector<CodingRun>& runs) {
  if (first > last) return;
  std::int32_t start = first;
  bool coding = positions[first] > 0;
  for (std::int32_t s = first + 1; s <= last; ++s) {
    const bool here = positions[s] > 0;
    if (here == coding) continue;
    runs.push_back({coding, start, s - 1});
    start = s;
    coding = here;
  }
  runs.push_back({coding, start, last});
}

}  // namespace

std::string FormatCodingRegionList(const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges) {
  std::vector<CodingRun> runs;
  for (const auto& [first, last] : ranges) {  // a run never continues across two ranges
    if (RangeInside(SiteCodonPosition, first, last))
      AppendCodingRuns(InPlace(SiteCodonPosition), first, last, runs);
    else
      AppendCodingRuns(SiteCodonPosition, first, last, runs);
  }
  long coding = 0, noncoding = 0;
  for (const CodingRun& r : runs) (r.coding ? coding : noncoding) += 1;
  std::string t = "   Number of protein coding regions (exons): " + CStr(coding) + NewLine +
                  "   Number of noncoding regions (intronic and flanking regions): " + CStr(noncoding) + NewLine;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    if (k != 0) t += NewLine;
    t += std::string(runs[k].coding ? "     Protein coding region, from site: " : "       Non coding region, from site: ") +
         CStr(static_cast<long>(runs[k].first)) + "  to  " + CStr(static_cast<long>(runs[k].last));
  }
  return t + NewLine;
}

float CountRegionMutationsByClass(std::int16_t mode, std::int16_t& complex_found, float& second) {
  complex_found = 0;
  second = 0;
  float count = 0;
  if (mode == 1) {
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
      const int c = CodonSiteClassSet1[s];
      if (c < 0 && c != -5) complex_found = 1;
      const ChangeDigits d = CountChangeDigits(c);
      count += static_cast<float>(d.synonymous);
      second += static_cast<float>(d.nonsynonymous);
    }
  } else if (mode == 2) {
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
  const std::string in(static_cast<std::size_t>(indent < 0 ? 0 : indent), ' ');
  return " Stop codons have been found in the coding region. Velmo has considered" + NewLine + in +
         "that they could code for a rare amino acid (the 21st amino acid;" + NewLine + in +
         "for example for Selenocysteine, Secys)" + NewLine;
}

}  // namespace velmo
