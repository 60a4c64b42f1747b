// The per-domain routines of the multi-domain overview on small alignments opened in memory, the
// cell rules of its table and its text copy, the temporary domains, and the routines against a
// plain per-domain computation on seeded random alignments.
#include "analyses/neutrality/multi_domain.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "analyses/polymorphism/polymorphism_fixture.hpp"
#include "data/data_model.hpp"

namespace velmo {
namespace {

// Runs the per-domain routines on alignments of a few short rows and compares what they return,
// write to their out-parameters and leave in shared state with worked figures. A test opens its
// rows first, which also classifies the sites, then replaces DomainSets and may narrow the region;
// the routines then take a domain by its number, counted from 1. Most results pass through globals
// such as RegionStart, RegionEnd, RegionPolymorphicSites and AnalysisFailed, so a test that runs
// several cases in a row sets or clears what the case before left.
class MultiDomainTest : public test::PolymorphismTest {
 protected:
  // The classification reads the data just opened, so it comes second; a test that changes
  // SiteCodonPosition afterwards has to classify again.
  static void Open(const std::vector<std::string>& rows) {
    test::OpenForRun(rows, 33);
    ClassifyDomainSites();
  }
  // Replaces DomainSets with these sets.
  static void SetDomains(const std::vector<std::pair<std::string, std::vector<std::int32_t>>>& sets) {
    // Sets and sites are both filled from index 1, hence the + 1 on each subscript below. An empty
    // list gives a set whose Sites has an upper bound of 0.
    DomainSets.ReDim(static_cast<long>(sets.size()));
    for (std::size_t d = 0; d < sets.size(); ++d) {
      CharacterSet& c = DomainSets(static_cast<long>(d) + 1);
      c.Name = sets[d].first;
      c.Flag = 1;
      c.Sites.ReDim(static_cast<long>(sets[d].second.size()));
      for (std::size_t i = 0; i < sets[d].second.size(); ++i) c.Sites(static_cast<long>(i) + 1) = sets[d].second[i];
    }
  }
  // Both ends are included, so Range(20, 30) holds 11 sites; from above to gives an empty list.
  static std::vector<std::int32_t> Range(std::int32_t from, std::int32_t to) {
    std::vector<std::int32_t> v;
    for (std::int32_t s = from; s <= to; ++s) v.push_back(s);
    return v;
  }
};

TEST_F(MultiDomainTest, ExtentAndSeparatorOfADomainInTheRegion) {
  Open(std::vector<std::string>(4, std::string(100, 'A')));
  std::vector<std::int32_t> two_runs = Range(1, 10);
  for (std::int32_t s : Range(20, 30)) two_runs.push_back(s);
  // First and last are the outermost domain sites inside the region, not the region's own ends:
  // {5, 8, 12} in 6 to 10 leaves only site 8. The separator is "-" when the domain holds each site
  // between them and ".." when it skips some, as {1, 2, 5} skips 3 and 4.
  struct {
    std::vector<std::int32_t> sites;
    std::int32_t start, end;
    bool usable;
    std::int32_t first, last;
    const char* separator;
  } cases[] = {
      {{5, 8, 12}, 6, 10, true, 8, 8, "-"},
      {two_runs, 1, 100, true, 1, 30, ".."},
      {Range(10, 19), 1, 15, true, 10, 15, "-"},
      {{1, 2, 5}, 1, 9, true, 1, 5, ".."},
      {{2, 3}, 5, 9, false, 0, 0, ""},
      {{40, 50}, 5, 9, false, 0, 0, ""},
      {{}, 1, 100, false, 0, 0, ""},  // a set without sites has no row, the run goes on
  };
  for (const auto& c : cases) {
    SetDomains({{"d", c.sites}});
    RegionStart = c.start;
    RegionEnd = c.end;
    std::int32_t first = 0, last = 0;
    ASSERT_EQ(IsDomainUsable(1, first, last), c.usable) << c.start << "-" << c.end;
    // An unusable domain has no extent to compare; the zeros and the empty separator in those
    // cases are only fillers.
    if (!c.usable) continue;
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
    // The separator is asked for with the extent that IsDomainUsable has just written, so the two
    // calls must stay in this order.
    EXPECT_EQ(GetDomainRangeSeparator(1, first, last), c.separator);
  }
  // Two runs of 10 and 11 sites over 1 to 30: 21 sites counted.
  SetDomains({{"d", two_runs}});
  RegionStart = 1;
  RegionEnd = 100;
  std::int32_t net = 0, eta = 0;
  EXPECT_EQ(CountDomainSites(1, net, eta), 21);
}

TEST_F(MultiDomainTest, SiteCountsSingletonsAndGCBySiteKind) {
  // Site 1: four variants in four sequences; 2: three variants, two of them singletons; 3: a
  // monomorphic C; 4: a gap in one sequence; 5: a monomorphic A.
  Open({"AACAA", "CACAA", "GCC-A", "TGCAA"});
  // With mode 0 each singleton variant counts, but no more than the variants less one: four single
  // variants at site 1 give 3. With mode 1 a site counts once however many it has. Over all five
  // sites the gap drops site 4 from net, leaving 4, and Eta is 3 + 2 = 5.
  struct {
    std::vector<std::int32_t> sites;
    std::int16_t use_segregating_sites;
    std::int32_t sites_counted, net, s, eta, singletons;
  } cases[] = {
      {{1}, 0, 1, 1, 1, 3, 3}, {{1}, 1, 1, 1, 1, 3, 1}, {{2}, 0, 1, 1, 1, 2, 2},
      {{2}, 1, 1, 1, 1, 2, 1}, {{4}, 0, 1, 0, 0, 0, 0}, {{1, 2, 3, 4, 5}, 0, 5, 4, 2, 5, 5},
  };
  for (const auto& c : cases) {
    SetDomains({{"d", c.sites}});
    UseSegregatingSites = c.use_segregating_sites;
    // Starting from -1 shows that the zeros expected for the gapped site were really written.
    std::int32_t net = -1, eta = -1;
    EXPECT_EQ(CountDomainSites(1, net, eta), c.sites_counted);
    EXPECT_EQ(net, c.net);
    EXPECT_EQ(RegionPolymorphicSites, c.s);
    EXPECT_EQ(eta, c.eta);
    EXPECT_EQ(CountDomainSingletons(1), c.singletons) << c.sites.front() << " mode " << c.use_segregating_sites;
  }
  // The gap site adds to no G+C element; the C site adds n to its sum.
  SetDomains({{"d", {3, 4, 5}}});
  ComputeDomainGCContent(1);
  // A negative mark takes the gapped site out of the sums, which leaves sites 3 and 5.
  EXPECT_LT(DomainSiteMarks(4), 0);
  EXPECT_EQ(DomainGCSiteCounts(1), 2.0f);
  // Site 3 gives 4 G+C nucleotides and site 5 none, so 4 of 8.
  EXPECT_EQ(DomainGCContent(1), 0.5f);
}

TEST_F(MultiDomainTest, CodingOnlyDomainHasNoNoncodingContent) {
  Open({"ATGCCA", "ATGCGA", "ATGCCA", "ACGCCA"});
  // Sites 1 to 3 become one codon. Open has already classified the sites without these positions,
  // hence the second classification.
  for (std::int32_t s = 1; s <= 3; ++s) SiteCodonPosition(s) = static_cast<std::int16_t>(s);
  ClassifyDomainSites();
  SetDomains({{"d", {1, 2, 3}}});
  ComputeDomainGCContent(1);
  // No noncoding site is counted here, and the content is then 0 rather than the result of a
  // division by zero.
  EXPECT_EQ(DomainGCContent(1), 0.0f);
  EXPECT_EQ(DomainGCSiteCounts(2), 3.0f);
  EXPECT_EQ(DomainGCContent(2), DomainGCContent(3));
  // Over four sequences site 1 has no G or C, site 2 one C and site 3 four Gs: 5 of 12
  // nucleotides.
  EXPECT_FLOAT_EQ(DomainGCContent(2), 5.0f / 12.0f);
}

TEST_F(MultiDomainTest, HaplotypeDiversityAndItsVariance) {
  // For two different sequences the sum of squared frequencies is 0.5, so the diversity is 2/1 x
  // (1 - 0.5) = 1 and the variance 0.5 - 0.25 = 0.25.
  struct {
    std::vector<std::string> rows;
    std::int16_t h;
    double hd, variance;
  } cases[] = {
      {{"ACGT", "ACGT", "ACGT"}, 1, 0, 0},
      {{"ACGT", "ACCT"}, 2, 1, 0.25},
      {{"A-GT", "ACGT", "ACGT"}, 1, 0, 0},  // they differ only at a gapped site
  };
  for (const auto& c : cases) {
    Open(c.rows);
    SetDomains({{"d", Range(1, 4)}});
    std::int16_t h = 0;
    double variance = -1;
    EXPECT_DOUBLE_EQ(ComputeDomainHaplotypeDiversity(1, h, variance), c.hd);
    EXPECT_EQ(h, c.h);
    EXPECT_DOUBLE_EQ(variance, c.variance);
    EXPECT_EQ(AnalysisFailed, 0);
  }
  // The diversity divides by n - 1, so a single sequence has none: the routine returns 0, sets
  // AnalysisFailed and posts a message.
  Open({"ACGT"});
  SetDomains({{"d", Range(1, 4)}});
  std::int16_t h = 0;
  double variance = 0;
  EXPECT_EQ(ComputeDomainHaplotypeDiversity(1, h, variance), 0);
  EXPECT_EQ(AnalysisFailed, 1);
  ASSERT_FALSE(host_.Messages().empty());
  EXPECT_EQ(host_.Messages().back().text, "Error computing the Haplotype Diversity in Domains");
}

TEST_F(MultiDomainTest, StatisticCellsTakeALeadingBlankAtSixCharacters) {
  // Four decimals make 1.2345 six characters long, and the blank brings it to seven; a minus sign
  // or a second integer digit already fills that place.
  struct {
    double value;
    const char* shown;
  } cases[] = {{1.2345, " 1.2345"}, {-1.2345, "-1.2345"}, {12.3456, "12.3456"}, {0, " 0.0000"}};
  for (const auto& c : cases) EXPECT_EQ(FormatDomainStatistic(c.value), c.shown) << c.value;
}

TEST_F(MultiDomainTest, TheIncludedTotalIsTheSortedUnionAndGoesAgain) {
  Open(std::vector<std::string>(4, std::string(10, 'A')));
  // Site 3 lies in two sets and must appear once in the union; the set without sites adds nothing.
  SetDomains({{"a", {1, 3, 5}}, {"b", {3, 4}}, {"c", {9}}, {"e", {}}});
  AddIncludedTotalDomain();
  ASSERT_EQ(DomainSets.Upper(), 5);
  EXPECT_EQ(DomainSets(5).Name, "Total_included");
  // The leading 0 is the unused element at index 0, not a site.
  EXPECT_EQ(DomainSets(5).Sites.vector(), (std::vector<std::int32_t>{0, 1, 3, 4, 5, 9}));
  RemoveIncludedTotalDomain();
  EXPECT_EQ(DomainSets.Upper(), 4);
  EXPECT_EQ(DomainSets(4).Name, "e");
  // With no set left, the Total domain becomes number 1 and covers the whole alignment, sites 1 to
  // 10.
  DomainSets.ReDim(0);
  AddTotalDomain();
  ASSERT_EQ(DomainSets.Upper(), 1);
  EXPECT_EQ(DomainSets(1).Name, "Total");
  EXPECT_EQ(DomainSets(1).Sites.Upper(), 10);
  EXPECT_EQ(DomainSets(1).Sites(10), 10);
}

TEST_F(MultiDomainTest, TheTextCopyHoldsTheHeaderAndTheWrittenRows) {
  Open({"AACGT", "AGCGT", "AGCTT", "AACGA", "TACGT"});
  DataFileShortName = "/data/a_file_with_a_long_name.fas";
  SetDomains({{"first", {1, 2}}, {"a_domain_name_longer_than_15", {3, 4}}, {"third", {5}}});
  ComputeDomainOverview();
  ASSERT_EQ(AnalysisFailed, 0);
  const ResultGrid* g = result_output().Grid();
  ASSERT_NE(g, nullptr);
  // The grid has 21 rows although only five are written: the header, three domains and
  // Total_included.
  EXPECT_EQ(g->rows, 21);
  // Names cut to 15 characters, shorter ones filled to 15.
  EXPECT_EQ(g->Cell(1, 0), "a_file_with_a_l");
  EXPECT_EQ(g->Cell(2, 2), "a_domain_name_l");
  EXPECT_EQ(g->Cell(4, 2), "Total_included ");
  // The run adds Total_included for its last row and takes it out again, so the user's three sets
  // remain.
  EXPECT_EQ(DomainSets.Upper(), 3);
  const auto lines = test::Lines(TextOutputTrailer);
  // Two line breaks, the header and four rows, each of 29 cells ended by a tab.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[7], "");
  // Each cell is followed by a tab, the last one too, so 29 tabs mean 29 cells.
  for (std::size_t i = 2; i <= 6; ++i) {
    EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 29) << i;
    EXPECT_EQ(lines[i].back(), '\t');
  }
  EXPECT_EQ(lines[2].substr(0, 20), "DataFile\tPopulation\t");
}

TEST_F(MultiDomainTest, TwentyFiveDomainsGrowTheGrid) {
  Open({"AACGTAACGTAACGTAACGTAACGT", "AGCGTAGCGTAGCGTAGCGTAGCGT", "AGCTTAGCTTAGCTTAGCTTAGCTT", "AACGAAACGAAACGAAACGAAACGA"});
  std::vector<std::pair<std::string, std::vector<std::int32_t>>> sets;
  for (std::int32_t s = 1; s <= 24; ++s) sets.push_back({'d' + std::to_string(s), {s}});
  SetDomains(sets);
  ComputeDomainOverview();
  ASSERT_EQ(AnalysisFailed, 0);
  EXPECT_EQ(result_output().Grid()->rows, 26);  // the header, 24 domains and Total_included
  // Two empty lines in front, 26 rows, and the empty piece after the last line break.
  EXPECT_EQ(test::Lines(TextOutputTrailer).size(), 2u + 26u + 1u);
}

// The table takes its rows at once; at the grid's capacity the row past it still fails the run,
// and a capacity that holds them all is enough.
TEST_F(MultiDomainTest, TheRowsStopAtTheGridCapacity) {
  Open({"AACGTAACGTAACGTAACGTAACGT", "AGCGTAGCGTAGCGTAGCGTAGCGT", "AGCTTAGCTTAGCTTAGCTTAGCTT", "AACGAAACGAAACGAAACGAAACGA"});
  std::vector<std::pair<std::string, std::vector<std::int32_t>>> sets;
  for (std::int32_t s = 1; s <= 24; ++s) sets.push_back({'d' + std::to_string(s), {s}});
  // The table needs 26 rows: the header, 24 domains and Total_included. A capacity of 25 is
  // therefore one short and 26 is an exact fit.
  for (const long capacity : {25L, 26L}) {
    SetDomains(sets);
    // The grid, messages and failure flag are cleared so that the second pass cannot inherit the
    // failure of the first.
    result_output().Clear();
    host_.Clear();
    AnalysisFailed = 0;
    ResultGridRowCapacity = capacity;
    ComputeDomainOverview();
    if (capacity == 25) {
      EXPECT_EQ(AnalysisFailed, 1);
      ASSERT_EQ(host_.Messages().size(), 1u);
      EXPECT_EQ(host_.Messages()[0].text, "Error computing OVE in Domains.");
      // A failing run leaves no partly filled grid behind.
      EXPECT_EQ(result_output().Grid(), nullptr);
      EXPECT_EQ(DomainSets.Upper(), 24);  // Total_included gone again
    } else {
      EXPECT_EQ(AnalysisFailed, 0);
      ASSERT_NE(result_output().Grid(), nullptr);
      EXPECT_EQ(result_output().Grid()->rows, 26);
      EXPECT_EQ(result_output().Grid()->Cell(25, 2), "Total_included ");
    }
  }
}

TEST_F(MultiDomainTest, SmallAndLargeSamplesLeaveTheirCellsUndetermined) {
  Open({"AACGT", "AGCGT", "AGCTT"});
  SetDomains({{"d", Range(1, 5)}});
  ComputeDomainOverview();
  const ResultGrid* g = result_output().Grid();
  ASSERT_NE(g, nullptr);
  // The end of the range is excluded, so these are columns 19 to 24: three statistics, each with
  // the cell that goes with it.
  EXPECT_EQ(std::vector<std::string>(g->cells[1].begin() + 19, g->cells[1].begin() + 25),
            (std::vector<std::string>{"   n.d.", "n.d.", "   n.d.", "n.d.", "   n.d.", "n.d."}));
  std::vector<std::string> rows(501, "AACGT");
  // One differing sequence keeps site 2 polymorphic, so the sample of 501 still has variation to
  // work on.
  rows[0] = "AGCGT";
  Open(rows);
  SetDomains({{"d", Range(1, 5)}});
  ComputeDomainOverview();
  EXPECT_EQ(result_output().Grid()->Cell(1, 25), "    n.a.");
}

// G+C counts past 2^24 nucleotides: 25 sequences x 2,000,000 sites, all G, set 1 filled directly.
TEST_F(MultiDomainTest, GCContentStaysExactPastSinglePrecisionSums) {
  // That makes 50,000,000 nucleotides, while a float holds each whole number only up to
  // 16,777,216. A running float sum in steps of 25 would round beyond that and could miss the
  // exact 1.0 expected below.
  const std::int32_t n = 25, sites = 2000000;
  NumSites = sites;
  // Nothing is opened through the fixture here, so the sizes, the matrix, the site arrays and the
  // region are set by hand before the sites are classified.
  AnalysisSampleSize = Set1SequenceCount = n;
  Set1Matrix.ReDim(sites, n);
  for (std::int32_t s = 1; s <= sites; ++s)
    for (std::int32_t j = 1; j <= n; ++j) Set1Matrix(s, j) = 'G';
  SiteClassSet1.ReDim(sites);
  SiteCodonPosition.ReDim(sites);
  RegionStart = 1;
  RegionEnd = sites;
  ClassifyDomainSites();
  DomainSets.ReDim(0);
  AddTotalDomain();
  ComputeDomainGCContent(1);
  EXPECT_EQ(DomainGCContent(1), 1.0f);
  EXPECT_EQ(DomainGCContent(3), 1.0f);
}

// S, Eta, k and the haplotypes of each domain, worked plainly from the domain's columns, against
// the routines, on seeded random alignments with random domains and regions.
TEST_F(MultiDomainTest, RoutinesAgreeWithAPlainComputationPerDomain) {
  // The fixed seed makes each trial repeatable, so the trial number printed on a failure is enough
  // to find its alignment.
  std::mt19937 rng(20261216);
  for (int trial = 0; trial < 40; ++trial) {
    const int n = 2 + static_cast<int>(rng() % 12), sites = 5 + static_cast<int>(rng() % 40);
    std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(sites), 'A'));
    // A is listed twice to make it more common, which leaves some columns monomorphic. The gap is
    // the sixth character, so even trials, which draw from the first five, have none.
    const std::string alphabet = "AACGT-";
    for (auto& row : rows)
      for (auto& cell : row) cell = alphabet[rng() % (trial % 2 == 0 ? 5 : 6)];
    Open(rows);
    std::vector<std::int32_t> domain;
    for (std::int32_t s = 1; s <= sites; ++s)
      if (rng() % 3 == 0) domain.push_back(s);
    SetDomains({{"d", domain}});
    RegionStart = 1 + static_cast<std::int32_t>(rng() % sites);
    // The start is at most the last site, so the modulus is at least 1 and the end never passes
    // the alignment.
    RegionEnd = RegionStart + static_cast<std::int32_t>(rng() % (sites - RegionStart + 1));

