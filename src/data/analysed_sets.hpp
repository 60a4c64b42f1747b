#pragma once
// The analysed sets of a run: which sequence sets were chosen, their sequences (site, row) with
// names and counts, and the per-site summaries of sets 1 and 2. Rows are used from 1.
#include <cstdint>

#include "platform/array.hpp"
#include "platform/fixed_text.hpp"

namespace velmo {

// Below 1: all included sequences (set 1 only); k >= 1: set k of SequenceSets.
extern std::int16_t ChosenSet1;
extern std::int16_t ChosenSet2;
extern std::int16_t ChosenSet3;

extern SiteMatrix<char> Set1Matrix;
extern SiteMatrix<char> Set2Matrix;
extern SiteMatrix<char> Set3Matrix;
extern Array1<FixedText20> Set1Names;
extern Array1<FixedText20> Set2Names;
extern Array1<FixedText20> Set3Names;
extern std::int32_t Set1SequenceCount;
extern std::int32_t Set2SequenceCount;
extern std::int32_t Set3SequenceCount;

// Site classes (0 to 5) and per-site values of sets 1 and 2: the gene diversity at classes 1 to 4,
// 0 at class 0, the number of the set's gaps at class 5.
extern SharedArray1<std::int16_t> SiteClassSet1;
extern SharedArray1<std::int16_t> SiteClassSet2;
extern SharedArray1<double> SiteDiversitySet1;
extern SharedArray1<double> SiteDiversitySet2;
// Per site: the mean number of differences between a set-1 and a set-2 sequence.
extern Array1<double> SiteDivergence;

// The site screening of the analyses that keep sites with gaps or missing data: per file sequence,
// 1 for a sequence of the analysed set (or of the included populations); per site (0 to
// NumSites), 1 for a site that takes part.
extern Array1<std::int16_t> MarkedSequences;
extern Array1<std::int16_t> GapScreenSiteFlags;

}  // namespace velmo
