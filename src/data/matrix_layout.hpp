#pragma once
// Lays out sequences collected one after the other (each a row of `sites` symbols) as the
// (site, sequence) alignment matrix, in tiles so that reads and writes both stay in cache.
#include <vector>

#include "platform/array.hpp"

namespace velmo {

// rows[q - 1] holds the sites 1.. of sequence q; the matrix becomes sites x rows.size().
void LayOutSequenceRows(const std::vector<const char*>& rows, long sites, SiteMatrix<char>& matrix);

}  // namespace velmo
