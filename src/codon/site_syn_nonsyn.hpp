#pragma once
// Per-site synonymous, nonsynonymous and silent sites and mean pairwise differences of one or two
// analysed sets, for the analyses that sum them over regions, windows and loci.
//
// SiteSynNonsynCounts (site, column 0..3):
//   0 synonymous sites: the mean over the analysed sequences of the silent fraction of the codon
//     position; 1 nonsynonymous sites: the mean of 1 minus it; both -1 at every site of a codon
//     with a gap or missing character in an analysed set, 0 elsewhere;
//   2 silent sites: column 0, plus 1 at a noncoding site (-5 there with a gap or missing data);
//   3 1 at the sites of a codon read as a stop codon by an analysed sequence.
// SiteSynNonsynDifferences (site, column 0..2, or 0..5 with two sets):
//   0, 1 synonymous and nonsynonymous differences within set 1 per pair of its sequences;
//   2 silent: column 0 plus SiteDiversitySet1 at noncoding sites free of missing data;
//   3, 4, 5 the same between set 1 and set 2 per (set-1, set-2) pair, 5 with SiteDivergence.
// Every cell is formed in double precision from the counts of the codons of the set and rounded
// once to single precision.
//
// The mode: AnalysisOptionB modulo 10 equal to 1 is set 1 alone, 0 two sets.
#include <cstdint>

#include "platform/array.hpp"

namespace velmo {

extern SiteMatrix<float> SiteSynNonsynCounts;
extern SiteMatrix<float> SiteSynNonsynDifferences;
// The number of set-2 sequences the two-set preparation uses (0 with set 1 alone).
extern std::int32_t Set2SampleSize;

// Both arrays over sites 1 to AnalysisNumSites, for set 1 and (two-set mode) set 2. Expects the
// sets extracted and classified, SiteDiversitySet1 and SiteDivergence computed and the file's
// genetic code current with its degeneracy table. A failure shows "Error computing the number of
// Synonymous sites in M3b" (or "... Synonymous Changes in M3b" for the differences) and sets
// AnalysisFailed; the remaining steps still run. Sets UncorrectedDivergenceFlag to 0 first and
// DivergenceGeneticCode and GeneticCodeSnapshot to the file's code last.
void PreparePairwiseSynNonsynArraysTwoSets();
// Columns 0 and 1 of the differences within set 1 over RegionStart..RegionEnd; the counts stay
// zero. Errors reach the caller.
void PreparePairwiseSynNonsynArraysOneSet();

}  // namespace velmo
