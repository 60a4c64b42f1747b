/*
 * Sets the globals that describe an open data file and its sequence sets, without reading a file;
 * sequence numbers count from 1.
 */
#include "support/data_fixture.hpp"

#include "data/data_model.hpp"
#include "data/sequence_sets.hpp"

namespace velmo::test {

void OpenFileOf(int n, const std::vector<int>& excluded, const std::string& caption) {
  FileNumSequences = static_cast<std::int16_t>(n);
  // The count comes from the list's length, so excluded numbers must be distinct and within 1 to
  // n: 5 with {2, 4} leaves 3.
  NumSequences = n - static_cast<int>(excluded.size());
  SequenceIncluded.ReDim(n);
  for (int i = 1; i <= n; ++i) SequenceIncluded[i] = true;
  for (int i : excluded) SequenceIncluded[i] = false;
  DataFileShortName = caption;
  OpenDataFileCount = 1;
}

void AddSet(const std::string& name, const std::vector<int>& members, int active) {
  PoblacionSecuencias s;
  s.nombrePop(name);
  s.activePop(static_cast<std::int16_t>(active));
  for (int m : members) s.secuenciaPop(s.max() + 1, m);
  const long k = SequenceSets.Upper() + 1;
  SequenceSets.ReDimPreserve(k);
  SequenceSets[k] = s;
}

}  // namespace velmo::test
