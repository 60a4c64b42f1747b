#pragma once
// The McDonald and Kreitman table and its tests: fixed differences and polymorphisms against
// synonymous (or silent) and nonsynonymous changes, the neutrality index, Fisher's exact test
// (two tailed) and the G test, plain and with Williams' and Yates' corrections.
#include <cstdint>
#include <string>

namespace velmo {

// The text of the table (a = Dn, b = Pn, c = Ds, d = Ps), its synonymous row headed " Silent
// Substitutions: " when `silent`. Raises the runtime error of a failing step; a statistics routine
// that reports its own failure leaves AnalysisFailed set.
[[nodiscard]] std::string FormatMcDonaldKreitmanTable(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                                                      bool silent);
// MkTableText from the table, with the gauge at 95, 97 and 100. A failure sets AnalysisFailed,
// shows "Error computing the McDonald and Kreitman test." and leaves MkTableText as it was.
void ReportMcDonaldKreitmanTable(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, bool silent);

}  // namespace velmo
