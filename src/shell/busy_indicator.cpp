/*
 * Switches wait cursor and gauge together; the idle caption is written last, after the gauge is
 * cleared.
 */
#include "shell/busy_indicator.hpp"

#include "platform/host.hpp"

namespace velmo {

void SetBusyIndicator(std::int16_t busy) {
  if (busy == 1) {
    host().SetBusy(true);
    host().SetGauge(1);
  } else {
    host().SetGauge(0);
    host().SetBusy(false);
    host().SetGaugeCaption("For Help, press F1");
  }
}

}  // namespace velmo
