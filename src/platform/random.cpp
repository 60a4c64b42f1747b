#include "platform/random.hpp"

#include "platform/clock.hpp"

namespace velmo {
namespace {

// A 24-bit linear congruential generator, the classic desktop-runtime source: cheap, and
// reproducible from a seed.
class BuiltInSource final : public RandomSource {
 public:
  double Next() override {
    state_ = (state_ * 1140671485u + 12820163u) & 0xFFFFFFu;
    return static_cast<double>(state_) / 16777216.0;
  }
  void Reseed(std::uint32_t seed) override { state_ = seed & 0xFFFFFFu; }

 private:
  std::uint32_t state_ = 0x50000u;
};

BuiltInSource g_builtin;
RandomSource* g_source = &g_builtin;

}  // namespace

double Rnd() { return g_source->Next(); }
void Randomize() { g_source->Reseed(static_cast<std::uint32_t>(Timer() * 1000.0)); }
void SeedRandom(std::uint32_t seed) { g_source->Reseed(seed); }
void InstallRandomSource(RandomSource* source) { g_source = source ? source : &g_builtin; }

}  // namespace velmo
