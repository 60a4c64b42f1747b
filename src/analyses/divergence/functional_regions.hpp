#pragma once
// Polymorphism and Divergence in Functional Regions: the selected region cut by the coding map
// into its noncoding stretches (5' flank, introns, 3' flank) and coding segments (exons), one row
// per functional region and the rows of all coding sites ("Total Coding") and of the whole region
// ("TOTAL"), in two grids: diversity, theta and divergence (the grid window) and the sites and
// mutations behind them (the second grid window); then the report header with the coding map and
// the footnotes of the grids' marks.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/result_output.hpp"

namespace velmo {

// The path-note class (0, 1, 10, 11) of the last coding or summary row written.
extern std::int16_t RegionPathNoteClass;

// Row kinds.
inline constexpr std::int16_t kNoncodingStretchRow = 0;
inline constexpr std::int16_t kCodingSegmentRow = 1;
inline constexpr std::int16_t kWholeRegionRow = 2;
inline constexpr std::int16_t kAllCodingRow = 4;

// CodingSegments from the sites 0..lastSite: (0, 0) the count, (0, k) and (1, k) the first and last
// site of segment k. done becomes 1.
void ListCodingSegments(std::int16_t& done, std::int32_t lastSite);
// Places RegionStart and RegionEnd on the segments and stretches; returns the number of
// functional regions of the selected region.
std::int16_t FindRegionSegmentBounds(std::int32_t& startStretch, std::int32_t& startSegment, std::int32_t& endStretch,
                                     std::int32_t& endSegment);

// The two grids being filled.
struct FunctionalRegionGrids {
  ResultGrid values;  // the grid window
  ResultGrid counts;  // the second grid window
};
// Both grids laid out for n functional regions.
[[nodiscard]] FunctionalRegionGrids SetupFunctionalRegionsGrids(std::int16_t n);
// The name of a row, padded to 13 characters.
[[nodiscard]] std::string FunctionalRegionName(std::int16_t index, std::int16_t kind);
// Computes the row of first..last and writes it into row `row` of both grids.
void WriteFunctionalRegionRow(std::int32_t first, std::int32_t last, std::int16_t set, std::int16_t index,
                              std::int16_t kind, std::int32_t row, FunctionalRegionGrids& grids);
// Lays out the grids and writes every row; catches its own failures (AnalysisFailed). The grids
// are published when all rows are written.
void ComputeFunctionalRegionsPolymorphism();
// The report text (the header and the footnotes); clears UncorrectedDivergenceFlag.
[[nodiscard]] std::string FormatFunctionalRegionsHeader(const std::string& name1, const std::string& name2);
void WriteFunctionalRegionsHeader(std::int16_t set1, std::int16_t set2);
// The whole analysis and the dialog's run procedure.
void StartPolymorphismDivergenceFunctionalRegions();
void PolDivFunctRegions_NewOpt();

// Called inside the rows' loop and in the entry, so that tests can make a step fail.
extern std::function<void()> functional_regions_row_probe;
extern std::function<void()> functional_regions_start_probe;

}  // namespace velmo
