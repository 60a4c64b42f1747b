#pragma once
// Small engine inputs for the gene-flow tests: a matrix from rows of letters ("-" and "?" code 5),
// populations of given sizes stacked in order, a progress window that records its captions, and a
// run of the engine on them.
#include <string>
#include <vector>

#include "analyses/geneflow/geneflow_engine.hpp"
#include "data/nucleotide_code.hpp"

namespace velmo::test {

class RecordingProgress final : public GeneFlowProgress {
 public:
  void SetCaption(const std::string& c) override { captions.push_back(c); }
  void ResetGauge() override { percent = 0; }
  void Raise(double p) override {
    if (p > percent) percent = p;
  }
  std::vector<std::string> captions;
  double percent = 0;
};

// mdata (site, sequence) from the sequences' rows of letters.
inline SiteMatrix<std::uint8_t> Matrix(const std::vector<std::string>& rows) {
  const long n = static_cast<long>(rows.size());
  const long L = rows.empty() ? 0 : static_cast<long>(rows[0].size());
  SiteMatrix<std::uint8_t> m(L, n);
  for (long j = 1; j <= n; ++j)
    for (long s = 1; s <= L; ++s)
      m(s, j) = static_cast<std::uint8_t>(EncodeNucleotide(rows[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(s - 1)]));
  return m;
}

// Populations of the given sizes, named P1, P2, ..., stacked in order.
inline PopulationArray Populations(const std::vector<int>& sizes) {
  PopulationArray p(1);
  double begin = 1;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    PoblacionIncluidas pop;
    pop.namePop('P' + std::to_string(i + 1));
    pop.NseqsPop(sizes[i]);
    pop.beginPop(begin);
    begin += sizes[i];
    p.push_back(pop);
  }
  return p;
}

// A run of rows in populations of `sizes`, over as many sites as a row has unless `nsites` says
// otherwise, seed -111295.
struct EngineRun {
  GeneFlow_class engine;
  PopulationArray pops;
  RecordingProgress progress;
  double status = 0;
  EngineRun(const std::vector<std::string>& rows, const std::vector<int>& sizes, std::int16_t gaps = 1, double nsites = -99,
            double nperm = 1) {
    pops = Populations(sizes);
    const std::int32_t seed = -111295;
    status = engine.GENEFLOW(gaps, nsites == -99 ? static_cast<double>(rows[0].size()) : nsites, Matrix(rows), pops,
                             nperm, seed, progress);
  }
};

// The worked example: six sequences of six sites, all A but sequence i with G at site i.
inline std::vector<std::string> StarRows() {
  std::vector<std::string> rows;
  for (int i = 0; i < 6; ++i) {
    std::string r(6, 'A');
    r[static_cast<std::size_t>(i)] = 'G';
    rows.push_back(r);
  }
  return rows;
}

}  // namespace velmo::test
