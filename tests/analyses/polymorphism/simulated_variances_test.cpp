// The variances of Watterson's theta and of k that the DNA Polymorphism report gives, against
// coalescent simulations made with scrm (tests/data/analyses/polymorphism/scrm/: the script, the
// scrm calls, the replicates and the figures). For every sample size, theta and recombination
// case, the mean over the replicates of the variance the report gives for each replicate must
// match the variance across the replicates of the estimate itself, within three Monte Carlo
// standard errors (that of the variance across replicates, from the fourth central moment, and
// that of the mean, combined as independent).
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analyses/polymorphism/summary.hpp"
#include "analyses/polymorphism/theta_variances.hpp"
#include "polymorphism_fixture.hpp"
#include "shell/result_output.hpp"

namespace velmo {
namespace {

const std::string kDir = std::string(VELMO_TEST_DATA_DIR) + "/analyses/polymorphism/scrm/";

struct Replicate {
  long s;  // segregating sites
  long d;  // sum over sites of c (n - c)
};

struct Case {
  int n = 0;
  std::string theta, recombination;
  std::vector<Replicate> replicates;
  // Recorded by the script: variance across replicates and its standard error.
  double var_theta = 0, se_theta = 0, var_k = 0, se_k = 0;
};

std::vector<Case> ReadCases() {
  std::vector<Case> cases;
  std::ifstream reps(kDir + "replicates.txt");
  std::string line;
  while (std::getline(reps, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    if (line.rfind("config ", 0) == 0) {
      std::string word;
      long count = 0;
      Case c;
      in >> word >> c.n >> c.theta >> c.recombination >> count;
      cases.push_back(c);
      continue;
    }
    Replicate r{};
    in >> r.s >> r.d;
    cases.back().replicates.push_back(r);
  }
  std::ifstream figures(kDir + "figures.txt");
  std::size_t next = 0;
  while (std::getline(figures, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    int n = 0;
    std::string theta, recombination;
    in >> n >> theta >> recombination;
    if (next >= cases.size() || cases[next].n != n || cases[next].theta != theta ||
        cases[next].recombination != recombination)
      return {};
    in >> cases[next].var_theta >> cases[next].se_theta >> cases[next].var_k >> cases[next].se_k;
    ++next;
  }
  return next == cases.size() ? cases : std::vector<Case>{};
}

// The value after `label` on the last report line that holds it.
double LastValue(const std::string& text, const std::string& label) {
  const std::size_t at = text.rfind(label);
  if (at == std::string::npos) return NAN;
  return std::stod(text.substr(at + label.size()));
}

struct Spread {
  double mean = 0, variance = 0;
};
Spread Of(const std::vector<double>& xs) {
  Spread s;
  for (const double x : xs) s.mean += x;
  s.mean /= static_cast<double>(xs.size());
  for (const double x : xs) s.variance += (x - s.mean) * (x - s.mean);
  s.variance /= static_cast<double>(xs.size() - 1);
  return s;
}

class SimulatedVariancesTest : public test::PolymorphismTest {};

TEST_F(SimulatedVariancesTest, ReportedVariancesMatchTheSpreadOfScrmReplicates) {
  const std::vector<Case> cases = ReadCases();
  ASSERT_EQ(cases.size(), 8u) << "replicates.txt and figures.txt do not match";
  constexpr std::int32_t kSites = 10000;  // infinite sites: no site is hit twice
  for (const Case& c : cases) {
    SCOPED_TRACE("n = " + std::to_string(c.n) + ", theta = " + c.theta + ", recombination " + c.recombination);
    const bool free = c.recombination == "free";
    double a1 = 0;
    for (int i = 1; i < c.n; ++i) a1 += 1.0 / i;
    const double pairs = c.n * (c.n - 1) / 2.0;
    std::vector<double> thetas, ks, reported_theta, reported_k;
    for (const Replicate& r : c.replicates) {
      const double k = static_cast<double>(r.d) / pairs;
      thetas.push_back(static_cast<double>(r.s) / a1);
      ks.push_back(k);
      // The summary's values for this sample: every segregating site biallelic, no gaps.
      Set1SequenceCount = c.n;
      NetSites = kSites;
      SegregatingSiteCount = static_cast<std::int32_t>(r.s);
      MutationCountEta = static_cast<float>(r.s);
      NucleotideDiversityPi = k / kSites;
      RegionDiversitySum = k;
      result_output().Clear();
      WriteThetaAndKVariances(false);
      const std::string text = Text();
      const std::string which = free ? "(free recombination)" : "(no recombination)";
      reported_theta.push_back(LastValue(text, "    Variance of theta " + which + ": "));
      reported_k.push_back(LastValue(text, "       Total variance of k " + which + ", V(k): "));
    }
    const double m = static_cast<double>(c.replicates.size());
    const Spread theta = Of(thetas), k = Of(ks), vt = Of(reported_theta), vk = Of(reported_k);
    // The recorded figures are those of these replicates.
    EXPECT_NEAR(theta.variance, c.var_theta, 1e-4 * c.var_theta + 1e-4);
    EXPECT_NEAR(k.variance, c.var_k, 1e-4 * c.var_k + 1e-4);
    EXPECT_NEAR(vt.mean, c.var_theta, 3 * std::sqrt(c.se_theta * c.se_theta + vt.variance / m));
    EXPECT_NEAR(vk.mean, c.var_k, 3 * std::sqrt(c.se_k * c.se_k + vk.variance / m));
  }
}

}  // namespace
}  // namespace velmo
