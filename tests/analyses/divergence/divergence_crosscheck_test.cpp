// Two simulated two-population samples (scrm 1.7.4, tests/data/divergence/crosscheck/): Dxy, Da,
// the pooled and within-set differences against DendroPy 4.5.2, the fixed, private and shared
// counts by libsequence's definitions, and the Jukes-Cantor means against R ape 5.7's
// dist.dna(model = "JC69"). make_crosscheck.sh says how each number in values.txt was produced.
#include <fstream>
#include <sstream>

#include "analyses/divergence/divergence_estimators.hpp"
#include "divergence_fixture.hpp"

namespace velmo {
namespace {

const std::string kDir = std::string(VELMO_TEST_DATA_DIR) + "/divergence/crosscheck/";

struct Expected {
  std::string name;
  double within, kt, dxy, da, k12;
  std::int64_t fixed, private1, private2, shared;
  double pi1_jc, pi2_jc, dxy_jc;
};

std::vector<Expected> ReadValues() {
  std::ifstream in(kDir + "values.txt");
  std::vector<Expected> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    Expected e;
    f >> e.name >> e.within >> e.kt >> e.dxy >> e.da >> e.k12 >> e.fixed >> e.private1 >> e.private2 >> e.shared >>
        e.pi1_jc >> e.pi2_jc >> e.dxy_jc;
    out.push_back(e);
  }
  return out;
}

// The MATRIX rows of a NEXUS alignment as columns "pop1 | pop2" (20 and 12 sequences).
std::vector<std::string> ReadColumns(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::vector<std::string> rows;
  bool matrix = false;
  while (std::getline(in, line)) {
    if (line.rfind("MATRIX", 0) == 0) {
      matrix = true;
    } else if (matrix && line == ";") {
      break;
    } else if (matrix) {
      std::istringstream f(line);
      std::string name, row;
      f >> name >> row;
      rows.push_back(row);
    }
  }
  std::vector<std::string> cols(rows.at(0).size());
  for (std::size_t s = 0; s < cols.size(); ++s)
    for (std::size_t k = 0; k < rows.size(); ++k) {
      if (k == 20) cols[s] += '|';
      cols[s] += rows[k][s];
    }
  return cols;
}

class DivergenceCrosscheckTest : public test::DivergenceTest {};

TEST_F(DivergenceCrosscheckTest, SimulatedSamplesAgreeWithThePeers) {
  const std::vector<Expected> values = ReadValues();
  ASSERT_EQ(values.size(), 2u);
  for (const Expected& e : values) {
    test::OpenPopulations(ReadColumns(kDir + e.name + ".nex"));
    const RegionDivergence r = ScanRegionDivergence();
    ASSERT_EQ(r.net_sites, 2000);
    EXPECT_NEAR(r.dxy, e.dxy, 1e-12) << e.name;
    EXPECT_NEAR(r.da, e.da, 1e-12) << e.name;
    EXPECT_NEAR(r.k1 + r.k2, e.k12, 1e-9) << e.name;
    EXPECT_NEAR(r.kt, e.kt, 1e-9) << e.name;
    const MutationCounts c = CountFixedAndSharedMutations();
    EXPECT_EQ((std::vector<std::int64_t>{c.fixed, c.private1, c.private2, c.shared}),
              (std::vector<std::int64_t>{e.fixed, e.private1, e.private2, e.shared}))
        << e.name;
    const JukesCantorEstimates jc = EstimateJukesCantor(SumJukesCantorDistances(r.net_sites));
    EXPECT_NEAR(jc.pi1, e.pi1_jc, 1e-6) << e.name;
    EXPECT_NEAR(jc.pi2, e.pi2_jc, 1e-6) << e.name;
    EXPECT_NEAR(jc.dxy, e.dxy_jc, 1e-6) << e.name;
  }
  // The isolation sample has fixed differences and no shared polymorphism, the migration one the
  // reverse.
  EXPECT_GT(values[0].fixed, 0);
  EXPECT_EQ(values[0].shared, 0);
  EXPECT_EQ(values[1].fixed, 0);
  EXPECT_GT(values[1].shared, 0);
}

}  // namespace
}  // namespace velmo
