#pragma once
// Test fixture: fills the analysed set 1 from rows of text (one row per sequence, one character
// per site) and, when given, its site classes.
#include <cstdint>
#include <string>
#include <vector>

namespace velmo::test {

// Set1Matrix, Set1SequenceCount, AnalysisSampleSize and Set1Names ("seq1", ...) from the rows;
// SiteClassSet1 from `classes` (site 1 first) or all 0; SiteDiversitySet1 holds the number of "-"
// of the set at class-5 sites.
void LoadSet1(const std::vector<std::string>& rows, const std::vector<std::int16_t>& classes = {});

}  // namespace velmo::test
