#include "analyses/neutrality/mk_run.hpp"

#include "analyses/neutrality/mk_report.hpp"
#include "data/run_state.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/host.hpp"
#include "shell/two_set_runs.hpp"

namespace velmo {

void MK_TestNewOpt() {
  ApplyTwoSetStoredOptions(TwoSetStoredOptionsFor(1014, Form11bChoice));
  const std::int16_t option = AnalysisOptionA;
  host().SetStatusText("Computing MK test...");
  SetBusyIndicator(1);
  UnloadTwoSetDialog();
  StartMcDonaldKreitmanTest(option);
  AnalysisOptionA = 0;
  Form11bFinalizaAccion();
}

namespace {
const TwoSetRunRegistration register_mk_test(1014, MK_TestNewOpt);
}  // namespace

}  // namespace velmo
