#pragma once
// Puts alignments into the working data model as the open road leaves it (the included sequences
// with their site classes), for the codon tests: fixture files through the FASTA reader, small
// alignments written in the test directly.
#include <string>
#include <vector>

#include "data/data_model.hpp"
#include "data/fasta_reader.hpp"
#include "data/site_classes.hpp"
#include "platform/array.hpp"
#include "platform/error.hpp"

namespace velmo::test {

inline void LoadWorkingAlignment(const std::vector<std::string>& seqs) {
  NumSequences = static_cast<std::int32_t>(seqs.size());
  NumSites = seqs.empty() ? 0 : static_cast<std::int32_t>(seqs[0].size());
  SequenceMatrix.ReDim(NumSites, NumSequences);
  SiteClass.ReDim(NumSites);
  SiteCodonPosition.ReDim(NumSites);
  for (long s = 1; s <= NumSites; ++s) {
    for (long q = 1; q <= NumSequences; ++q) SequenceMatrix(s, q) = seqs[q - 1][s - 1];
    SiteClass[s] = ClassifySiteColumn(SequenceMatrix.Site(s), SiteRows(NumSequences));
  }
}

// Opens a FASTA fixture under tests/data/codon/ as the open road does, with every sequence
// included: the reader, the site classes, the working copy and no coding positions yet.
inline void OpenFastaFixture(const std::string& name) {
  ReadFastaFile(std::string(VELMO_TEST_DATA_DIR "/codon/") + name);
  if (ReadErrorFlag != 0) RaiseError(kErrFileNotFound, "fixture not read: " + name);
  ClassifySites();
  SequenceMatrix = FileSequenceMatrix;
  SiteCodonPosition.ReDim(NumSites);
}

// Sets the coding positions of sites 1, 2, ... as the coding-region dialog leaves them.
inline void SetCodingPositions(const std::vector<int>& positions) {
  for (std::size_t i = 0; i < positions.size(); ++i)
    SiteCodonPosition[static_cast<long>(i) + 1] = static_cast<std::int16_t>(positions[i]);
  FileCodingRegionsDefined[FileSlot()] = 1;
}

// Positions 1, 2, 3, 1, 2, 3, ... over every site.
inline std::vector<int> AllCoding(long sites) {
  std::vector<int> p;
  for (long i = 0; i < sites; ++i) p.push_back(static_cast<int>(i % 3) + 1);
  return p;
}

}  // namespace velmo::test

#include <deque>

#include "platform/random.hpp"

namespace velmo::test {

// A random source that returns scripted values (then 0) and counts the draws; installs itself.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::deque<double> values = {}) : values_(std::move(values)) { InstallRandomSource(this); }
  ~ScriptedRandom() override { InstallRandomSource(nullptr); }
  double Next() override {
    ++draws;
    if (values_.empty()) return 0.0;
    const double v = values_.front();
    values_.pop_front();
    return v;
  }
  void Reseed(std::uint32_t) override {}
  int draws = 0;

 private:
  std::deque<double> values_;
};

}  // namespace velmo::test
