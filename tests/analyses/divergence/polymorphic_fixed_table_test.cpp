// The table of polymorphic sites and fixed differences: the order of a site's rows, the rows of
// mode 0 from the site classes, the silent and synonymous modes on an injected count source, the
// grid and its Tag.
#include "analyses/divergence/polymorphic_fixed_table.hpp"

#include <map>

#include "divergence_fixture.hpp"

namespace velmo {
namespace {

using test::OpenPopulations;

class PolymorphicFixedTableTest : public test::DivergenceTest {};

std::string Kinds(const std::vector<SubstitutionRow>& rows) {
  std::string out;
  for (const auto& r : rows) out += r.kind == kPolymorphicRow ? 'P' : 'F';
  return out;
}

// Counts by site, as the codon classification would give them; records its calls.
class InjectedCounts final : public SubstitutionCountSource {
 public:
  std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> counts;  // site -> changes, fixed
  std::vector<std::string> calls;
  void Prepare(std::int16_t set1, std::int16_t set2) override {
    calls.push_back("prepare " + std::to_string(set1) + " " + std::to_string(set2));
  }
  std::int32_t Counts(std::int32_t site, std::int32_t& fixed) override {
    const auto it = counts.find(site);
    fixed = it == counts.end() ? 0 : it->second.second;
    return it == counts.end() ? 0 : it->second.first;
  }
  void Finish() override { calls.push_back("finish"); }
};

// (changes, fixed) of successive sites and the kinds of the rows they give.
TEST_F(PolymorphicFixedTableTest, RowsOfASiteFollowTheLastRow) {
  struct Case {
    std::vector<std::pair<int, int>> sites;
    const char* kinds;
  };
  const Case cases[] = {
      {{{1, 1}}, "PF"},                  // first in the table: as after a fixed row
      {{{1, 0}, {1, 1}}, "PFP"},         // after a polymorphic row the fixed one comes first
      {{{0, 1}, {1, 1}}, "FPF"},         // after a fixed row it comes second
      {{{1, 0}, {2, 1}}, "PFPP"},        // a class-3 site whose outgroup carries the fourth nucleotide
      {{{0, 1}, {2, 1}}, "FPFP"},
      {{{2, 1}}, "PFP"},
      {{{3, 0}, {0, 1}, {2, 0}}, "PPPFPP"},
  };
  for (const Case& c : cases) {
    LastSubstitutionKind = kFixedDifferenceRow;
    PolymorphicChangeTotal = 0;
    std::vector<SubstitutionRow> rows;
    std::int32_t site = 0;
    for (const auto& [changes, fixed] : c.sites) AddPolymorphicOrFixedSiteRow(changes, fixed, ++site, rows);
    EXPECT_EQ(Kinds(rows), c.kinds);
    EXPECT_EQ(LastSubstitutionKind, rows.back().kind);
  }
}

TEST_F(PolymorphicFixedTableTest, AllSubstitutionsFromTheSiteClasses) {
  // Site 1: class 3 in set 1 with the outgroup's fourth nucleotide; 2: class 1; 3: a fixed
  // difference; 4: set 2 has a gap; 5: monomorphic; 6: class 4.
  OpenPopulations({"AACG|T", "AAAC|A", "AAAA|C", "ACAA|-", "GGGG|G", "ACGT|A"});
  const std::vector<SubstitutionRow> rows = ListPolymorphicAndFixedSites(1, 2, 0);
  EXPECT_EQ(Kinds(rows), "PFPPFPPP");
  std::vector<std::int32_t> sites;
  for (const auto& r : rows) sites.push_back(r.site);
  EXPECT_EQ(sites, (std::vector<std::int32_t>{1, 1, 1, 2, 3, 6, 6, 6}));
  EXPECT_EQ(PolymorphicChangeTotal, 6);
  const ResultGrid g = PolymorphicFixedGrid(rows);
  EXPECT_EQ(g.tag, "8");
  EXPECT_EQ(g.rows, 9);
  EXPECT_EQ(g.cells[0], (std::vector<std::string>{"", "Site", "Substitution"}));
  EXPECT_EQ(g.cells[2], (std::vector<std::string>{"2", "1", "Fixed Difference"}));
  EXPECT_EQ(g.cells[8], (std::vector<std::string>{"8", "6", "Polymorphic"}));
  EXPECT_EQ(g.width, 4170);
}

TEST_F(PolymorphicFixedTableTest, NoSubstitutionAndNearlyFixedSites) {
  OpenPopulations({"AAAA|AA", "CCCC|CC"});
  const ResultGrid empty = PolymorphicFixedGrid(ListPolymorphicAndFixedSites(1, 2, 0));
  EXPECT_EQ(empty.tag, "0");
  EXPECT_EQ(empty.rows, 2);
  // Divergence just below 1 is no fixed difference.
  OpenPopulations({"AAAA|CC"});
  SiteDivergence(1) = 0.9999999999;
  EXPECT_TRUE(ListPolymorphicAndFixedSites(1, 2, 0).empty());
}

TEST_F(PolymorphicFixedTableTest, SilentAndSynonymousModesReadTheirSource) {
  OpenPopulations({"AAAA|AA", "AAAA|AA", "AAAA|AA", "AAAA|AA"});
  InjectedCounts source;
  source.counts = {{1, {1, 1}}, {3, {0, 1}}, {4, {2, 0}}};
  for (std::int16_t mode : {1, 2}) {
    source.calls.clear();
    const auto rows = ListPolymorphicAndFixedSites(3, 4, mode, &source);
    EXPECT_EQ(Kinds(rows), "PFFPP");
    EXPECT_EQ(source.calls, (std::vector<std::string>{"prepare 3 4", "finish"}));
    std::int64_t fixed_rows = 0;
    for (const auto& r : rows) fixed_rows += r.kind == kFixedDifferenceRow;
    EXPECT_EQ(PolymorphicChangeTotal + fixed_rows, static_cast<std::int64_t>(rows.size()));
    EXPECT_EQ(PolymorphicFixedGrid(rows).tag, "5");
  }
}

}  // namespace
}  // namespace velmo
