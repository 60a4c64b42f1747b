// The indices against codonw 1.4.4 (Debian), run once by hand on the seeded sequences of
// tests/data/analyses/codonusage/crosscheck/ (its README): per sequence alone, gaps excluded in the
// sequence, Nc against ENC, GC3s against G+C3s, GC against G+Cc, GC2 against G+C2 (all three
// leave out stop codons; GC3s also the single-codon amino acids), L_sym against the codons of
// families of two or more and L_aa against the analysed codons without the stops, and codonw's
// codon usage table (counts and relative synonymous codon usage, the stops one family).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analyses/codonusage/codon_usage_run.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "platform/state.hpp"
#include "support/analysed_set_fixture.hpp"
#include "support/fasta_rows.hpp"

namespace velmo {
namespace {

const std::string kDir = std::string(VELMO_TEST_DATA_DIR) + "/analyses/codonusage/crosscheck/";

std::vector<std::vector<std::string>> ReadTable(const std::string& name) {
  std::ifstream in(kDir + name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);  // the column names
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream s(line);
    std::string cell;
    while (std::getline(s, cell, '\t')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

class CodonUsageCrossCheckTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetProgramState(); }
  // The indices of one wholly coding sequence analysed alone.
  static CodonUsageRow Analyse(const std::string& row, std::int16_t code, CodonUsageTables& tables, CodonCounts& counts) {
    ResetProgramState();
    NumSites = static_cast<std::int32_t>(row.size());
    AnalysisNumSites = NumSites;
    SiteCodonPosition.ReDim(NumSites);
    for (std::int32_t s = 1; s <= NumSites; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>((s - 1) % 3 + 1);
    test::LoadSet1({row});
    SetGeneticCode(code);
    tables = BuildCodonUsageTables(AminoAcidsOfCode(code), 0.5f);
    const CodonUsageLayout layout = BuildCodonUsageLayout(1, NumSites, 1);
    return ComputeCodonUsageRow(tables, layout, 1, false, counts);
  }
};

TEST_F(CodonUsageCrossCheckTest, CodonwValues) {
  const auto values = ReadTable("codonw-values.tsv");
  const auto usage = ReadTable("codonw-usage.tsv");
  ASSERT_EQ(values.size(), 12u);
  ASSERT_EQ(usage.size(), 12u * 64u);
  std::map<std::string, std::vector<std::string>> rows;
  for (const char* file : {"seqs.fa", "mito.fa"}) {
    const auto r = test::ReadFastaRows(kDir + file);
    rows[file] = r;
  }
  std::size_t u = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto& v = values[i];
    const bool mito = v[0] == "mito.fa";
    const std::size_t k = mito ? i - 8 : i;
    CodonUsageTables t;
    CodonCounts counts{};
    const CodonUsageRow r = Analyse(rows[v[0]].at(k), mito ? 2 : 1, t, counts);
    const std::string& name = v[1];
    if (v[2] == "*****")
      EXPECT_EQ(r.enc, -1.0f) << name;
    else
      EXPECT_NEAR(r.enc, std::stod(v[2]), 0.0051) << name;
    EXPECT_NEAR(r.gc[3].value, std::stod(v[3]), 0.00051) << name;
    EXPECT_NEAR(r.gc[4].value, std::stod(v[4]), 0.00051) << name;
    EXPECT_NEAR(r.gc[2].value, std::stod(v[5]), 0.00051) << name;
    EXPECT_EQ(r.multi, std::stoi(v[6])) << name;
    std::int32_t stops = 0;
    for (int c : t.families[21]) stops += counts[static_cast<std::size_t>(c)];
    EXPECT_EQ(r.codons - stops, std::stoi(v[7])) << name;
    const std::array<float, 65> rscu = RelativeSynonymousCodonUsage(t, counts);
    for (int n = 0; n < 64; ++n, ++u) {
      const auto& c = usage[u];
      ASSERT_EQ(c[1], name);
      std::string dna = c[2];
      for (char& ch : dna)
        if (ch == 'U') ch = 'T';
      const auto index = static_cast<std::size_t>(GetCodonIndex(dna));
      EXPECT_EQ(counts[index], std::stoi(c[3])) << name << " " << c[2];
      EXPECT_NEAR(rscu[index], std::stod(c[4]), 0.0051) << name << " " << c[2];
    }
  }
}

}  // namespace
}  // namespace velmo
