#include "graphs/graph_surface.hpp"

#include <cmath>

namespace velmo::graphs {
namespace {
std::string Twips(double v) { return std::to_string(static_cast<long long>(std::lround(v))); }
std::string Colour(DrawColour c) {
  return "c=" + std::to_string(RedOf(c)) + "," + std::to_string(GreenOf(c)) + "," + std::to_string(BlueOf(c));
}
}  // namespace

void GraphSurface::LineRun(const std::int16_t* xs, const std::int16_t* ys, std::size_t points, DrawColour c) {
  for (std::size_t i = 1; i < points; ++i) Line(xs[i - 1], ys[i - 1], xs[i], ys[i], c);
}

void RecordingSurface::KeepDrawing(const std::string& key) {
  if (!keeps || mark_ > drawn.size()) return;  // nothing kept, or the recording emptied since the start
  kept_[key].assign(drawn.begin() + static_cast<std::ptrdiff_t>(mark_), drawn.end());
}

bool RecordingSurface::RestoreDrawing(const std::string& key) {
  if (!keeps) return false;
  const auto at = kept_.find(key);
  if (at == kept_.end()) return false;
  drawn.insert(drawn.end(), at->second.begin(), at->second.end());
  ++restored;
  return true;
}

void RecordingSurface::Point(double x, double y, DrawColour c) {
  drawn.push_back("point " + Twips(x) + " " + Twips(y) + " " + Colour(c));
}
void RecordingSurface::Line(double x1, double y1, double x2, double y2, DrawColour c) {
  drawn.push_back("line " + Twips(x1) + " " + Twips(y1) + " " + Twips(x2) + " " + Twips(y2) + " " + Colour(c) +
                  " w=" + std::to_string(width_) + " s=" + std::to_string(static_cast<int>(style_)));
}
void RecordingSurface::Box(double x1, double y1, double x2, double y2, DrawColour c) {
  drawn.push_back("box " + Twips(x1) + " " + Twips(y1) + " " + Twips(x2) + " " + Twips(y2) + " " + Colour(c));
}
void RecordingSurface::Circle(double x, double y, double radius, DrawColour c) {
  drawn.push_back("circle " + Twips(x) + " " + Twips(y) + " " + Twips(radius) + " " + Colour(c));
}
void RecordingSurface::Text(double x, double y, const std::string& text, DrawColour c) {
  drawn.push_back("text " + Twips(x) + " " + Twips(y) + " " + Colour(c) + " " + text);
}
void RecordingSurface::SetBackground(DrawColour c) { drawn.push_back("background " + Colour(c)); }

std::vector<std::string> RecordingSurface::Of(const std::string& kind) const {
  std::vector<std::string> out;
  for (const auto& d : drawn)
    if (d.rfind(kind + " ", 0) == 0 || d == kind) out.push_back(d);
  return out;
}

}  // namespace velmo::graphs
