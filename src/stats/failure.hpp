#pragma once
// The handler of the statistics routines that catch their own errors: a warning box titled
// "Velmo" with the routine's own text, and the run's failure flag set.
#include <string>

namespace velmo {
void ReportStatisticsFailure(const std::string& message);
}  // namespace velmo
