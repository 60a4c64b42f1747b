/*
 * Moves the gauge while the host is busy, in both directions: cursor first going on, last going
 * off.
 */
#include "platform/busy_indicator.hpp"

#include "platform/host.hpp"

namespace velmo {

void SetBusyIndicator(std::int16_t busy) {
  Host& h = host();
  if (busy == 1) {
    h.SetBusy(true);
    SetGaugePercent(1);
    return;
  }
  SetGaugePercent(0);
  h.SetBusy(false);
  h.SetGaugeCaption("For Help, press F1");
}

}  // namespace velmo
