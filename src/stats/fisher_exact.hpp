#pragma once
// Fisher's exact test of a 2 x 2 table (a, b / c, d), from the log-factorial table that the
// caller built for at least the table total.
#include <cstdint>

namespace velmo {

// The one-tailed probability P1 (the observed table and every table more extreme in its
// direction) goes to `one_tailed`. The result adds to P1 the opposite tail, walked from its far
// end while its running sum stays at or below P1 (tolerance 1e-13), capped at 1. A total above the
// built table or a negative cell shows "Error computing Fisher Exact test", sets AnalysisFailed
// and returns 0, leaving `one_tailed` as it was.
[[nodiscard]] float ComputeFisherExactTest2x2(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                                              double& one_tailed);

// The same test for a total of at most 32767, read from the library's running sums of ln i!
// instead of a table the caller builds: the same values, without the copy a build makes. A larger
// total or a negative cell takes the failure road above.
[[nodiscard]] float ComputeFisherExactTest2x2FromSums(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                                                      double& one_tailed);

}  // namespace velmo
