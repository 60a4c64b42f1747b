#pragma once
// Fixtures of Fu and Li's tests: the cross-check alignments and the libsequence values recorded
// for them (tests/data/analyses/neutrality/expected.tsv: libsequence 1.9.8, PolySNP, as its
// README says), and the rule-made large alignments L1 to L4.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analyses/polymorphism/polymorphism_fixture.hpp"
#include "support/fasta_rows.hpp"

namespace velmo::test {

inline std::string NeutralityData(const std::string& name) {
  return std::string(VELMO_TEST_DATA_DIR "/analyses/neutrality/") + name;
}

struct Expected {
  std::string fixture, outgroup, statistic;
  double value;
};
inline std::vector<Expected> ExpectedValues() {
  std::ifstream in(NeutralityData("expected.tsv"));
  std::vector<Expected> out;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream f(line);
    Expected e;
    std::string ingroup, value;
    std::getline(f, e.fixture, '\t');
    std::getline(f, ingroup, '\t');
    std::getline(f, e.outgroup, '\t');
    std::getline(f, e.statistic, '\t');
    std::getline(f, value, '\t');
    e.value = std::stod(value);
    out.push_back(e);
  }
  return out;
}

// The rule-made alignments (every cell "A" unless a rule says otherwise), with the all-"A"
// outgroup as the last row when `outgroup`.
inline std::vector<std::string> RuleFixture(const std::string& name, bool outgroup) {
  int n = 0, sites = 0;
  if (name.rfind("rule L1", 0) == 0) n = 5000, sites = 40;
  if (name.rfind("rule L2", 0) == 0) n = 16000, sites = 40;
  if (name.rfind("rule L3", 0) == 0) n = 10, sites = 50000;
  if (name.rfind("rule L4", 0) == 0) n = 8, sites = 20000;
  std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(sites), 'A'));
  auto set = [&](int seq, int site, char ch) { rows[static_cast<std::size_t>(seq - 1)][static_cast<std::size_t>(site - 1)] = ch; };
  for (int s = 1; s <= sites; ++s) {
    if (name.rfind("rule L1", 0) == 0 || name.rfind("rule L2", 0) == 0) {
      const int per = name.rfind("rule L1", 0) == 0 ? 123 : 400;
      if (s <= 10) set(s, s, 'G');
      else for (int q = 1; q <= per * (s - 10); ++q) set(q, s, 'G');
    } else if (name.rfind("rule L3", 0) == 0) {
      set((s - 1) % 10 + 1, s, 'G');
      if (s % 5 == 0) set(s % 10 + 1, s, 'G');
    } else {
      const int r = (s - 1) % 8;
      set(r + 1, s, 'C');
      set((r + 1) % 8 + 1, s, 'G');
      set((r + 2) % 8 + 1, s, 'T');
    }
  }
  if (outgroup) rows.emplace_back(static_cast<std::size_t>(sites), 'A');
  return rows;
}

// A fixture by its name in expected.tsv, with or without its outgroup row.
inline std::vector<std::string> FixtureRows(const std::string& fixture, bool with_outgroup) {
  if (fixture.rfind("rule", 0) == 0) return RuleFixture(fixture, with_outgroup);
  std::vector<std::string> rows = ReadFastaRows(NeutralityData(fixture));
  if (!with_outgroup && fixture.find("outgroup") != std::string::npos) rows.pop_back();
  return rows;
}

}  // namespace velmo::test
