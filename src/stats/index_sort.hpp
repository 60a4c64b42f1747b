#pragma once
// The index sort of doubles shared by the Mann-Whitney test and the gene-flow ranking, under the
// names each of them uses. Arrays are indexed from 1; the counts are doubles holding whole
// numbers. The order left among equal values is unspecified (the callers only rank values, and
// equal values always get equal ranks). NaN values sort after every number.
#include "platform/array.hpp"

namespace velmo {

// Fills index(1..n) with positions of `values` so that values(index(1)) <= ... <= values(index(n));
// `values` is not changed. The index is re-dimensioned when it is shorter than n.
void BuildHeapSortIndexReal(double n, const Array1<double>& values, Array1<double>& index);
void SortSampleWithIndex(double n, const Array1<double>& values, Array1<double>& index);

// Sorts values(1..m) ascending in place and sets places(p), for each position p of the unsorted
// input, to the place that value takes in the sorted order. `places` must hold m entries (error 9).
void SortRealArrayAscending(double m, Array1<double>& values, Array1<double>& places);
void SortPooledSample(double m, Array1<double>& values, Array1<double>& places);

}  // namespace velmo
