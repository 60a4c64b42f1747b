#pragma once
// Nucleotide diversity of the analysed set 1 that keeps the sites with gaps or missing data:
// "Analysis in Pairwise Comparisons" (each pair compared over the sites where both have a
// nucleotide) and "Analysis at Individual Sites" (each site's gene diversity over its valid
// sequences, with its share of Watterson's theta). The first screens the region's sites (the
// screening of analyses/geneflow), the second reads that screening and frees it.
#include <cstdint>

namespace velmo {

// E: region sites dropped from every comparison because a sequence outside the analysed set has
// a gap or missing data there (gap rule 2); 0 under gap rule 1.
extern std::int32_t CompletelyExcludedSiteCount;

// What the pairwise part finds (exposed for the tests): the pairs counted P, the pairs that
// compared no site Z, the average sites analysed (over the counted pairs, L - E each), the
// average differences and Pi.
struct PairwiseDeletionResult {
  std::int64_t pairs = 0;
  std::int64_t empty_pairs = 0;
  double average_sites = 0;
  double average_differences = 0;
  double pi = 0;
};
extern PairwiseDeletionResult LastPairwiseDeletion;

// Replaces the text output with the header and the pairwise part. On a failure: its message,
// AnalysisFailed 1, nothing written; returns false.
bool ComputePiPairwiseDeletion();
// Appends the individual-site part; must follow a successful ComputePiPairwiseDeletion. On a
// failure: its message, AnalysisFailed 1, nothing written.
void ComputePiAtIndividualSites();
// The diversity of retained site r over its valid sequences (-1 when fewer than two), with its
// theta term 1/a1(m) and its segregating flag.
[[nodiscard]] double ComputeSitePairwiseDifferences(std::int32_t r, double& theta, std::int32_t& segregating);
// 1 when a marked file sequence (MarkedSequences) has "?" at the site; a gap does not count.
[[nodiscard]] std::int16_t IsSiteMissingInMarkedSequences(std::int32_t site);

}  // namespace velmo
