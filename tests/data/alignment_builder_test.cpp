#include "data/alignment_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/state.hpp"

namespace velmo {
namespace {

class AlignmentBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

// Sequence q (from 1) of `sites` symbols, a different pattern for every sequence and site.
std::string Sequence(std::int64_t q, std::int64_t sites) {
  std::string s(static_cast<std::size_t>(sites), 'A');
  for (std::int64_t k = 0; k < sites; ++k) s[static_cast<std::size_t>(k)] = "ACGT"[(k * 7 + q * 3 + k / 5 * q) % 4];
  return s;
}

// Whatever the bound the rest of the file gives (exact, short or generous) and however many
// sequences a group of the buffer holds (64, fewer when few sequences come, 16 for long
// sequences), every sequence lands in its column of the matrix, the matrix has exactly the
// sequences read, and the unused site 0 and sequence 0 are cleared, also in storage an earlier
// alignment left full.
TEST_F(AlignmentBuilderTest, EverySequenceInItsColumnWhateverTheGroupSize) {
  struct Case {
    std::int64_t sequences, sites, most;
  } cases[] = {
      {1, 9, 1},      {2, 9, 2},      {3, 40, 1},     {20, 70, 20},       {64, 13, 64},  {65, 13, 65},
      {130, 11, 200}, {130, 11, 100}, {200, 5, 3},    {18, 1100000, 18},
  };
  for (const Case& c : cases) {
    SiteMatrix<char> matrix(static_cast<long>(c.sites), static_cast<long>(c.most));
    matrix.Fill('x');
    AlignmentBuilder rows(matrix);
    for (std::int64_t q = 1; q <= c.sequences; ++q) {
      const FixedText20 name('s' + std::to_string(q));
      if (q > 1) rows.BeginSequence(name);
      const std::string symbols = Sequence(q, c.sites);
      std::int64_t site = 0;
      ASSERT_EQ(rows.ScanLine(symbols, site).stop, AlignmentBuilder::Stop::End);
      ASSERT_EQ(site, c.sites);
      // The bytes that hold at most c.most - 1 later sequences.
      if (q == 1) rows.EndFirst(name, (c.most - 1) * (c.sites + 2));
    }
    Array1<FixedText20> names;
    rows.Finish(names);
    ASSERT_EQ(matrix.Sites(), c.sites) << c.sequences << " x " << c.sites;
    ASSERT_EQ(matrix.Sequences(), c.sequences) << c.sequences << " x " << c.sites;
    ASSERT_EQ(names.Upper(), c.sequences);
    std::int64_t misplaced = 0;
    for (std::int64_t q = 1; q <= c.sequences; ++q) {
      const std::string expected = Sequence(q, c.sites);
      for (std::int64_t k = 1; k <= c.sites; ++k)
        misplaced += std::as_const(matrix).Site(k)[q] != expected[static_cast<std::size_t>(k - 1)] ? 1 : 0;
      EXPECT_EQ(names(q).view(), FixedText20('s' + std::to_string(q)).view());
    }
    EXPECT_EQ(misplaced, 0) << c.sequences << " x " << c.sites << " (most " << c.most << ")";
    std::int64_t unused_set = 0;
    for (std::int64_t q = 0; q <= c.sequences; ++q) unused_set += std::as_const(matrix).Site(0)[q] != 0 ? 1 : 0;
    for (std::int64_t k = 1; k <= c.sites; ++k) unused_set += std::as_const(matrix).Site(k)[0] != 0 ? 1 : 0;
    EXPECT_EQ(unused_set, 0) << c.sequences << " x " << c.sites << " (most " << c.most << ")";
  }
}

// A read that stops before Finish (a refusal thrown out of the reader) leaves no matrix of
// unwritten cells behind; one that never ended its first sequence leaves the matrix as it was.
TEST_F(AlignmentBuilderTest, AReadThatStopsLeavesTheMatrixErased) {
  SiteMatrix<char> matrix(3, 2);
  {
    AlignmentBuilder rows(matrix);
    std::int64_t site = 0;
    ASSERT_EQ(rows.ScanLine("ACG", site).stop, AlignmentBuilder::Stop::End);
  }
  EXPECT_EQ(matrix.Sites(), 3);
  {
    AlignmentBuilder rows(matrix);
    std::int64_t site = 0;
    ASSERT_EQ(rows.ScanLine("ACG", site).stop, AlignmentBuilder::Stop::End);
    rows.EndFirst(FixedText20("a"), 50);
    rows.BeginSequence(FixedText20("b"));
  }
  EXPECT_EQ(matrix.Sites(), -1);
  EXPECT_EQ(matrix.Sequences(), -1);
}

}  // namespace
}  // namespace velmo
