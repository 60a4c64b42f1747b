#pragma once
// Blocks that several reports print: the protein-coding and noncoding runs of the selected
// region, the mutations of the region by change class for the theta estimates, and the
// stop-codon warning with its three-line note.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velmo {

// The display name of the open file's genetic code (0, not set, is the first row of the names,
// which repeats the standard code).
[[nodiscard]] std::string GeneticCodeDisplayName();
// The protein-coding and noncoding runs of RegionStart..RegionEnd, one line each.
[[nodiscard]] std::string FormatCodingRegionList();
// The same over several site ranges (inclusive), counted together; a run never joins two ranges.
[[nodiscard]] std::string FormatCodingRegionList(const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges);
// The same lists appended to a report in place (a long list is not copied once more).
void AppendCodingRegionList(std::string& t);
void AppendCodingRegionList(std::string& t, const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges);

// Mode 1: the synonymous mutations of set 1 over the region (returned), the nonsynonymous ones
// (`second`) and whether a complex codon is present; mode 2: the mutations at noncoding positions.
float CountRegionMutationsByClass(std::int16_t mode, std::int16_t& complex_found, float& second);

// The stop-codon warning box, and the three-line note the reports append after it; its second and
// third lines start after `indent` blanks.
void ShowStopCodonWarning();
[[nodiscard]] std::string StopCodonNote(int indent = 2);

}  // namespace velmo
