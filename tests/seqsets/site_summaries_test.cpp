/*
 * Checks the site classes, diversities and divergence of two sequence sets against a worked table,
 * a progress gauge sequence, a direct pair count on random alignments and reference figures for a
 * data file. The tests open an alignment, append the sets, extract both and classify their sites
 * before computing the measures; where sequences are excluded, that comes before the extraction.
 * Inputs and results live in shared program state, so tests that loop over several alignments
 * reset it at the start of each pass.
 */
#include "seqsets/site_summaries.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>

#include "data/run_state.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/inclusion.hpp"
#include "seqsets_fixture.hpp"

namespace velmo {
namespace {

using test::ValuesOf;

class SiteSummariesTest : public test::SeqsetsTest {};

// Columns (one text per site, one character per file sequence) to rows of sequences.
std::vector<std::string> RowsFromColumns(const std::vector<std::string>& columns) {
  // The first column fixes the number of rows, so there must be at least one column and none may
  // be longer than the first. Columns "AC" and "GT" become rows "AG" and "CT".
  std::vector<std::string> rows(columns.at(0).size());
  for (const std::string& c : columns)
    for (std::size_t k = 0; k < c.size(); ++k) rows[k] += c[k];
  return rows;
}

// Opens the columns, applies the exclusion and the gap rule, extracts sets 1 and 2 and runs every
// per-site summary of both.
void Summarise(const std::vector<std::string>& columns, const std::vector<int>& excluded, std::int16_t rule,
               const std::vector<int>& set1, const std::vector<int>& set2) {
  test::OpenAlignment(RowsFromColumns(columns));
  // A copy is edited and handed to ApplyInclusion, so the program's own flags are not changed
  // behind its back. The numbers in excluded count from 1.
  Array1<bool> flags = SequenceIncluded;
  for (int k : excluded) flags(k) = false;
  (void)ApplyInclusion(flags, rule, 0);
  test::AppendSet("one", set1);
  test::AppendSet("two", set2);
  // Extraction has to follow the inclusion change: excluded members then give no rows, and a set
  // whose members are all excluded ends up with none.
  test::SummariseSets12();
}

// Entry i of the class, diversity and divergence vectors belongs to columns[i]. Set 2's diversity
// is computed but has no expected values here.
struct ColumnCase {
  const char* what;
  std::vector<std::string> columns;
  std::vector<int> excluded;
  std::int16_t rule;
  std::vector<int> set1, set2;
  std::vector<std::int16_t> class1, class2;
  std::vector<double> diversity1, divergence;
};

TEST_F(SiteSummariesTest, ColumnTable) {
  // Diversity is one minus the sum of squared base shares, times n / (n - 1). AAGG has shares of
  // 0.5 and 0.5, so (1 - 0.5) * 4 / 3 = 2/3; ACGG has squares summing to 6/16. The 1.0 for A-C?
  // under rule 1 fits counting A and C alone: (1 - 0.5) * 2 / 1.
  const double kTwoThirds = (1 - 0.5) * 4 / 3.0;
  // In set 1 of the first case AAAG is class 1, AAGG 2, ACGG 3, ACGT 4 and the gapped A-C? 5;
  // class 0 means a single base or no rows. Divergence is the share of differing pairs between the
  // sets: AAGGG split into AAG and GG has 4 differing pairs out of 6, hence 2/3.
  const std::vector<ColumnCase> cases = {
      {"classes and diversity of four rows",
       {"AAGGA", "AAAGA", "ACGTA", "ACGGA", "A-C?A"},
       {}, 1, {1, 2, 3, 4}, {5},
       {2, 1, 4, 3, 5}, {0, 0, 0, 0, 0},
       {kTwoThirds, 0.5, 1.0, (1 - 6 / 16.0) * 4 / 3, 1.0},
       {0.5, 0.25, 0.75, 0.75, 0}},
      {"a gap in an included sequence outside set 1, rule 1",
       {"AAGG-"}, {}, 1, {1, 2, 3, 4}, {1, 3}, {2}, {1}, {kTwoThirds}, {0.5}},
      {"the same under rule 2",
       {"AAGG-"}, {}, 2, {1, 2, 3, 4}, {1, 3}, {5}, {5}, {0}, {0}},
      {"invariable among the included, gapped in an excluded one, rule 1",
       {"AAA-"}, {4}, 1, {1, 2, 4}, {3}, {0}, {0}, {0}, {0}},
      {"the same under rule 2",
       {"AAA-"}, {4}, 2, {1, 2, 4}, {3}, {5}, {5}, {0}, {0}},
      {"fixed difference between monomorphic sets",
       {"AAAGG", "AAGGG"}, {}, 1, {1, 2, 3}, {4, 5}, {0, 1}, {0, 0}, {0, 2 / 3.0}, {1, 2 / 3.0}},
      {"{A, G} against {G, G}",
       {"AGGG"}, {}, 1, {1, 2}, {3, 4}, {1}, {0}, {1.0}, {0.5}},
      {"a set with no rows (all members excluded)",
       {"AAGG", "AC-C"}, {1, 2}, 2, {1, 2}, {3, 4}, {0, 5}, {0, 5}, {0, 0}, {0, 0}},
      {"a set with no rows under rule 1",
       {"AAGG", "AC-C"}, {1, 2}, 1, {1, 2}, {3, 4}, {0, 0}, {0, 5}, {0, 0}, {0, 0}},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The sets are chosen by position, 1 and 2. Without the reset, sets left by an earlier case
    // would still hold those positions.
    ResetProgramState();
    Summarise(c.columns, c.excluded, c.rule, c.set1, c.set2);
    EXPECT_EQ(ValuesOf(SiteClassSet1), c.class1);
    EXPECT_EQ(ValuesOf(SiteClassSet2), c.class2);
    const auto div = ValuesOf(SiteDiversitySet1);
    // Must stop the test on a mismatch, because the loop below indexes both vectors with one
    // counter.
    ASSERT_EQ(div.size(), c.diversity1.size());
    for (std::size_t i = 0; i < div.size(); ++i) EXPECT_NEAR(div[i], c.diversity1[i], 1e-12) << "site " << i + 1;
    const auto d = ValuesOf(SiteDivergence);
    ASSERT_EQ(d.size(), c.divergence.size());
    for (std::size_t i = 0; i < d.size(); ++i) EXPECT_NEAR(d[i], c.divergence[i], 1e-12) << "site " << i + 1;
  }
}

TEST_F(SiteSummariesTest, GaugeOfEachStep) {
  test::OpenAlignment(RowsFromColumns({"AACG", "AAGG", "ACGT", "AAAA", "GGCC"}));
  test::AppendSet("one", {1, 2});
  test::AppendSet("two", {3, 4});
  ChosenSet1 = 1;
  ChosenSet2 = 2;
  ExtractTwoSequenceSets();
  SetGaugePercent(0);
  // Drops what was recorded during extraction, so only the five steps below are compared. Each
  // covers 10 points in call order: the first ends at 10 and the divergence runs from 40 to 50.
  host_.Clear();
  ClassifySitesSet1();
  ClassifySitesSet2();
  ComputeSiteDiversitySet1();
  ComputeSiteDiversitySet2();
  ComputeSiteDivergenceBetweenSets();
  // 5 sites: 10 * i / 5 = 2, 4, 6, 8, 10 over each step's base.
  EXPECT_EQ(host_.GaugeValues(), (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36,
                                                   38, 40, 42, 44, 46, 48, 50}));
}

// The divergence as the pairwise loop counts it (0 with an empty set, where the loop would divide
// 0 by 0).
double NaiveDivergence(long site) {
  if (Set1SequenceCount == 0 || Set2SequenceCount == 0) return 0;
  const std::int16_t a = SiteClassSet2(site), b = SiteClassSet1(site);
  // Class 5 in either set gives 0. Class 0 in both means one base per set, so comparing the first
  // rows is enough: the result is 1 for a fixed difference and 0 otherwise.
  if (a != 5 && b != 5 && !(a == 0 && b == 0)) {
    long differ = 0;
    for (std::int32_t j = 1; j <= Set1SequenceCount; ++j)
      for (std::int32_t k = 1; k <= Set2SequenceCount; ++k) differ += Set1Matrix(site, j) != Set2Matrix(site, k);
    return static_cast<double>(differ) / (Set1SequenceCount * Set2SequenceCount);
  }
  if (a == 0 && b == 0) return Set1SequenceCount > 0 && Set2SequenceCount > 0 && Set1Matrix(site, 1) != Set2Matrix(site, 1) ? 1 : 0;
  return 0;
}

TEST_F(SiteSummariesTest, BaseCountDivergenceEqualsThePairCount) {
  // The seed is fixed and the draws use the generator's raw output, so a failing round and site
  // come up again on the next run.
  std::mt19937 rng(20261215);
  const std::string alphabet = "ACGTACGTACGTACGTAC-?";
  for (int round = 0; round < 300; ++round) {
    ResetProgramState();
    const int n = 2 + static_cast<int>(rng() % 9);
    const int sites = 1 + static_cast<int>(rng() % 6);
    std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(sites), 'A'));
    for (auto& r : rows)
      for (auto& ch : r) {
        // Half the cells are A outright, 47 in 100 come from the first 16 characters, which are
        // all bases, and 3 in 100 from all 20, two of which are - and ?. Gaps thus fall on about 3
        // cells in 1000, and most sites stay countable.
        const unsigned pick = rng() % 100;
        ch = pick < 50 ? 'A' : alphabet[rng() % (pick < 97 ? 16 : alphabet.size())];
      }
    test::OpenAlignment(rows);
    std::vector<int> one, two;
    // Either list can stay empty, for example when every draw is odd, so sets without rows are
    // covered too.
    for (int k = 1; k <= n; ++k) (rng() % 2 ? one : two).push_back(k);
    if (rng() % 5 == 0 && !one.empty()) two.push_back(one[0]);  // overlapping sets
    Array1<bool> flags = SequenceIncluded;
    // The n > 2 condition keeps at least two sequences included.
    if (n > 2 && rng() % 3 == 0) flags(1 + static_cast<long>(rng() % static_cast<unsigned>(n))) = false;
    (void)ApplyInclusion(flags, static_cast<std::int16_t>(1 + rng() % 2), 0);
    test::AppendSet("one", one);
    test::AppendSet("two", two);
    ChosenSet1 = 1;
    ChosenSet2 = 2;
    ExtractTwoSequenceSets();
    ClassifySitesSet1();
    ClassifySitesSet2();
    ComputeSiteDivergenceBetweenSets();
    // Equality is exact, so a divergence built by summing rounded shares could fail here even if
    // it were mathematically right.
    for (long s = 1; s <= sites; ++s) ASSERT_EQ(SiteDivergence(s), NaiveDivergence(s)) << "round " << round << " site " << s;
  }
}

