#pragma once
// An open data file in memory, as the open road leaves it: every sequence included, gap rule 1,
// the site classes and diversities over all sequences, no coding region.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets_fixture.hpp"
#include "data/site_classes.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/site_summaries.hpp"

namespace velmo::test {

// rows[k] is sequence k + 1, one character per site; names "s1", "s2", ...
inline void OpenAlignment(const std::vector<std::string>& rows) {
  const auto n = static_cast<std::int32_t>(rows.size());
  const auto sites = static_cast<std::int32_t>(rows.empty() ? 0 : rows[0].size());
  FileNumSequences = static_cast<std::int16_t>(n);
  NumSequences = n;
  NumSites = sites;
  FileSequenceMatrix.ReDim(sites, n);
  FileSequenceNames.ReDim(n);
  SequenceNames.ReDim(n);
  SequenceIncluded.ReDim(n);
  for (std::int32_t k = 1; k <= n; ++k) {
    FileSequenceNames(k) = 's' + std::to_string(k);
    SequenceNames(k) = FileSequenceNames(k);
    SequenceIncluded(k) = true;
    for (std::int32_t s = 1; s <= sites; ++s) FileSequenceMatrix(s, k) = rows[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(s - 1)];
  }
  SequenceMatrix = FileSequenceMatrix;
  GapExclusionMode(1) = 1;
  ClassifySites();
  FileSiteClass = SiteClass;
  SiteDiversity.ReDim(sites);
  ComputeSiteDiversity();
  SiteCodonPosition.ReDim(sites);
  DataFileLoaded(1) = 1;
}

// Rows of a working-set matrix as texts.
inline std::vector<std::string> RowsOf(const SiteMatrix<char>& m, std::int32_t count) {
  std::vector<std::string> rows;
  for (std::int32_t r = 1; r <= count; ++r) {
    std::string row;
    for (long s = 1; s <= m.Sites(); ++s) row += m(s, r);
    rows.push_back(row);
  }
  return rows;
}

template <class T>
std::vector<T> ValuesOf(const Array1<T>& a) {
  std::vector<T> v;
  for (long i = 1; i <= a.Upper(); ++i) v.push_back(a(i));
  return v;
}
template <class T>
std::vector<T> ValuesOf(const SharedArray1<T>& a) {
  return ValuesOf(a.Cells());
}

class SeqsetsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
  RecordingHost host_;
};

// Sets 1 and 2 extracted as the two-set analyses extract them, with every per-site summary:
// the site classes of each set, their diversities and the divergence between them.
inline void SummariseSets12() {
  ChosenSet1 = 1;
  ChosenSet2 = 2;
  ExtractTwoSequenceSets();
  ClassifySitesSet1();
  ClassifySitesSet2();
  ComputeSiteDiversitySet1();
  ComputeSiteDiversitySet2();
  ComputeSiteDivergenceBetweenSets();
}

}  // namespace velmo::test
