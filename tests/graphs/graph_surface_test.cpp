#include "graphs/graph_surface.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmo::graphs {
namespace {

// A run records exactly the lines drawn one by one, for whole twips of every size and sign
// (inside a picture and past its edges) and for unrounded ones.
TEST(RecordingSurfaceTest, ARunRecordsItsLinesAsLineDoes) {
  const std::vector<std::int16_t> xs = {0, 9, 10, 99, 100, 999, 1000, 9999, 10000, 32767, -1, -32768, 7};
  const std::vector<std::int16_t> ys = {9999, 0, -5, 10000, 4000, 1, 12345, 99, 8, -9999, 32767, 0, 123};
  const std::vector<double> ux = {0.4, 9.5, 10.5, -0.5, 9999.5, 10000.2, -12.7};
  const std::vector<double> uy = {99.49, 100.5, 7.51, 8, -1.5, 3, 9998.6};
  RecordingSurface run, lines;
  for (RecordingSurface* s : {&run, &lines}) {
    s->SetLineWidth(2);
    s->SetLineStyle(DrawStyle::Dot);
  }
  run.LineRun(xs.data(), ys.data(), xs.size(), 0x0000FF);
  run.LineRun(ux.data(), uy.data(), ux.size(), 0x00FF00);
  for (std::size_t i = 1; i < xs.size(); ++i) lines.Line(xs[i - 1], ys[i - 1], xs[i], ys[i], 0x0000FF);
  for (std::size_t i = 1; i < ux.size(); ++i) lines.Line(ux[i - 1], uy[i - 1], ux[i], uy[i], 0x00FF00);
  EXPECT_EQ(run.drawn, lines.drawn);
  ASSERT_EQ(run.drawn.size(), xs.size() + ux.size() - 2);
  EXPECT_EQ(run.drawn[0], "line 0 9999 9 0 c=255,0,0 w=2 s=" + std::to_string(static_cast<int>(DrawStyle::Dot)));
  EXPECT_EQ(run.drawn[9].substr(0, 23), "line 32767 -9999 -1 327");
}

}  // namespace
}  // namespace velmo::graphs
