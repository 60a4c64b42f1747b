#pragma once
// Scans of a region of the analysed set 1: net sites with k and S, the folded site-frequency
// spectrum, the extra mutations of multi-state sites and the singleton nucleotides of a site.
// They read SiteClassSet1, SiteDiversitySet1 and Set1Matrix, which the set extraction fills.
#include <cstdint>

namespace velmo {

// The number of sites first..last whose class is not 5; leaves the sum of their diversities (k)
// in RegionDiversitySum and the number of them with a diversity above 0 (S) in
// RegionPolymorphicSites. An empty region (last = first - 1) gives 0; a region outside the set's
// arrays raises error 9.
[[nodiscard]] std::int32_t CountNetSitesAndDiversity(std::int32_t first, std::int32_t last);

// Recreates MismatchCounts with the indices 0..floor(n/2) (n = AnalysisSampleSize) and counts,
// per site of RegionStart..RegionEnd, the sites by the number of sequences outside the most
// frequent nucleotide (or that nucleotide's own count when the first exceeds n/2).
void ComputeFoldedSiteFrequencySpectrum();

// 2 x (four-variant sites) + (three-variant sites) over first..last: what those sites add to S.
// On an error it shows "Error computing Pi (Finite Sites Model)", sets AnalysisFailed, returns 0.
[[nodiscard]] std::int32_t CountExtraMutationsAtMultiStateSites(std::int32_t first, std::int32_t last);

// Among rows 1..rows of Set1Matrix at the site, the nucleotides carried by exactly one row. The
// carrier's row number goes to the output of that nucleotide (outputs in the order A, T, C, G);
// the other outputs are left as they were. Returns how many there are (0 to 4).
[[nodiscard]] std::int16_t CountSingletonNucleotidesInRows(std::int32_t site, std::int32_t rows, std::int16_t& a,
                                                           std::int16_t& t, std::int16_t& c, std::int16_t& g);
// The same over the AnalysisSampleSize rows of the computation.
[[nodiscard]] std::int16_t CountSingletonNucleotidesAtSite(std::int32_t site, std::int16_t& a, std::int16_t& t,
                                                           std::int16_t& c, std::int16_t& g);

}  // namespace velmo
