#pragma once
// The haplotype data file: the analysed set 1 grouped into haplotypes over the region, the
// positions that represent them, the NEXUS file with one taxon per haplotype or the Roehl data
// file for the NETWORK program, and the haplotype report.
#include <cstdint>
#include <string>

#include "platform/array.hpp"

namespace velmo {

class SafeFileWriter;

// The generator's entry (gap option AnalysisOptionA, invariable sites AnalysisOptionB, file kind
// DialogArgument: 1 NEXUS, 2 Roehl).
void GenerateHaplotypeDataFile();
// Groups set 1 over first..last by the gap option into Generated.HaplotypeMembers; h out, Hd
// returned. An error shows "Error computing the Haplotype Diversity" and sets AnalysisFailed.
double SearchHaplotypes(std::int32_t first, std::int32_t last, std::int16_t gapOption, std::int16_t& h);
// Hd = (1 - sum p^2) n / (n - 1) from the member lists of Generated.HaplotypeMembers.
[[nodiscard]] double HaplotypeDiversityOfMembers(std::int32_t n);
// The columns of the haplotype files from the region and the two options.
void SelectHaplotypeFileSites();
// Whether the selection keeps a site of this class and gap count (n rows analysed).
[[nodiscard]] bool IsHaplotypeFileSite(std::int16_t siteClass, double gapCount, std::int32_t n,
                                       std::int16_t gapOption, std::int16_t invariable) noexcept;
void ReportHaplotypeDistribution(std::int16_t h, double hd);
void SelectSequencesForHaplotypeFile();
// The data-file numbers of haplotype k's members as a range list.
[[nodiscard]] std::string FormatHaplotypeMemberList(std::int16_t k);
// "   TaxSet name = haplotypes;" per sequence set with an analysed member, joined by separator.
[[nodiscard]] std::string BuildHaplotypeTaxSets(std::int16_t h, const std::string& separator);
// The haplotypes carried by set s's analysed members (rowMap: data-file number to row, 0 when not
// analysed), ascending, as a range list.
[[nodiscard]] std::string FormatPopulationHaplotypeList(std::int16_t h, std::int16_t set,
                                                        const Array1<std::int32_t>& rowMap);

void SaveHaplotypeDataFile(std::int16_t h);
void SaveRoehlDataFile(std::int16_t h);
// The whole NEXUS haplotype file and the whole Roehl file from the generator state.
void WriteHaplotypeNexusFile(SafeFileWriter& file, std::int16_t h);
void WriteRoehlDataFile(SafeFileWriter& file, std::int16_t h);

// The Roehl file's fields hold a frequency of three digits, a name "H_" and four digits and
// site numbers of six digits: what the haplotypes and columns would overflow, or "" when they fit.
[[nodiscard]] std::string RoehlLimitProblem(std::int16_t h);

}  // namespace velmo
