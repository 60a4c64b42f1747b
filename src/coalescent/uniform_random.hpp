#pragma once
// The program's own seeded uniform generator: three linear congruential generators, the third
// choosing a slot of a 97-entry shuffle table, with the Poisson deviate and the log-gamma series
// built on it. A run is reproducible from its seed: a negative seed re-seeds the generator and the
// generator writes 1 into the caller's seed variable, so that later draws continue the stream.
//
// The coalescent holds one process-wide instance, kept between runs (CoalescentGenerator); other
// analyses with a generator of the same kind hold an instance of their own.
#include <cstdint>
#include <functional>

namespace velmo {

class UniformRandom {
 public:
  // The largest value a draw returns: a table value of 1 or more comes out as this.
  static constexpr double kLargestDraw = 0.999999999999;
  static constexpr int kTableSize = 97;

  // A uniform in [0, kLargestDraw]. Re-seeds first when seed < 0 or the instance was never
  // seeded, then writes 1 into seed; otherwise seed is only read. A seed below -2147428874
  // raises the runtime's error 6 (overflow) while re-seeding.
  double Draw(std::int32_t& seed);
  // A Poisson deviate of the mean (> 0) as a whole number in a double: the product of uniforms
  // below 12, rejection from a Lorentzian envelope from 12 on. The constants of a mean are
  // cached under its single-precision value.
  double Poisson(double mean, std::int32_t& seed);
  // The same with the uniforms of another source (the cache is this instance's).
  double Poisson(double mean, std::int32_t& seed, const std::function<double(std::int32_t&)>& draw);
  // Back to the never-seeded state, with an empty Poisson cache.
  void Unseed();

  // Test seam: sets the value in shuffle slot 1..97.
  void SetTableEntry(int slot, double value) { table_[slot] = value; }

 private:
  void Reseed(std::int32_t seed);

  std::int32_t x1_ = 0;
  std::int32_t x2_ = 0;
  std::int32_t x3_ = 0;
  double table_[kTableSize + 1] = {};  // slots 1..97
  bool seeded_ = false;

  bool cached_ = false;
  float cached_mean_ = 0;
  double g_ = 0;
  double sq_ = 0;
  double ln_mean_ = 0;
};

// ln Gamma(x) for x > 0 by the six-term series (about 2e-10 from the exact value for x >= 1;
// no correction: LogGamma(1) is about -3.4e-11).
[[nodiscard]] double LogGamma(double x);

// The coalescent's generator: one instance for the process, kept between runs; a state reset
// returns it to unseeded.
[[nodiscard]] UniformRandom& CoalescentGenerator();

// Draws of the coalescent's generator on the caller's seed variable.
double DrawUniformRandom(std::int32_t& seed);
double DrawPoissonDeviate(double mean, std::int32_t& seed);
// Test seam: while set, DrawUniformRandom returns the hook's values instead of the generator's
// (an empty function restores the generator).
void SetUniformDrawHook(std::function<double(std::int32_t&)> hook);

// The derived-copy class of a site under free recombination: i in 1..n-1 with probability
// proportional to 1/i, n = CoalSampleSize, one uniform drawn on CoalSeed; an is the caller's
// (single-precision) harmonic sum a_n. A target past every double partial sum (rounding only,
// when the single a_n exceeds the double sum) gives n - 1.
[[nodiscard]] std::int16_t DrawNeutralFrequencyClass(double an);
// The same on explicit inputs.
[[nodiscard]] std::int16_t DrawNeutralFrequencyClass(double an, std::int32_t n, std::int32_t& seed);

// A branch (node 0..2n-3) of the current genealogy (CoalTree, CoalNodeTime) chosen with
// probability proportional to its length, one uniform on CoalSeed; total is the sum of the branch
// lengths. A target past every running sum (rounding only) gives node 0.
[[nodiscard]] std::int32_t PickBranchByLength(double total);

}  // namespace velmo
