#pragma once
// The MATRIX block of the NEXUS files the program writes from the analysed set 1 (the derived
// files, the positions filter, the concatenation) and the interleaved blocks of the data file's
// own NEXUS export: the rows under their names, whole or in interleaved blocks with rulers.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/cell_symbols.hpp"
#include "platform/array.hpp"

namespace velmo {

class SafeFileWriter;

// The cells of a matrix block and how its head differs from the plain one.
struct NexusMatrixBlock {
  // The cells: either rows of `matrix` (null: the set-1 matrix) at these sites, taxon t being row
  // taxon_rows[t - 1] (null: row t) and blank_sites[j - 1] nonzero (when given) writing column j
  // as a gap in every row; or the row texts `rows` (index 1..ntax, nchar characters each). Taxon
  // 1's cells are the match symbol's reference; either way under `rule`.
  const SiteMatrix<char>* matrix = nullptr;
  const std::int32_t* sites = nullptr;
  const std::int32_t* taxon_rows = nullptr;
  const char* blank_sites = nullptr;
  const std::vector<std::string>* rows = nullptr;
  CellRule rule{};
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

// The width of a NEXUS matrix's name column: the longest of the names 1..ntax, at least 3. Each
// row's name stands padded with blanks to this width plus 2 (PutPaddedName).
[[nodiscard]] std::size_t NexusNameWidth(const std::vector<std::string>& names, std::int32_t ntax);
// Writes name at row and blanks after it up to lead bytes.
void PutPaddedName(char* row, const std::string& name, std::size_t lead) noexcept;
// True when the slot's matrix of nchar columns goes in interleaved blocks: the slot asks for them
// and its block width is positive and narrower than the matrix.
[[nodiscard]] bool NexusMatrixInterleaved(std::int16_t slot, std::int32_t nchar) noexcept;

// The matrix block from FORMAT to the empty line after "END;": name column at least 3 wide,
// rulers under 1000 columns (or per interleaved block), an empty line between rows above 150
// columns, interleaved blocks when the slot asks for them and they are narrower than the matrix.
void WriteDerivedNexusMatrix(SafeFileWriter& file, std::int16_t slot, std::int32_t ntax, std::int32_t nchar,
                             const std::vector<std::string>& names, const std::string& lineEnd,
                             const NexusMatrixBlock& block);
// The block's rows from the line after MATRIX to the empty line after "END;": in blocks of
// blockWidth columns, each under its rulers and after an empty line from the block before; with a
// blockWidth of 0, or of nchar or more, whole rows (rulers under 1000 columns, an empty line
// between rows above 150 columns).
void WriteNexusMatrixRows(SafeFileWriter& file, std::int32_t ntax, std::int32_t nchar,
                          const std::vector<std::string>& names, const std::string& lineEnd,
                          const NexusMatrixBlock& block, std::int32_t blockWidth);

}  // namespace velmo
