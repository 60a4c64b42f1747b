#include "stats/site_tests.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/run_state.hpp"
#include "platform/state.hpp"
#include "support/analysed_set_fixture.hpp"

namespace velmo {
namespace {

// One site given as the column of its sequences.
std::vector<std::string> Column(const std::string& cells) {
  std::vector<std::string> rows;
  for (char c : cells) rows.emplace_back(1, c);
  return rows;
}

class SiteTestsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

TEST_F(SiteTestsTest, ParsimonyRuleForThreeAndFourNucleotides) {
  struct Case {
    const char* column;
    int informative;
  } cases[] = {
      {"AACGT", 0},   // four present, three singletons
      {"AACCGT", 1},  // four present, two singletons
      {"AACG", 0},    // three present, two singletons
      {"AACCG", 1},   // three present, one singleton
      {"AACC", 0},    // two nucleotides
      {"AAC-?CG", 1}, // gaps and missing data are not counted
      {"aaccg", 0},   // only the upper-case alphabet is stored, nothing else counts
  };
  for (const auto& c : cases) {
    test::LoadSet1(Column(c.column));
    EXPECT_EQ(IsParsimonyInformativeMultiVariantSite(1), c.informative) << c.column;
  }
}

TEST_F(SiteTestsTest, AllMissingSitesCountOnlyClassFiveSitesWithoutNucleotides) {
  // Sites: 1 all "-" (shortcut), 2 "-" and "?" (scanned), 3 one nucleotide among gaps, 4 class 0,
  // 5 all "?" but not class 5.
  test::LoadSet1({"--AA?", "-?-A?", "---A?", "-?-A?"}, {5, 5, 5, 0, 0});
  RegionStart = 1;
  RegionEnd = 5;
  EXPECT_EQ(CountAllMissingSitesInRegion(), 2);
  RegionStart = 3;
  EXPECT_EQ(CountAllMissingSitesInRegion(), 0);
  RegionStart = 2;
  RegionEnd = 2;
  EXPECT_EQ(CountAllMissingSitesInRegion(), 1);
}

TEST_F(SiteTestsTest, MonomorphicIgnoresGapsAndMissingDataAndNonZeroSlots) {
  test::LoadSet1(Column("-?C?-"));
  EXPECT_EQ(IsSiteMonomorphic(0, 1), 1);
  test::LoadSet1(Column("-?C?A"));
  EXPECT_EQ(IsSiteMonomorphic(0, 1), 0);
  EXPECT_EQ(IsSiteMonomorphic(1, 1), 1);
  // Only rows 1 to AnalysisSampleSize are read.
  AnalysisSampleSize = 4;
  EXPECT_EQ(IsSiteMonomorphic(0, 1), 1);
  // A sample larger than the set is out of range, not read past the matrix.
  AnalysisSampleSize = 9;
  EXPECT_THROW((void)IsSiteMonomorphic(0, 1), RuntimeError);
}

}  // namespace
}  // namespace velmo
