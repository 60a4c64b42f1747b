/*
 * Stores pictures as runs of equal pixels and finds them again by key. Start records the picture
 * before a drawing, Keep adds the finished one, and Find hands the pair back only if the present
 * picture equals the recorded start. The list is ordered by last use, which decides what is
 * dropped when it is full.
 */
#include "graphs/forms/kept_pictures.hpp"

#include <algorithm>

namespace velmo {
namespace {
QImage AsRgb32(const QImage& picture) {
  return picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
}
// The pixels of a 32-bit picture, row after row (its rows are whole words, without padding).
const std::uint32_t* Pixels(const QImage& image) { return reinterpret_cast<const std::uint32_t*>(image.constBits()); }
std::size_t PixelCount(const QImage& image) {
  return static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
}
}  // namespace

// Runs continue across row ends, so a picture of 4 by 2 pixels in one colour becomes a single run
// of 8.
CompactPicture::CompactPicture(const QImage& picture) : size_(picture.size()) {
  const QImage image = AsRgb32(picture);
  const std::uint32_t* p = Pixels(image);
  const std::size_t n = PixelCount(image);
  for (std::size_t i = 0; i < n; ++i) {
    if (!runs_.empty() && runs_.back().pixel == p[i]) ++runs_.back().count;
    else runs_.push_back({p[i], 1});
  }
  runs_.shrink_to_fit();
}

bool CompactPicture::Holds(const QImage& picture) const {
  // Equal sizes mean equal pixel counts, which keeps the index below within the picture.
  if (picture.size() != size_) return false;
  const QImage image = AsRgb32(picture);
  const std::uint32_t* p = Pixels(image);
  std::size_t i = 0;
  for (const Run& r : runs_)
    for (std::uint32_t k = 0; k < r.count; ++k)
      if (p[i++] != r.pixel) return false;
  return i == PixelCount(image);
}

QImage CompactPicture::Picture() const {
  QImage image(size_, QImage::Format_RGB32);
  auto* p = reinterpret_cast<std::uint32_t*>(image.bits());
  for (const Run& r : runs_) p = std::fill_n(p, r.count, r.pixel);
  return image;
}

void KeptPictures::Start(const QImage& picture) {
  start_ = CompactPicture(picture);
  started_ = true;
}

void KeptPictures::Keep(const std::string& key, const QImage& picture, double pixel_ratio, double end_x, double end_y) {
  // Each Start serves one Keep, since the starting picture is moved into the entry.
  if (!started_) return;
  started_ = false;
  // Removing the old entry first leaves at most one per key.
  kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [&key](const Kept& k) { return k.key == key; }), kept_.end());
  kept_.push_front({key, pixel_ratio, std::move(start_), CompactPicture(picture), end_x, end_y});
  while (kept_.size() > kMost) kept_.pop_back();
}

const KeptPictures::Kept* KeptPictures::Find(const std::string& key, const QImage& picture, double pixel_ratio) {
  const auto at = std::find_if(kept_.begin(), kept_.end(), [&key](const Kept& k) { return k.key == key; });
  if (at == kept_.end() || at->pixel_ratio != pixel_ratio || !at->before.Holds(picture)) return nullptr;
  // A hit moves to the front, so the entry dropped by Keep is the one unused for longest. Use the
  // returned pointer before the next Keep, Find or Clear, which may change what it points to.
  if (at != kept_.begin()) {
    Kept moved = std::move(*at);
    kept_.erase(at);
    kept_.push_front(std::move(moved));
  }
  return &kept_.front();
}

// Also abandons a drawing already started, so a Keep that follows stores nothing.
void KeptPictures::Clear() {
  kept_.clear();
  started_ = false;
}

std::size_t KeptPictures::Bytes() const {
  std::size_t n = 0;
  for (const Kept& k : kept_) n += k.before.Bytes() + k.after.Bytes() + k.key.size();
  return n;
}

}  // namespace velmo
