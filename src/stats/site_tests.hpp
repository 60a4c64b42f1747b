#pragma once
// Per-site tests on the analysed set 1 (Set1Matrix) shared by the reports, the per-site codes of
// the shell and the data-file generators, and the one parsimony rule for sites with three or four
// nucleotides that the codon engine applies to the working alignment as well.
#include <array>
#include <cstdint>

#include "platform/array.hpp"

namespace velmo {

// Counts of A, C, G and T (in that order); other characters are not counted.
using NucleotideCounts = std::array<std::int32_t, 4>;
[[nodiscard]] NucleotideCounts CountNucleotidesAtSite(const SiteMatrix<char>& matrix, std::int32_t site,
                                                      std::int32_t rows);
// A site with three or four nucleotides is parsimony-informative when at least two of them occur
// at least twice: four present with fewer than three singletons, or three present with fewer than
// two. Fewer than three nucleotides present: not informative.
[[nodiscard]] bool IsMultiStateInformative(const NucleotideCounts& counts);

// Sites of RegionStart..RegionEnd of class 5 at which every set-1 row holds "-" or "?". Counted in
// 32 bits.
[[nodiscard]] std::int32_t CountAllMissingSitesInRegion();
// 1 when the site of Set1Matrix (rows 1 to Set1SequenceCount) is parsimony-informative by the
// rule above, else 0.
[[nodiscard]] std::int16_t IsParsimonyInformativeMultiVariantSite(std::int32_t site);
// 1 at once when slot is not 0; otherwise 1 when fewer than two of A, C, G, T occur in rows 1 to
// AnalysisSampleSize of Set1Matrix at the site (gaps and missing data ignored), else 0.
[[nodiscard]] std::int16_t IsSiteMonomorphic(std::int16_t slot, std::int32_t site);

}  // namespace velmo
