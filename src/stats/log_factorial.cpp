#include "stats/log_factorial.hpp"

#include <algorithm>
#include <cmath>
#include <new>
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
  if (n < 0) RaiseError(kErrSubscript);
  // The running sums stop at the distributions' bound; a larger table (Fisher's exact test of
  // large totals) continues the same additions in its own storage. An allocation that fails is
  // the runtime's out-of-memory error, and the old table stays.
  const std::int32_t shared = std::min(n, kMaxLogFactorialIndex);
  const std::vector<double>& sums = SumsUpTo(shared);
  std::vector<double> table;
  try {
    table.reserve(static_cast<std::size_t>(n) + 1);
  } catch (const std::bad_alloc&) {
    RaiseError(kErrOutOfMemory);
  }
  table.assign(sums.begin(), sums.begin() + shared + 1);
  for (long i = static_cast<long>(shared) + 1; i <= n; ++i) table.push_back(std::log(static_cast<double>(i)) + table.back());
  g_table.swap(table);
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

const double* LogFactorialSumsThrough(std::int32_t n) {
  CheckLogFactorialIndex(n);
  return SumsUpTo(n).data();
}

}  // namespace velmo
