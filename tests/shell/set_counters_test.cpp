/*
 * Checks the counters over sequence sets, the switching of sets on and off, and the short codes
 * and haplotype counts taken from the sites of set 1. The set tests open a data file first and
 * then add sets, since membership and exclusion refer to its sequences. The site tests load set 1
 * directly and fill the codon classes that FormatSiteClassCode combines with the site classes.
 * Sets, sites and flags are numbered from 1.
 */
#include "shell/set_counters.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codon/codon_set1_classes.hpp"
#include "data/analysed_sets.hpp"
#include "data/sequence_sets.hpp"
#include "platform/state.hpp"
#include "support/analysed_set_fixture.hpp"
#include "support/data_fixture.hpp"

namespace velmo {
namespace {

// The sets and site classes are program-wide state, so they are reset on both sides of each test.
class SetCountersTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

TEST_F(SetCountersTest, CountsOfSets) {
  test::OpenFileOf(10, {2, 4});
  // Sequences 2 and 4 are excluded in the file, so five members leave 1, 3 and 5 included.
  test::AddSet("five, two excluded", {1, 2, 3, 4, 5}, 1);  // 3 included
  test::AddSet("inactive three", {6, 7, 8}, 0);
  test::AddSet("inactive one", {9}, 0);
  test::AddSet("empty", {}, 1);
  struct Case {
    int threshold;
    // The included counts are 3, 3, 1 and 0, and the comparison is strict: threshold 0 finds three
    // sets, 2 finds two and 3 finds none. Only the first of these sets is active as well.
    int all, active;
  } cases[] = {{0, 3, 1}, {1, 2, 1}, {2, 2, 1}, {3, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(CountSetsWithMoreIncludedThan(static_cast<std::int16_t>(c.threshold)), c.all) << c.threshold;
    EXPECT_EQ(CountActiveSetsWithMoreIncludedThan(static_cast<std::int16_t>(c.threshold)), c.active) << c.threshold;
  }
  EXPECT_EQ(CountInactiveMultiSequenceSets(), 1);
  EXPECT_EQ(CountIncludedInSet(1), 3);
  EXPECT_EQ(CountIncludedInSet(4), 0);
  // Four sets exist, so 5 is out of range and throws, unlike the empty fourth set, which counts 0.
  EXPECT_THROW((void)CountIncludedInSet(5), RuntimeError);
}

TEST_F(SetCountersTest, NoSetsCountZeroAndChangeNothing) {
  test::OpenFileOf(3);
  EXPECT_EQ(CountSetsWithMoreIncludedThan(0), 0);
  EXPECT_EQ(CountInactiveMultiSequenceSets(), 0);
  DeactivateSingleSequenceSets();
  ActivateFlaggedSets(Array1<std::int16_t>(0));
  EXPECT_EQ(SequenceSets.Upper(), 0);
}

TEST_F(SetCountersTest, ActivationAfterTheSetsWereEdited) {
  test::OpenFileOf(6);
  test::AddSet("now empty", {}, 0);
  test::AddSet("now one", {1}, 1);
  test::AddSet("now two", {2, 3}, 0);
  test::AddSet("not flagged", {4, 5}, 0);
  test::AddSet("new set past the flags", {6, 1}, 0);
  // The flags cover sets 1 to 4 only. The fifth set has no flag, and activation must neither read
  // past the end nor turn it on.
  Array1<std::int16_t> flags(4);
  flags[1] = flags[2] = flags[3] = 1;
  ActivateFlaggedSets(flags);
  // This runs after activation, so sets that shrank since they were flagged end up off. Of the
  // three flagged sets only the third, with two sequences, stays active.
  DeactivateSingleSequenceSets();
  const int want[] = {0, 0, 0, 1, 0, 0};
  for (long k = 1; k <= 5; ++k) EXPECT_EQ(SequenceSets[k].active(), want[k]) << SequenceSets[k].nombre();
}

TEST_F(SetCountersTest, SiteClassCodes) {
  // Columns: 1 AAAAT class 1; 2 AACCG class 3 informative; 3 AACCC class 2; 4 ACGTT class 4 not
  // informative; 5 -?A-A class 5 monomorphic; 6 -CA?- class 5 with two nucleotides; 7 class 0;
  // 8 class 9 (no code).
  test::LoadSet1({"AAAA--AA", "AAAC?CAA", "ACCGAAAA", "ACCT-?AA", "TGCTA-AA"}, {1, 3, 2, 4, 5, 5, 0, 9});
  CodonSiteClassSet1.ReDim(8);
  // Slot 0 is padding. The code is the site part followed by the codon part: site 2 is informative
  // class 3, giving 4, and codon value -5 gives 5, so "45". A value without a code adds nothing,
  // so site 3 with codon 7 is just "2".
  const int codon[] = {0, 12, -5, 7, 222, -3, 9, 111, 0};
  for (long s = 1; s <= 8; ++s) CodonSiteClassSet1[s] = static_cast<std::int16_t>(codon[s]);
  const char* want[] = {"", "1b", "45", "2", "5g", "86", "93", "0d", "0"};
  for (long s = 1; s <= 8; ++s) EXPECT_EQ(FormatSiteClassCode(0, static_cast<std::int32_t>(s)), want[s]) << s;
  // A non-zero slot counts every class-5 site as monomorphic.
  EXPECT_EQ(FormatSiteClassCode(1, 6), "83");
}

TEST_F(SetCountersTest, CodonCodesTable) {
  // One site of class 0 fixes the first character at "0", so only the codon part varies.
  test::LoadSet1({"A"}, {0});
  CodonSiteClassSet1.ReDim(1);
  struct Case {
    int value;
    const char* code;
  } cases[] = {{0, "0"},   {1, "1"},   {2, "2"},   {9, "3"},   {11, "a"},  {12, "b"}, {22, "c"},
               {111, "d"}, {112, "e"}, {122, "f"}, {222, "g"}, {-9, "9"},  {-5, "5"}, {-4, "6"},
               {-3, "6"},  {-2, "6"},  {-6, ""},   {3, ""},    {-1, ""}};
  for (const auto& c : cases) {
    CodonSiteClassSet1[1] = static_cast<std::int16_t>(c.value);
    EXPECT_EQ(FormatSiteClassCode(0, 1), std::string("0") + c.code) << c.value;
  }
}

// Gaps and question marks count as symbols of their own, so "A-" and "A?" are two haplotypes. The
// last case has four different pairs, AG, TC, AC and GG, and still expects 3, so a result of 3
// does not mean exactly three.
TEST_F(SetCountersTest, TwoSiteHaplotypes) {
  struct Case {
    std::vector<std::string> rows;
    int count;
  } cases[] = {
      {{"AG", "AG", "TC", "TC"}, 2},
      {{"AG", "TC", "AC"}, 3},
      {{"AG"}, 1},
      {{"A-", "A?", "A-"}, 2},
      {{"AG", "TC", "AG", "AC", "GG"}, 3},
  };
  for (const auto& c : cases) {
    test::LoadSet1(c.rows);
    EXPECT_EQ(CountTwoSiteHaplotypes(1, 2), c.count);
  }
}

}  // namespace
}  // namespace velmo
