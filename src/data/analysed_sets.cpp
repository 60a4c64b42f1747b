/*
 * Holds the storage behind the analysed-set globals and puts all of it back to its empty state in
 * one function. That function is handed to a StateReset object defined last, so within this file
 * the variables are constructed before it.
 */
#include "data/analysed_sets.hpp"

#include "platform/state.hpp"

namespace velmo {

std::int16_t ChosenSet1 = 0;
std::int16_t ChosenSet2 = 0;
std::int16_t ChosenSet3 = 0;

SiteMatrix<char> Set1Matrix;
SiteMatrix<char> Set2Matrix;
SiteMatrix<char> Set3Matrix;
Array1<FixedText20> Set1Names;
Array1<FixedText20> Set2Names;
Array1<FixedText20> Set3Names;
std::int32_t Set1SequenceCount = 0;
std::int32_t Set2SequenceCount = 0;
std::int32_t Set3SequenceCount = 0;

SharedArray1<std::int16_t> SiteClassSet1;
SharedArray1<std::int16_t> SiteClassSet2;
SharedArray1<double> SiteDiversitySet1;
SharedArray1<double> SiteDiversitySet2;
Array1<double> SiteDivergence;
Array1<std::int16_t> MarkedSequences;
Array1<std::int16_t> GapScreenSiteFlags;

namespace {

// Covers each variable defined above: a new one needs its own line here, or it would carry values
// of the previous run past a reset. Choices, counts and arrays go together so that no count
// outlives the rows it describes.
void ClearAnalysedSets() {
  ChosenSet1 = ChosenSet2 = ChosenSet3 = 0;
  for (auto* m : {&Set1Matrix, &Set2Matrix, &Set3Matrix}) m->Erase();
  for (auto* n : {&Set1Names, &Set2Names, &Set3Names}) n->Erase();
  Set1SequenceCount = Set2SequenceCount = Set3SequenceCount = 0;
  SiteClassSet1.Erase();
  SiteClassSet2.Erase();
  SiteDiversitySet1.Erase();
  SiteDiversitySet2.Erase();
  SiteDivergence.Erase();
  MarkedSequences.Erase();
  GapScreenSiteFlags.Erase();
}

const StateReset reset_analysed_sets(ClearAnalysedSets);

}  // namespace
}  // namespace velmo