// Numbers from tests/data/seqsets/sets.txt, written by dendropy_sets.py beside it with DendroPy
// 4.5.2 (dendropy.calculate.popgenstat.average_number_of_pairwise_differences over each set) and a
// brute-force count of the mean number of differences between the sets, summed over the sites.
TEST_F(SiteSummariesTest, CrossCheckWithDendroPy) {
  std::ifstream in(std::string(VELMO_TEST_DATA_DIR) + "/seqsets/sets.fas");
  ASSERT_TRUE(in);
  std::vector<std::string> rows;
  // Each line that is not a header counts as a whole sequence, so the sequences in the file must
  // not wrap; the check for 12 rows catches it if they do.
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '>') rows.push_back(line);
  ASSERT_EQ(rows.size(), 12u);
  test::OpenAlignment(rows);
  // The sets split the 12 sequences into 5 and 7, giving 10 and 21 pairs within the sets and 35
  // between them.
  test::AppendSet("A", {9, 1, 4, 3, 7});
  test::AppendSet("B", {2, 5, 6, 8, 10, 11, 12});
  test::SummariseSets12();
  double pi1 = 0, pi2 = 0, between = 0, brute = 0;
  for (long s = 1; s <= NumSites; ++s) {
    // Class 5 forces a divergence of 0, while the count below would treat a gap as one more
    // character, so the two could disagree at such a site.
    ASSERT_NE(SiteClassSet1(s), 5);
    pi1 += SiteDiversitySet1(s);
    pi2 += SiteDiversitySet2(s);
    between += SiteDivergence(s);
    long differ = 0;
    for (std::int32_t j = 1; j <= Set1SequenceCount; ++j)
      for (std::int32_t k = 1; k <= Set2SequenceCount; ++k) differ += Set1Matrix(s, j) != Set2Matrix(s, k);
    EXPECT_EQ(SiteDivergence(s), static_cast<double>(differ) / (Set1SequenceCount * Set2SequenceCount));
    brute += static_cast<double>(differ) / (Set1SequenceCount * Set2SequenceCount);
  }
  // These are total differences over pairs: 207 / 10, 432 / 21 and 729 / 35. The tolerance absorbs
  // the rounding of summing site by site.
  EXPECT_NEAR(pi1, 20.7, 1e-9);
  EXPECT_NEAR(pi2, 20.571428571428573, 1e-9);
  EXPECT_NEAR(between, 20.828571428571404, 1e-9);
  EXPECT_DOUBLE_EQ(between, brute);
}

}  // namespace
}  // namespace velmo
