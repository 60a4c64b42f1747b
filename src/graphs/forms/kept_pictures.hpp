#pragma once
// The finished pictures of the graph window's last replays, kept in a compact lossless form so
// that showing the same graph again under the same conditions puts its picture back instead of
// stroking every line again.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace velmo {

// A picture as the runs of equal pixels, row after row (the graph's pictures are mostly
// background and a few colours, so the runs take a fraction of the pixels' room).
class CompactPicture {
 public:
  CompactPicture() = default;
  explicit CompactPicture(const QImage& picture);
  [[nodiscard]] QSize Size() const { return size_; }
  // Whether the picture holds exactly these pixels.
  [[nodiscard]] bool Holds(const QImage& picture) const;
  [[nodiscard]] QImage Picture() const;
  [[nodiscard]] std::size_t Bytes() const { return runs_.size() * sizeof(Run); }

 private:
  struct Run {
    std::uint32_t pixel, count;
  };
  QSize size_;
  std::vector<Run> runs_;
};

class KeptPictures {
 public:
  // The most pictures kept; the oldest goes first.
  static constexpr std::size_t kMost = 8;
  struct Kept {
    std::string key;
    double pixel_ratio = 1;
    CompactPicture before, after;  // the picture where the kept drawing started and where it ended
    double end_x = 0, end_y = 0;   // the picture's current position at the end
  };
  // The picture where a drawing to keep starts.
  void Start(const QImage& picture);
  void Keep(const std::string& key, const QImage& picture, double pixel_ratio, double end_x, double end_y);
  // What was kept under the key, when it started from exactly this picture at this pixel ratio.
  [[nodiscard]] const Kept* Find(const std::string& key, const QImage& picture, double pixel_ratio);
  void Clear();
  [[nodiscard]] std::size_t Count() const { return kept_.size(); }
  [[nodiscard]] std::size_t Bytes() const;

 private:
  CompactPicture start_;
  bool started_ = false;
  std::deque<Kept> kept_;  // the most recent first
};

}  // namespace velmo
