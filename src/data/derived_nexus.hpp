#pragma once
// The frame every derived NEXUS file shares (the files made from the analysed set 1: kept
// positions, polymorphic sites, haplotypes, protein translation, reverse complement, joined data
// files): the head with its comment block, the TAXA and CHARACTERS (or DATA) header, the matrix
// block, the CODONS block, the SETS block and the program's block. Each kind passes its own
// comments, rows and cell rule; the bytes follow the file slot's settings and line end.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
};

// How one kind's matrix block differs from the plain one.
struct DerivedMatrix {
  // The cells: either the set-1 rows 1..ntax at these sites (the fast road of the NEXUS cell
  // rule), or the row texts (index 1..ntax, nchar characters each) under `rule`.
  const std::int32_t* sites = nullptr;
  const std::vector<std::string>* rows = nullptr;
  DerivedCellRule rule{};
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

// The bytes of rows laid out at a time (never fewer than 16 rows).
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
