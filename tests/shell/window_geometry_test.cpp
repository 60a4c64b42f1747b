#include "shell/window_geometry.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "platform/state.hpp"
#include "support/error_of.hpp"

namespace velmo {
namespace {

class WindowGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
  // Sites 1..n, the listed ones of class 5 in set 1 (and in set 2 when given).
  static void Classes(long n, const std::vector<long>& gaps1, const std::vector<long>& gaps2 = {}) {
    SiteClassSet1.ReDim(n);
    SiteClassSet2.ReDim(n);
    SiteCodonPosition.ReDim(n);
    for (long s : gaps1) SiteClassSet1[s] = 5;
    for (long s : gaps2) SiteClassSet2[s] = 5;
  }
};

TEST_F(WindowGeometryTest, TheWalkOfTheExample) {
  Classes(12, {3, 4});
  float net = 0;
  for (int counted : {0, 1}) {
    WindowCountsGapSites = static_cast<std::int16_t>(counted);
    const WindowWalk walk(1, 12);
    struct Step {
      std::int32_t start, end;
      float net;
      std::int32_t mid, next;
    };
    const std::vector<Step> steps = counted == 0 ? std::vector<Step>{{1, 6, 4, 2, 5}, {5, 8, 4, 6, 7}}
                                                 : std::vector<Step>{{1, 4, 2, 1, 3}};
    for (const auto& s : steps) {
      EXPECT_EQ(FindWindowEndSkippingGaps(s.start, 4, 12, net), s.end);
      EXPECT_EQ(net, s.net);
      EXPECT_EQ(FindWindowMidpointSite(s.start, s.end, net), s.mid);
      EXPECT_EQ(AdvanceWindowStartSkippingGaps(s.start, 2, 12), s.next);
      EXPECT_EQ(walk.FindEnd(s.start, 4, net), s.end);
      EXPECT_EQ(walk.Midpoint(s.start, s.end, net), s.mid);
      EXPECT_EQ(walk.Advance(s.start, 2), s.next);
    }
  }
}

TEST_F(WindowGeometryTest, EdgesOfTheRegion) {
  Classes(20, {9, 10, 11, 15});
  float net = 0;
  // Cut at the region end, net smaller than the length.
  EXPECT_EQ(FindWindowEndSkippingGaps(14, 10, 18, net), 18);
  EXPECT_EQ(net, 4);
  // Gap sites right after the window's last non-gap site do not extend it; inside they do.
  EXPECT_EQ(FindWindowEndSkippingGaps(5, 4, 20, net), 8);
  EXPECT_EQ(FindWindowEndSkippingGaps(6, 4, 20, net), 12);
  EXPECT_EQ(net, 4);
  // Start + step at or past the region end gives the region end.
  EXPECT_EQ(AdvanceWindowStartSkippingGaps(17, 3, 20), 20);
  EXPECT_EQ(AdvanceWindowStartSkippingGaps(17, 9, 20), 20);
  // A gap site is never the next start unless it is the region end.
  EXPECT_EQ(AdvanceWindowStartSkippingGaps(7, 2, 20), 12);
  EXPECT_EQ(AdvanceWindowStartSkippingGaps(13, 1, 15), 14);
  EXPECT_EQ(AdvanceWindowStartSkippingGaps(14, 1, 15), 15);
  // Midpoints: net 5 gives the third non-gap site; net 0 the start.
  EXPECT_EQ(FindWindowMidpointSite(7, 14, 5), 12);
  EXPECT_EQ(FindWindowMidpointSite(9, 11, 0), 9);
  // Arguments the dialogs refuse still return at once.
  EXPECT_EQ(FindWindowEndSkippingGaps(25, 4, 20, net), 20);
  EXPECT_EQ(FindWindowEndSkippingGaps(3, 0, 20, net), 2);
  EXPECT_EQ(AdvanceWindowStartSkippingGaps(3, 0, 20), 3);
  EXPECT_EQ(AdvanceWindowStartSkippingGaps(9, 0, 20), 12);
  EXPECT_EQ(AdvanceWindowStartSkippingGaps(5, -2, 20), 3);
}

// The walk's answers equal the single calls' on random classes, in both counting modes and both
// gap tests, for windows and steps of every size including the refused ones.
TEST_F(WindowGeometryTest, FastWalkEqualsDirectScan) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 60; ++round) {
    const long n = 1 + static_cast<long>(rng() % 200);
    const double p = (rng() % 5) / 5.0;
    Classes(n, {});
    std::bernoulli_distribution gap(p);
    for (long s = 1; s <= n; ++s) {
      if (gap(rng)) SiteClassSet1[s] = 5;
      if (gap(rng)) SiteClassSet2[s] = 5;
    }
    const std::int32_t first = 1 + static_cast<std::int32_t>(rng() % n);
    const std::int32_t last = first + static_cast<std::int32_t>(rng() % (n - first + 1));
    for (GapSites g : {GapSites::Set1, GapSites::Set1OrSet2}) {
      const WindowWalk walk(first, last, g);
      for (int counted : {0, 1}) {
        WindowCountsGapSites = static_cast<std::int16_t>(counted);
        for (std::int32_t start = first; start <= last + 2; ++start) {
          for (std::int32_t len = -1; len <= last - first + 3; ++len) {
            float net_direct = -7, net_fast = -8;
            const auto end_direct = FindWindowEndSkippingGaps(start, len, last, net_direct, g);
            const auto end_fast = walk.FindEnd(start, len, net_fast);
            ASSERT_EQ(end_direct, end_fast) << round << " " << start << " " << len;
            ASSERT_EQ(net_direct, net_fast);
            if (end_direct >= start && end_direct <= last) {
              ASSERT_EQ(FindWindowMidpointSite(start, end_direct, net_direct, g), walk.Midpoint(start, end_direct, net_fast))
                  << round << " " << start << " " << len;
            }
            ASSERT_EQ(AdvanceWindowStartSkippingGaps(start, len, last, g), walk.Advance(start, len))
                << round << " " << start << " " << len;
          }
        }
      }
    }
  }
}

