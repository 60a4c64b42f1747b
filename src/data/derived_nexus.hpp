#pragma once
// The frame every derived NEXUS file shares (the files made from the analysed set 1: kept
// positions, polymorphic sites, haplotypes, protein translation, reverse complement, joined data
// files): the head with its comment block, the TAXA and CHARACTERS (or DATA) header, the matrix
// block, the CODONS block, the SETS block and the program's block. Each kind passes its own
// comments, rows and cell rule; the bytes follow the file slot's settings and line end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/nexus_text.hpp"
#include "platform/array.hpp"

namespace velmo {

class SafeFileWriter;

// The symbols of the cells of a written matrix: a table for every byte, and the match symbol for a
// later row's cell equal to row 1's (never for a cell that the table turns into the gap or missing
// symbol, since those are tested first).
struct DerivedCellRule {
  char table[256];
  char match = '.';
  bool use_match = false;
  // The cells of the file's NEXUS matrix: "-" gap, "?" missing, "T" as "U" in an RNA file.
  [[nodiscard]] static DerivedCellRule Nexus(std::int16_t slot);
  // The reverse complement's cells: "-" gap, "?" missing, A to T (U in an RNA file), T to A, C to
  // G, G to C.
  [[nodiscard]] static DerivedCellRule Complement(std::int16_t slot);
  // A protein file's cells: "-" and "?" to the gap and missing symbols given, the rest unchanged.
  [[nodiscard]] static DerivedCellRule Protein(std::int16_t slot, char missing, char gap, char match);
  [[nodiscard]] char Symbol(char cell, char reference, bool first_row) const noexcept {
    const char s = table[static_cast<unsigned char>(cell)];
    if (!first_row && use_match && cell == reference && cell != '-' && cell != '?') return match;
    return s;
  }
  // The rule over runs of rows: row o's cells rows[o][offset..offset+cells) go to
  // out + o * stride, row o == first_row taking no match symbol, reference + offset the match
  // reference of the others. out never overlaps the rows.
  void ApplyRows(const char* const* rows, std::size_t offset, std::int32_t count, const char* reference,
                 std::int32_t first_row, std::int32_t cells, char* out, std::size_t stride) const noexcept;
  // The symbols of the rows rows[0..count-1] (ascending, 1..m.Sequences()) of the site-major matrix
  // m at the `sites` (nsites of them), straight from the matrix: the o-th row's symbol at the i-th
  // site goes to out[o * stride + i]. The match symbol's reference is row `reference`'s cell,
  // which keeps its own symbol (the first row's); a site i with blank[i] nonzero (blank may be
  // null) is read as a gap in every row. Laid out by LayOutRowsDownColumns, straight into out;
  // with `lines`, the rows broken into lines as that lays them out.
  void FillRows(const SiteMatrix<char>& m, const std::int32_t* sites, std::int32_t nsites, const std::int32_t* rows,
                std::int32_t count, std::int32_t reference, const char* blank, char* out, std::size_t stride,
                const CellLineBreaks& lines = {}) const;
};

// Row texts of one length in one block: rows 1..count of `width` cells each.
class RowBlock {
 public:
  RowBlock(std::int32_t count, std::size_t width)
      : count_(std::max(count, 0)), width_(width), cells_(static_cast<std::size_t>(count_) * width_ + 1) {}
  [[nodiscard]] std::int32_t Count() const noexcept { return count_; }
  [[nodiscard]] std::size_t Width() const noexcept { return width_; }
  [[nodiscard]] char* Row(std::int32_t r) noexcept { return cells_.data() + static_cast<std::size_t>(r - 1) * width_; }
  [[nodiscard]] const char* Row(std::int32_t r) const noexcept {
    return cells_.data() + static_cast<std::size_t>(r - 1) * width_;
  }

