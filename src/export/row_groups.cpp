#include "export/row_groups.hpp"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "data/data_model.hpp"
#include "data/row_lines.hpp"

namespace velmo {
namespace {

char* Put(char* to, std::string_view text) {
  if (!text.empty()) std::memcpy(to, text.data(), text.size());
  return to + text.size();
}

}  // namespace

void ForEachLinedRow(const CellRule& rule, const RowLines& lines,
                     const std::function<void(std::int32_t, char*, std::size_t)>& row) {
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
  // A group's rows, what stays the same in every row laid out once: the line ends, the tail and
  // what follows.
  std::vector<char> group(slot * static_cast<std::size_t>(std::clamp(ntax, 1, kRowsAtATime)));
  for (char* s = group.data(); s < group.data() + group.size(); s += slot) {
    for (std::size_t k = 1; k <= full; ++k) Put(s + head + k * width + (k - 1) * le, lines.lineEnd);
    if (lastLine) Put(Put(s + head + counted + full * le, lines.tail), lines.lineEnd);
    Put(s + rowBytes, lines.after);
  }
  // Read through the const accessors: the working alignment shares its cells with the alignment
  // as read, and a write access would give it a copy of its own.
  const SiteMatrix<char>& matrix = SequenceMatrix;
  std::vector<std::int32_t> sites(nchar), rows(static_cast<std::size_t>(std::max(ntax, 0)));
  std::iota(sites.begin(), sites.end(), 1);
  std::iota(rows.begin(), rows.end(), 1);
  const MatrixCells cells{&matrix, sites.data(), nullptr, 1, &rule};
  const CellPlaces places{width, phase, le};
  for (std::int32_t r0 = 1; r0 <= ntax; r0 += kRowsAtATime) {
    const std::int32_t count = std::min(kRowsAtATime, ntax - r0 + 1);
    LayOutRows(cells, 0, static_cast<std::int32_t>(nchar), rows.data() + (r0 - 1), count, places, group.data() + lines.lead,
               slot);
    for (std::int32_t o = 0; o < count; ++o)
      row(r0 + o, group.data() + static_cast<std::size_t>(o) * slot, r0 + o == ntax ? rowBytes : slot);
  }
}

}  // namespace velmo
