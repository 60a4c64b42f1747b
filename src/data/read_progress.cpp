/*
 * Show keeps the reader's latest count so that Advance can redraw the gauge when only the added
 * work has moved.
 */
#include "data/read_progress.hpp"

#include "platform/host.hpp"

namespace velmo {

void ReadProgress::Show(std::int64_t done, bool force) {
  read_ = done;
  if (total_ <= 0) return;
  const int percent = static_cast<int>((done + worked_) * 100 / total_);
  // When AddWork raises the total, the percentage can drop; without force the gauge then keeps its
  // higher value.
  if (force || percent > shown_) {
    SetGaugePercent(percent);
    shown_ = percent;
  }
}

void ReadProgress::Advance(std::int64_t units) {
  worked_ += units;
  Show(read_, false);
}

}  // namespace velmo
