#include "export/row_groups.hpp"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

#include "data/data_model.hpp"
#include "data/nexus_text.hpp"
#include "platform/large_block.hpp"

namespace velmo {
namespace {

constexpr std::size_t kMostRowsInAGroup = 1024;

char* Put(char* to, std::string_view text) {
  if (!text.empty()) std::memcpy(to, text.data(), text.size());
  return to + text.size();
}

}  // namespace

void ForEachLinedRow(const NexusCellSymbols& symbols, const RowLines& lines,
                     const std::function<void(std::int32_t, char*, std::size_t)>& row, std::size_t groupBytes) {
  // Read through the const accessors: the working alignment shares its cells with the alignment
  // as read, and a write access would give it a copy of its own.
  const SiteMatrix<char>& matrix = SequenceMatrix;
  const std::int32_t ntax = NumSequences;
  const std::size_t nchar = static_cast<std::size_t>(std::max(NumSites, 0));
  // The row's bytes: the lead less its counted part, then the counted characters in lines.
  const std::size_t width = lines.width > 0 ? lines.width : std::max<std::size_t>(lines.phase + nchar, 1);
  const std::size_t phase = std::min(lines.phase, lines.lead);
  const std::size_t head = lines.lead - phase, counted = phase + nchar;
  const std::size_t full = counted / width, rest = counted % width;
  const std::size_t le = lines.lineEnd.size();
  const bool lastLine = rest > 0 || lines.lastLineAlways || !lines.tail.empty();
  const std::size_t rowBytes = head + counted + full * le + (lastLine ? lines.tail.size() + le : 0);
  const std::size_t slot = rowBytes + lines.after.size();
  // A group reads each site's run of its rows in whole cache lines, except the two at its ends,
  // which the groups before and after it read again: the more rows a group holds, the fewer of
  // those, up to the bytes a group may take.
  const std::int32_t group = static_cast<std::int32_t>(std::clamp<std::size_t>(groupBytes / std::max<std::size_t>(slot, 1), 1, kMostRowsInAGroup));
  const std::size_t bytes = slot * static_cast<std::size_t>(std::min(group, std::max(ntax, 1)));
  // Every byte of a group is laid out before it is written: the block is not cleared.
  StagingBytes rows = TakeStagingBytes(bytes);
  char* const block = rows.data();
  std::vector<std::int32_t> sites(nchar);
  std::iota(sites.begin(), sites.end(), 1);
  // What stays the same in every row, laid out once: the line ends, the tail and what follows.
  for (char* s = block; s < block + bytes; s += slot) {
    for (std::size_t k = 1; k <= full; ++k) Put(s + head + k * width + (k - 1) * le, lines.lineEnd);
    if (lastLine) Put(Put(s + head + counted + full * le, lines.tail), lines.lineEnd);
    Put(s + rowBytes, lines.after);
  }
  const CellLineBreaks breaks{width, phase, lines.lineEnd};
  // Row 1's cells, read once for every group.
  std::vector<char> references(nchar);
  if (ntax >= 1)
    for (std::size_t s = 0; s < nchar; ++s) references[s] = matrix.Site(static_cast<long>(s) + 1)[1];
  for (std::int32_t r0 = 1; r0 <= ntax; r0 += group) {
    const std::int32_t r1 = std::min(ntax, r0 + group - 1);
    if (nchar > 0)
      symbols.FillRows(matrix, sites.data(), static_cast<std::int32_t>(nchar), r0, r1, block + lines.lead,
                       slot, breaks, references.data());
    for (std::int32_t r = r0; r <= r1; ++r)
      row(r, block + static_cast<std::size_t>(r - r0) * slot, r == ntax ? rowBytes : slot);
  }
}

}  // namespace velmo
