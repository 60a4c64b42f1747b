/*
 * Produces uniform deviates from three linear congruential sequences and a shuffle table, and
 * turns them into Poisson counts, frequency classes and branch choices. The free functions share
 * one generator, and a hook, when set, supplies the uniforms in its place, Poisson draws included.
 * The seed argument is a control: a negative value restarts the stream and is then overwritten
 * with 1, so callers must keep passing the same variable to continue it.
 */
#include "coalescent/uniform_random.hpp"

#include <cmath>

#include "coalescent/coalescent_state.hpp"
#include "platform/convert.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

// Each multiplier times its modulus, plus the increment, stays below 2^31: the largest case is
// 7141 * 259199 + 54773 = 1850994832.
constexpr std::int32_t kM1 = 259200, kA1 = 7141, kC1 = 54773;
constexpr std::int32_t kM2 = 134456, kA2 = 8121, kC2 = 28411;
constexpr std::int32_t kM3 = 243000, kA3 = 4561, kC3 = 51349;
// The scale factors as written, not the exact reciprocals of the moduli.
constexpr double kR1 = 3.8580247e-06;
constexpr double kR2 = 7.4373773e-06;
// The circle constant of the Lorentzian envelope, to ten decimals.
constexpr double kCircle = 3.1415926535;

UniformRandom& Generator() {
  static UniformRandom generator;
  return generator;
}

std::function<double(std::int32_t&)>& DrawHook() {
  static std::function<double(std::int32_t&)> hook;
  return hook;
}

}  // namespace

void UniformRandom::Reseed(std::int32_t seed) {
  seeded_ = true;
  x1_ = CheckInt32(static_cast<long long>(kC1) - seed) % kM1;
  x1_ = (kA1 * x1_ + kC1) % kM1;
  // x2_ and x3_ start from successive values of x1_, so reordering these steps changes the stream
  // for a given seed.
  x2_ = x1_ % kM2;
  x1_ = (kA1 * x1_ + kC1) % kM1;
  x3_ = x1_ % kM3;
  for (int j = 1; j <= kTableSize; ++j) {
    x1_ = (kA1 * x1_ + kC1) % kM1;
    x2_ = (kA2 * x2_ + kC2) % kM2;
    table_[j] = (x1_ + x2_ * kR2) * kR1;
  }
}

double UniformRandom::Draw(std::int32_t& seed) {
  if (seed < 0 || !seeded_) {
    Reseed(seed);
    seed = 1;
  }
  x1_ = (kA1 * x1_ + kC1) % kM1;
  x2_ = (kA2 * x2_ + kC2) % kM2;
  x3_ = (kA3 * x3_ + kC3) % kM3;
  // x3_ is at most 242999, so the index runs from 1 to 97.
  const int j = 1 + static_cast<int>(std::floor(97.0 * x3_ / 243000.0));
  double result = table_[j];
  // The rounded kR1 lets an entry slightly exceed 1: 259200 * 3.8580247e-06 is about 1.000000002.
  if (result >= 1) result = kLargestDraw;
  table_[j] = (x1_ + x2_ * kR2) * kR1;
  return result;
}

double UniformRandom::Poisson(double mean, std::int32_t& seed) {
  return Poisson(mean, seed, [this](std::int32_t& s) { return Draw(s); });
}

double UniformRandom::Poisson(double mean, std::int32_t& seed, const std::function<double(std::int32_t&)>& draw) {
  const float key = static_cast<float>(mean);
  // The set-up values are reused while the mean, rounded to float, stays the same.
  if (!cached_ || key != cached_mean_) {
    cached_ = true;
    cached_mean_ = key;
    if (mean < 12) {
      g_ = std::exp(-mean);
    } else {
      sq_ = std::sqrt(2.0 * mean);
      ln_mean_ = std::log(mean);
      g_ = mean * ln_mean_ - LogGamma(mean + 1);
    }
  }
  if (mean < 12) {
    // Multiplies uniforms until the product is no longer above exp(-mean). For mean 1 (0.368),
    // draws 0.8, 0.6 and 0.5 give 0.8, 0.48 and 0.24, so k = 2.
    double k = -1;
    double t = 1;
    do {
      k = k + 1;
      t = t * draw(seed);
    } while (t > g_);
    return k;
  }
  double e = 0;
  double t = 0;
  double u = 0;
  do {
    double y = 0;
    do {
      y = std::tan(kCircle * draw(seed));
      e = sq_ * y + mean;
    } while (e < 0);
    e = std::floor(e);
    // Acceptance ratio of the Poisson probability at e to the envelope, formed through logarithms
    // because the factorials would overflow.
    t = (y * y + 1) * 0.9 * std::exp(e * ln_mean_ - LogGamma(e + 1) - g_);
    u = draw(seed);
  } while (u > t);
  return e;
}

void UniformRandom::Unseed() { *this = UniformRandom(); }

// Series approximation for positive x; LogGamma(n + 1) is the logarithm of n factorial.
double LogGamma(double x) {
  static constexpr double kCoefficients[6] = {76.18009173,    -86.50532033,  24.01409822,
                                              -1.231739516,   0.00120858003, -5.36382e-06};
  double y = x - 1;
  double tmp = y + 5.5;
  tmp = (y + 0.5) * std::log(tmp) - tmp;
  double ser = 1;
  for (double c : kCoefficients) {
    y = y + 1;
    ser = ser + c / y;
  }
  return std::log(ser * 2.50662827465) + tmp;
}

UniformRandom& CoalescentGenerator() { return Generator(); }

double DrawUniformRandom(std::int32_t& seed) {
  if (DrawHook()) return DrawHook()(seed);
  return Generator().Draw(seed);
}

double DrawPoissonDeviate(double mean, std::int32_t& seed) {
  return Generator().Poisson(mean, seed, [](std::int32_t& s) { return DrawUniformRandom(s); });
}

void SetUniformDrawHook(std::function<double(std::int32_t&)> hook) { DrawHook() = std::move(hook); }

// Picks class i with probability (1 / i) / an, so an must be the sum of 1 / i up to n - 1. For n =
// 4, an = 1.8333 and a draw of 0.6 the target is 1.1, and 1 + 1/2 reaches it at class 2.
std::int16_t DrawNeutralFrequencyClass(double an, std::int32_t n, std::int32_t& seed) {
  const double target = an * DrawUniformRandom(seed);
  double sum = 0;
  for (std::int32_t i = 1; i <= n - 1; ++i) {
    if (sum + 1.0 / i >= target) return static_cast<std::int16_t>(i);
    sum = sum + 1.0 / i;
  }
  // Only rounding leaves the target past the double sum: the last class.
  return static_cast<std::int16_t>(n - 1);
}

std::int16_t DrawNeutralFrequencyClass(double an) { return DrawNeutralFrequencyClass(an, CoalSampleSize, CoalSeed); }

std::int32_t PickBranchByLength(double total) {
  const double target = total * DrawUniformRandom(CoalSeed);
  // The root, node 2n - 2, has no branch above it, so `total` must be the summed length over nodes
  // 0..2n - 3.
  const std::int32_t last = 2 * CoalSampleSize - 3;
  double sum = 0;
  for (std::int32_t i = 0; i <= last; ++i) {
    sum = sum + CoalNodeTime[CoalTree[i].parent] - CoalNodeTime[i];
    if (sum >= target) return i;
  }
  return 0;
}

}  // namespace velmo

static velmo::StateReset reset_coalescent_generator([] {
  // Unseeding makes the next draw reseed even from a positive seed.
  velmo::CoalescentGenerator().Unseed();
  velmo::SetUniformDrawHook({});
});
