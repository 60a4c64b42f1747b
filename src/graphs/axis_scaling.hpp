#pragma once
// The axis scales of the graph window: the x scale from the range of the data's x values (once
// per window), the y scale of the zero-based axes from the largest value shown (at every screen
// drawing). Simple numbers: steps of 1, 2.5 or 5 times a power of ten on x, 1, 2 or 5 on y.
#include <cstdint>

namespace velmo::graphs {

struct AxisScale {
  std::int32_t x_start = 0;      // the value at x 800 twips
  std::int32_t x_end = 0;        // the value at x 6800 twips
  std::int32_t x_step = 0;       // between neighbouring x ticks
  float x_tick_count = 0;        // x tick intervals, a whole number
  std::int32_t x_label_every = 1;  // tick k carries a label when k is a multiple of it
  float y_step = 0;
  std::int32_t y_tick_count = 0;
  std::int32_t y_label_every = 1;
};

// From the smallest and largest x value of the data (never negative). A single x value that is
// a multiple of the rounding unit gets one interval, so that its axis can be labelled.
void ScaleGraphXAxis(std::int32_t graph_x_start, std::int32_t graph_x_end, AxisScale& axis);
// From the largest value of the series drawn.
void ScaleGraphYAxis(float graph_maximum, AxisScale& axis);

// 1 up to 5 intervals, 2 up to 10, 3 above.
[[nodiscard]] std::int32_t LabelEvery(double intervals);

}  // namespace velmo::graphs
