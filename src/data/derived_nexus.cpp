#include "data/derived_nexus.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/nexus_text.hpp"
#include "data/sequence_sets.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/large_block.hpp"
#include "platform/text_file.hpp"

namespace velmo {
namespace {

// Rows are laid out many at a time, up to about groupBytes of `rowBytes` each and never fewer
// than `step`, a multiple of `step` when more: rows straight from a site-major matrix go in whole
// runs down each column (kCellRunRows), row texts one by one (step 1).
std::int32_t RowsPerGroup(std::size_t groupBytes, std::size_t rowBytes, std::int32_t step) {
  const std::size_t s = static_cast<std::size_t>(step);
  const std::size_t fit = groupBytes / std::max<std::size_t>(rowBytes, 1);
  const std::size_t rows = std::max<std::size_t>(s, fit - fit % s);
  return static_cast<std::int32_t>(std::min<std::size_t>(rows, std::size_t{1} << 30));
}

// Row texts are turned row by row: a group small enough to stay in the processor's cache until it
// is written.
constexpr std::size_t kTextGroupBytes = std::size_t{256} << 10;

char FirstChar(const std::string& s, char fallback) { return s.empty() ? fallback : s.front(); }

DerivedCellRule IdentityRule() {
  DerivedCellRule r;
  for (int c = 0; c < 256; ++c) r.table[c] = static_cast<char>(c);
  return r;
}

// The labels "\t[j]\tnt_site", five to a line, laid out in the file's own buffer a few thousand
// at a time.
void WriteCharLabels(SafeFileWriter& file, const Array1<std::int32_t>& sites, std::int32_t nchar,
                     const std::string& lineEnd) {
  PutLineCopy(file, "CHARLABELS", lineEnd);
  // A label takes at most 7 characters and two numbers of at most 11.
  constexpr std::int32_t kLabelsAtATime = 5 * 1024;
  const std::size_t most = static_cast<std::size_t>(kLabelsAtATime) * (7 + 2 * 11) + kLabelsAtATime / 5 * lineEnd.size();
  LaidOutBytes laid(file);
  for (std::int32_t j0 = 1; j0 <= nchar; j0 += kLabelsAtATime) {
    char* const begin = laid.Take(most);
    char* p = begin;
    const auto put = [&p](std::string_view s) {
      std::memcpy(p, s.data(), s.size());
      p += s.size();
    };
    for (std::int32_t j = j0; j <= std::min(nchar, j0 + kLabelsAtATime - 1); ++j) {
      put("\t[");
      p = std::to_chars(p, p + 11, j).ptr;
      put("]\tnt_");
      p = std::to_chars(p, p + 11, sites[j]).ptr;
      if (j % 5 == 0 || j == nchar) put(lineEnd);
    }
    laid.Put(static_cast<std::size_t>(p - begin));
  }
  PutLineCopy(file, ";" + lineEnd, lineEnd);
}

}  // namespace

void DerivedCellRule::ApplyRows(const char* const* rows, std::size_t offset, std::int32_t count,
                                const char* reference, std::int32_t first_row, std::int32_t cells, char* out,
                                std::size_t stride) const noexcept {
  const CellSymbolRule rule(table, match);
  constexpr std::int32_t kRun = CellSymbolRule::kRun;
  if (cells < 1) return;
  if (cells < kRun) {
    // Short rows each through a run of 16, its places past the row's end left as they are.
    for (std::int32_t o = 0; o < count; ++o) {
      unsigned char run[kRun] = {}, keys[kRun] = {};
      std::memcpy(run, rows[o] + offset, static_cast<std::size_t>(cells));
      const bool matching = use_match && o != first_row;
      if (matching) std::memcpy(keys, reference + offset, static_cast<std::size_t>(cells));
      rule.Apply(run, matching ? keys : nullptr, run);
      std::memcpy(out + static_cast<std::size_t>(o) * stride, run, static_cast<std::size_t>(cells));
    }
    return;
  }
  // The rows lie apart in memory: a group of them is first copied a piece at a time, a few
  // instructions a row so that the reads of many rows are under way at once, then turned into
  // symbols along the piece.
  constexpr std::int32_t kGroupRows = 16, kPiece = 1024;
  alignas(64) unsigned char staged[kGroupRows][kPiece];
  for (std::int32_t o0 = 0; o0 < count; o0 += kGroupRows) {
    const std::int32_t n = std::min(kGroupRows, count - o0);
    for (std::int32_t p0 = 0; p0 < cells; p0 += kPiece) {
      // A last piece shorter than a run starts a run before the cells' end.
      const std::int32_t from = std::min(p0, cells - kRun), length = std::min(kPiece, cells - from);
      const std::size_t at = offset + static_cast<std::size_t>(from);
      // In runs of 16 too (a copy of any length costs a start of its own).
      for (std::int32_t o = 0; o < n; ++o)
        for (std::int32_t i = 0; i < length; i += kRun) {
          const std::int32_t j = std::min(i, length - kRun);
          std::memcpy(staged[o] + j, rows[o0 + o] + at + static_cast<std::size_t>(j), kRun);
        }
      const auto* const keys = reinterpret_cast<const unsigned char*>(reference + at);
      for (std::int32_t o = 0; o < n; ++o) {
        auto* const to = reinterpret_cast<unsigned char*>(out + static_cast<std::size_t>(o0 + o) * stride + static_cast<std::size_t>(from));
        rule.ApplyAlong(staged[o], use_match && o0 + o != first_row ? keys : nullptr, to, length);
      }
    }
  }
}

void DerivedCellRule::FillRows(const SiteMatrix<char>& m, const std::int32_t* sites, std::int32_t nsites,
                               const std::int32_t* rows, std::int32_t count, std::int32_t reference,
                               const char* blank, char* out, std::size_t stride, const CellLineBreaks& lines) const {
  if (count < 1 || nsites < 1) return;
  for (std::int32_t o = 0; o < count; ++o)
    if (rows[o] < 1 || rows[o] > m.Sequences() || (o > 0 && rows[o] <= rows[o - 1])) RaiseError(kErrSubscript);
  if (reference > m.Sequences()) RaiseError(kErrSubscript);
  // The reference's cell of each site, read once for the call.
  std::vector<char> references;
  if (use_match && reference >= 1) {
    references.resize(static_cast<std::size_t>(nsites));
    for (std::int32_t i = 0; i < nsites; ++i)
      references[static_cast<std::size_t>(i)] = blank != nullptr && blank[i] != 0 ? '-' : m.Site(sites[i])[reference];
  }
  const CellRowWalk walk{table, match, references.empty() ? nullptr : references.data(), reference, blank, lines};
  LayOutRowsDownColumns(m, sites, nsites, rows, count, walk, out, stride);
}

void ForEachRowAtSites(const SiteMatrix<char>& m, const std::int32_t* sites, std::int32_t count, std::int32_t first,
                       std::int32_t last, const std::function<void(std::int32_t, const char*)>& row,
                       std::size_t groupBytes) {
  if (first > last) return;
  const std::size_t width = static_cast<std::size_t>(std::max(count, 0));
  const std::int32_t group = std::min(RowsPerGroup(groupBytes, width, kCellRunRows), last - first + 1);
  // Every cell of a group is laid out before it is read: the buffer is not cleared.
  StagingBytes cells = TakeStagingBytes(static_cast<std::size_t>(group) * width + 1);
  const NexusCellSymbols stored = NexusCellSymbols::Stored('?');
  for (std::int32_t r0 = first; r0 <= last; r0 += group) {
    const std::int32_t r1 = r0 + std::min(last - r0, group - 1);
    if (width > 0) stored.FillRows(m, sites, count, r0, r1, cells.data(), width);
    for (std::int32_t r = r0; r <= r1; ++r) row(r, cells.data() + static_cast<std::size_t>(r - r0) * width);
  }
}

DerivedCellRule DerivedCellRule::Nexus(std::int16_t slot) {
  DerivedCellRule r = IdentityRule();
  r.table[static_cast<unsigned char>('-')] = FirstChar(FileGapChar[slot].str(), '-');
  r.table[static_cast<unsigned char>('?')] = FirstChar(FileMissingChar[slot].str(), '?');
  if (FileIsRna[slot] == 1) r.table[static_cast<unsigned char>('T')] = 'U';
  r.use_match = FileUseMatchChar[slot] == 1;
  r.match = FirstChar(FileMatchChar[slot].str(), '.');
  return r;
}

DerivedCellRule DerivedCellRule::Complement(std::int16_t slot) {
  DerivedCellRule r = Nexus(slot);
  r.table[static_cast<unsigned char>('A')] = FileIsRna[slot] == 1 ? 'U' : 'T';
  r.table[static_cast<unsigned char>('T')] = 'A';
  r.table[static_cast<unsigned char>('C')] = 'G';
  r.table[static_cast<unsigned char>('G')] = 'C';
  return r;
}

DerivedCellRule DerivedCellRule::Protein(std::int16_t slot, char missing, char gap, char match) {
  DerivedCellRule r = IdentityRule();
  r.table[static_cast<unsigned char>('-')] = gap;
  r.table[static_cast<unsigned char>('?')] = missing;
  r.use_match = FileUseMatchChar[slot] == 1;
  r.match = match;
  return r;
}

void WriteDerivedNexusHead(SafeFileWriter& file, const std::string& lineEnd, const std::vector<std::string>& comments,
                           bool extra_empty_line) {
  PutLineCopy(file, "#NEXUS", lineEnd);
  std::string block = "[File generated by Velmo " + std::string(kNexusProgramVersion) + ";     " + NexusDateText() + "]";
  for (const std::string& c : comments) block += lineEnd + c;
  block += lineEnd;
  if (extra_empty_line) block += lineEnd;
  PutLine(file, block, lineEnd);
}

void WriteDerivedNexusTaxaHeader(SafeFileWriter& file, std::int16_t slot, const std::vector<std::string>& names,
                                 std::int32_t ntax, std::int32_t nchar, const std::string& lineEnd,
                                 bool taxa_block) {
  const auto put = [&](const std::string& text) { PutLineCopy(file, text, lineEnd); };
  if (FileNexusLayout[slot] == 1 && !taxa_block) {
    put("BEGIN DATA;");
    put("DIMENSIONS NTAX=" + std::to_string(ntax) + " NCHAR=" + std::to_string(nchar) + ";");
    return;
  }
  put("BEGIN TAXA;");
  put("DIMENSIONS NTAX=" + std::to_string(ntax) + ";");
  put("TAXLABELS");
  for (std::int32_t r = 1; r <= ntax; ++r) put(names[static_cast<std::size_t>(r)] + (r == ntax ? ";" : ""));
  put("END;");
  put("");
  put("BEGIN CHARACTERS;");
  put("DIMENSIONS NCHAR=" + std::to_string(nchar) + ";");
}

void WriteDerivedNexusMatrix(SafeFileWriter& file, std::int16_t slot, std::int32_t ntax, std::int32_t nchar,
                             const std::vector<std::string>& names, const std::string& lineEnd,
                             const DerivedMatrix& derived, std::size_t groupBytes) {
  std::size_t width = 3;
  for (std::int32_t r = 1; r <= ntax; ++r) width = std::max(width, names[static_cast<std::size_t>(r)].size());
  const bool interleaved = FileInterleaved[slot] == 1 && FileBlockWidth[slot] < nchar && FileBlockWidth[slot] > 0;
  const bool blocks_apart = interleaved && !derived.single_block;
  const std::int32_t w = blocks_apart ? FileBlockWidth[slot] : nchar;
  PutLineCopy(file, derived.format ? derived.format(interleaved) : FormatNexusFormatCommand(slot, interleaved), lineEnd);
  if (derived.empty_line_after_format) PutLineCopy(file, "", lineEnd);
  if (derived.char_labels != nullptr) WriteCharLabels(file, *derived.char_labels, nchar, lineEnd);
  PutLineCopy(file, "MATRIX", lineEnd);
  const bool texts = derived.rows != nullptr || derived.row_block != nullptr;
  if (derived.rows != nullptr) {
    if (static_cast<std::int32_t>(derived.rows->size()) <= ntax) RaiseError(kErrSubscript);
    for (std::int32_t r = 1; r <= ntax; ++r)
      if (static_cast<std::int32_t>((*derived.rows)[static_cast<std::size_t>(r)].size()) < nchar) RaiseError(kErrSubscript);
  } else if (derived.row_block != nullptr) {
    if (derived.row_block->Count() < ntax || (ntax > 0 && derived.row_block->Width() < static_cast<std::size_t>(std::max(nchar, 0))))
      RaiseError(kErrSubscript);
  } else if (nchar > 0 && derived.sites == nullptr) {
    RaiseError(kErrSubscript);
  }
  const NexusCellSymbols symbols(slot);
  const SiteMatrix<char>& m = Set1Matrix;
  const std::size_t lead = width + 2;
  const DerivedCellRule& rule = derived.rule;
  const auto textOf = [&derived](std::int32_t r) -> const char* {
    return derived.rows != nullptr ? (*derived.rows)[static_cast<std::size_t>(r)].data() : derived.row_block->Row(r);
  };
  // The row texts of taxa 1..ntax.
  std::vector<const char*> rowTexts;
  if (texts) {
    rowTexts.resize(static_cast<std::size_t>(std::max(ntax, 0)));
    for (std::int32_t r = 1; r <= ntax; ++r) rowTexts[static_cast<std::size_t>(r - 1)] = textOf(r);
  }
  // Under a rule over the set-1 sites, the set row of each taxon; taxon 1's cells are the
  // reference of every group.
  std::vector<std::int32_t> ownRows;
  const std::int32_t* taxonRows = derived.taxon_rows;
  if (!texts && derived.rule_over_sites && taxonRows == nullptr) {
    ownRows.resize(static_cast<std::size_t>(std::max(ntax, 0)));
    for (std::int32_t r = 1; r <= ntax; ++r) ownRows[static_cast<std::size_t>(r - 1)] = r;
    taxonRows = ownRows.data();
  }
  // Row texts need no long runs down the matrix's columns: their groups stay in cache.
  if (texts) groupBytes = std::min(groupBytes, kTextGroupBytes);
  const std::int32_t step = texts ? 1 : kCellRunRows;

  // The matrix's lines are laid out in the file's own buffer, a group of rows or the rulers at a
  // time, so that the short blocks of an interleaved matrix and their rulers cost no write each.
  // Every byte written is laid out first, so nothing is cleared.
  LaidOutBytes laid(file);
  const auto append = [&](std::string_view text) {
    std::memcpy(laid.Take(text.size()), text.data(), text.size());
    laid.Put(text.size());
  };
  // The two ruler lines over columns first..last, with their line ends.
  const auto rulers = [&](std::int32_t first, std::int32_t last) {
    auto [numbers, marks] = FormatNexusRulerLines(static_cast<long>(width), first, last);
    numbers.append(lineEnd).append(marks).append(lineEnd);
    return numbers;
  };
  // Each taxon's name padded to the name column.
  std::string leads(lead * static_cast<std::size_t>(std::max(ntax, 0)), ' ');
  for (std::int32_t r = 1; r <= ntax; ++r) {
    const std::string& name = names[static_cast<std::size_t>(r)];
    std::memcpy(leads.data() + lead * static_cast<std::size_t>(r - 1), name.data(), name.size());
  }

  // The frame of rows r0..r1 in slots of slotLength bytes from `block`: each row's padded name,
  // room for `cells` symbols, the line end and `after`.
  const auto frameRows = [&](char* block, std::int32_t r0, std::int32_t r1, std::int32_t cells, std::size_t slotLength,
                             std::string_view after) {
    for (std::int32_t r = r0; r <= r1; ++r) {
      char* p = block + slotLength * static_cast<std::size_t>(r - r0);
      std::memcpy(p, leads.data() + lead * static_cast<std::size_t>(r - 1), lead);
      p += lead + static_cast<std::size_t>(cells);
      std::memcpy(p, lineEnd.data(), lineEnd.size());
      if (!after.empty()) std::memcpy(p + lineEnd.size(), after.data(), after.size());
    }
  };
  // Without row texts, the symbols of rows r0..r1 at `cells` columns from `from` (1-based) on,
  // straight from the matrix, row r's at out + (r - r0) * slotLength broken as `lines` says.
  const auto fillFromMatrix = [&](std::int32_t from, std::int32_t cells, std::int32_t r0, std::int32_t r1, char* out,
                                  std::size_t slotLength, const CellLineBreaks& lines) {
    if (!derived.rule_over_sites) {
      symbols.FillRows(m, derived.sites + (from - 1), cells, r0, r1, out, slotLength, lines);
      return;
    }
    // Under the rule.
    rule.FillRows(m, derived.sites + (from - 1), cells, taxonRows + (r0 - 1), r1 - r0 + 1, ntax >= 1 ? taxonRows[0] : 0,
                  derived.blank_sites != nullptr ? derived.blank_sites + (from - 1) : nullptr, out, slotLength, lines);
  };
  // Rows r0..r1 laid out as the file holds them: each row's slot of slotLength bytes is its
  // padded name, `cells` symbols of the columns from `from` (1-based) on, the line end and `after`
  // (the empty line between long rows), without the last row's `after` when it ends the matrix.
  const auto writeRows = [&](std::int32_t r0, std::int32_t r1, std::int32_t from, std::int32_t cells,
                             std::string_view after) {
    const std::size_t slotLength = lead + static_cast<std::size_t>(cells) + lineEnd.size() + after.size();
    const std::size_t bytes = slotLength * static_cast<std::size_t>(r1 - r0 + 1);
    char* const block = laid.Take(bytes);
    frameRows(block, r0, r1, cells, slotLength, after);
    if (cells > 0) {
      if (!texts) {
        fillFromMatrix(from, cells, r0, r1, block + lead, slotLength, {});
      } else {
        rule.ApplyRows(rowTexts.data() + (r0 - 1), static_cast<std::size_t>(from - 1), r1 - r0 + 1, rowTexts[0], 1 - r0, cells,
                       block + lead, slotLength);
      }
    }
    laid.Put(r1 == ntax ? bytes - after.size() : bytes);
  };

  if (!blocks_apart) {
    if (nchar < 1000) append(rulers(1, nchar));
    const std::string_view after = nchar > 150 ? std::string_view(lineEnd) : std::string_view();
    const std::size_t rowBytes = lead + static_cast<std::size_t>(nchar) + 2 * lineEnd.size();
    const std::int32_t group = RowsPerGroup(groupBytes, rowBytes, step);
    for (std::int32_t r0 = 1; r0 <= ntax; r0 += group) {
      const std::int32_t r1 = r0 + std::min(ntax - r0, group - 1);
      writeRows(r0, r1, 1, nchar, after);
      if (derived.gauge)
        for (std::int32_t r = r0; r <= r1; ++r) (void)RaiseGauge(static_cast<int>(100.0 * r / ntax));
    }
  } else {
    const std::int32_t blocks = (nchar + w - 1) / w;
    const std::size_t rowBytes = lead + static_cast<std::size_t>(w) + lineEnd.size();
    const std::int32_t group = RowsPerGroup(groupBytes, rowBytes, step);
    const auto blockDone = [&](std::int32_t b) {
      if (derived.gauge) (void)RaiseGauge(static_cast<int>(100.0 * std::min(nchar, w * (b + 1)) / nchar));
    };
    // Straight from the matrix with every row in one group, the full blocks before the last are
    // laid out several at a time, each row's cells of them in one walk down the columns: a block's
    // rows are its line of each row, the other rows and the next block's rulers between them.
    // Every full block is as long (its rulers too), so the lines lie a block apart.
    std::int32_t b = 0;
    if (!texts && group >= ntax && ntax >= 1 && blocks > 1) {
      const std::size_t rulerBytes = rulers(1, w).size();
      const std::size_t rowsBytes = static_cast<std::size_t>(ntax) * rowBytes;
      const std::size_t blockBytes = rulerBytes + rowsBytes + lineEnd.size();
      const std::int32_t together = static_cast<std::int32_t>(std::max<std::size_t>(SafeFileWriter::kRoomBytes / blockBytes, 1));
      const CellLineBreaks apart{static_cast<std::size_t>(w), 0, {}, blockBytes - static_cast<std::size_t>(w)};
      for (; b < blocks - 1; ) {
        const std::int32_t k = std::min(together, blocks - 1 - b);
        char* const base = laid.Take(blockBytes * static_cast<std::size_t>(k));
        for (std::int32_t j = 0; j < k; ++j) {
          char* const p = base + blockBytes * static_cast<std::size_t>(j);
          const std::string head = rulers(w * (b + j) + 1, w * (b + j + 1));
          std::memcpy(p, head.data(), rulerBytes);
          frameRows(p + rulerBytes, 1, ntax, w, rowBytes, {});
          std::memcpy(p + rulerBytes + rowsBytes, lineEnd.data(), lineEnd.size());
        }
        fillFromMatrix(w * b + 1, k * w, 1, ntax, base + rulerBytes + lead, rowBytes, apart);
        laid.Put(blockBytes * static_cast<std::size_t>(k));
        for (std::int32_t j = 0; j < k; ++j) blockDone(b + j);
        b += k;
      }
    }
    for (; b < blocks; ++b) {
      const std::int32_t first = w * b + 1;
      const std::int32_t last = std::min(nchar, w * (b + 1));
      append(rulers(first, last));
      for (std::int32_t r0 = 1; r0 <= ntax; r0 += group)
        writeRows(r0, r0 + std::min(ntax - r0, group - 1), first, last - first + 1, {});
      if (b + 1 < blocks) append(lineEnd);
      blockDone(b);
    }
  }
  PutLineCopy(file, ";", lineEnd);
  PutLineCopy(file, "END;", lineEnd);
  PutLineCopy(file, "", lineEnd);
}

void WriteDerivedNexusCodons(SafeFileWriter& file, std::int16_t slot, const std::string& lineEnd,
                             const std::vector<std::string>& positionLines) {
  PutLineCopy(file, "BEGIN CODONS; ", lineEnd);
  for (const std::string& line : positionLines) PutLineCopy(file, line, lineEnd);
  PutLineCopy(file, FormatNexusCodesetLine(FileGeneticCode[slot]), lineEnd);
  PutLineCopy(file, "END;", lineEnd);
  PutLineCopy(file, "", lineEnd);
}

void WriteDerivedNexusSets(SafeFileWriter& file, const std::string& lineEnd, const std::optional<std::string>& taxsets,
                           const std::optional<std::string>& charsets) {
  if (!taxsets && !charsets) return;
  PutLineCopy(file, "BEGIN SETS;", lineEnd);
  if (taxsets) PutLineCopy(file, *taxsets, lineEnd);
  if (charsets && !charsets->empty()) PutLineCopy(file, *charsets, lineEnd);
  PutLineCopy(file, "END;", lineEnd);
  PutLineCopy(file, "", lineEnd);
}

void WriteDerivedNexusProgramBlock(SafeFileWriter& file, std::int16_t slot, const std::string& lineEnd) {
  for (const std::string& line : FormatNexusProgramBlock(slot)) PutLineCopy(file, line, lineEnd);
}

}  // namespace velmo
