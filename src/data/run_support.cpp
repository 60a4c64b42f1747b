/*
 * Serves a run with small checks on shared state: it repaints or rebuilds the windows that the
 * open flags mark as present, tests a sample against the minimum of an analysis, and turns the
 * stored region into usable bounds.
 */
#include "data/run_support.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/host.hpp"
#include "platform/windows.hpp"

namespace velmo {

void RefreshOpenWindows() {
  WindowServices& w = windows();
  w.Repaint("botones");
  w.Repaint("mensajes");
  w.Repaint("panel3d1");
  if (DataViewOpen == 1) w.Repaint("mulpop1");
  if (GridOutputOpen == 1) w.Repaint("Form10");
  if (PolDivOutputOpen == 1) w.Repaint("Form10b");
  if (TextOutputOpen == 1) w.Repaint("Form5");
  if (GraphWindowOpen == 1) w.Repaint("Form8");
  if (PermutationOutputOpen == 1) w.Repaint("Output_form");
  host().Repaint();
}

void ReloadDataViewWindow(std::int16_t) {
  // The bound is tested before slot 1 is read. A stale mark met while the window is closed stays
  // set until a call finds it open.
  if (DataViewStale.Upper() >= 1 && DataViewStale(1) == 1 && DataViewOpen == 1) {
    windows().Unload("mulpop1");
    windows().Reload("mulpop1");
    DataViewStale(1) = 0;
  }
}

std::int16_t CheckMinimumSequences(std::int16_t code, std::int32_t n) {
  std::int16_t minimum = 0;
  // Codes 5 and 1005 share a minimum: n = 3 returns 4, n = 4 returns 0.
  switch (code % 1000) {
    case 2: case 4: case 7: case 8: case 15: case 21: case 24: case 30: minimum = 2; break;
    case 5: case 11: minimum = 4; break;
    case 22: case 23: case 25: case 26: case 27: minimum = 1; break;
    default: minimum = 0; break;
  }
  if (n < minimum) {
    SetBusyIndicator(0);
    return minimum;
  }
  return 0;
}

std::int32_t GetSelectedRegionBounds(std::int32_t& start) {
  if (RegionEnd != 0) {
    start = RegionStart == 0 ? 1 : RegionStart;
    return RegionEnd;
  }
  start = 1;
  return NumSites;
}

}  // namespace velmo
