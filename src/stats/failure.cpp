/*
 * Sets the run's failure flag first, then shows the message in a box.
 */
#include "stats/failure.hpp"

#include "data/run_state.hpp"
#include "platform/host.hpp"

namespace velmo {

void ReportStatisticsFailure(const std::string& message) {
  AnalysisFailed = 1;
  MsgBox(message, MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
}

}  // namespace velmo
