#pragma once
// The variance constants of Fu and Li's D* and F* (tests without an outgroup) for n sequences,
// shared by the tests themselves and by the overview reports.
#include <cstdint>

namespace velmo {

// With a1 = 1 + 1/2 + ... + 1/(n - 1) and a2 = 1 + 1/4 + ... + 1/(n - 1)^2: u(D*), v(D*) (exactly 0
// when below 1e-12 in size) and u(F*) through the outputs; v(F*) is the result. The integer
// factors are formed in 64 bits, so every n of the data model (up to 32,767) is exact. An n below
// 2 raises the runtime's division error.
[[nodiscard]] double ComputeFuLiStarStatistics(std::int32_t n, double a1, double a2, double& uD, double& vD,
                                               double& uF);

}  // namespace velmo
