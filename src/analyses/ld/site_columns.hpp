#pragma once
// Two-variant sites of set 1 packed as bit columns: one bit per sequence (sequence q at bit q - 1
// of the column), set where the cell is the nucleotide the column marks. Every cell of a site of
// class 1 or 2 is one of its two nucleotides, so a column and its count say everything about the
// site, and the haplotypes of two sites follow from word-wise AND and popcounts.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/byte_words.hpp"

namespace velmo {

class SiteColumns {
 public:
  SiteColumns() = default;
  // `sites` columns of n sequences, every bit clear.
  SiteColumns(std::size_t sites, std::int32_t n)
      : words_((static_cast<std::size_t>(n) + 63) / 64), bits_(sites * words_, 0), marked_(sites, 0) {}

  // Column k marks the cells q = 1..n of `cells` (indexed from 1) that equal `nucleotide`.
  void Mark(std::size_t k, const char* cells, std::int32_t n, char nucleotide) {
    std::uint64_t* column = &bits_[k * words_];
    std::int32_t count = 0;
    for (std::int32_t q = 1; q <= n; ++q)
      if (cells[q] == nucleotide) {
        column[static_cast<std::size_t>(q - 1) / 64] |= std::uint64_t{1} << ((q - 1) % 64);
        ++count;
      }
    marked_[k] = count;
  }

  [[nodiscard]] std::size_t Words() const { return words_; }
  [[nodiscard]] std::size_t Size() const { return marked_.size(); }
  [[nodiscard]] const std::uint64_t* Column(std::size_t k) const { return &bits_[k * words_]; }
  // The number of marked cells of column k.
  [[nodiscard]] std::int32_t Marked(std::size_t k) const { return marked_[k]; }
  // The number of sequences marked in both column a and column b, for every b after a, into
  // both[b]: one row of pairs.
  void BothAfter(std::size_t a, std::int32_t* both) const {
    WithBitCounts([&]<BitCounts how>() {
      const std::uint64_t* x = Column(a);
      if (words_ == 1) {
        // Up to 64 sequences: a column is one word.
        const std::uint64_t x0 = x[0];
        const std::uint64_t* y = bits_.data();
        for (std::size_t b = a + 1; b < Size(); ++b) both[b] = static_cast<std::int32_t>(CountSetBitsBy<how>(x0 & y[b]));
        return;
      }
      for (std::size_t b = a + 1; b < Size(); ++b) both[b] = BothBy<how>(x, Column(b));
    });
  }

 private:
  template <BitCounts how>
  [[nodiscard]] std::int32_t BothBy(const std::uint64_t* x, const std::uint64_t* y) const {
    std::int32_t c = 0;
    for (std::size_t w = 0; w < words_; ++w) c += static_cast<std::int32_t>(CountSetBitsBy<how>(x[w] & y[w]));
    return c;
  }

  std::size_t words_ = 0;
  std::vector<std::uint64_t> bits_;
  std::vector<std::int32_t> marked_;
};

// The four-gamete test of two columns that leave sequence 1 unmarked (so that the gamete of two
// unmarked cells is always present): the three other gametes all occur.
[[nodiscard]] inline bool HasFourGametes(const std::uint64_t* x, const std::uint64_t* y, std::size_t words) {
  std::uint64_t only_x = 0, only_y = 0, both = 0;
  for (std::size_t w = 0; w < words; ++w) {
    only_x |= x[w] & ~y[w];
    only_y |= ~x[w] & y[w];
    both |= x[w] & y[w];
  }
  return only_x != 0 && only_y != 0 && both != 0;
}

}  // namespace velmo
