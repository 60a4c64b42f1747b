// The critical values of U are generated when the program is compiled, from the exact null
// distribution counted in 64-bit integers (C(40, 20) does not fit in 32 bits, and a tail in
// floating point could misplace the entries whose tail equals the level exactly).
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/error.hpp"
#include "stats/significance_tables.hpp"

namespace velmo {
namespace {

constexpr int kMaxSize = 20;
constexpr int kMaxU = kMaxSize * kMaxSize;
constexpr int kNoLevel = 1000;
// One-tailed levels in thousandths: 0.05, 0.025, 0.005, 0.001.
constexpr std::array<std::uint64_t, 4> kLevelPerMille{50, 25, 5, 1};

using Table = std::array<std::array<std::array<std::int16_t, 4>, kMaxSize + 1>, kMaxSize + 1>;

constexpr Table BuildTable() {
  // counts[n][u] for the current m, from N(m, n, u) = N(m - 1, n, u - n) + N(m, n - 1, u).
  using Row = std::array<std::uint64_t, kMaxU + 1>;
  std::array<Row, kMaxSize + 1> previous{}, current{};
  Table table{};
  for (int n = 0; n <= kMaxSize; ++n) previous[n][0] = 1;  // m = 0: one order, U = 0
  for (int m = 1; m <= kMaxSize; ++m) {
    current = {};
    current[0][0] = 1;  // n = 0
    for (int n = 1; n <= kMaxSize; ++n)
      for (int u = 0; u <= m * n; ++u)
        current[n][u] = (u >= n ? previous[n][u - n] : 0) + current[n - 1][u];
    for (int n = 2; n <= m; ++n) {
      std::uint64_t orders = 0;
      for (int u = 0; u <= m * n; ++u) orders += current[n][u];
      for (int level = 0; level < 4; ++level) {
        std::int16_t entry = kNoLevel;
        std::uint64_t tail = 0;  // S(m, n, u), summed from the top
        for (int u = m * n; u >= 0; --u) {
          tail += current[n][u];
          if (1000 * tail <= kLevelPerMille[level] * orders)
            entry = static_cast<std::int16_t>(u);
          else
            break;
        }
        table[m][n][level] = entry;
      }
    }
    previous = current;
  }
  return table;
}

constexpr Table kMannWhitneyUCriticalTable = BuildTable();

}  // namespace

std::int16_t MannWhitneyUCriticalValue(int m, int n, int level) {
  if (m < 3 || m > kMaxSize || n < 2 || n > m || level < 0 || level > 3) RaiseError(kErrSubscript);
  return kMannWhitneyUCriticalTable[m][n][level];
}

std::string MarkMannWhitneyUSignificance(std::int16_t size1, std::int16_t size2, double u) {
  const int m = size1 >= size2 ? size1 : size2;
  const int n = size1 >= size2 ? size2 : size1;
  static const char* const kMarks[4] = {"#", "*", "**", "***"};
  for (int level = 3; level >= 0; --level)
    if (u >= static_cast<double>(MannWhitneyUCriticalValue(m, n, level))) return kMarks[level];
  return "ns";
}

}  // namespace velmo
