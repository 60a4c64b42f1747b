/*
 * Copies rows of text into the global arrays of set 1, turning zero-based rows and characters into
 * one-based (site, sequence) indices.
 */
#include "support/analysed_set_fixture.hpp"

#include "data/analysed_sets.hpp"
#include "data/run_state.hpp"

namespace velmo::test {

void LoadSet1(const std::vector<std::string>& rows, const std::vector<std::int16_t>& classes) {
  const long n = static_cast<long>(rows.size());
  // The first row sets the width, so no later row may be shorter: "AC-" and "A--" give 3 sites and
  // 2 sequences.
  const long sites = rows.empty() ? 0 : static_cast<long>(rows[0].size());
  Set1Matrix.ReDim(sites, n);
  Set1Names.ReDim(n);
  for (long r = 1; r <= n; ++r) {
    Set1Names[r] = "seq" + std::to_string(r);
    for (long s = 1; s <= sites; ++s) Set1Matrix(s, r) = rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(s - 1)];
  }
  Set1SequenceCount = static_cast<std::int32_t>(n);
  AnalysisSampleSize = static_cast<std::int32_t>(n);
  SiteClassSet1.ReDim(sites);
  SiteDiversitySet1.ReDim(sites);
  for (long s = 1; s <= sites; ++s) {
    SiteClassSet1[s] = classes.empty() ? 0 : classes[static_cast<std::size_t>(s - 1)];
    // With those two rows and class 5 at site 3, its diversity becomes 2.
    if (SiteClassSet1[s] != 5) continue;
    int gaps = 0;
    for (long r = 1; r <= n; ++r) gaps += Set1Matrix(s, r) == '-';
    SiteDiversitySet1[s] = gaps;
  }
}

}  // namespace velmo::test
