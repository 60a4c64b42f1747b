#pragma once
// The Mann-Whitney U test of two independent samples, with mid-ranks for tied values and the
// normal deviate z corrected for ties. Samples are indexed from 1 (element 0 is never read); their
// sizes are their upper indices. Errors are raised to the caller: an empty sample (error 11) or
// a value that is not a number (error 5).
#include <cstdint>

#include "platform/array.hpp"

namespace velmo {

// U is the larger of the two samples' statistics, so it does not depend on which sample comes
// first and z is never negative. Returns z; U goes to its output.
[[nodiscard]] double RunMannWhitneyUTest(const Array1<double>& sample1, const Array1<double>& sample2, double& u);
// The codon-preference analysis passes its samples as 16-bit integers.
[[nodiscard]] double RunMannWhitneyUTest(const Array1<std::int16_t>& sample1, const Array1<std::int16_t>& sample2,
                                         double& u);
// z = (U - N1 N2 / 2) / sqrt(N1 N2 / (N (N - 1)) (N^3 - N - T) / 12), 0 when U is N1 N2 / 2.
// The products are formed in 64 bits, so any sizes give a z.
[[nodiscard]] double ComputeMannWhitneyZ(double u, std::int32_t n1, std::int32_t n2, double tie_term);

}  // namespace velmo
