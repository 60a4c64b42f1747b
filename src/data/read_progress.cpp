#include "data/read_progress.hpp"

#include "platform/host.hpp"

namespace velmo {

void ReadProgress::Show(std::int64_t done, bool force) {
  if (total_ <= 0) return;
  const int percent = static_cast<int>(done * 100 / total_);
  if (force || percent > shown_) {
    SetGaugePercent(percent);
    shown_ = percent;
  }
}

}  // namespace velmo
