#pragma once
// Lays out sequences collected one after the other (each a row of `sites` symbols) as the
// (site, sequence) alignment matrix, in tiles so that reads and writes both stay in cache; and
// the zeroed row storage the readers collect such rows in.
#include <cstddef>
#include <vector>

#include "platform/array.hpp"
#include "platform/large_block.hpp"

namespace velmo {

// rows[q - 1] holds the sites 1.. of sequence q; the matrix becomes sites x rows.size().
void LayOutSequenceRows(const std::vector<const char*>& rows, long sites, SiteMatrix<char>& matrix);
// The same into a matrix already dimensioned: rows[r][k] becomes cell (first_site + k,
// first_sequence + r) for k from 0 to count - 1; the other cells are left as they are. The unused
// sequence 0 may be written too (first_sequence 0).
void LayOutSequenceRowsAt(const std::vector<const char*>& rows, long first_site, long count, SiteMatrix<char>& matrix,
                          long first_sequence = 1);

// Runs of `run` cells, each zeroed, handed out one after the other from shared blocks: collecting
// n rows costs n x run bytes and at most one partly used block (blocks grow from a few runs up to
// about 8 MB), with no copy when more rows come and no allocation per row. A run is zeroed when it
// is taken, so the part of the last block that no run took is never touched and, in a large
// block, takes no memory.
class CellRuns {
 public:
  explicit CellRuns(std::size_t run) : run_(run == 0 ? 1 : run) {}
  CellRuns(const CellRuns&) = delete;
  CellRuns& operator=(const CellRuns&) = delete;
  ~CellRuns();
  [[nodiscard]] char* Take();

 private:
  struct Block {
    char* cells;
    std::size_t bytes;
  };
  std::size_t run_;
  std::size_t used_ = 0;       // runs taken from the last block
  std::size_t per_block_ = 0;  // runs the last block holds
  std::vector<Block> blocks_;
};

}  // namespace velmo
