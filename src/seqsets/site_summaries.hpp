#pragma once
// Per-site summaries of the analysed sets and of the working alignment: the class of every site
// (0 invariable, 1 two variants one a singleton, 2 two variants both shared, 3 three, 4 four,
// 5 gap or missing data), its gene diversity (the number of the rows' gaps at class 5), and the
// mean number of differences between a set-1 and a set-2 sequence.
//
// A site already settled over a larger selection is not scanned again: class 0 there is class 0
// in every subset, and under gap rule 2 a gap anywhere excludes the site from every subset.
#include <cstdint>

#include "platform/array.hpp"

namespace velmo {

// Classes of sites 1 to the last site of `settled` over rows 1 to n of `matrix`: 0 where
// `settled` is 0; 5 where it is 5 and gap_rule is 2; otherwise the class over the rows. `out` is
// re-dimensioned to the sites of `settled`. No progress of its own.
void ClassifyRows(const SiteMatrix<char>& matrix, std::int32_t n, const Array1<std::int16_t>& settled,
                  std::int16_t gap_rule, Array1<std::int16_t>& out);
// Per-site value of rows 1 to n of `matrix` for the classes given (re-dimensions `out`).
void DiversityOfRows(const SiteMatrix<char>& matrix, std::int32_t n, const Array1<std::int16_t>& classes,
                     Array1<double>& out);
// The same into an array whose elements may be shared: they are written afresh, the copies that
// share them keep theirs.
inline void ClassifyRows(const SiteMatrix<char>& matrix, std::int32_t n, const Array1<std::int16_t>& settled,
                         std::int16_t gap_rule, SharedArray1<std::int16_t>& out) {
  ClassifyRows(matrix, n, settled, gap_rule, out.Rewrite());
}
inline void DiversityOfRows(const SiteMatrix<char>& matrix, std::int32_t n, const Array1<std::int16_t>& classes,
                            SharedArray1<double>& out) {
  DiversityOfRows(matrix, n, classes, out.Rewrite());
}

// SiteClassSet1 / SiteClassSet2 over Set1Matrix / Set2Matrix, settled by SiteClass. The gauge is
// raised from 0 to 10 % (set 1) or from 10 to 20 % (set 2).
void ClassifySitesSet1();
void ClassifySitesSet2();
// SiteDiversitySet1 / SiteDiversitySet2 from the set's classes; the gauge moves over 20 to 30 %
// (set 1) or 30 to 40 % (set 2), written whenever its value changes.
void ComputeSiteDiversitySet1();
void ComputeSiteDiversitySet2();
// SiteDivergence from the two sets and their classes: where neither set has class 5 and not both
// are 0, the share of differing (set-1, set-2) pairs; where both are 0, 1 for a fixed difference,
// else 0; 0 where either is 5 or either set has no rows. The gauge is raised from 40 to 50 %.
void ComputeSiteDivergenceBetweenSets();
// The summaries of both analysed sets in the order the two-set analyses need them: the classes of
// set 1 and set 2, their diversities, then the divergence between them (gauge 0 to 50 %).
void SummarizeTwoSetSites();

}  // namespace velmo
