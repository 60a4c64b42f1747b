#pragma once
// Sequence sets (populations): a named group of sequences of the open data file, with an active
// flag and its members, the 1-based numbers of sequences in the file as read (columns of
// FileSequenceMatrix), in the order they were appended. Excluded sequences stay members; they are
// dropped only when a set is extracted for an analysis.
#include <cstdint>
#include <string>

#include "platform/array.hpp"

namespace velmo {

class PoblacionSecuencias {
 public:
  PoblacionSecuencias() = default;

  // Member count.
  [[nodiscard]] std::int32_t max() const noexcept { return max_; }
  [[nodiscard]] std::int16_t active() const noexcept { return active_; }
  // Element i of the member list, 0 <= i <= max(); element 0 holds 0 once the list exists. Any
  // other i, or any i while the list was never allocated, raises error 9.
  [[nodiscard]] std::int32_t secuencia(std::int32_t i) const;
  [[nodiscard]] const std::string& nombre() const noexcept { return nombre_; }

  // Appends value as member j, which must be max() + 1; any other j raises error 9 and leaves the
  // set as it was.
  void secuenciaPop(std::int32_t j, std::int32_t value);
  void nombrePop(const std::string& name) { nombre_ = name; }
  void activePop(std::int16_t flag) noexcept { active_ = flag; }
  // Takes the name, flag and members of another set; the member list becomes elements 0 to the
  // other's count (element 0 is 0), whatever it held before.
  void Copy(const PoblacionSecuencias& other);

 private:
  std::string nombre_;
  std::int16_t active_ = 0;
  std::int32_t max_ = 0;
  Array1<std::int32_t> members_;  // not dimensioned until the first append or Copy
};

// The sets of the open data file: sets 1 to SequenceSets.Upper(); element 0 holds no set, so an
// empty list is the array with element 0 alone. Emptied at start-up, by every open and by Close.
extern Array1<PoblacionSecuencias> SequenceSets;

// Empties the list (element 0 alone).
void ClearSequenceSets();

// The name of set `set`, "" for a number outside 1 to SequenceSets.Upper() (no set chosen).
[[nodiscard]] std::string SequenceSetName(std::int16_t set);

}  // namespace velmo
