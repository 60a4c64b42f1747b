#include "data/alignment_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/read_progress.hpp"
#include "platform/host.hpp"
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
// alignment left full. The gauge moves through the first group meanwhile.
TEST_F(AlignmentBuilderTest, EverySequenceInItsColumnWhateverTheGroupSize) {
  struct Case {
    std::int64_t sequences, sites, most;
  } cases[] = {
      {1, 9, 1},      {2, 9, 2},      {3, 40, 1},     {20, 70, 20},       {64, 13, 64},  {65, 13, 65},
      {130, 11, 200}, {130, 11, 100}, {200, 5, 3},    {18, 1100000, 18},  {130, 9000, 130},
  };
  for (const Case& c : cases) {
    SiteMatrix<char> matrix(static_cast<long>(c.sites), static_cast<long>(c.most));
    matrix.Fill('x');
    ReadProgress progress(c.sequences * c.sites);
    AlignmentBuilder rows(matrix, &progress);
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

// A host that notes, at every gauge value, how many sites of sequence 1 the matrix holds (its
// storage was filled with 'x' before).
class LaidOutWatch final : public Host {
 public:
  explicit LaidOutWatch(const SiteMatrix<char>& matrix) : matrix_(matrix), previous_(&host()) { InstallHost(this); }
  ~LaidOutWatch() override { InstallHost(previous_); }
  MsgResult ShowMessage(const MessageRequest& r) override { return DefaultResult(r); }
  void SetStatusText(const std::string&) override {}
  std::string StatusText() const override { return {}; }
  void SetGauge(int percent) override {
    long laid = 0;
    for (long k = 1; k <= matrix_.Sites(); ++k) laid += matrix_.Site(k)[1] != 'x' ? 1 : 0;
    seen.push_back({percent, laid});
  }
  void SetGaugeCaption(const std::string&) override {}
  void SetBusy(bool) override {}
  bool Busy() const override { return false; }
  void Repaint() override {}
  void Beep() override {}

  struct Seen {
    int percent;
    long laid;
  };
  std::vector<Seen> seen;

 private:
  const SiteMatrix<char>& matrix_;
  Host* previous_;
};

// Laying out the first group writes into every page of the matrix while no byte is read: the
// gauge moves with the sites laid out, in order with them, and the reader's later values go on
// from there to 100 % at the last byte. 480 sequences of 20,000 sites, so that the first group
// (64 rows) is laid out early in the read, in several steps.
TEST_F(AlignmentBuilderTest, TheGaugeMovesWithTheFirstGroupLaidOut) {
  constexpr std::int64_t kSequences = 480, kSites = 20000, kBytes = kSites + 2;
  SiteMatrix<char> matrix(kSites, kSequences);
  matrix.Fill('x');
  LaidOutWatch watch(std::as_const(matrix));
  ReadProgress progress(kSequences * kBytes);
  {
    AlignmentBuilder rows(matrix, &progress);
    for (std::int64_t q = 1; q <= kSequences; ++q) {
      const FixedText20 name('s' + std::to_string(q));
      if (q > 1) rows.BeginSequence(name);
      std::int64_t site = 0;
      ASSERT_EQ(rows.ScanLine(Sequence(q, kSites), site).stop, AlignmentBuilder::Stop::End);
      if (q == 1) rows.EndFirst(name, (kSequences - 1) * kBytes);
      progress.Show(q * kBytes, q == 1);
    }
    Array1<FixedText20> names;
    rows.Finish(names);
  }
  ASSERT_FALSE(watch.seen.empty());
  EXPECT_EQ(watch.seen.front().laid, 0);
  EXPECT_EQ(watch.seen.back().percent, 100);
  int during = 0;
  for (std::size_t k = 1; k < watch.seen.size(); ++k) {
    EXPECT_GT(watch.seen[k].percent, watch.seen[k - 1].percent) << k;
    EXPECT_GE(watch.seen[k].laid, watch.seen[k - 1].laid) << k;
    during += watch.seen[k].laid > 0 && watch.seen[k].laid < kSites ? 1 : 0;
  }
  EXPECT_GE(during, 4);
  const std::string first = Sequence(1, kSites);
  for (std::int64_t k = 1; k <= kSites; ++k)
    ASSERT_EQ(std::as_const(matrix).Site(k)[1], first[static_cast<std::size_t>(k - 1)]) << k;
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
