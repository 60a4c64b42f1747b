/*
 * Holds the simulation globals that driver, samplers and statistics share, and registers a reset
 * to their starting values.
 */
#include "coalescent/coalescent_state.hpp"

#include "platform/state.hpp"

namespace velmo {

std::int32_t CoalSampleSize = 0;
std::int32_t CoalSeed = 0;
double CoalTheta = 0;
std::int32_t CoalFixedS = 0;
// For example, 1005 is kCoalFuFs with S given: CoalFixedSGiven tests for 1000 or more,
// CoalBaseCode takes the remainder 5.
std::int32_t CoalStatisticCode = 0;
std::int32_t CoalSiteCount = 0;
std::int32_t CoalRecombinationMode = 0;
double CoalRecombinationR = 0;
std::int32_t CoalHaplotypeLimit = 0;
std::vector<CoalLinks> CoalTree;
std::vector<double> CoalNodeTime;
std::vector<std::int32_t> CoalBranchMutations;
std::int32_t CoalReplicateS = 0;
CoalMatrix CoalSampleMatrix;
std::vector<std::int32_t> CoalPairwiseDifferences;
double CoalReplicatePi = 0;
double CoalPiSum = 0;
double CoalPairCount = 0;

}  // namespace velmo

// Repeats each initial value above; a global added there needs its line here too, or it keeps its
// old value through a reset.
static velmo::StateReset reset_coalescent_state([] {
  using namespace velmo;
  CoalSampleSize = 0;
  CoalSeed = 0;
  CoalTheta = 0;
  CoalFixedS = 0;
  CoalStatisticCode = 0;
  CoalSiteCount = 0;
  CoalRecombinationMode = 0;
  CoalRecombinationR = 0;
  CoalHaplotypeLimit = 0;
  CoalTree.clear();
  CoalNodeTime.clear();
  CoalBranchMutations.clear();
  CoalReplicateS = 0;
  CoalSampleMatrix = CoalMatrix();
  CoalPairwiseDifferences.clear();
  CoalReplicatePi = 0;
  CoalPiSum = 0;
  CoalPairCount = 0;
});
