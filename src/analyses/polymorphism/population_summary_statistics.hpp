#pragma once
// The G+C content of the selected region of the analysed set 1 for the overview reports, and
// Tajima's D in the single precision those reports print.
#include <cstdint>

#include "analyses/polymorphism/tajima_test.hpp"
#include "platform/array.hpp"

namespace velmo {

// Per region site: its codon position 1 to 3, or 10 when noncoding; negated at a site with a gap
// or missing data in set 1; 0 outside the region.
extern Array1<std::int16_t> OverviewSiteMarks;
// 1 noncoding sites, 2 coding sites, 3 both (sites without gaps or missing data in set 1).
extern Array1<float> OverviewGCSiteCounts;
// The share of G and C among the nucleotides of those sites: 1 noncoding, 2 coding, 3 all.
extern Array1<float> OverviewGCContent;

// Fills the three arrays. The counts are exact (64-bit), the shares divided in double and stored
// in single precision.
void ComputeRegionGCContent();
void ClassifyOverviewSites();
void CountOverviewSiteClasses();
// How many set-1 sequences (1 to AnalysisSampleSize) have G or C at the site.
[[nodiscard]] float CountGCAtSiteAllSequences(std::int32_t site);
// AnalysisSampleSize when sequence 1 has G or C at the site, else 0.
[[nodiscard]] float CountGCAtMonomorphicSite(std::int32_t site);

// Tajima's D rounded to single precision; 0 when S is 0.
[[nodiscard]] double ComputeTajimaDValue(double k, std::int32_t s, const TajimaConstants& c);

}  // namespace velmo
