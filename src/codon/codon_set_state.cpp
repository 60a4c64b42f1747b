/*
 * Defines the set selector and footnote marks, with a reset to set 1 and no marks.
 */
#include "codon/codon_set_state.hpp"

#include "platform/state.hpp"

namespace velmo {

std::int16_t CurrentSetSelector = 0;
Array1<std::int16_t> CodonPathNotes;

namespace {
StateReset reset_codon_set_state([] {
  CurrentSetSelector = 0;
  CodonPathNotes.Erase();
});
}  // namespace

}  // namespace velmo
