#pragma once
// Progress of a reader on the main window's gauge: floor(done x 100 / total) in 64-bit
// arithmetic, written when forced or when it exceeds the value written last.
#include <cstdint>

namespace velmo {

class ReadProgress {
 public:
  explicit ReadProgress(std::int64_t total) : total_(total) {}
  void Show(std::int64_t done, bool force);

 private:
  std::int64_t total_;
  int shown_ = 0;
};

}  // namespace velmo
