#pragma once
// The symbols the writers of data files give the cells of a matrix: one rule per kind of file,
// each a symbol for every byte and, where the file uses one, the match symbol for a cell equal to
// the reference row's.
#include <cstdint>

namespace velmo {

struct CellRule {
  char table[256];   // the symbol of every byte
  char match = '.';  // the symbol of a cell equal to the reference row's
  bool use_match = false;

  // The symbol of cell, reference being the reference row's cell at the same site: the match
  // symbol for a cell of another row equal to it (never for a gap "-" or missing "?" cell), else
  // the table's.
  [[nodiscard]] char Symbol(char cell, char reference, bool reference_row) const noexcept {
    // The terms are joined with & so that the choice is a select, not a branch guessed cell by
    // cell.
    return (MatchesAt(reference) & !reference_row & (cell == reference)) ? match : Plain(cell);
  }
  // Whether any cell of a site can take the match symbol, reference being the reference row's
  // cell there: the file uses one, and the reference is neither a gap nor missing (a gap or
  // missing cell equal to it would be one itself). A writer asks once per site.
  [[nodiscard]] bool MatchesAt(char reference) const noexcept {
    return use_match & (reference != '-') & (reference != '?');
  }
  // The symbol of a cell that does not take the match symbol.
  [[nodiscard]] char Plain(char cell) const noexcept { return table[static_cast<unsigned char>(cell)]; }
  // The cells of the slot's NEXUS matrix: "-" the gap symbol, "?" the missing symbol, the match
  // symbol when it is in use, "T" of an RNA file "U", any other cell itself.
  [[nodiscard]] static CellRule Nexus(std::int16_t slot);
  // The reverse complement's cells: as Nexus, with A to T (U in an RNA file), T to A, C to G and
  // G to C.
  [[nodiscard]] static CellRule Complement(std::int16_t slot);
  // A protein file's cells: "-" and "?" to the gap and missing symbols given, the rest unchanged,
  // and the match symbol given when the slot uses one.
  [[nodiscard]] static CellRule Protein(std::int16_t slot, char missing, char gap, char match);
  // The cells as stored but "?" as `missing`: the flat data files (FASTA, NBRF/PIR and PHYLIP
  // "N", MEGA "?") and the Roehl file ("N").
  [[nodiscard]] static CellRule Stored(char missing) noexcept;
};

}  // namespace velmo
