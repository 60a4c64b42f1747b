#include "shell/run_helpers.hpp"

#include "platform/host.hpp"

namespace velmo {

void SetBusyIndicator(std::int16_t busy) {
  Host& h = host();
  if (busy == 1) {
    h.SetBusy(true);
    h.SetGauge(1);
    return;
  }
  h.SetGauge(0);
  h.SetBusy(false);
  h.SetGaugeCaption("For Help, press F1");
}

}  // namespace velmo
