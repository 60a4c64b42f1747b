/*
 * Holds the single PrefCodons record that walks and reports share, and registers its reset to
 * default values.
 */
#include "analyses/preferred/pref_state.hpp"

#include "platform/state.hpp"

namespace velmo {

PrefCodonsState PrefCodons;
static StateReset reset_pref_codons([] { PrefCodons = {}; });

void AppendTriple(std::vector<std::int32_t>& list, const std::array<std::int32_t, 4>& sites) {
  list.insert(list.end(), {sites[1], sites[2], sites[3]});
}

}  // namespace velmo
