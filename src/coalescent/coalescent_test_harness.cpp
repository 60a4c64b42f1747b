/*
 * Keeps one replaceable harness function and calls it if set.
 */
#include "coalescent/coalescent_test_harness.hpp"

namespace velmo {
namespace {

// Built on first call, so a static object elsewhere can register during start-up whatever the
// initialization order.
CoalescentHarness& Harness() {
  static CoalescentHarness harness;
  return harness;
}

}  // namespace

void RegisterCoalescentTestHarness(CoalescentHarness harness) { Harness() = std::move(harness); }

const CoalescentHarness* RegisteredCoalescentTestHarness() { return Harness() ? &Harness() : nullptr; }

void RunCoalescentTestHarness(CoalescentHarnessInputs& inputs) {
  if (const CoalescentHarness* h = RegisteredCoalescentTestHarness()) (*h)(inputs);
}

}  // namespace velmo
