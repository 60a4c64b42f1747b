/*
 * Lays out the character matrix of a NEXUS file and sends it to a file writer the caller has
 * opened. WriteDerivedNexusMatrix writes the head, from FORMAT to MATRIX, and hands over to
 * WriteNexusMatrixRows, which can also be called alone once a head is written. That method builds
 * the rows in memory a group at a time, all of one length within a block, so names, cells and line
 * ends can be filled in separately. Names and taxa count from 1, column offsets from 0. The slot's
 * layout settings come from globals, which must be set beforehand.
 */
#include "data/nexus_matrix_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>
#include <string_view>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/nexus_text.hpp"
#include "data/row_lines.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/text_file.hpp"

namespace velmo {
namespace {

// The labels "\t[j]\tnt_site", five to a line.
void WriteCharLabels(SafeFileWriter& file, const Array1<std::int32_t>& sites, std::int32_t nchar,
                     const std::string& lineEnd) {
  PutLineCopy(file, "CHARLABELS", lineEnd);
  std::string text;
  char number[16];
  // Sixteen bytes hold every int32 value (at most 11 characters), so the conversion cannot run out
  // of room.
  const auto put = [&](std::int32_t value) { text.append(number, std::to_chars(number, number + sizeof number, value).ptr); };
  for (std::int32_t j = 1; j <= nchar; ++j) {
    text += "\t[";
    put(j);
    text += "]\tnt_";
    put(sites[j]);
    // With 7 sites the breaks fall after labels 5 and 7; with 10, after 5 and 10, without a second
    // break at the end.
    if (j % 5 == 0 || j == nchar) text += lineEnd;
    if (text.size() >= (std::size_t{1} << 16)) {
      file.Write(text);
      text.clear();
    }
  }
  file.Write(text);
  PutLineCopy(file, ";" + lineEnd, lineEnd);
}

}  // namespace

// Entry 0 of names is not looked at, so names needs ntax + 1 entries. The width counts bytes.
std::size_t NexusNameWidth(const std::vector<std::string>& names, std::int32_t ntax) {
  std::size_t width = 3;
  for (std::int32_t r = 1; r <= ntax; ++r) width = std::max(width, names[static_cast<std::size_t>(r)].size());
  return width;
}

// The name must not be longer than lead, or it would run into the cells.
void PutPaddedName(char* row, const std::string& name, std::size_t lead) noexcept {
  std::memset(row, ' ', lead);
  std::memcpy(row, name.data(), name.size());
}

bool NexusMatrixInterleaved(std::int16_t slot, std::int32_t nchar) noexcept {
  return FileInterleaved[slot] == 1 && FileBlockWidth[slot] > 0 && FileBlockWidth[slot] < nchar;
}

void WriteDerivedNexusMatrix(SafeFileWriter& file, std::int16_t slot, std::int32_t ntax, std::int32_t nchar,
                             const std::vector<std::string>& names, const std::string& lineEnd,
                             const NexusMatrixBlock& block) {
  const bool interleaved = NexusMatrixInterleaved(slot, nchar);
  PutLineCopy(file, block.format ? block.format(interleaved) : FormatNexusFormatCommand(slot, interleaved), lineEnd);
  if (block.empty_line_after_format) PutLineCopy(file, "", lineEnd);
  if (block.char_labels != nullptr) WriteCharLabels(file, *block.char_labels, nchar, lineEnd);
  PutLineCopy(file, "MATRIX", lineEnd);
  WriteNexusMatrixRows(file, ntax, nchar, names, lineEnd, block,
                       interleaved && !block.single_block ? FileBlockWidth[slot] : 0);
}

void WriteNexusMatrixRows(SafeFileWriter& file, std::int32_t ntax, std::int32_t nchar,
                          const std::vector<std::string>& names, const std::string& lineEnd,
                          const NexusMatrixBlock& block, std::int32_t blockWidth) {
  const std::vector<std::string>* const texts = block.rows;
  if (texts != nullptr) {
    // Entry 0 is unused, so 4 taxa need 5 entries. Checking here keeps the copying below within
    // each text.
    if (static_cast<std::int32_t>(texts->size()) <= ntax) RaiseError(kErrSubscript);
    for (std::int32_t r = 1; r <= ntax; ++r)
      if (static_cast<std::int32_t>((*texts)[static_cast<std::size_t>(r)].size()) < nchar) RaiseError(kErrSubscript);
  } else if (nchar > 0 && block.sites == nullptr) {
    RaiseError(kErrSubscript);
  }
  const std::size_t width = NexusNameWidth(names, ntax);
  const std::size_t lead = width + 2;
  // The matrix's row of each taxon.
  std::vector<std::int32_t> rows(static_cast<std::size_t>(std::max(ntax, 0)));
  if (block.taxon_rows != nullptr) std::copy(block.taxon_rows, block.taxon_rows + rows.size(), rows.begin());
  else std::iota(rows.begin(), rows.end(), 1);
  // With no taxa rows is empty, hence the guard on rows[0], the reference row.
  const MatrixCells cells{block.matrix != nullptr ? block.matrix : &Set1Matrix, block.sites, block.blank_sites,
                          ntax >= 1 ? rows[0] : 0, &block.rule};
  const bool apart = blockWidth > 0 && blockWidth < nchar;
  const std::int32_t w = apart ? blockWidth : nchar;
  // Rounds up: 130 columns in blocks of 60 give (130 + 59) / 60 = 3 blocks, of 60, 60 and 10. A
  // matrix of no columns takes the other branch, so w is not 0 in the division.
  const std::int32_t blocks = apart ? (nchar + w - 1) / w : 1;
  const std::string_view after = !apart && nchar > 150 ? std::string_view(lineEnd) : std::string_view();
  std::string head;
  std::vector<char> group;
  for (std::int32_t b = 0; b < blocks; ++b) {
    // The block's columns from `from` (0-based) on, after the empty line that ends the block
    // before and the rulers.
    const std::int32_t from = w * b, count = std::min(nchar, from + w) - from;
    head = b > 0 ? lineEnd : std::string();
    if (apart || nchar < 1000) {
      // The rulers take 1-based, inclusive columns: the third block of that example starts at
      // offset 120 and is ruled 121 to 130.
      const auto [numbers, marks] = FormatNexusRulerLines(static_cast<long>(width), from + 1, from + count);
      head.append(numbers).append(lineEnd).append(marks).append(lineEnd);
    }
    file.Write(head);
    // Each row of a group as the file has it: its padded name, the cells, the line end and what
    // follows it (but for the last row).
    const std::size_t slot = lead + static_cast<std::size_t>(count) + lineEnd.size() + after.size();
    for (std::int32_t r0 = 1; r0 <= ntax; r0 += kRowsAtATime) {
      const std::int32_t k = std::min(kRowsAtATime, ntax - r0 + 1);
      // The last group may be shorter; resizing keeps group.size() equal to the bytes to be
      // written.
      group.resize(slot * static_cast<std::size_t>(k));
      for (std::int32_t o = 0; o < k; ++o) {
        char* const row = group.data() + slot * static_cast<std::size_t>(o);
        PutPaddedName(row, names[static_cast<std::size_t>(r0 + o)], lead);
        std::memcpy(row + lead + static_cast<std::size_t>(count), lineEnd.data(), lineEnd.size());
        if (!after.empty()) std::memcpy(row + lead + static_cast<std::size_t>(count) + lineEnd.size(), after.data(), after.size());
        if (texts != nullptr) {
          const char* const text = (*texts)[static_cast<std::size_t>(r0 + o)].data() + from;
          const char* const reference = (*texts)[1].data() + from;
          for (std::int32_t i = 0; i < count; ++i) row[lead + static_cast<std::size_t>(i)] = block.rule.Symbol(text[i], reference[i], r0 + o == 1);
        }
      }
      // Fills only the cells: the first row's start at lead, and each further row's lie slot bytes
      // on.
      if (texts == nullptr) LayOutRows(cells, from, count, rows.data() + (r0 - 1), k, {}, group.data() + lead, slot);
      // The group that holds the last taxon drops its closing empty line, as such lines stand only
      // between rows.
      file.Write({group.data(), group.size() - (r0 + k - 1 == ntax ? after.size() : 0)});
      if (block.gauge && !apart)
        for (std::int32_t r = r0; r < r0 + k; ++r) (void)RaiseGauge(static_cast<int>(100.0 * r / ntax));
    }
    // Blocks are measured by columns done: after 120 of 130 the gauge stands at 92. The factor
    // 100.0 keeps the product out of integer arithmetic.
    if (block.gauge && apart) (void)RaiseGauge(static_cast<int>(100.0 * (from + count) / nchar));
  }
  PutLineCopy(file, ";", lineEnd);
  PutLineCopy(file, "END;", lineEnd);
  PutLineCopy(file, "", lineEnd);
}

}  // namespace velmo
