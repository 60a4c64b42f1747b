#pragma once
// Sequence sets (populations): a named group of sequences of the open data file, with an active
// flag and its members, the 1-based numbers of sequences in the file as read (columns of
// FileSequenceMatrix), in the order they were appended.
#include <cstdint>
#include <string>

#include "platform/array.hpp"

namespace velmo {

class PoblacionSecuencias {
 public:
  PoblacionSecuencias() = default;

  // Member count (a whole number held as a double, as the set dialogs and readers use it).
  [[nodiscard]] double max() const noexcept { return max_; }
  [[nodiscard]] std::int16_t active() const noexcept { return active_; }
  // Element i of the member list, 0 <= i <= max(); element 0 holds 0 once the list exists. Any
  // other i, or any i before the first member was appended, raises error 9.
  [[nodiscard]] double secuencia(std::int16_t i) const;
  [[nodiscard]] const std::string& nombre() const noexcept { return nombre_; }

  // With j = max() + 1 appends value as the next member. A j of an existing member (1 to max())
  // overwrites it; any other j raises error 9 and leaves the set as it was.
  void secuenciaPop(double j, double value);
  void nombrePop(const std::string& name) { nombre_ = name; }
  void activePop(std::int16_t flag) noexcept { active_ = flag; }

 private:
  std::string nombre_;
  std::int16_t active_ = 0;
  double max_ = 0;
  Array1<double> members_;  // never dimensioned until the first append
};

// The sets of the open data file: sets 1 to SequenceSets.Upper(); element 0 holds no set, so an
// empty list is the array with element 0 alone. Emptied at start-up, by every open and by Close.
extern Array1<PoblacionSecuencias> SequenceSets;

// Empties the list (element 0 alone).
void ClearSequenceSets();

}  // namespace velmo
