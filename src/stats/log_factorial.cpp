#include "stats/log_factorial.hpp"

#include <cmath>
#include <vector>

#include "platform/error.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

// The table as its users see it (cleared by the program-wide reset).
std::vector<double> g_table;

// Running sums ln i! for 0..size-1, grown on demand and never shrunk: the build copies a prefix
// instead of recomputing logarithms, which the coalescent's repeated calls depend on for speed.
std::vector<double>& RunningSums() {
  static std::vector<double> sums{0.0, 0.0};
  return sums;
}

const std::vector<double>& SumsUpTo(std::int32_t n) {
  std::vector<double>& sums = RunningSums();
  if (static_cast<long>(sums.size()) <= n) {
    sums.reserve(static_cast<std::size_t>(n) + 1);
    for (long i = static_cast<long>(sums.size()); i <= n; ++i)
      sums.push_back(std::log(static_cast<double>(i)) + sums.back());
  }
  return sums;
}

const StateReset reset_table([] { g_table.clear(); });

}  // namespace

void CheckLogFactorialIndex(std::int32_t n) {
  if (n > kMaxLogFactorialIndex) RaiseError(kErrOverflow);
  if (n < 0) RaiseError(kErrSubscript);
}

void BuildLogFactorialTable(std::int32_t n) {
  CheckLogFactorialIndex(n);
  const std::vector<double>& sums = SumsUpTo(n);
  g_table.assign(sums.begin(), sums.begin() + n + 1);
}

long LogFactorialTableSize() noexcept { return static_cast<long>(g_table.size()); }

double LogFactorialTableElement(long i) {
  if (i < 0 || i >= static_cast<long>(g_table.size())) RaiseError(kErrSubscript);
  return g_table[static_cast<std::size_t>(i)];
}

const double* LogFactorialTableData() noexcept { return g_table.data(); }

double LogFactorial(std::int32_t i) {
  CheckLogFactorialIndex(i);
  return SumsUpTo(i)[static_cast<std::size_t>(i)];
}

}  // namespace velmo
