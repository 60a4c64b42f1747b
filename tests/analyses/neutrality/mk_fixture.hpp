#pragma once
// Two species opened in memory for the McDonald and Kreitman counts: species 1 the first rows,
// species 2 the others, every site coding unless positions say otherwise, the standard code, the
// test's analysis code, the sets extracted and summarised and the per-site arrays sized.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyses/neutrality/mk_counting.hpp"
#include "analyses/neutrality/mk_nucleotides.hpp"
#include "analyses/neutrality/mk_state.hpp"
#include "analyses/synonymous/syn_engine_fixture.hpp"
#include "codon/codon_set_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/random.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"

namespace velmo::test {

// The rows of tests/data/mk/mk-small.nex: Sp1 rows 1-4, Sp2 rows 5-6, Out row 5, Solo row 7.
inline const std::vector<std::string>& MkSmallRows() {
  static const std::vector<std::string> rows = {
      "CTTCTTTTTGATGCTAAACTTATGTTTATG", "CTTCTTTTTGATGCTAAACTTATGCTTATG", "CTTCTTTTCGATGCTAAGCTCATATCTGTG",
      "CTTCTTTTCGAAGCTAAGCTAATATTCGTG", "CTCCATTTTGATGCTAACCTTATGTTTACG", "CTCCATTTTGATGCCAATCTTA-GTTTACG",
      "CTTCTTTTTGATGCTAAACTTATGTTTATG"};
  return rows;
}
inline std::vector<int> MkSmallPositions() {
  std::vector<int> p = CodingPositions(27);
  p.insert(p.end(), {0, 0, 0});
  return p;
}

// Opens the rows and makes set 1 of `species1` and set 2 of `species2` (sequence numbers).
inline void OpenSpecies(const std::vector<std::string>& rows, const std::vector<int>& positions,
                        const std::vector<int>& species1, const std::vector<int>& species2, std::int16_t code = 1) {
  OpenCodingAlignment(rows, positions, code);
  ClearSequenceSets();
  AppendSet("Sp1", species1);
  AppendSet("Sp2", species2);
  RegionStart = 1;
  RegionEnd = NumSites;
  AnalysisNumSites = NumSites;
  SummariseSets12();
  AnalysisCode = 1014;
  SizeMcDonaldKreitmanArrays();
  CodonPathNotes.ReDim(NumSites);
  ResetMcDonaldKreitmanCounters();
}

// Species given as rows: species 1 first, all sites coding.
inline void OpenSpeciesRows(const std::vector<std::string>& species1, const std::vector<std::string>& species2,
                            std::int16_t code = 1) {
  std::vector<std::string> rows = species1;
  rows.insert(rows.end(), species2.begin(), species2.end());
  std::vector<int> a, b;
  for (int k = 1; k <= static_cast<int>(rows.size()); ++k)
    (k <= static_cast<int>(species1.size()) ? a : b).push_back(k);
  OpenSpecies(rows, CodingPositions(static_cast<long>(rows[0].size())), a, b, code);
}

inline std::vector<int> CodesOf(const Array1<std::int16_t>& a) {
  std::vector<int> v;
  for (long i = 1; i <= a.Upper(); ++i) v.push_back(a[i]);
  return v;
}

class MkTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
  RecordingHost host_;
};

}  // namespace velmo::test
