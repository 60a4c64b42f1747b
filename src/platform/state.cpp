#include "platform/state.hpp"

#include <vector>

namespace velmo {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

StateReset::StateReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetProgramState() {
  for (auto& r : Resets()) r();
}

}  // namespace velmo
