#include "seqsets/extraction.hpp"

#include <vector>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/error.hpp"
#include "seqsets/site_summaries.hpp"

namespace velmo {

namespace {

const PoblacionSecuencias& SetAt(std::int16_t index) {
  if (index < 1 || index > SequenceSets.Upper()) RaiseError(kErrSubscript);
  return SequenceSets(index);
}

// The file columns of the included members of a set, in member order.
std::vector<std::int32_t> IncludedColumns(const PoblacionSecuencias& set) {
  std::vector<std::int32_t> columns;
  const std::int32_t m = set.max();
  const std::int32_t file_n = FileNumSequences;
  columns.reserve(static_cast<std::size_t>(m < 0 ? 0 : m));
  for (std::int32_t i = 1; i <= m; ++i) {
    const std::int32_t v = set.secuencia(i);
    if (v >= 1 && v <= file_n && v <= SequenceIncluded.Upper() && SequenceIncluded(v)) columns.push_back(v);
  }
  return columns;
}

// Copies the included members of set `index` into a working set: the matrix is allocated once at
// its final size and filled site by site (the sequences of one site are contiguous).
void CopySet(std::int16_t index, SiteMatrix<char>& matrix, Array1<FixedText20>& names, std::int32_t& count) {
  const std::vector<std::int32_t> columns = IncludedColumns(SetAt(index));
  const auto r = static_cast<std::int32_t>(columns.size());
  const std::int32_t sites = NumSites;
  matrix.Erase();
  matrix.ReDim(sites, r);
  for (std::int32_t s = 1; s <= sites; ++s) {
    const char* from = FileSequenceMatrix.Site(s);
    char* to = matrix.Site(s);
    for (std::int32_t k = 0; k < r; ++k) to[k + 1] = from[columns[static_cast<std::size_t>(k)]];
  }
  names.ReDim(r);
  for (std::int32_t k = 0; k < r; ++k) names(k + 1) = FileSequenceNames(columns[static_cast<std::size_t>(k)]);
  count = r;
}

}  // namespace

void ExtractSequenceSetForAnalysis(std::int16_t set_index) {
  if (set_index < 1) {
    // Independent copies of the working alignment; the old contents go first so that no two large
    // matrices are alive at once.
    Set1Matrix.Erase();
    Set1Matrix = SequenceMatrix;
    Set1Names = SequenceNames;
    SiteClassSet1 = SiteClass;
    SiteDiversitySet1 = SiteDiversity;
    Set1SequenceCount = NumSequences;
  } else {
    Set1Matrix.ReDim(NumSites, 0);
    CopySet(set_index, Set1Matrix, Set1Names, Set1SequenceCount);
    ClassifySitesSet1();
    ComputeSiteDiversitySet1();
  }
  AnalysisSampleSize = Set1SequenceCount;
}

void ExtractTwoSequenceSets() {
  Set1Matrix.ReDim(NumSites, 0);
  Set2Matrix.ReDim(NumSites, 0);
  std::int32_t n1 = 0, n2 = 0;
  CopySet(ChosenSet1, Set1Matrix, Set1Names, n1);
  CopySet(ChosenSet2, Set2Matrix, Set2Names, n2);
  Set1SequenceCount = n1;
  Set2SequenceCount = n2;
}

void ExtractFirstSequenceSet() {
  Set1Matrix.ReDim(NumSites, 0);
  CopySet(ChosenSet1, Set1Matrix, Set1Names, Set1SequenceCount);
}

void ExtractThirdSequenceSet() {
  Set3Matrix.ReDim(NumSites, 0);
  CopySet(ChosenSet3, Set3Matrix, Set3Names, Set3SequenceCount);
}

}  // namespace velmo
