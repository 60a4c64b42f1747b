#pragma once
// The helpers of a run that need only the run state and the window services: the region last
// chosen, the minimum sample of an analysis, and the repaint and rebuild of the open windows.
#include <cstdint>

namespace velmo {

void RefreshOpenWindows();
void ReloadDataViewWindow(std::int16_t slot);
// The minimum number of sequences of the code (modulo 1000) when n is below it (and the busy
// state is turned off), else 0.
[[nodiscard]] std::int16_t CheckMinimumSequences(std::int16_t code, std::int32_t n);
// The last region used: start through `start`, the end as the result; the whole alignment when
// none was chosen yet.
[[nodiscard]] std::int32_t GetSelectedRegionBounds(std::int32_t& start);

}  // namespace velmo
