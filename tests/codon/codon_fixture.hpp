#pragma once
// Loads small alignments into the working data model as the open road leaves it (the included
// sequences with their site classes), for the codon tests. Fixture files are plain FASTA.
#include <string>
#include <vector>

#include "data/data_model.hpp"
#include "platform/array.hpp"
#include "platform/error.hpp"
#include "platform/text_file.hpp"

namespace velmo::test {

// The variability class of one site: 0 invariable, 1 two variants one a singleton, 2 two variants
// both shared, 3 three, 4 four, 5 a gap or missing data in some sequence.
inline std::int16_t SiteClassOf(const std::vector<std::string>& seqs, std::size_t i) {
  long n[4] = {0, 0, 0, 0};
  for (const auto& s : seqs) {
    switch (s[i]) {
      case 'A': ++n[0]; break;
      case 'C': ++n[1]; break;
      case 'G': ++n[2]; break;
      case 'T': ++n[3]; break;
      default: return 5;
    }
  }
  int variants = 0, singletons = 0;
  for (long c : n) {
    if (c > 0) ++variants;
    if (c == 1) ++singletons;
  }
  if (variants <= 1) return 0;
  if (variants == 2) return singletons > 0 ? 1 : 2;
  return static_cast<std::int16_t>(variants);
}

inline void LoadWorkingAlignment(const std::vector<std::string>& seqs) {
  NumSequences = static_cast<std::int32_t>(seqs.size());
  NumSites = seqs.empty() ? 0 : static_cast<std::int32_t>(seqs[0].size());
  SequenceMatrix.ReDim(NumSites, NumSequences);
  SiteClass.ReDim(NumSites);
  SiteCodonPosition.ReDim(NumSites);
  for (long s = 1; s <= NumSites; ++s) {
    for (long q = 1; q <= NumSequences; ++q) SequenceMatrix(s, q) = seqs[q - 1][s - 1];
    SiteClass[s] = SiteClassOf(seqs, static_cast<std::size_t>(s - 1));
  }
}

// The sequences of a FASTA fixture under tests/data/codon/.
inline std::vector<std::string> ReadFastaFixture(const std::string& name) {
  const std::string text = ReadWholeFile(std::string(VELMO_TEST_DATA_DIR) + "/codon/" + name);
  std::vector<std::string> seqs;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line[0] == '>')
      seqs.emplace_back();
    else if (!seqs.empty())
      seqs.back() += line;
  }
  return seqs;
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
