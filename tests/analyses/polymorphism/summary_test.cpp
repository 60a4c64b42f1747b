// The DNA polymorphism summary: the values it leaves for the later steps and the text it writes.
#include "analyses/polymorphism/summary.hpp"

#include "polymorphism_fixture.hpp"

namespace velmo {
namespace {

using test::Alignment;
using test::Lines;
using test::OpenForRun;

// Ten sequences of 80 sites (base pattern ACGT...), with sites of every class:
//   site  5: sequence 1 differs (class 1)                 diversity 10/9 (1 - .81 - .01) = 0.2
//   site 10: sequences 1-3 differ (class 2)               10/9 (1 - .09 - .49)        = 0.466667
//   site 15: sequences 6-10 differ (class 2)              10/9 (1 - .25 - .25)        = 0.555556
//   site 20: 1-2 one base, 3-4 another (class 3)          10/9 (1 - .04 - .04 - .36)  = 0.622222
//   site 25: 1, 2 and 3-4 three other bases (class 4)     10/9 (1 - .01 - .01 - .04 - .36) = 0.644444
//   site 30: a gap in sequence 5 (class 5)
//   site 35: missing data in 7, another base in 8 (class 5: its difference never counts)
// S = 5, Eta = 5 + 1 (class 3) + 2 (class 4) = 8, net sites 78, k = 2.488889, Pi = k / 78 = 0.031909.
// Haplotypes over sites 5-25: 1, 2, 3, 4, 5 alone and 6-10 together: h = 6, sum p^2 = 0.30,
// Hd = 10/9 x 0.70 = 0.777778; sum p^3 = 0.130, V = 2/90 x (16 x (0.130 - 0.09) + 0.30 - 0.09) =
// 0.0188889, SD 0.137437.
std::vector<std::string> AllClasses() {
  return Alignment(10, 80, {{1, 5, 'T'}, {1, 10, 'G'}, {2, 10, 'G'}, {3, 10, 'G'}, {6, 15, 'T'}, {7, 15, 'T'},
                            {8, 15, 'T'}, {9, 15, 'T'}, {10, 15, 'T'}, {1, 20, 'A'}, {2, 20, 'A'}, {3, 20, 'C'},
                            {4, 20, 'C'}, {1, 25, 'C'}, {2, 25, 'G'}, {3, 25, 'T'}, {4, 25, 'T'}, {5, 30, '-'},
                            {7, 35, '?'}, {8, 35, 'T'}});
}

class SummaryTest : public test::PolymorphismTest {};

TEST_F(SummaryTest, DnaPolymorphismOfEveryClass) {
  OpenForRun(AllClasses(), 2);
  WritePolymorphismSummary();
  EXPECT_EQ(NetSites, 78);
  EXPECT_EQ(SegregatingSiteCount, 5);
  EXPECT_EQ(MutationCountEta, 8.0f);
  EXPECT_NEAR(RegionDiversitySum, 2.488889, 1e-6);
  EXPECT_NEAR(NucleotideDiversityPi, 2.488889 / 78, 1e-8);
  EXPECT_EQ(Lines(Text()), (std::vector<std::string>{
                               "",
                               " Input Data File: /data/test.fas",
                               " Number of sequences: 10    Number of sequences used: 10",
                               " Selected region: 1-80   Number of sites: 80",
                               " Total number of sites (excluding sites with gaps / missing data): 78",
                               "",
                               " Number of polymorphic (segregating) sites, S: 5",
                               " Total number of mutations, Eta: 8",
                               "",
                               " Number of Haplotypes, h: 6",
                               " Haplotype (gene) diversity, Hd: 0.778",
                               "    Variance of Haplotype diversity: 0.01889",
                               "       Standard Deviation of Haplotype diversity: 0.137",
                               "",
                               " Nucleotide diversity, Pi: 0.03191"}));
}

TEST_F(SummaryTest, TajimaSummaryEndsWithEta) {
  OpenForRun(AllClasses(), 5);
  WritePolymorphismSummary();
  const auto lines = Lines(Text());
  EXPECT_EQ(lines.back(), " Total number of mutations, Eta: 8");
  EXPECT_EQ(lines[lines.size() - 2], " Number of polymorphic (segregating) sites, S: 5");
}

TEST_F(SummaryTest, RegionsWithoutNetSitesOrPolymorphism) {
  // Sites 30 to 35 of the fixture: class 5 and invariable sites only.
  OpenForRun(AllClasses(), 2);
  RegionStart = 30;
  RegionEnd = 30;
  WritePolymorphismSummary();
  EXPECT_EQ(NetSites, 0);
  EXPECT_EQ(NucleotideDiversityPi, 0.0);
  auto lines = Lines(Text());
  EXPECT_EQ(lines[4], " Total number of sites (excluding sites with gaps / missing data): 0");
  EXPECT_EQ(lines.back(), " Nucleotide diversity, Pi: 0.00000");

  RegionStart = 26;
  RegionEnd = 34;
  WritePolymorphismSummary();
  lines = Lines(Text());
  EXPECT_EQ(NetSites, 8);
  EXPECT_EQ(lines[6], " Number of polymorphic (segregating) sites, S: 0");
  EXPECT_EQ(lines[7], " Total number of mutations, Eta: 0");
  EXPECT_EQ(lines[9], " Number of Haplotypes, h: 1");
  EXPECT_EQ(lines[10], " Haplotype (gene) diversity, Hd: 0.000");
  EXPECT_EQ(lines[11], "    Variance of Haplotype diversity: 0.00000");
  EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(SummaryTest, OneHundredHaplotypesTakeMoreDecimals) {
  // 100 sequences, each with its own singleton site: h = 100.
  std::vector<test::Change> changes;
  for (int q = 1; q <= 100; ++q) changes.push_back({q, q, q % 4 == 1 ? 'C' : 'A'});
  OpenForRun(Alignment(100, 100, changes), 2);
  WritePolymorphismSummary();
  const auto lines = Lines(Text());
  EXPECT_EQ(lines[9], " Number of Haplotypes, h: 100");
  EXPECT_EQ(lines[10], " Haplotype (gene) diversity, Hd: 1.0000");
  // sum p^2 = 0.01, sum p^3 = (sum p^2)^2: V = 2 / 9900 x (0.01 - 0.0001) = 0.000002.
  EXPECT_EQ(lines[11], "    Variance of Haplotype diversity: 0.0000020");
  EXPECT_EQ(lines[12], "       Standard Deviation of Haplotype diversity: 0.0014");
}

}  // namespace
}  // namespace velmo
