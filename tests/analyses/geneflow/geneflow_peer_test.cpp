// The engine against libsequence's values for eight gap-free alignments (tests/data/peer/geneflow/,
// its README says what each column is), in gap mode 1, to the printed decimals. libsequence's
// values are per sequence; its HSM weights populations equally, as the engine's Fst does. It has
// no Hs: Hs is composed from its populations' Hd with the engine's weights (n_i - 2)/(n - 2 npop).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "analyses/geneflow/geneflow_engine.hpp"
#include "analyses/geneflow/geneflow_fixture.hpp"
#include "platform/format.hpp"
#include "support/fasta_rows.hpp"
#include "support/peer_values.hpp"

namespace velmo {
namespace {

// Splits a comma-separated list into whole numbers in their order, so "4,5" gives {4, 5}. An empty
// text gives no sizes; a part that does not start with a number makes std::stoi throw, which fails
// the test.
std::vector<int> Sizes(const std::string& text) {
  std::vector<int> sizes;
  std::stringstream s(text);
  std::string part;
  while (std::getline(s, part, ',')) sizes.push_back(std::stoi(part));
  return sizes;
}

// Both sides of a comparison go through the same rounding and are matched as text. The sign
// counts: a tiny negative value prints as -0.00000 and does not match 0.00000.
std::string F5(double x) { return Format(x, "0.00000"); }

TEST(GeneFlowPeerTest, LibsequenceValues) {
  const auto splits = test::ReadPeerValues("geneflow/splits.tsv");
  const auto values = test::ReadPeerValues("geneflow/values.tsv");
  const auto populations = test::ReadPeerValues("geneflow/populations.tsv");
  // Without this count an empty or shortened table would let the loop below pass with little or
  // nothing compared.
  ASSERT_EQ(splits.size(), 8u);
  for (const test::PeerRow& split : splits) {
    SCOPED_TRACE(split.file);
    const std::vector<std::string> rows = test::ReadFastaRows(test::PeerFile("geneflow/" + split.file));
    ASSERT_FALSE(rows.empty());
    const std::vector<int> sizes = Sizes(split.columns.at("sizes"));
    const double L = static_cast<double>(rows[0].size());
    PopulationArray pops = test::Populations(sizes);
    GeneFlow_class e;
    test::RecordingProgress progress;
    const std::int32_t seed = -1;
    // One replicate is enough here, as no P value is compared. A failed run ends the whole test,
    // since the values read below come from it.
    ASSERT_EQ(e.GENEFLOW(1, L, test::Matrix(rows), pops, 1, seed, progress), 0);

    double n = 0, hs = 0;
    // The weights of Hs need the total over all populations, so it is summed before the first of
    // them is used.
    for (int s : sizes) n += s;
    for (const test::PeerRow& p : populations) {
      if (p.file != split.file) continue;
      // Drops the leading letter: "p2" gives 2. Populations are numbered from 1 in the array as
      // well.
      const long i = std::stol(p.columns.at("pop").substr(1));
      const PoblacionIncluidas& pop = pops[static_cast<std::size_t>(i)];
      EXPECT_EQ(pop.S(), p.Number("S")) << i;
      EXPECT_EQ(pop.nhap(), p.Number("nhap")) << i;
      EXPECT_EQ(F5(pop.Ki()), F5(p.Number("K"))) << i;
      EXPECT_EQ(F5(pop.Hi()), F5(p.Number("Hd"))) << i;
      EXPECT_EQ(F5(pop.Pi()), F5(p.Number("K") / L)) << i;
      // With sizes 3 and 3 each weight is (3 - 2)/(6 - 4) = 0.5. The weights add up to 1 only when
      // every population has its row in the table.
      hs += (p.Number("n") - 2) / (n - 2 * static_cast<double>(sizes.size())) * p.Number("Hd");
    }
    EXPECT_EQ(F5(e.getValue(kHs)), F5(hs));
    for (const test::PeerRow& v : values) {
      if (v.file != split.file) continue;
      const std::string scope = v.columns.at("scope");
      if (scope == "all") {
        EXPECT_EQ(F5(e.getValue(kSnn)), F5(v.Number("Snn")));
        EXPECT_EQ(F5(e.getValue(kFst)), F5(v.Number("HSM")));
        EXPECT_EQ(F5(e.getValue(kKs)), F5(v.Number("Ks")));
        EXPECT_EQ(F5(e.getValue(kKt)), F5(v.Number("Kt")));
        EXPECT_EQ(F5(e.getValue(kKst)), F5(v.Number("Kst")));
        EXPECT_EQ(F5(e.getValue(kHt)), F5(v.Number("Ht")));
        EXPECT_EQ(F5(e.getValue(kPiT)), F5(v.Number("Kt") / L));
        continue;
      }
      // A pair "pI-pJ": its row of the pair table.
      const long i = std::stol(scope.substr(1, scope.find('-') - 1));
      // In "p1-p3" the dash is at 2, so the first number is the one character from 1 and the
      // second starts at 4, past the dash and the letter.
      const long j = std::stol(scope.substr(scope.find('-') + 2));
      const long row = static_cast<long>(e.PairTable().PopulationPairIndex(i, j));
      // The index is 0 for a pair not given with the lower population first, and rows count from
      // 1.
      ASSERT_GT(row, 0) << scope;
      // In gap mode 1 columns 8, 3 and 9 hold Fst, Kxy and Dxy; other gap modes number them
      // differently.
      EXPECT_EQ(F5(e.PairTable().PairStatistics(row, 8)), F5(v.Number("HSM"))) << scope;
      EXPECT_EQ(F5(e.PairTable().PairStatistics(row, 3)), F5(v.Number("piB"))) << scope;
      EXPECT_EQ(F5(e.PairTable().PairStatistics(row, 9)), F5(v.Number("piB") / L)) << scope;
    }
  }
}

// scipy's chi-square test of haplotype frequencies and its average ranks of the pair differences.
TEST(GeneFlowPeerTest, ScipyValues) {
  const auto splits = test::ReadPeerValues("geneflow/splits.tsv");
  const auto chi = test::ReadPeerValues("geneflow/scipy-chi2.tsv");
  ASSERT_EQ(chi.size(), 8u);
  for (const test::PeerRow& split : splits) {
    SCOPED_TRACE(split.file);
    const std::vector<std::string> rows = test::ReadFastaRows(test::PeerFile("geneflow/" + split.file));
    PopulationArray pops = test::Populations(Sizes(split.columns.at("sizes")));
    GeneFlow_class e;
    test::RecordingProgress progress;
    const std::int32_t seed = -1;
    ASSERT_EQ(e.GENEFLOW(1, static_cast<double>(rows[0].size()), test::Matrix(rows), pops, 1, seed, progress), 0);
    for (const test::PeerRow& c : chi) {
      if (c.file != split.file) continue;
      std::int32_t df = 0;
      // The call returns the P value and sets df through its argument, so it has to come before df
      // is compared.
      const double p = e.getChiSqr(df);
      EXPECT_EQ(Format(e.getValue(kChiSquare), "0.000"), Format(c.Number("chi2"), "0.000"));
      EXPECT_EQ(df, c.Whole("df"));
      EXPECT_EQ(Format(p, "0.0000"), Format(c.Number("p"), "0.0000"));
    }
    if (split.file != "p1_001.fas") continue;
    std::ifstream in(test::PeerFile("geneflow/scipy-ranks-p1_001.tsv"));
    std::string line;
    // The first line is read and dropped; the ranks start on the second.
    std::getline(in, line);
    const long n = static_cast<long>(rows.size());
    // The file holds one rank per line in this order: (1,2), (1,3) up to (1,n), then (2,3) and so
    // on, n(n - 1)/2 in all.
    for (long i = 1; i < n; ++i)
      for (long j = i + 1; j <= n; ++j) {
        ASSERT_TRUE(std::getline(in, line));
        // Exact equality holds because an average of tied whole ranks is a whole or a half number,
        // which a double stores without rounding.
        EXPECT_EQ(e.Pairs().DifferenceRank(i, j), std::stod(line)) << i << "," << j;
      }
  }
}

}  // namespace
}  // namespace velmo
