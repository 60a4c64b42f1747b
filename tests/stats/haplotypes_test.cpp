#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "data/run_state.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "stats/haplotypes.hpp"
#include "stats/region_scans.hpp"
#include "stats/set1_fixture.hpp"
#include "support/fasta_rows.hpp"
#include "support/peer_values.hpp"

namespace velmo {
namespace {

class HaplotypeTest : public testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

// The grouping as the procedure describes it: each sequence without a founder opens a group and
// is compared with every later sequence until the first difference.
std::vector<std::int32_t> PlainGroups(int first, int last) {
  const int n = Set1SequenceCount;
  std::vector<int> founder(n + 1, 0), size(n + 1, 0);
  std::vector<std::int32_t> sizes;
  auto considered = [](int s) { return SiteClassSet1[s] != 0 && SiteClassSet1[s] != 5; };
  for (int i = 1; i <= n - 1; ++i) {
    if (founder[i] != 0) continue;
    size[i] = 1;
    for (int j = i + 1; j <= n; ++j) {
      bool same = true;
      for (int s = first; s <= last && same; ++s)
        if (considered(s) && Set1Matrix(s, i) != Set1Matrix(s, j)) same = false;
      if (same) {
        founder[j] = i;
        ++size[i];
      }
    }
  }
  if (n >= 1 && founder[n] == 0) size[n] = 1;
  for (int i = 1; i <= n; ++i)
    if (founder[i] == 0) sizes.push_back(size[i]);
  return sizes;
}

TEST_F(HaplotypeTest, WorkedExamples) {
  struct {
    std::vector<std::string> rows;
    int h;
    double hd, variance;
    int largest;
  } cases[] = {
      {{"ACGT", "ACGT", "ACGT"}, 1, 0, 0, 3},
      {{"AC", "AG"}, 2, 1, 0.25, 1},
      {{"AC", "AC", "GC", "AT"}, 3, 0.8333333, 0.0494792, 2},
      {{"AAT", "CAT", "AAT", "CAT", "AAT"}, 2, 0.6, 0.03072, 3},
      // Sequences 1 and 2 differ only at a site where sequence 3 has a gap: one haplotype.
      {{"AC", "AG", "A-"}, 1, 0, 0, 3},
      // No polymorphic site: one haplotype, whatever the class-5 sites hold.
      {{"A-G", "AT?", "ACG"}, 1, 0, 0, 3},
  };
  for (const auto& c : cases) {
    test::LoadSet1(c.rows);
    const int sites = static_cast<int>(c.rows[0].size());
    std::int16_t h = -1;
    double variance = -1;
    const double hd = ComputeHaplotypeDiversity(1, sites, h, variance);
    EXPECT_EQ(h, c.h) << c.rows[0];
    EXPECT_NEAR(hd, c.hd, 5e-8) << c.rows[0];
    EXPECT_NEAR(variance, c.variance, 5e-8) << c.rows[0];
    const std::vector<std::int32_t> groups = GroupSet1Haplotypes(1, sites);
    EXPECT_EQ(*std::max_element(groups.begin(), groups.end()), c.largest) << c.rows[0];
  }
  EXPECT_EQ(AnalysisFailed, 0);
}

TEST_F(HaplotypeTest, SixByFourteenFixture) {
  test::LoadSet1(test::SixByFourteen());
  // Haplotypes 1, 2, 3, 4 and {5, 6}: sequences 5 and 6 differ only at site 8 (class 5).
  EXPECT_EQ(GroupSet1Haplotypes(1, 14), (std::vector<std::int32_t>{1, 1, 1, 1, 2}));
  std::int16_t h = 0;
  double variance = 0;
  const double hd = ComputeHaplotypeDiversity(1, 14, h, variance);
  EXPECT_EQ(h, 5);
  const double s2 = 4.0 / 36 + 4.0 / 36, s3 = 4.0 / 216 + 8.0 / 216;
  EXPECT_DOUBLE_EQ(hd, (1 - s2) * 6 / 5);
  EXPECT_DOUBLE_EQ(variance, 2.0 / 30 * (2.0 * 4 * (s3 - s2 * s2) + s2 - s2 * s2));
  // Over sites 1..3 only site 2 (sequence 1's singleton) and site 3 separate sequences.
  EXPECT_EQ(GroupSet1Haplotypes(1, 3), (std::vector<std::int32_t>{1, 1, 4}));
}

TEST_F(HaplotypeTest, GaugeRisesToOneHundred) {
  for (const auto& rows : {test::SixByFourteen(), std::vector<std::string>{"AC", "AG"},
                           std::vector<std::string>(250, "ACGTA")}) {
    test::LoadSet1(rows);
    RecordingHost rec;
    std::int16_t h;
    double variance;
    (void)ComputeHaplotypeDiversity(1, static_cast<int>(rows[0].size()), h, variance);
    const std::vector<int> gauge = rec.GaugeValues();
    ASSERT_FALSE(gauge.empty());
    EXPECT_EQ(gauge.back(), 100);
    for (std::size_t i = 1; i < gauge.size(); ++i) EXPECT_GT(gauge[i], gauge[i - 1]);
  }
}

TEST_F(HaplotypeTest, FailuresShowTheirMessages) {
  test::LoadSet1({"ACGT"});
  RecordingHost rec;
  std::int16_t h = -1;
  double variance = 0.5;
  EXPECT_EQ(ComputeHaplotypeDiversity(1, 4, h, variance), 0);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(variance, 0.5);
  EXPECT_EQ(AnalysisFailed, 1);
  ASSERT_EQ(rec.Messages().size(), 1u);
  EXPECT_EQ(rec.Messages()[0].text, "Error computing the Haplotype Diversity");
  EXPECT_EQ(rec.Messages()[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(rec.Messages()[0].title, "Velmo");
  // n = 0 fails the same way.
  test::LoadSet1({});
  AnalysisFailed = 0;
  h = -1;
  EXPECT_EQ(ComputeHaplotypeDiversity(1, 0, h, variance), 0);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(AnalysisFailed, 1);
  // A region beyond the prepared arrays.
  test::LoadSet1({"AC", "AG"});
  AnalysisFailed = 0;
  rec.Clear();
  EXPECT_EQ(ComputeHaplotypeDiversity(1, 3, h, variance), 0);
  EXPECT_EQ(AnalysisFailed, 1);
  ASSERT_EQ(rec.Messages().size(), 1u);
  EXPECT_EQ(rec.Messages()[0].text, "Error computing the Haplotype Diversity");
}

// The one-pass grouping against the plain founder comparisons, on random sets with long
// identical stretches, few haplotypes and gaps.
TEST_F(HaplotypeTest, MatchesPlainGroupingOnRandomSets) {
  std::mt19937 rng(5);
  for (int round = 0; round < 300; ++round) {
    const int n = 1 + static_cast<int>(rng() % 30), sites = 1 + static_cast<int>(rng() % 40);
    const int kinds = 1 + static_cast<int>(rng() % 5);
    std::vector<std::string> prototypes(kinds, std::string(sites, 'A'));
    for (auto& p : prototypes)
      for (auto& ch : p) ch = "ACGT"[rng() % 4];
    std::vector<std::string> rows(n);
    for (auto& r : rows) {
      r = prototypes[rng() % kinds];
      if (rng() % 4 == 0) r[rng() % sites] = "ACGT-?"[rng() % 6];
    }
    test::LoadSet1(rows);
    const int first = 1 + static_cast<int>(rng() % sites), last = first + static_cast<int>(rng() % (sites - first + 1));
    ASSERT_EQ(GroupSet1Haplotypes(first, last), PlainGroups(first, last)) << round;
  }
}

// The grouping at listed sites against rows compared as strings of their listed characters,
// groups in the order of their first rows. The cases mix columns of one, two and more characters
// (a column of three or more, or of "-" and "?", is split site by site; columns of two characters
// are gathered eight or fewer at a time), sample sizes below and above one vector of 16 rows,
// and samples of more than 256 distinct rows, where fewer sites are gathered per pass. Calls of
// several sizes follow one another, as the domains of one overview do.
TEST_F(HaplotypeTest, GroupingAtSitesMatchesRowsComparedAsStrings) {
  std::mt19937 rng(39);
  for (int round = 0; round < 400; ++round) {
    const int n = round % 50 == 49 ? 300 + static_cast<int>(rng() % 400) : 1 + static_cast<int>(rng() % 70);
    const int sites = 1 + static_cast<int>(rng() % (round % 50 == 49 ? 40 : 30));
    // Per site: how many characters it draws from (1 to 4), from which alphabet.
    std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(sites), 'A'));
    for (int s = 0; s < sites; ++s) {
      const int kinds = 1 + static_cast<int>(rng() % (rng() % 4 == 0 ? 4 : 2));
      const std::string alphabet = rng() % 5 == 0 ? "-?AC" : "ACGT";
      const int offset = static_cast<int>(rng() % 4);
      // Mostly one character with a few others, or an even mix.
      const bool rare = rng() % 2 == 0;
      for (auto& row : rows) {
        int pick = static_cast<int>(rng() % static_cast<unsigned>(kinds));
        if (rare && rng() % 6 != 0) pick = 0;
        row[static_cast<std::size_t>(s)] = alphabet[static_cast<std::size_t>((offset + pick) % 4)];
      }
    }
    test::LoadSet1(rows);
    std::vector<std::int32_t> listed;
    for (std::int32_t s = 1; s <= sites; ++s)
      if (rng() % 4 != 0) listed.push_back(s);
    std::map<std::string, std::size_t> order;
    std::vector<std::int32_t> expected;
    for (const auto& row : rows) {
      std::string key;
      for (const std::int32_t s : listed) key += row[static_cast<std::size_t>(s - 1)];
      const auto [at, fresh] = order.emplace(key, expected.size());
      if (fresh) expected.push_back(0);
      ++expected[at->second];
    }
    ASSERT_EQ(GroupSet1HaplotypesAtSites(listed), expected) << "round " << round << ", n " << n;
  }
}

// Reference values: libsequence 1.9 on the six alignments of tests/data/peer/
// (libsequence-values.tsv: K haplotypes, Hd, S and k, the average number of differences).
TEST_F(HaplotypeTest, AgreesWithLibsequence) {
  const std::vector<test::PeerRow> peers = test::ReadPeerValues();
  ASSERT_EQ(peers.size(), 6u);
  for (const test::PeerRow& peer : peers) {
    const std::vector<std::string> rows = test::ReadFastaRows(test::PeerFile(peer.file));
    ASSERT_GE(rows.size(), 2u) << peer.file;
    test::LoadSet1(rows);
    const int sites = static_cast<int>(rows[0].size());
    std::int16_t h = 0;
    double variance = 0;
    EXPECT_NEAR(ComputeHaplotypeDiversity(1, sites, h, variance), peer.Number("Hd"), 1e-9) << peer.file;
    EXPECT_EQ(h, peer.Whole("K")) << peer.file;
    EXPECT_EQ(CountNetSitesAndDiversity(1, sites), sites) << peer.file;
    EXPECT_EQ(RegionPolymorphicSites, peer.Whole("S")) << peer.file;
    EXPECT_NEAR(RegionDiversitySum, peer.Number("k"), 1e-9) << peer.file;
  }
}

}  // namespace
}  // namespace velmo
