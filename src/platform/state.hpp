#pragma once
// Program-wide state. Each subsystem declares its named state (the data model, run flags, ...)
// as globals in its own source file, with the start-up values as initialisers, and registers a
// reset function beside them:
//
//   namespace velmo { std::int16_t NumSequences = 0; ... }
//   static velmo::StateReset reset_data_model([] { velmo::NumSequences = 0; ... });
//
// ResetProgramState() runs every registered reset, which tests call to start from the start-up
// values. Resets run in two rounds: first every Clear reset (each puts its own variables back to
// their declared values), then every StartUp reset (the start-up initialisers that fill tables and
// defaults across subsystems), so that no clear undoes what a start-up initialiser filled.
#include <functional>

namespace velmo {

enum class ResetPhase { Clear = 0, StartUp = 1 };

class StateReset {
 public:
  explicit StateReset(std::function<void()> reset, ResetPhase phase = ResetPhase::Clear);
};

void ResetProgramState();

}  // namespace velmo
