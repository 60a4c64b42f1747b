/*
 * Runs the dialog's McDonald and Kreitman choice: the option is copied before the dialog is
 * unloaded, and the registration ties this handler to code 1014.
 */
#include "analyses/neutrality/mk_run.hpp"

#include "analyses/neutrality/mk_report.hpp"
#include "data/run_state.hpp"
#include "shell/two_set_runs.hpp"

namespace velmo {

void MK_TestNewOpt() {
  StartTwoSetRun(1014, "Computing MK test...");
  const std::int16_t option = AnalysisOptionA;
  UnloadTwoSetDialog();
  StartMcDonaldKreitmanTest(option);
  AnalysisOptionA = 0;
  Form11bFinalizaAccion();
}

namespace {
const TwoSetRunRegistration register_mk_test(1014, MK_TestNewOpt);
}  // namespace

}  // namespace velmo
