#pragma once
// Point probabilities, lower tails, means and variances of the Poisson, binomial and
// hypergeometric distributions, computed from the log-factorial table.
//
// Each distribution routine builds the table itself, sets the progress gauge to 50, returns
// P(X = k) in single precision, writes the mean and the variance, and ADDS P(X < k) to the
// caller's lower tail (each addition rounded to single precision); the table is left with two
// elements. A k below the distribution's lowest value gives -1 and leaves the lower tail alone.
// Bad parameters raise the runtime error before any table is built: m <= 0 or p outside (0, 1)
// error 5; a count above 32767 error 6; a negative count, k > N, or a hypergeometric k or n
// outside their bounds error 9; a hypergeometric population below 2 error 11.
#include <cstdint>

namespace velmo {

[[nodiscard]] float ComputePoissonDistribution(double m, std::int32_t k, float& mean, float& variance,
                                               float& lower_tail);
// P(X = k) in double precision for the coalescent code; the table is left with two elements.
[[nodiscard]] double ComputePoissonProbability(double m, std::int32_t k);
[[nodiscard]] float ComputeBinomialDistribution(double p, std::int32_t k, std::int32_t n, float& mean,
                                                float& variance, float& lower_tail);
// Population N with K marked items; sample n with k marked items.
[[nodiscard]] float ComputeHypergeometricDistribution(std::int32_t K, std::int32_t N, std::int32_t k,
                                                      std::int32_t n, float& mean, float& variance,
                                                      float& lower_tail);

}  // namespace velmo
