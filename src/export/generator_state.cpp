/*
 * Defines the shared generator results and registers their reset to defaults.
 */
#include "export/generator_state.hpp"

#include "platform/state.hpp"

namespace velmo {

GeneratorState Generated;

static StateReset reset_generator_state([] { Generated = GeneratorState{}; });

}  // namespace velmo
