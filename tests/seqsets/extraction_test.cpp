#include "seqsets/extraction.hpp"

#include <gtest/gtest.h>

#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "seqsets/inclusion.hpp"
#include "seqsets_fixture.hpp"

namespace velmo {
namespace {

using test::RowsOf;
using test::ValuesOf;

class ExtractionTest : public test::SeqsetsTest {};

// 15 sequences of 6 sites: sequence k reads its number in base 4 over the last sites, so every
// row is distinct, and site 1 has a gap in sequence 2 only.
std::vector<std::string> Fifteen() {
  std::vector<std::string> rows;
  const char bases[] = "ACGT";
  for (int k = 1; k <= 15; ++k) {
    std::string r = "A";
    r += bases[k % 4];
    r += bases[(k / 4) % 4];
    r += "GGT";
    rows.push_back(r);
  }
  rows[1][0] = '-';
  return rows;
}

std::vector<std::string> FileRows(const std::vector<int>& seqs) {
  std::vector<std::string> rows;
  for (int v : seqs) {
    std::string r;
    for (long s = 1; s <= NumSites; ++s) r += FileSequenceMatrix(s, v);
    rows.push_back(r);
  }
  return rows;
}

TEST_F(ExtractionTest, AllIncludedIsTheWorkingAlignment) {
  test::OpenAlignment(Fifteen());
  Array1<bool> flags = SequenceIncluded;
  flags(2) = flags(7) = flags(15) = false;
  ASSERT_TRUE(ApplyInclusion(flags, 1, 0));
  ExtractSequenceSetForAnalysis(0);
  EXPECT_EQ(Set1SequenceCount, 12);
  EXPECT_EQ(AnalysisSampleSize, 12);
  EXPECT_EQ(Set1Matrix, SequenceMatrix);
  EXPECT_EQ(Set1Names, SequenceNames);
  EXPECT_EQ(SiteClassSet1, SiteClass);
  EXPECT_EQ(SiteDiversitySet1, SiteDiversity);
  EXPECT_EQ(Set1Names(2).str(), FileSequenceNames(3).str());
  // Independent copies.
  Set1Matrix(1, 1) = 'T';
  EXPECT_EQ(SequenceMatrix(1, 1), 'A');
}

// The analysed set of every included sequence in file order reads the working alignment's cells
// (and that one the file's, while every sequence is included) instead of a copy; a set in another
// order or of fewer sequences is a copy, made in the storage of the previous run.
TEST_F(ExtractionTest, EveryIncludedSequenceInFileOrderIsReadInPlace) {
  test::OpenAlignment(Fifteen());
  EXPECT_TRUE(SequenceMatrix.SharesCellsWith(FileSequenceMatrix));
  std::vector<int> all;
  for (int k = 1; k <= 15; ++k) all.push_back(k);
  test::AppendSet("all", all);
  test::AppendSet("reversed", {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
  test::AppendSet("first", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  test::AppendSet("last", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  for (std::int16_t set : {0, 1}) {
    SCOPED_TRACE(set);
    ExtractSequenceSetForAnalysis(set);
    EXPECT_TRUE(Set1Matrix.SharesCellsWith(SequenceMatrix));
    EXPECT_EQ(RowsOf(Set1Matrix, 15), FileRows(all));
    EXPECT_EQ(SiteClassSet1, SiteClass);
  }
  ExtractSequenceSetForAnalysis(2);
  EXPECT_FALSE(Set1Matrix.SharesCellsWith(SequenceMatrix));
  EXPECT_EQ(RowsOf(Set1Matrix, 15), FileRows({15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  ExtractSequenceSetForAnalysis(3);
  const char* storage = Set1Matrix.Site(0);
  ExtractSequenceSetForAnalysis(4);
  EXPECT_EQ(Set1Matrix.Site(0), storage);
  EXPECT_EQ(RowsOf(Set1Matrix, 14), FileRows(std::vector<int>(all.begin() + 1, all.end())));
  // Leaving a sequence out rebuilds the working alignment; a set of the rest in file order reads it.
  Array1<bool> flags = SequenceIncluded;
  flags(15) = false;
  ASSERT_TRUE(ApplyInclusion(flags, 1, 0));
  EXPECT_FALSE(SequenceMatrix.SharesCellsWith(FileSequenceMatrix));
  ExtractSequenceSetForAnalysis(3);
  EXPECT_TRUE(Set1Matrix.SharesCellsWith(SequenceMatrix));
  ExtractSequenceSetForAnalysis(1);
  EXPECT_TRUE(Set1Matrix.SharesCellsWith(SequenceMatrix));
  EXPECT_EQ(Set1SequenceCount, 14);
  flags(15) = true;
  ASSERT_TRUE(ApplyInclusion(flags, 1, 0));
  EXPECT_TRUE(SequenceMatrix.SharesCellsWith(FileSequenceMatrix));
}

TEST_F(ExtractionTest, SetsKeepMemberOrderAndDropExcludedMembers) {
  test::OpenAlignment(Fifteen());
  Array1<bool> flags = SequenceIncluded;
  flags(2) = flags(11) = false;
  ASSERT_TRUE(ApplyInclusion(flags, 1, 0));
  test::AppendSet("p", {9, 2, 5});
  test::AppendSet("gone", {2, 11});
  test::AppendSet("odd", {3, 0, 16, -4, 3});  // members outside the file are skipped
  struct Case {
    std::int16_t set;
    std::vector<int> rows;
  };
  for (const Case& c : std::vector<Case>{{1, {9, 5}}, {2, {}}, {3, {3, 3}}}) {
    SCOPED_TRACE(c.set);
    ExtractSequenceSetForAnalysis(c.set);
    EXPECT_EQ(Set1SequenceCount, static_cast<std::int32_t>(c.rows.size()));
    EXPECT_EQ(AnalysisSampleSize, Set1SequenceCount);
    EXPECT_EQ(Set1Matrix.Sites(), NumSites);
    EXPECT_EQ(RowsOf(Set1Matrix, Set1SequenceCount), FileRows(c.rows));
    for (std::size_t r = 0; r < c.rows.size(); ++r)
      EXPECT_EQ(Set1Names(static_cast<long>(r + 1)).str(), FileSequenceNames(c.rows[r]).str());
    EXPECT_EQ(SiteClassSet1.Upper(), NumSites);
    EXPECT_EQ(SiteDiversitySet1.Upper(), NumSites);
  }
  // A set with no included member: every site class 0, diversity 0.
  ExtractSequenceSetForAnalysis(2);
  EXPECT_EQ(ValuesOf(SiteClassSet1), std::vector<std::int16_t>(6, 0));
  EXPECT_EQ(ValuesOf(SiteDiversitySet1), std::vector<double>(6, 0.0));
}

TEST_F(ExtractionTest, TwoAndThreeSets) {
  test::OpenAlignment(Fifteen());
  test::AppendSet("a", {4, 1, 6});
  test::AppendSet("b", {10, 12});
  ChosenSet1 = ChosenSet2 = 1;
  ExtractTwoSequenceSets();
  EXPECT_EQ(Set1SequenceCount, 3);
  EXPECT_EQ(Set2SequenceCount, 3);
  EXPECT_EQ(Set1Matrix, Set2Matrix);
  EXPECT_EQ(Set1Names, Set2Names);

  // The summaries of set 1 stay as they were until the caller reclassifies.
  ExtractSequenceSetForAnalysis(2);
  const Array1<std::int16_t> classes = SiteClassSet1;
  const Array1<double> diversity = SiteDiversitySet1;
  AnalysisSampleSize = 77;
  ChosenSet1 = 1;
  ChosenSet2 = 2;
  ExtractTwoSequenceSets();
  EXPECT_EQ(RowsOf(Set1Matrix, Set1SequenceCount), FileRows({4, 1, 6}));
  EXPECT_EQ(RowsOf(Set2Matrix, Set2SequenceCount), FileRows({10, 12}));
  EXPECT_EQ(SiteClassSet1, classes);
  EXPECT_EQ(SiteDiversitySet1, diversity);
  EXPECT_EQ(AnalysisSampleSize, 77);

  ChosenSet3 = 2;
  ExtractThirdSequenceSet();
  EXPECT_EQ(Set3SequenceCount, 2);
  EXPECT_EQ(RowsOf(Set3Matrix, Set3SequenceCount), FileRows({10, 12}));
  EXPECT_EQ(Set3Names(1).str(), FileSequenceNames(10).str());

  ChosenSet1 = 2;
  ExtractFirstSequenceSet();
  EXPECT_EQ(RowsOf(Set1Matrix, Set1SequenceCount), FileRows({10, 12}));
}

TEST_F(ExtractionTest, ASetNumberOutsideTheListRaisesError9) {
  test::OpenAlignment(Fifteen());
  test::AppendSet("a", {1, 2});
  for (std::int16_t bad : {std::int16_t{0}, std::int16_t{2}, std::int16_t{-1}}) {
    SCOPED_TRACE(bad);
    ChosenSet1 = 1;
    ChosenSet2 = bad;
    try {
      ExtractTwoSequenceSets();
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kErrSubscript);
    }
  }
  try {
    ExtractSequenceSetForAnalysis(5);
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kErrSubscript);
  }
}

}  // namespace
}  // namespace velmo
