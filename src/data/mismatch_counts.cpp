/*
 * Defines the global counts table and gives StateReset a callback that erases it.
 */
#include "data/mismatch_counts.hpp"

#include "platform/state.hpp"

namespace velmo {

Array1<std::int32_t> MismatchCounts;

namespace {
const StateReset reset_mismatch_counts([] { MismatchCounts.Erase(); });
}  // namespace

}  // namespace velmo
