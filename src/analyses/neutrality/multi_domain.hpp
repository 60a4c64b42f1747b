#pragma once
// The multi-domain overview: the polymorphism of the analysed set 1 over the selected region,
// one grid row per domain (character set of DomainSets) and one for all domains together, with a
// whole-region summary in the text window and a text copy of the grid for printing and saving.
//
// A domain's statistics read only its sites inside RegionStart..RegionEnd (its "domain walk":
// the set's sites in order, skipping those below the region, stopping at the first beyond it).
#include <cstdint>
#include <string>

#include "platform/array.hpp"
#include "shell/result_output.hpp"

namespace velmo {

// Per site 1..NumSites: the codon position 1 to 3, or 10 when noncoding; negated where set 1 has
// a gap or missing data (class 5).
extern Array1<std::int16_t> DomainSiteMarks;
// The G+C content of the domain last computed (1 noncoding, 2 coding, 3 all sites) and the number
// of sites behind each.
extern Array1<float> DomainGCContent;
extern Array1<float> DomainGCSiteCounts;

// Fills DomainSiteMarks; once per run, after the extraction of set 1.
void ClassifyDomainSites();

// True when at least one site of the domain lies in the region; `first` and `last` are then the
// first and last of them. A domain without sites is not usable.
[[nodiscard]] bool IsDomainUsable(std::int16_t domain, std::int32_t& first, std::int32_t& last);
// "-" when the domain holds every site from first to last, else "..".
[[nodiscard]] std::string GetDomainRangeSeparator(std::int16_t domain, std::int32_t first, std::int32_t last);
// The domain's sites in the region; net sites (without gaps or missing data) and Eta through the
// outputs; RegionDiversitySum (k) and RegionPolymorphicSites (S) take the domain's values.
[[nodiscard]] std::int32_t CountDomainSites(std::int16_t domain, std::int32_t& net_sites, std::int32_t& eta);
// Singleton mutations of the domain (less the extra ones at sites of three or four variants when
// UseSegregatingSites is 1).
[[nodiscard]] std::int32_t CountDomainSingletons(std::int16_t domain);
// Fills DomainGCContent and DomainGCSiteCounts (exact counts, the shares divided in double).
void ComputeDomainGCContent(std::int16_t domain);
// Haplotype diversity of the domain's compared sites (classes 1 to 4 in the region), with h and
// its sampling variance. On an error: "Error computing the Haplotype Diversity in Domains",
// AnalysisFailed set, 0.
[[nodiscard]] double ComputeDomainHaplotypeDiversity(std::int16_t domain, std::int16_t& h, double& variance);

// The temporary domains: "Total" (sites 1 to NumSites, when DomainSets is empty; it stays),
// "Total_included" (the union of every set, appended) and the removal of the last set.
void AddTotalDomain();
void AddIncludedTotalDomain();
void RemoveIncludedTotalDomain();

// Tajima's D and Fu and Li's statistics in the grid: "0.0000", with a leading blank when that
// text has six characters.
[[nodiscard]] std::string FormatDomainStatistic(double value);

// The empty table of the overview: 29 columns with their headers, widths and alignments,
// MinGridRows + 1 rows, three fixed columns, both scroll bars, the window and grid heights.
[[nodiscard]] ResultGrid SetupDomainOverviewGrid();
// TextOutputTrailer := CR LF CR LF, then rows 0 to the last whose first cell is not empty, each
// cell followed by ColumnSeparator, each row by CR LF.
void CopyDomainGridToText(const ResultGrid& grid);

// The whole run after the extraction of set 1 (and AddTotalDomain when needed): the grid, the
// summary appended to the text window, the text copy. A failure shows "Error computing OVE in
// Domains." and sets AnalysisFailed; "Total_included" never outlives the run.
void ComputeDomainOverview();

}  // namespace velmo
