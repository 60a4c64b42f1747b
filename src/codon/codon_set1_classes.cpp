/*
 * Keeps one codon change class per site for each analysed set and registers a reset that empties
 * both arrays.
 */
#include "codon/codon_set1_classes.hpp"

#include "platform/state.hpp"

namespace velmo {

Array1<std::int16_t> CodonSiteClassSet1;
Array1<std::int16_t> CodonSiteClassSet2;

namespace {
const StateReset reset_codon_set_classes([] {
  CodonSiteClassSet1.Erase();
  CodonSiteClassSet2.Erase();
});
}  // namespace
}  // namespace velmo
