/*
 * Sorts 1-based arrays by first ranking (value, position) pairs, so every entry point works from
 * one list of original positions. The index builders store that list as it is, while the in-place
 * sorts use it to move the values and to record its inverse.
 */
#include "stats/index_sort.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/error.hpp"

namespace velmo {
namespace {

long CountOf(double n, long available) {
  // Written as a negation so that a NaN count fails too; the cast below then sees only whole
  // numbers from 0 to the array's upper bound.
  if (!(n >= 0) || n != std::floor(n) || n > static_cast<double>(available)) RaiseError(kErrSubscript);
  return static_cast<long>(n);
}

// Positions 1..n in ascending order of value: an O(n log n) sort of (value, position) pairs.
std::vector<std::uint32_t> AscendingPositions(long n, const double* values) {
  struct Entry {
    double value;
    std::uint32_t position;
  };
  std::vector<Entry> entries(static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i) entries[static_cast<std::size_t>(i)] = {values[i + 1], static_cast<std::uint32_t>(i + 1)};
  std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
    // These two NaN tests keep the ordering strict and weak, which std::sort requires; a bare <
    // would make NaN equivalent to every number.
    if (std::isnan(x.value)) return false;
    return std::isnan(y.value) || x.value < y.value;
  });
  std::vector<std::uint32_t> positions(static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i) positions[static_cast<std::size_t>(i)] = entries[static_cast<std::size_t>(i)].position;
  return positions;
}

}  // namespace

void BuildHeapSortIndexReal(double n, const Array1<double>& values, Array1<double>& index) {
  const long count = CountOf(n, values.Upper());
  if (index.Upper() < count) index.ReDim(count);
  const std::vector<std::uint32_t> positions = AscendingPositions(count, values.data());
  for (long k = 1; k <= count; ++k) index[k] = positions[static_cast<std::size_t>(k - 1)];
}

void SortSampleWithIndex(double n, const Array1<double>& values, Array1<double>& index) {
  BuildHeapSortIndexReal(n, values, index);
}

void SortRealArrayAscending(double m, Array1<double>& values, Array1<double>& places) {
  const long count = CountOf(m, values.Upper());
  // Checked before the first write, so a short array leaves the values unsorted but intact.
  if (places.Upper() < count) RaiseError(kErrSubscript);
  const std::vector<std::uint32_t> positions = AscendingPositions(count, values.data());
  // Writing v[k] can overwrite a value still to be moved, hence the copy; it includes element 0 so
  // positions index it directly.
  const std::vector<double> copy(values.data(), values.data() + count + 1);
  double* v = values.data();
  double* pl = places.data();
  for (long k = 1; k <= count; ++k) {
    const std::uint32_t from = positions[static_cast<std::size_t>(k - 1)];
    v[k] = copy[from];
    // For 30, 10, 20 the positions are 2, 3, 1, and the places become 3, 1, 2.
    pl[from] = static_cast<double>(k);
  }
}

void SortPooledSample(double m, Array1<double>& values, Array1<double>& places) {
  SortRealArrayAscending(m, values, places);
}

}  // namespace velmo
