#include "graphs/graph_surface.hpp"

#include <charconv>
#include <cmath>

namespace velmo::graphs {
namespace {
// One recorded line, built in place: "line 700 300 700 4000 c=0,0,0 w=1 s=0" and the like (a
// test records tens of thousands of them).
class Record {
 public:
  explicit Record(const char* kind) { Word(kind); }
  Record& Word(const char* w) {
    while (*w && at_ < end()) *at_++ = *w++;
    return *this;
  }
  Record& Number(long long v) {
    at_ = std::to_chars(at_, end(), v).ptr;
    return *this;
  }
  Record& Append(const Record& more) {
    for (std::size_t i = 0; i < more.Size() && at_ < end(); ++i) *at_++ = more.buffer_[i];
    return *this;
  }
  Record& Twips(double v) { return Word(" ").Number(std::lround(v)); }
  Record& Pen(int width, DrawStyle style) { return Word(" w=").Number(width).Word(" s=").Number(static_cast<int>(style)); }
  Record& Colour(DrawColour c) {
    return Word(" c=").Number(RedOf(c)).Word(",").Number(GreenOf(c)).Word(",").Number(BlueOf(c));
  }
  [[nodiscard]] std::string Text() const { return std::string(buffer_, Size()); }
  [[nodiscard]] const char* Data() const { return buffer_; }
  [[nodiscard]] std::size_t Size() const { return static_cast<std::size_t>(at_ - buffer_); }

 private:
  char* end() { return buffer_ + sizeof buffer_; }
  char buffer_[160];
  char* at_ = buffer_;
};
}  // namespace

void GraphSurface::LineRun(const std::int16_t* xs, const std::int16_t* ys, std::size_t points, DrawColour c) {
  for (std::size_t i = 1; i < points; ++i) Line(xs[i - 1], ys[i - 1], xs[i], ys[i], c);
}
void GraphSurface::LineRun(const double* xs, const double* ys, std::size_t points, DrawColour c) {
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
  drawn.push_back(Record("point").Twips(x).Twips(y).Colour(c).Text());
}
void RecordingSurface::Line(double x1, double y1, double x2, double y2, DrawColour c) {
  drawn.push_back(Record("line").Twips(x1).Twips(y1).Twips(x2).Twips(y2).Colour(c).Pen(width_, style_).Text());
}
namespace {
// A coordinate in whole twips, as Record::Twips writes it.
long long WholeTwips(std::int16_t v) { return v; }
long long WholeTwips(double v) { return std::lround(v); }

// The lines of a run as RecordingSurface::Line records them, their common tail made once.
template <class Coordinate>
void RecordRun(std::vector<std::string>& drawn, const Coordinate* xs, const Coordinate* ys, std::size_t points,
               DrawColour c, int width, DrawStyle style) {
  if (points < 2) return;
  Record tail("");
  tail.Colour(c).Pen(width, style);
  for (std::size_t i = 1; i < points; ++i) {
    Record r("line");
    r.Word(" ").Number(WholeTwips(xs[i - 1])).Word(" ").Number(WholeTwips(ys[i - 1]));
    r.Word(" ").Number(WholeTwips(xs[i])).Word(" ").Number(WholeTwips(ys[i]));
    r.Append(tail);
    drawn.emplace_back(r.Data(), r.Size());
  }
}
}  // namespace

void RecordingSurface::LineRun(const std::int16_t* xs, const std::int16_t* ys, std::size_t points, DrawColour c) {
  RecordRun(drawn, xs, ys, points, c, width_, style_);
}
void RecordingSurface::LineRun(const double* xs, const double* ys, std::size_t points, DrawColour c) {
  RecordRun(drawn, xs, ys, points, c, width_, style_);
}
void RecordingSurface::Box(double x1, double y1, double x2, double y2, DrawColour c) {
  drawn.push_back(Record("box").Twips(x1).Twips(y1).Twips(x2).Twips(y2).Colour(c).Text());
}
void RecordingSurface::Circle(double x, double y, double radius, DrawColour c) {
  drawn.push_back(Record("circle").Twips(x).Twips(y).Twips(radius).Colour(c).Text());
}
void RecordingSurface::Text(double x, double y, const std::string& text, DrawColour c) {
  drawn.push_back(Record("text").Twips(x).Twips(y).Colour(c).Text() + " " + text);
}
void RecordingSurface::SetBackground(DrawColour c) { drawn.push_back(Record("background").Colour(c).Text()); }

std::vector<std::string> RecordingSurface::Of(const std::string& kind) const {
  std::vector<std::string> out;
  for (const auto& d : drawn)
    if (d.rfind(kind + " ", 0) == 0 || d == kind) out.push_back(d);
  return out;
}

}  // namespace velmo::graphs
