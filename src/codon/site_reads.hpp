#pragma once
// Reading the per-site arrays in the scans that sum or mark them over a range of sites. A scan is
// written once, as a template on the arrays it reads, and runs in one of two forms: when the
// whole range lies inside every array the scan may touch, on plain pointers to the cells (one
// check for the range instead of one per cell); otherwise on the arrays themselves, whose checked
// accessors raise the subscript error at the first site outside, exactly where the scan has
// always stopped.
#include <cstdint>

#include "platform/array.hpp"

namespace velmo {

// The cells of an Array1 in place, indexed as the array is.
template <class T>
struct InPlaceArray {
  T* cells;
  T& operator[](long i) const { return cells[i]; }
};

// The cells of a SiteMatrix in place, indexed (site, column) as the matrix is.
template <class T>
struct InPlaceMatrix {
  const T* cells;
  long stride;
  const T& operator()(long site, long column) const { return cells[site * stride + column]; }
};

// True when first..last is a non-empty range inside the array, or inside the matrix with its
// columns 0..column.
template <class T>
[[nodiscard]] bool RangeInside(const Array1<T>& a, std::int32_t first, std::int32_t last) {
  return first >= 0 && first <= last && last <= a.Upper();
}
template <class T>
[[nodiscard]] bool RangeInside(const SiteMatrix<T>& m, std::int32_t first, std::int32_t last, long column) {
  return first >= 0 && first <= last && last <= m.Sites() && column >= 0 && column <= m.Sequences();
}

// The in-place views; only once RangeInside has held for the array.
template <class T>
[[nodiscard]] InPlaceArray<const T> InPlace(const Array1<T>& a) {
  return {a.data()};
}
template <class T>
[[nodiscard]] InPlaceArray<T> InPlaceWritable(Array1<T>& a) {
  return {a.data()};
}
template <class T>
[[nodiscard]] InPlaceMatrix<T> InPlace(const SiteMatrix<T>& m) {
  return {m.Site(0), m.Sequences() + 1};
}

}  // namespace velmo
