#pragma once
// Progress of a reader on the main window's gauge: floor(done x 100 / total) in 64-bit
// arithmetic, written when forced or when it exceeds the value written last. `done` is what the
// reader has read of its total (bytes, sequences, sites), plus the units of any work counted
// beside it (AddWork).
#include <cstdint>

namespace velmo {

class ReadProgress {
 public:
  explicit ReadProgress(std::int64_t total) : total_(total) {}
  // `done` of the reader's own total read so far.
  void Show(std::int64_t done, bool force);
  // Work that the reader's own measure does not see, such as laying out the first rows of a
  // large matrix, which touches every page of it while no byte is read: its `units` join the
  // total from now on, and Advance moves the gauge through them.
  void AddWork(std::int64_t units) { total_ += units; }
  void Advance(std::int64_t units);

 private:
  std::int64_t total_;
  std::int64_t read_ = 0;   // the reader's `done` last shown
  std::int64_t worked_ = 0; // units of added work done
  int shown_ = 0;
};

}  // namespace velmo
