#pragma once
// Program-wide state. Each subsystem declares its named state (the data model, run flags, ...)
// as globals in its own source file, with the start-up values as initialisers, and registers a
// reset function beside them:
//
//   namespace velmo { std::int16_t NumSequences = 0; ... }
//   static velmo::StateReset reset_data_model([] { velmo::NumSequences = 0; ... });
//
// ResetProgramState() runs every registered reset, which tests call to start from the start-up
// values.
#include <functional>

namespace velmo {

class StateReset {
 public:
  explicit StateReset(std::function<void()> reset);
};

void ResetProgramState();

}  // namespace velmo
