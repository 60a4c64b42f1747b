#include "export/row_groups.hpp"

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "data/data_model.hpp"
#include "data/nexus_text.hpp"

namespace velmo {

void ForEachSymbolRow(const NexusCellSymbols& symbols, const std::function<void(std::int32_t, const char*)>& row,
                      std::size_t groupBytes) {
  const std::int32_t ntax = NumSequences;
  const std::size_t nchar = static_cast<std::size_t>(std::max(NumSites, 0));
  std::vector<std::int32_t> sites(nchar);
  std::iota(sites.begin(), sites.end(), 1);
  // A group of 64 rows reads each cache line of a site's column once (its cells lie together); a
  // larger group only outgrows the processor's caches before its rows are written out.
  constexpr std::size_t kRowsThatFillALine = 64;
  const std::size_t fit = groupBytes / std::max<std::size_t>(nchar, 1);
  const std::int32_t group = static_cast<std::int32_t>(std::clamp<std::size_t>(fit, 1, kRowsThatFillALine));
  // Every cell of a group is laid out before it is read: the buffer is not cleared.
  const std::unique_ptr<char[]> cells(new char[static_cast<std::size_t>(std::min(group, std::max(ntax, 1))) * nchar + 1]);
  for (std::int32_t r0 = 1; r0 <= ntax; r0 += group) {
    const std::int32_t r1 = std::min(ntax, r0 + group - 1);
    if (nchar > 0)
      symbols.FillRows(SequenceMatrix, sites.data(), static_cast<std::int32_t>(nchar), r0, r1, cells.get(), nchar);
    for (std::int32_t r = r0; r <= r1; ++r) row(r, cells.get() + static_cast<std::size_t>(r - r0) * nchar);
  }
}

}  // namespace velmo
