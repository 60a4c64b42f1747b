/*
 * Checks the axis scaling of graphs against worked tables: each row feeds a data maximum or an x
 * range to the scaling function and compares the step, interval count, label spacing and, for x,
 * the two ends it writes into an AxisScale.
 */
#include "graphs/axis_scaling.hpp"

#include <gtest/gtest.h>

namespace velmo::graphs {
namespace {

TEST(AxisScalingTest, YStepsCountsAndLabelSpacing) {
  struct Case {
    float maximum, step;
    std::int32_t count, every;
  };
  // The count is maximum / step rounded to the nearest whole number, so the last tick may lie
  // below the maximum: 0.947 / 0.1 gives 9 intervals, ending at 0.9. A negative maximum keeps the
  // smallest step listed and yields a negative count.
  for (const Case& c : {Case{0.1f, 0.02f, 5, 1}, {0.0347f, 0.005f, 7, 2}, {0.947f, 0.1f, 9, 2}, {2, 0.5f, 4, 1},
                        {3, 0.5f, 6, 2}, {14, 2, 7, 2}, {40, 5, 8, 2}, {250, 50, 5, 1}, {1000000, 50000, 20, 3},
                        // halves go to the even neighbour
                        {6.5f, 1, 6, 2}, {5.5f, 1, 6, 2}, {7.5f, 1, 8, 2},
                        // the single-precision raw step of 0.0001 lies just below 0.00002
                        {0.0001f, 0.00001f, 10, 2}, {0.00003f, 0.00001f, 3, 1}, {-1, 0.00001f, -100000, 1}}) {
    AxisScale a;
    ScaleGraphYAxis(c.maximum, a);
    // Exact float equality: the step must be the very single-precision value of the literal.
    EXPECT_EQ(a.y_step, c.step) << c.maximum;
    EXPECT_EQ(a.y_tick_count, c.count) << c.maximum;
    EXPECT_EQ(a.y_label_every, c.every) << c.maximum;
  }
}

TEST(AxisScalingTest, XStartStepIntervalsAndEnd) {
  struct Case {
    std::int32_t first, last, start, step;
    float count;
    std::int32_t every, end;
  };
  // In each row end = start + count * step, and the range is widened outwards to whole steps:
  // 125..4400 becomes 0 + 9 * 500 = 4500.
  for (const Case& c : {Case{1, 1000, 0, 100, 10, 2, 1000}, {125, 4400, 0, 500, 9, 2, 4500},
                        {5051, 5099, 5050, 5, 10, 2, 5100}, {0, 25, 0, 5, 5, 1, 25}, {0, 15, 0, 1, 15, 3, 15},
                        // one x value on the rounding unit: one interval, so that the axis has labels
                        {10, 10, 10, 1, 1, 1, 11},
                        // the band from 5,000,001 to 10,000,000 steps by 1,000,000
                        {1, 7000000, 0, 1000000, 7, 2, 7000000}, {1, 10000000, 0, 1000000, 10, 2, 10000000},
                        {1, 5000000, 0, 500000, 10, 2, 5000000}, {1, 10000001, 0, 5000000, 3, 1, 15000000}}) {
    AxisScale a;
    ScaleGraphXAxis(c.first, c.last, a);
    EXPECT_EQ(a.x_start, c.start) << c.first << ".." << c.last;
    EXPECT_EQ(a.x_step, c.step) << c.first << ".." << c.last;
    EXPECT_EQ(a.x_tick_count, c.count) << c.first << ".." << c.last;
    EXPECT_EQ(a.x_label_every, c.every) << c.first << ".." << c.last;
    EXPECT_EQ(a.x_end, c.end) << c.first << ".." << c.last;
  }
}

}  // namespace
}  // namespace velmo::graphs