 private:
  std::int32_t count_;
  std::size_t width_;
  std::vector<char> cells_;
};

// The bytes of rows laid out at a time by ForEachRowAtSites (never fewer than kCellRunRows rows):
// a group that stays in the processor's cache.
inline constexpr std::size_t kRowGatherBytes = std::size_t{1} << 20;

// Calls row(r, cells) for the rows first..last (first >= 1) of the site-major matrix m in order,
// cells holding row r's stored cells at the `count` sites. The rows are laid out a group at a time
// through NexusCellSymbols::FillRows, so no cell costs a read of its own across the matrix; cells
// is valid during the call.
void ForEachRowAtSites(const SiteMatrix<char>& m, const std::int32_t* sites, std::int32_t count, std::int32_t first,
                       std::int32_t last, const std::function<void(std::int32_t, const char*)>& row,
                       std::size_t groupBytes = kRowGatherBytes);

// How one kind's matrix block differs from the plain one.
struct DerivedMatrix {
  // The cells: either the set-1 rows 1..ntax at these sites (under the NEXUS cell rule, or under
  // `rule` with rule_over_sites), or the row texts (index 1..ntax, nchar characters each; `rows`
  // or `row_block`) under `rule`.
  const std::int32_t* sites = nullptr;
  // With sites and rule_over_sites: taxon t is set-1 row taxon_rows[t - 1] (ascending; null: row
  // t), and blank_sites[j - 1] nonzero (when given) writes column j as a gap in every row.
  const std::int32_t* taxon_rows = nullptr;
  const char* blank_sites = nullptr;
  const std::vector<std::string>* rows = nullptr;
  // The row texts in one block instead (rows 1..ntax, at least nchar wide).
  const RowBlock* row_block = nullptr;
  DerivedCellRule rule{};
  bool rule_over_sites = false;
  // "CHARLABELS" with "nt_" and these site numbers (1..nchar), when given.
  const Array1<std::int32_t>* char_labels = nullptr;
  // The FORMAT command for the layout (interleaved or not); empty: the slot's DNA or RNA command.
  std::function<std::string(bool interleaved)> format;
  // An empty line between FORMAT and MATRIX (the protein file).
  bool empty_line_after_format = false;
  // Rows written whole even when FORMAT says INTERLEAVE (the reverse complement).
  bool single_block = false;
  // The progress gauge rises per row or block (the protein file leaves it to the save road).
  bool gauge = true;
};

// The bytes of rows laid out at a time (never fewer than kCellRunRows rows from the matrix, one
// row of texts).
inline constexpr std::size_t kMatrixGroupBytes = std::size_t{64} << 20;

// "#NEXUS" and the comment block in one line: the generated-by line, `comments` each on its
// line (already bracketed), and one empty line (two with extra_empty_line).
void WriteDerivedNexusHead(SafeFileWriter& file, const std::string& lineEnd, const std::vector<std::string>& comments,
                           bool extra_empty_line = false);
// Layout 1: "BEGIN DATA;" with NTAX and NCHAR; otherwise (and always with `taxa_block`) the TAXA
// block with the names (1..ntax) and "BEGIN CHARACTERS;" with NCHAR. The matrix block closes either.
void WriteDerivedNexusTaxaHeader(SafeFileWriter& file, std::int16_t slot, const std::vector<std::string>& names,
                                 std::int32_t ntax, std::int32_t nchar, const std::string& lineEnd,
                                 bool taxa_block = false);
// The matrix block from FORMAT to the empty line after "END;": name column at least 3 wide,
// rulers under 1000 columns (or per interleaved block), an empty line between rows above 150
// columns, interleaved blocks when the slot asks for them and they are narrower than the matrix.
void WriteDerivedNexusMatrix(SafeFileWriter& file, std::int16_t slot, std::int32_t ntax, std::int32_t nchar,
                             const std::vector<std::string>& names, const std::string& lineEnd,
                             const DerivedMatrix& matrix, std::size_t groupBytes = kMatrixGroupBytes);
// "BEGIN CODONS; ", the position lines, the CODESET line of the slot's code, "END;", an empty line.
void WriteDerivedNexusCodons(SafeFileWriter& file, std::int16_t slot, const std::string& lineEnd,
                             const std::vector<std::string>& positionLines = {});
// The SETS block when either text is given: the TaxSet text (an empty one gives an empty line),
// the CharSet text unless empty, "END;" and an empty line.
void WriteDerivedNexusSets(SafeFileWriter& file, const std::string& lineEnd, const std::optional<std::string>& taxsets,
                           const std::optional<std::string>& charsets);
// The program's own block; its "END;" ends the file.
void WriteDerivedNexusProgramBlock(SafeFileWriter& file, std::int16_t slot, const std::string& lineEnd);

}  // namespace velmo