TEST_F(WindowGeometryTest, WalkRefusesStartsBeforeItsTable) {
  Classes(10, {});
  const WindowWalk walk(3, 10);
  float net = 0;
  EXPECT_THROW((void)walk.FindEnd(2, 4, net), RuntimeError);
}

TEST_F(WindowGeometryTest, CountSlidingWindowsByKind) {
  // Sites 1..21: 1-10 coding (3 and 4 gaps), 11-21 noncoding (12 gap in set 1, 15 in set 2).
  Classes(21, {3, 4, 12}, {15});
  for (long s = 1; s <= 10; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>((s - 1) % 3 + 1);
  RegionStart = 1;
  RegionEnd = 21;
  SlidingWindowStep = 2;
  auto count = [](int kind, int two, int counted) {
    WindowCountsGapSites = static_cast<std::int16_t>(counted);
    return CountSlidingWindows(static_cast<std::int16_t>(kind), static_cast<std::int16_t>(two));
  };
  // 20 - excluded, divided by 2, floored, plus 1.
  EXPECT_EQ(count(0, 0, 0), 4);   // noncoding 11 + coding gaps 2 = 13
  EXPECT_EQ(count(5, 0, 0), 4);
  EXPECT_EQ(count(2, 0, 0), 9);   // gaps 2 + 1 = 3 -> 17 / 2
  EXPECT_EQ(count(3, 2, 0), 9);   // gaps 2 + 2 = 4 -> 16 / 2 = 8, + 1
  EXPECT_EQ(count(4, 0, 0), 5);   // coding 10 + noncoding gap 1 -> 9 / 2
  EXPECT_EQ(count(4, 2, 0), 5);   // 10 + 2 -> 8 / 2
  EXPECT_EQ(count(7, 0, 0), 11);  // nothing excluded
  EXPECT_EQ(count(2, 0, 1), 11);  // gaps counted: nothing excluded
  EXPECT_EQ(count(0, 0, 1), 5);   // only the 11 noncoding sites
  // Every site excluded: no window.
  SiteClassSet1.Fill(5);
  EXPECT_EQ(count(2, 0, 0), 0);
  // Above 32767 windows: overflow.
  Classes(40000, {});
  RegionEnd = 40000;
  SlidingWindowStep = 1;
  EXPECT_EQ(test::ErrorOf([&] { (void)count(7, 0, 0); }), kErrOverflow);
}

TEST_F(WindowGeometryTest, SlidingWindowHeader) {
  SlidingWindowLength = 100;
  SlidingWindowStep = 25;
  const std::string counted = " Sites with alignment gaps were counted in the window length (and slide)\r\n";
  const std::string not_counted = " Sites with alignment gaps were not counted in the window length (and slide)\r\n";
  struct Case {
    int code, sub, gaps;
    const std::string* line;
  } cases[] = {{2, 0, 0, &not_counted}, {2, 0, 1, &counted},  {1016, 0, 1, &not_counted},
               {16, 2, 1, &not_counted}, {1016, 3, 1, &counted}, {16, 4, 1, &counted}, {16, 4, 0, &not_counted}};
  for (const auto& c : cases) {
    AnalysisCode = static_cast<std::int16_t>(c.code);
    AnalysisSubMode = static_cast<std::int16_t>(c.sub);
    WindowCountsGapSites = static_cast<std::int16_t>(c.gaps);
    EXPECT_EQ(FormatSlidingWindowHeader(),
              "\r\n Sliding Window Option\r\n" + *c.line + "   Window length: 100     Step size: 25\r\n")
        << c.code << " " << c.sub << " " << c.gaps;
  }
}

}  // namespace
}  // namespace velmo