    // The domain's columns in the region, sliced out.
    std::int32_t counted = 0, net = 0, s_count = 0, eta = 0;
    double k = 0;
    std::vector<std::int32_t> compared;
    for (std::int32_t s : domain) {
      if (s < RegionStart || s > RegionEnd) continue;
      // Counted before the gap check, since the routine's return value includes gapped sites and
      // only net leaves them out.
      ++counted;
      std::map<char, int> bases;
      bool gap = false;
      for (const auto& row : rows) {
        const char c = row[static_cast<std::size_t>(s - 1)];
        if (c == '-' || c == '?') gap = true;
        ++bases[c];
      }
      if (gap) continue;
      ++net;
      if (bases.size() > 1) {
        ++s_count;
        eta += static_cast<std::int32_t>(bases.size()) - 1;
        // Only gapless polymorphic columns can separate haplotypes; the others would add the same
        // letter to each row or must be skipped for their gap.
        compared.push_back(s);
      }
      // The site's share of k is the fraction of sequence pairs that differ. With four sequences
      // split 3 and 1, three of the six pairs match, giving 0.5.
      double same = 0;
      for (const auto& [b, count] : bases) same += static_cast<double>(count) * (count - 1) / 2;
      k += (static_cast<double>(n) * (n - 1) / 2 - same) / (static_cast<double>(n) * (n - 1) / 2);
    }
    // When no column is compared, each row gives an empty string and the set holds one haplotype.
    std::set<std::string> haplotypes;
    for (const auto& row : rows) {
      std::string h;
      for (std::int32_t s : compared) h += row[static_cast<std::size_t>(s - 1)];
      haplotypes.insert(h);
    }

    std::int32_t got_net = 0, got_eta = 0;
    EXPECT_EQ(CountDomainSites(1, got_net, got_eta), counted) << trial;
    EXPECT_EQ(got_net, net) << trial;
    EXPECT_EQ(RegionPolymorphicSites, s_count) << trial;
    EXPECT_EQ(got_eta, eta) << trial;
    // Compared with a tolerance because the sums are floating point, while the counts above must
    // match exactly.
    EXPECT_NEAR(RegionDiversitySum, k, 1e-9) << trial;
    std::int16_t h = 0;
    double variance = 0;
    (void)ComputeDomainHaplotypeDiversity(1, h, variance);
    EXPECT_EQ(h, static_cast<std::int16_t>(haplotypes.size())) << trial;
  }
}

}  // namespace
}  // namespace velmo
