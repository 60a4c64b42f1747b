// The window operations of the two-set profiles by set mode, and the midpoints of the
// class-weighted kinds: their edge cases, then a literal scan of each operation's steps against
// them on random classes and weights.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "codon/site_syn_nonsyn.hpp"
#include "data/analysed_sets.hpp"
#include "data/run_state.hpp"
#include "platform/state.hpp"
#include "shell/window_geometry.hpp"

namespace velmo {
namespace {

// Weights by site and column, as the codon engine leaves them.
class Weights final : public SiteCountsView {
 public:
  explicit Weights(long n) : w_(static_cast<std::size_t>(n + 1), {0, 0, 0}) {}
  float Count(std::int32_t site, int column) const override { return w_[static_cast<std::size_t>(site)][column]; }
  std::array<float, 3>& operator[](long site) { return w_[static_cast<std::size_t>(site)]; }

 private:
  std::vector<std::array<float, 3>> w_;
};

class NetSiteWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
  static void Classes(long n, const std::vector<long>& gaps1, const std::vector<long>& gaps2 = {}) {
    SiteClassSet1.ReDim(n);
    SiteClassSet2.ReDim(n);
    for (long s : gaps1) SiteClassSet1[s] = 5;
    for (long s : gaps2) SiteClassSet2[s] = 5;
  }
};

TEST_F(NetSiteWindowsTest, EdgeCases) {
  Classes(30, {3, 5, 7}, {20});
  float net = 0;
  // Gap sites counted in the length: a window of 10 with 3 gap sites has 7 net sites.
  WindowCountsGapSites = 1;
  EXPECT_EQ(FindWindowEndNetSites(1, 10, 30, 0, net), 10);
  EXPECT_EQ(net, 7);
  WindowCountsGapSites = 0;
  EXPECT_EQ(FindWindowEndNetSites(1, 10, 30, 0, net), 13);
  EXPECT_EQ(net, 10);
  // Set mode 2 also skips the gap sites of set 2; any other mode has none.
  EXPECT_EQ(FindWindowEndNetSites(15, 10, 30, 2, net), 25);
  EXPECT_EQ(net, 10);
  EXPECT_EQ(FindWindowEndNetSites(1, 10, 30, 1, net), 10);
  EXPECT_EQ(net, 10);
  EXPECT_EQ(FindWindowStartAfterStep(1, 4, 30, 1), 5);
  // A start on a gap site: the next start lies one net site further.
  EXPECT_EQ(FindWindowStartAfterStep(3, 2, 30, 0), 8);
  EXPECT_EQ(FindWindowStartAfterStep(2, 2, 30, 0), 6);
  // The region end stops every walk.
  EXPECT_EQ(FindWindowEndNetSites(25, 10, 30, 2, net), 30);
  EXPECT_EQ(net, 6);
  // Kind 3 midpoints: net 5 without gaps at start + 2; the 50th net site of net 100 and of net 99.
  EXPECT_EQ(FindWindowMidpointNetSites(21, 25, 5, 3, 2), 23);
  Classes(200, {});
  EXPECT_EQ(FindWindowMidpointNetSites(1, 100, 100, 3, 0), 50);
  EXPECT_EQ(FindWindowMidpointNetSites(1, 99, 99, 3, 0), 50);
  EXPECT_EQ(FindWindowMidpointNetSites(11, 20, 0, 3, 0), 11);  // net 0: the start
  // Kinds outside 0 to 5: start - 1.
  EXPECT_EQ(FindWindowMidpointNetSites(11, 20, 10, 6, 0), 10);
  EXPECT_EQ(FindWindowMidpointNetSites(11, 20, 10, -1, 0), 10);
}

TEST_F(NetSiteWindowsTest, WeightedMidpoints) {
  Classes(20, {});
  Weights w(20);
  // Synonymous weights 1 at sites 2, 4, 6 and 3 at site 8: half of 6 is 3, reached at site 6 exactly.
  for (long s : {2, 4, 6}) w[s][0] = 1;
  w[8][0] = 3;
  EXPECT_EQ(FindWindowMidpointNetSites(1, 10, 6, 0, 0, &w), 6);
  // Half 3.5: site 8 overshoots by 2.5 against a shortfall of 0.5 at site 6, which wins.
  EXPECT_EQ(FindWindowMidpointNetSites(1, 10, 7, 0, 0, &w), 6);
  // Half 4.5 at site 8: overshoot 1.5 against shortfall 1.5, a tie, goes to the later site.
  EXPECT_EQ(FindWindowMidpointNetSites(1, 10, 9, 0, 0, &w), 8);
  // Weights that never reach half: the window's end.
  EXPECT_EQ(FindWindowMidpointNetSites(1, 10, 40, 0, 0, &w), 10);
  // Negative counts (codons with missing data) weigh nothing; kinds 4 and 5 from two columns.
  w[3][1] = -1;
  w[5] = {0.25f, 0.5f, 1.0f};
  EXPECT_EQ(WindowSiteWeight(3, 1, GapSites::None, &w), 0);
  EXPECT_EQ(WindowSiteWeight(5, 4, GapSites::None, &w), 0.75f);
  EXPECT_EQ(WindowSiteWeight(5, 5, GapSites::None, &w), 0.75f);
  EXPECT_EQ(WindowSiteWeight(8, 4, GapSites::None, &w), 0);
  // The first weighted site overshooting with no weighted site before it stays the midpoint.
  EXPECT_EQ(FindWindowMidpointNetSites(7, 10, 1, 0, 0, &w), 8);
  // Without a view the weights are the codon engine's counts.
  SiteSynNonsynCounts.ReDim(20, 3);
  for (long s : {2, 4, 6}) SiteSynNonsynCounts(s, 1) = 1;
  SiteSynNonsynCounts(8, 1) = 3;
  EXPECT_EQ(FindWindowMidpointNetSites(1, 10, 7, 1, 0), 6);
  EXPECT_EQ(FindWindowMidpointNetSites(1, 10, 9, 1, 0), 8);
}

// The steps of each operation, written out plainly.
bool LiteralGap(long s, int mode) {
  if (mode == 0) return SiteClassSet1[s] == 5;
  if (mode == 2) return SiteClassSet1[s] == 5 || SiteClassSet2[s] == 5;
  return false;
}
std::int32_t LiteralStart(std::int32_t start, std::int32_t step, std::int32_t last, int mode) {
  std::int32_t j = std::min(start + step, last);
  if (mode != 0 && mode != 2) return j;
  std::int32_t gaps = 0;
  for (std::int32_t s = start; s <= j; ++s) gaps += LiteralGap(s, mode);
  if (WindowCountsGapSites != 0 || j >= last || gaps == 0) return j;
  do {
    ++j;
    gaps += LiteralGap(j, mode);
  } while (!(j - start - gaps == step || j == last));
  return j;
}
std::int32_t LiteralEnd(std::int32_t start, std::int32_t length, std::int32_t last, int mode, float& net) {
  std::int32_t j = std::min(start + length - 1, last), gaps = 0;
  if (mode == 0 || mode == 2) {
    for (std::int32_t s = start; s <= j; ++s) gaps += LiteralGap(s, mode);
    if (WindowCountsGapSites == 0 && j < last && gaps > 0) {
      do {
        ++j;
        gaps += LiteralGap(j, mode);
      } while (!(j - start + 1 - gaps == length || j == last));
    }
  }
  net = static_cast<float>(j - start + 1 - gaps);
  return j;
}
std::int32_t LiteralMidpoint(std::int32_t start, std::int32_t end, float net, int kind, int mode, const Weights& w) {
  const float half = net / 2;
  if (kind < 0 || kind > 5) return start - 1;
  std::int32_t i = start;
  if (kind == 3) {
    std::int32_t count = 0;
    for (;; ++i) {
      if (!LiteralGap(i, mode)) ++count;
      if (static_cast<float>(count) >= half || i == end) return i;
    }
  }
  float sum = 0, prev_sum = 0;
  std::int32_t last_w = 0, prev_w = 0;
  for (;; ++i) {
    float weight = 0;
    const auto& c = w.Count(i, 0), d = w.Count(i, 1), e = w.Count(i, 2);
    if (kind == 0) weight = c;
    if (kind == 1) weight = d;
    if (kind == 2) weight = e;
    if (kind == 4) weight = e - c;
    if (kind == 5) weight = c + d;
    if (weight > 0) {
      prev_w = last_w;
      prev_sum = sum;
      last_w = i;
      sum = sum + weight;
    }
    if (sum >= half || i == end) break;
  }
  if (sum >= half && sum - half > half - prev_sum && prev_w != 0) return prev_w;
  return i;
}

TEST_F(NetSiteWindowsTest, LiteralScanAgreesOnRandomData) {
  std::mt19937 rng(19);
  const long n = 300;
  for (int trial = 0; trial < 20; ++trial) {
    Classes(n, {});
    Weights w(n);
    for (long s = 1; s <= n; ++s) {
      if (rng() % 5 == 0) SiteClassSet1[s] = 5;
      if (rng() % 7 == 0) SiteClassSet2[s] = 5;
      for (int c = 0; c < 3; ++c) w[s][c] = rng() % 3 == 0 ? -1.0f : static_cast<float>(rng() % 4) / 3.0f;
    }
    WindowCountsGapSites = static_cast<std::int16_t>(trial % 2);
    for (int mode : {0, 1, 2}) {
      for (int k = 0; k < 30; ++k) {
        const auto start = static_cast<std::int32_t>(1 + rng() % n);
        const auto length = static_cast<std::int32_t>(1 + rng() % 40);
        const auto last = static_cast<std::int32_t>(start + rng() % (n - start + 1));
        float net = 0, literal_net = 0;
        const std::int32_t end = FindWindowEndNetSites(start, length, last, static_cast<std::int16_t>(mode), net);
        ASSERT_EQ(end, LiteralEnd(start, length, last, mode, literal_net));
        ASSERT_EQ(net, literal_net);
        ASSERT_EQ(FindWindowStartAfterStep(start, length, last, static_cast<std::int16_t>(mode)),
                  LiteralStart(start, length, last, mode));
        for (int kind = -1; kind <= 6; ++kind)
          ASSERT_EQ(FindWindowMidpointNetSites(start, end, net, static_cast<std::int16_t>(kind),
                                               static_cast<std::int16_t>(mode), &w),
                    LiteralMidpoint(start, end, net, kind, mode, w))
              << kind << " " << start << "-" << end;
      }
    }
  }
}

}  // namespace
}  // namespace velmo
