// The walks of the preferred/unpreferred analysis over a region: which sites form codons, which
// codons are sorted out, and the ancestral states with one and with two outgroups.
#include "analyses/preferred/pref_walks.hpp"

#include <cmath>

#include "analyses/preferred/pref_fixture.hpp"
#include "analyses/preferred/pref_grids.hpp"
#include "platform/host.hpp"

namespace velmo {
namespace {

using test::PrefTest;

std::string Codon(const std::array<char, 3>& c) { return std::string(c.begin(), c.end()); }

TEST_F(PrefTest, CodonsOfTheWalk) {
  struct Case {
    const char* what;
    std::string positions;
    std::int32_t first, last;
    std::int32_t codons;
    std::vector<std::int32_t> gap_sites;  // every codon here has a gap in the sample
  };
  // Every site of sequence 2 is a gap, so each codon found is listed with its sites.
  const Case cases[] = {
      {"1, 2, 1, 2, 3", "12123", 1, 5, 1, {1, 2, 5}},
      {"across noncoding sites", "12003", 1, 5, 1, {1, 2, 5}},
      {"ends inside a codon", "12312", 1, 5, 1, {1, 2, 3}},
      {"starts inside a codon", "23123", 1, 5, 1, {3, 4, 5}},
      {"no position 1", "23023", 1, 5, 0, {}},
  };
  for (const Case& c : cases) {
    Load({"AAAAA", "-----"}, "", "", c.positions);
    RegionStart = c.first;
    RegionEnd = c.last;
    SetGaugePercent(0);
    AnalysePrefCodonsOneOutgroup();
    EXPECT_EQ(PrefCodons.coding.PrefCodonCount, c.codons) << c.what;
    EXPECT_EQ(PrefCodons.coding.PrefGapCodonSites, c.gap_sites) << c.what;
    EXPECT_EQ(GaugePercent(), 100) << c.what;
  }
}

// The gauge takes each percentage of the walk's progress once, as it grows past the value the
// gauge had, in both designs: floor of the sites passed over the region's sites, times 100,
// after each codon.
TEST_F(PrefTest, TheGaugeRisesWithTheWalk) {
  struct Case {
    const char* what;
    int codons;
    int gauge_before;
    std::vector<int> values;  // empty: every percentage the formula gives after each codon
  };
  const Case cases[] = {
      {"seven codons", 7, 0, {14, 28, 42, 57, 71, 85, 100}},
      {"seven codons, the gauge at 37", 7, 37, {42, 57, 71, 85, 100}},
      {"1,001 codons", 1001, 0, {}},
      {"1,001 codons, the gauge at 99", 1001, 99, {100}},
  };
  for (const Case& c : cases) {
    const std::string codons = [&] {
      std::string t;
      for (int i = 0; i < c.codons; ++i) t += "GCC";
      return t;
    }();
    std::string positions;
    for (int i = 0; i < c.codons; ++i) positions += "123";
    std::vector<int> want = c.values;
    if (want.empty()) {
      int shown = c.gauge_before;
      for (int k = 1; k <= c.codons; ++k) {
        const int p = static_cast<int>(std::floor(3.0 * k / (3.0 * c.codons) * 100));
        if (p > shown) want.push_back(shown = p);
      }
    }
    for (const bool two_outgroups : {false, true}) {
      Load({codons, codons}, "", "", positions);
      SetGaugePercent(c.gauge_before);
      host_.events.clear();
      if (two_outgroups)
        AnalysePrefCodonsTwoOutgroups();
      else
        AnalysePrefCodonsOneOutgroup();
      EXPECT_EQ(host_.GaugeValues(), want) << c.what << (two_outgroups ? ", two outgroups" : ", one outgroup");
    }
  }
}

TEST_F(PrefTest, OneOutgroupSortsCodonsOut) {
  // Codons: gap (1-3), two segregating sites (4-6), three variants (7-9), monomorphic preferred
  // (10-12), a polymorphic codon (13-15).
  Load({"GC-TTCCAGCTGGCA", "GCTCTTCAACTGGCC", "GCTTTCCACCTGGCA"}, "GCTTTCCAGCTGGCA", "", "123123123123123");
  AnalysePrefCodonsOneOutgroup();
  const PrefCodingState& st = PrefCodons.coding;
  EXPECT_EQ(st.PrefCodonCount, 5);
  EXPECT_EQ(st.PrefGapCodonSites, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(st.PrefMultipleCodonSites, (std::vector<std::int32_t>{4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(st.PrefMonomorphicCodonCount, 1);
  EXPECT_EQ(st.PrefMonomorphicClassCounts, (std::array<std::int32_t, 5>{0, 1, 0, 0, 0}));
  EXPECT_EQ(st.PrefAnalysedCodonCount, 2);
  ASSERT_EQ(PrefCodons.change_rows.size(), 1u);  // the monomorphic codon adds no row
  EXPECT_EQ(st.PrefChangeClassCounts[kPrefUnprefToPref], 1);
}

struct TwoOutgroupCase {
  const char* what;
  std::vector<std::string> sample;
  std::string close, distant;
  // Expected: ancestral polymorphism, ambiguous polymorphism, ambiguous fixed, ambiguous codons,
  // invariable codons; the rows as "ancestral>derived status".
  int ancestral_poly, ambiguous_poly, ambiguous_fixed, ambiguous, invariable;
  std::vector<std::string> rows;
};

TEST_F(PrefTest, TwoOutgroupsPlaceTheChanges) {
  // The sample: CTG in sequences 1 and 2, CTA in 3 (x = CTG, y = CTA at position 3).
  const std::vector<std::string> poly = {"CTG", "CTG", "CTA"};
  const std::vector<std::string> inv = {"CTG", "CTG", "CTG"};
  const TwoOutgroupCase cases[] = {
      // Node O at the polymorphic position.
      {"D = x, C = y", poly, "CTA", "CTG", 1, 0, 0, 1, 0, {}},
      {"D = y, C = x", poly, "CTG", "CTA", 1, 0, 0, 1, 0, {}},
      {"D = x, C other", poly, "CTC", "CTG", 0, 0, 0, 0, 0, {"CTG>CTA 1"}},
      {"D = y, C other", poly, "CTC", "CTA", 0, 0, 0, 0, 0, {"CTA>CTG 1"}},
      {"D other, C = x", poly, "CTG", "CTT", 0, 0, 0, 0, 0, {"CTG>CTA 1"}},
      {"D gap, C = y", poly, "CTA", "CT-", 0, 0, 0, 0, 0, {"CTA>CTG 1"}},
      {"neither", poly, "CTC", "CTT", 0, 1, 0, 1, 0, {}},
      // Differences from the close outgroup.
      {"fixed, C = D", inv, "TTG", "TTG", 0, 0, 0, 0, 0, {"TTG>CTG 2"}},
      {"close lineage, D = S", inv, "TTG", "CTG", 0, 0, 0, 0, 1, {}},
      {"one ambiguous difference", inv, "TTG", "ATG", 0, 0, 1, 1, 0, {}},
      {"two differences", inv, "TTA", "TTA", 0, 0, 1, 1, 0, {}},
      {"fixed and polymorphic", poly, "TTG", "TTG", 0, 0, 0, 0, 0, {"TTG>CTG 2", "CTG>CTA 1"}},
      {"resolved with two differences", poly, "AAG", "TTG", 0, 0, 1, 1, 0, {}},
      {"both ambiguous", poly, "ATC", "TTT", 0, 1, 1, 1, 0, {}},
  };
  for (const TwoOutgroupCase& c : cases) {
    Load(c.sample, c.close, c.distant, "123");
    AnalysePrefCodonsTwoOutgroups();
    const PrefCodingState& st = PrefCodons.coding;
    EXPECT_EQ(st.PrefAncestralPolyCodonCount, c.ancestral_poly) << c.what;
    EXPECT_EQ(st.PrefAmbiguousPolyCodonCount, c.ambiguous_poly) << c.what;
    EXPECT_EQ(st.PrefAmbiguousFixedCodonCount, c.ambiguous_fixed) << c.what;
    EXPECT_EQ(st.PrefAmbiguousCodonCount, c.ambiguous) << c.what;
    EXPECT_EQ(st.PrefMonomorphicCodonCount, c.invariable) << c.what;
    EXPECT_EQ(st.PrefAnalysedCodonCount, 1 - c.ambiguous) << c.what;
    std::vector<std::string> rows;
    for (const PrefChangeRow& r : PrefCodons.change_rows)
      rows.push_back(Codon(r.ancestral) + ">" + Codon(r.derived) + " " + std::to_string(r.status));
    EXPECT_EQ(rows, c.rows) << c.what;
  }
}

TEST_F(PrefTest, FixedDifferencesAreTalliedAtColumnN) {
  Load({"CTG", "CTG", "CTG", "CTG"}, "CTA", "CTA", "123");
  AnalysePrefCodonsTwoOutgroups();
  ASSERT_EQ(PrefCodons.change_rows.size(), 1u);
  EXPECT_FLOAT_EQ(PrefCodons.change_rows[0].frequency, 1.0f);
  EXPECT_EQ(PrefCodons.coding.PrefFixedChangeClassCounts[kPrefUnprefToPref], 1);
  EXPECT_EQ(PrefCodons.coding.PrefDerivedCountTable[1][4], 1);
}

TEST_F(PrefTest, CloseOutgroupGapsSortTheCodonOutDistantGapsDoNot) {
  Load({"CTG", "CTG", "CTA"}, "CT?", "CTG", "123");
  AnalysePrefCodonsTwoOutgroups();
  EXPECT_EQ(PrefCodons.coding.PrefGapCodonCount, 1);
  Load({"CTG", "CTG", "CTG"}, "CTG", "-TG", "123");
  AnalysePrefCodonsTwoOutgroups();
  EXPECT_EQ(PrefCodons.coding.PrefGapCodonCount, 0);
  EXPECT_EQ(PrefCodons.coding.PrefMonomorphicCodonCount, 1);
}

TEST_F(PrefTest, NoncodingSitesWithTwoOutgroups) {
  // Sites: gap in C, three variants, ancestral polymorphism, ambiguous polymorphism, resolved
  // polymorphism, invariable (S = C), fixed (D = C), close lineage (D = S), ambiguous fixed.
  Load({"AAAAACTGA", "ACGGACTGA", "AGGGGCTGA"}, "?AGTACCTT", "AAACTCCGC", "000000000");
  AnalyseNoncodingSitesTwoOutgroups();
  const PrefNoncodingState& st = PrefCodons.noncoding;
  EXPECT_EQ(st.PrefNoncodingSiteCount, 9);
  EXPECT_EQ(st.PrefNoncodingGapCount, 1);
  EXPECT_EQ(st.PrefNoncodingMultipleSites, (std::vector<std::int32_t>{2}));
  EXPECT_EQ(st.PrefNoncodingAncestralPolySites, (std::vector<std::int32_t>{3}));
  EXPECT_EQ(st.PrefNoncodingAmbiguousPolySites, (std::vector<std::int32_t>{4}));
  EXPECT_EQ(st.PrefNoncodingPolymorphicCount, 1);
  EXPECT_EQ(st.PrefNoncodingFixedCount, 1);
  EXPECT_EQ(st.PrefNoncodingMonomorphicCount, 2);
  EXPECT_EQ(st.PrefNoncodingAmbiguousFixedSites, (std::vector<std::int32_t>{9}));
  ASSERT_EQ(PrefCodons.change_rows.size(), 2u);
  EXPECT_EQ(PrefCodons.change_rows[0].sites[0], 5);
  EXPECT_EQ(PrefCodons.change_rows[1].status, kPrefFixed);
  EXPECT_EQ(PrefCodons.change_rows[1].ancestral[0], 'C');
  EXPECT_EQ(PrefCodons.change_rows[1].derived[0], 'T');
  // Noncoding changes never enter the derived-count table.
  for (const auto& row : PrefCodons.coding.PrefDerivedCountTable)
    for (std::int32_t v : row) EXPECT_EQ(v, 0);
}

TEST_F(PrefTest, NoncodingSiteWithOutgroupMissingGivesNoRow) {
  Load({"AC", "AT", "AT"}, "A?", "", "00");
  AnalyseNoncodingSitesOneOutgroup();
  EXPECT_EQ(PrefCodons.noncoding.PrefNoncodingOutgroupGapSites, (std::vector<std::int32_t>{2}));
  EXPECT_EQ(PrefCodons.noncoding.PrefNoncodingMonomorphicCount, 1);
  EXPECT_TRUE(PrefCodons.change_rows.empty());
}

TEST_F(PrefTest, FortyThousandChangeRowsAreNumberedWhole) {
  // 40,000 polymorphic noncoding sites whose outgroup carries the first sequence's base.
  const std::string a(40000, 'A'), g(40000, 'G');
  Load({a, g, g}, a, "", std::string(40000, '0'));
  AnalyseNoncodingSitesOneOutgroup();
  const ResultGrid grid = BuildPrefChangesGrid();
  ASSERT_EQ(grid.rows, 40001);
  EXPECT_EQ(grid.Cell(40000, 0), "40000 ");
  EXPECT_EQ(grid.Cell(40000, 1), " 40000" + std::string(15, ' '));
  EXPECT_EQ(grid.Cell(40000, 6), "NonCoding");
  EXPECT_EQ(grid.scroll_bars, 2);
}

}  // namespace
}  // namespace velmo
