/*
 * Keeps a list of reset functions and runs through it once per phase, in registration order.
 */
#include "platform/state.hpp"

#include <utility>
#include <vector>

namespace velmo {
namespace {
struct Entry {
  std::function<void()> reset;
  ResetPhase phase;
};
// Built on first use, so static StateReset objects can register whatever order the source files
// are initialised in.
std::vector<Entry>& Resets() {
  static std::vector<Entry> resets;
  return resets;
}
}  // namespace

StateReset::StateReset(std::function<void()> reset, ResetPhase phase) {
  Resets().push_back({std::move(reset), phase});
}

void ResetProgramState() {
  for (ResetPhase phase : {ResetPhase::Clear, ResetPhase::StartUp})
    for (auto& r : Resets())
      if (r.phase == phase) r.reset();
}

}  // namespace velmo
