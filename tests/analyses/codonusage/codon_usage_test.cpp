#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "analyses/codonusage/codon_usage_indices.hpp"
#include "analyses/codonusage/codon_usage_run.hpp"
#include "codon/codon_set1_classes.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/state.hpp"
#include "support/analysed_set_fixture.hpp"
#include "support/error_of.hpp"

namespace velmo {
namespace {

CodonCounts Counts(const std::vector<std::pair<const char*, int>>& codons) {
  CodonCounts c{};
  for (const auto& [codon, n] : codons) {
    c[static_cast<std::size_t>(GetCodonIndex(codon))] += n;
    c[0] += n;
  }
  return c;
}

CodonUsageTables Tables(std::int16_t code, float gc_percent = 50) {
  return BuildCodonUsageTables(AminoAcidsOfCode(code), static_cast<float>(1.0 - gc_percent / 100.0));
}

std::string Letters(const std::vector<int>& amino_acids) {
  std::string s;
  for (int a : amino_acids) s += "ACDEFGHIKLMNPQRSTVWY*"[a - 1];
  return s;
}

TEST(CodonUsageIndicesTest, FamilySizeClasses) {
  const struct {
    std::int16_t code;
    std::vector<std::string> classes;  // sizes 1 to 8
  } cases[] = {
      {1, {"MW", "CDEFHKNQY", "I", "AGPTV", "", "LRS", "", ""}},
      {2, {"", "CDEFHIKMNQWY", "", "AGPRTV", "", "LS", "", ""}},
  };
  for (const auto& c : cases) {
    const CodonUsageTables t = Tables(c.code);
    for (std::size_t k = 1; k <= 8; ++k) EXPECT_EQ(Letters(t.classes[k]), c.classes[k - 1]) << c.code << " " << k;
    EXPECT_EQ(t.families[21].size(), c.code == 1 ? 3u : 4u);
  }
}

TEST(CodonUsageIndicesTest, PinnedValues) {
  const CodonUsageTables t50 = Tables(1), t60 = Tables(1, 60);
  EXPECT_NEAR(t60.expected[static_cast<std::size_t>(GetCodonIndex("TTT"))], 0.2 * 0.2 * 0.2, 1e-9);
  EXPECT_NEAR(t60.expected[static_cast<std::size_t>(GetCodonIndex("GCC"))], 0.3 * 0.3 * 0.3, 1e-9);
  std::int32_t multi = 0;
  const struct {
    const char* name;
    const CodonUsageTables& t;
    CodonCounts counts;
    bool yates;
    float schi2, cbi;
  } cases[] = {
      {"Phe 3:1 at 50", t50, Counts({{"TTT", 3}, {"TTC", 1}}), false, 0.25f, 0.444444f},
      {"Phe 3:1 at 60", t60, Counts({{"TTT", 3}, {"TTC", 1}}), false, 0.510417f, 0.444444f},
      // A continuity correction never raises the statistic: O = E adds nothing.
      {"Phe 2:2, Yates", t50, Counts({{"TTT", 2}, {"TTC", 2}}), true, 0.0f, 0.0f},
      {"Phe 2:2", t50, Counts({{"TTT", 2}, {"TTC", 2}}), false, 0.0f, 0.0f},
      {"Phe 3:1, Yates", t50, Counts({{"TTT", 3}, {"TTC", 1}}), true, 0.0625f, 0.444444f},
      // Only M, W and stops: no codon of a family of two or more.
      {"M W stop", t50, Counts({{"ATG", 4}, {"TGG", 1}, {"TAA", 1}}), false, -1.0f, -1.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ComputeScaledChiSquare(c.t, c.counts, c.yates, multi), c.schi2, 5e-7) << c.name;
    EXPECT_NEAR(ComputeCodonBiasIndexCBI(c.t, c.counts), c.cbi, 5e-7) << c.name;
  }
  (void)ComputeScaledChiSquare(t50, Counts({{"ATG", 4}, {"TAA", 1}}), false, multi);
  EXPECT_EQ(multi, 0);
}

TEST(CodonUsageIndicesTest, YatesNeverRaisesTheStatistic) {
  std::mt19937 gen(20261216);
  std::uniform_int_distribution<int> count(0, 6);
  const CodonUsageTables t = Tables(1, 37);
  for (int round = 0; round < 200; ++round) {
    CodonCounts c{};
    for (std::size_t i = 1; i <= 64; ++i) c[i] = count(gen);
    std::int32_t m1 = 0, m2 = 0;
    const float plain = ComputeScaledChiSquare(t, c, false, m1);
    const float yates = ComputeScaledChiSquare(t, c, true, m2);
    EXPECT_LE(yates, plain) << round;
    EXPECT_EQ(m1, m2);
  }
}

// Every codon of every family of size k used n times, one codon `extra` more times.
CodonCounts EveryFamily(std::int16_t code, int n, int extra) {
  CodonCounts c{};
  const CodonUsageTables t = Tables(code);
  for (int a = 1; a <= 20; ++a) {
    const auto& f = t.families[static_cast<std::size_t>(a)];
    for (int codon : f) c[static_cast<std::size_t>(codon)] = n;
    c[static_cast<std::size_t>(f.front())] += extra;
  }
  return c;
}

TEST(CodonUsageIndicesTest, EffectiveNumberOfCodons) {
  const CodonUsageTables t1 = Tables(1), t2 = Tables(2);
  CodonCounts no_ile = EveryFamily(1, 0, 3);
  for (const char* c : {"ATT", "ATC", "ATA"}) no_ile[static_cast<std::size_t>(GetCodonIndex(c))] = 0;
  const struct {
    const char* name;
    const CodonUsageTables& t;
    CodonCounts counts;
    float enc;
  } cases[] = {
      // One codon per amino acid: every F is 1, ENC = 20 (2 + 9 + 1 + 5 + 3).
      {"one codon each", t1, EveryFamily(1, 0, 3), 20.0f},
      // Isoleucine missing: F3 = (F2 + F4) / 2 = 1.
      {"no isoleucine", t1, no_ile, 20.0f},
      // Codons used evenly: F of n = 2k is (2k S - 1) / (2k - 1) with S = 1/k, small: capped at 61.
      {"even use", t1, EveryFamily(1, 2, 0), 61.0f},
      // Each two-codon family used once each: n S - 1 = 0, no valid F, class 2 missing.
      {"n = 2 without F", t1, EveryFamily(1, 1, 0), -1.0f},
      {"nothing", t1, CodonCounts{}, -1.0f},
      // mtDNA Mammals: no single-codon amino acid, no three-codon family.
      {"code 2, one codon each", t2, EveryFamily(2, 0, 3), 20.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(ComputeEffectiveNumberOfCodons(c.t, c.counts), c.enc, 1e-5) << c.name;
}

TEST(CodonUsageIndicesTest, AminoAcidIndex) {
  const struct {
    char letter;
    int index;
  } cases[] = {{'A', 1}, {'C', 2}, {'Y', 20}, {'W', 19}, {'*', 21}, {'B', 22}, {'X', 22}};
  for (const auto& c : cases) EXPECT_EQ(AminoAcidLetterToIndex(c.letter), c.index) << c.letter;
}

class CodonUsageRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    SetGeneticCode(1);
  }
  void TearDown() override { ResetProgramState(); }
  // The site positions (0 noncoding) and the rows of set 1.
  static void Load(const std::vector<std::int16_t>& positions, const std::vector<std::string>& rows) {
    NumSites = static_cast<std::int32_t>(positions.size());
    AnalysisNumSites = NumSites;
    SiteCodonPosition.ReDim(NumSites);
    SiteClass.ReDim(NumSites);
    CodonSiteClass.ReDim(NumSites);
    CodonSiteClassSet1.ReDim(NumSites);
    for (std::int32_t s = 1; s <= NumSites; ++s) SiteCodonPosition[s] = positions[static_cast<std::size_t>(s - 1)];
    test::LoadSet1(rows);
  }
};

TEST_F(CodonUsageRunTest, CodonsOfTheRegion) {
  // Sites 1-2 end a codon begun before the region; 3-8 a codon with an intron (5-6) inside; 9-11
  // a codon; 12-13 a codon cut by the end of the region.
  Load({2, 3, 1, 2, 0, 0, 3, 0, 1, 2, 3, 1, 2}, {"GGATGACTGCATTA"});
  const CodonUsageLayout layout = BuildCodonUsageLayout(1, 13, 1);
  EXPECT_EQ(layout.split_codons, (std::vector<std::array<std::int32_t, 3>>{{3, 4, 7}}));
  EXPECT_EQ(layout.codon_runs, (std::vector<CodonRun>{{9, 1}}));
  EXPECT_EQ(layout.noncoding_sites, (std::vector<SiteRun>{{5, 6}, {8, 8}}));
  EXPECT_EQ(layout.region_sites, (std::vector<SiteRun>{{1, 13}}));
  CodonCounts counts{};
  CountSequenceCodons(layout, 1, counts);
  EXPECT_EQ(counts[0], 2);
  EXPECT_EQ(counts[static_cast<std::size_t>(GetCodonIndex("ATC"))], 1);  // A T . . C: the intron passed over
}

TEST_F(CodonUsageRunTest, GapModes) {
  // Codon 2 of the second row holds a gap; site 7 (noncoding) is missing in the first row.
  Load({1, 2, 3, 1, 2, 3, 0}, {"ATGTTT?", "ATGT-TA"});
  SiteClassSet1[4] = SiteClassSet1[5] = SiteClassSet1[6] = 5;
  SiteClassSet1[7] = 5;
  CodonSiteClassSet1[4] = CodonSiteClassSet1[5] = CodonSiteClassSet1[6] = -5;
  const CodonUsageTables t = Tables(1);
  CodonCounts counts{};
  const struct {
    int mode;
    std::int32_t codons1, codons2, noncoding1, noncoding2, region1;
  } cases[] = {{1, 2, 1, 0, 1, 6}, {2, 1, 1, 0, 0, 3}, {3, 2, 1, 0, 1, 6}};
  for (const auto& c : cases) {
    const CodonUsageLayout layout = BuildCodonUsageLayout(1, 7, c.mode);
    const CodonUsageRow r1 = ComputeCodonUsageRow(t, layout, 1, false, counts);
    const CodonUsageRow r2 = ComputeCodonUsageRow(t, layout, 2, false, counts);
    EXPECT_EQ(r1.codons, c.codons1) << c.mode;
    EXPECT_EQ(r2.codons, c.codons2) << c.mode;
    EXPECT_EQ(r1.gc[1].sites, c.noncoding1) << c.mode;
    EXPECT_EQ(r2.gc[1].sites, c.noncoding2) << c.mode;
    EXPECT_EQ(r1.gc[5].sites, c.region1) << c.mode;
  }
}

TEST_F(CodonUsageRunTest, RowsCountedTogetherAsEachAlone) {
  // 40 rows (sixteen-row lanes and a rest) over 600 sites whose codon runs, introns inside codons
  // and noncoding runs cross the boundaries of the sites read together; gaps, missing data and N
  // (at noncoding sites, and beside a gap inside a codon).
  std::vector<std::int16_t> positions;
  const std::vector<std::int16_t> block = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1,
                                           2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 0, 0, 3, 0, 0};
  while (positions.size() < 600) positions.push_back(block[positions.size() % block.size()]);
  std::mt19937 gen(34);
  std::vector<std::string> rows(40, std::string(600, 'A'));
  for (std::size_t q = 0; q < rows.size(); ++q)
    for (std::size_t s = 0; s < 600; ++s) {
      const unsigned r = gen() % 100;
      rows[q][s] = r < 3 ? '-' : r < 5 ? '?' : r < 7 && positions[s] == 0 ? 'N' : "TCAG"[gen() % 4];
    }
  rows[4].replace(0, 3, "N-A");
  Load(positions, rows);
  const CodonUsageLayout layout = BuildCodonUsageLayout(1, 600, 1);
  SequenceBlockCounts all, one;
  CountSequenceBlock(layout, 1, 40, all);
  for (std::int32_t q = 1; q <= 40; ++q) {
    CountSequenceBlock(layout, q, 1, one);
    const auto j = static_cast<std::size_t>(q - 1);
    EXPECT_EQ(all.codons[j], one.codons[0]) << q;
    EXPECT_EQ(all.noncoding_gc[j], one.noncoding_gc[0]) << q;
    EXPECT_EQ(all.noncoding_sites[j], one.noncoding_sites[0]) << q;
    EXPECT_EQ(all.region_gc[j], one.region_gc[0]) << q;
    EXPECT_EQ(all.region_sites[j], one.region_sites[0]) << q;
  }
  // Counted by hand from the row: the codons without a gap or missing data.
  std::int32_t codons = 0;
  for (const CodonRun& run : layout.codon_runs)
    for (std::int32_t k = 0; k < run.count; ++k) {
      const std::string codon = rows[7].substr(static_cast<std::size_t>(run.first + 3 * k - 1), 3);
      codons += codon.find_first_of("-?") == std::string::npos;
    }
  for (const auto& sites : layout.split_codons) {
    bool complete = true;
    for (std::int32_t site : sites) complete &= rows[7][static_cast<std::size_t>(site - 1)] != '-' &&
                                                rows[7][static_cast<std::size_t>(site - 1)] != '?';
    codons += complete;
  }
  EXPECT_EQ(all.codons[7][0], codons);
  // A codon without a gap that holds N is error 13, in a lane of sixteen rows as alone.
  rows[19].replace(3, 3, "NTG");
  Load(positions, rows);
  EXPECT_EQ(test::ErrorOf([&] { CountSequenceBlock(layout, 1, 40, all); }), kErrTypeMismatch);
  EXPECT_EQ(test::ErrorOf([&] { CountSequenceBlock(layout, 20, 1, one); }), kErrTypeMismatch);
}

TEST(CodonUsageOutputTest, FamilyValuesOfTheCodonTable) {
  SetGeneticCode(1);
  const CodonUsageTables t = Tables(1);
  const CodonCounts counts = Counts({{"TTT", 6}, {"TTC", 2}, {"ATG", 1}, {"TAA", 1}});
  const std::array<float, 65> rscu = RelativeSynonymousCodonUsage(t, counts);
  const struct {
    const char* codon;
    float value;
  } cases[] = {{"TTT", 1.5f}, {"TTC", 0.5f}, {"GCT", 0.0f}, {"ATG", 1.0f}, {"TGG", 0.0f}, {"TAA", 3.0f}, {"TGA", 0.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(rscu[static_cast<std::size_t>(GetCodonIndex(c.codon))], c.value) << c.codon;
  const auto cells = CodonUsageTableCells(counts, rscu);
  EXPECT_EQ(cells[0][0], "UUU-F   6 (1.50)");
  EXPECT_EQ(cells[2][2], "UAA-*   1 (3.00)");
  EXPECT_EQ(cells[11][0], "AUG-M   1 (1.00)");
}

TEST(CodonUsageOutputTest, Averages) {
  CodonUsageRow row;
  row.codons = 15001;
  row.multi = 14000;
  row.schi2 = 0.123457f;
  row.enc = 41.3333f;
  row.cbi = -1.0f;
  row.gc[1] = MakeGcContent(7, 13);
  row.gc[5] = MakeGcContent(20001, 45003);
  CodonUsageAverager many;
  for (int i = 0; i < 1200; ++i) many.Add(row);
  EXPECT_EQ(Format(many.Result().codons, "0.000"), "15001.000");
  CodonUsageAverager equal;
  for (int i = 0; i < 30000; ++i) equal.Add(row);
  const CodonUsageAverages a = equal.Result();
  EXPECT_EQ(a.codons, 15001.0f);
  EXPECT_EQ(a.multi, 14000.0f);
  EXPECT_EQ(a.schi2, row.schi2);
  EXPECT_EQ(a.enc, row.enc);
  EXPECT_EQ(a.cbi, -1.0f);
  EXPECT_EQ(a.gc[1], row.gc[1].value);
  EXPECT_EQ(a.gc[5], row.gc[5].value);
  EXPECT_EQ(a.gc_sites[5], 45003.0f);
  // A sequence of weight 0 (no codon counted) adds nothing to the weighted averages.
  CodonUsageRow empty;
  empty.gc[5] = MakeGcContent(0, 9);
  CodonUsageAverager mixed;
  mixed.Add(row);
  mixed.Add(empty);
  EXPECT_EQ(mixed.Result().enc, row.enc);
  EXPECT_EQ(Format(mixed.Result().codons, "0.000"), "7500.500");
}

TEST(CodonUsageOutputTest, Cells) {
  const struct {
    float value;
    int width;
    const char* text;
  } cases[] = {{-1.0f, 7, "    n/a"}, {38.5f, 7, " 38.500"}, {0.6875f, 6, " 0.688"}, {61.0f, 7, " 61.000"}};
  for (const auto& c : cases) EXPECT_EQ(CodonUsageCell(c.value, c.width), c.text) << c.value;
}

}  // namespace
}  // namespace velmo
