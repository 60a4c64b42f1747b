#pragma once
// Fills the set-1 working arrays from rows of text (one row per sequence, one character per
// site), with the site classes and per-site diversities worked out here by the plain rules.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/run_state.hpp"

namespace velmo::test {

inline std::int16_t ClassOfColumn(const std::map<char, int>& counts, bool gap) {
  if (gap) return 5;
  if (counts.size() <= 1) return 0;
  if (counts.size() == 2) {
    for (const auto& [ch, c] : counts)
      if (c == 1) return 1;
    return 2;
  }
  return static_cast<std::int16_t>(counts.size());
}

inline void LoadSet1(const std::vector<std::string>& rows) {
  const long n = static_cast<long>(rows.size());
  const long sites = n ? static_cast<long>(rows[0].size()) : 0;
  Set1SequenceCount = static_cast<std::int32_t>(n);
  AnalysisSampleSize = static_cast<std::int32_t>(n);
  Set1Matrix.ReDim(sites, n);
  SiteClassSet1.ReDim(sites);
  SiteDiversitySet1.ReDim(sites);
  for (long s = 1; s <= sites; ++s) {
    std::map<char, int> counts;
    int gaps = 0;
    bool missing = false;
    for (long q = 1; q <= n; ++q) {
      const char ch = rows[static_cast<std::size_t>(q - 1)][static_cast<std::size_t>(s - 1)];
      Set1Matrix(s, q) = ch;
      if (ch == '-') ++gaps;
      if (ch == '-' || ch == '?') missing = true;
      else ++counts[ch];
    }
    SiteClassSet1[s] = ClassOfColumn(counts, missing);
    if (missing) {
      SiteDiversitySet1[s] = gaps;
    } else if (SiteClassSet1[s] > 0) {
      double sum = 0;
      for (const auto& [ch, c] : counts) sum += (static_cast<double>(c) / n) * (static_cast<double>(c) / n);
      SiteDiversitySet1[s] = static_cast<double>(n) / (n - 1) * (1 - sum);
    }
  }
}

// Six sequences, fourteen sites, every class:
//   site  1 2 3 4 5 6 7 8 9 10 11 12 13 14
//   class 0 1 2 3 4 5 5 5 0  2  1  0  2  0
// Sequences 5 and 6 agree at every site of classes 1 to 4 and differ only at site 8 (class 5).
// At site 7 (class 5) sequence 2 alone carries G, a singleton that must not count.
inline const std::vector<std::string>& SixByFourteen() {
  static const std::vector<std::string> rows = {
      "ACAAAAA?GATTAC",  // 1
      "AAACCAGAGTCTAC",  // 2
      "AACGGAAAGACTGC",  // 3
      "AACATAAAGTCTGC",  // 4
      "AACAAA-AGTCTGC",  // 5
      "AACAA-ATGTCTGC",  // 6
  };
  return rows;
}

}  // namespace velmo::test
