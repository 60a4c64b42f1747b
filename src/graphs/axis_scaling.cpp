/*
 * Turns the range of the data into round axis numbers, with a table of bands on x and a decimal
 * string on y. Each scale function writes only its own axis's fields of the AxisScale, so either
 * can run without the other. The step is found first, the tick count follows from it, and
 * LabelEvery thins the labels from that count.
 */
#include "graphs/axis_scaling.hpp"

#include <cmath>
#include <string>

#include "platform/convert.hpp"

namespace velmo::graphs {

std::int32_t LabelEvery(double intervals) { return intervals <= 5 ? 1 : intervals <= 10 ? 2 : 3; }

namespace {

// The first band that reaches d gives the step: 120 falls in the band up to 500 and gets 50.
std::int32_t XStep(std::int64_t d) {
  struct Band {
    std::int64_t up_to;
    std::int32_t step;
  };
  // The band from 5,000,001 to 10,000,000 continues the pattern with 1,000,000 (at most 10
  // intervals).
  static constexpr Band kBands[] = {
      {15, 1},           {50, 5},           {100, 10},          {500, 50},          {1000, 100},
      {2500, 250},       {5000, 500},       {10000, 1000},      {25000, 2500},      {50000, 5000},
      {100000, 10000},   {250000, 25000},   {500000, 50000},    {1000000, 100000},  {2500000, 250000},
      {5000000, 500000}, {10000000, 1000000}};
  for (const Band& b : kBands)
    if (d <= b.up_to) return b.step;
  return 5000000;
}

}  // namespace

void ScaleGraphXAxis(std::int32_t graph_x_start, std::int32_t graph_x_end, AxisScale& axis) {
  // Widened to 64 bits before subtracting, so that the ends of a wide range cannot overflow.
  const std::int64_t span = static_cast<std::int64_t>(graph_x_end) - graph_x_start + 1;
  const std::int32_t unit = span < 100 ? 10 : span < 2500 ? 100 : 1000;
  // The start is rounded down to the unit: 1234 to 3000 has unit 100 and starts at 1200, so d is
  // 1800, the step 250, the 7.2 intervals become 8 and the axis ends at 3200.
  axis.x_start = graph_x_start < unit ? 0 : graph_x_start / unit * unit;
  const std::int64_t d = static_cast<std::int64_t>(graph_x_end) - axis.x_start;
  axis.x_step = XStep(d);
  axis.x_tick_count = std::ceil(static_cast<float>(static_cast<double>(d) / axis.x_step));
  if (axis.x_tick_count == 0) axis.x_tick_count = 1;
  axis.x_label_every = LabelEvery(axis.x_tick_count);
  axis.x_end = axis.x_start + static_cast<std::int32_t>(axis.x_tick_count) * axis.x_step;
}

void ScaleGraphYAxis(float graph_maximum, AxisScale& axis) {
  const float raw = graph_maximum / 5.0f;
  std::string text;
  auto digit_of = [](double scaled) {
    int d = static_cast<int>(std::floor(scaled));
    if (d > 2) d = 5;
    if (d == 0) d = 1;
    return std::to_string(d);
  };
  // Rounds to single precision before the floor: 0.02f times 100 lies just below 2 as a double and
  // would give digit 1 instead of 2.
  auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  const double r = raw;
  // Zero and negative values land here too, which keeps the divisor of the tick count above zero.
  if (raw <= 0.00001f) text = "0.00001";
  else if (raw < 0.0001f) text = "0.0000" + digit_of(r * 100000.0);
  else if (raw < 0.001f) text = "0.000" + digit_of(single(r * 10000.0));
  else if (raw < 0.01f) text = "0.00" + digit_of(single(r * 1000.0));
  else if (raw < 0.1f) text = "0.0" + digit_of(single(r * 100.0));
  else if (raw < 1.0f) text = "0." + digit_of(single(r * 10.0));
  else if (raw < 10.0f) text = digit_of(r);
  else if (raw < 100.0f) text = digit_of(single(r / 10.0)) + "0";
  else if (raw < 1000.0f) text = digit_of(single(r / 100.0)) + "00";
  else if (raw < 10000.0f) text = digit_of(single(r / 1000.0)) + "000";
  else text = digit_of(single(r / 10000.0)) + "0000";
  axis.y_step = static_cast<float>(Val(text));
  axis.y_tick_count = CLng(static_cast<double>(graph_maximum / axis.y_step));
  axis.y_label_every = LabelEvery(axis.y_tick_count);
}

}  // namespace velmo::graphs
