#pragma once
// The site screening of the nucleotide diversity with pairwise deletion: which file sequences are
// the analysed ones (MarkedSequences), which region sites take part (GapScreenSiteFlags, both in
// data/analysed_sets.hpp), and the compact copy of the retained sites of set 1 with their classes.
#include <cstdint>
#include <vector>

#include "platform/array.hpp"

namespace velmo {

// Retained sites 1 to k (region order) by set-1 sequences 1 to Set1SequenceCount.
extern SiteMatrix<char> RetainedSiteMatrix;
// The SiteClassSet1 class of each retained site, 1 to k.
extern Array1<std::int16_t> RetainedSiteClass;

// MarkedSequences over 0 to FileNumSequences: 1 for the included sequences of the chosen set (every
// included sequence when ChosenSet1 is below 1).
void MarkSequencesOfUsedSet();
// The gene-flow screening. MarkedSequences over 0 to FileNumSequences: 1 for the included members
// of the sequence sets `sets` (the sets that became populations).
void MarkSequencesOfIncludedPopulations(const std::vector<std::int16_t>& sets);
// GapScreenSiteFlags := 1 at each region site of file class 5 where a sequence outside the marked
// ones has "-" or "?"; other flags are left as they are.
void MarkGapSitesOutsideMarkedSequences();

// Flags the region sites: invariable sites 0; a site of class 5 0 (and `dropped` + 1) when a file
// sequence outside the marked ones has "-" or "?" there; every other site 1. `dropped` is added
// to, never cleared. Expects GapScreenSiteFlags sized to NumSites.
void MarkSitesForPairwiseDeletion(std::int32_t& dropped);
// Copies the flagged region sites of Set1Matrix and their classes into the two arrays; `count`
// gives the number of flagged sites and returns the number copied.
void BuildPairwiseDeletionSiteMatrix(std::int32_t& count);

}  // namespace velmo
