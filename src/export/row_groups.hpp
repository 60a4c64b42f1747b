#pragma once
// Whole rows of the included sequences laid out a group at a time across the site-major matrix,
// so that each site's column is read in long runs, not a cell at a time.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace velmo {

class NexusCellSymbols;

// Calls row(i, cells) for the sequences i = 1..NumSequences in order, cells holding the symbols
// of sites 1..NumSites; the rows are laid out in groups of at most groupBytes and 64 rows.
void ForEachSymbolRow(const NexusCellSymbols& symbols, const std::function<void(std::int32_t, const char*)>& row,
                      std::size_t groupBytes = std::size_t{64} << 20);

}  // namespace velmo
