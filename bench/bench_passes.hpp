#pragma once
// Yardstick passes shared by the benchmarks that compare an analysis with one read of its data.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/run_state.hpp"

namespace velmo::bench {

// Every cell of both analysed set matrices read once, counted by its character.
inline std::array<long, 256> CountCellsOfBothSets() {
  std::array<long, 256> counts{};
  for (const SiteMatrix<char>* m : {&Set1Matrix, &Set2Matrix})
    for (long site = 1; site <= m->Sites(); ++site) {
      const char* c = m->Site(site);
      for (long q = 1; q <= m->Sequences(); ++q) ++counts[static_cast<unsigned char>(c[q])];
    }
  return counts;
}

// S and k of set 1 over all its sites, worked from the cells in one pass: per site the counts of
// A, C, G and T, the site segregating when two of them occur, its share of differing pairs added
// to k.
struct SegregatingAndDiversity {
  long segregating = 0;
  double diversity = 0;
};
inline SegregatingAndDiversity SegregatingSitesAndDiversityFromCells() {
  static constexpr std::array<std::uint8_t, 256> kIndex = [] {
    std::array<std::uint8_t, 256> t{};
    t.fill(4);
    t['A'] = 0;
    t['C'] = 1;
    t['G'] = 2;
    t['T'] = 3;
    return t;
  }();
  const SiteMatrix<char>& m = Set1Matrix;
  const long n = Set1SequenceCount;
  const double pairs = static_cast<double>(n) * static_cast<double>(n - 1) / 2;
  SegregatingAndDiversity r;
  for (long site = 1; site <= m.Sites(); ++site) {
    long counts[5] = {};
    const char* c = m.Site(site);
    for (long q = 1; q <= n; ++q) ++counts[kIndex[static_cast<unsigned char>(c[q])]];
    double same = 0;
    int kinds = 0;
    for (int b = 0; b < 4; ++b) {
      same += static_cast<double>(counts[b]) * static_cast<double>(counts[b] - 1) / 2;
      kinds += counts[b] > 0 ? 1 : 0;
    }
    r.segregating += kinds > 1 ? 1 : 0;
    r.diversity += (pairs - same) / pairs;
  }
  return r;
}

// Every pair of two-variant sites (classes 1 and 2) of set 1's region through the four-gamete
// test, counted: the columns packed one bit a sequence (set where the cell differs from sequence
// 1's), then the test word by word on every pair.
inline long long AllPairsFourGameteCount() {
  const std::int32_t n = Set1SequenceCount;
  const std::size_t words = (static_cast<std::size_t>(n) + 63) / 64;
  std::vector<std::uint64_t> bits;
  std::size_t count = 0;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    if (SiteClassSet1(s) != 1 && SiteClassSet1(s) != 2) continue;
    bits.resize(bits.size() + words, 0);
    const char* c = Set1Matrix.Site(s);
    for (std::int32_t q = 2; q <= n; ++q)
      if (c[q] != c[1]) bits[count * words + static_cast<std::size_t>(q - 1) / 64] |= std::uint64_t{1} << ((q - 1) % 64);
    ++count;
  }
  long long incompatible = 0;
  for (std::size_t i = 0; i + 1 < count; ++i)
    for (std::size_t j = i + 1; j < count; ++j) {
      std::uint64_t f1 = 0, f2 = 0, f3 = 0;
      for (std::size_t k = 0; k < words; ++k) {
        const std::uint64_t x = bits[i * words + k], y = bits[j * words + k];
        f1 |= x & ~y;
        f2 |= ~x & y;
        f3 |= x & y;
      }
      incompatible += f1 != 0 && f2 != 0 && f3 != 0;
    }
  return incompatible;
}

}  // namespace velmo::bench
