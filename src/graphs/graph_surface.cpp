#include "graphs/graph_surface.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace velmo::graphs {
namespace {
// One recorded line, built in place: "line 700 300 700 4000 c=0,0,0 w=1 s=0" and the like (a
// test records tens of thousands of them).
class Record {
 public:
  explicit Record(const char* kind) { Word(kind); }
  Record& Word(const char* w) {
    while (*w && size_ < sizeof buffer_) buffer_[size_++] = *w++;
    return *this;
  }
  Record& Number(long long v) {
    size_ = static_cast<std::size_t>(std::to_chars(buffer_ + size_, buffer_ + sizeof buffer_, v).ptr - buffer_);
    return *this;
  }
  Record& Twips(double v) { return Word(" ").Number(std::lround(v)); }
  Record& Pen(int width, DrawStyle style) { return Word(" w=").Number(width).Word(" s=").Number(static_cast<int>(style)); }
  Record& Colour(DrawColour c) {
    return Word(" c=").Number(RedOf(c)).Word(",").Number(GreenOf(c)).Word(",").Number(BlueOf(c));
  }
  [[nodiscard]] std::string Text() const { return std::string(buffer_, size_); }
  [[nodiscard]] const char* Data() const { return buffer_; }
  [[nodiscard]] std::size_t Size() const { return size_; }

 private:
  char buffer_[160];
  std::size_t size_ = 0;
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

// The decimal texts of 0..9999, the twips of every point inside a picture, made once: a run's
// points are written by a copy each (a replay records tens of thousands of them).
struct SmallNumbers {
  static constexpr long long kCount = 10000;
  char text[kCount][4];
  std::uint8_t size[kCount];
  SmallNumbers() {
    for (long long v = 0; v < kCount; ++v)
      size[v] = static_cast<std::uint8_t>(std::to_chars(text[v], text[v] + 4, v).ptr - text[v]);
  }
};
const SmallNumbers& Small() {
  static const SmallNumbers numbers;
  return numbers;
}
char* WriteWhole(char* at, char* end, long long v) {
  if (v < 0 || v >= SmallNumbers::kCount) return std::to_chars(at, end, v).ptr;
  const SmallNumbers& n = Small();
  std::memcpy(at, n.text[v], 4);  // the point's text has room past its numbers
  return at + n.size[v];
}

// A point of a run as a recorded line writes it, " 700 300".
struct PointText {
  char text[48];
  std::size_t size = 0;
};
template <class Coordinate>
PointText WritePoint(Coordinate x, Coordinate y) {
  PointText p;
  char* at = p.text;
  char* const end = p.text + sizeof p.text;
  *at++ = ' ';
  at = WriteWhole(at, end, WholeTwips(x));
  *at++ = ' ';
  at = WriteWhole(at, end, WholeTwips(y));
  p.size = static_cast<std::size_t>(at - p.text);
  return p;
}

// The lines of a run as RecordingSurface::Line records them: each point written once (it ends
// one line and starts the next), the common tail of colour and pen made once.
template <class Coordinate>
void RecordRun(std::vector<std::string>& drawn, const Coordinate* xs, const Coordinate* ys, std::size_t points,
               DrawColour c, int width, DrawStyle style) {
  if (points < 2) return;
  Record tail("");
  tail.Colour(c).Pen(width, style);
  PointText from = WritePoint(xs[0], ys[0]);
  char line[4 + 2 * sizeof from.text + sizeof(Record)];
  std::memcpy(line, "line", 4);
  for (std::size_t i = 1; i < points; ++i) {
    const PointText to = WritePoint(xs[i], ys[i]);
    char* at = line + 4;
    at = std::copy_n(from.text, from.size, at);
    at = std::copy_n(to.text, to.size, at);
    at = std::copy_n(tail.Data(), tail.Size(), at);
    drawn.emplace_back(line, static_cast<std::size_t>(at - line));
    from = to;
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
