#pragma once
// The platform's pseudo-random source: uniform numbers in [0, 1), used for tie-breaks, random
// picks among codon pathways, seed suggestions and the start-up animation. It is not seeded at
// start-up (every run starts from the same state); Randomize reseeds it from the clock. Tests seed
// it with SeedRandom. The program's own seeded generators (coalescent, gene flow) live with
// their subsystems, not here.
#include <cstdint>

namespace velmo {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual double Next() = 0;             // uniform in [0, 1)
  virtual void Reseed(std::uint32_t seed) = 0;
};

[[nodiscard]] double Rnd();
void Randomize();                 // reseed from the clock
void SeedRandom(std::uint32_t seed);
// Replaces the source (nullptr restores the built-in one).
void InstallRandomSource(RandomSource* source);

}  // namespace velmo
