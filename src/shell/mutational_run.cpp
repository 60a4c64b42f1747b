/*
 * Keeps the registered procedure in a function-local static, so a registration made during static
 * initialisation finds it already constructed.
 */
#include "shell/mutational_run.hpp"

namespace velmo {
namespace {

MutationalPatternRun& Registered() {
  static MutationalPatternRun run;
  return run;
}

}  // namespace

void RegisterMutationalPatternRun(MutationalPatternRun run) { Registered() = std::move(run); }

const MutationalPatternRun* MutationalPatternRunFor() { return Registered() ? &Registered() : nullptr; }

}  // namespace velmo
