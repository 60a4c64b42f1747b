#pragma once
// The coalescent test harness, which lies in a library above this one: it registers itself here,
// and the coalescent dialog's Run calls it in place of the simulation driver under InternalMode 5.
#include <cstdint>
#include <functional>

namespace velmo {

// The dialog's values, as the driver would receive them.
struct CoalescentHarnessInputs {
  std::int16_t recombination_mode = 0;
  std::int32_t sites = 0;
  double recombination_r = 0;
  std::int16_t statistic_code = 0;
  std::int16_t sample_size = 0;
  double theta = 0;
  double observed = 0;
  double confidence_percent = 0;
  std::int32_t replicates = 0;
  std::int32_t seed = 0;
};

using CoalescentHarness = std::function<void(CoalescentHarnessInputs&)>;
// Registering again replaces the harness; an empty function removes it.
void RegisterCoalescentTestHarness(CoalescentHarness harness);
// The registered harness, or null while none is registered.
[[nodiscard]] const CoalescentHarness* RegisteredCoalescentTestHarness();

// Runs the registered harness with the inputs; while none is registered (a program without its
// library), nothing.
void RunCoalescentTestHarness(CoalescentHarnessInputs& inputs);

// Registers the harness from a static object of its library.
struct CoalescentHarnessRegistration {
  explicit CoalescentHarnessRegistration(CoalescentHarness harness) { RegisterCoalescentTestHarness(std::move(harness)); }
};

}  // namespace velmo
