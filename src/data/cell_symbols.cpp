/*
 * Builds the byte-to-symbol tables through which stored cells are written. Each rule starts as the
 * identity table and overrides only the bytes its kind of file shows differently, with gap,
 * missing and match symbols taken from the slot's settings or from the arguments.
 */
#include "data/cell_symbols.hpp"

#include <string>

#include "data/data_model.hpp"

namespace velmo {
namespace {

char FirstChar(const FixedText1& t, char fallback) {
  const std::string s = t.str();
  return s.empty() ? fallback : s.front();
}

CellRule Unchanged() noexcept {
  CellRule r;
  for (int c = 0; c < 256; ++c) r.table[c] = static_cast<char>(c);
  return r;
}

// The cast keeps the index in 0 to 255: where char is signed, a byte above 127 would otherwise
// index before the table.
void Set(CellRule& r, char cell, char symbol) noexcept { r.table[static_cast<unsigned char>(cell)] = symbol; }

}  // namespace

CellRule CellRule::Nexus(std::int16_t slot) {
  CellRule r = Unchanged();
  Set(r, '-', FirstChar(FileGapChar[slot], '-'));
  Set(r, '?', FirstChar(FileMissingChar[slot], '?'));
  if (FileIsRna[slot] == 1) Set(r, 'T', 'U');
  r.use_match = FileUseMatchChar[slot] == 1;
  r.match = FirstChar(FileMatchChar[slot], '.');
  return r;
}

// Starting from Nexus keeps the gap, missing and match settings; the four bases are then
// overwritten, so T gives A even in an RNA file, where Nexus had set U. Only symbols change here,
// not the order of the sites.
CellRule CellRule::Complement(std::int16_t slot) {
  CellRule r = Nexus(slot);
  Set(r, 'A', FileIsRna[slot] == 1 ? 'U' : 'T');
  Set(r, 'T', 'A');
  Set(r, 'C', 'G');
  Set(r, 'G', 'C');
  return r;
}

CellRule CellRule::Protein(std::int16_t slot, char missing, char gap, char match) {
  CellRule r = Unchanged();
  Set(r, '-', gap);
  Set(r, '?', missing);
  r.use_match = FileUseMatchChar[slot] == 1;
  r.match = match;
  return r;
}

CellRule CellRule::Stored(char missing) noexcept {
  CellRule r = Unchanged();
  Set(r, '?', missing);
  return r;
}

}  // namespace velmo
