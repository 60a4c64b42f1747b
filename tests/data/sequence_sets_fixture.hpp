#pragma once
// Sequence sets built in a test: one set as a value, or appended to the program's sets.
#include <string>
#include <vector>

#include "data/sequence_sets.hpp"

namespace velmo::test {

inline PoblacionSecuencias MakeSet(const std::string& name, const std::vector<int>& members, int active = 1) {
  PoblacionSecuencias s;
  s.nombrePop(name);
  s.activePop(static_cast<std::int16_t>(active));
  for (int m : members) s.secuenciaPop(s.max() + 1, m);
  return s;
}

inline void AppendSet(const std::string& name, const std::vector<int>& members, int active = 1) {
  const long k = SequenceSets.Upper() + 1;
  SequenceSets.ReDimPreserve(k);
  SequenceSets(k) = MakeSet(name, members, active);
}

}  // namespace velmo::test
