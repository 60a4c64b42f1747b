#include "codon/codon_set1_classes.hpp"

#include "platform/state.hpp"

namespace velmo {

Array1<std::int16_t> CodonSiteClassSet1;

namespace {
const StateReset reset_codon_set1_classes([] { CodonSiteClassSet1.Erase(); });
}  // namespace
}  // namespace velmo
