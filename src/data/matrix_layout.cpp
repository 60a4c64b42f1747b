#include "data/matrix_layout.hpp"

#include <algorithm>

namespace velmo {

void LayOutSequenceRows(const std::vector<const char*>& rows, long sites, SiteMatrix<char>& matrix) {
  const long n = static_cast<long>(rows.size());
  matrix.ReDim(sites, n);
  if (sites == 0 || n == 0) return;
  const std::size_t stride = static_cast<std::size_t>(n) + 1;
  char* base = matrix.Site(0);
  constexpr long kTile = 64;
  for (long q0 = 0; q0 < n; q0 += kTile) {
    const long q1 = std::min(n, q0 + kTile);
    for (long s0 = 0; s0 < sites; s0 += kTile) {
      const long s1 = std::min(sites, s0 + kTile);
      for (long q = q0; q < q1; ++q) {
        const char* row = rows[static_cast<std::size_t>(q)];
        for (long s = s0; s < s1; ++s)
          base[static_cast<std::size_t>(s + 1) * stride + static_cast<std::size_t>(q + 1)] = row[s];
      }
    }
  }
}

}  // namespace velmo
